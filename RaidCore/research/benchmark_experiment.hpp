// A measured Clan Boss result kept with the exact capture it was measured on, so that the
// benchmark can be replayed on that capture and no other. Sample captures are never kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "account/account_snapshot.hpp"
#include "catalogue/champion_enums.hpp"
#include "recommendation/team_planning_mode.hpp"
#include "research/benchmark_records.hpp"

namespace raid {
struct ChampionDataset;

struct ClanBossExperiment {
    static constexpr std::string_view kFormat = "velquarine_clan_boss_experiment";
    static constexpr std::size_t kFileLimit = 5242880;

    std::string format{kFormat};
    std::int64_t schemaVersion = 1;
    AccountSnapshot snapshot;
    ClanBossBenchmark::Observation observation;

    // Checks nothing: the checks run when the experiment is written, read or replayed.
    ClanBossExperiment(AccountSnapshot snapshot, ClanBossBenchmark::Observation observation)
        : snapshot(std::move(snapshot)), observation(std::move(observation)) {}

    // Fails with the first broken rule (the capture's own error passes through).
    void validate(double now) const;
    // Pretty printed, sorted keys, "/" left unescaped; at most the file limit.
    std::string encoded(double now) const;
    // Refuses more than the file limit before decoding; validated after.
    static ClanBossExperiment decode(std::string_view bytes, double now);
    // The benchmark replayed on the stored capture and observation.
    ClanBossBenchmark::Report report(const ChampionDataset& dataset, TeamPlanningMode planningMode,
                                     std::optional<Affinity> bossAffinity, double now) const;

    friend bool operator==(const ClanBossExperiment&, const ClanBossExperiment&) = default;
};

}  // namespace raid
