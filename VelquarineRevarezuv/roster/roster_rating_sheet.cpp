/*
 * Wires the "Rate builds" sheet's confirmation action to saveAndClose, and hands the targets,
 * dataset and shared store to one ReadinessRatingSection that fills the sheet.
 */
#include "roster/roster_rating_sheet.hpp"

namespace vq {

RosterRatingSheet::RosterRatingSheet(std::vector<RatingTarget> targets, std::shared_ptr<const raid::ChampionDataset> dataset,
                                     RosterStore& store, QWidget* parent)
    : ListSheet(parent, QStringLiteral("Rate builds"), ToolbarPlacement::confirmationAction, [this] { saveAndClose(); }),
      store_(store) {
    setObjectName(QStringLiteral("rosterRatingSheet"));
    section_ = new ReadinessRatingSection(std::move(targets), std::move(dataset), store_);
    addContent(section_);
}

void RosterRatingSheet::saveAndClose() {
    // On a failed save the sheet stays open, so Done can be tapped again with the same ratings.
    if (saveChosenRatings(store_, this)) accept();
}

}  // namespace vq
