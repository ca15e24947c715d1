// The sheet "Rate builds" that the roster's rating prompt opens: one rating menu per copy to
// rate. The sheet keeps the chosen ratings to itself until "Done", which writes them into their
// rows and saves the store; the store is shared by every screen, so a save made elsewhere
// meanwhile (a capture landing, another edit) never writes them, and a sheet closed without a
// successful Done leaves nothing behind. A failed Done keeps every choice for Done to try again.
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
