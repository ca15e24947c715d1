// The finder's abilities section, shown once a search is under way: "Looking for" with
// "Clear", then either the chips of the chosen abilities (each removes itself), the add button,
// the match-mode control (from two abilities on) and the target menu — or, while only
// refinements are chosen, "Add abilities". It reads and writes the page's search. Its
// controls live as long as the section: showing the search anew only adds and removes the
// chips of abilities that came or went, so a menu held open or a control with the focus stays.
#pragma once

#include <map>
#include <vector>

#include <QWidget>

#include "finder/finder_search.hpp"

class QAction;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace vq {

class SegmentedControl;

class FinderAbilitiesSection : public QWidget {
    Q_OBJECT
public:
    // `search` belongs to the page and must outlive the section.
    explicit FinderAbilitiesSection(FinderSearch& search, QWidget* parent = nullptr);
    // Shows the search as it is now.
    void refresh();
    // The target menu's button ("finderTargetMenu"), hidden while no ability is chosen.
    QToolButton* targetMenu() const { return targetMenu_; }
    // The chip of a chosen ability, else null.
    QPushButton* chip(raid::EffectKind kind) const;
    // The button that adds abilities as the search now shows it: the round one beside the chips,
    // or "Add abilities" while none is chosen.
    QPushButton* addButton() const;

Q_SIGNALS:
    // A chip, "Clear", the match mode or the target changed the search.
    void searchChanged();
    // "Add ability" or "Add abilities": the page opens the ability picker.
    void addAbilitiesRequested();

private:
    QWidget* makeChosenControls();
    QToolButton* makeTargetMenu();
    void showChips(const std::vector<raid::EffectKind>& order);

    FinderSearch& search_;
    QPushButton* addAbilities_ = nullptr;
    QWidget* chosen_ = nullptr;   // the chips row, the match mode and the target menu
    QScrollArea* strip_ = nullptr;
    QHBoxLayout* chipRow_ = nullptr;
    QPushButton* addAbility_ = nullptr;
    std::map<raid::EffectKind, QPushButton*> chips_;
    std::vector<raid::EffectKind> chipOrder_;
    SegmentedControl* matchMode_ = nullptr;
    QToolButton* targetMenu_ = nullptr;
    std::map<raid::ChampionFinderTarget, QAction*> targetItems_;
};

}  // namespace vq
