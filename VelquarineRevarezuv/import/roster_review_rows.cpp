/*
 * Builds the widgets for the review's card lists and join checks. A card row shows a rounded crop
 * of the card beside its title and caption, with either a selection toggle or an "owned" badge.
 * Rows report opens and toggles through callbacks and only show a new selection once the review
 * calls setSelected. The card list builds rows lazily: it measures one sample row per combination
 * of features, caches those heights, creates rows through the review's factory only when they are
 * placed, and keeps a map from card ID to each row currently built. A join check sets the last row
 * of one screenshot above the first row of the next, with a Same row / Different rows picker that
 * reports the choice.
 */
#include "import/roster_review_rows.hpp"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "champions/champion_vocabulary.hpp"
#include "champions/list_sheet.hpp"
#include "ui/brand_panels.hpp"
#include "ui/icons.hpp"
#include "ui/segmented_control.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// Crops are 0.8 as wide as they are tall: the 56-pixel row crop draws at 45 × 56, the 40-pixel
// join crop at 32 × 40.
constexpr qreal kReviewCropRadius = 6;
constexpr qreal kReviewRowCropHeight = 56;
constexpr qreal kJoinStripCropHeight = 40;

// White at alpha 26 of 255, about 10 percent, drawn over the background.
QColor reviewQuaternaryFill() { return QColor(255, 255, 255, 26); }

// The card's whole leading part as one flat button: a button with a child layout takes its
// size from that layout.
class ReviewCardOpenButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // Without these overrides the button would size itself from its empty text and ignore the crop
    // and labels laid out inside it.
    QSize sizeHint() const override { return layout() ? layout()->totalSizeHint() : QPushButton::sizeHint(); }
    QSize minimumSizeHint() const override {
        return layout() ? layout()->totalMinimumSize() : QPushButton::minimumSizeHint();
    }
};

// Sets the icon, the accessible name and the checked state together, so all three always agree.
void showReviewSelection(QToolButton* button, bool selected) {
    button->setIcon(symbolPixmap(selected ? "checkmark.circle.fill" : "circle", 26,
                                 selected ? tintColor(EffectTint::green) : style::secondaryText(),
                                 button->devicePixelRatioF()));
    button->setAccessibleName(selected ? QStringLiteral("Selected") : QStringLiteral("Not selected"));
    button->setChecked(selected);
}

// One strip of a join check: its text above one crop per read, a single accessibility element.
QWidget* joinStrip(const QString& text, const std::vector<raid::RosterScanCellRead>& reads,
                   const RosterImportScanResult& scan) {
    auto* strip = new QWidget;
    strip->setAccessibleName(text);
    auto* column = new QVBoxLayout(strip);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(makeText(text, style::TextStyle::caption2, style::secondaryText()));
    auto* crops = new QHBoxLayout;
    crops->setSpacing(3);
    for (const raid::RosterScanCellRead& read : reads)
        crops->addWidget(new RosterCardCrop(scan.rowCrop(raid::RosterCellKey{read.page, read.row, read.column}),
                                            kJoinStripCropHeight));
    crops->addStretch(1);
    column->addLayout(crops);
    return strip;
}

}  // namespace

RosterCardCrop::RosterCardCrop(QImage image, qreal height, QWidget* parent)
    : QWidget(parent), image_(std::move(image)), height_(height) {
    // A fixed size, so layouts neither stretch nor squeeze the crop; the size does not depend on
    // the image, even a null one.
    setFixedSize(sizeHint());
    // The crop is not named for assistive technology: the strip or row around it carries the text.
    setAccessibleName({});
    setFocusPolicy(Qt::NoFocus);
}

QSize RosterCardCrop::sizeHint() const { return {qRound(height_ * 0.8), qRound(height_)}; }

void RosterCardCrop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF frame(0, 0, height_ * 0.8, height_);
    QPainterPath clip;
    clip.addRoundedRect(frame, kReviewCropRadius, kReviewCropRadius);
    painter.setClipPath(clip);
    // With no image, the crop shows a tinted placeholder with a photo symbol at 35 percent of the
    // height, which is 20 pixels for a 56-pixel crop.
    if (image_.isNull()) {
        painter.fillPath(clip, reviewQuaternaryFill());
        const int symbol = qRound(height_ * 0.35);
        painter.drawPixmap(QRectF(frame.center().x() - symbol / 2.0, frame.center().y() - symbol / 2.0, symbol, symbol),
                           symbolPixmap("photo", symbol, style::secondaryText(), devicePixelRatioF()), QRectF());
        return;
    }
    // Fits the image inside the frame without distortion and centres it, and the clip path rounds
    // its corners. For example, a 100 × 100 crop in a 44.8 × 56 frame draws at 44.8 × 44.8, about
    // 5.6 pixels from the top and bottom.
    QSizeF fitted = QSizeF(image_.size()).scaled(frame.size(), Qt::KeepAspectRatio);
    const QRectF target(frame.center().x() - fitted.width() / 2, frame.center().y() - fitted.height() / 2,
                        fitted.width(), fitted.height());
    painter.drawImage(target, image_);
}

RosterReviewCardRow::RosterReviewCardRow(const RosterReviewCardRowModel& model, QImage crop,
                                         std::function<void()> onOpen, std::function<void()> onToggle, QWidget* parent)
    : QWidget(parent), model_(model) {
    const QString id = QString::number(model.cardID);
    setObjectName(QStringLiteral("reviewCard-") + id);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);

    auto* open = new ReviewCardOpenButton;
    open->setObjectName(QStringLiteral("reviewCardOpen-") + id);
    open->setFlat(true);
    open->setCursor(Qt::PointingHandCursor);
    open->setAccessibleDescription(QStringLiteral("Shows this card with its closest matches"));
    open->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; text-align: left; }"));
    auto* label = new QHBoxLayout(open);
    label->setContentsMargins(0, 0, 0, 0);
    label->setSpacing(10);
    label->addWidget(new RosterCardCrop(std::move(crop), kReviewRowCropHeight));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The title is dimmed when the card has no champion.
    auto* title = makeText(model.title, style::TextStyle::body, model.champion ? style::primaryText() : style::secondaryText(),
                           QFont::Medium);
    title->setObjectName(QStringLiteral("reviewCardTitle"));
    title->setWordWrap(false);
    texts->addWidget(title);
    // Kept as a member and drawn in the warning colour when the card needs attention.
    caption_ = makeText(model.caption, style::TextStyle::caption,
                        model.needsAttention ? style::warningText() : style::secondaryText());
    caption_->setObjectName(QStringLiteral("reviewCardCaption"));
    texts->addWidget(caption_);
    // Only cards that can be selected get the "On your roster" line; cards that cannot be selected
    // show the badge at the end of the row instead.
    if (model.ownedCopies && model.isSelectable) {
        auto* owned = new SymbolLabel("checkmark.circle", onYourRosterText(*model.ownedCopies), style::secondaryText(),
                                      style::font(style::TextStyle::caption2, QFont::DemiBold), style::secondaryText());
        owned->setObjectName(QStringLiteral("reviewCardOnYourRoster"));
        texts->addWidget(owned);
    }
    texts->addStretch(1);
    label->addLayout(texts, 1);
    // Clicks on the crop and labels pass through to the button, so the whole leading part opens
    // the card.
    for (QWidget* child : open->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(open, &QPushButton::clicked, this, [onOpen = std::move(onOpen)] {
        if (onOpen) onOpen();
    });
    line->addWidget(open, 1);

    // Selectable cards get the toggle; the rest get the owned badge.
    if (model.isSelectable) {
        select_ = new QToolButton;
        select_->setObjectName(QStringLiteral("reviewCardSelect-") + id);
        select_->setCheckable(true);
        select_->setAutoRaise(true);
        select_->setCursor(Qt::PointingHandCursor);
        select_->setIconSize(QSize(26, 26));
        select_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        showReviewSelection(select_, model.isSelected);
        // The review decides: a card without a champion opens its identification instead.
        connect(select_, &QToolButton::clicked, this, [this, onToggle = std::move(onToggle)] {
            // A checkable button flips its own checked state when clicked. Redrawing from the
            // stored model puts it back, so the row keeps showing the old selection until the
            // review calls setSelected.
            showReviewSelection(select_, model_.isSelected);
            if (onToggle) onToggle();
        });
        line->addWidget(select_);
    } else {
        auto* badge = new QLabel(onRosterBadgeText(model.ownedCopies));
        badge->setObjectName(QStringLiteral("reviewCardOwned-") + id);
        badge->setFont(style::font(style::TextStyle::caption, QFont::DemiBold));
        badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(255, 255, 255, 26);"
                                            " border-radius: 8px; padding: 4px 8px; }")
                                 .arg(style::secondaryText().name(QColor::HexArgb)));
        // Centred at its own height, its text and padding: a label the row may stretch takes
        // the height of the card crop beside it.
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The style sheet's padding reads as a frame to the label, which then indents its text
        // by half an x more; the padding alone is the badge's space at the sides.
        badge->setIndent(0);
        // Fixed in size and vertically centred beside the crop.
        line->addWidget(badge, 0, Qt::AlignVCenter);
    }
}

// Updates the stored model in every case, but redraws only when the row has a toggle.
void RosterReviewCardRow::setSelected(bool selected) {
    model_.isSelected = selected;
    if (select_) showReviewSelection(select_, selected);
}

// Section rows are forced to a 1-pixel gap, which is exactly where paintEvent draws each hairline.
RosterReviewCardList::RosterReviewCardList(bool asSectionRows, int spacing, QWidget* parent)
    : LazyRowColumn(parent), asSectionRows_(asSectionRows), spacing_(asSectionRows ? 1 : spacing) {
    setObjectName(QStringLiteral("reviewCardList"));
    // A list section pads the rows it holds itself; this one pads each card instead.
    setProperty("vqListRowButton", true);
}

// The map of built rows is cleared first, because those rows belonged to the previous cards.
// Heights are measured up front so the column can place every row before any of them is built.
void RosterReviewCardList::setCards(const std::vector<RosterReviewCardRowModel>& cards, MakeCard makeCard) {
    made_.clear();
    makeCard_ = std::move(makeCard);
    ids_.clear();
    heights_.clear();
    for (const RosterReviewCardRowModel& card : cards) {
        ids_.push_back(card.cardID);
        heights_.push_back(cardHeight(card));
    }
    setRowHeights(heights_, spacing_);
    update();
}

// Cards that share a shape share a height, so one sample is built per shape. For example, an
// owned, selectable card with both texts is shape 1 | 2 = 3, while a card that cannot be selected
// and has an empty caption is shape 4. The cache outlives setCards.
int RosterReviewCardList::cardHeight(const RosterReviewCardRowModel& card) {
    // What decides a card's height: the "On your roster" line, the control at its end, and
    // whether its title and caption hold a line.
    const int shape = (card.ownedCopies && card.isSelectable ? 1 : 0) | (card.isSelectable ? 2 : 0) |
                      (card.caption.isEmpty() ? 4 : 0) | (card.title.isEmpty() ? 8 : 0);
    if (const auto known = shapeHeights_.find(shape); known != shapeHeights_.end()) return known->second;
    // A throwaway row with no image and no callbacks: the crop's size is fixed, so its height
    // matches the real row's.
    RosterReviewCardRow sample(card, QImage(), {}, {});
    // The same margins makeRow gives, so the measured height matches the row that is actually
    // placed.
    if (asSectionRows_) sample.setContentsMargins(ListSection::rowPadding());
    const int height = sample.sizeHint().height();
    shapeHeights_.emplace(shape, height);
    return height;
}

QWidget* RosterReviewCardList::makeRow(std::size_t index) {
    // The review's factory builds the row for the card at this position, looked up by its ID.
    RosterReviewCardRow* row = makeCard_(ids_[index]);
    if (asSectionRows_) row->setContentsMargins(ListSection::rowPadding());
    return row;
}

void RosterReviewCardList::rowsPlaced() {
    made_.clear();
    // Rebuilt from the rows the column currently holds, so row() returns nullptr for any card
    // scrolled out of being built.
    for (const auto& [index, row] : madeRows()) made_.emplace(ids_[index], static_cast<RosterReviewCardRow*>(row));
}

RosterReviewCardRow* RosterReviewCardList::row(std::int64_t cardID) const {
    const auto found = made_.find(cardID);
    return found == made_.end() ? nullptr : found->second;
}

// Hairlines are drawn only between section rows, never after the last one, and only within the
// damaged area. For example, heights 70, 70, 70 with the 1-pixel gap give lines at y = 70 and y =
// 141, each inset by the row padding.
void RosterReviewCardList::paintEvent(QPaintEvent* event) {
    if (!asSectionRows_) return;
    QPainter painter(this);
    const int inset = ListSection::rowPadding().left();
    int top = 0;
    for (std::size_t i = 0; i + 1 < heights_.size() && top <= event->rect().bottom(); ++i) {
        top += heights_[i] + spacing_;
        if (top > event->rect().top()) painter.fillRect(QRect(inset, top - 1, width() - inset, 1), ListSection::hairlineColor());
    }
}

RosterJoinCheckRow::RosterJoinCheckRow(const RosterImportScanResult& scan, const raid::RosterScreenshotJoin& join,
                                       bool keepSeparate, std::function<void(bool)> onKeepSeparate, QWidget* parent)
    : QWidget(parent) {
    const QString next = QString::number(join.nextPageIndex);
    setObjectName(QStringLiteral("joinCheck-") + next);
    const raid::RosterImportReviewData& data = *scan.data;
    // The page indexes are turned into the screenshot numbers shown to the player.
    const std::int64_t a = data.screenshotNumber(join.previousPageIndex);
    const std::int64_t b = data.screenshotNumber(join.nextPageIndex);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(10);
    column->addWidget(makeText(joinCheckTitle(a, b), style::TextStyle::subheadline, style::primaryText(), QFont::DemiBold));

    auto* strips = new QWidget;
    auto* stripColumn = new QVBoxLayout(strips);
    stripColumn->setContentsMargins(0, 0, 0, 0);
    stripColumn->setSpacing(6);
    // The strip labelled with the first screenshot's last row takes rowReads(..., true) of the
    // previous page; the strip for the next screenshot's first row takes rowReads(..., false).
    stripColumn->addWidget(joinStrip(joinLastRowText(a), data.rowReads(join.previousPageIndex, true), scan));
    stripColumn->addWidget(joinStrip(joinFirstRowText(b), data.rowReads(join.nextPageIndex, false), scan));
    auto* scroll = new QScrollArea;
    scroll->setWidget(strips);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Fixed to the strips' height plus 14 pixels, leaving room for the horizontal scroll bar when
    // the crops overflow; the vertical bar is always off.
    scroll->setFixedHeight(strips->sizeHint().height() + 14);
    column->addWidget(scroll);

    picker_ = new SegmentedControl(QStringLiteral("These rows are"), {QStringLiteral("Same row"), QStringLiteral("Different rows")},
                                   {QStringLiteral("joinSameRow-") + next, QStringLiteral("joinDifferentRows-") + next});
    // Index 1, "Different rows", stands for keeping the screenshots separate, and index 0 for
    // "Same row".
    picker_->setCurrentIndex(keepSeparate ? 1 : 0);
    column->addWidget(picker_);
    auto* note = makeText(joinCheckNote(keepSeparate), style::TextStyle::caption, style::secondaryText());
    note->setObjectName(QStringLiteral("joinCheckNote"));
    column->addWidget(note);
    // Reports index 1 as keep-separate = true and index 0 as false; an empty callback is skipped.
    connect(picker_, &SegmentedControl::currentIndexChanged, this,
            [onKeepSeparate = std::move(onKeepSeparate)](int index) {
                if (onKeepSeparate) onKeepSeparate(index == 1);
            });
}

}  // namespace vq
