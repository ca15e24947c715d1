// "Import complete": what an applied import changed, Undo, and the ratings of the copies it
// brought in. Shown by the review in place of its list; "Done" saves the ratings and ends the
// import.
#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "import/roster_import_outcome.hpp"
#include "ui/app_environment.hpp"

class QLabel;
class QPushButton;

namespace vq {

class ReadinessRatingSection;

class RosterImportResultView : public QWidget {
    Q_OBJECT
public:
    RosterImportResultView(RosterImportOutcome outcome, std::shared_ptr<const raid::ChampionDataset> catalogue,
                           RosterStore& store, std::function<void()> onDone, std::function<void()> onUndo,
                           QWidget* parent = nullptr);
    const RosterImportOutcome& outcome() const { return outcome_; }
    // Saves the chosen ratings; then the import ends. A failed save keeps the page and the
    // ratings, and says so ("Couldn’t save ratings").
    void done();
    QPushButton* doneButton() const { return done_; }
    QPushButton* undoButton() const { return undo_; }
    ReadinessRatingSection* ratings() const { return ratings_; }

private:
    RosterImportOutcome outcome_;
    RosterStore& store_;
    std::function<void()> onDone_;
    QPushButton* done_;
    QPushButton* undo_ = nullptr;
    ReadinessRatingSection* ratings_ = nullptr;
};

}  // namespace vq
