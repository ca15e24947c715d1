/*
 * Draws a spinner as a faint ring under a gold 100-degree arc that steps 30 degrees every 60 ms,
 * so twelve steps make a turn. The timer runs only while the widget is shown.
 */
#include "ui/busy_indicator.hpp"

#include <algorithm>

#include <QPainter>

#include "ui/styles.hpp"

namespace vq {

BusyIndicator::BusyIndicator(int diameter, QWidget* parent) : QWidget(parent), diameter_(diameter) {
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TranslucentBackground);
    timer_.setInterval(60);
    connect(&timer_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + 30) % 360;
        update();
    });
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pen = std::max(1.5, diameter_ / 8.0);
    const QRectF box = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    QColor track = style::secondaryText();
    track.setAlphaF(0.25f);
    p.setPen(QPen(track, pen));
    p.drawEllipse(box);
    p.setPen(QPen(style::accentGold(), pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles in sixteenths of a degree. Starting at 90 - angle_ with a negative span,
    // the arc begins at twelve o'clock and sweeps clockwise.
    p.drawArc(box, (90 - angle_) * 16, -100 * 16);
}

void BusyIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_.start();
}

void BusyIndicator::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_.stop();
}

}  // namespace vq
