/*
 * Builds the descriptive report for a two-arm clan boss validation study and turns it into JSON.
 * report first validates the study and then builds one ArmReport per team through armReport.
 * armReport rebuilds each member from the account snapshot and the catalogue, scores the arm when
 * any member has captured stats, and counts that arm's runs. report then sorts every run into
 * excluded or eligible, groups the eligible runs by canonical block identifier and pairs one
 * current run with one candidate run per block. From there it derives the median of the pair
 * differences, the status, the unpaired runs, the evidence gaps and the fixed limits, and the
 * encode overloads serialize the finished structs field by field.
 */
#include "research/validation_study_report.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "catalogue/champion_dataset.hpp"
#include "catalogue/text_folding.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"
#include "scoring/clan_boss_build_capture.hpp"
#include "scoring/clan_boss_champion_profile.hpp"
#include "scoring/clan_boss_scoring_assumptions.hpp"
#include "scoring/clan_boss_team_assessor.hpp"

namespace raid::ValidationStudyReport {

namespace {

using Study = ClanBossValidationStudy;

}  // namespace

// Built on first call and returned by reference, so every report carries the same eight sentences.
const std::vector<std::string>& limits() {
    static const std::vector<std::string> kLimits{
        "Indices are heuristic units, never predicted damage or damage ratios. No scoring weights change in this "
        "study.",
        "Team one is the current arm; team two is the candidate. The leader is fixed for both assessments.",
        "Only one completed or failed attempt per arm in the same block forms a pair. Failed attempts retain their "
        "measured damage, including zero.",
        "Player-entered results and setup confirmations are attributed evidence, not independently verified battle "
        "capture.",
        "Screenshots and boss-turn counts are optional. Unknown fight length stays explicit; usual turn-cap behavior "
        "is not an observed result for this attempt.",
        "No automatic winner, win-rate estimate or model certification is inferred from these descriptive samples.",
        "The ranking index does not execute these saved presets or reproduce damage, shield depletion, Default Auto, "
        "targets or random procs.",
        "Historical composition-only results and partial timing traces are not matched completed runs with these "
        "frozen builds.",
    };
    return kLimits;
}

// Member order in team.memberInstanceIDs does not affect the result: members are resolved against
// the snapshot, sorted by canonical id and only then profiled. One member that has no snapshot
// copy or no catalogue entry throws AccountSnapshotError, which fails the whole report.
ArmReport armReport(const Study& study, const Study::Team& team, const ChampionDataset& dataset) {
    std::vector<Champion> members;
    for (const std::string& instanceID : team.memberInstanceIDs) {
        // Linear search in which the first canonically equal copy wins, so a composed and a
        // decomposed spelling of an id find the same copy.
        const AccountChampion* copy = nullptr;
        for (const AccountChampion& c : study.snapshot.champions)
            if (canonicallyEqual(c.instanceID, instanceID)) {
                copy = &c;
                break;
            }
        // A copy missing from the snapshot leaves copy null and is folded into the same error as a
        // missing catalogue entry; copy is only dereferenced below once catalogued is non-null.
        const Champion* catalogued = copy ? findChampion(copy->championID, dataset.champions) : nullptr;
        if (!catalogued) throw AccountSnapshotError("A selected champion is absent from the current dataset.");
        // The catalogue entry is copied and then given the account copy's instance id, so the
        // leader search below can match team.leaderInstanceID; stats and build come from the
        // captured copy.
        Champion member = *catalogued;
        member.id = copy->instanceID;
        member.equippedStats = copy->stats;
        member.clanBossBuild = makeClanBossBuild(*copy);
        members.push_back(std::move(member));
    }
    // Ascending by the canonical form of the copy identifier.
    std::stable_sort(members.begin(), members.end(),
                     [](const Champion& a, const Champion& b) { return canonicalText(a.id) < canonicalText(b.id); });

    std::vector<ClanBossTeamScoring::Profile> profiles;
    profiles.reserve(members.size());
    // Profiles keep the sorted member order, so the leader index found below counts positions in
    // this order.
    for (const Champion& member : members) profiles.push_back(ClanBossTeamScoring::makeProfile(member, true, 0.0));

    ArmReport arm;
    arm.team = team;
    // If no profile has stats, neither the index nor the assessment is set, which keeps the two
    // optionals present together.
    const bool anyStats =
        std::any_of(profiles.begin(), profiles.end(), [](const auto& profile) { return profile.stats.has_value(); });
    if (anyStats) {
        // Stays empty when no profile matches the leader id; otherwise it is the sorted position,
        // so a leader sorted third gives 2.
        std::optional<std::int64_t> leader;
        for (std::size_t i = 0; i < profiles.size(); ++i)
            if (canonicallyEqual(profiles[i].champion.id, team.leaderInstanceID)) {
                leader = static_cast<std::int64_t>(i);
                break;
            }
        const ClanBossTeamScoring::Evaluation evaluation =
            ClanBossTeamScoring::assess(std::span<const ClanBossTeamScoring::Profile>(profiles), leader,
                                        study.context.difficulty, study.context.affinity,
                                        ClanBossScoringAssumptions::baseline(), 2);
        // Index and assessment come from the same evaluation, so they are set together.
        arm.heuristicIndex = evaluation.score;
        arm.assessment = evaluation.assessment;
    }
    // Computed whether or not the arm has any runs.
    arm.protocolSHA256 = study.protocolSHA256(team.id);
    // Every run of this arm is counted, excluded ones included; in the report test the gnut arm
    // has 5 attempts: 3 completed, 1 failed and 1 interrupted.
    for (const Study::Run& run : study.runs) {
        if (!canonicallyEqual(run.teamID, team.id)) continue;
        ++arm.attempts;
        switch (run.outcome) {
            case Study::Outcome::completed: ++arm.completed; break;
            case Study::Outcome::failed: ++arm.failed; break;
            case Study::Outcome::interrupted: ++arm.interrupted; break;
        }
    }
    return arm;
}

// validate throws before anything is built, so a rejected study yields no partial report. Arms
// follow study.teams order, excludedRuns and unpairedRunIDs follow run order, and matchedPairs
// follow canonical block order.
Report report(const Study& study, const ChampionDataset& dataset, double now) {
    study.validate(now);
    Report r;
    r.studyID = study.id;
    r.snapshotSHA256 = study.snapshotSHA256;
    r.capturedAt = study.snapshot.capturedAt;
    r.context = study.context;
    r.datasetVersion = dataset.datasetVersion;
    for (const Study::Team& team : study.teams) r.arms.push_back(armReport(study, team, dataset));

    // Each arm's issues and fingerprint once, not once per run; arms by canonical identifier.
    std::map<std::string, bool, std::less<>> armHasIssues;
    std::map<std::string, std::string, std::less<>> armFingerprint;
    std::vector<const Study::Run*> eligible;
    for (const Study::Run& run : study.runs) {
        // The canonical team id is the cache key, so spellings of one team share one
        // protocolIssues call and one fingerprint.
        const std::string arm = canonicalText(run.teamID);
        auto issues = armHasIssues.find(arm);
        if (issues == armHasIssues.end())
            issues = armHasIssues.emplace(arm, !study.protocolIssues(run.teamID).empty()).first;
        // Only the first matching reason is kept, in this order: protocol issues, fingerprint
        // mismatch, missing confirmation, interruption. A run that is both unconfirmed and
        // interrupted therefore reports the confirmation reason.
        const char* reason = nullptr;
        if (issues->second) {
            reason = "This arm's protocol is incomplete or changed.";
        } else {
            auto fingerprint = armFingerprint.find(arm);
            if (fingerprint == armFingerprint.end())
                fingerprint = armFingerprint.emplace(arm, study.protocolSHA256(run.teamID)).first;
            // The fingerprint stored when the run was added is compared with the arm's fingerprint
            // now, so a later change to the arm, the context or the study id excludes the run.
            if (run.protocolSHA256 != fingerprint->second)
                reason = "Frozen encounter, builds, leader or presets differ from this run's protocol.";
            else if (!run.confirmedFrozenSetup)
                reason = "Exact frozen setup has not been confirmed.";
            else if (run.outcome == Study::Outcome::interrupted)
                reason = "Interrupted observation is retained but is not a completed outcome.";
        }
        // Each run lands in exactly one of excludedRuns or eligible.
        if (reason) r.excludedRuns.push_back({run.id, reason});
        else eligible.push_back(&run);
    }

    // Blocks by canonical identifier, in the byte order of those forms (Unicode scalar order);
    // a pair names its block as the block's first run spells it.
    std::map<std::string, std::vector<const Study::Run*>> blocks;
    // Composed and decomposed spellings of a block share one key. std::map orders keys by bytes,
    // so b10 comes before b2 and b9.
    for (const Study::Run* run : eligible) blocks[canonicalText(run->blockID)].push_back(run);
    std::set<std::string> paired;
    for (const auto& [block, runs] : blocks) {
        std::vector<const Study::Run*> current, candidate;
        for (const Study::Run* run : runs) {
            // Indexing teams[0] and teams[1] relies on validate having accepted exactly two arms.
            if (canonicallyEqual(run->teamID, study.teams[0].id)) current.push_back(run);
            else if (canonicallyEqual(run->teamID, study.teams[1].id)) candidate.push_back(run);
        }
        // A block pairs only when it holds exactly one eligible run per arm and both have damage.
        // Zero is a value, so a failed run with 0 still pairs, while a block left with c3 alone
        // (its g3 excluded) yields no pair.
        if (current.size() != 1 || candidate.size() != 1 || !current[0]->damage || !candidate[0]->damage) continue;
        r.matchedPairs.push_back(
            {runs.front()->blockID, current[0]->id, candidate[0]->id, *current[0]->damage, *candidate[0]->damage});
        // Run ids are stored as spelled, and the unpaired check below compares them exactly.
        paired.insert(current[0]->id);
        paired.insert(candidate[0]->id);
    }

    std::vector<double> differences;
    for (const Pair& pair : r.matchedPairs) differences.push_back(pair.damageDifference());
    // With an odd count the middle value is taken; with an even count the two middle values are
    // averaged. For example, -200, 10, 30 gives 10, and 10, 30 gives 20. With no pairs the median
    // stays empty.
    std::sort(differences.begin(), differences.end());
    const std::size_t n = differences.size();
    if (n % 2 == 1) r.medianPairedDamageDifference = differences[n / 2];
    else if (n > 0) r.medianPairedDamageDifference = 0.5 * differences[n / 2 - 1] + 0.5 * differences[n / 2];

    // The study-wide issue list, asked without a team, is distinct from the per-arm lists used
    // above.
    r.protocolIssues = study.protocolIssues();
    // Issues take precedence over results: any protocol issue gives protocol_incomplete even when
    // pairs exist.
    r.status = !r.protocolIssues.empty() ? "protocol_incomplete"
               : r.matchedPairs.empty()  ? "awaiting_matched_results"
                                         : "descriptive_results_only";
    // Eligible runs that formed no pair, kept in run order.
    for (const Study::Run* run : eligible)
        if (!paired.contains(run->id)) r.unpairedRunIDs.push_back(run->id);
    // All runs are scanned, excluded ones too, so an unconfirmed completed run without boss turns
    // still counts as a gap; interrupted runs never do. The text joins the block and team as
    // spelled in the run, with a middle dot.
    for (const Study::Run& run : study.runs)
        if (run.outcome != Study::Outcome::interrupted && !run.bossTurns)
            r.evidenceGaps.push_back(run.blockID + " \u00b7 " + run.teamID +
                                     ": boss turns unknown. Total damage is retained; damage per boss turn and exact "
                                     "fight length cannot be assessed.");
    r.limits = limits();
    return r;
}

// addOptional and the if both skip absent values, so an unscored arm has neither key.
json::Value encode(const ArmReport& arm) {
    json::Object object;
    object.add("team", raid::encode(arm.team));
    object.add("protocolSHA256", arm.protocolSHA256);
    json::addOptional(object, "heuristicIndex", arm.heuristicIndex);
    if (arm.assessment) object.add("assessment", raid::encode(*arm.assessment));
    object.add("attempts", arm.attempts);
    object.add("completed", arm.completed);
    object.add("failed", arm.failed);
    object.add("interrupted", arm.interrupted);
    return object;
}

// The difference is not written; a reader recomputes candidateDamage minus currentDamage.
json::Value encode(const Pair& pair) {
    json::Object object;
    object.add("blockID", pair.blockID);
    object.add("currentRunID", pair.currentRunID);
    object.add("candidateRunID", pair.candidateRunID);
    object.add("currentDamage", pair.currentDamage);
    object.add("candidateDamage", pair.candidateDamage);
    return object;
}

json::Value encode(const Exclusion& exclusion) {
    json::Object object;
    object.add("runID", exclusion.runID);
    object.add("reason", exclusion.reason);
    return object;
}

// Keys are written in a fixed order. An empty median is left out rather than written as null, as
// the empty-study test checks.
json::Value encode(const Report& r) {
    json::Object object;
    object.add("studyID", r.studyID);
    object.add("snapshotSHA256", r.snapshotSHA256);
    object.add("capturedAt", r.capturedAt);
    object.add("context", raid::encode(r.context));
    object.add("datasetVersion", r.datasetVersion);
    object.add("status", r.status);
    object.add("protocolIssues", json::encodeStrings(r.protocolIssues));
    object.add("arms", json::encodeEach(r.arms));
    object.add("matchedPairs", json::encodeEach(r.matchedPairs));
    object.add("excludedRuns", json::encodeEach(r.excludedRuns));
    object.add("unpairedRunIDs", json::encodeStrings(r.unpairedRunIDs));
    object.add("evidenceGaps", json::encodeStrings(r.evidenceGaps));
    json::addOptional(object, "medianPairedDamageDifference", r.medianPairedDamageDifference);
    object.add("limits", json::encodeStrings(r.limits));
    return object;
}

}  // namespace raid::ValidationStudyReport
