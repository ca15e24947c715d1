/*
 * Paints a checkbox row by hand, a rounded box beside a title with an optional caption under it,
 * and makes the whole row clickable. textBlockHeight gives the height of the title plus the
 * caption. boxRect centres that block in the contents and sets the box level with the title.
 * sizeHint and paintEvent both build on these, so painting puts the box exactly where boxRect
 * reports it.
 */
#include "ui/toggle_row.hpp"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "ui/styles.hpp"

namespace vq {

namespace {

constexpr int kBoxSide = 18;
constexpr int kBoxSpacing = 10;
constexpr int kCaptionSpacing = 1;
constexpr qreal kBoxRadius = 4.5;
constexpr qreal kDisabledOpacity = 0.4;

QFont captionFont() { return style::font(style::TextStyle::caption); }

}  // namespace

ToggleRow::ToggleRow(const QString& title, QWidget* parent) : QCheckBox(title, parent) {
    setFont(style::font(style::TextStyle::body));
    setCursor(Qt::PointingHandCursor);
    // A click toggles without leaving a focus ring behind; the keyboard still reaches the row.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ToggleRow::setCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    setAccessibleDescription(caption);
    // Adding or removing a caption changes the row's height, so layouts must ask sizeHint again.
    updateGeometry();
    update();
}

int ToggleRow::textBlockHeight() const {
    const int title = fontMetrics().height();
    return caption_.isEmpty() ? title : title + kCaptionSpacing + QFontMetrics(captionFont()).height();
}

QRect ToggleRow::boxRect() const {
    const QRect content = contentsRect();
    // Example: with 40-pixel contents, a 17-pixel title and a 15-pixel caption, the block is 33
    // high and starts 3 down. The title middle is then 11 down, so the 18-pixel box starts 2 down.
    // The max keeps the box from rising above the contents.
    const int blockTop = content.top() + (content.height() - std::max(textBlockHeight(), kBoxSide)) / 2;
    // Level with the title line, whatever the caption under it.
    const int titleMiddle = blockTop + fontMetrics().height() / 2;
    return {content.left(), std::max(content.top(), titleMiddle - kBoxSide / 2), kBoxSide, kBoxSide};
}

QSize ToggleRow::sizeHint() const {
    const QMargins margins = contentsMargins();
    int textWidth = fontMetrics().horizontalAdvance(text());
    if (!caption_.isEmpty()) textWidth = std::max(textWidth, QFontMetrics(captionFont()).horizontalAdvance(caption_));
    const int height = std::max(textBlockHeight(), kBoxSide) + 4;
    return {margins.left() + kBoxSide + kBoxSpacing + textWidth + margins.right(), margins.top() + height + margins.bottom()};
}

// Layouts ask for the full width. If the row gets less anyway, paintEvent elides the title and the
// caption.
QSize ToggleRow::minimumSizeHint() const { return sizeHint(); }

// Any point of the row counts as a click on the button, caption and gaps included.
bool ToggleRow::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void ToggleRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    // Inset by half the 1.5-pixel pen, so the outline stays inside the 18-pixel box instead of
    // being clipped.
    const QRectF box = QRectF(boxRect()).adjusted(0.75, 0.75, -0.75, -0.75);

    // save/restore limits the disabled opacity to the box. The caption is dimmed through its own
    // colour's alpha, and the title through the Disabled palette group.
    painter.save();
    if (!enabled) painter.setOpacity(kDisabledOpacity);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(style::accentGold());
        painter.drawRoundedRect(box, kBoxRadius, kBoxRadius);
        QPainterPath tick;
        // The tick points are fractions of the box's size, so the tick scales with the box.
        tick.moveTo(box.left() + box.width() * 0.24, box.top() + box.height() * 0.53);
        tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.72);
        tick.lineTo(box.left() + box.width() * 0.77, box.top() + box.height() * 0.31);
        painter.setPen(QPen(style::raisedButtonText(), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        // A light outline on a faint fill: the dark panels show it as clearly as the tick.
        painter.setBrush(QColor(255, 255, 255, underMouse() && enabled ? 34 : 16));
        painter.setPen(QPen(QColor(255, 255, 255, 190), 1.5));
        painter.drawRoundedRect(box, kBoxRadius, kBoxRadius);
    }
    painter.restore();

    const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
    const QRect content = contentsRect();
    const int textLeft = boxRect().right() + 1 + kBoxSpacing;
    const int titleHeight = fontMetrics().height();
    // Centred on the box's middle, which boxRect already placed at the title's middle.
    const int titleTop = boxRect().center().y() - titleHeight / 2;
    const QRect titleRect(textLeft, titleTop, content.right() - textLeft + 1, titleHeight);
    painter.setFont(font());
    painter.setPen(palette().color(group, QPalette::WindowText));
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, titleRect.width()));
    if (!caption_.isEmpty()) {
        const QFontMetrics captionMetrics(captionFont());
        const QRect captionRect(textLeft, titleRect.bottom() + 1 + kCaptionSpacing, titleRect.width(), captionMetrics.height());
        QColor color = style::secondaryText();
        if (!enabled) color.setAlphaF(color.alphaF() * float(kDisabledOpacity));
        painter.setFont(captionFont());
        painter.setPen(color);
        painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter,
                         captionMetrics.elidedText(caption_, Qt::ElideRight, captionRect.width()));
    }
}

}  // namespace vq
