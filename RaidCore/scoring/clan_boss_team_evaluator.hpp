// The entry of Clan Boss team scoring: profiles the members, tries each aura that can lead
// and keeps the best-scoring assessment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/champion.hpp"
#include "scoring/clan_boss_difficulty.hpp"
#include "scoring/clan_boss_scoring_assumptions.hpp"
#include "scoring/clan_boss_team_scoring.hpp"
#include "scoring/content_scorers.hpp"

namespace raid::ClanBossTeamScoring {

// Nothing when neither the team nor the cache holds captured stats, or when leaderID names
// no member. profiles: the search's cache by champion id, or null. Never throws.
std::optional<Evaluation> evaluate(const std::vector<Champion>& team, ClanBossDifficulty difficulty,
                                   std::optional<Affinity> bossAffinity, const ClanBossProfiles* profiles,
                                   const std::optional<std::string>& leaderID,
                                   const ClanBossScoringAssumptions& assumptions, std::int64_t damageSlotMinimum);

// The score and leader `evaluate` gives for the same arguments, bit for bit, without writing
// the evaluation out.
std::optional<Ranking> rank(const std::vector<Champion>& team, ClanBossDifficulty difficulty,
                            std::optional<Affinity> bossAffinity, const ClanBossProfiles* profiles,
                            const std::optional<std::string>& leaderID, const ClanBossScoringAssumptions& assumptions,
                            std::int64_t damageSlotMinimum);

}  // namespace raid::ClanBossTeamScoring
