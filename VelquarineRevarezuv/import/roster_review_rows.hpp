// The rows of the import review: a scanned card with its crop, title, caption and either a
// selection control or the owned badge; the crop itself (also on the identification sheet);
// and the check of a join, the last row of one screenshot above the first row of the next with
// the choice whether they are the same row.
#pragma once

#include <cstdint>
#include <functional>

#include <QImage>
#include <QPushButton>
#include <QWidget>

#include "import/roster_import_scan_run.hpp"
#include "import/roster_review_text.hpp"
#include "rosterscan/roster_screenshot_stitcher.hpp"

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
