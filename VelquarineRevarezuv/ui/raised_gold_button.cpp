#include "ui/raised_gold_button.hpp"

#include <QPainter>
#include <QPainterPath>

#include "ui/icons.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {
bool gReduceMotion = false;
constexpr int kMinHeight = 50;
constexpr int kSidePadding = 16;
constexpr qreal kRadius = 14;
constexpr int kShadowRoom = 6;   // below the shape, for the resting shadow
}  // namespace

void RaisedGoldButton::setReduceMotion(bool on) { gReduceMotion = on; }

RaisedGoldButton::RaisedGoldButton(const QString& text, std::string_view symbol, QWidget* parent)
    : QPushButton(text, parent) {
    setFont(style::font(style::TextStyle::headline));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setSymbol(symbol);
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
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool pressed = isDown();
    const bool enabled = isEnabled();
    p.setOpacity(enabled ? 1.0 : 0.45);

    QRectF shape(0.5, 0.5, width() - 1.0, height() - kShadowRoom - 1.0);
    if (pressed && !gReduceMotion) {
        const QPointF c = shape.center();
        p.translate(c);
        p.scale(0.97, 0.97);
        p.translate(-c);
    }
    QPainterPath path;
    path.addRoundedRect(shape, kRadius, kRadius);

    // Shadow: a soft offset copy of the shape, shallower while pressed.
    const qreal offset = pressed ? 1 : 5;
    const qreal alpha = pressed ? 0.25 : 0.45;
    for (int i = 3; i >= 1; --i) {
        QPainterPath shadow;
        shadow.addRoundedRect(shape.translated(0, offset).adjusted(-i, -i + 1, i, i), kRadius + i, kRadius + i);
        p.fillPath(shadow, QColor::fromRgbF(0, 0, 0, float(alpha / 4)));
    }

    auto tone = [&](QColor c) {
        if (!enabled) {
            const int grey = qGray(c.rgb());
            c = QColor(grey, grey, grey, c.alpha());
        }
        return pressed ? c.darker(110) : c;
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
