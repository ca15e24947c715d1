/*
 * Finds a live class record by looking up the class's full name in the metadata, turning its name
 * and namespace string offsets into the absolute addresses such a record holds, and scanning
 * writable memory for that adjacent pair. Each hit is taken as a record starting 16 bytes earlier
 * and handed to runtime.classAt. A candidate that throws ReaderError, or whose definition names
 * another class, is skipped. The first one that passes ends the scan.
 */
#include "reader/class_search.hpp"

#include "reader/memory_scan.hpp"
#include "reader/reader_error.hpp"

namespace raid::reader {

namespace {

// A class record holds its name and namespace string addresses at bytes 16 and 24.
constexpr std::uint64_t kNameInRecord = 16;

}  // namespace

const IL2CPPRuntime::Class& findClass(std::string_view fullName, IL2CPPRuntime& runtime,
                                      const std::vector<ProcessMemoryRegion>& regions, const std::stop_token& stop,
                                      const ClassSearchLimits& limits) {
    const IL2CPPMetadata::TypeDefinition* definition = runtime.metadata().typeNamed(fullName);
    if (definition == nullptr) throw ReaderError::runtime("missing game type " + std::string(fullName));
    const std::uint64_t base = runtime.metadataBase();
    // Unless the base is at least kLowestAddress and both offsets are non-negative and cannot
    // carry the sum past UINT64_MAX, no pattern can be formed.
    if (base < RemoteMemory::kLowestAddress || definition->nameOffset < 0 || definition->namespaceOffset < 0 ||
        static_cast<std::uint64_t>(definition->nameOffset) > UINT64_MAX - base ||
        static_cast<std::uint64_t>(definition->namespaceOffset) > UINT64_MAX - base)
        throw ReaderError::invalidRead();
    const std::uint64_t namePointer = base + static_cast<std::uint64_t>(definition->nameOffset);
    const std::uint64_t namespacePointer = base + static_cast<std::uint64_t>(definition->namespaceOffset);
    const std::string wanted = definition->fullName();

    const IL2CPPRuntime::Class* result = nullptr;
    scanWritableMemory(runtime.memory(), regions, stop, limits, "account class search exceeded its limit",
                       [&](std::uint64_t address, std::span<const std::byte> chunk) {
                           for (std::uint64_t from = 0;;) {
                               const auto occurrence =
                                   nextAlignedPair(chunk, address, from, namePointer, namespacePointer);
                               if (!occurrence) return false;
                               // A hit within the first 16 bytes of the address space cannot have
                               // a record in front of it.
                               if (*occurrence >= kNameInRecord) {
                                   // Bytes that only happen to match may fail classAt; swallowing
                                   // that error lets the scan go on instead of failing.
                                   try {
                                       const IL2CPPRuntime::Class& found = runtime.classAt(*occurrence - kNameInRecord);
                                       if (found.definition.hasFullName(wanted)) {
                                           result = &found;
                                           return true;
                                       }
                                   } catch (const ReaderError&) {
                                   }
                               }
                               // Resumes one byte past this hit, as an offset into the chunk, so
                               // the same pair is not found again.
                               from = *occurrence - address + 1;
                           }
                       });
    if (result != nullptr) return *result;
    throw ReaderError::runtime("account class is not initialized; wait for RAID to finish loading");
}

}  // namespace raid::reader
