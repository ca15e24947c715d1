// "Review import": every scanned card before anything in the roster changes. A summary of the
// scan, the one-row joins to settle, the doubtful cards, the cards new to the roster, those
// already owned and the probable empty slots; the user selects, identifies and applies. After
// applying, the same sheet shows the result with Undo.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>

#include "import/roster_import_outcome.hpp"
#include "import/roster_import_review_state.hpp"
#include "import/roster_import_scan_run.hpp"
#include "ui/app_environment.hpp"
#include "ui/navigation.hpp"

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace vq {

class DisclosureGroup;
class RosterCardIdentifyView;
class RosterImportResultView;
class RosterReviewCardList;
class RosterReviewCardRow;

class RosterImportReviewView : public Sheet {
    Q_OBJECT
public:
    // `onApplied` runs when the user is done with an applied import ("Done" on the result).
    // `env` must outlive the sheet.
    RosterImportReviewView(RosterImportScanResult scan, const AppEnvironment& env, std::function<void()> onApplied,
                           QWidget* parent = nullptr);
    ~RosterImportReviewView() override;

    const RosterImportReviewState& state() const { return state_; }
    const std::optional<RosterImportOutcome>& outcome() const { return outcome_; }

    // The review's actions, as its controls run them.
    void toggleSelection(std::int64_t cardID);
    void setAllNewSelected();
    void openIdentification(std::int64_t cardID);
    void setKeepSeparate(bool keepSeparate, std::int64_t nextPageIndex);
    // "Add": applies the selection and saves; a failed save leaves the roster and the review as
    // they were and shows "Couldn’t update roster".
    void applyImport();
    // "Undo import": back to the review, the import taken out of the roster where nobody
    // changed it since; the review says how many changed rows it kept.
    void undoImport();

    // Closing the sheet (Escape) is "Back" while reviewing and "Done" once applied.
    void reject() override;

    QPushButton* addButton() const { return add_; }
    RosterCardIdentifyView* identification() const;
    RosterImportResultView* result() const { return result_; }
    // The row of a card while its list shows it, else null.
    RosterReviewCardRow* cardRow(std::int64_t cardID) const;
    DisclosureGroup* ownedGroup() const { return ownedGroup_; }
    DisclosureGroup* emptySlotGroup() const { return emptyGroup_; }

private:
    QWidget* makeReviewPage();
    // Lays the whole list out again from the state and the roster.
    void rebuild();
    // What one toggle changes: the controls, the select-all button and "Add".
    void updateSelectionViews();
    OwnedCopyCounts ownedCounts() const;
    // The cards of one list, each made as it comes into view.
    RosterReviewCardList* makeCardList(const std::vector<const raid::RosterScanCard*>& cards, const OwnedCopyCounts& owned,
                                       bool asSectionRows);
    void showResult(const RosterImportOutcome& outcome);

    RosterImportScanResult scan_;
    const AppEnvironment& env_;
    RosterStore* store_;
    RosterStore::Observation observation_;
    std::function<void()> onApplied_;
    RosterImportReviewState state_;
    std::optional<RosterImportOutcome> outcome_;
    bool showOwned_ = false;
    bool showEmptySlots_ = false;

    QStackedWidget* stack_;
    QWidget* reviewPage_;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QPushButton* add_ = nullptr;
    QLabel* undoKept_ = nullptr;   // after an undo, the rows it kept and why
    QPushButton* selectAllNew_ = nullptr;
    DisclosureGroup* ownedGroup_ = nullptr;
    DisclosureGroup* emptyGroup_ = nullptr;
    std::vector<QPointer<RosterReviewCardList>> cardLists_;
    QPointer<RosterCardIdentifyView> identify_;
    RosterImportResultView* result_ = nullptr;
};

}  // namespace vq
