#include "roster/roster_rating_sheet.hpp"

#include <QPushButton>

#include "champions/roster_changes.hpp"

namespace vq {

RosterRatingSheet::RosterRatingSheet(std::vector<RatingTarget> targets, std::shared_ptr<const raid::ChampionDataset> dataset,
                                     RosterStore& store, QWidget* parent)
    : ListSheet(parent, QStringLiteral("Rate builds"), ToolbarPlacement::confirmationAction, [this] { saveAndClose(); }),
      store_(store) {
    setObjectName(QStringLiteral("rosterRatingSheet"));
    section_ = new ReadinessRatingSection(std::move(targets), std::move(dataset), store_, RatingChoices::keptUntilApplied);
    addContent(section_);
}

void RosterRatingSheet::saveAndClose() {
    section_->applyKeptChoices();
    // A failed save takes the ratings out of the shared store again, where any other save would
    // write them; the sheet still holds them for Done to try again.
    if (saveRosterChanges(store_, this, kCouldNotSaveRatings, ratingSaveFailureMessage)) accept();
}

}  // namespace vq
