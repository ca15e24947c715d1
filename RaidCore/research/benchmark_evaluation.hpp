// How the measured benchmark describes a team the engine returned: its members as captured,
// its score against the engine's plain single-team evaluation, its survival reasons, coverage
// and gaps; the strategy comparisons of a search audit; and whether a team is the measured one.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "recommendation/recommendation_engine.hpp"
#include "recommendation/roster_planner.hpp"
#include "research/benchmark_records.hpp"

namespace raid {
struct RecommendationSearchAudit;
struct TeamRecommendation;
}  // namespace raid

namespace raid::ClanBossBenchmark {

// Every captured copy by its benchmark copy id.
using MemberDirectory = std::map<std::string, Member, std::less<>>;

// The inputs every evaluation of one benchmark call shares.
struct EvaluationInputs {
    const RecommendationEngine& engine;
    const Rubric& rubric;
    const RosterPlanner::Plan& plan;
    const MemberDirectory& members;
};

inline constexpr std::string_view kNoDamageSimulated =
    "Unmeasured for these inferred copies; no total-damage simulation is available.";

Evaluation makeEvaluation(const TeamRecommendation& team, const EvaluationInputs& inputs);
std::vector<Evaluation> makeEvaluations(const std::vector<TeamRecommendation>& teams, const EvaluationInputs& inputs);
// One per strategy the audit kept a team for, labels ascending.
std::vector<StrategyComparison> makeStrategyComparisons(const RecommendationSearchAudit& audit,
                                                        const EvaluationInputs& inputs);
// The same champions as observed, in any slot order, and, when the observation names exact
// copies, those very copies.
bool matchesObservedLineup(const TeamRecommendation& team, const std::vector<std::string>& sortedObservedChampionIDs,
                           const Observation& observation, const std::set<std::string>& observedCopyIDs);

}  // namespace raid::ClanBossBenchmark
