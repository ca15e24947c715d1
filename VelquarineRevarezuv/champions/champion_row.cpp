/*
 * Builds ChampionRow, a button whose click runs the caller's action and whose contents are the
 * tile, the name and subtitle, optional marks, and a trailing status mark. Each mark is a QLabel
 * holding a symbol pixmap rendered at the row's device pixel ratio. The symbol's name is kept in a
 * "symbol" property so statusSymbol can read it back. setOwned redraws only the status label, and
 * the row paints a background only while hovered or pressed.
 */
#include "champions/champion_row.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "champions/champion_tile.hpp"
#include "champions/champion_vocabulary.hpp"
#include "ui/brand_panels.hpp"
#include "ui/icons.hpp"
#include "ui/qt_text.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

void showChampionRowMark(QLabel* mark, std::string_view symbol, const QColor& color, int size, qreal dpr) {
    mark->setPixmap(symbolPixmap(symbol, size, color, dpr));
    mark->setFixedSize(size, size);
    // The property records which symbol is shown, so statusSymbol reports it without inspecting
    // the pixmap.
    mark->setProperty("symbol", qtext(symbol));
}

// Returns an unparented label. The layout it is added to reparents it to the row.
QLabel* championRowMark(std::string_view symbol, const QColor& color, int size, qreal dpr) {
    auto* mark = new QLabel;
    showChampionRowMark(mark, symbol, color, size, dpr);
    return mark;
}

// The trailing mark: a green check when owned, a gold plus when not.
void showChampionRowStatus(QLabel* status, bool isOwned, qreal dpr) {
    // Status marks are 20 pixels, larger than the 14-pixel lock and star marks.
    if (isOwned) showChampionRowMark(status, "checkmark.circle.fill", QColor(52, 199, 89), 20, dpr);
    else showChampionRowMark(status, "plus.circle", style::accentGold(), 20, dpr);
}

}  // namespace

ChampionRow::ChampionRow(const raid::Champion& champion, bool isOwned, bool isPreferred, bool isLocked,
                         std::int64_t copyCount, std::optional<BuildReadiness> readiness, std::function<void()> action,
                         QWidget* parent)
    : QAbstractButton(parent), isOwned_(isOwned) {
    // The champion id makes each row's object name unique within a list.
    setObjectName(QStringLiteral("championRow-") + QString::fromStdString(champion.id));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QString::fromStdString(champion.name));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The action is moved into the slot. An empty std::function is skipped instead of being
    // called.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 10, 6);
    row->setSpacing(12);
    // The tile ignores the mouse so that presses on it reach the button.
    auto* tile = new ChampionTileView(champion, 44);
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(tile);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = makeText(QString::fromStdString(champion.name), style::TextStyle::body, style::primaryText(), QFont::Medium);
    name->setObjectName(QStringLiteral("championRowName"));
    texts->addWidget(name);
    texts->addWidget(makeText(QString::fromStdString(championSubtitle(champion.rarity, champion.affinity, champion.role)),
                              style::TextStyle::caption, style::secondaryText()));
    // Stretch factor 1 lets the text column take the spare width, which pushes the marks to the
    // trailing edge.
    row->addLayout(texts, 1);
    // Every mark is rendered once at this ratio. Only the status mark is re-rendered later, by
    // setOwned.
    const qreal dpr = devicePixelRatioF();
    if (isLocked) row->addWidget(championRowMark("lock.fill", style::accentGold(), 14, dpr));
    if (isPreferred) row->addWidget(championRowMark("star.fill", QColor(255, 204, 0), 14, dpr));
    // A count is shown only for two or more copies, for example 3 gives "×3".
    if (copyCount >= 2)
        row->addWidget(makeText(QStringLiteral("\u00d7%1").arg(copyCount), style::TextStyle::caption,
                                style::secondaryText(), QFont::Bold));
    // Only these three ratings get a badge. Any other rating, or none, shows nothing here.
    if (readiness == BuildReadiness::unbuilt || readiness == BuildReadiness::strong ||
        readiness == BuildReadiness::elite) {
        const bool elite = readiness == BuildReadiness::elite;
        const QString badge = readiness == BuildReadiness::unbuilt ? QStringLiteral("Unbuilt")
                              : elite                              ? QStringLiteral("Elite")
                                                                   : QStringLiteral("Strong");
        row->addWidget(makeText(badge, style::TextStyle::caption2, elite ? style::accentGold() : style::secondaryText(),
                                QFont::DemiBold));
    }
    auto* status = new QLabel;
    showChampionRowStatus(status, isOwned, dpr);
    status->setObjectName(QStringLiteral("championRowStatus"));
    row->addWidget(status);
    // This must run after every label exists, including those inside the nested text layout, so
    // that clicks anywhere on the row reach the button.
    for (QLabel* label : findChildren<QLabel*>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ChampionRow::setOwned(bool isOwned) {
    // An unchanged value returns early, so the pixmap is not re-rendered.
    if (isOwned == isOwned_) return;
    isOwned_ = isOwned;
    showChampionRowStatus(findChild<QLabel*>(QStringLiteral("championRowStatus")), isOwned, devicePixelRatioF());
}

QString ChampionRow::statusSymbol() const {
    return findChild<QLabel*>(QStringLiteral("championRowStatus"))->property("symbol").toString();
}

// The vertical policy is Fixed, so this layout-derived hint is the row's height.
QSize ChampionRow::sizeHint() const { return layout()->sizeHint(); }

void ChampionRow::paintEvent(QPaintEvent*) {
    // At rest the row paints nothing and its parent's background shows through.
    if (!underMouse() && !isDown()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // White at alpha 30 while pressed and 14 while hovered.
    p.setBrush(QColor(255, 255, 255, isDown() ? 30 : 14));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}

}  // namespace vq
