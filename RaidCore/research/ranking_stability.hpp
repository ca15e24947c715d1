// Would the engine's first Clan Boss team still win under other scoring assumptions? Runs the
// production search once, fixes a bounded set of candidate lineups, and re-scores them under
// each diagnostic case.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/champion.hpp"
#include "scoring/clan_boss_difficulty.hpp"
#include "scoring/clan_boss_scoring_assumptions.hpp"
#include "scoring/clan_boss_team_assessment.hpp"

namespace json {
class Value;
}

namespace raid::ClanBossRankingStability {

struct Team {
    std::vector<std::string> instanceIDs;   // ascending
    std::vector<std::string> names;
    std::optional<std::string> leaderID;
    double index = 0;   // score plus readiness bonuses
    ClanBossTeamAssessment assessment;

    friend bool operator==(const Team&, const Team&) = default;
};

struct Scenario {
    ClanBossScoringAssumptions assumptions;
    Team winnerWithinCurrentMinimum;
    Team bestAcrossArchitectures;
    std::optional<Team> bestSingleCarry;
    std::int64_t baselineLineupRankWithinCurrentMinimum = 1;
    std::optional<std::string> baselineLineupLeader;
    bool sameWinningLineupAsBaseline = false;
    bool sameWinningLeaderAsBaseline = false;

    friend bool operator==(const Scenario&, const Scenario&) = default;
};

struct Report {
    std::string model;
    ClanBossDifficulty difficulty = ClanBossDifficulty::ultraNightmare;
    std::optional<Affinity> bossAffinity;
    std::int64_t rosterCopies = 0;
    std::vector<std::string> lockedIDs;
    std::int64_t candidateCompositions = 0;
    std::int64_t minimumClassifiedDamageDealers = 0;
    Team baseline;
    std::optional<Team> displayedSingleCarryAlternative;
    std::vector<Scenario> scenarios;
    std::int64_t scenariosRetainingBaselineLineup = 0;
    std::string performanceValidation;
    std::vector<std::string> limits;

    friend bool operator==(const Report&, const Report&) = default;
};

// cases: 1 to 64; copyStrikeCases adds a half and a 1.5x strike case per boss-damage dealer
// of the production lineup. Fails with AccountSnapshotError carrying one sentence.
Report run(const std::vector<Champion>& roster, ClanBossDifficulty difficulty, std::optional<Affinity> bossAffinity,
           const std::set<std::string>& lockedIDs, const std::map<std::string, double>& readinessBonuses,
           const std::vector<ClanBossScoringAssumptions>& cases, bool copyStrikeCases);

json::Value encode(const Team& team);
json::Value encode(const Scenario& scenario);
json::Value encode(const Report& report);

}  // namespace raid::ClanBossRankingStability
