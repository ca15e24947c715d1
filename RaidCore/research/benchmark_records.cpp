/*
 * Builds benchmark copy ids and the JSON encodings of the benchmark records. benchmarkCopyIDs
 * numbers each champion's copies in a snapshot from 1 in instanceID order, giving ids aligned with
 * snapshot.champions. championPart maps an id back through baseChampionID. decodeObservation and
 * encode(Observation) read and write the same keys, with optional fields left out when absent. The
 * other encode functions each build one object, nesting one another up to Report. Report::encoded
 * writes that report pretty printed, with sorted keys and "/" unescaped.
 */
#include "research/benchmark_records.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>

#include "account/account_snapshot.hpp"
#include "account/capture_fingerprint.hpp"
#include "catalogue/champion_copy_id.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace raid::ClanBossBenchmark {

// For example, copyID("x", 2) gives "x#copy2".
std::string copyID(std::string_view championID, std::int64_t number) {
    std::string id(championID);
    id += "#copy";
    id += std::to_string(number);
    return id;
}

std::string championPart(std::string_view id) { return baseChampionID(id); }

std::vector<std::string> benchmarkCopyIDs(const AccountSnapshot& snapshot) {
    // Snapshot indices are grouped by champion id; each champion's copies are numbered on their
    // own.
    std::map<std::string, std::vector<std::size_t>> byChampion;
    for (std::size_t i = 0; i < snapshot.champions.size(); ++i)
        byChampion[snapshot.champions[i].championID].push_back(i);
    // ids[i] is the copy id of snapshot.champions[i], whatever order the groups are processed in.
    std::vector<std::string> ids(snapshot.champions.size());
    for (auto& [championID, indices] : byChampion) {
        // stable_sort keeps snapshot order among copies with equal instanceIDs.
        std::stable_sort(indices.begin(), indices.end(), [&](std::size_t a, std::size_t b) {
            return snapshot.champions[a].instanceID < snapshot.champions[b].instanceID;
        });
        // Numbers start at 1; for copies of "x" at indices 4, 1 and 7 with instanceIDs "c", "a"
        // and "b", index 1 gets "x#copy1", index 7 "x#copy2" and index 4 "x#copy3".
        for (std::size_t n = 0; n < indices.size(); ++n)
            ids[indices[n]] = copyID(championID, static_cast<std::int64_t>(n) + 1);
    }
    return ids;
}

std::string snapshotFingerprint(const AccountSnapshot& snapshot, double now) { return canonicalSHA256(snapshot, now); }

std::string iso8601(double secondsSince1970) {
    // floor drops fractional seconds and rounds negative times down, so 0.9 becomes
    // 1970-01-01T00:00:00Z.
    const auto seconds = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm parts{};
    // gmtime_r converts in UTC, matching the trailing "Z".
    gmtime_r(&seconds, &parts);
    // 32 bytes hold the 20-character timestamp and its terminator.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

Observation decodeObservation(const json::Object& object) {
    Observation o;
    o.memberChampionIDs = json::decodeStrings(object, "memberChampionIDs");
    o.damagePerKey = json::requiredDouble(object, "damagePerKey");
    o.difficulty = json::requiredString(object, "difficulty");
    o.fullAuto = json::requiredBool(object, "fullAuto");
    if (auto affinity = json::optionalString(object, "bossAffinity"))
        o.bossAffinity = decodeRaw(kAffinityRaw, *affinity, "bossAffinity");
    o.expectedSurvivalReason = json::optionalString(object, "expectedSurvivalReason");
    o.evidence = json::requiredString(object, "evidence");
    // A missing array leaves memberRosterInstanceIDs empty, which validate rejects and
    // matchesObservedLineup treats as no exact copies.
    if (const json::Array* ids = json::optionalArray(object, "memberRosterInstanceIDs"))
        o.memberRosterInstanceIDs = json::decodeStrings(*ids, "memberRosterInstanceIDs");
    o.snapshotSHA256 = json::optionalString(object, "snapshotSHA256");
    o.bossTurns = json::optionalInt64(object, "bossTurns");
    o.skillPresetNote = json::optionalString(object, "skillPresetNote");
    o.leaderRosterInstanceID = json::optionalString(object, "leaderRosterInstanceID");
    return o;
}

json::Value encode(const Observation& o) {
    json::Object object;
    object.add("memberChampionIDs", json::encodeStrings(o.memberChampionIDs));
    object.add("damagePerKey", o.damagePerKey);
    object.add("difficulty", o.difficulty);
    object.add("fullAuto", o.fullAuto);
    // bossAffinity is written only when set, as decoding reads it only when present.
    if (o.bossAffinity) object.add("bossAffinity", rawValue(*o.bossAffinity));
    json::addOptional(object, "expectedSurvivalReason", o.expectedSurvivalReason);
    object.add("evidence", o.evidence);
    // The copy ids are written only when present, so an empty list still differs from an absent
    // one.
    if (o.memberRosterInstanceIDs)
        object.add("memberRosterInstanceIDs", json::encodeStrings(*o.memberRosterInstanceIDs));
    json::addOptional(object, "snapshotSHA256", o.snapshotSHA256);
    json::addOptional(object, "bossTurns", o.bossTurns);
    json::addOptional(object, "skillPresetNote", o.skillPresetNote);
    json::addOptional(object, "leaderRosterInstanceID", o.leaderRosterInstanceID);
    return object;
}

json::Value encode(const Check& check) {
    json::Object object;
    object.add("name", check.name);
    object.add("status", check.status);
    object.add("detail", check.detail);
    return object;
}

json::Value encode(const Member& m) {
    json::Object object;
    object.add("instanceID", m.instanceID);
    object.add("championID", m.championID);
    object.add("name", m.name);
    object.add("automaticReadiness", m.automaticReadiness);
    object.add("readinessBonus", m.readinessBonus);
    object.add("rank", m.rank);
    object.add("level", m.level);
    // Equipped stats go through the encoder in the enclosing raid namespace.
    object.add("equippedStats", raid::encode(m.equippedStats));
    return object;
}

json::Value encode(const Evaluation& e) {
    json::Object object;
    // buildAssessment is omitted when the team has none.
    if (e.buildAssessment) object.add("buildAssessment", raid::encode(*e.buildAssessment));
    object.add("members", json::encodeEach(e.members));
    json::addOptional(object, "engineChosenLeader", e.engineChosenLeader);
    object.add("heuristicScore", e.heuristicScore);
    object.add("baseHeuristicScore", e.baseHeuristicScore);
    object.add("poisonBurnRefinementPoints", e.poisonBurnRefinementPoints);
    object.add("survivalReasons", json::encodeStrings(e.survivalReasons));
    object.add("coverage", json::encodeStrings(e.coverage));
    object.add("gaps", json::encodeStrings(e.gaps));
    object.add("damageEvidenceStatus", e.damageEvidenceStatus);
    return object;
}

json::Value encode(const SearchTrace& t) {
    json::Object object;
    object.add("candidatePoolIDs", json::encodeStrings(t.candidatePoolIDs));
    object.add("primaryCombinationCount", t.primaryCombinationCount);
    object.add("strategyCoreCount", t.strategyCoreCount);
    object.add("additionalStrategyCombinationCount", t.additionalStrategyCombinationCount);
    object.add("observedGeneratedByStrategySearch", t.observedGeneratedByStrategySearch);
    object.add("observedCopiesMissingFromPool", json::encodeStrings(t.observedCopiesMissingFromPool));
    object.add("rubricCombinationCount", t.rubricCombinationCount);
    json::addOptional(object, "observedRubricRank", t.observedRubricRank);
    object.add("playoutFrontierCount", t.playoutFrontierCount);
    object.add("observedReachedPlayoutFrontier", t.observedReachedPlayoutFrontier);
    object.add("observedEvaluatedBySwapSearch", t.observedEvaluatedBySwapSearch);
    return object;
}

json::Value encode(const StrategyComparison& c) {
    json::Object object;
    object.add("strategy", c.strategy);
    object.add("evaluation", encode(c.evaluation));
    return object;
}

json::Value encode(const SearchControl& c) {
    json::Object object;
    object.add("observedLineupEvaluated", c.observedLineupEvaluated);
    object.add("scoredCompositionCount", c.scoredCompositionCount);
    object.add("refinementCount", c.refinementCount);
    object.add("suggestions", json::encodeEach(c.suggestions));
    return object;
}

json::Value encode(const Report& r) {
    json::Object object;
    object.add("rankingModel", r.rankingModel);
    object.add("datasetVersion", r.datasetVersion);
    object.add("canonicalSnapshotSHA256", r.canonicalSnapshotSHA256);
    // The capture time is written as ISO 8601 UTC text, not as seconds.
    object.add("capturedAt", iso8601(r.capturedAt));
    object.add("planningMode", r.planningMode);
    object.add("replayBossAffinity", r.replayBossAffinity);
    object.add("importedCopyCount", r.importedCopyCount);
    object.add("eligibleCopyCount", r.eligibleCopyCount);
    object.add("eligibleChampionCount", r.eligibleChampionCount);
    object.add("eligibleCopiesWithAnyEquippedTotalStats", r.eligibleCopiesWithAnyEquippedTotalStats);
    object.add("eligibleCopiesWithCompleteEquippedTotalStats", r.eligibleCopiesWithCompleteEquippedTotalStats);
    object.add("observation", encode(r.observation));
    object.add("missingObservedChampionIDs", json::encodeStrings(r.missingObservedChampionIDs));
    // Written only when the observed composition was evaluated.
    if (r.observedCompositionEvaluation)
        object.add("observedCompositionEvaluation", encode(*r.observedCompositionEvaluation));
    object.add("suggestions", json::encodeEach(r.suggestions));
    object.add("strategyComparisons", json::encodeEach(r.strategyComparisons));
    object.add("observedLineupSuggested", r.observedLineupSuggested);
    object.add("search", encode(r.search));
    object.add("searchControl", encode(r.searchControl));
    object.add("checks", json::encodeEach(r.checks));
    object.add("performancePrerequisites", json::encodeEach(r.performancePrerequisites));
    object.add("damageValidationStatus", r.damageValidationStatus);
    object.add("limits", json::encodeStrings(r.limits));
    return object;
}

std::string Report::encoded() const {
    // Same write options as the experiment file: sorted keys, pretty printed, "/" unescaped.
    return json::write(encode(*this), {.sortKeys = true, .pretty = true, .escapeSlash = false});
}

}  // namespace raid::ClanBossBenchmark
