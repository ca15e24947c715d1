// The sheet "Rate builds" that the roster's rating prompt opens: one rating menu per copy to
// rate. Each choice is written into its row at once; "Done" saves the store. A failed save keeps
// every chosen rating for Done to try again; a sheet closed without a successful save takes
// its unsaved ratings back out of the store, so no later save elsewhere writes them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "champions/list_sheet.hpp"
#include "champions/readiness_rating.hpp"
#include "store/roster_store.hpp"

namespace vq {

class RosterRatingSheet : public ListSheet {
    Q_OBJECT
public:
    RosterRatingSheet(std::vector<RatingTarget> targets, std::shared_ptr<const raid::ChampionDataset> dataset,
                      RosterStore& store, QWidget* parent);
    ReadinessRatingSection* section() const { return section_; }
    // "Done": saves; closes the sheet when the save went through.
    void saveAndClose();
    // Ratings chosen here that no save has written yet.
    bool hasUnsavedRatings() const { return unsaved_; }

private:
    RosterStore& store_;
    ReadinessRatingSection* section_;
    bool unsaved_ = false;
};

}  // namespace vq
