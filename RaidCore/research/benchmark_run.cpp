/*
 * Replays one result the player measured against the recommendation engine on the same capture,
 * and returns a Report that states whether the search could reach, score and suggest that team.
 * `run` first refuses bad input by throwing AccountSnapshotError, so a report is only built once
 * every rule holds. It then turns every captured copy into a replay champion with a numbered copy
 * id, lets the roster planner pick the eligible copies, and fills the five observed slots from
 * them. The engine runs a main search, a control search and a lone scoring of the observed five.
 * The planner's readiness bonuses, the member directory keyed by copy id and the set of observed
 * copy ids feed all three runs and the evaluations built from them.
 */
#include "research/benchmark_run.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "account/account_snapshot.hpp"
#include "account/build_assessment.hpp"
#include "catalogue/champion_dataset.hpp"
#include "clanboss/bounded_text.hpp"
#include "recommendation/recommendation_engine.hpp"
#include "recommendation/recommendation_result.hpp"
#include "recommendation/recommendation_search_audit.hpp"
#include "recommendation/roster_planner.hpp"
#include "research/benchmark_evaluation.hpp"
#include "scoring/clan_boss_build_capture.hpp"

namespace raid::ClanBossBenchmark {

namespace {

// The sentence becomes the exception message unchanged, and callers match it exactly, so rewording
// a sentence changes what callers see.
[[noreturn]] void refuse(const char* sentence) { throw AccountSnapshotError(sentence); }

// Difficulty must match one of the six lowercase, underscored names exactly, so "Nightmare" or
// "ultra-nightmare" fail. Damage must be finite and above zero, so 0, NaN and infinity are all
// refused. Boss turns, when given, must lie in 1 to 1,000,000. An expected survival reason, when
// given, must be one of the two strategy labels, so "sustain" fails.
bool observationInBounds(const Observation& o) {
    static constexpr std::string_view kDifficulties[] = {"easy",   "normal",    "hard",
                                                         "brutal", "nightmare", "ultra_nightmare"};
    // Evidence made only of blanks and newlines, or longer than 4096 bytes, fails the bounded-text
    // test.
    return o.memberChampionIDs.size() == 5 && std::isfinite(o.damagePerKey) && o.damagePerKey > 0 &&
           std::find(std::begin(kDifficulties), std::end(kDifficulties), o.difficulty) != std::end(kDifficulties) &&
           isBoundedText(o.evidence, 4096) && (!o.bossTurns || (*o.bossTurns >= 1 && *o.bossTurns <= 1000000)) &&
           (!o.skillPresetNote || isBoundedText(*o.skillPresetNote, 4096)) &&
           (!o.expectedSurvivalReason || *o.expectedSurvivalReason == kStrategyGrowingShields ||
            *o.expectedSurvivalReason == kStrategyProtectedRotation);
}

// Dereferences the copy list unconditionally, so callers must first check that it is present. It
// also needs a fingerprint, exactly five ids and no repeats: the set of the ids must hold five
// entries. Each id's champion part must equal its slot's champion, so swapping "a#copy1" and
// "b#copy1" between slots 0 and 1 fails. Whether the copies exist in the capture is not checked
// here; a named copy that is absent later shows up as a missing slot.
bool exactCopiesAligned(const Observation& o) {
    const auto& ids = *o.memberRosterInstanceIDs;
    if (!o.snapshotSHA256 || ids.size() != 5 || std::set<std::string>(ids.begin(), ids.end()).size() != 5)
        return false;
    for (std::size_t i = 0; i < 5; ++i)
        if (championPart(ids[i]) != o.memberChampionIDs[i]) return false;
    return true;
}

// "Complete" means all eight total combat stats are present; a copy with seven counts only towards
// the "any stats" tally.
bool hasCompleteEquippedStats(const Member& member) { return member.equippedStats.presentValues().size() == 8; }

// A false result reports `otherwise`, so the same helper yields "fail" checks and "unavailable"
// prerequisites.
Check check(std::string name, bool pass, std::string detail, const char* otherwise = "fail") {
    return {std::move(name), pass ? "pass" : otherwise, std::move(detail)};
}

// Ten fixed sentences, built once as a function-local static and copied into every report.
const std::vector<std::string>& reportLimits() {
    static const std::vector<std::string> kLimits{
        "The supplied damage belongs to the observed composition; the screenshot does not identify exact game copies "
        "or prove the current capture has identical gear.",
        "Fresh-import automatic readiness and the core planner are replayed. Phone manual overrides, locks, "
        "preferences, feedback, and existing copy-slot mappings are not available here.",
        "Duplicate copies and multiplicities are preserved. Without exact measured copy IDs, copies are inferred by "
        "highest automatic readiness, then instance ID; no power-based performance claim is made.",
        "The primary pool and independent strategy-core completions have explicit search budgets. Strategy "
        "comparisons are evaluated representatives, not proven best teams or verified rotations.",
        "Ranking indices are not damage, damage ratios, or evidence that a suggestion beats the measured team. "
        "Captured-stat rankings bypass the legacy poison-only refinement.",
        "Recorded skill upgrades, masteries and gear are retained as evidence. Scoring still uses fully-booked catalog "
        "kits; actual skill upgrade IDs, presets, mastery procs and set effects are not executed.",
        "Captured-stat ranking uses Nightmare or Ultra-Nightmare pace and accuracy references. An unspecified "
        "affinity applies no matchup bias. These references are gearing indices, not exact resistance probabilities.",
        "Survival outcomes, speed/skill-preset rotations, direct-hit damage, ally/counterattacks, mastery procs, and "
        "conditional passive damage are not simulated.",
        "The 50-turn poison/burn model assumes all champions keep acting at comparable speeds; it does not establish "
        "actual fight duration.",
        "No live game interactions, account uploads, battle results collection, or key spending are performed.",
    };
    return kLimits;
}

}  // namespace

Report run(const AccountSnapshot& capture, const Observation& observation, const ChampionDataset& dataset,
           TeamPlanningMode planningMode, std::optional<Affinity> replayBossAffinity, double now) {
    // Capture validation runs before the sample test, and the sample test before the observation
    // bounds. A sample capture with zero damage is therefore refused as sample data, not for its
    // damage.
    capture.validate(now);
    if (capture.isSample) refuse("A measured account benchmark requires a real capture, not sample data.");
    if (!observationInBounds(observation))
        refuse("The observed result requires five champion slots, positive damage, a difficulty and bounded source "
               "evidence.");
    // Computed once; it is compared with the measured fingerprint here and stored in the report
    // later. Its own errors propagate.
    const std::string fingerprint = snapshotFingerprint(capture, now);
    if (observation.snapshotSHA256 && *observation.snapshotSHA256 != fingerprint)
        refuse("The measured result is bound to a different account capture. Load its original capture to replay it.");
    // Exact copies are only checked when some are named. A leader requires named copies and must
    // be one of them; a leader with no copies is refused.
    if (observation.memberRosterInstanceIDs && !exactCopiesAligned(observation))
        refuse("Exact measured copies require five unique roster instance IDs aligned with their champion slots and a "
               "capture fingerprint.");
    if (observation.leaderRosterInstanceID &&
        (!observation.memberRosterInstanceIDs ||
         std::find(observation.memberRosterInstanceIDs->begin(), observation.memberRosterInstanceIDs->end(),
                   *observation.leaderRosterInstanceID) == observation.memberRosterInstanceIDs->end()))
        refuse("The measured leader must be one of the exact measured copies.");

    // Every captured and observed champion must be catalogued before anything is built, because
    // later steps call `catalogue.at`, which would otherwise throw a different error.
    const auto catalogue = dataset.championsByID();
    auto knows = [&](const std::string& id) { return catalogue.contains(id); };
    constexpr const char* kAbsent =
        "An imported or observed champion is absent from this dataset. The capture was not truncated.";
    for (const AccountChampion& copy : capture.champions)
        if (!knows(copy.championID)) refuse(kAbsent);
    for (const std::string& id : observation.memberChampionIDs)
        if (!knows(id)) refuse(kAbsent);

    // Replay roster, member directory and planner entries, champion by champion.
    std::map<std::string, std::vector<const AccountChampion*>> byChampion;
    // The map orders champions by id, so the replay roster, the directory and the planner entries
    // come out in champion-id order, not capture order.
    for (const AccountChampion& copy : capture.champions) byChampion[copy.championID].push_back(&copy);
    std::vector<Champion> replayRoster;
    replayRoster.reserve(capture.champions.size());
    MemberDirectory directory;
    std::vector<RosterPlanner::Entry> plannerEntries;
    for (auto& [championID, copies] : byChampion) {
        // Copies are numbered by comparing instance ids as text, so instance "20" sorts before "3"
        // and becomes #copy1. The stable sort keeps capture order between equal ids.
        std::stable_sort(copies.begin(), copies.end(), [](const AccountChampion* a, const AccountChampion* b) {
            return a->instanceID < b->instanceID;
        });
        const Champion& catalogued = catalogue.at(championID);
        RosterPlanner::Entry entry{championID, {}, false, false, false, std::nullopt};
        for (std::size_t n = 0; n < copies.size(); ++n) {
            const AccountChampion& copy = *copies[n];
            // Numbers start at 1: the n-th sorted copy becomes "<champion>#copy<n+1>".
            const std::string id = copyID(championID, static_cast<std::int64_t>(n) + 1);
            const std::optional<BuildAssessment> assessment = BuildAssessment::assess(copy);
            // A copy without an assessment is "not_rated". Only "strong" earns the bonus of 5, and
            // only "unbuilt" sets the planner entry's flag for the copy.
            const std::string readiness =
                assessment ? std::string(kBuildRatingRaw.raw(assessment->rating)) : std::string("not_rated");
            const double bonus = readiness == "strong" ? 5.0 : 0.0;
            // The " #n" suffix is added only when the champion has two or more copies, so a single
            // copy keeps the catalogue name.
            const std::string name =
                copies.size() >= 2 ? catalogued.name + " #" + std::to_string(n + 1) : catalogued.name;

            // Each replay champion is the catalogue record with its id replaced by the copy id.
            // The engine therefore sees copy ids, and `championPart` is used to recover the
            // champion.
            Champion champion = catalogued;
            champion.id = id;
            champion.name = name;
            champion.equippedStats = copy.stats;
            champion.clanBossBuild = makeClanBossBuild(copy);
            replayRoster.push_back(std::move(champion));
            entry.copies.push_back({id, readiness == "unbuilt", bonus});
            // The directory, keyed by copy id, supplies the captured stats for the completeness
            // checks and the member records for the evaluations.
            directory.emplace(id, Member{id, championID, name, readiness, bonus, copy.rank, copy.level, copy.stats});
        }
        plannerEntries.push_back(std::move(entry));
    }

    // Eligibility comes only from the plan's included ids; the replay roster order is kept.
    const RosterPlanner::Plan plan = RosterPlanner::plan(plannerEntries, planningMode);
    std::vector<Champion> eligible;
    for (const Champion& champion : replayRoster)
        if (plan.includedInstanceIDs.contains(champion.id)) eligible.push_back(champion);

    // The observed lineup: exact copies when named, else the best-prepared free copy per slot.
    std::map<std::string, std::vector<const Champion*>> eligibleByChampion;
    // Candidates are ordered by the plan's readiness bonus, highest first (a copy with no bonus
    // counts as 0), then by copy id as text. Among equal bonuses "x#copy10" therefore precedes
    // "x#copy2".
    for (const Champion& champion : eligible) eligibleByChampion[championPart(champion.id)].push_back(&champion);
    auto bonusOf = [&](const std::string& id) {
        const auto found = plan.readinessBonuses.find(id);
        return found == plan.readinessBonuses.end() ? 0.0 : found->second;
    };
    for (auto& [championID, candidates] : eligibleByChampion)
        std::stable_sort(candidates.begin(), candidates.end(), [&](const Champion* a, const Champion* b) {
            const double ba = bonusOf(a->id), bb = bonusOf(b->id);
            return ba != bb ? ba > bb : a->id < b->id;
        });
    std::vector<Champion> observedLineup;
    std::vector<std::string> missing;
    std::set<std::string> observedIDs;
    // With named copies, a slot takes only the copy named for it. Without them, a slot takes the
    // best candidate not already used, so a champion listed twice needs two distinct copies. If
    // only one is eligible, the later slot is recorded as missing and the lineup stays short.
    for (std::size_t slot = 0; slot < 5; ++slot) {
        const Champion* found = nullptr;
        const auto candidates = eligibleByChampion.find(observation.memberChampionIDs[slot]);
        if (candidates != eligibleByChampion.end())
            for (const Champion* candidate : candidates->second) {
                const bool wanted = observation.memberRosterInstanceIDs
                                        ? candidate->id == (*observation.memberRosterInstanceIDs)[slot]
                                        : !observedIDs.contains(candidate->id);
                if (wanted) {
                    found = candidate;
                    break;
                }
            }
        if (found) {
            observedLineup.push_back(*found);
            observedIDs.insert(found->id);
        } else {
            missing.push_back(observation.memberChampionIDs[slot]);
        }
    }

    // The replay affinity, when given, overrides the measured one; both may be absent.
    const std::optional<Affinity> affinity = replayBossAffinity ? replayBossAffinity : observation.bossAffinity;
    // Only "nightmare" replays as Nightmare; every other difficulty, easy through ultra_nightmare,
    // replays as Ultra-Nightmare. The second argument is true only in ready-now planning.
    const RecommendationEngine engine(
        observation.difficulty == "nightmare" ? ClanBossDifficulty::nightmare : ClanBossDifficulty::ultraNightmare,
        planningMode == TeamPlanningMode::readyNow, true, DungeonDifficulty::normal, ArenaStrategy::speed,
        EncounterContext{}, true, {});

    // The audit is given the observed copy ids so it can report the rank, frontier and swap-search
    // status of that exact set.
    RecommendationSearchAudit audit(observedIDs);
    // The main search asks for three teams. The control differs from it only in the argument after
    // the readiness bonuses, which is true here and false there.
    const RecommendationResult main = engine.recommend(eligible, GameContent::clanBoss, affinity, 3, {}, {}, {},
                                                       plan.readinessBonuses, true, true, &audit);
    // When the main search already produced a control result and audit, those are reused;
    // otherwise a second search runs with this fresh audit. It is declared first because
    // `controlAudit` may refer to it.
    RecommendationSearchAudit fallbackControlAudit(observedIDs);
    const RecommendationSearchAudit& controlAudit = audit.controlAudit ? *audit.controlAudit : fallbackControlAudit;
    const RecommendationResult control =
        audit.controlResult ? *audit.controlResult
                            : engine.recommend(eligible, GameContent::clanBoss, affinity, 3, {}, {}, {},
                                               plan.readinessBonuses, false, true, &fallbackControlAudit);
    // The observed five are scored only when every slot was filled: one team, with the observed
    // ids in the sixth argument and no audit. An empty result leaves no observed evaluation in the
    // report.
    std::optional<TeamRecommendation> observedTeam;
    if (missing.empty()) {
        RecommendationResult observed = engine.recommend(observedLineup, GameContent::clanBoss, affinity, 1, {},
                                                         observedIDs, {}, plan.readinessBonuses, true, true, nullptr);
        if (!observed.teams.empty()) observedTeam = std::move(observed.teams.front());
    }
    // The rubric uses the same affinity, dungeon difficulty and arena strategy as the engine, so
    // evaluations agree with the searches.
    const Rubric rubric = Rubric::init(GameContent::clanBoss, affinity, DungeonDifficulty::normal, ArenaStrategy::speed);
    const EvaluationInputs inputs{engine, rubric, plan, directory};

    // Sorting the champion ids makes the match insensitive to slot order while keeping
    // multiplicities, so a champion listed twice must appear twice.
    std::vector<std::string> sortedObserved = observation.memberChampionIDs;
    std::sort(sortedObserved.begin(), sortedObserved.end());
    const bool suggested = std::any_of(main.teams.begin(), main.teams.end(), [&](const TeamRecommendation& team) {
        return matchesObservedLineup(team, sortedObserved, observation, observedIDs);
    });

    // Checks are appended in a fixed order: eligible, suggested, evaluated, the optional strategy
    // check, then damage. A report therefore has four checks, or five when an expected survival
    // reason is given.
    Report report;
    // The detail lists missing champions in slot order, separated by commas, for example "Missing
    // or excluded: geomancer".
    report.checks.push_back(check("observed_lineup_eligible", missing.empty(), [&] {
        if (missing.empty()) return std::string("All five have eligible copies.");
        std::string detail = "Missing or excluded: ";
        for (std::size_t i = 0; i < missing.size(); ++i) detail += (i ? ", " : "") + missing[i];
        return detail;
    }()));
    report.checks.push_back(check("observed_lineup_suggested", suggested,
                                  "Checks champion multiplicities and any specified copies in returned suggestions; "
                                  "this does not validate battle damage."));
    // Passes only for a complete lineup that the main audit either ranked by rubric or evaluated
    // in swap search.
    report.checks.push_back(check("observed_lineup_evaluated",
                                  missing.empty() && (audit.targetRubricRank || audit.targetEvaluatedBySwapSearch),
                                  "Checks whether the search actually scored this composition, independently of "
                                  "whether the rubric prefers it."));
    // `recognised` is false whenever the observed five were not scored, so a missing slot always
    // fails this check.
    if (observation.expectedSurvivalReason) {
        const bool recognised =
            observedTeam && std::any_of(observedTeam->reasons.begin(), observedTeam->reasons.end(),
                                        [&](const Reason& r) { return r.label == *observation.expectedSurvivalReason; });
        report.checks.push_back(check("observed_strategy_recognized", recognised,
                                      "Expected structural survival explanation: " + *observation.expectedSurvivalReason));
    }
    // Always "unavailable": no total-damage simulation exists to compare against the measured
    // figure.
    report.checks.push_back(check("damage_comparison", false,
                                  "Only the observed lineup has a supplied measured result. Suggested teams have no "
                                  "measured damage and the engine cannot simulate total battle damage.",
                                  "unavailable"));

    // Needs all five copies found, each with all eight captured stats, taken from the directory
    // rather than the catalogue.
    const bool completeObservedStats =
        observedLineup.size() == 5 && std::all_of(observedLineup.begin(), observedLineup.end(), [&](const Champion& c) {
            return hasCompleteEquippedStats(directory.at(c.id));
        });
    // Prerequisites report "unavailable" instead of "fail", so no prerequisite ever reads "fail".
    auto prerequisite = [](std::string name, bool pass, std::string detail) {
        return check(std::move(name), pass, std::move(detail), "unavailable");
    };
    // Ten prerequisites in a fixed order. The matching-encounter check needs a measured affinity
    // equal to the replay affinity, and the last two are always unavailable.
    report.performancePrerequisites = {
        prerequisite("trial_scope", observation.difficulty == "ultra_nightmare" && observation.fullAuto,
                     "The initial performance-validation trial is Ultra-Nightmare Clan Boss, full Auto, with fixed "
                     "builds."),
        prerequisite("exact_measured_copies", observation.memberRosterInstanceIDs && missing.empty(),
                     "The result must identify five exact copies. Champion names alone do not establish which builds "
                     "produced it."),
        prerequisite("measured_build_capture", observation.snapshotSHA256.has_value(),
                     "A supplied fingerprint binds the player's measurement to this capture; it does not "
                     "independently verify the measurement."),
        prerequisite("equipped_stat_totals", completeObservedStats,
                     "All eight total combat stats are needed for each measured copy. Item bonuses and progression "
                     "ratings are insufficient."),
        prerequisite("matching_encounter", observation.bossAffinity && observation.bossAffinity == affinity,
                     "Measured boss affinity must be known and match the replay context."),
        prerequisite("fight_length_recorded", observation.bossTurns.has_value(),
                     "Record boss turns alongside total damage to distinguish survival from damage output per turn."),
        prerequisite("skill_preset_recorded", observation.skillPresetNote.has_value(),
                     "Record openers, priorities and disabled skills. A note preserves evidence; preset execution is "
                     "not simulated."),
        prerequisite("leader_recorded", observation.leaderRosterInstanceID.has_value(),
                     "Record the measured leader. The current heuristic still chooses its own aura leader; "
                     "fixed-leader combat is not simulated."),
        prerequisite("complete_combat_model", false,
                     "Direct and conditional damage, real survival and skill/speed rotations are not simulated."),
        prerequisite("independent_validation_results", false,
                     "This replay contains one measured composition and no held-out measured comparisons. It cannot "
                     "validate prediction accuracy."),
    };

    // The model version comes from the first main team's Clan Boss assessment; with no teams, or
    // no assessment, it is "kit-rubric".
    report.rankingModel = !main.teams.empty() && main.teams.front().clanBossAssessment
                              ? main.teams.front().clanBossAssessment->modelVersion
                              : "kit-rubric";
    report.datasetVersion = dataset.datasetVersion;
    report.canonicalSnapshotSHA256 = fingerprint;
    report.capturedAt = capture.capturedAt;
    report.planningMode = rawValue(planningMode);
    // With neither a replay nor a measured affinity, this records "unspecified".
    report.replayBossAffinity = affinity ? std::string(rawValue(*affinity)) : "unspecified";
    report.importedCopyCount = static_cast<std::int64_t>(capture.champions.size());
    report.eligibleCopyCount = static_cast<std::int64_t>(eligible.size());
    // Distinct champions are counted through their copy ids. Each eligible copy adds to the "any
    // stats" tally when at least one stat is present, and to the "complete" tally when all eight
    // are.
    std::set<std::string> eligibleChampions;
    for (const Champion& champion : eligible) {
        eligibleChampions.insert(championPart(champion.id));
        const std::size_t present = directory.at(champion.id).equippedStats.presentValues().size();
        if (present > 0) ++report.eligibleCopiesWithAnyEquippedTotalStats;
        if (present == 8) ++report.eligibleCopiesWithCompleteEquippedTotalStats;
    }
    report.eligibleChampionCount = static_cast<std::int64_t>(eligibleChampions.size());
    report.observation = observation;
    report.missingObservedChampionIDs = missing;
    // All evaluations share the same engine, rubric, plan and directory inputs.
    if (observedTeam) report.observedCompositionEvaluation = makeEvaluation(*observedTeam, inputs);
    report.suggestions = makeEvaluations(main.teams, inputs);
    report.strategyComparisons = makeStrategyComparisons(audit, inputs);
    report.observedLineupSuggested = suggested;

    SearchTrace& trace = report.search;
    trace.candidatePoolIDs = audit.candidatePoolIDs;
    trace.primaryCombinationCount = audit.primaryCombinationCount;
    trace.strategyCoreCount = audit.strategyCoreCount;
    trace.additionalStrategyCombinationCount = audit.strategyCombinationCount;
    trace.observedGeneratedByStrategySearch = audit.targetGeneratedByStrategySearch;
    // Observed copies the main search never pooled are listed in sorted id order, because they are
    // read from a set.
    const std::set<std::string> pool(audit.candidatePoolIDs.begin(), audit.candidatePoolIDs.end());
    for (const std::string& id : observedIDs)
        if (!pool.contains(id)) trace.observedCopiesMissingFromPool.push_back(id);
    trace.rubricCombinationCount = audit.rubricCombinationCount;
    trace.observedRubricRank = audit.targetRubricRank;
    trace.playoutFrontierCount = audit.playoutFrontierCount;
    trace.observedReachedPlayoutFrontier = audit.targetReachedPlayoutFrontier;
    trace.observedEvaluatedBySwapSearch = audit.targetEvaluatedBySwapSearch;

    SearchControl& searchControl = report.searchControl;
    // Mirrors the observed_lineup_evaluated check, but reads the control audit.
    searchControl.observedLineupEvaluated =
        missing.empty() && (controlAudit.targetRubricRank.has_value() || controlAudit.targetEvaluatedBySwapSearch);
    searchControl.scoredCompositionCount = controlAudit.rubricCombinationCount;
    searchControl.refinementCount = controlAudit.playoutFrontierCount;
    searchControl.suggestions = makeEvaluations(control.teams, inputs);

    // The damage status is fixed at "unavailable" and the limits are copied in whole.
    report.damageValidationStatus = "unavailable";
    report.limits = reportLimits();
    return report;
}

}  // namespace raid::ClanBossBenchmark
