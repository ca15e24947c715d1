/*
 * Draws a rounded gold push button that sinks when pressed: one progress value, from 0 at rest to
 * 1 pressed, drives its shrink, shadow and darkening. Press and release start a short eased
 * animation toward the new state, and a shared reduce-motion flag makes the change immediate and
 * drops the shrink. Room below the shape holds the shadow, and only clicks inside the rounded
 * shape count.
 */
#include "ui/raised_gold_button.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "ui/icons.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {
// One flag for every button, set through setReduceMotion and read at each press and paint.
bool gReduceMotion = false;
constexpr int kMinHeight = 50;
constexpr int kSidePadding = 16;
constexpr qreal kRadius = 14;
constexpr int kShadowRoom = 6;   // below the shape, for the resting shadow
constexpr int kPressMilliseconds = 120;

qreal pressMix(qreal from, qreal to, qreal t) { return from + (to - from) * t; }

// The toolkit's brightness: the same amount added to each channel.
QColor pressBrightened(const QColor& c, qreal amount) {
    // Each channel is clamped to 0..1 after the shift, so darkening black or brightening white
    // stays in range.
    auto channel = [amount](float v) { return float(qBound(0.0, v + amount, 1.0)); };
    return QColor::fromRgbF(channel(c.redF()), channel(c.greenF()), channel(c.blueF()), c.alphaF());
}
}  // namespace

void RaisedGoldButton::setReduceMotion(bool on) { gReduceMotion = on; }

RaisedGoldButton::RaisedGoldButton(const QString& text, std::string_view symbol, QWidget* parent)
    : QPushButton(text, parent) {
    setFont(style::font(style::TextStyle::headline));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setSymbol(symbol);
    press_ = new QVariantAnimation(this);
    press_->setDuration(kPressMilliseconds);
    press_->setEasingCurve(QEasingCurve::OutQuad);
    connect(press_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toReal();
        update();
    });
    connect(this, &QAbstractButton::pressed, this, [this] { followPressedState(true); });
    // Both pass true: followPressedState reads isDown() itself, so press and release share one
    // handler.
    connect(this, &QAbstractButton::released, this, [this] { followPressedState(true); });
}

bool RaisedGoldButton::isPressAnimating() const { return press_->state() == QAbstractAnimation::Running; }

void RaisedGoldButton::followPressedState(bool animated) {
    const bool pressed = isDown();
    // Nothing to do when the look already matches and is moving toward it or has reached it;
    // otherwise the animation restarts from the current progress, so a release at 0.6 runs 0.6 to
    // 0 rather than jumping.
    if (pressed == pressedLook_ && (isPressAnimating() || progress_ == (pressed ? 1.0 : 0.0))) return;
    pressedLook_ = pressed;
    press_->stop();
    const qreal target = pressed ? 1.0 : 0.0;
    if (!animated || gReduceMotion) {
        progress_ = target;
        update();
        return;
    }
    press_->setStartValue(progress_);
    press_->setEndValue(target);
    press_->start();
}

// Half-pixel inset so the 1-pixel border falls on whole pixels; the bottom kShadowRoom pixels stay
// outside, so a 56-high button gets a shape 49 high.
QRectF RaisedGoldButton::shapeRect() const { return QRectF(0.5, 0.5, width() - 1.0, height() - kShadowRoom - 1.0); }

bool RaisedGoldButton::hitButton(const QPoint& pos) const {
    QPainterPath path;
    path.addRoundedRect(shapeRect(), kRadius, kRadius);
    // The half-pixel shift tests the pixel's centre against the path, which is inset the same way.
    return path.contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void RaisedGoldButton::setSymbol(std::string_view symbol) {
    symbol_ = QString::fromUtf8(symbol.data(), qsizetype(symbol.size()));
    update();
}

QSize RaisedGoldButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const int iconWidth = symbol_.isEmpty() ? 0 : metrics.height() + 8;
    return {metrics.horizontalAdvance(text()) + iconWidth + 2 * kSidePadding, kMinHeight + kShadowRoom};
}

QSize RaisedGoldButton::minimumSizeHint() const { return {2 * kSidePadding, kMinHeight + kShadowRoom}; }

void RaisedGoldButton::paintEvent(QPaintEvent*) {
    // A pressed state set without a press (setDown) shows at once.
    if (isDown() != pressedLook_ && !isPressAnimating()) followPressedState(false);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = progress_;
    const bool enabled = isEnabled();
    p.setOpacity(enabled ? 1.0 : 0.45);

    const QRectF shape = shapeRect();
    if (!gReduceMotion && t > 0) {
        const QPointF c = shape.center();
        // Shrinks about the shape's centre, to 97% fully pressed and 98.5% halfway.
        const qreal scale = pressMix(1.0, 0.97, t);
        p.translate(c);
        p.scale(scale, scale);
        p.translate(-c);
    }
    QPainterPath path;
    path.addRoundedRect(shape, kRadius, kRadius);

    // Shadow: a soft offset copy of the shape, shallower while pressed (0.45, radius 8, 5 down
    // at rest; 0.25, radius 2, 1 down pressed).
    const qreal offset = pressMix(5, 1, t);
    const qreal alpha = pressMix(0.45, 0.25, t);
    const qreal spread = pressMix(3, 1, t);
    // Three layers, widest first, each a quarter of the alpha, so the shadow darkens toward the
    // shape; at rest they grow by 3, 2 and 1.
    for (int i = 3; i >= 1; --i) {
        const qreal grow = spread * i / 3;
        QPainterPath shadow;
        shadow.addRoundedRect(shape.translated(0, offset).adjusted(-grow, -grow + 1, grow, grow), kRadius + grow,
                              kRadius + grow);
        p.fillPath(shadow, QColor::fromRgbF(0, 0, 0, float(alpha / 4)));
    }

    auto tone = [&](QColor c) {
        if (!enabled) {
            const int grey = qGray(c.rgb());
            c = QColor(grey, grey, grey, c.alpha());
        }
        // Darkens every channel by up to 0.08 while pressed; a disabled colour is first made grey,
        // keeping its alpha.
        return pressBrightened(c, -0.08 * t);
    };
    QLinearGradient fill(shape.topLeft(), shape.bottomLeft());
    fill.setColorAt(0, tone(style::raisedButtonTop()));
    fill.setColorAt(0.5, tone(style::accentGold()));
    fill.setColorAt(1, tone(style::raisedButtonBottom()));
    p.fillPath(path, fill);
    QLinearGradient border(shape.topLeft(), shape.bottomLeft());
    border.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.55f));
    border.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.25f));
    p.setPen(QPen(QBrush(border), 1));
    p.drawPath(path);

    const QColor ink = tone(style::raisedButtonText());
    p.setPen(ink);
    p.setFont(font());
    const QFontMetrics metrics(font());
    const QRectF inner = shape.adjusted(kSidePadding, 0, -kSidePadding, 0);
    // The label is elided to the width left after the icon and its 8-point gap, and icon and text
    // are centred together as one block.
    const QString label = metrics.elidedText(text(), Qt::ElideRight,
                                             int(inner.width()) - (symbol_.isEmpty() ? 0 : metrics.height() + 8));
    const int iconSize = symbol_.isEmpty() ? 0 : metrics.height();
    const qreal contentWidth = metrics.horizontalAdvance(label) + (iconSize ? iconSize + 8 : 0);
    qreal x = inner.center().x() - contentWidth / 2;
    if (iconSize) {
        const QPixmap icon = symbolPixmap(symbol_.toStdString(), iconSize, ink, devicePixelRatioF());
        p.drawPixmap(QPointF(x, shape.center().y() - iconSize / 2.0), icon);
        x += iconSize + 8;
    }
    p.drawText(QRectF(x, shape.top(), inner.right() - x, shape.height()), Qt::AlignVCenter | Qt::AlignLeft, label);
}

}  // namespace vq
