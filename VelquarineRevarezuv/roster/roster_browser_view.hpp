// The Roster section's page ("rosterBrowserView"): the owned champions newest first; a search
// of the whole catalogue by name, so a champion not owned yet is added with one click; each
// row's menu (right click, or the menu key) to prefer or remove it; a prompt that opens "Rate
// builds" while owned copies are not rated; the "Local RAID account" card above the list; and
// toolbar buttons for Account & Sync, the screenshot import and the tile legend. Additions and
// removals are confirmed by notices with Undo. Every change is saved to the store at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "roster/roster_browser.hpp"
#include "roster/roster_edits.hpp"
#include "store/roster_store.hpp"
#include "ui/app_environment.hpp"

class QAbstractButton;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QMessageBox;
class QPushButton;
class QScrollArea;

namespace vq {

class ChampionAddedToast;
class ChampionRemovedToast;
class MacRosterSyncView;
class RosterRatingSheet;
class RosterRowList;

class RosterBrowserView : public QWidget {
    Q_OBJECT
public:
    // `env` must outlive the page and carry the SQLite store. `pendingRemoval` shows its
    // removed notice at once (the shell gives none).
    explicit RosterBrowserView(const AppEnvironment& env, std::optional<RosterRemoval> pendingRemoval = std::nullopt,
                               QWidget* parent = nullptr);
    ~RosterBrowserView() override;

    const RosterEditState& state() const { return state_; }
    // The rows listed now.
    const std::vector<RosterBrowserRow>& rows() const { return rows_; }
    QString title() const;

    // The caller's last capture-import failure, shown on the sync card.
    void setImportError(std::optional<std::string> error);
    // Shows the screenshot import while true; closing the import sets it back to false.
    void setShowRosterImport(bool show);
    bool showsRosterImport() const { return importSheet_ != nullptr; }

    // The page's actions, as its controls run them.
    void setSearchText(const QString& text);
    void addChampion(const raid::Champion& champion);
    void togglePreferred(const raid::Champion& champion);
    void removeChampion(const raid::Champion& champion);
    void undoAdd(const raid::Champion& champion);
    void undoRemoval(const RosterRemoval& removal);
    void openRatingSheet();
    void openProfile(const raid::Champion& champion);
    // The row's menu, the list's swipe actions: "Prefer"/"Unprefer" and "Remove"/"Remove all".
    QMenu* rowMenu(const raid::Champion& champion);

    RosterRowList* list() const { return list_; }
    QLineEdit* searchField() const { return search_; }
    MacRosterSyncView* syncCard() const { return syncCard_; }
    ChampionAddedToast* addedToast() const { return addedToast_; }
    ChampionRemovedToast* removedToast() const { return removedToast_; }
    // The sheets while open, else null.
    RosterRatingSheet* ratingSheet() const;
    QDialog* importSheet() const { return importSheet_; }

Q_SIGNALS:
    void showRosterImportChanged(bool shown);

private:
    QWidget* makeToolbar();
    // Reads the roster again (after any change to the store), then shows its rows.
    void rebuild();
    // The rows for the roster read last and the search text.
    void showRows();
    // Shows what the state now holds: the search text, the notices and the alert.
    void reflectState();
    int rowHeight();

    const AppEnvironment& env_;
    RosterStore& store_;
    RosterStore::Observation observation_;
    RosterEditState state_;
    std::string rowsSearchText_;   // the search text the rows were last shown for
    std::vector<std::shared_ptr<OwnedChampion>> owned_;   // newest first
    std::vector<RosterBrowserRow> rows_;
    std::size_t unratedCount_ = 0;   // champions of owned_ with a copy to rate
    std::vector<RatingTarget> ratingTargets_;
    int rowHeight_ = 0;

    QLabel* title_ = nullptr;
    QLineEdit* search_ = nullptr;
    MacRosterSyncView* syncCard_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* empty_ = nullptr;
    QAbstractButton* prompt_ = nullptr;
    QLabel* promptTitle_ = nullptr;
    RosterRowList* list_ = nullptr;
    ChampionAddedToast* addedToast_ = nullptr;
    ChampionRemovedToast* removedToast_ = nullptr;
    QPointer<QMessageBox> alert_;
    QPointer<QDialog> importSheet_;
    QPointer<QDialog> legend_;
    QPointer<RosterRatingSheet> rating_;
};

}  // namespace vq
