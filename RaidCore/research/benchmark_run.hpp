// The measured Clan Boss benchmark: one result the player measured, replayed against the
// recommendation engine on the very capture it was measured with. It simulates and compares
// no damage; it reports whether the search could reach, score and suggest the measured team.
#pragma once

#include <optional>

#include "catalogue/champion_enums.hpp"
#include "recommendation/team_planning_mode.hpp"
#include "research/benchmark_records.hpp"

namespace raid {
struct AccountSnapshot;
struct ChampionDataset;
}  // namespace raid

namespace raid::ClanBossBenchmark {

// Validates the capture as of `now` and the observation first; fails with AccountSnapshotError
// (the capture's and the fingerprint's own errors pass through). Never partial.
Report run(const AccountSnapshot& capture, const Observation& observation, const ChampionDataset& dataset,
           TeamPlanningMode planningMode, std::optional<Affinity> replayBossAffinity, double now);

}  // namespace raid::ClanBossBenchmark
