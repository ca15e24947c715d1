// When the recommendation screen must run the engine again: the refresh key, one text built
// from everything the engine's answer depends on (content, settings, boss affinity, roster
// ratings, locks and captured builds, arena opponents, the stored encounter and the content's
// verdicts and battle records). And the message shown when too few champions can play.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/champion_enums.hpp"
#include "catalogue/game_content.hpp"
#include "recommendation/encounter_context.hpp"
#include "recommendations/recommendation_request.hpp"
#include "store/owned_champion.hpp"
#include "store/team_feedback.hpp"

namespace vq {

// The roster plan of the last completed run. Its counts speak only while its mode is the
// current planning mode.
struct PlannedRosterSummary {
    raid::TeamPlanningMode mode = raid::TeamPlanningMode::readyNow;
    std::int64_t fieldableCount = 0;   // champion copies in that run's request
    std::int64_t excludedChampionCount = 0;
    std::int64_t excludedDuplicateCount = 0;
    std::set<std::string> unbuiltInstanceIDs;

    static PlannedRosterSummary of(const RecommendationRequest& request);

    friend bool operator==(const PlannedRosterSummary&, const PlannedRosterSummary&) = default;
};

// Every setting enters the key whatever the content. Lists are sorted by plain character
// order, so the store's row order and the order opponents were chosen in do not matter.
std::string refreshKey(raid::GameContent content, const RecommendationSettings& settings,
                       std::optional<raid::Affinity> bossAffinity,
                       const std::vector<std::shared_ptr<OwnedChampion>>& owned,
                       const std::set<std::string>& opponentIDs, const raid::EncounterContext& storedEncounter,
                       const TeamFeedbackList& feedback);

// "Only 3 of your champions can play Clan Boss right now, ..." while the last plan of the
// current mode fields fewer copies than a team. `anyMarkedUnavailable`: some roster row is
// marked not available for the content.
std::optional<std::string> shortRosterMessage(raid::GameContent content, raid::TeamPlanningMode planningMode,
                                              const PlannedRosterSummary& plannedRoster, bool anyMarkedUnavailable);

}  // namespace vq
