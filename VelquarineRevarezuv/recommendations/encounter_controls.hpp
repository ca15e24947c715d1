// The controls heading the recommendation list, apart from their widgets: which of them the
// encounter summary shows for a content, the readout of the stored battle settings, the
// planning mode card's caption, the one-team-per-key note and the boss affinity chips.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "recommendation/encounter_context.hpp"
#include "recommendation/recommendation_result.hpp"
#include "recommendations/refresh_key.hpp"
#include "store/owned_champion.hpp"

namespace vq {

// The summary's elements, in their order; each shows only when true.
struct EncounterSummaryElements {
    bool dungeonDifficulty = false;    // dragon, ice golem, spider, fire knight
    bool clanBossDifficulty = false;
    bool arenaStrategy = false;        // with the enemy team card below it
    bool affinityPicker = false;       // the contents with a boss affinity
    bool planningMode = false;         // some owned copy is rated Unbuilt
    bool stageLine = false;
    bool hydraLine = false;
    bool playLine = false;
    bool singleCarryButton = false;

    friend bool operator==(const EncounterSummaryElements&, const EncounterSummaryElements&) = default;
};
EncounterSummaryElements encounterSummaryElements(raid::GameContent content,
                                                  const std::vector<std::shared_ptr<OwnedChampion>>& owned,
                                                  const raid::EncounterContext& storedEncounter,
                                                  const raid::RecommendationResult* result);
// Some copy of some row has Unbuilt as its effective rating.
bool rosterHasUnbuiltCopy(const std::vector<std::shared_ptr<OwnedChampion>>& owned);

// "Stage 12".
std::string encounterStageLine(std::int64_t stage);
// "Brutal Hydra · <rotation>", or "… · Rotation not specified".
std::string encounterHydraLine(raid::HydraDifficulty difficulty, const std::string& rotation);
// "Full Auto · 1 explicit copy presets" (the count has no singular).
std::string encounterPlayLine(const raid::EncounterContext& encounter);

// "Ready now", "Plan upgrades".
std::string_view planningModeLabel(raid::TeamPlanningMode mode);
// What the chosen mode does with copies rated Unbuilt; the counts of a summary made for the
// other mode do not count.
std::string planningModeCaption(raid::TeamPlanningMode mode, const PlannedRosterSummary& summary);

// The one-team-per-key note: its explanation, and the shortfall line when fewer teams than keys.
std::string lockNoteExplanation(raid::GameContent content);
std::optional<std::string> lockNoteShortfall(std::int64_t teamCount, std::int64_t keyCount);

// "Magic", "Spirit", "Force", "Void" (the raw value with its first letter capitalised).
std::string affinityChipText(raid::Affinity affinity);
// A click on a chip: clears the selection when the chip is selected, else selects it.
std::optional<raid::Affinity> affinityAfterClick(std::optional<raid::Affinity> selection, raid::Affinity chip);

}  // namespace vq
