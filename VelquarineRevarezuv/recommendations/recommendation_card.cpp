/*
 * Builds and paints the recommendation screen's cards: readableWidth caps a widget's width and
 * centres it in a row of stretches, RecommendationCard wraps the content in a 16-pixel margin and
 * paints its own rounded fill and border, and recommendationCard combines both with the row
 * insets. The highlighted flag, fixed at construction, picks the border's colour and opacity.
 */
#include "recommendations/recommendation_card.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/styles.hpp"

namespace vq {

QWidget* readableWidth(QWidget* content, int inset) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The cap is 720 - 2 × inset, so an inset of 0 gives 720 and an inset of 16 gives 688.
    content->setMaximumWidth(RecommendationCard::kColumnWidth - 2 * inset);
    // With a stretch on each side, a row wider than the cap splits its extra space evenly around
    // the content, which centres it. In narrower rows the content's stretch of 1 lets it take the
    // whole width.
    row->addStretch(0);
    row->addWidget(content, 1);
    row->addStretch(0);
    return holder;
}

RecommendationCard::RecommendationCard(QWidget* content, bool highlighted, QWidget* parent)
    : QFrame(parent), highlighted_(highlighted) {
    setObjectName(QStringLiteral("recommendationCard"));
    auto* inside = new QVBoxLayout(this);
    inside->setContentsMargins(kInnerMargin, kInnerMargin, kInnerMargin, kInnerMargin);
    inside->setSpacing(0);
    inside->addWidget(content);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QColor RecommendationCard::fillColor() { return QColor::fromRgbF(0.10f, 0.12f, 0.18f, 0.92f); }

QColor RecommendationCard::borderColor() const {
    QColor color = highlighted_ ? style::accentGold() : QColor(Qt::white);
    // The top pick gets gold at 0.55 opacity. Every other card gets white at 0.08, a faint edge on
    // the dark fill.
    color.setAlphaF(highlighted_ ? 0.55f : 0.08f);
    return color;
}

void RecommendationCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The border lies inside the card's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, kCornerRadius, kCornerRadius);
    p.fillPath(path, fillColor());
    p.setPen(QPen(borderColor(), 1));
    p.drawPath(path);
}

QWidget* recommendationCard(QWidget* content, bool highlighted) {
    auto* row = new QWidget;
    auto* insets = new QVBoxLayout(row);
    insets->setContentsMargins(16, 4, 16, 8);
    // An inset of 0 lets the card itself grow to the full 720; only the row's side insets of 16
    // lie outside it.
    insets->addWidget(readableWidth(new RecommendationCard(content, highlighted), 0));
    return row;
}

}  // namespace vq
