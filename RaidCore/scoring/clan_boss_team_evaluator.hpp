// The entry of Clan Boss team scoring: profiles the members, tries each aura that can lead
// and keeps the best-scoring assessment.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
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

// `rank` with no fixed leader under each of several assumptions, in their order, with the
// team's profiles and assessment groundwork made once. Nothing where `rank` gives nothing.
// team: the members, which must outlive the call.
std::optional<std::vector<Ranking>> rankUnderEach(std::span<const Champion* const> team, ClanBossDifficulty difficulty,
                                                  std::optional<Affinity> bossAffinity, const ClanBossProfiles* profiles,
                                                  std::span<const ClanBossScoringAssumptions> cases,
                                                  std::int64_t damageSlotMinimum);

}  // namespace raid::ClanBossTeamScoring
