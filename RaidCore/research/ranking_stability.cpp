/*
 * Checks whether the engine's first Clan Boss lineup stays on top when the scoring assumptions
 * change. run validates the input and runs the production search once for three teams. It then
 * fixes a candidate set: the lineups recorded before the damage-slot filter, plus every displayed
 * team and the single-carry alternative. Each distinct lineup is scored under all cases in one
 * ranking call. Then, for each case, the shared tie rule picks the best lineup within the
 * damage-slot minimum, the best overall and the best single carry, and ranks the production
 * lineup. The encoders write team, scenario and report as JSON objects.
 */
#include "research/ranking_stability.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "account/account_snapshot_error.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"
#include "research/search_review.hpp"
#include "scoring/clan_boss_champion_profile.hpp"
#include "scoring/clan_boss_team_evaluator.hpp"

namespace raid::ClanBossRankingStability {

namespace {

// Every failure in run goes through here, so a refusal throws and no partial report is ever
// returned.
[[noreturn]] void refuse(const char* sentence) { throw AccountSnapshotError(sentence); }

// Points into the roster; a lineup becomes champion values only when written out.
struct Candidate {
    // Pointers into the caller's roster, so the roster must outlive the candidate; sorting by id
    // makes the written instanceIDs ascending and matches the key.
    std::vector<const Champion*> members;   // ascending by id
    std::string key;

    // Copies the pointed-to champions by value, because the evaluator takes a vector of champions.
    std::vector<Champion> champions() const {
        std::vector<Champion> team;
        team.reserve(members.size());
        for (const Champion* member : members) team.push_back(*member);
        return team;
    }
};

// Pairs a written team with its lineup key, which the rank comparison needs for exact ties.
struct Scored {
    Team team;
    std::string key;
};

// An id with no roster copy is skipped. The rest are sorted by id and keyed, so ids {"b","a"} give
// members a,b and key "a|b".
Candidate makeCandidate(const std::vector<std::string>& ids,
                        const std::unordered_map<std::string, const Champion*>& copies) {
    Candidate candidate;
    for (const std::string& id : ids)
        if (const auto found = copies.find(id); found != copies.end()) candidate.members.push_back(found->second);
    std::stable_sort(candidate.members.begin(), candidate.members.end(),
                     [](const Champion* a, const Champion* b) { return a->id < b->id; });
    std::vector<std::string> memberIDs;
    for (const Champion* member : candidate.members) memberIDs.push_back(member->id);
    candidate.key = SearchReview::lineupKey(memberIDs);
    return candidate;
}

// Ids in the team's own member order; lineupKey sorts them, so the order does not matter for keys.
std::vector<std::string> memberIDs(const TeamRecommendation& team) {
    std::vector<std::string> ids;
    for (const TeamMember& member : team.members) ids.push_back(member.champion.id);
    return ids;
}

}  // namespace

Report run(const std::vector<Champion>& roster, ClanBossDifficulty difficulty, std::optional<Affinity> bossAffinity,
           const std::set<std::string>& lockedIDs, const std::map<std::string, double>& readinessBonuses,
           const std::vector<ClanBossScoringAssumptions>& givenCases, bool copyStrikeCases) {
    // The 1 to 64 bound applies to the caller's cases only; copy-strike cases added below are not
    // counted against it.
    if (!SearchReview::inputHolds(roster, lockedIDs, readinessBonuses) || givenCases.empty() || givenCases.size() > 64)
        refuse("Stability review needs complete distinct builds, valid copy locks/bonuses and 1\u201364 diagnostic "
               "cases.");
    // Three teams are requested; only the first is the production lineup under review, and the
    // rest join the candidate set as displayed teams.
    SearchReview::ProductionSearch search =
        SearchReview::runProductionSearch(roster, difficulty, bossAffinity, 3, lockedIDs, readinessBonuses);
    // front() below needs at least one team, so an empty result is refused first.
    if (search.result.teams.empty()) refuse("No production candidate to review.");
    const TeamRecommendation& productionTeam = search.result.teams.front();
    const RecommendationSearchAudit& audit = search.audit;

    std::unordered_map<std::string, const Champion*> copies;
    // inputHolds has already rejected duplicate ids, so each id maps to exactly one roster
    // element.
    for (const Champion& copy : roster) copies.emplace(copy.id, &copy);
    const Candidate production = makeCandidate(memberIDs(productionTeam), copies);

    std::vector<ClanBossScoringAssumptions> cases = givenCases;
    // For every boss-damage dealer in the production lineup, a half-strike case and a 1.5x case
    // are appended after the given ones, in ascending id order. Two such dealers add four cases.
    if (copyStrikeCases) {
        for (const Champion* member : production.members) {   // already in ascending id order
            if (!ClanBossTeamScoring::isBossDamageDealer(*member)) continue;
            ClanBossScoringAssumptions half;
            half.id = "copy-strikes-half:" + member->id;
            half.strikeScaleByInstanceID = {{member->id, 0.5}};
            ClanBossScoringAssumptions more;
            more.id = "copy-strikes-1.5x:" + member->id;
            more.strikeScaleByInstanceID = {{member->id, 1.5}};
            cases.push_back(std::move(half));
            cases.push_back(std::move(more));
        }
    }
    // Generated ids are checked too, so a given case whose id equals a generated copy-strike id is
    // refused.
    std::set<std::string> caseIDs;
    for (const ClanBossScoringAssumptions& c : cases)
        if (!caseIDs.insert(c.id).second) refuse("Diagnostic case IDs must be unique.");
    std::set<std::string> rosterIDs;
    for (const Champion& copy : roster) rosterIDs.insert(copy.id);
    // Every case is checked against the roster ids before any scoring runs.
    for (const ClanBossScoringAssumptions& c : cases) c.validate(rosterIDs);

    // Built once and shared by every evaluation and ranking call below.
    const ClanBossProfiles profiles = SearchReview::profileDirectory(roster);

    std::vector<Candidate> candidates;
    std::set<std::string> keys;
    // Kept in recorded order with duplicates, so a lineup the engine generated twice appears
    // twice. keys lets the displayed teams below skip lineups already present.
    if (audit.generatedTeamIDsBeforeDamageFilter)
        for (const auto& ids : *audit.generatedTeamIDsBeforeDamageFilter) {
            candidates.push_back(makeCandidate(ids, copies));
            keys.insert(SearchReview::lineupKey(ids));
        }
    // A displayed team is added only if its key is new, so the production lineup appears once even
    // when it was also generated.
    auto addDisplayed = [&](const TeamRecommendation& team) {
        const std::vector<std::string> ids = memberIDs(team);
        if (keys.insert(SearchReview::lineupKey(ids)).second) candidates.push_back(makeCandidate(ids, copies));
    };
    for (const TeamRecommendation& team : search.result.teams) addDisplayed(team);
    if (search.result.singleCarryAlternative) addDisplayed(*search.result.singleCarryAlternative);

    // Full evaluation of one lineup under one case. It yields the leader, the assessment and an
    // index equal to the score plus the readiness nudge, and is used only for the production
    // lineup and the held winners.
    auto evaluate = [&](const Candidate& candidate, const ClanBossScoringAssumptions& assumptions) {
        const auto evaluation = ClanBossTeamScoring::evaluate(candidate.champions(), difficulty, bossAffinity, &profiles,
                                                              std::nullopt, assumptions, 2);
        if (!evaluation) refuse("Captured objective unavailable.");
        Scored scored;
        for (const Champion* member : candidate.members) {
            scored.team.instanceIDs.push_back(member->id);
            scored.team.names.push_back(member->name);
        }
        scored.team.leaderID = evaluation->leaderID;
        scored.team.index = evaluation->score + SearchReview::readinessNudge(scored.team.instanceIDs, readinessBonuses);
        scored.team.assessment = evaluation->assessment;
        scored.key = candidate.key;
        return scored;
    };

    const ClanBossScoringAssumptions& baselineCase = ClanBossScoringAssumptions::baseline();
    Report report;
    report.baseline = evaluate(production, baselineCase).team;
    // The re-scored production lineup must reproduce the engine's own score within 0.000001;
    // otherwise no later comparison would reflect the engine's objective.
    if (!(std::fabs(report.baseline.index - productionTeam.score) < 0.000001)) refuse("Baseline objective mismatch.");
    if (search.result.singleCarryAlternative)
        report.displayedSingleCarryAlternative =
            evaluate(makeCandidate(memberIDs(*search.result.singleCarryAlternative), copies), baselineCase).team;

    // Candidates recorded more than once are ranked once per case and counted each time.
    std::vector<std::size_t> distinctOf(candidates.size());
    // distinct holds the first candidate for each key, and distinctOf maps every candidate to its
    // slot there; dedicated and singleCarries run parallel to distinct. Keys A,B,A give distinct
    // [A,B] and distinctOf [0,1,0].
    std::vector<const Candidate*> distinct;
    std::vector<std::int64_t> dedicated;
    std::vector<char> singleCarries;
    {
        std::unordered_map<std::string, std::size_t> firstByKey;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            // emplace returns the existing entry for a repeated key, so found->second is the slot
            // either way.
            const auto [found, added] = firstByKey.emplace(candidates[i].key, distinct.size());
            if (added) {
                distinct.push_back(&candidates[i]);
                // What the assessment counts as dedicated damage slots; no case changes it.
                const std::vector<Champion> team = candidates[i].champions();
                dedicated.push_back(ClanBossTeamScoring::dedicatedDamageSlotCount(team));
                singleCarries.push_back(ClanBossTeamScoring::isSingleCarry(team));
            }
            distinctOf[i] = found->second;
        }
    }
    // Only the scores decide, each candidate ranked under every case at once; the held teams
    // are written out in full afterwards.
    std::vector<std::vector<double>> indexByCase(cases.size(), std::vector<double>(distinct.size()));
    // One ranking call per distinct lineup covers every case. The readiness nudge does not depend
    // on the case, so it is computed once and added to each case's score in
    // indexByCase[case][lineup].
    for (std::size_t d = 0; d < distinct.size(); ++d) {
        const auto rankings =
            ClanBossTeamScoring::rankUnderEach(distinct[d]->members, difficulty, bossAffinity, &profiles, cases, 2);
        if (!rankings) refuse("Captured objective unavailable.");
        std::vector<std::string> ids;
        for (const Champion* member : distinct[d]->members) ids.push_back(member->id);
        const double nudge = SearchReview::readinessNudge(ids, readinessBonuses);
        for (std::size_t c = 0; c < cases.size(); ++c) indexByCase[c][d] = (*rankings)[c].score + nudge;
    }

    for (std::size_t c = 0; c < cases.size(); ++c) {
        const ClanBossScoringAssumptions& assumptions = cases[c];
        const std::vector<double>& indices = indexByCase[c];
        // The production lineup under this case; its index is the bar every other allowed
        // candidate is ranked against.
        const Scored reference = evaluate(production, assumptions);
        // Starts at 1 and grows for each allowed candidate that beats the reference, counting a
        // candidate recorded twice twice. Two distinct lineups with higher indices, one of them
        // generated twice, give rank 4.
        std::int64_t rank = 1;
        std::optional<std::size_t> within, across, singleCarry;
        // Applies the shared tie rule. When nothing is held, the 0 and empty key passed are never
        // read, because replaces returns true first.
        auto offer = [&](std::optional<std::size_t>& held, std::size_t d) {
            if (SearchReview::replaces(held, indices[d], distinct[d]->key, held ? indices[*held] : 0,
                                       held ? distinct[*held]->key : std::string()))
                held = d;
        };
        // Duplicates are offered again, but an equal index and equal key never replace the held
        // slot, so only the rank count sees them.
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const std::size_t d = distinctOf[i];
            offer(across, d);
            if (singleCarries[d]) offer(singleCarry, d);
            // Only lineups with at least the engine's damage-slot minimum compete for the
            // within-minimum winner and count toward the production lineup's rank.
            if (dedicated[d] >= audit.damageSlotMinimum) {
                offer(within, d);
                if (indices[d] > reference.team.index ||
                    (indices[d] == reference.team.index && distinct[d]->key < reference.key))
                    ++rank;
            }
        }
        // Either empty slot means no candidate qualified, so the scenario cannot be written.
        if (!within || !across) refuse("No diagnostic comparison candidates.");
        Scenario scenario;
        scenario.assumptions = assumptions;
        // Winners are chosen from indices alone and then re-evaluated in full, to record their
        // leader and assessment.
        scenario.winnerWithinCurrentMinimum = evaluate(*distinct[*within], assumptions).team;
        scenario.bestAcrossArchitectures = evaluate(*distinct[*across], assumptions).team;
        if (singleCarry) scenario.bestSingleCarry = evaluate(*distinct[*singleCarry], assumptions).team;
        scenario.baselineLineupRankWithinCurrentMinimum = rank;
        scenario.baselineLineupLeader = reference.team.leaderID;
        // Both id lists are ascending, so equal vectors mean the same lineup.
        scenario.sameWinningLineupAsBaseline = scenario.winnerWithinCurrentMinimum.instanceIDs == report.baseline.instanceIDs;
        scenario.sameWinningLeaderAsBaseline = scenario.winnerWithinCurrentMinimum.leaderID == report.baseline.leaderID;
        if (scenario.sameWinningLineupAsBaseline) ++report.scenariosRetainingBaselineLineup;
        report.scenarios.push_back(std::move(scenario));
    }

    report.model = "cb-build-fit-5";
    report.difficulty = difficulty;
    report.bossAffinity = bossAffinity;
    report.rosterCopies = static_cast<std::int64_t>(roster.size());
    report.lockedIDs.assign(lockedIDs.begin(), lockedIDs.end());
    // Counts every recorded candidate, duplicates included, not the distinct lineups.
    report.candidateCompositions = static_cast<std::int64_t>(candidates.size());
    report.minimumClassifiedDamageDealers = audit.damageSlotMinimum;
    report.performanceValidation = "unavailable";
    report.limits = {
        "Diagnostic factors are chosen stress cases, not measured uncertainty bounds or a probability distribution. "
        "Scenario counts are not confidence percentages.",
        "Each case rescans the same bounded pre-filter candidates plus displayed regular and single-carry lineups. "
        "Candidate generation is not re-optimized for each perturbation; this is not a global optimum proof.",
        "Leaders are re-evaluated for every lineup and case. Scores from different cases are not damage estimates or "
        "directly comparable performance measurements.",
        "Global MAX-HP scaling cannot establish relative skill coefficients or damage caps. Exact-copy strike "
        "perturbations test that separate assumption without changing captured stats.",
        "Shield/protection credit adjustments do not simulate shield depletion, timing, stuns or Auto skill choices. "
        "Those mechanics and conditional effects remain unverified.",
        "Production coefficients, captured builds, main recommendations and saved battle studies are not changed by "
        "this diagnostic.",
    };
    return report;
}

json::Value encode(const Team& t) {
    json::Object object;
    object.add("instanceIDs", json::encodeStrings(t.instanceIDs));
    object.add("names", json::encodeStrings(t.names));
    json::addOptional(object, "leaderID", t.leaderID);
    object.add("index", t.index);
    object.add("assessment", raid::encode(t.assessment));
    return object;
}

json::Value encode(const Scenario& s) {
    json::Object object;
    object.add("assumptions", raid::encode(s.assumptions));
    object.add("winnerWithinCurrentMinimum", encode(s.winnerWithinCurrentMinimum));
    object.add("bestAcrossArchitectures", encode(s.bestAcrossArchitectures));
    // The key is written only when a single-carry lineup was found for this case.
    if (s.bestSingleCarry) object.add("bestSingleCarry", encode(*s.bestSingleCarry));
    object.add("baselineLineupRankWithinCurrentMinimum", s.baselineLineupRankWithinCurrentMinimum);
    json::addOptional(object, "baselineLineupLeader", s.baselineLineupLeader);
    object.add("sameWinningLineupAsBaseline", s.sameWinningLineupAsBaseline);
    object.add("sameWinningLeaderAsBaseline", s.sameWinningLeaderAsBaseline);
    return object;
}

json::Value encode(const Report& r) {
    json::Object object;
    object.add("model", r.model);
    object.add("difficulty", rawValue(r.difficulty));
    // Written only when a boss affinity was given.
    if (r.bossAffinity) object.add("bossAffinity", rawValue(*r.bossAffinity));
    object.add("rosterCopies", r.rosterCopies);
    object.add("lockedIDs", json::encodeStrings(r.lockedIDs));
    object.add("candidateCompositions", r.candidateCompositions);
    object.add("minimumClassifiedDamageDealers", r.minimumClassifiedDamageDealers);
    object.add("baseline", encode(r.baseline));
    if (r.displayedSingleCarryAlternative)
        object.add("displayedSingleCarryAlternative", encode(*r.displayedSingleCarryAlternative));
    object.add("scenarios", json::encodeEach(r.scenarios));
    object.add("scenariosRetainingBaselineLineup", r.scenariosRetainingBaselineLineup);
    object.add("performanceValidation", r.performanceValidation);
    object.add("limits", json::encodeStrings(r.limits));
    return object;
}

}  // namespace raid::ClanBossRankingStability
