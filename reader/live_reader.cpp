/*
 * Drives every public read of the running game. Each call takes the reader's mutex, builds a
 * ReaderContext through makeContext, runs its read, and hands the context to recycle on the way
 * out. makeContext loads the metadata file, rejects an unexpected fixed-point format, opens the
 * process, finds exactly one mapped copy of the metadata whose header bytes match, and builds the
 * runtime on it. The addresses of two classes are cached together with the process id that
 * produced them, and are reused only after their full names check out. Each step's outcome counts
 * only once the process is confirmed to be the same one.
 */
#include "reader/live_reader.hpp"

#include <algorithm>
#include <cctype>
#include <type_traits>

#include "reader/cancellation.hpp"
#include "reader/class_search.hpp"
#include "reader/il2cpp/little_endian.hpp"
#include "reader/reader_error.hpp"
#include "reader/readers/displayed_stats_reader.hpp"
#include "reader/readers/static_definition_export.hpp"
#include "reader/snapshot_assembly.hpp"

namespace raid::reader {

namespace {

// Full names of the two classes whose addresses are cached per process.
constexpr const char* kAppModel = "Client.Model.AppModel";
constexpr const char* kResolver = "SharedModel.Meta.Artifacts.ArtifactStorage.ArtifactStorageResolver";

// The path is taken by value so it can be normalised in place. Backslashes and case are folded, so
// a path ending in \GLOBAL-METADATA.DAT matches. The leading slash in the suffix keeps a name such
// as xglobal-metadata.dat from matching.
bool isMetadataPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return path.ends_with("/global-metadata.dat");
}

// Runs one reading step: its outcome, a result or a failure, is used only once every byte
// it read is known to come from the game that was opened. A game that ended meanwhile makes
// it memoryRead(ESRCH), whatever its reads gave (its pid may already name another program).
template <class Step>
auto confirmedStep(const ReaderContext& context, Step&& step) -> decltype(step()) {
    try {
        // With if constexpr, one template serves both steps that return nothing and steps that
        // return a value.
        if constexpr (std::is_void_v<decltype(step())>) {
            step();
            if (context.memory) context.memory->confirmSameProcess();
        } else {
            auto result = step();
            if (context.memory) context.memory->confirmSameProcess();
            return result;
        }
    } catch (const ReaderError&) {
        // A failed step is confirmed too: if confirmSameProcess throws, its error replaces the
        // step's error. Only ReaderError is caught here, so Cancelled and any other exception pass
        // through unconfirmed.
        if (context.memory) context.memory->confirmSameProcess();
        throw;
    }
}

// Drops the context's hold on the metadata whatever way the call ends.
struct Recycling {
    std::function<void()> recycle;
    // The call runs from the destructor, so it also runs when makeContext or the read throws.
    // recycle must therefore accept a context that was only partly filled.
    ~Recycling() { recycle(); }
};

}  // namespace

RaidLiveReader::RaidLiveReader(RaidLiveReaderOptions options) : options_(std::move(options)) {}

std::optional<std::uint32_t> RaidLiveReader::cachedPID() const {
    // The lock is needed because the capture calls rewrite these caches under the same mutex.
    const std::lock_guard lock(mutex_);
    return cachedPID_;
}

std::optional<std::uint64_t> RaidLiveReader::cachedAppClass() const {
    const std::lock_guard lock(mutex_);
    return cachedAppClass_;
}

std::optional<std::uint64_t> RaidLiveReader::cachedArtifactResolver() const {
    const std::lock_guard lock(mutex_);
    return cachedArtifactResolver_;
}

// A cached address is trusted only if a class record still reads there and carries the expected
// full name. Any ReaderError or a name mismatch falls back to a full search bounded by the search
// limits. This method never writes the cache; the callers store the address found.
const IL2CPPRuntime::Class& RaidLiveReader::cachedOrFound(std::optional<std::uint64_t>& cache, const char* fullName,
                                                          ReaderContext& context, const std::stop_token& stop) {
    if (cache) {
        try {
            const IL2CPPRuntime::Class& known = context.runtime->classAt(*cache);
            if (known.definition.hasFullName(fullName)) return known;
        } catch (const ReaderError&) {
            // Not a class record any more: search again.
        }
    }
    return findClass(fullName, *context.runtime, context.regions, stop, options_.searchLimits);
}

void RaidLiveReader::makeContext(ReaderContext& context, const std::stop_token& stop) {
    const InstalledRaidGame game = options_.connection->findGame();
    context.version = game.version;
    // Hands the buffer kept by the previous call's recycle to this read to fill.
    context.metadata =
        std::make_shared<IL2CPPMetadata>(options_.connection->readMetadata(game, std::move(metadataBuffer_)));
    // Fixed.ONE must equal 2^32 (4294967296), meaning 32 fraction bits. The check comes before
    // openMemory, so an unsupported format fails before the process is opened.
    const auto one = context.metadata->literalValue("Plarium.Common.Numerics.Fixed", "ONE", 8);
    if (littleEndianInteger(0, 8, one) != 4294967296u) throw ReaderError::runtime("unsupported fixed-point stat format");

    context.memory = options_.connection->openMemory(game);
    context.regions = context.memory->regions();
    const auto& file = context.metadata->fileBytes();
    std::optional<std::uint64_t> base;
    int candidates = 0;
    // A region counts only if it is readable, mapped from global-metadata.dat, at least as large
    // as the file, and its first kHeaderSize bytes equal the file's. base keeps the last such
    // region, and it is used only when there is exactly one.
    for (const ProcessMemoryRegion& region : context.regions) {
        if (!region.readable || !isMetadataPath(region.mappedFile) || region.size < file.size()) continue;
        const auto head = context.memory->read(region.address, IL2CPPMetadata::kHeaderSize);
        if (!std::equal(head.begin(), head.end(), file.begin())) continue;
        ++candidates;
        base = region.address;
    }
    // Both zero matches and two or more (for example, the file mapped twice) are refused, since
    // the base would be missing or ambiguous.
    if (candidates != 1)
        throw ReaderError::runtime(
            "could not identify the installed metadata in the running game; restart RAID after an update");
    context.runtime = std::make_unique<IL2CPPRuntime>(*context.memory, context.metadata, *base);

    // Caches from another process id are ignored. The cache is rewritten after a fresh search, or
    // when the same pid yields a different address. For example: under the same pid, if 0x1000
    // still names the class, nothing changes; if a new build moved it to 0x2000, the name check
    // fails, the search finds 0x2000 and the cache is updated.
    const bool sameProcess = cachedPID_ == game.pid;
    std::optional<std::uint64_t> appCache = sameProcess ? cachedAppClass_ : std::nullopt;
    const bool searched = !appCache;
    context.appClass = &cachedOrFound(appCache, kAppModel, context, stop);
    // The short-circuit matters here: *cachedAppClass_ is read only when no search ran, which
    // means it held a value for this pid.
    if (searched || context.appClass->address != *cachedAppClass_) {
        // The resolver cache is dropped only on a new pid; under the same pid, its own name check
        // in cachedOrFound decides.
        if (!sameProcess) cachedArtifactResolver_.reset();
        cachedPID_ = game.pid;
        cachedAppClass_ = context.appClass->address;
    }
    // The member itself is passed, so a still-valid cached resolver is reused without a search.
    context.resolver = &cachedOrFound(cachedArtifactResolver_, kResolver, context, stop);
    cachedArtifactResolver_ = context.resolver->address;

    // These are filled last, so a failure above leaves them unset.
    context.catalog = options_.loadCatalogue();
    context.now = options_.now;
    context.searchLimits = options_.searchLimits;
}

void RaidLiveReader::recycle(ReaderContext& context) {
    context.runtime.reset();
    // The bytes are taken back only when this context is the metadata's sole owner. Otherwise the
    // other owners keep them, and the next read starts without a buffer.
    if (context.metadata && context.metadata.use_count() == 1) metadataBuffer_ = std::move(*context.metadata).takeBytes();
    context.metadata.reset();
}

AccountSnapshot RaidLiveReader::captureAccount(const std::stop_token& stop) {
    const std::lock_guard lock(mutex_);
    ReaderContext context;
    // Declared before both steps, so its destructor recycles the context after success, failure or
    // cancellation alone.
    const Recycling done{[&] { recycle(context); }};
    // Building the context is itself a confirmed step, so a game that quits during the class
    // search also ends as memoryRead(ESRCH).
    confirmedStep(context, [&] { makeContext(context, stop); });
    return confirmedStep(context, [&] { return readAccount(context, stop); });
}

std::string RaidLiveReader::exportStaticDefinitions(const std::stop_token& stop) {
    const std::lock_guard lock(mutex_);
    // Each attempt builds a fresh context, so a retry reads the metadata again and re-checks the
    // cached classes.
    const auto attempt = [&] {
        ReaderContext context;
        const Recycling done{[&] { recycle(context); }};
        confirmedStep(context, [&] { makeContext(context, stop); });
        return confirmedStep(context, [&] { return readStaticDefinitions(context, options_.now(), stop); });
    };
    try {
        return attempt();
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        // Only errors that isRetryableDefinitionError accepts get another attempt. The stop token
        // is tested first, so a stop requested meanwhile ends the call instead.
        if (!isRetryableDefinitionError(std::current_exception())) throw;
        throwIfCancelled(stop);
    }
    // This is the second and last attempt; anything it throws reaches the caller.
    return attempt();
}

RaidSkillPresetCapture RaidLiveReader::captureSkillPresets(const std::optional<std::set<std::string>>& instanceIDs,
                                                           const std::stop_token& stop) {
    const std::lock_guard lock(mutex_);
    ReaderContext context;
    const Recycling done{[&] { recycle(context); }};
    confirmedStep(context, [&] { makeContext(context, stop); });
    return confirmedStep(context, [&] { return reader::captureSkillPresets(context, instanceIDs, stop); });
}

EquippedStatsValidation RaidLiveReader::readDisplayedStats(StatCalculationScope scope, const std::stop_token& stop) {
    const std::lock_guard lock(mutex_);
    ReaderContext context;
    const Recycling done{[&] { recycle(context); }};
    confirmedStep(context, [&] { makeContext(context, stop); });
    return confirmedStep(context, [&] { return reader::readDisplayedStats(context, scope, stop); });
}

RaidReaderInspection RaidLiveReader::inspect(bool probeMemory) {
    const std::lock_guard lock(mutex_);
    // Holding the mutex keeps inspection from overlapping a read; it uses the connection directly,
    // with no context.
    return RaidReaderInspection::inspect(*options_.connection, probeMemory);
}

}  // namespace raid::reader
