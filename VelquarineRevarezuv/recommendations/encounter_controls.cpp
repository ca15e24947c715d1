/*
 * Pure functions behind the recommendation header. They decide which summary elements show for a
 * content, the owned roster, the stored encounter and an optional result, and they build the
 * strings those elements display. Nothing here touches a widget, so the view builds its widgets
 * from these results and the tests call the functions directly. Capitalised names come from an
 * enum's raw value with its first letter shifted to upper case.
 */
#include "recommendations/encounter_controls.hpp"

#include <algorithm>

namespace vq {

// Returns true as soon as any copy of any row has Unbuilt as its effective readiness. An empty
// roster gives false.
bool rosterHasUnbuiltCopy(const std::vector<std::shared_ptr<OwnedChampion>>& owned) {
    return std::any_of(owned.begin(), owned.end(), [](const auto& row) {
        const auto ratings = row->effectiveReadinessByCopy();
        return std::find(ratings.begin(), ratings.end(), BuildReadiness::unbuilt) != ratings.end();
    });
}

EncounterSummaryElements encounterSummaryElements(raid::GameContent content,
                                                  const std::vector<std::shared_ptr<OwnedChampion>>& owned,
                                                  const raid::EncounterContext& storedEncounter,
                                                  const raid::RecommendationResult* result) {
    EncounterSummaryElements shown;
    shown.dungeonDifficulty = raid::hasDungeonDifficulty(content);
    shown.clanBossDifficulty = content == raid::GameContent::clanBoss;
    shown.arenaStrategy = content == raid::GameContent::arenaOffense;
    shown.affinityPicker = raid::hasBossAffinity(content);
    // The planning mode card depends on the whole roster, not on the content.
    shown.planningMode = rosterHasUnbuiltCopy(owned);
    shown.stageLine = storedEncounter.stage.has_value();
    shown.hydraLine = storedEncounter.hydraDifficulty.has_value();
    // The play line is hidden only when play is Full Auto with no presets; either a manual setting
    // or a single preset shows it.
    shown.playLine = !storedEncounter.fullAuto || !storedEncounter.presets.empty();
    // A null result, meaning no run has finished, hides the button.
    shown.singleCarryButton = result && result->singleCarryAlternative.has_value();
    return shown;
}

std::string encounterStageLine(std::int64_t stage) { return "Stage " + std::to_string(stage); }

std::string encounterHydraLine(raid::HydraDifficulty difficulty, const std::string& rotation) {
    std::string name(raid::rawValue(difficulty));
    // The first letter is shifted from lower to upper case by arithmetic: "brutal" becomes
    // "Brutal".
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    // An empty rotation shows a fixed placeholder instead of a trailing separator.
    return name + " Hydra \u00b7 " + (rotation.empty() ? std::string("Rotation not specified") : rotation);
}

std::string encounterPlayLine(const raid::EncounterContext& encounter) {
    // The count always takes the plural, including 0 and 1.
    return std::string(encounter.fullAuto ? "Full Auto" : "Manual play") + " \u00b7 " +
           std::to_string(encounter.presets.size()) + " explicit copy presets";
}

std::string_view planningModeLabel(raid::TeamPlanningMode mode) {
    return mode == raid::TeamPlanningMode::readyNow ? "Ready now" : "Plan upgrades";
}

std::string planningModeCaption(raid::TeamPlanningMode mode, const PlannedRosterSummary& summary) {
    // Plan upgrades ignores the summary entirely.
    if (mode == raid::TeamPlanningMode::planUpgrades)
        return "Counts Unbuilt champions as if they were built, and marks the ones a team needs built.";
    // Counts from a summary made for the other mode are treated as 0, which falls through to the
    // generic word "champions".
    const bool current = summary.mode == mode;
    const std::int64_t champions = current ? summary.excludedChampionCount : 0;
    const std::int64_t duplicates = current ? summary.excludedDuplicateCount : 0;
    std::vector<std::string> parts;
    // Each count is named only when it is at least 1. For example, 3 and 2 give "3 champions and 2
    // duplicates", while 0 and 1 give "1 duplicate".
    if (champions >= 1) parts.push_back(std::to_string(champions) + (champions == 1 ? " champion" : " champions"));
    if (duplicates >= 1) parts.push_back(std::to_string(duplicates) + (duplicates == 1 ? " duplicate" : " duplicates"));
    std::string phrase = parts.empty() ? std::string("champions") : parts.front();
    if (parts.size() == 2) phrase += " and " + parts.back();
    return "Leaves out " + phrase + " you rated Unbuilt, unless you locked them.";
}

std::string lockNoteExplanation(raid::GameContent content) {
    return "Each champion can fight " + std::string(raid::title(content)) +
           " once per week, so these teams share no champions. Use Key 1's team first.";
}

std::optional<std::string> lockNoteShortfall(std::int64_t teamCount, std::int64_t keyCount) {
    // Equal counts give no shortfall line; only fewer teams than keys does.
    if (teamCount >= keyCount) return std::nullopt;
    return "Your roster covers " + std::to_string(teamCount) + " of " + std::to_string(keyCount) +
           " keys. Add more champions to field a team for every key.";
}

std::string affinityChipText(raid::Affinity affinity) {
    std::string text(raid::rawValue(affinity));
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::optional<raid::Affinity> affinityAfterClick(std::optional<raid::Affinity> selection, raid::Affinity chip) {
    // Clicking the chip that is already selected clears the selection; clicking any other chip
    // replaces it.
    if (selection == chip) return std::nullopt;
    return chip;
}

}  // namespace vq
