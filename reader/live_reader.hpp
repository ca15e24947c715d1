// The game account reader's entry point. One reader lives as long as the application; each
// call finds the running game, proves that its memory holds the build its metadata file
// describes, and reads through a context made for that call. Calls are synchronous and
// serialised: run them off any interface thread. Each takes a stop token, tested at the
// walks' fixed points; a stopped call throws Cancelled, never a ReaderError.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "account/account_snapshot.hpp"
#include "catalogue/champion_dataset.hpp"
#include "reader/game_connection.hpp"
#include "reader/memory_scan.hpp"
#include "reader/process/reader_examination.hpp"
#include "reader/reader_context.hpp"
#include "reader/readers/skill_preset_capture.hpp"
#include "research/equipped_stats_validation.hpp"

namespace raid::reader {

struct RaidLiveReaderOptions {
    // The machine's game; tests put a fake in its place.
    std::shared_ptr<GameConnection> connection = std::make_shared<LinuxGameConnection>();
    // The champion catalogue, loaded once per call.
    std::function<ChampionDataset()> loadCatalogue = [] { return ChampionDataset::load(); };
    // The limits of the searches through the game's memory (30 s, 8 GiB).
    MemoryScanLimits searchLimits;
    // The wall clock captures are dated by (seconds since 1970).
    std::function<double()> now = currentCaptureTime;
};

class RaidLiveReader {
public:
    explicit RaidLiveReader(RaidLiveReaderOptions options = {});

    // The account, read up to three times while the game reports a change.
    AccountSnapshot captureAccount(const std::stop_token& stop = {});
    // The static definitions document, tried once more after a failure that moving objects cause.
    std::string exportStaticDefinitions(const std::stop_token& stop = {});
    // The saved presets involving the copies named (all copies when none are given).
    RaidSkillPresetCapture captureSkillPresets(const std::optional<std::set<std::string>>& instanceIDs = std::nullopt,
                                               const std::stop_token& stop = {});
    // The totals the game shows now in its open stats view, as a validation record.
    EquippedStatsValidation readDisplayedStats(StatCalculationScope scope, const std::stop_token& stop = {});
    // The inspection of the game this reader connects to.
    RaidReaderInspection inspect(bool probeMemory);

    // The classes found in the game's memory, kept per game process.
    std::optional<std::uint32_t> cachedPID() const;
    std::optional<std::uint64_t> cachedAppClass() const;
    std::optional<std::uint64_t> cachedArtifactResolver() const;

private:
    // Fills `context` for the running game; what it holds so far stays for recycle() when it fails.
    void makeContext(ReaderContext& context, const std::stop_token& stop);
    // Keeps the context's metadata bytes for the next read to fill.
    void recycle(ReaderContext& context);
    const IL2CPPRuntime::Class& cachedOrFound(std::optional<std::uint64_t>& cache, const char* fullName,
                                              ReaderContext& context, const std::stop_token& stop);

    RaidLiveReaderOptions options_;
    mutable std::mutex mutex_;
    std::optional<std::uint32_t> cachedPID_;
    std::optional<std::uint64_t> cachedAppClass_;
    std::optional<std::uint64_t> cachedArtifactResolver_;
    std::vector<std::uint8_t> metadataBuffer_;
};

}  // namespace raid::reader
