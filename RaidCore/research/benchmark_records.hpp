// The measured Clan Boss benchmark's records: the player's measurement, the report and its
// parts, their JSON form, and the benchmark copy ids that name every copy in them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/equipped_stats.hpp"
#include "catalogue/champion_enums.hpp"
#include "scoring/clan_boss_team_assessment.hpp"

namespace json {
class Object;
class Value;
}  // namespace json

namespace raid {
struct AccountSnapshot;
}

namespace raid::ClanBossBenchmark {

// Bounds are the benchmark run's to enforce, not the decoder's.
struct Observation {
    std::vector<std::string> memberChampionIDs;   // five slots in slot order
    double damagePerKey = 0;
    std::string difficulty;                       // "easy" ... "ultra_nightmare"
    bool fullAuto = false;
    std::optional<Affinity> bossAffinity;
    std::optional<std::string> expectedSurvivalReason;
    std::string evidence;
    std::optional<std::vector<std::string>> memberRosterInstanceIDs;   // benchmark copy ids, slot-aligned
    std::optional<std::string> snapshotSHA256;
    std::optional<std::int64_t> bossTurns;
    std::optional<std::string> skillPresetNote;
    std::optional<std::string> leaderRosterInstanceID;

    friend bool operator==(const Observation&, const Observation&) = default;
};

struct Check {
    std::string name;
    std::string status;   // "pass", "fail" or "unavailable"
    std::string detail;

    friend bool operator==(const Check&, const Check&) = default;
};

struct Member {
    std::string instanceID;   // benchmark copy id
    std::string championID;
    std::string name;
    std::string automaticReadiness;   // "strong", "usable", "unbuilt" or "not_rated"
    double readinessBonus = 0;
    std::int64_t rank = 0;
    std::int64_t level = 0;
    EquippedStats equippedStats;

    friend bool operator==(const Member&, const Member&) = default;
};

struct Evaluation {
    std::optional<ClanBossTeamAssessment> buildAssessment;
    std::vector<Member> members;
    std::optional<std::string> engineChosenLeader;
    double heuristicScore = 0;
    double baseHeuristicScore = 0;
    double poisonBurnRefinementPoints = 0;
    std::vector<std::string> survivalReasons;
    std::vector<std::string> coverage;
    std::vector<std::string> gaps;
    std::string damageEvidenceStatus;

    friend bool operator==(const Evaluation&, const Evaluation&) = default;
};

struct SearchTrace {
    std::vector<std::string> candidatePoolIDs;
    std::int64_t primaryCombinationCount = 0;
    std::int64_t strategyCoreCount = 0;
    std::int64_t additionalStrategyCombinationCount = 0;
    bool observedGeneratedByStrategySearch = false;
    std::vector<std::string> observedCopiesMissingFromPool;
    std::int64_t rubricCombinationCount = 0;
    std::optional<std::int64_t> observedRubricRank;
    std::int64_t playoutFrontierCount = 0;
    bool observedReachedPlayoutFrontier = false;
    bool observedEvaluatedBySwapSearch = false;

    friend bool operator==(const SearchTrace&, const SearchTrace&) = default;
};

struct StrategyComparison {
    std::string strategy;
    Evaluation evaluation;

    friend bool operator==(const StrategyComparison&, const StrategyComparison&) = default;
};

struct SearchControl {
    bool observedLineupEvaluated = false;
    std::int64_t scoredCompositionCount = 0;
    std::int64_t refinementCount = 0;
    std::vector<Evaluation> suggestions;

    friend bool operator==(const SearchControl&, const SearchControl&) = default;
};

struct Report {
    std::string rankingModel;
    std::string datasetVersion;
    std::string canonicalSnapshotSHA256;
    double capturedAt = 0;   // seconds since 1970; written as ISO 8601 text
    std::string planningMode;
    std::string replayBossAffinity;
    std::int64_t importedCopyCount = 0;
    std::int64_t eligibleCopyCount = 0;
    std::int64_t eligibleChampionCount = 0;
    std::int64_t eligibleCopiesWithAnyEquippedTotalStats = 0;
    std::int64_t eligibleCopiesWithCompleteEquippedTotalStats = 0;
    Observation observation;
    std::vector<std::string> missingObservedChampionIDs;
    std::optional<Evaluation> observedCompositionEvaluation;
    std::vector<Evaluation> suggestions;
    std::vector<StrategyComparison> strategyComparisons;
    bool observedLineupSuggested = false;
    SearchTrace search;
    SearchControl searchControl;
    std::vector<Check> checks;
    std::vector<Check> performancePrerequisites;
    std::string damageValidationStatus;
    std::vector<std::string> limits;

    // Pretty printed, keys sorted, "/" left unescaped, capturedAt as ISO 8601 text.
    std::string encoded() const;   // throws json::EncodeError

    friend bool operator==(const Report&, const Report&) = default;
};

// --- benchmark copy ids ---

// The champion id, "#copy" and n.
std::string copyID(std::string_view championID, std::int64_t number);
// The text before the first "#copy"; the whole text when it has none.
std::string championPart(std::string_view copyID);
// One id per captured copy, in capture order: the copies of one champion are numbered from 1
// in the text order of their captured instance ids.
std::vector<std::string> benchmarkCopyIDs(const AccountSnapshot& snapshot);

// The capture fingerprint; its errors pass through.
std::string snapshotFingerprint(const AccountSnapshot& snapshot, double now);

// "2025-08-01T12:00:00Z": whole seconds in UTC.
std::string iso8601(double secondsSince1970);

// --- JSON ---

Observation decodeObservation(const json::Object& object);   // throws json::DecodeError
json::Value encode(const Observation& observation);
json::Value encode(const Check& check);
json::Value encode(const Member& member);
json::Value encode(const Evaluation& evaluation);
json::Value encode(const SearchTrace& trace);
json::Value encode(const StrategyComparison& comparison);
json::Value encode(const SearchControl& control);
json::Value encode(const Report& report);

}  // namespace raid::ClanBossBenchmark
