/*
 * Reads a hero's relics and the stones in their sockets from the game's relic storage. The
 * constructor takes a State snapshot (the storage address, the relic, stone and owner collection
 * addresses, and their `_version` counters) and then indexes relics and stones by Id and owner
 * data by hero ID. relics() resolves a hero's relic IDs through those indexes and re-reads each
 * object's Id. verifyUnchanged() runs readState again against the stored snapshot, so any change
 * during capture throws changingAccount.
 */
#include "reader/readers/relic_reader.hpp"

#include <algorithm>

#include "reader/il2cpp/little_endian.hpp"
#include "reader/reader_error.hpp"

namespace raid::reader {

namespace {

// Caps on the size of the relic and stone lists and of the owner dictionary.
constexpr std::int64_t kMaximumItems = 20000;
constexpr std::int64_t kMaximumOwners = 10000;

}  // namespace

// Without `expected` this only reads. With it, each value is compared as soon as it is read, and
// the addresses are compared before any `_version` is read from the objects they point to.
RaidRelicReader::State RaidRelicReader::readState(std::uint64_t gameData, const State* expected) {
    // With `expected`, the first value that differs ends the read: a moved object may no
    // longer be readable at all.
    const auto check = [&](std::int64_t State::*field, std::int64_t value) {
        if (expected != nullptr && expected->*field != value) throw ReaderError::changingAccount();
        return value;
    };
    // A separate lambda is needed because the address members are uint64 while the version members
    // are int64, so the member pointer types differ.
    const auto checkAddress = [&](std::uint64_t State::*field, std::uint64_t value) {
        if (expected != nullptr && expected->*field != value) throw ReaderError::changingAccount();
        return value;
    };
    State state;
    state.source = checkAddress(&State::source, runtime_.object(gameData).uint64("RelicData"));
    const auto source = runtime_.object(state.source);
    state.relicList = checkAddress(&State::relicList, source.uint64("Relics"));
    state.stoneList = checkAddress(&State::stoneList, source.uint64("Stones"));
    state.owners = checkAddress(&State::owners, source.uint64("RelicDataByHeroId"));
    state.relicVersion = check(&State::relicVersion, runtime_.object(state.relicList).int32("_version"));
    state.stoneVersion = check(&State::stoneVersion, runtime_.object(state.stoneList).int32("_version"));
    state.ownersVersion = check(&State::ownersVersion, runtime_.object(state.owners).int32("_version"));
    return state;
}

RaidRelicReader::RaidRelicReader(IL2CPPRuntime& runtime, std::uint64_t gameData) : runtime_(runtime) {
    state_ = readState(gameData);
    relics_ = indexByID(runtime_, state_.relicList, "SharedModel.Meta.Relics.UserData.Relic");
    stones_ = indexByID(runtime_, state_.stoneList, "SharedModel.Meta.Relics.UserData.RelicStone");
    for (const auto& entry :
         runtime_.readDictionary(state_.owners, {kMaximumOwners, IL2CPPRuntime::DictionaryValues::objects, false, false}))
        assignments_.emplace(entry.key, entry.value);
}

// The list holds 8-byte object addresses, and each one must be of expectedClass. An Id below 1, or
// a duplicate Id, is treated as a bad read rather than an account change.
std::unordered_map<std::int64_t, std::uint64_t> RaidRelicReader::indexByID(IL2CPPRuntime& runtime, std::uint64_t list,
                                                                           std::string_view expectedClass) {
    const auto bytes = runtime.readList(list, 8, kMaximumItems);
    std::unordered_map<std::int64_t, std::uint64_t> index;
    index.reserve(bytes.size() / 8);
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        const std::uint64_t object = loadU64(bytes.data() + i);
        const std::int64_t id = runtime.object(object, expectedClass).int32("Id");
        if (id < 1 || !index.emplace(id, object).second) throw ReaderError::invalidRead();
    }
    return index;
}

std::vector<AccountRelic> RaidRelicReader::relics(std::int64_t heroID) {
    const auto assignment = assignments_.find(heroID);
    if (assignment == assignments_.end()) return {};
    const auto data = runtime_.object(assignment->second, "SharedModel.Meta.Relics.UserData.HeroRelicData");
    // At most 8 relic IDs, each a 4-byte value cast to int32.
    const auto ids = runtime_.readList(data.uint64("RelicIds"), 4, 8);
    std::vector<AccountRelic> relics;
    for (std::size_t i = 0; i < ids.size(); i += 4) {
        const std::int64_t id = static_cast<std::int32_t>(loadU32(ids.data() + i));
        const auto found = relics_.find(id);
        if (found == relics_.end()) throw ReaderError::changingAccount();
        const auto relic = runtime_.object(found->second);
        // The indexed object must still carry the same Id; if it now carries another, it was
        // reused after the snapshot.
        if (relic.int32("Id") != id) throw ReaderError::changingAccount();
        AccountRelic out;
        out.instanceID = "raid-relic:" + std::to_string(id);
        const auto sockets = runtime_.readList(relic.uint64("Sockets"), 8, 8);
        for (std::size_t s = 0; s < sockets.size(); s += 8) {
            const auto socket =
                runtime_.object(loadU64(sockets.data() + s), "SharedModel.Meta.Relics.UserData.RelicStoneSocket");
            AccountRelicSocket entry;
            // A socket without a stone yields an entry carrying only its shapeID.
            if (const auto stoneID = socket.nullableInt32("StoneId")) {
                const auto stone = stones_.find(*stoneID);
                if (stone == stones_.end()) throw ReaderError::changingAccount();
                const auto stoneObject = runtime_.object(stone->second);
                if (stoneObject.int32("Id") != *stoneID) throw ReaderError::changingAccount();
                entry.stoneInstanceID = "raid-relic-stone:" + std::to_string(*stoneID);
                entry.stoneTypeID = stoneObject.int32("TypeId");
            }
            entry.shapeID = socket.int32("ShapeKindId");
            out.sockets.push_back(std::move(entry));
        }
        out.typeID = relic.int32("TypeId");
        out.rank = relic.int32("Rank");
        out.level = relic.int32("Level");
        relics.push_back(std::move(out));
    }
    // The sort compares strings, so "raid-relic:10" comes before "raid-relic:9".
    std::sort(relics.begin(), relics.end(),
              [](const AccountRelic& a, const AccountRelic& b) { return a.instanceID < b.instanceID; });
    return relics;
}

// The returned state is discarded; only the throw matters. gameData must be the one given to the
// constructor, or the first address check fails.
void RaidRelicReader::verifyUnchanged(std::uint64_t gameData) { readState(gameData, &state_); }

}  // namespace raid::reader
