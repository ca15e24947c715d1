// The sheet "Rate builds" that the roster's rating prompt opens: one rating menu per copy to
// rate. A chosen rating goes into its row in the shared store at once; "Done" saves the store
// and closes. Until then any other save of the store (a capture landing, another edit) writes
// the ratings as well, and closing the sheet another way leaves them in their rows. A failed
// Done rolls nothing back: the ratings stay for Done to try again.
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

private:
    RosterStore& store_;
    ReadinessRatingSection* section_;
};

}  // namespace vq
