// The ability picker sheet: a search field over the ability groups, one row per effect kind
// that toggles it in the finder's own selection at once. The sheet keeps only its search text.
#pragma once

#include <map>
#include <set>
#include <vector>

#include <QString>

#include "catalogue/skill_enums.hpp"
#include "champions/champion_vocabulary.hpp"
#include "champions/list_sheet.hpp"

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace vq {

// Whether a kind shows for the search text: every kind for an empty text, else those whose
// display name contains the text as typed (untrimmed), ignoring letter case.
bool pickerEffectVisible(raid::EffectKind kind, const QString& searchText);
// The groups with at least one visible kind, in the fixed group order.
std::vector<const FinderEffectGroup*> pickerVisibleGroups(const QString& searchText);
// A group's visible kinds, in the group's order.
std::vector<raid::EffectKind> pickerVisibleEffects(const FinderEffectGroup& group, const QString& searchText);

inline const QString kAbilitySearchPrompt = QStringLiteral("Search buffs, debuffs, skills");

// "finderEffectPicker": the search field "abilitySearchField", "Clear selected abilities"
// ("clearSelectedAbilities") while anything is chosen, and a row "finderEffect-<raw value>"
// per kind. Done sits at the leading end.
class FinderEffectPicker : public ListSheet {
    Q_OBJECT
public:
    // `selection` belongs to the finder and must outlive the sheet.
    FinderEffectPicker(std::set<raid::EffectKind>& selection, QWidget* parent);
    QLineEdit* searchField() const { return search_; }
    QAbstractButton* row(raid::EffectKind kind) const;
    // Removes the kind when chosen, else adds it.
    void toggle(raid::EffectKind kind);

Q_SIGNALS:
    // After every toggle and after clearing.
    void selectionChanged();

private:
    void refresh();

    std::set<raid::EffectKind>& selection_;
    QLineEdit* search_;
    ListSection* clearSection_;
    std::map<raid::EffectKind, QAbstractButton*> rows_;
    std::map<raid::EffectKind, QLabel*> checks_;
    std::vector<std::pair<const FinderEffectGroup*, ListSection*>> sections_;
};

}  // namespace vq
