// Did the engine's Clan Boss search return the best five-copy lineup under its own
// captured-build objective, and how much does its damage-slot minimum shape that choice?
// Runs the production search once and re-scores comparable lineups with the same objective.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/champion.hpp"
#include "scoring/clan_boss_difficulty.hpp"
#include "scoring/clan_boss_team_assessment.hpp"

namespace json {
class Value;
}

namespace raid::ClanBossOfflineSearchAudit {

inline constexpr double kExhaustiveCap = 20000.000001;

struct Team {
    std::vector<std::string> instanceIDs;   // ascending
    std::vector<std::string> names;         // in the order of instanceIDs
    std::optional<std::string> leaderID;
    std::int64_t classifiedDamageDealers = 0;
    double currentIndex = 0;       // the production objective: score plus readiness nudge
    double damageSlotMultiplier = 0;
    double readinessNudge = 0;
    double slotNeutralIndex = 0;   // score before the damage-slot multiplier, plus the nudge
    bool allowedByCurrentMinimum = false;
    bool generatedBeforeMinimum = false;
    ClanBossTeamAssessment assessment;

    friend bool operator==(const Team&, const Team&) = default;
};

struct Group {
    std::int64_t classifiedDamageDealers = 0;
    std::int64_t comparedCompositions = 0;
    Team bestCurrentIndex;
    Team bestSlotNeutralIndex;

    friend bool operator==(const Group&, const Group&) = default;
};

struct Report {
    std::string model;
    ClanBossDifficulty difficulty = ClanBossDifficulty::ultraNightmare;
    std::optional<Affinity> bossAffinity;
    std::string enumeration;   // "exhaustive_with_copy_locks" or "generated_candidates_plus_returned_winner"
    std::int64_t rosterCopies = 0;
    std::vector<std::string> lockedIDs;
    std::int64_t comparedCompositions = 0;
    std::int64_t primaryCompositions = 0;
    std::int64_t additionalStrategyCompositions = 0;
    std::int64_t generatedBeforeMinimum = 0;
    std::int64_t minimumClassifiedDamageDealers = 0;
    std::int64_t excludedGeneratedCompositions = 0;
    Team production;
    Team bestAllowedCurrentIndex;
    Team bestCurrentIndexWithoutMinimum;
    Team bestSlotNeutralIndex;
    std::vector<Group> groups;   // ascending by classified damage dealers
    double searchGapWithinCurrentPolicy = 0;
    bool minimumExcludesBetterCurrentIndex = false;
    bool slotNeutralWinnerExcludedByMinimum = false;
    std::string performanceValidation;
    std::vector<std::string> limits;

    friend bool operator==(const Report&, const Report&) = default;
};

// The number of lineups of k copies out of n in the exhaustive mode, as the cap counts them.
double combinationCount(std::int64_t n, std::int64_t k);

// Fails with AccountSnapshotError carrying one sentence; never partial.
Report run(const std::vector<Champion>& roster, ClanBossDifficulty difficulty, std::optional<Affinity> bossAffinity,
           const std::set<std::string>& lockedIDs, const std::map<std::string, double>& readinessBonuses,
           bool exhaustive);

json::Value encode(const Team& team);
json::Value encode(const Group& group);
json::Value encode(const Report& report);

}  // namespace raid::ClanBossOfflineSearchAudit
