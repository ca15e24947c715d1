// The sheets the recommendation screen opens that other sections own: the champion profile,
// and team setup's encounter settings, arena opponent picker, enemy team card and battle-record
// sheet. The screen calls them through these makers; whoever builds a sheet hands in its
// maker (the shell, where every section is known). Until a section lands, its stand-in serves:
// a sheet that names what it is for (the profile: the champion's name and the team context).
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <QWidget>

#include "recommendation/encounter_context.hpp"
#include "recommendations/team_actions.hpp"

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

// The stand-ins, for every maker.
RecommendationSheetMakers standInSheetMakers();

}  // namespace vq
