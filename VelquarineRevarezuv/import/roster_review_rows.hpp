// The rows of the import review: a scanned card with its crop, title, caption and either a
// selection control or the owned badge; the crop itself (also on the identification sheet);
// and the check of a join, the last row of one screenshot above the first row of the next with
// the choice whether they are the same row.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <QImage>
#include <QPushButton>
#include <QWidget>

#include "import/roster_import_scan_run.hpp"
#include "import/roster_review_text.hpp"
#include "rosterscan/roster_screenshot_stitcher.hpp"
#include "ui/lazy_row_column.hpp"

class QLabel;
class QToolButton;

namespace vq {

class SegmentedControl;

// A card crop `height` points high and 0.8 of that wide, the picture fitted inside; without
// one a grey placeholder with the "photo" symbol. Hidden from accessibility.
class RosterCardCrop : public QWidget {
    Q_OBJECT
public:
    RosterCardCrop(QImage image, qreal height, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    bool hasImage() const { return !image_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    qreal height_;
};

// One card ("reviewCard-<id>"): the open button ("reviewCardOpen-<id>") over the crop and
// texts, then the selection control ("reviewCardSelect-<id>") or the owned badge
// ("reviewCardOwned-<id>").
class RosterReviewCardRow : public QWidget {
    Q_OBJECT
public:
    RosterReviewCardRow(const RosterReviewCardRowModel& model, QImage crop, std::function<void()> onOpen,
                        std::function<void()> onToggle, QWidget* parent = nullptr);
    // Shows a new selection state (the only part of a row a toggle changes).
    void setSelected(bool selected);
    const RosterReviewCardRowModel& model() const { return model_; }
    QLabel* caption() const { return caption_; }

private:
    RosterReviewCardRowModel model_;
    QLabel* caption_;
    QToolButton* select_ = nullptr;
};

// The cards of one list of the review, made only while in view (LazyRowColumn): a review of
// hundreds of cards costs only the rows on screen. Cards of one shape have one height (their
// texts never wrap); each is made from the review's state when it comes into view.
class RosterReviewCardList : public LazyRowColumn {
    Q_OBJECT
public:
    using MakeCard = std::function<RosterReviewCardRow*(std::int64_t cardID)>;
    // In a list section (`asSectionRows`) each card is padded as a section's row, 1 point
    // apart with the hairline between; else the cards are `spacing` apart, unpadded.
    RosterReviewCardList(bool asSectionRows, int spacing, QWidget* parent = nullptr);
    // Replaces every card: `cards` (their state now, for their heights) in order.
    void setCards(const std::vector<RosterReviewCardRowModel>& cards, MakeCard makeCard);
    // The row of a card while it is made, else null.
    RosterReviewCardRow* row(std::int64_t cardID) const;
    // The rows made now.
    const std::map<std::int64_t, RosterReviewCardRow*>& madeCards() const { return made_; }

protected:
    QWidget* makeRow(std::size_t index) override;
    void rowsPlaced() override;
    void paintEvent(QPaintEvent* event) override;

private:
    int cardHeight(const RosterReviewCardRowModel& card);

    bool asSectionRows_;
    int spacing_;
    std::vector<std::int64_t> ids_;
    std::vector<int> heights_;
    std::map<int, int> shapeHeights_;
    MakeCard makeCard_;
    std::map<std::int64_t, RosterReviewCardRow*> made_;
};

// The check of one join ("joinCheck-<next page index>"): the segments "joinSameRow-<n>" and
// "joinDifferentRows-<n>" tell `onKeepSeparate`.
class RosterJoinCheckRow : public QWidget {
    Q_OBJECT
public:
    RosterJoinCheckRow(const RosterImportScanResult& scan, const raid::RosterScreenshotJoin& join, bool keepSeparate,
                       std::function<void(bool)> onKeepSeparate, QWidget* parent = nullptr);
    SegmentedControl* picker() const { return picker_; }

private:
    SegmentedControl* picker_;
};

}  // namespace vq
