// The sheets the recommendation screen opens that other sections own: the champion profile,
// and team setup's encounter settings, arena opponent picker, enemy team card and battle-record
// sheet. The screen calls them through these makers; the shell hands in the sections' own.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <QWidget>

#include "recommendation/encounter_context.hpp"
#include "recommendations/team_actions.hpp"
#include "ui/app_environment.hpp"

namespace vq {

struct RecommendationSheetMakers {
    // Each opens its sheet over `parent` (window-modal, not blocking) and returns it; the
    // sheet deletes itself when closed.
    std::function<QWidget*(QWidget* parent, const ProfileRequest& request)> profile;
    // `onSave` receives a valid new encounter once; the sheet then closes itself.
    std::function<QWidget*(QWidget* parent, raid::GameContent content, const std::vector<raid::Champion>& roster,
                           const raid::EncounterContext& context,
                           std::function<void(const raid::EncounterContext&)> onSave)>
        encounterSettings;
    // Edits the chosen opponents (at most four) through `onChange`.
    std::function<QWidget*(QWidget* parent, const std::set<std::string>& selection,
                           std::function<void(std::set<std::string>)> onChange)>
        opponentPicker;
    std::function<QWidget*(QWidget* parent, const BattleRecordRequest& request)> battleRecord;
    // The enemy team card of the encounter summary: the chosen enemies, an edit and a clear action.
    std::function<QWidget*(const std::vector<raid::Champion>& enemies, std::function<void()> onEdit,
                           std::function<void()> onClear)>
        opponentCard;
};

// The stand-ins, for every maker: sheets that name what they are for (tests of the screen alone).
RecommendationSheetMakers standInSheetMakers();
// The sections' own sheets: the Find section's champion profile and team setup's sheets and
// enemy team card. `environment` must outlive the makers and their sheets (the application's does).
RecommendationSheetMakers sectionSheetMakers(const AppEnvironment& environment);

}  // namespace vq
