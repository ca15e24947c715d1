/*
 * Runs the lineup memory and the engine for one request, then folds a completed run into the
 * screen's run state.
 */
#include "recommendations/recommendation_run.hpp"

#include <utility>

namespace vq {

RecommendationRunOutput runRecommendation(const RecommendationRequest& request, const CatalogueIndex& catalogue,
                                          std::optional<raid::Affinity> bossAffinity,
                                          const std::set<std::string>& opponentIDs) {
    RecommendationRunOutput output;
    output.rejectedLineups = request.rejectedLineups(bossAffinity, opponentIDs);
    output.provenLineup = request.provenLineup(bossAffinity, opponentIDs);
    // The engine receives each rejected lineup's member set and the proven set, if any, taken from
    // the same lineup memory the output returns.
    std::set<raid::ChampionIDSet> rejected;
    for (const RejectedLineup& lineup : output.rejectedLineups) rejected.insert(lineup.memberIDs);
    std::optional<raid::ChampionIDSet> proven;
    if (output.provenLineup) proven = output.provenLineup->memberIDs;
    output.result = request.runEngine(catalogue, bossAffinity, opponentIDs, std::move(rejected), proven);
    return output;
}

void applyCompletedRun(RecommendationRunState& state, CompletedRun run) {
    RecommendationRunOutput& output = run.output;
    state.rejectedLineups = std::move(output.rejectedLineups);
    state.provenLineup.reset();
    // A proven lineup is kept only when the engine's first team has exactly its members; otherwise
    // the state shows no proven lineup.
    if (output.provenLineup && !output.result.teams.empty()) {
        std::set<std::string> leading;
        for (const raid::TeamMember& member : output.result.teams.front().members) leading.insert(member.champion.id);
        if (leading == output.provenLineup->memberIDs) state.provenLineup = std::move(output.provenLineup);
    }
    state.result = std::move(output.result);
    // The flag is used up by one run: the reveal counter moves once, and later runs leave it
    // alone.
    if (state.showTopAfterUpdate) {
        state.showTopAfterUpdate = false;
        ++state.topRevealCount;
    }
    // Swaps are keyed by team position in the old result, so they cannot carry over to the new
    // one.
    state.swappedTeams.clear();
    state.plannedRoster = PlannedRosterSummary::of(run.request);
    state.activeRequest = std::move(run.request);
    state.activeRecommendationKey = std::move(run.key);
    state.activeBossAffinity = run.bossAffinity;
    state.activeOpponentIDs = std::move(run.opponentIDs);
    state.isCalculating = false;
}

}  // namespace vq
