// The descriptive report of a validation study: each arm's scoring index and attempt counts,
// the runs excluded and why, the block-by-block pairs with their median damage difference,
// the runs without boss turns, a status and the fixed limits. It names no winner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "research/validation_study.hpp"
#include "scoring/clan_boss_team_assessment.hpp"

namespace raid {
struct ChampionDataset;
}

namespace raid::ValidationStudyReport {

struct ArmReport {
    ClanBossValidationStudy::Team team;
    std::string protocolSHA256;
    std::optional<double> heuristicIndex;              // heuristic units, never damage
    std::optional<ClanBossTeamAssessment> assessment;  // present exactly with the index
    std::int64_t attempts = 0;
    std::int64_t completed = 0;
    std::int64_t failed = 0;
    std::int64_t interrupted = 0;

    friend bool operator==(const ArmReport&, const ArmReport&) = default;
};

struct Pair {
    std::string blockID;
    std::string currentRunID;
    std::string candidateRunID;
    double currentDamage = 0;
    double candidateDamage = 0;

    // Positive when the candidate arm did more damage.
    double damageDifference() const { return candidateDamage - currentDamage; }

    friend bool operator==(const Pair&, const Pair&) = default;
};

struct Exclusion {
    std::string runID;
    std::string reason;

    friend bool operator==(const Exclusion&, const Exclusion&) = default;
};

struct Report {
    std::string studyID;
    std::string snapshotSHA256;
    double capturedAt = 0;
    ClanBossValidationStudy::Context context;
    std::string datasetVersion;
    std::string status;   // "protocol_incomplete", "awaiting_matched_results" or "descriptive_results_only"
    std::vector<std::string> protocolIssues;
    std::vector<ArmReport> arms;
    std::vector<Pair> matchedPairs;       // by block id ascending
    std::vector<Exclusion> excludedRuns;  // in run order
    std::vector<std::string> unpairedRunIDs;
    std::vector<std::string> evidenceGaps;
    std::optional<double> medianPairedDamageDifference;
    std::vector<std::string> limits;

    friend bool operator==(const Report&, const Report&) = default;
};

// The eight limits every report carries.
const std::vector<std::string>& limits();

// Validates the study as of `now` first; whole or not at all. The study is not changed.
Report report(const ClanBossValidationStudy& study, const ChampionDataset& dataset, double now);
ArmReport armReport(const ClanBossValidationStudy& study, const ClanBossValidationStudy::Team& team,
                    const ChampionDataset& dataset);

// Dates as seconds since 1970.
json::Value encode(const ArmReport& arm);
json::Value encode(const Pair& pair);
json::Value encode(const Exclusion& exclusion);
json::Value encode(const Report& report);

}  // namespace raid::ValidationStudyReport
