#include "roster/roster_rating_sheet.hpp"

#include <QPushButton>

#include "champions/roster_changes.hpp"

namespace vq {

RosterRatingSheet::RosterRatingSheet(std::vector<RatingTarget> targets, std::shared_ptr<const raid::ChampionDataset> dataset,
                                     RosterStore& store, QWidget* parent)
    : ListSheet(parent, QStringLiteral("Rate builds"), ToolbarPlacement::confirmationAction, [this] { saveAndClose(); }),
      store_(store) {
    setObjectName(QStringLiteral("rosterRatingSheet"));
    section_ = new ReadinessRatingSection(std::move(targets), std::move(dataset), store_);
    addContent(section_);
    connect(section_, &ReadinessRatingSection::rated, this, [this] { unsaved_ = true; });
    // However the sheet closes: ratings given up on leave the store context, which every screen
    // saves through, instead of riding along with an unrelated save later.
    connect(this, &QDialog::finished, this, [this] {
        if (!unsaved_) return;
        unsaved_ = false;
        store_.rollback();
    });
}

void RosterRatingSheet::saveAndClose() {
    try {
        store_.save();
    } catch (const std::exception& error) {
        // Not rolled back: the ratings stay for Done to try again.
        showRosterSaveAlert(this, kCouldNotSaveRatings, ratingSaveFailureMessage(error.what()));
        return;
    }
    unsaved_ = false;
    accept();
}

}  // namespace vq
