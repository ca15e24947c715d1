/*
 * Builds the reader's self-diagnosis. inspect() finds the game, parses its IL2CPP metadata and
 * counts which of four account type names it holds. With probeMemory it also counts readable
 * memory regions and tries one 4-byte read, keeping any memory error as accessMessage while
 * discovery and metadata errors propagate to the caller. summary() renders the result as one line
 * and encode() as JSON, omitting unset optional fields.
 */
#include "reader/process/reader_examination.hpp"

#include "json/json.hpp"
#include "reader/il2cpp/il2cpp_metadata.hpp"
#include "reader/reader_error.hpp"

namespace raid::reader {

RaidReaderInspection RaidReaderInspection::inspect(GameConnection& connection, bool probeMemory) {
    const InstalledRaidGame game = connection.findGame();
    const IL2CPPMetadata metadata(connection.readMetadata(game, {}));
    RaidReaderInspection inspection;
    inspection.gameVersion = game.version;
    inspection.metadataVersion = metadata.version();
    inspection.typeCount = static_cast<std::int64_t>(metadata.types().size());
    // Each name present adds one; summary() prints the count out of a fixed 4, so this list must
    // keep exactly four names.
    for (const char* type : {"Client.Model.AppModel", "Client.Model.Guard.UserWrapper", "SharedModel.Meta.Heroes.UserHeroData",
                             "SharedModel.Meta.Heroes.Hero"})
        if (metadata.typeNamed(type) != nullptr) ++inspection.accountTypesFound;
    if (!probeMemory) return inspection;
    try {
        const auto memory = connection.openMemory(game);
        const auto regions = memory->regions();
        std::int64_t readable = 0;
        // The first readable region of at least 4 bytes becomes the probe; the loop still counts
        // every readable region after choosing it. The pointer stays valid because regions lives
        // to the end of this block.
        const ProcessMemoryRegion* probe = nullptr;
        for (const auto& region : regions) {
            if (!region.readable) continue;
            ++readable;
            if (probe == nullptr && region.size >= 4) probe = &region;
        }
        inspection.readableRegions = readable;
        // When no region can take the probe, the count is kept (possibly zero) and the message is
        // the one an invalid read gives.
        if (probe == nullptr) {
            inspection.accessMessage = ReaderError::invalidRead().errorDescription();
        } else {
            try {
                // The bytes are discarded, since the read only proves access; memoryReadVerified
                // is set only if both calls return.
                memory->read(probe->address, 4);
                memory->confirmSameProcess();
                inspection.memoryReadVerified = true;
            } catch (const ReaderError& error) {
                inspection.accessMessage = error.errorDescription();
            }
        }
    } catch (const ReaderError& error) {
        // Opening the memory or listing its regions failed, so no region count is reported.
        inspection.readableRegions.reset();
        inspection.accessMessage = error.errorDescription();
    }
    return inspection;
}

// Example: version 9.40.0, metadata v39, 120 types, 3 names found and an unverified probe with
// message M give "RAID 9.40.0: metadata v39, 120 types, 3/4 account types found. M"; with neither
// verification nor a message, nothing is appended.
std::string RaidReaderInspection::summary() const {
    std::string line = "RAID " + gameVersion + ": metadata v" + std::to_string(metadataVersion) + ", " +
                       std::to_string(typeCount) + " types, " + std::to_string(accountTypesFound) +
                       "/4 account types found.";
    if (memoryReadVerified)
        line += " External memory read verified. Capture the account to calculate main-form equipped stats.";
    else if (accessMessage)
        line += " " + *accessMessage;
    return line;
}

json::Value encode(const RaidReaderInspection& inspection) {
    json::Object object;
    object.add("gameVersion", inspection.gameVersion);
    object.add("metadataVersion", inspection.metadataVersion);
    object.add("typeCount", inspection.typeCount);
    object.add("accountTypesFound", inspection.accountTypesFound);
    json::addOptional(object, "readableRegions", inspection.readableRegions);
    object.add("memoryReadVerified", inspection.memoryReadVerified);
    json::addOptional(object, "accessMessage", inspection.accessMessage);
    return object;
}

}  // namespace raid::reader
