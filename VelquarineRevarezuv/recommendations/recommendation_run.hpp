// One engine run of the recommendation screen, apart from the threads that carry it: the
// background computation over a request, and what a completed run stores in the screen's
// state. The screen (recommendation_screen_state.hpp) runs the first off the GUI thread and
// applies the second only while the run still belongs to the current refresh key.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "recommendation/recommendation_result.hpp"
#include "recommendations/lineup_memory.hpp"
#include "recommendations/recommendation_request.hpp"
#include "recommendations/refresh_key.hpp"

namespace vq {

// What the background run hands back.
struct RecommendationRunOutput {
    raid::RecommendationResult result;
    std::vector<RejectedLineup> rejectedLineups;
    std::optional<ProvenLineupChoice> provenLineup;
};

// Rejected lineups, the proven choice, then the engine with both. Reads only its arguments;
// safe on any thread.
RecommendationRunOutput runRecommendation(const RecommendationRequest& request, const CatalogueIndex& catalogue,
                                          std::optional<raid::Affinity> bossAffinity,
                                          const std::set<std::string>& opponentIDs);

// A run that ended while its refresh key was still current, with what it was started from.
struct CompletedRun {
    std::string key;                        // the refresh key at the run's start
    RecommendationRequest request;
    std::optional<raid::Affinity> bossAffinity;
    std::set<std::string> opponentIDs;
    RecommendationRunOutput output;
};

// The screen state only a completed run writes, and what the shown result was computed for.
// Team cards, swaps and verdicts work on `activeRequest` and the `active…` values, never on
// the current settings, so that what they record describes the run that showed the team.
struct RecommendationRunState {
    std::optional<raid::RecommendationResult> result;   // none until the first run completes
    bool isCalculating = false;                        // from a run's start until a run completes
    std::optional<RecommendationRequest> activeRequest;
    std::optional<std::string> activeRecommendationKey;
    std::optional<raid::Affinity> activeBossAffinity;
    std::set<std::string> activeOpponentIDs;
    PlannedRosterSummary plannedRoster;
    std::vector<RejectedLineup> rejectedLineups;
    // Kept only while it leads the result.
    std::optional<ProvenLineupChoice> provenLineup;
    // Set by a saved "didn't work" verdict: the run that follows shows the list's top, where
    // the new first team and the way back to the team left out stand.
    bool showTopAfterUpdate = false;
    std::int64_t topRevealCount = 0;   // each increment scrolls the list to its top
    // Teams changed by a swap, by their position in the result's teams; cleared by every run.
    std::map<std::int64_t, raid::TeamRecommendation> swappedTeams;
};

// Stores the run's result, lineups, plan summary and active values, and ends calculating.
void applyCompletedRun(RecommendationRunState& state, CompletedRun run);

}  // namespace vq
