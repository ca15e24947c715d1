// The notes around the recommended teams: the hint that a small roster limits them, the
// engine's roster advice, fight tips for the content, the footer that says what the ranking
// assumes, and the heading over the single-carry alternative. Texts and the rules for when
// each shows; the views lay them out (guidance_note_views.hpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/game_content.hpp"
#include "recommendation/recommendation_result.hpp"
#include "recommendation/team_planning_mode.hpp"
#include "recommendations/refresh_key.hpp"

namespace vq {

// The content's team size plus five: below it a roster still makes teams, but few.
std::int64_t rosterHintThreshold(raid::GameContent content);

// The "Working with N champions" hint shows between the team size and the threshold, while
// the last plan belongs to the current planning mode (and so no short-roster message shows).
bool rosterHintShows(raid::GameContent content, raid::TeamPlanningMode planningMode,
                     const PlannedRosterSummary& plannedRoster, bool shortRosterMessageShown);
std::string rosterHintText(std::int64_t fieldableCount);

// The result's roster advice without "roster_too_small", which the short-roster message covers.
std::vector<raid::Reason> shownRosterAdvice(const raid::RecommendationResult& result);

// In order; empty for Clan Boss, Hydra and Arena Defense.
std::vector<std::string> fightTips(raid::GameContent content, raid::DungeonDifficulty dungeonDifficulty,
                                   raid::ArenaStrategy arenaStrategy);

// What the ranking assumes, by content, the planning mode now and whether a team carries a
// Clan Boss assessment.
std::string assumptionNote(raid::GameContent content, raid::TeamPlanningMode planningMode,
                           const raid::RecommendationResult& result);
// The footer under the teams: the tap hint followed directly by the assumption note.
std::string footerText(raid::GameContent content, raid::TeamPlanningMode planningMode,
                       const raid::RecommendationResult& result);

inline constexpr std::string_view kSingleCarryTitle = "Single-carry alternative";
inline constexpr std::string_view kSingleCarryDetail =
    "One carry with extra support. Test Auto timing and survival in game.";

}  // namespace vq
