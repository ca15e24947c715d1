// The finder's abilities section, shown once a search is under way: "Looking for" with
// "Clear", then either the chips of the chosen abilities (each removes itself), the add button,
// the match-mode control (from two abilities on) and the target menu — or, while only
// refinements are chosen, "Add abilities". It reads and writes the page's search.
#pragma once

#include <QWidget>

#include "finder/finder_search.hpp"

class QToolButton;

namespace vq {

class FinderAbilitiesSection : public QWidget {
    Q_OBJECT
public:
    // `search` belongs to the page and must outlive the section.
    explicit FinderAbilitiesSection(FinderSearch& search, QWidget* parent = nullptr);
    // Shows the search as it is now.
    void refresh();
    // The target menu's button ("finderTargetMenu"), null while no ability is chosen.
    QToolButton* targetMenu() const { return targetMenu_; }

Q_SIGNALS:
    // A chip, "Clear", the match mode or the target changed the search.
    void searchChanged();
    // "Add ability" or "Add abilities": the page opens the ability picker.
    void addAbilitiesRequested();

private:
    void placeBody();

    FinderSearch& search_;
    QWidget* body_ = nullptr;
    QToolButton* targetMenu_ = nullptr;
};

}  // namespace vq
