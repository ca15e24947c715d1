/*
 * Turns the engine's returned team recommendations into benchmark Evaluation records.
 * makeEvaluation re-scores a team's champions with the engine's plain evaluation, weighting it by
 * the plan only for a customized encounter. It pairs members with their captured records, stores
 * the returned score minus that base, and adds survival labels, grouped coverage lines and gap
 * sentences. makeEvaluations and makeStrategyComparisons apply it to a list and to an audit's
 * per-strategy teams. matchesObservedLineup checks a team against the measured lineup.
 */
#include "research/benchmark_evaluation.hpp"

#include <algorithm>

#include "recommendation/reason_formatter.hpp"
#include "recommendation/reason_lines.hpp"
#include "recommendation/recommendation_result.hpp"
#include "recommendation/recommendation_search_audit.hpp"

namespace raid::ClanBossBenchmark {

namespace {

// Only these three strategy labels count as survival reasons.
bool isSurvivalLabel(std::string_view label) {
    return label == kStrategyGrowingShields || label == kStrategyProtectedRotation || label == kStrategySustain;
}

}  // namespace

Evaluation makeEvaluation(const TeamRecommendation& team, const EvaluationInputs& inputs) {
    std::vector<Champion> champions;
    champions.reserve(team.members.size());
    for (const TeamMember& member : team.members) champions.push_back(member.champion);

    // Only the plan's readiness bonuses are passed; the other inputs are left empty, giving the
    // base score.
    RecommendationEngine::TeamEvaluation base =
        inputs.engine.evaluate(champions, inputs.rubric, {}, {}, inputs.plan.readinessBonuses, nullptr, true);
    if (inputs.engine.encounter.isCustomized())
        inputs.engine.weighByPlan(base, champions, inputs.rubric, inputs.plan.readinessBonuses, nullptr);

    Evaluation e;
    e.buildAssessment = team.clanBossAssessment;
    for (const TeamMember& member : team.members) {
        // Members missing from the directory are skipped, so e.members can be shorter than the
        // team.
        const auto found = inputs.members.find(member.champion.id);
        if (found != inputs.members.end()) e.members.push_back(found->second);
        // The first member flagged as leader is kept; any later flag is ignored.
        if (!e.engineChosenLeader && member.isLeader) e.engineChosenLeader = member.champion.id;
    }
    e.heuristicScore = team.score;
    e.baseHeuristicScore = base.score;
    // For example, a returned score of 105 over a base of 100 records 5 points.
    e.poisonBurnRefinementPoints = team.score - base.score;
    // A set drops repeated labels and orders them ascending.
    std::set<std::string> survival;
    for (const Reason& reason : team.reasons)
        if (isSurvivalLabel(reason.label)) survival.insert(reason.label);
    e.survivalReasons.assign(survival.begin(), survival.end());
    for (const ReasonFormatter::GroupedLine& line : ReasonFormatter::groupedLines(team.reasons)) {
        std::string text = line.title + ": ";
        for (std::size_t i = 0; i < line.sourceLines.size(); ++i) {
            // Each group becomes one line, "title: " followed by its source lines with a middle
            // dot between them.
            if (i > 0) text += "  \u00b7  ";
            text += line.sourceLines[i];
        }
        e.coverage.push_back(std::move(text));
    }
    for (const Reason& gap : team.gaps) e.gaps.push_back(ReasonFormatter::sentence(gap));
    // Every evaluation gets this status, since no damage is simulated here.
    e.damageEvidenceStatus = kNoDamageSimulated;
    return e;
}

std::vector<Evaluation> makeEvaluations(const std::vector<TeamRecommendation>& teams, const EvaluationInputs& inputs) {
    std::vector<Evaluation> evaluations;
    evaluations.reserve(teams.size());
    for (const TeamRecommendation& team : teams) evaluations.push_back(makeEvaluation(team, inputs));
    return evaluations;
}

std::vector<StrategyComparison> makeStrategyComparisons(const RecommendationSearchAudit& audit,
                                                        const EvaluationInputs& inputs) {
    // The audit's map is keyed in byte order, which is the ascending order wanted.
    std::vector<StrategyComparison> comparisons;
    for (const auto& [strategy, team] : audit.strategyRecommendations)
        comparisons.push_back({strategy, makeEvaluation(team, inputs)});
    return comparisons;
}

bool matchesObservedLineup(const TeamRecommendation& team, const std::vector<std::string>& sortedObservedChampionIDs,
                           const Observation& observation, const std::set<std::string>& observedCopyIDs) {
    std::vector<std::string> champions;
    std::set<std::string> copies;
    for (const TeamMember& member : team.members) {
        // Champions compare by champion part, while copies keep the full copy ids.
        champions.push_back(championPart(member.champion.id));
        copies.insert(member.champion.id);
    }
    // Sorting makes slot order irrelevant; the caller must pass the observed ids already sorted.
    std::sort(champions.begin(), champions.end());
    if (champions != sortedObservedChampionIDs) return false;
    // With no exact copies in the observation, matching champions is enough.
    return !observation.memberRosterInstanceIDs || copies == observedCopyIDs;
}

}  // namespace raid::ClanBossBenchmark
