// The engine's search: from the owned champions, one content and the described encounter to
// ranked teams with roster advice. Every failure becomes roster advice; nothing is thrown.
#include <algorithm>
#include <deque>
#include <map>
#include <unordered_set>

#include "account/account_snapshot_error.hpp"
#include "recommendation/encounter_candidate_teams.hpp"
#include "recommendation/hydra_multi_team_search.hpp"
#include "recommendation/ranked_team.hpp"
#include "recommendation/recommendation_engine.hpp"
#include "recommendation/recommendation_result.hpp"
#include "recommendation/recommendation_search_audit.hpp"

namespace raid {

namespace {

// The second optional slot carries free text. `refused` uses it for the error message; the first
// and third optional slots stay empty.
Reason advice(std::string label, std::optional<std::string> skillName = std::nullopt) {
    return Reason{Reason::Kind::rosterAdvice, std::move(label), std::nullopt, std::move(skillName), std::nullopt};
}

// A refused run has no teams and no alternative, only the single piece of advice.
RecommendationResult refused(GameContent content, const AccountSnapshotError& error) {
    return RecommendationResult{content, {}, {advice("invalid_encounter_context", error.what())}, std::nullopt};
}

// Score highest first, equal scores by the smaller key. The entries are large and many, so
// their places are sorted and the entries moved in place.
void rankTeams(std::vector<RankedTeam>& entries) {
    // Places are sorted and the entries left in place until the order is known. `stable_sort`
    // keeps the earlier entry first when both score and key are equal.
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        const RankedTeam& a = entries[x];
        const RankedTeam& b = entries[y];
        if (a.evaluation.score != b.evaluation.score) return a.evaluation.score > b.evaluation.score;
        return a.key < b.key;
    });
    // Each place's entry is moved along its cycle of the permutation, in place.
    std::vector<bool> placed(order.size(), false);
    // Example: order [2, 0, 1]. Starting at 0, e0 is held. Place 0 takes e2, then place 2 takes
    // e1, and order[1] is 0, so place 1 takes the held e0, giving [e2, e0, e1]. Places already in
    // their spot are skipped, as are places filled by an earlier cycle.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (placed[start] || order[start] == start) continue;
        RankedTeam held = std::move(entries[start]);
        std::size_t place = start;
        while (order[place] != start) {
            entries[place] = std::move(entries[order[place]]);
            placed[place] = true;
            place = order[place];
        }
        entries[place] = std::move(held);
        placed[place] = true;
    }
}

// The pool: a list with a limit, each champion id once.
class Pool {
public:
    // A negative limit clamps to zero, which keeps the pool empty.
    explicit Pool(std::int64_t limit) : limit_(static_cast<std::size_t>(std::max<std::int64_t>(limit, 0))) {}

    bool full() const { return members_.size() >= limit_; }
    void add(const Champion* c) {
        // Once full, every add is ignored, and the id is recorded only when there is room. An id
        // already present is dropped. The order of adds therefore decides which champions win the
        // limited places.
        if (full() || !ids_.insert(c->id).second) return;
        members_.push_back(c);
    }
    template <class Range>
    void addAll(const Range& champions) {
        for (const Champion* c : champions) add(c);
    }
    // Members are in the order they were added.
    const TeamView& members() const { return members_; }

private:
    std::size_t limit_;
    TeamView members_;
    ChampionIDSet ids_;
};

// Every choice of `size` pool places in lexicographic order of places (the first varies
// slowest), members in pool order, keeping those that hold every locked id.
void primaryCombinations(const TeamView& pool, std::size_t size, const ChampionIDSet& lockedIDs,
                         std::vector<RankedTeam>& out) {
    // Choosing zero places yields exactly one empty team.
    if (size == 0) {
        out.emplace_back();
        return;
    }
    if (pool.size() < size) return;
    // The count is worked out in double so that it cannot overflow. For example, a pool of 5 and a
    // size of 3 give 5/1 = 5, then 5·4/2 = 10, then 10·3/3 = 10. The reservation is capped at a
    // million entries.
    double count = 1;   // C(pool, size), for one allocation of the candidate list
    for (std::size_t i = 0; i < size; ++i)
        count = count * static_cast<double>(pool.size() - i) / static_cast<double>(i + 1);
    out.reserve(out.size() + static_cast<std::size_t>(std::min(count, 1e6)) + 256);
    std::vector<std::size_t> places(size);
    for (std::size_t i = 0; i < size; ++i) places[i] = i;
    TeamView team(size);
    for (;;) {
        std::size_t lockedHeld = 0;
        for (std::size_t i = 0; i < size; ++i) {
            team[i] = pool[places[i]];
            if (lockedIDs.contains(team[i]->id)) ++lockedHeld;
        }
        // Pool ids are unique, so a count equal to the size of `lockedIDs` means every locked id
        // is in the team.
        if (lockedHeld == lockedIDs.size()) out.push_back(RankedTeam{team, {}, teamKeyOf(team)});
        // The rightmost place that can still move is found. Place i can rise to at most
        // pool.size() − size + i. For example, with a pool of 5 and size 3, places [0, 3, 4]
        // become [1, 2, 3]. The run ends after [2, 3, 4], when no place can move.
        std::size_t i = size;
        while (i > 0 && places[i - 1] == pool.size() - size + (i - 1)) --i;
        if (i == 0) return;
        ++places[i - 1];
        for (std::size_t j = i; j < size; ++j) places[j] = places[j - 1] + 1;
    }
}

}  // namespace

RecommendationResult RecommendationEngine::recommend(const std::vector<Champion>& roster, GameContent content,
                                                     std::optional<Affinity> bossAffinity, std::int64_t teamCount,
                                                     const ChampionIDSet& preferredIDs, const ChampionIDSet& lockedIDs,
                                                     const std::vector<Champion>& opponents,
                                                     const InvestmentBonuses& investmentBonuses) const {
    // The public entry runs with strategy search and the single-carry alternative, and with no
    // audit.
    return recommend(roster, content, bossAffinity, teamCount, preferredIDs, lockedIDs, opponents, investmentBonuses,
                     true, true, nullptr);
}

RecommendationResult RecommendationEngine::recommend(const std::vector<Champion>& roster, GameContent content,
                                                     std::optional<Affinity> bossAffinity, std::int64_t teamCount,
                                                     const ChampionIDSet& preferredIDs, const ChampionIDSet& lockedIDs,
                                                     const std::vector<Champion>& opponents,
                                                     const InvestmentBonuses& investmentBonuses, bool useStrategySearch,
                                                     bool includeSingleCarry, RecommendationSearchAudit* audit) const {
    // The top-level call has no memo of its own. `search` creates one when the Clan Boss control
    // search will need it.
    return search(roster, content, bossAffinity, teamCount, preferredIDs, lockedIDs, opponents, investmentBonuses,
                  useStrategySearch, includeSingleCarry, audit, nullptr);
}

RecommendationResult RecommendationEngine::search(const std::vector<Champion>& inputRoster, GameContent content,
                                                  std::optional<Affinity> bossAffinity, std::int64_t teamCount,
                                                  const ChampionIDSet& preferredIDs, const ChampionIDSet& lockedIDs,
                                                  const std::vector<Champion>& opponents,
                                                  const InvestmentBonuses& investmentBonuses, bool useStrategySearch,
                                                  bool includeSingleCarry, RecommendationSearchAudit* audit,
                                                  RankingMemo* memo) const {
    // 1-2. The encounter and its presets.
    std::vector<Champion> roster;
    // Validation and every preset run before any scoring. An `AccountSnapshotError` from either
    // ends the run with a refused result. `inputRoster` itself is never changed.
    try {
        encounter.validate();
        roster.reserve(inputRoster.size());
        for (const Champion& c : inputRoster) roster.push_back(encounter.applyPreset(c, content, *scorers));
    } catch (const AccountSnapshotError& error) {
        return refused(content, error);
    }

    // 3. Several Hydra teams are found one by one.
    if (content == GameContent::hydra && teamCount > 1)
        return recommendHydraTeams(roster, bossAffinity, teamCount, preferredIDs, lockedIDs, opponents, investmentBonuses);

    // 4-6. Rubric, the roster ranked by fit, the locked champions.
    const Rubric rubric = Rubric::init(content, bossAffinity, dungeonDifficulty, arenaStrategy);
    std::vector<Champion> ranked;
    {
        std::vector<std::pair<double, std::size_t>> fits;
        fits.reserve(roster.size());
        for (std::size_t i = 0; i < roster.size(); ++i)
            fits.emplace_back(fit(roster[i], rubric, preferredIDs, opponents, investmentBonuses), i);
        // Sorted by fit, highest first, with ties broken by ascending id, so the same roster ranks
        // the same way whatever order it arrives in.
        std::stable_sort(fits.begin(), fits.end(), [&](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first > b.first;
            return roster[a.second].id < roster[b.second].id;
        });
        ranked.reserve(roster.size());
        for (const auto& [f, i] : fits) ranked.push_back(roster[i]);
    }
    TeamView rankedView;
    rankedView.reserve(ranked.size());
    // `rankedView`, and every pool, lock list and candidate built from it, points into `ranked`,
    // so `ranked` must not be resized after this line.
    for (const Champion& c : ranked) rankedView.push_back(&c);

    TeamView locked;
    // Only locked ids present in the roster count. A locked id missing from the roster is ignored
    // rather than ruling out every combination.
    ChampionIDSet presentLockedIDs;
    for (const Champion* c : rankedView)
        if (lockedIDs.contains(c->id)) {
            locked.push_back(c);
            presentLockedIDs.insert(c->id);
        }
    const std::int64_t s = teamSize(content);

    // 7. More locks than places.
    if (static_cast<std::int64_t>(locked.size()) > s) {
        // Advice from `missingNeedAdvice` comes first and the lock overflow is appended after it.
        // No team is formed.
        RecommendationResult result{content, {}, missingNeedAdvice(roster, rubric), std::nullopt};
        result.rosterAdvice.push_back(advice("locked_team_too_large"));
        return result;
    }

    // 8. Too few champions for one team: all of them, as one team.
    if (static_cast<std::int64_t>(ranked.size()) < s) {
        // The whole ranked roster forms the single team. An empty roster returns only the advice.
        RecommendationResult result{content, {}, {advice("roster_too_small")}, std::nullopt};
        for (Reason& r : missingNeedAdvice(ranked, rubric)) result.rosterAdvice.push_back(std::move(r));
        if (ranked.empty()) return result;
        TeamEvaluation evaluation = evaluate(ranked, rubric, preferredIDs, opponents, investmentBonuses, nullptr, true);
        // A customized encounter replaces the score with the planning assessment's weighted form
        // of it.
        if (encounter.isCustomized())
            evaluation.score = EncounterPlanning::assess(ranked, content, encounter, investmentBonuses, nullptr,
                                                         useCapturedPlanningBuilds, dungeonDifficulty, *scorers)
                                   .weightedScore(evaluation.score);
        TeamRecommendation team;
        team.members = members(ranked, rubric, evaluation.leaderID);
        team.score = evaluation.score;
        team.reasons = std::move(evaluation.reasons);
        team.gaps = std::move(evaluation.gaps);
        team.turnOrder = turnOrder(ranked, rubric);
        team.clanBossAssessment = std::move(evaluation.clanBossAssessment);
        team.hydraAssessment = std::move(evaluation.hydraAssessment);
        result.teams.push_back(std::move(team));
        return result;
    }

    // 9. The candidate pool.
    Pool pool(content == GameContent::arenaOffense ? arenaMaxPoolSize : maxPoolSize);
    const bool capturedClanBoss = content == GameContent::clanBoss && useCapturedClanBossBuilds;
    // Returns the first `count` champions, in fit order, whose contribution to the need is
    // nonzero.
    const auto firstProviders = [&](const Need& need, std::size_t count) {
        TeamView providers;
        for (const Champion* c : rankedView) {
            if (providers.size() >= count) break;
            if (contribution(*c, need)) providers.push_back(c);
        }
        return providers;
    };
    // A linear search by id that returns the preset copy held in `ranked`. Returns null when the
    // id is not in the roster.
    const auto byIDInRanked = [&](const std::string& id) -> const Champion* {
        for (const Champion* c : rankedView)
            if (c->id == id) return c;
        return nullptr;
    };
    pool.addAll(locked);
    if (content == GameContent::sandDevil) {
        if (const Champion* loop = sandDevilLoopChampion(ranked)) pool.add(loop);
    } else if (capturedClanBoss) {
        TeamView complete;
        for (const Champion* c : rankedView) {
            if (complete.size() >= 3) break;
            if (scorers->hasCompleteStats(c->equippedStats)) complete.push_back(c);
        }
        pool.addAll(complete);
    }
    for (const Need& need : rubric.needs)
        if (need.critical) pool.addAll(firstProviders(need, 2));
    for (const Champion* c : rankedView)
        if (preferredIDs.contains(c->id) && !presentLockedIDs.contains(c->id)) pool.add(c);
    if (content == GameContent::clanBoss) {
        ChampionIDSet sources;
        // Every member of every survival plan found in the roster joins the pool, up to its limit.
        for (const auto& plan : scorers->survivalPlans(ranked)) sources.merge(plan.memberIDs());
        for (const Champion* c : rankedView)
            if (sources.contains(c->id)) pool.add(c);
    }
    for (const Need& need : rubric.needs)
        if (!need.critical) pool.addAll(firstProviders(need, 1));
    // Partners are returned by value and mapped back to pointers into `ranked` by id. Partners not
    // in the roster are skipped.
    for (const Champion& partner : synergyPartners(ranked, content))
        if (const Champion* c = byIDInRanked(partner.id)) pool.add(c);
    pool.addAll(rankedView);
    if (audit != nullptr) {
        audit->candidatePoolIDs.clear();
        for (const Champion* c : pool.members()) audit->candidatePoolIDs.push_back(c->id);
    }

    // 10. Per-champion work, once per search.
    const EvaluationContext context = makeEvaluationContext(ranked, rubric);

    // 11. Candidate teams.
    std::vector<RankedTeam> candidates;   // no evaluation yet
    // A negative team size clamps to zero.
    primaryCombinations(pool.members(), static_cast<std::size_t>(std::max<std::int64_t>(s, 0)), presentLockedIDs,
                        candidates);
    // Candidates beyond this count come from the planning and strategy searches. The audit counts
    // below rely on this.
    const std::size_t primaryCount = candidates.size();
    std::unordered_set<std::string> keys;
    keys.reserve(candidates.size() * 2);
    for (const RankedTeam& team : candidates) keys.insert(team.key);
    std::map<std::string, std::set<std::string>> coreKeysByTeam;
    std::size_t coreCount = 0;
    bool targetFromStrategies = false;
    if (useStrategySearch) {
        // Planning candidates join only when their key is new, so a team is never evaluated twice.
        for (auto& team : EncounterPlanning::candidateTeams(rankedView, content, dungeonDifficulty, presentLockedIDs)) {
            std::string key = teamKeyOf(team);
            if (keys.insert(key).second) candidates.push_back(RankedTeam{std::move(team), {}, std::move(key)});
        }
        if (content == GameContent::clanBoss) {
            const auto cores = scorers->strategyCores(ranked);
            coreCount = cores.size();
            for (const auto& candidate : scorers->strategyCandidates(ranked, cores, presentLockedIDs)) {
                TeamView team;
                for (const Champion& member : candidate.team)
                    if (const Champion* c = byIDInRanked(member.id)) team.push_back(c);
                // A strategy candidate with any member missing from the roster is skipped whole.
                if (team.size() != candidate.team.size()) continue;
                std::string key = teamKeyOf(team);
                // The core is recorded before the duplicate check, so a team the primary search
                // already formed still counts for each core that also yields it. The frontier in
                // step 15 relies on this.
                coreKeysByTeam[key].insert(scorers->strategyCoreKey(candidate.core.kind, candidate.core.memberIDs));
                if (audit != nullptr && memberIDs(team) == audit->targetIDs) targetFromStrategies = true;
                if (keys.insert(key).second) candidates.push_back(RankedTeam{std::move(team), {}, std::move(key)});
            }
        }
    }
    if (audit != nullptr && audit->generatedTeamIDsBeforeDamageFilter) {
        auto& generated = *audit->generatedTeamIDsBeforeDamageFilter;
        generated.clear();
        for (const RankedTeam& team : candidates) {
            std::vector<std::string> ids;
            for (const Champion* c : team.members) ids.push_back(c->id);
            generated.push_back(std::move(ids));
        }
    }

    // One buffer is reused for each conversion from a view of pointers to champion values.
    TeamBuffer buffer;

    // 12. The best single-carry team, for the alternative.
    std::optional<RankedTeam> singleCarry;
    if (capturedClanBoss && includeSingleCarry) {
        std::optional<RankedTeam> best;
        for (const RankedTeam& candidate : candidates) {
            const TeamView& team = candidate.members;
            const std::vector<Champion>& values = buffer.set(team);
            // Only candidates that are single-carry, not rejected, and fully built with complete
            // stats are considered. This runs before the damage-slot rule, so a candidate that
            // rule later removes can still become the alternative.
            if (!scorers->isSingleCarry(values) || isRejected(values)) continue;
            if (!std::all_of(team.begin(), team.end(), [&](const Champion* c) {
                    return scorers->hasCompleteStats(c->equippedStats);
                }))
                continue;
            RankedTeam scored{team, rankingScore(values, rubric, preferredIDs, {}, investmentBonuses, &context, true, true),
                              candidate.key};
            // Highest score wins, and a tie goes to the smaller key, matching the order of
            // `rankTeams`.
            if (!best || scored.evaluation.score > best->evaluation.score ||
                (scored.evaluation.score == best->evaluation.score && scored.key < best->key))
                best = std::move(scored);
        }
        if (best) complete(*best, rubric, preferredIDs, {}, investmentBonuses, &context, true, true);
        if (best)
            singleCarry = bestSingleSwap(*best, rankedView, presentLockedIDs, rubric, preferredIDs, opponents,
                                         investmentBonuses, &context, true, nullptr);
    }

    // 13. Clan Boss with captured builds: enough dedicated damage slots.
    const std::size_t beforeSlotRule = candidates.size();
    if (capturedClanBoss && std::any_of(rankedView.begin(), rankedView.end(), [&](const Champion* c) {
            return scorers->hasCompleteStats(c->equippedStats);
        })) {
        // The minimum never exceeds what the roster can field. `reachable` assumes every free slot
        // could take a dedicated damage champion. For example, with a team of 5 and two locked
        // non-damage champions, reachable is 3, so a minimum of 2 applies. With four locked,
        // reachable is 1 and the rule is skipped rather than emptying the candidate list.
        const std::int64_t m = std::min(damageSlotMinimum(), scorers->dedicatedDamageSlotCount(ranked));
        const std::int64_t reachable = scorers->dedicatedDamageSlotCount(buffer.set(locked)) + s -
                                       static_cast<std::int64_t>(locked.size());
        if (reachable >= m) {
            std::erase_if(candidates, [&](const RankedTeam& team) {
                return scorers->dedicatedDamageSlotCount(buffer.set(team.members)) < m;
            });
            if (audit != nullptr) audit->damageSlotMinimum = m;
        }
    }
    if (audit != nullptr) {
        audit->primaryCombinationCount = static_cast<std::int64_t>(primaryCount);
        audit->strategyCoreCount = static_cast<std::int64_t>(coreCount);
        // This counts every team appended after the primary combinations, from planning and
        // strategy alike.
        audit->strategyCombinationCount = static_cast<std::int64_t>(beforeSlotRule - primaryCount);
        audit->damageSlotExcludedCombinationCount = static_cast<std::int64_t>(beforeSlotRule - candidates.size());
        audit->targetGeneratedByStrategySearch = targetFromStrategies;
    }

    // 14. Every candidate scored and ranked. A Clan Boss search with strategies is followed
    // by its control search, which ranks the same primary teams again.
    RankingMemo ownMemo;
    // The memo created here is handed to the control search in step 20, which ranks the same
    // primary teams again. That search reuses these evaluations instead of recomputing them.
    if (memo == nullptr && content == GameContent::clanBoss && useStrategySearch) memo = &ownMemo;
    std::vector<RankedTeam> entries =
        evaluateAll(std::move(candidates), rubric, preferredIDs, opponents, investmentBonuses, context, memo);
    rankTeams(entries);
    if (audit != nullptr) {
        audit->rubricCombinationCount = static_cast<std::int64_t>(entries.size());
        const auto index = teamIndex(entries, audit->targetIDs);
        // The audit rank is 1-based, and empty when the target was never a candidate.
        audit->targetRubricRank = index ? std::optional<std::int64_t>(static_cast<std::int64_t>(*index) + 1) : std::nullopt;
    }

    // 15. Clan Boss: the damage-over-time playout for the leaders and a few teams per survival
    // core; the rest drop out.
    if (content == GameContent::clanBoss) {
        // The frontier holds the top 64 teams. It also holds, in rank order, any team that one of
        // its strategy cores still has room for, at most two teams per core. Every core with room
        // is charged when a team counts. Teams outside the frontier are dropped from the ranking
        // here.
        std::vector<bool> inFrontier(entries.size(), false);
        for (std::size_t i = 0; i < entries.size() && i < 64; ++i) inFrontier[i] = true;
        std::map<std::string, int> uses;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto found = coreKeysByTeam.find(entries[i].key);
            if (found == coreKeysByTeam.end()) continue;
            bool counted = false;
            for (const std::string& core : found->second)
                if (uses[core] < 2) {
                    ++uses[core];
                    counted = true;
                }
            if (counted) inFrontier[i] = true;
        }
        std::vector<RankedTeam> frontier;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (inFrontier[i]) frontier.push_back(std::move(entries[i]));
        if (audit != nullptr) {
            audit->playoutFrontierCount = static_cast<std::int64_t>(frontier.size());
            audit->targetReachedPlayoutFrontier = teamIndex(frontier, audit->targetIDs).has_value();
        }
        for (RankedTeam& entry : frontier) {
            // Frontier teams are completed with both flags off before the playout rescores them,
            // and the frontier is then ranked again on those scores.
            complete(entry, rubric, preferredIDs, opponents, investmentBonuses, &context, false, false);
            entry.evaluation = applyPlayout(std::move(entry.evaluation), buffer.set(entry.members), content);
        }
        rankTeams(frontier);
        entries = std::move(frontier);
    }

    // 16-19. The best team, improved by swaps.
    if (const RankedTeam* best = bestTeam(entries)) {
        const TeamView swapPool(rankedView.begin(), rankedView.begin() + std::min<std::ptrdiff_t>(48, rankedView.size()));
        RankedTeam improved = *best;
        for (int round = 0; round < 4; ++round) {
            RankedTeam next = bestSingleSwap(improved, swapPool, presentLockedIDs, rubric, preferredIDs, opponents,
                                             investmentBonuses, &context, false, audit);
            // At most four rounds are run, stopping early when a round leaves the team unchanged.
            const bool unchanged = next.key == improved.key;
            improved = std::move(next);
            if (unchanged) break;
        }
        if (content != GameContent::clanBoss && content != GameContent::hydra) {
            // Outside Clan Boss and Hydra, pair swaps from the 32 best-fitting champions refine
            // the team further.
            const std::span<const Champion* const> pairPool(swapPool.data(), std::min<std::size_t>(32, swapPool.size()));
            improved = refineBySwaps(improved, pairPool, presentLockedIDs, rubric, preferredIDs, opponents,
                                     investmentBonuses, &context);
        }
        // The improved team joins the ranking once: when the search formed it already, the
        // ranked copy stands for it, so no team is listed twice.
        if (improved.key != best->key &&
            std::none_of(entries.begin(), entries.end(), [&](const RankedTeam& e) { return e.key == improved.key; })) {
            entries.push_back(std::move(improved));
            rankTeams(entries);
        }
    }

    // 20. Clan Boss: the same search without strategies, merged in.
    std::deque<Champion> controlChampions;   // members the ranked roster does not hold
    if (content == GameContent::clanBoss && useStrategySearch) {
        std::unique_ptr<RecommendationSearchAudit> controlAudit;
        if (audit != nullptr) controlAudit = std::make_unique<RecommendationSearchAudit>(audit->targetIDs);
        // The control run has strategies and the single carry off, so it cannot recurse again. It
        // shares the memo.
        RecommendationResult control = search(roster, content, bossAffinity, teamCount, preferredIDs, lockedIDs,
                                              opponents, investmentBonuses, false, false, controlAudit.get(), memo);
        for (const TeamRecommendation& team : control.teams) {
            RankedTeam entry;
            for (const TeamMember& member : team.members) {
                const Champion* c = byIDInRanked(member.champion.id);
                // A member equal to the ranked copy reuses that pointer. A member that differs is
                // kept as its own copy, so the merged team shows what the control run chose.
                if (c == nullptr || *c != member.champion) c = &controlChampions.emplace_back(member.champion);
                entry.members.push_back(c);
                if (member.isLeader && !entry.evaluation.leaderID) entry.evaluation.leaderID = member.champion.id;
            }
            entry.evaluation.score = team.score;
            entry.evaluation.reasons = team.reasons;
            entry.evaluation.gaps = team.gaps;
            entry.evaluation.clanBossAssessment = team.clanBossAssessment;
            entry.key = teamKeyOf(entry.members);
            const auto present =
                std::find_if(entries.begin(), entries.end(), [&](const RankedTeam& e) { return e.key == entry.key; });
            // A new key is added. For a key that is already present, the control's version
            // replaces it only when it scores strictly higher.
            if (present == entries.end())
                entries.push_back(std::move(entry));
            else if (entry.evaluation.score > present->evaluation.score)
                *present = std::move(entry);
        }
        rankTeams(entries);
        if (audit != nullptr) {
            audit->controlResult = std::move(control);
            if (controlAudit->targetEvaluatedBySwapSearch) audit->targetEvaluatedBySwapSearch = true;
            audit->controlAudit = std::move(controlAudit);
        }
    }

    // 21. Clan Boss: the best team of each survival strategy.
    if (audit != nullptr && content == GameContent::clanBoss) {
        // Entries are visited in rank order and only the first team of each strategy is kept, so
        // each strategy holds its best-ranked team. The first survival plan decides the strategy.
        // Without a plan, a "sustain" reason marks the sustain strategy; otherwise the team counts
        // as unverified.
        for (const RankedTeam& entry : entries) {
            const std::vector<Champion>& team = buffer.set(entry.members);
            const auto plans = scorers->survivalPlans(team);
            std::string_view key;
            if (!plans.empty())
                key = plans.front().kind == ClanBossSurvival::Plan::Kind::protectedRotation ? kStrategyProtectedRotation
                                                                                          : kStrategyGrowingShields;
            else if (std::any_of(entry.evaluation.reasons.begin(), entry.evaluation.reasons.end(),
                                 [](const Reason& r) { return r.label == "sustain"; }))
                key = kStrategySustain;
            else
                key = kStrategyUnverifiedSurvival;
            if (!audit->strategyRecommendations.contains(std::string(key)))
                audit->strategyRecommendations.emplace(
                    std::string(key), makeRecommendation(entry, content, rubric, preferredIDs, investmentBonuses, &context));
        }
    }

    // 22. The teams to show: varied, and lineups the player turned down only to fill up.
    std::vector<RankedTeam> chosen;
    if (rejectedLineups.empty()) {
        chosen = diverseTeams(entries, teamCount, s, content);
    } else {
        // Tier 0 is not close to any rejected lineup, tier 1 is close, and tier 2 is an exact
        // rejected set. Varied teams come from tier 0 only. The rest is filled in rank order from
        // tier 1 and then tier 2, skipping chosen keys. For example, a request for 3 teams with 1
        // team in tier 0 takes up to two more from the later tiers.
        std::vector<RankedTeam> tiers[3];
        for (const RankedTeam& entry : entries)
            tiers[std::clamp(rejectionCloseness(buffer.set(entry.members)), 0, 2)].push_back(entry);
        chosen = diverseTeams(tiers[0], teamCount, s, content);
        std::set<std::string> chosenKeys;
        for (const RankedTeam& c : chosen) chosenKeys.insert(c.key);
        for (int tier = 1; tier <= 2; ++tier)
            for (const RankedTeam& entry : tiers[tier]) {
                if (static_cast<std::int64_t>(chosen.size()) >= teamCount) break;
                if (chosenKeys.insert(entry.key).second) chosen.push_back(entry);
            }
    }

    // 23-26. The result.
    RecommendationResult result;
    result.content = content;
    for (const RankedTeam& entry : chosen)
        result.teams.push_back(makeRecommendation(entry, content, rubric, preferredIDs, investmentBonuses, &context));
    if (singleCarry)
        result.singleCarryAlternative = alternativeRecommendation(*singleCarry, result.teams, content, rubric,
                                                                  preferredIDs, investmentBonuses, &context);
    // Advice is worked out from the whole roster with presets applied, not from the chosen teams.
    result.rosterAdvice = missingNeedAdvice(roster, rubric);
    return result;
}

// The first ranked team not close to any rejected lineup is preferred. Failing that, the first
// team that is not exactly rejected is used. Returns null when every team is rejected. The pointer
// is into `ranked`.
const RankedTeam* RecommendationEngine::bestTeam(const std::vector<RankedTeam>& ranked) const {
    TeamBuffer buffer;
    for (const RankedTeam& entry : ranked)
        if (rejectionCloseness(buffer.set(entry.members)) == 0) return &entry;
    for (const RankedTeam& entry : ranked)
        if (!rejectedLineups.contains(memberIDs(entry.members))) return &entry;
    return nullptr;
}

std::vector<RankedTeam> RecommendationEngine::evaluateAll(std::vector<RankedTeam> candidates, const Rubric& rubric,
                                                          const ChampionIDSet& preferredIDs,
                                                          const std::vector<Champion>& opponents,
                                                          const InvestmentBonuses& investmentBonuses,
                                                          const EvaluationContext& context, RankingMemo* memo) const {
    TeamBuffer buffer;
    for (RankedTeam& candidate : candidates) {
        // A team already in the memo takes its stored evaluation and is not scored again.
        if (memo != nullptr)
            if (const auto found = memo->find(candidate.key); found != memo->end()) {
                candidate.evaluation = found->second;
                continue;
            }
        candidate.evaluation = rankingScore(buffer.set(candidate.members), rubric, preferredIDs, opponents,
                                            investmentBonuses, &context, false, false);
        // Only evaluations with a summary are stored. Others are scored again whenever they come
        // up.
        if (memo != nullptr && candidate.evaluation.summary) memo->emplace(candidate.key, candidate.evaluation);
    }
    return candidates;
}

// Teams are taken greedily. Each round asks for one Hydra team from the champions still unused, so
// no call comes back here. Locks apply only to the first round.
RecommendationResult RecommendationEngine::recommendHydraTeams(const std::vector<Champion>& roster,
                                                               std::optional<Affinity> bossAffinity,
                                                               std::int64_t teamCount, const ChampionIDSet& preferredIDs,
                                                               const ChampionIDSet& lockedIDs,
                                                               const std::vector<Champion>& opponents,
                                                               const InvestmentBonuses& investmentBonuses) const {
    std::vector<Champion> remaining = roster;
    std::vector<TeamRecommendation> kept;
    RecommendationResult last;
    while (static_cast<std::int64_t>(kept.size()) < teamCount) {
        last = recommend(remaining, GameContent::hydra, bossAffinity, 1, preferredIDs,
                         kept.empty() ? lockedIDs : ChampionIDSet{}, opponents, investmentBonuses, true, true, nullptr);
        // The loop stops when no team comes back or a team has fewer than six members. The used
        // champions are then removed before the next round.
        if (last.teams.empty() || last.teams.front().members.size() < 6) break;
        ChampionIDSet used;
        for (const TeamMember& m : last.teams.front().members) used.insert(m.champion.id);
        std::erase_if(remaining, [&](const Champion& c) { return used.contains(c.id); });
        kept.push_back(last.teams.front());
    }
    // When no team is found, that last result and its advice are returned unchanged.
    if (kept.empty()) return last;

    std::vector<TeamRecommendation> teams =
        HydraTeamScoring::recommendTeams(kept, roster, preferredIDs, lockedIDs, investmentBonuses, *this);
    // With locks, the first team, which holds them, stays first, and the rest are ordered by score
    // with ties kept in place. The roster advice is taken from the last round.
    const auto first = lockedIDs.empty() || teams.empty() ? teams.begin() : teams.begin() + 1;
    std::stable_sort(first, teams.end(),
                     [](const TeamRecommendation& a, const TeamRecommendation& b) { return a.score > b.score; });
    return RecommendationResult{GameContent::hydra, std::move(teams), std::move(last.rosterAdvice), std::nullopt};
}

}  // namespace raid
