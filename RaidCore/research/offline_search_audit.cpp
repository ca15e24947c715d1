/*
 * Checks the production Clan Boss search by scoring team lineups independently of it. run checks
 * the inputs and runs the production search once. It rescores the winning team with Evaluator and
 * refuses when that score differs by 1e-6 or more. It then scores either every five-copy lineup
 * that holds all locked copies, or only the search's generated lineups plus the winner. Each
 * scored team feeds Best trackers (overall, per classified-damage-dealer group, and among teams
 * the minimum allows) on both the current and the slot-neutral index. The results form a Report,
 * which the encode functions turn into JSON.
 */
#include "research/offline_search_audit.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "account/account_snapshot_error.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"
#include "research/search_review.hpp"
#include "scoring/clan_boss_scoring_assumptions.hpp"
#include "scoring/clan_boss_team_evaluator.hpp"

namespace raid::ClanBossOfflineSearchAudit {

namespace {

// Every audit failure surfaces as AccountSnapshotError carrying the given sentence.
[[noreturn]] void refuse(const char* sentence) { throw AccountSnapshotError(sentence); }

struct Scored {
    Team team;
    // SearchReview::lineupKey of the sorted ids, used in tie breaking and to test membership in
    // the generated set.
    std::string key;
};

// Every evaluation of one audit: the same difficulty, affinity, profiles and bonuses.
class Evaluator {
public:
    // profiles, bonuses and generated are kept by reference and must outlive the Evaluator; in run
    // they are locals declared before it.
    Evaluator(ClanBossDifficulty difficulty, std::optional<Affinity> bossAffinity, const ClanBossProfiles& profiles,
              const SearchReview::ReadinessBonuses& bonuses, std::int64_t minimum, const std::set<std::string>& generated)
        : difficulty_(difficulty), affinity_(bossAffinity), profiles_(profiles), bonuses_(bonuses), minimum_(minimum),
          generated_(generated) {}

    // members is taken by value and sorted by id, so one lineup in any order gives the same ids,
    // key and scores; stable_sort keeps equal ids in their given order.
    Scored operator()(std::vector<Champion> members) const {
        std::stable_sort(members.begin(), members.end(), [](const Champion& a, const Champion& b) { return a.id < b.id; });
        const auto evaluation = ClanBossTeamScoring::evaluate(members, difficulty_, affinity_, &profiles_, std::nullopt,
                                                              ClanBossScoringAssumptions::baseline(), 2);
        // An empty evaluation refuses the whole audit rather than skipping the lineup.
        if (!evaluation) refuse("Captured-build objective unavailable during audit.");
        Scored scored;
        Team& t = scored.team;
        for (const Champion& member : members) {
            t.instanceIDs.push_back(member.id);
            t.names.push_back(member.name);
        }
        scored.key = SearchReview::lineupKey(t.instanceIDs);
        t.leaderID = evaluation->leaderID;
        t.classifiedDamageDealers = evaluation->assessment.dedicatedDamageCount;
        t.readinessNudge = SearchReview::readinessNudge(t.instanceIDs, bonuses_);
        // The same readiness nudge is added to both indices, so removing the damage-slot
        // multiplier leaves the nudge unchanged.
        t.currentIndex = evaluation->score + t.readinessNudge;
        t.damageSlotMultiplier = evaluation->damageSlotMultiplier;
        t.slotNeutralIndex = evaluation->scoreBeforeDamageSlotMultiplier + t.readinessNudge;
        // A team is allowed when its classified damage dealers reach the search's minimum;
        // generatedBeforeMinimum marks keys the search produced before its damage filter.
        t.allowedByCurrentMinimum = t.classifiedDamageDealers >= minimum_;
        t.generatedBeforeMinimum = generated_.contains(scored.key);
        t.assessment = evaluation->assessment;
        return scored;
    }

private:
    ClanBossDifficulty difficulty_;
    std::optional<Affinity> affinity_;
    const ClanBossProfiles& profiles_;
    const SearchReview::ReadinessBonuses& bonuses_;
    std::int64_t minimum_;
    const std::set<std::string>& generated_;
};

struct Best {
    std::optional<Scored> held;

    // The first candidate is always held; after that SearchReview::replaces decides by index and
    // key. The member pointer lets one Best track either currentIndex or slotNeutralIndex.
    void offer(const Scored& candidate, double Team::*index) {
        if (!held || SearchReview::replaces(held, candidate.team.*index, candidate.key, held->team.*index, held->key))
            held = candidate;
    }
};

struct GroupState {
    std::int64_t count = 0;
    Best current;
    Best slotNeutral;
};

}  // namespace

// n choose k built in doubles, multiplying by (n - i)/(i + 1) at each step: n = 10, k = 3 gives 10
// × 9/2 = 45, then 45 × 8/3 = 120. Doubles keep large rosters from overflowing an integer. The
// caller uses it only for k > 0.
double combinationCount(std::int64_t n, std::int64_t k) {
    double count = static_cast<double>(n);
    for (std::int64_t i = 1; i < k; ++i) count *= static_cast<double>(n - i) / static_cast<double>(i + 1);
    return count;
}

Report run(const std::vector<Champion>& roster, ClanBossDifficulty difficulty, std::optional<Affinity> bossAffinity,
           const std::set<std::string>& lockedIDs, const std::map<std::string, double>& readinessBonuses,
           bool exhaustive) {
    if (!SearchReview::inputHolds(roster, lockedIDs, readinessBonuses))
        refuse("Audit needs distinct, complete captured builds and valid exact-copy locks/bonuses.");
    std::vector<const Champion*> locked, free;
    // Copies are split by lock membership, and both lists are sorted by id so that enumeration
    // order is fixed.
    for (const Champion& copy : roster) (lockedIDs.contains(copy.id) ? locked : free).push_back(&copy);
    auto byID = [](const Champion* a, const Champion* b) { return a->id < b->id; };
    std::sort(locked.begin(), locked.end(), byID);
    std::sort(free.begin(), free.end(), byID);
    const auto k = static_cast<std::int64_t>(5 - locked.size());
    // Written as !(count <= cap) so that a NaN count is refused as well; with 20 free copies and k
    // = 4 the count is 4845.
    if (exhaustive && k > 0 && !(combinationCount(static_cast<std::int64_t>(free.size()), k) <= kExhaustiveCap))
        refuse("Exhaustive audit exceeds 20,000 combinations; use a smaller roster, more locks or generated mode.");

    SearchReview::ProductionSearch search =
        SearchReview::runProductionSearch(roster, difficulty, bossAffinity, 1, lockedIDs, readinessBonuses);
    // The first returned team is taken as the production winner.
    if (search.result.teams.empty()) refuse("Production search returned no audit candidate.");
    const TeamRecommendation& productionTeam = search.result.teams.front();
    const RecommendationSearchAudit& audit = search.audit;

    std::set<std::string> generatedKeys;
    const auto& generatedLists = audit.generatedTeamIDsBeforeDamageFilter;
    // Without generated lists the key set stays empty, so generatedBeforeMinimum is false for
    // every team.
    if (generatedLists)
        for (const auto& ids : *generatedLists) generatedKeys.insert(SearchReview::lineupKey(ids));

    std::unordered_map<std::string, const Champion*> copies;
    // emplace keeps the first copy for a repeated id; inputHolds has already required distinct
    // builds.
    for (const Champion& copy : roster) copies.emplace(copy.id, &copy);
    const ClanBossProfiles profiles = SearchReview::profileDirectory(roster);
    const Evaluator evaluate(difficulty, bossAffinity, profiles, readinessBonuses, audit.damageSlotMinimum,
                             generatedKeys);

    std::vector<Champion> productionMembers;
    for (const TeamMember& member : productionTeam.members) productionMembers.push_back(member.champion);
    const Scored production = evaluate(productionMembers);
    // Written with ! so that a NaN score also refuses.
    if (!(std::fabs(production.team.currentIndex - productionTeam.score) < 0.000001))
        refuse("Audit objective disagrees with the production recommendation.");

    std::int64_t compared = 0;
    std::map<std::int64_t, GroupState> groups;
    Best bestAllowed, bestCurrent, bestSlotNeutral;
    // groups is an ordered map keyed by dealer count, so report.groups later come out in ascending
    // count.
    auto compare = [&](std::vector<Champion> members) {
        const Scored scored = evaluate(std::move(members));
        ++compared;
        GroupState& group = groups[scored.team.classifiedDamageDealers];
        ++group.count;
        group.current.offer(scored, &Team::currentIndex);
        group.slotNeutral.offer(scored, &Team::slotNeutralIndex);
        bestCurrent.offer(scored, &Team::currentIndex);
        bestSlotNeutral.offer(scored, &Team::slotNeutralIndex);
        if (scored.team.allowedByCurrentMinimum) bestAllowed.offer(scored, &Team::currentIndex);
    };

    if (exhaustive) {
        // One partial team grown in place: the locked copies, then the chosen free ones.
        std::vector<Champion> team;
        team.reserve(5);
        for (const Champion* copy : locked) team.push_back(*copy);
        // Free copies are chosen in rising index order, so each lineup is visited once: 7 free and
        // k = 2 gives 21 teams. With five locked copies the team is full at once and is compared a
        // single time.
        auto descend = [&](auto& self, std::size_t start) -> void {
            if (team.size() == 5) {
                // compare takes its vector by value, so the evaluator's sorting never reorders the
                // team that is grown in place.
                compare(team);
                return;
            }
            for (std::size_t i = start; i < free.size(); ++i) {
                team.push_back(*free[i]);
                self(self, i + 1);
                team.pop_back();
            }
        };
        descend(descend, 0);
    } else {
        // ids missing from the roster are skipped without error, so a looked-up lineup can have
        // fewer than five members.
        auto lookUp = [&](const std::vector<std::string>& ids) {
            std::vector<Champion> members;
            for (const std::string& id : ids)
                if (const auto found = copies.find(id); found != copies.end()) members.push_back(*found->second);
            return members;
        };
        if (generatedLists)
            for (const auto& ids : *generatedLists) compare(lookUp(ids));
        // The winner is added only when the generated set lacks its key, so it is not scored
        // twice.
        if (!generatedKeys.contains(production.key)) compare(lookUp(production.team.instanceIDs));
    }

    // Fails when no compared team met the minimum, or when nothing was compared.
    if (!bestAllowed.held || !bestCurrent.held || !bestSlotNeutral.held) refuse("No comparable audit compositions.");

    Report report;
    report.model = "cb-build-fit-5";
    report.difficulty = difficulty;
    report.bossAffinity = bossAffinity;
    report.enumeration = exhaustive ? "exhaustive_with_copy_locks" : "generated_candidates_plus_returned_winner";
    report.rosterCopies = static_cast<std::int64_t>(roster.size());
    report.lockedIDs.assign(lockedIDs.begin(), lockedIDs.end());
    report.comparedCompositions = compared;
    report.primaryCompositions = audit.primaryCombinationCount;
    report.additionalStrategyCompositions = audit.strategyCombinationCount;
    report.generatedBeforeMinimum = static_cast<std::int64_t>(generatedKeys.size());
    report.minimumClassifiedDamageDealers = audit.damageSlotMinimum;
    report.excludedGeneratedCompositions = audit.damageSlotExcludedCombinationCount;
    report.production = production.team;
    report.bestAllowedCurrentIndex = bestAllowed.held->team;
    report.bestCurrentIndexWithoutMinimum = bestCurrent.held->team;
    report.bestSlotNeutralIndex = bestSlotNeutral.held->team;
    // Each group received at least one offer when it was created, so both of its held teams exist.
    for (const auto& [dealers, group] : groups)
        report.groups.push_back({dealers, group.count, group.current.held->team, group.slotNeutral.held->team});
    const double gap = report.bestAllowedCurrentIndex.currentIndex - report.production.currentIndex;
    // Clamped at zero: a best allowed 13.0 against production 12.5 gives 0.5, while 12.0 gives 0.
    report.searchGapWithinCurrentPolicy = gap >= 0 ? gap : 0;
    // True only when the overall best is disallowed and beats the best allowed team by more than
    // 1e-6.
    report.minimumExcludesBetterCurrentIndex =
        !report.bestCurrentIndexWithoutMinimum.allowedByCurrentMinimum &&
        report.bestAllowedCurrentIndex.currentIndex + 0.000001 < report.bestCurrentIndexWithoutMinimum.currentIndex;
    report.slotNeutralWinnerExcludedByMinimum = !report.bestSlotNeutralIndex.allowedByCurrentMinimum;
    report.performanceValidation = "unavailable";
    report.limits = {
        "Every number is a heuristic ranking index, never predicted battle damage or a damage ratio.",
        "Slot-neutral removes only the classified-damage-slot multiplier. Existing damage-role classification, "
        "support-output assumptions and all other model limitations remain.",
        "The slot-neutral comparison is diagnostic and does not change production rankings or certify a better team.",
        "Leaders are selected by the current objective, not fixed to the player's battle leader. Exact Auto behavior, "
        "shield depletion and timing are unvalidated.",
        exhaustive ? "Exhaustiveness applies only to this input roster, exact-copy locks and stated objective."
                   : "Generated mode is bounded and cannot certify the optimum across all account combinations.",
        "Readiness nudges remain additive and unchanged by the diagnostic multiplier removal. Saved manual ratings, "
        "preferences and locks must be supplied separately.",
    };
    return report;
}

json::Value encode(const Team& t) {
    json::Object object;
    object.add("instanceIDs", json::encodeStrings(t.instanceIDs));
    object.add("names", json::encodeStrings(t.names));
    json::addOptional(object, "leaderID", t.leaderID);
    object.add("classifiedDamageDealers", t.classifiedDamageDealers);
    object.add("currentIndex", t.currentIndex);
    object.add("damageSlotMultiplier", t.damageSlotMultiplier);
    object.add("readinessNudge", t.readinessNudge);
    object.add("slotNeutralIndex", t.slotNeutralIndex);
    object.add("allowedByCurrentMinimum", t.allowedByCurrentMinimum);
    object.add("generatedBeforeMinimum", t.generatedBeforeMinimum);
    // Qualified with raid:: because the encode overloads in this namespace hide the outer one from
    // unqualified lookup.
    object.add("assessment", raid::encode(t.assessment));
    return object;
}

json::Value encode(const Group& g) {
    json::Object object;
    object.add("classifiedDamageDealers", g.classifiedDamageDealers);
    object.add("comparedCompositions", g.comparedCompositions);
    object.add("bestCurrentIndex", encode(g.bestCurrentIndex));
    object.add("bestSlotNeutralIndex", encode(g.bestSlotNeutralIndex));
    return object;
}

// bossAffinity is left out when absent; every other field is always written.
json::Value encode(const Report& r) {
    json::Object object;
    object.add("model", r.model);
    object.add("difficulty", rawValue(r.difficulty));
    if (r.bossAffinity) object.add("bossAffinity", rawValue(*r.bossAffinity));
    object.add("enumeration", r.enumeration);
    object.add("rosterCopies", r.rosterCopies);
    object.add("lockedIDs", json::encodeStrings(r.lockedIDs));
    object.add("comparedCompositions", r.comparedCompositions);
    object.add("primaryCompositions", r.primaryCompositions);
    object.add("additionalStrategyCompositions", r.additionalStrategyCompositions);
    object.add("generatedBeforeMinimum", r.generatedBeforeMinimum);
    object.add("minimumClassifiedDamageDealers", r.minimumClassifiedDamageDealers);
    object.add("excludedGeneratedCompositions", r.excludedGeneratedCompositions);
    object.add("production", encode(r.production));
    object.add("bestAllowedCurrentIndex", encode(r.bestAllowedCurrentIndex));
    object.add("bestCurrentIndexWithoutMinimum", encode(r.bestCurrentIndexWithoutMinimum));
    object.add("bestSlotNeutralIndex", encode(r.bestSlotNeutralIndex));
    object.add("groups", json::encodeEach(r.groups));
    object.add("searchGapWithinCurrentPolicy", r.searchGapWithinCurrentPolicy);
    object.add("minimumExcludesBetterCurrentIndex", r.minimumExcludesBetterCurrentIndex);
    object.add("slotNeutralWinnerExcludedByMinimum", r.slotNeutralWinnerExcludedByMinimum);
    object.add("performanceValidation", r.performanceValidation);
    object.add("limits", json::encodeStrings(r.limits));
    return object;
}

}  // namespace raid::ClanBossOfflineSearchAudit
