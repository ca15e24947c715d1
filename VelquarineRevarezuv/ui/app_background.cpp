#include "ui/app_background.hpp"

#include <algorithm>

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "ui/scroll_anchor.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// Draws the SVG centred in `area` with its aspect kept: covering it (overflow cropped by the
// clip) or fitting inside it.
enum class Scaling { fill, fit };
void drawScaled(QPainter& painter, QSvgRenderer& svg, const QRectF& area, Scaling scaling) {
    const QSizeF native = svg.defaultSize();
    if (native.isEmpty()) return;
    const qreal sx = area.width() / native.width();
    const qreal sy = area.height() / native.height();
    const QSizeF drawn = native * (scaling == Scaling::fill ? std::max(sx, sy) : std::min(sx, sy));
    svg.render(&painter, QRectF(area.center().x() - drawn.width() / 2, area.center().y() - drawn.height() / 2,
                                drawn.width(), drawn.height()));
}

}  // namespace

AppBackground::AppBackground(bool showsWatermark, QWidget* parent) : QWidget(parent), showsWatermark_(showsWatermark) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AppBackground::resizeEvent(QResizeEvent* event) {
    cache_ = {};
    QWidget::resizeEvent(event);
}

void AppBackground::paintEvent(QPaintEvent*) {
    if (cache_.size() != size() * devicePixelRatioF()) {
        cache_ = QPixmap(size() * devicePixelRatioF());
        cache_.setDevicePixelRatio(devicePixelRatioF());
        QPainter p(&cache_);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect area(QPoint(0, 0), size());
        QLinearGradient gradient(area.topLeft(), area.bottomLeft());
        gradient.setColorAt(0, style::backdropTop());
        gradient.setColorAt(1, style::backdropBottom());
        p.fillRect(area, gradient);
        p.setClipRect(area);
        static QSvgRenderer artwork(QStringLiteral(":/images/AppBackground.svg"));
        p.setOpacity(0.55);
        drawScaled(p, artwork, area, Scaling::fill);
        if (showsWatermark_) {
            static QSvgRenderer crest(QStringLiteral(":/images/CrestWatermark.svg"));
            p.setOpacity(0.04);
            const QRectF box(area.width() * 0.05, area.height() * 0.05, area.width() * 0.9, area.height() * 0.9);
            drawScaled(p, crest, box, Scaling::fit);
        }
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, cache_);
}

ScrollPage::ScrollPage(bool showsWatermark, QWidget* parent) : AppBackground(showsWatermark, parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* centring = new QHBoxLayout(content);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* columnWidget = new QWidget;
    columnWidget->setMaximumWidth(style::kPageMaxWidth + 2 * style::kPagePadding);
    column_ = new QVBoxLayout(columnWidget);
    column_->setContentsMargins(style::kPagePadding, style::kPagePadding, style::kPagePadding, style::kPagePadding);
    column_->setSpacing(style::kPageSpacing);
    column_->setAlignment(Qt::AlignTop);
    centring->addStretch(0);
    // As tall as its content: the room a tall window leaves stays below the page instead of
    // being shared out among the page's rows (a card's title grew into a band).
    centring->addWidget(columnWidget, 1, Qt::AlignTop);
    centring->addStretch(0);
    outer->addWidget(backdropScrollArea(content));
}

QScrollArea* backdropScrollArea(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Transparent through the palette: a style sheet here would restyle every widget the
    // area holds, which makes long lists slow to lay out.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);   // setWidget turns it on; the backdrop shows through
    keepAnchorInView(scroll);
    return scroll;
}

}  // namespace vq
