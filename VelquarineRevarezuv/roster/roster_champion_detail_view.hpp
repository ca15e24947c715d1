// The sheet "Champion details": one owned champion's copies, a build rating per copy, "Prefer
// when it fits", the contents it is locked into every team for, and the builds captured for
// each copy in the latest capture. Changes stay in the sheet until Save, which writes them into
// the row and saves the store once; Cancel writes nothing. A failed save rolls the store back,
// shows "Couldn't update roster" and keeps the sheet open with what the user chose. When the
// row leaves the store (another program removed it) the sheet empties and stays so until it is
// closed; a Save pressed before the removal was taken in says it could not write.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "catalogue/champion.hpp"
#include "champions/list_sheet.hpp"
#include "roster/roster_copy_draft.hpp"
#include "store/roster_store.hpp"
#include "ui/app_environment.hpp"
#include "ui/toggle_row.hpp"

class QComboBox;
class QLabel;
class QSpinBox;

namespace vq {

// The message of "Couldn't update roster" when Save finds the row gone.
inline constexpr std::string_view kRosterRowGoneSentence =
    "This champion is no longer in your roster. Your changes were not saved.";

class RosterChampionDetailView : public ListSheet {
    Q_OBJECT
public:
    // `row` is the store's live row of the champion; `env` must outlive the sheet.
    RosterChampionDetailView(const raid::Champion& champion, std::shared_ptr<OwnedChampion> row,
                             const AppEnvironment& env, QWidget* parent);
    ~RosterChampionDetailView() override;

    const RosterCopyDraft& copies() const { return copies_; }
    bool isPreferred() const { return isPreferred_; }
    const std::set<raid::GameContent>& lockedContents() const { return lockedContents_; }

    // The controls' actions.
    void setCopyCount(std::int64_t count);
    void setRating(std::int64_t copy, BuildReadiness readiness);
    void setPreferred(bool preferred);
    void setLocked(raid::GameContent content, bool locked);
    // "Save": writes the sheet's state and saves; closes on success.
    void saveChanges();

    QSpinBox* copiesStepper() const { return stepper_; }
    // Copy `copy`'s rating menu; null beyond the shown copies.
    QComboBox* ratingPicker(std::int64_t copy) const;
    ToggleRow* lockToggle(raid::GameContent content) const { return lockToggles_.at(content); }

private:
    void showCopies();
    void showLocks();
    // Whether the store still holds the row this sheet edits.
    bool holdsRow() const;
    // Follows the store: the lock rows, or an empty sheet once the row is gone.
    void followStore();

    raid::Champion champion_;
    std::shared_ptr<OwnedChampion> row_;
    RosterStore& store_;
    RosterStore::Observation observation_;
    RosterCopyDraft copies_;
    bool isPreferred_;
    std::set<raid::GameContent> lockedContents_;

    QSpinBox* stepper_ = nullptr;
    QLabel* copiesFootnote_ = nullptr;
    ListSection* readiness_ = nullptr;
    std::vector<QComboBox*> pickers_;
    std::map<raid::GameContent, ToggleRow*> lockToggles_;
    bool rowGone_ = false;
};

// Opens the sheet over `parent` (window-modal, not blocking); it deletes itself when closed.
// The champion profile's "Edit roster settings" calls it through the environment's hook.
QDialog* openRosterChampionDetail(QWidget* parent, const AppEnvironment& env, const raid::Champion& champion,
                                  std::shared_ptr<OwnedChampion> row);

}  // namespace vq
