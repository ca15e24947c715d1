/*
 * Builds the two progress views of the recommendation screen, both naming the content by its
 * catalogue title. The loading view stacks a symbol, a title, a roster-count sentence, a spinner
 * and a footnote in a column centred vertically by equal stretches. The loading view keeps the
 * content so that setRosterCount can rewrite the sentence and the accessible name after
 * construction. The overlay is a small capsule holding a spinner and an "Updating … teams" label.
 * It paints its own frosted background, passes mouse input through and stays at its own size.
 */
#include "recommendations/recommendation_progress_views.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/busy_indicator.hpp"
#include "ui/icons.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

QString contentTitle(raid::GameContent content) {
    const std::string_view title = raid::title(content);
    // The title is a string_view, so it carries no guaranteed terminator; passing its data
    // together with its size converts exactly those bytes.
    return QString::fromUtf8(title.data(), qsizetype(title.size()));
}

QColor whiteAt(qreal opacity) {
    QColor color(Qt::white);
    color.setAlphaF(float(opacity));
    return color;
}

}  // namespace

QString loadingComparisonText(raid::GameContent content, std::int64_t rosterCount) {
    // For example, a roster count of 42 reads "Comparing 42 champions for your <title> team.".
    return QStringLiteral("Comparing %1 champions for your %2 team.").arg(rosterCount).arg(contentTitle(content));
}

RecommendationLoadingView::RecommendationLoadingView(raid::GameContent content, std::int64_t rosterCount,
                                                     QWidget* parent)
    : AppBackground(true, parent), content_(content) {
    setObjectName(QStringLiteral("recommendationLoading"));
    auto* outer = new QVBoxLayout(this);
    // This stretch and the one added after the column are equal, so the column sits at the
    // vertical centre of whatever height the view gets.
    outer->addStretch(1);
    auto* column = new QVBoxLayout;
    column->setSpacing(18);

    auto* symbol = new QLabel;
    symbol->setPixmap(symbolPixmap("sparkles.rectangle.stack.fill", 42, style::accentGold(), devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignCenter);
    column->addWidget(symbol, 0, Qt::AlignHCenter);

    auto* title = new QLabel(QStringLiteral("Analyzing your roster"));
    title->setFont(style::displayFont(25, QFont::DemiBold));
    title->setAlignment(Qt::AlignCenter);
    style::setTextColor(title, Qt::white);
    column->addWidget(title);

    comparing_ = new QLabel;
    comparing_->setObjectName(QStringLiteral("recommendationLoadingCount"));
    comparing_->setFont(style::font(style::TextStyle::subheadline));
    comparing_->setAlignment(Qt::AlignCenter);
    comparing_->setWordWrap(true);
    comparing_->setContentsMargins(36, 0, 36, 0);
    style::setTextColor(comparing_, whiteAt(0.72));
    column->addWidget(comparing_);

    // The spinner's size is 20 × 1.15 = 23, rounded to a whole pixel.
    auto* spinner = new BusyIndicator(qRound(20 * 1.15));
    column->addWidget(spinner, 0, Qt::AlignHCenter);

    auto* finding = new QLabel(QStringLiteral("Finding the strongest coverage and synergies\u2026"));
    finding->setFont(style::font(style::TextStyle::footnote));
    finding->setAlignment(Qt::AlignCenter);
    style::setTextColor(finding, whiteAt(0.52));
    column->addWidget(finding);

    outer->addLayout(column);
    outer->addStretch(1);
    // This runs last because setRosterCount writes into comparing_, which must exist by then. The
    // first text then comes from the same path as every later update.
    setRosterCount(rosterCount);
}

void RecommendationLoadingView::setRosterCount(std::int64_t rosterCount) {
    comparing_->setText(loadingComparisonText(content_, rosterCount));
    // One element for assistive technology, its parts read together.
    setAccessibleName(QStringLiteral("Analyzing your roster. ") + comparing_->text());
}

RecommendationUpdatingOverlay::RecommendationUpdatingOverlay(raid::GameContent content, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("recommendationUpdating"));
    // Clicks and scrolling pass straight through to the list underneath the overlay.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    // 8 above the capsule, then the capsule's own 10 and 14.
    row->setContentsMargins(14, 8 + 10, 14, 10);
    row->setSpacing(9);
    row->addWidget(new BusyIndicator(16), 0, Qt::AlignVCenter);
    auto* text = new QLabel(QStringLiteral("Updating %1 teams\u2026").arg(contentTitle(content)));
    text->setFont(style::font(style::TextStyle::footnote, QFont::DemiBold));
    style::setTextColor(text, Qt::white);
    row->addWidget(text, 0, Qt::AlignVCenter);
    setAccessibleName(QStringLiteral("Updating %1 teams").arg(contentTitle(content)));
    // A fixed policy keeps the overlay at its size hint, that is, the spinner and label plus the
    // margins set above.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RecommendationUpdatingOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The top inset of 8.5 leaves the 8-pixel gap above the capsule unpainted. The half-pixel
    // insets place the 1-pixel pen on pixel centres so the border stays sharp.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 8.5, -0.5, -0.5);
    QPainterPath path;
    // A corner radius of half the height turns both ends into full semicircles.
    path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    // The platform's ultra-thin material: a faint frosted dark fill.
    p.fillPath(path, QColor::fromRgbF(0.12f, 0.14f, 0.2f, 0.78f));
    QColor border = style::accentGold();
    border.setAlphaF(0.35f);
    p.setPen(QPen(border, 1));
    p.drawPath(path);
}

}  // namespace vq
