// Improving the best team by exchanging members with pool champions, choosing a varied set of
// teams to show, and telling each chosen team as a recommendation.
#include <algorithm>

#include "recommendation/ranked_team.hpp"
#include "recommendation/recommendation_engine.hpp"
#include "recommendation/recommendation_result.hpp"
#include "recommendation/recommendation_search_audit.hpp"

namespace raid {

namespace {

// A changed team replaces the best when it scores strictly higher, or equal with a smaller key.
// Most candidates score lower, so their key is only made when it may decide.
void keepIfBetter(const TeamView& candidate, RecommendationEngine::TeamEvaluation evaluation, RankedTeam& best) {
    if (evaluation.score < best.evaluation.score) return;
    std::string key = teamKeyOf(candidate);
    if (evaluation.score == best.evaluation.score && !(key < best.key)) return;
    best = RankedTeam{candidate, std::move(evaluation), std::move(key)};
}

bool contains(std::span<const Champion* const> team, const Champion& champion) {
    return std::any_of(team.begin(), team.end(), [&](const Champion* c) { return c->id == champion.id; });
}

// The places of the team whose champion may be exchanged.
std::vector<std::size_t> openPositions(const TeamView& team, const ChampionIDSet& lockedIDs) {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < team.size(); ++i)
        if (!lockedIDs.contains(team[i]->id)) open.push_back(i);
    return open;
}

}  // namespace

std::int64_t RecommendationEngine::damageSlotMinimum() const { return encounter.acceptsSingleDamageSlot() ? 1 : 2; }

RecommendationEngine::TeamEvaluation RecommendationEngine::searchScore(
    const std::vector<Champion>& team, const Rubric& rubric, const ChampionIDSet& preferredIDs,
    const std::vector<Champion>& opponents, const InvestmentBonuses& investmentBonuses, const EvaluationContext* context,
    bool detail, bool playout) const {
    TeamEvaluation evaluation = evaluate(team, rubric, preferredIDs, opponents, investmentBonuses, context, detail);
    weighByPlan(evaluation, team, rubric, investmentBonuses, context);
    if (playout) evaluation = applyPlayout(std::move(evaluation), team, rubric.content);
    return evaluation;
}

// A summary never takes the playout: a team scored from captured builds never does.
RecommendationEngine::TeamEvaluation RecommendationEngine::rankingScore(
    const std::vector<Champion>& team, const Rubric& rubric, const ChampionIDSet& preferredIDs,
    const std::vector<Champion>& opponents, const InvestmentBonuses& investmentBonuses, const EvaluationContext* context,
    bool detail, bool playout) const {
    std::optional<TeamEvaluation> summary = capturedClanBossSummary(team, rubric, preferredIDs, investmentBonuses, context);
    if (!summary) return searchScore(team, rubric, preferredIDs, opponents, investmentBonuses, context, detail, playout);
    weighByPlan(*summary, team, rubric, investmentBonuses, context);
    return std::move(*summary);
}

void RecommendationEngine::complete(RankedTeam& entry, const Rubric& rubric, const ChampionIDSet& preferredIDs,
                                    const std::vector<Champion>& opponents, const InvestmentBonuses& investmentBonuses,
                                    const EvaluationContext* context, bool detail, bool playout) const {
    if (!entry.evaluation.summary) return;
    entry.evaluation = searchScore(entry.champions(), rubric, preferredIDs, opponents, investmentBonuses, context,
                                   detail, playout);
}

void RecommendationEngine::weighByPlan(TeamEvaluation& evaluation, const std::vector<Champion>& team,
                                       const Rubric& rubric, const InvestmentBonuses& investmentBonuses,
                                       const EvaluationContext* context) const {
    if (!encounter.isCustomized()) return;
    TeamPlanningAssessment planning =
        EncounterPlanning::assess(team, rubric.content, encounter, investmentBonuses,
                                  context != nullptr ? &context->planningProfiles : nullptr, useCapturedPlanningBuilds,
                                  dungeonDifficulty, *scorers);
    evaluation.rawScore = evaluation.score;
    evaluation.score = planning.weightedScore(evaluation.score);
    evaluation.planningAssessment = std::move(planning);
}

RankedTeam RecommendationEngine::bestSingleSwap(const RankedTeam& start, std::span<const Champion* const> pool,
                                                const ChampionIDSet& lockedIDs, const Rubric& rubric,
                                                const ChampionIDSet& preferredIDs, const std::vector<Champion>& opponents,
                                                const InvestmentBonuses& investmentBonuses,
                                                const EvaluationContext* context, bool singleCarry,
                                                RecommendationSearchAudit* audit) const {
    RankedTeam best = start;
    TeamBuffer buffer;
    const bool slotRule = rubric.content == GameContent::clanBoss && useCapturedClanBossBuilds;
    const std::int64_t minimum = damageSlotMinimum();
    const bool guardSlots = slotRule && scorers->dedicatedDamageSlotCount(buffer.set(start.members)) >= minimum;

    TeamView candidate = start.members;
    for (std::size_t position = 0; position < start.members.size(); ++position) {
        if (lockedIDs.contains(start.members[position]->id)) continue;
        for (const Champion* replacement : pool) {
            if (contains(start.members, *replacement)) continue;
            candidate[position] = replacement;
            const std::vector<Champion>& team = buffer.set(candidate);
            if (singleCarry && !scorers->isSingleCarry(team)) continue;
            if (isRejected(team)) continue;
            if (guardSlots && scorers->dedicatedDamageSlotCount(team) < minimum) continue;
            if (audit != nullptr && memberIDs(candidate) == audit->targetIDs) audit->targetEvaluatedBySwapSearch = true;
            keepIfBetter(candidate,
                         rankingScore(team, rubric, preferredIDs, opponents, investmentBonuses, context, false, true),
                         best);
        }
        candidate[position] = start.members[position];
    }
    complete(best, rubric, preferredIDs, opponents, investmentBonuses, context, false, true);
    return best;
}

RankedTeam RecommendationEngine::refineBySwaps(const RankedTeam& start, std::span<const Champion* const> pool,
                                               const ChampionIDSet& lockedIDs, const Rubric& rubric,
                                               const ChampionIDSet& preferredIDs, const std::vector<Champion>& opponents,
                                               const InvestmentBonuses& investmentBonuses,
                                               const EvaluationContext* context) const {
    TeamView outsiders;
    for (const Champion* c : pool)
        if (!contains(start.members, *c)) outsiders.push_back(c);
    const std::vector<std::size_t> open = openPositions(start.members, lockedIDs);
    if (outsiders.size() < 2 || open.size() < 2) return start;

    TeamBuffer buffer;
    const auto score = [&](const std::vector<Champion>& values) {
        return searchScore(values, rubric, preferredIDs, opponents, investmentBonuses, context, false, true);
    };

    // Pair phase: two places at once, which single swaps cannot reach when neither change
    // pays on its own. No damage-slot rule here.
    RankedTeam best = start;
    TeamView candidate = start.members;
    for (std::size_t a = 0; a < open.size(); ++a)
        for (std::size_t b = a + 1; b < open.size(); ++b) {
            for (std::size_t x = 0; x < outsiders.size(); ++x)
                for (std::size_t y = x + 1; y < outsiders.size(); ++y) {
                    candidate[open[a]] = outsiders[x];
                    candidate[open[b]] = outsiders[y];
                    const std::vector<Champion>& values = buffer.set(candidate);
                    if (isRejected(values)) continue;
                    keepIfBetter(candidate, score(values), best);
                }
            candidate[open[a]] = start.members[open[a]];
            candidate[open[b]] = start.members[open[b]];
        }
    if (best.key == start.key) return start;

    const bool slotRule = rubric.content == GameContent::clanBoss && useCapturedClanBossBuilds;
    const std::int64_t minimum = damageSlotMinimum();
    for (int round = 0; round < 4; ++round) {
        const RankedTeam current = best;
        const bool guardSlots = slotRule && scorers->dedicatedDamageSlotCount(buffer.set(current.members)) >= minimum;
        candidate = current.members;
        for (std::size_t position : open) {
            for (const Champion* replacement : pool) {
                if (contains(current.members, *replacement)) continue;
                candidate[position] = replacement;
                const std::vector<Champion>& values = buffer.set(candidate);
                if (isRejected(values)) continue;
                if (guardSlots && scorers->dedicatedDamageSlotCount(values) < minimum) continue;
                keepIfBetter(candidate, score(values), best);
            }
            candidate[position] = current.members[position];
        }
        if (best.key == current.key) break;
    }
    return best;
}

std::vector<RankedTeam> RecommendationEngine::diverseTeams(const std::vector<RankedTeam>& ranked, std::int64_t count,
                                                           std::int64_t teamSize, GameContent content) const {
    std::vector<const RankedTeam*> chosen;
    const auto wanted = static_cast<std::size_t>(std::max<std::int64_t>(count, 0));
    const auto maxShared = teamSize - 2;
    const auto sharesAtMost = [&](const RankedTeam& entry, std::int64_t limit) {
        return std::all_of(chosen.begin(), chosen.end(), [&](const RankedTeam* c) {
            return static_cast<std::int64_t>(sharedMemberCount(entry.members, c->members)) <= limit;
        });
    };

    // Different plans first: one team per strategy label.
    std::set<std::string> labels;
    for (std::size_t i = 0; i < ranked.size() && i < 256 && chosen.size() < wanted; ++i) {
        const RankedTeam& entry = ranked[i];
        std::string label = EncounterPlanning::strategy(entry.champions(), content, dungeonDifficulty, *scorers);
        if (labels.contains(label) || !sharesAtMost(entry, maxShared)) continue;
        chosen.push_back(&entry);
        labels.insert(std::move(label));
    }
    for (std::size_t i = 0; i < ranked.size() && chosen.size() < wanted; ++i)
        if (sharesAtMost(ranked[i], maxShared)) chosen.push_back(&ranked[i]);
    // Fill with the best teams not chosen yet. A team key is chosen once even when the ranked
    // list holds that team twice.
    std::set<std::string> keys;
    for (const RankedTeam* c : chosen) keys.insert(c->key);
    for (std::size_t i = 0; i < ranked.size() && chosen.size() < wanted; ++i)
        if (keys.insert(ranked[i].key).second) chosen.push_back(&ranked[i]);

    std::vector<RankedTeam> result;
    result.reserve(chosen.size());
    for (const RankedTeam* c : chosen) result.push_back(*c);
    std::stable_sort(result.begin(), result.end(), [](const RankedTeam& a, const RankedTeam& b) {
        if (a.evaluation.score != b.evaluation.score) return a.evaluation.score > b.evaluation.score;
        return a.key < b.key;
    });
    return result;
}

TeamRecommendation RecommendationEngine::makeRecommendation(const RankedTeam& entry, GameContent content,
                                                            const Rubric& rubric, const ChampionIDSet& preferredIDs,
                                                            const InvestmentBonuses& investmentBonuses,
                                                            const EvaluationContext* context) const {
    const std::vector<Champion> team = entry.champions();
    TeamEvaluation evaluation = content == GameContent::hydra
                                    ? searchScore(team, rubric, preferredIDs, {}, investmentBonuses, context, true, true)
                                    : entry.evaluation;
    TeamRecommendation recommendation;
    recommendation.members = members(team, rubric, evaluation.leaderID);
    recommendation.score = evaluation.score;
    recommendation.reasons = std::move(evaluation.reasons);
    recommendation.gaps = std::move(evaluation.gaps);
    recommendation.turnOrder = turnOrder(team, rubric);
    recommendation.clanBossAssessment = std::move(evaluation.clanBossAssessment);
    recommendation.hydraAssessment = std::move(evaluation.hydraAssessment);
    recommendation.planningAssessment =
        evaluation.planningAssessment
            ? std::move(evaluation.planningAssessment)
            : EncounterPlanning::assess(team, content, encounter, investmentBonuses,
                                        context != nullptr ? &context->planningProfiles : nullptr,
                                        useCapturedPlanningBuilds, dungeonDifficulty, *scorers);
    return recommendation;
}

std::optional<TeamRecommendation> RecommendationEngine::alternativeRecommendation(
    const RankedTeam& entry, const std::vector<TeamRecommendation>& teams, GameContent content, const Rubric& rubric,
    const ChampionIDSet& preferredIDs, const InvestmentBonuses& investmentBonuses,
    const EvaluationContext* context) const {
    for (const TeamRecommendation& team : teams) {
        TeamView members;
        for (const TeamMember& m : team.members) members.push_back(&m.champion);
        if (teamKeyOf(members) == entry.key) return std::nullopt;
    }
    return makeRecommendation(entry, content, rubric, preferredIDs, investmentBonuses, context);
}

std::optional<std::size_t> RecommendationEngine::teamIndex(const std::vector<RankedTeam>& teams, const ChampionIDSet& ids) {
    for (std::size_t i = 0; i < teams.size(); ++i)
        if (memberIDs(teams[i].members) == ids) return i;
    return std::nullopt;
}

}  // namespace raid
