// The recommendation screen of one content: the loading view until the first result, then the
// list of notes and teams, with the updating overlay over its top while a later run works; the
// sheets its cards open (swap, champion profile, battle records, encounter settings, arena
// opponents) and the "Couldn't save changes" alert. Its state and the engine runs live in
// RecommendationScreenState; the view only lays that state out.
//
// The rows of the list, top to bottom: the encounter summary ("resultsTop"), the short-roster
// message, Hydra's one-team-per-key note, the left-out lineups, one item per team, "Build
// around your current team" or "Your preferred picks", "Not available", "Your roster", "How
// this fight works", and the footer. The keyboard moves between the member cells with the arrow
// keys; Return opens the focused member's profile and the Menu key its options. A list made
// anew (after a run, "Bring back", "Clear locks") keeps the row the player works in, or the one
// that takes its place, where it stood on the screen, and the focus on a control in view; the
// run after a team was marked as not working then scrolls to the list's top, where the new
// first team and the way back to the team left out stand. A team row is known by its place:
// the card made anew there keeps its build comparison open or closed.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "recommendations/cards/member_cell.hpp"
#include "recommendations/recommendation_screen_state.hpp"
#include "recommendations/team_sheets.hpp"
#include "ui/focus_order.hpp"

class QMessageBox;
class QPropertyAnimation;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace vq {

class RecommendationLoadingView;
class RecommendationUpdatingOverlay;
class TeamResultItem;
class TeamSwapSheet;

class RecommendationView : public QWidget {
    Q_OBJECT
public:
    // The environment's store (with its SQLite store), catalogue and services are required.
    RecommendationView(raid::GameContent content, const AppEnvironment& environment, QWidget* parent = nullptr,
                       RecommendationRunner runner = runRecommendation,
                       RecommendationSheetMakers sheets = standInSheetMakers());
    ~RecommendationView() override;

    RecommendationScreenState& state() { return *state_; }

    // The parts tests and the smoke test look at.
    QWidget* loadingView() const;
    QScrollArea* list() const { return list_; }
    QWidget* updatingOverlay() const;
    const std::vector<TeamResultItem*>& teamItems() const { return items_; }
    TeamSwapSheet* swapSheet() const;
    // Lays the whole list out again from the state (what a completed run does). The rows up to
    // the first team are made at once, the rest one team at a time in later turns of the event
    // loop, so that the window keeps answering while a long result is laid out.
    void rebuildList();
    // Rows of the last rebuild are still to be made.
    bool isListPending() const { return listPending_; }
    // The list is on its way to its top after a run that asked for it (a team left out).
    bool isRevealingTop() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the rows under the header show apart from the result, and what the header shows.
    std::string listInputs() const;
    std::string headerInputs() const;
    QWidget* makeHeaderRow();
    void rebuildHeader();
    void showProgress();
    void placeOverlay();
    void showPersistenceError();
    void scrollTo(QWidget* row);
    // Scrolls the list, in steps, to its header at the top, and gives the focus to `wayBack` (a
    // team's "Bring back") when it will be wholly in view there, else to the first control that
    // will.
    void revealTop(QWidget* wayBack);
    void presentSheets();
    void moveMemberFocus(MemberCell* from, int key);
    // Makes the team item `index` of the list's current generation, then the next one or the
    // rows below the teams.
    void continueList(std::uint64_t generation, std::size_t index);
    void addRowsBelowTeams();
    // `key` names what the row shows, the same in every list made (Build: rowInPlaceOf).
    void addPendingRow(QWidget* row, std::string key);
    // The made rows take the place of the shown ones.
    void finishList();
    // The member cell that took the place of the swapped member; null when it is not shown.
    MemberCell* swappedMemberCell() const;

    AppServices services_;
    RecommendationSheetMakers sheets_;
    std::unique_ptr<RecommendationScreenState> state_;
    QStackedWidget* pages_ = nullptr;
    RecommendationLoadingView* loading_ = nullptr;
    QWidget* results_ = nullptr;
    QScrollArea* list_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    // The rows shown, and those of a rebuild still being made.
    struct ListRows {
        std::vector<QWidget*> rows;
        std::vector<std::string> keys;   // one per row
        std::set<std::string> leftOut;   // the ids of the lineups listed as left out
        QWidget* header = nullptr;
        std::vector<TeamResultItem*> items;
        std::vector<std::vector<MemberCell*>> cellRows;   // the cards' member cells, in list order
    };
    std::vector<QWidget*> shownRows_;
    std::vector<std::string> shownKeys_;
    std::set<std::string> shownLeftOut_;
    QWidget* header_ = nullptr;
    std::vector<TeamResultItem*> items_;
    std::vector<std::vector<MemberCell*>> cellRows_;
    ListRows pending_;
    RecommendationUpdatingOverlay* overlay_ = nullptr;
    QMessageBox* alert_ = nullptr;
    std::string shownListInputs_;
    std::string shownHeaderInputs_;
    std::uint64_t listGeneration_ = 0;
    bool listPending_ = false;
    // A completed run asked for the list's top; done once its list is whole.
    bool revealTopPending_ = false;
    QPointer<QPropertyAnimation> revealAnimation_;
    // The swap applied last, until the list shows it: the focus goes to the member it put in
    // the team, the team index as in SwapRequest.
    struct AppliedSwap {
        std::int64_t teamIndex = 0;
        std::string replacementID;
    };
    std::optional<AppliedSwap> appliedSwap_;
    // The row (by its key) and place of the control that a run disabled while it held the
    // focus; the list holds the focus until that control, or the one in its place, is enabled
    // again.
    std::optional<std::pair<std::string, FocusPlace>> heldFocus_;
    void giveHeldFocusBack();
    // The sheets open now.
    QPointer<TeamSwapSheet> swapSheet_;
    QPointer<QWidget> profileSheet_;
    QPointer<QWidget> battleRecordSheet_;
    QPointer<QWidget> encounterSheet_;
    QPointer<QWidget> opponentSheet_;
};

}  // namespace vq
