/*
 * Builds the Build section's home page: a title, a roster banner and a grid of one clickable card
 * per game content, inside a scrolling backdrop whose column is capped at 1080 points. The view
 * filters events on that column, on the scrolled content and on every card. A column resize relays
 * the grid, arrow keys on a card move focus within the grid, and moves, resizes, enters and leaves
 * schedule a hover recheck. The recheck runs one event-loop turn later and asks every card whether
 * the real pointer is over its shown part. The banner's visibility is re-read from the roster
 * store at construction and on each store observation.
 */
#include "shell/content_picker_view.hpp"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/app_background.hpp"
#include "ui/artwork.hpp"
#include "ui/focus_ring.hpp"
#include "ui/icons.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

constexpr int kCardMinimumWidth = 260;
constexpr int kGridSpacing = 16;
constexpr int kPickerMaxWidth = 1080;
constexpr int kPickerPadding = 20;

// The view may not be null-terminated, so the length is passed explicitly rather than read up to a
// terminator.
QString pickerText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QColor whiteAt(float opacity) {
    QColor color(Qt::white);
    color.setAlphaF(opacity);
    return color;
}

// A wrapping, centred label that shows at most two lines, and is at least `minimumHeight`
// high; longer text is cut.
QLabel* twoLineLabel(const QString& text, const QFont& font, const QColor& color, int minimumHeight = 0) {
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    style::setTextColor(label, color);
    // Two lines as the label lays them out, the second with its descenders: twice the line
    // spacing falls short of that in fonts whose leading is negative.
    const int lines =
        QFontMetrics(font).boundingRect(QRect(0, 0, 1 << 16, 1 << 16), Qt::TextWordWrap, QStringLiteral("X\nX")).height();
    // A negative minimum is treated as none. The maximum is the larger of two laid-out lines and
    // the minimum, so a minimum taller than two lines still wins and fixes the height.
    minimumHeight = std::max(minimumHeight, 0);
    label->setMaximumHeight(std::max(lines, minimumHeight));
    label->setMinimumHeight(minimumHeight);
    // Presses pass through to the card button underneath, which does the clicking and hover
    // tracking.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// One row of the banner: symbol, title over detail, chevron.
class BannerRow : public QAbstractButton {
public:
    BannerRow(std::string_view symbol, const QString& title, const QString& detail) {
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(title);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(14);
        auto* icon = new QLabel;
        icon->setFixedWidth(34);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(symbolPixmap(symbol, 24, style::accentGold(), devicePixelRatioF()));
        row->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        auto* heading = new QLabel(title);
        heading->setFont(style::displayFont(18, QFont::DemiBold));
        style::setTextColor(heading, Qt::white);
        texts->addWidget(heading);
        auto* detailLabel = new QLabel(detail);
        detailLabel->setFont(style::font(style::TextStyle::subheadline));
        detailLabel->setWordWrap(true);
        style::setTextColor(detailLabel, whiteAt(0.75f));
        texts->addWidget(detailLabel);
        row->addLayout(texts, 1);
        row->addSpacing(8);
        auto* chevron = new QLabel;
        const int chevronSize = QFontMetrics(style::font(style::TextStyle::subheadline)).height();
        chevron->setPixmap(symbolPixmap("chevron.right", chevronSize, whiteAt(0.5f), devicePixelRatioF()));
        row->addWidget(chevron);
        // Every label lets presses through, so the whole row acts as one button and `underMouse()`
        // stays true over its text.
        for (QLabel* label : findChildren<QLabel*>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The size and height-for-width come from the layout, so a detail label that wraps to more
    // lines makes the row taller.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layout()->heightForWidth(width); }

protected:
    void paintEvent(QPaintEvent*) override {
        // Nothing is drawn when not hovered: the banner's own fill shows through the row.
        if (!underMouse()) return;
        QPainter p(this);
        p.fillRect(rect(), whiteAt(0.04f));
    }
};

}  // namespace

int contentGridColumns(int width) {
    // Adding one spacing to the width turns "n cards plus n-1 gaps fit" into n*(260+16) <=
    // width+16. For example, 535 gives 551/276 = 1, 536 gives 552/276 = 2, and 1040 gives 1056/276
    // = 3. Narrow or negative widths still give one column.
    return std::max(1, (width + kGridSpacing) / (kCardMinimumWidth + kGridSpacing));
}

std::optional<int> contentGridCardAfterArrow(int index, int count, int columns, int key, bool rightToLeft) {
    // An index outside the cards or a column count below one gives no answer, just like a key that
    // is not an arrow.
    if (index < 0 || index >= count || columns < 1) return std::nullopt;
    const int rowStart = index - index % columns;
    // The last row may be short: with 7 cards and 3 columns, index 6 gives rowStart 6 and rowEnd
    // min(9, 7) - 1 = 6.
    const int rowEnd = std::min(rowStart + columns, count) - 1;
    int to = index;
    switch (key) {
        case Qt::Key_Left: to = rightToLeft ? index + 1 : index - 1; break;
        case Qt::Key_Right: to = rightToLeft ? index - 1 : index + 1; break;
        case Qt::Key_Up: to = index - columns; break;
        // From a row above a shorter last row, to that row's last card.
        case Qt::Key_Down: to = index / columns < (count - 1) / columns ? std::min(index + columns, count - 1) : index; break;
        default: return std::nullopt;
    }
    const bool alongTheRow = key == Qt::Key_Left || key == Qt::Key_Right;
    // A move off the row or off the grid returns `index` itself, not nullopt. The caller can then
    // tell an edge, which still consumes the key, from a key it should ignore.
    if (alongTheRow ? to < rowStart || to > rowEnd : to < 0 || to >= count) return index;
    return to;
}

MacContentCard::MacContentCard(raid::GameContent content, QWidget* parent) : QAbstractButton(parent), content_(content) {
    const QString title = pickerText(raid::title(content));
    // The name carries the content's raw value, so each card can be found by name.
    setObjectName(QStringLiteral("contentCard-") + pickerText(raid::rawValue(content)));
    setAccessibleName(title);
    setToolTip(QStringLiteral("Build your %1 team").arg(title));
    setCursor(Qt::PointingHandCursor);
    style::setFocusRingRadius(this, style::kCardRadius);
    setMinimumHeight(168);
    // The card expands horizontally, so the grid's equal column stretches give every card the same
    // width. Its height grows from 168 only when the content needs more.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    // The stretches above and below the emblem and texts centre that block vertically in a taller
    // card.
    column->addStretch(1);

    auto* emblem = new QLabel;
    emblem->setPixmap(roundedArtwork(emblemResource(content), 60, 30, {0.3, 5, 3}, devicePixelRatioF()));
    emblem->setAlignment(Qt::AlignCenter);
    emblem->setAttribute(Qt::WA_TransparentForMouseEvents);
    emblem->setAccessibleName(QString());
    column->addWidget(emblem);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(7);
    auto* heading = twoLineLabel(title, style::displayFont(19, QFont::DemiBold), Qt::white);
    heading->setObjectName(QStringLiteral("contentCardTitle"));
    texts->addWidget(heading);
    auto* tagline = twoLineLabel(pickerText(raid::tagline(content)), style::font(style::TextStyle::callout),
                                 whiteAt(0.85f), 34);
    tagline->setObjectName(QStringLiteral("contentCardTagline"));
    texts->addWidget(tagline);
    column->addLayout(texts);
    column->addStretch(1);

    // The effect is parented to the card, which owns and deletes it.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 51));
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 4);
    setGraphicsEffect(shadow);
}

QColor MacContentCard::borderColor() const { return hovered_ ? style::accentGold() : whiteAt(0.16f); }

void MacContentCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Insetting by half a point puts the 1-point border on whole pixels, inside the widget's rect.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, style::kCardRadius, style::kCardRadius);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, style::accentColor(content_));
    fill.setColorAt(1, style::backgroundColor(content_));
    p.fillPath(shape, fill);
    p.setPen(QPen(borderColor(), 1));
    p.drawPath(shape);
}

void MacContentCard::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    // Qt's enter and leave set the hover state directly. `followPointer` later corrects it when
    // cards move under a still pointer.
    hovered_ = true;
    update();
}

void MacContentCard::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    update();
}

void MacContentCard::followPointer(QPoint global, bool pointerOverWindow) {
    // The part the page's scrolling leaves in view, not the whole card.
    const bool hovered = pointerOverWindow && isVisible() && visibleRegion().contains(mapFromGlobal(global));
    // The card repaints only when its hover state actually changes, so calling this on every card
    // costs little.
    if (hovered == hovered_) return;
    hovered_ = hovered;
    update();
}

bool MacContentCard::hitButton(const QPoint& pos) const {
    QPainterPath shape;
    // Presses in the corners outside the rounded shape do not count as clicks.
    shape.addRoundedRect(QRectF(rect()), style::kCardRadius, style::kCardRadius);
    return shape.contains(pos);
}

RosterSetupBanner::RosterSetupBanner(std::function<void()> onAddManually, std::function<void()> onScan, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("rosterSetupBanner"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The lambda captures by reference and runs only within this constructor. Each call moves its
    // own action into the connection.
    const auto addRow = [&](const char* name, std::string_view symbol, const QString& title, const QString& detail,
                            const QString& hint, std::function<void()> action) {
        auto* row = new BannerRow(symbol, title, detail);
        row->setObjectName(QString::fromLatin1(name));
        row->setAccessibleDescription(hint);
        connect(row, &QAbstractButton::clicked, this, [action = std::move(action)] {
            // An empty function makes the click do nothing.
            if (action) action();
        });
        column->addWidget(row);
    };
    addRow("setUpRoster", "person.badge.plus", QStringLiteral("Set up your roster"),
           QStringLiteral("Add the champions you own and these become your real team picks."),
           QStringLiteral("Opens the Roster tab to add champions"), std::move(onAddManually));
    auto* divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(whiteAt(0.1f).name(QColor::HexArgb)));
    auto* dividerRow = new QHBoxLayout;
    // The 16-point side margins match the rows' contents margins, so the divider lines up with
    // their content.
    dividerRow->setContentsMargins(16, 0, 16, 0);
    dividerRow->addWidget(divider);
    column->addLayout(dividerRow);
    addRow("scanRoster", "photo.badge.plus", QStringLiteral("Big roster? Scan screenshots"),
           QStringLiteral("Import your in-game roster grid from screenshots, no typing needed."),
           QStringLiteral("Opens the roster screenshot importer"), std::move(onScan));
}

void RosterSetupBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, style::kCardRadius, style::kCardRadius);
    // The banner has a dark, mostly opaque fill under a half-alpha gold border. The rows paint
    // their hover wash on top of it.
    p.fillPath(shape, QColor::fromRgbF(0.1f, 0.12f, 0.18f, 0.92f));
    QColor border = style::accentGold();
    border.setAlphaF(0.5f);
    p.setPen(QPen(border, 1));
    p.drawPath(shape);
}

ContentPickerView::ContentPickerView(const AppEnvironment& environment, std::function<void()> onSetUpRoster,
                                     std::function<void()> onScanRoster, std::function<void(raid::GameContent)> onOpen,
                                     QWidget* parent)
    : QWidget(parent), env_(environment) {
    setObjectName(QStringLiteral("contentPicker"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = new AppBackground(true);
    outer->addWidget(background);
    auto* backgroundLayout = new QVBoxLayout(background);
    backgroundLayout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* centring = new QHBoxLayout(content);
    centring->setContentsMargins(0, 0, 0, 0);
    column_ = new QWidget;
    column_->setMaximumWidth(kPickerMaxWidth);
    auto* column = new QVBoxLayout(column_);
    column->setContentsMargins(kPickerPadding, kPickerPadding, kPickerPadding, kPickerPadding);
    column->setSpacing(16);
    column->setAlignment(Qt::AlignTop);
    centring->addWidget(column_, 1);
    // Nesting: outer layout, then background, then scroll area over `content`, then a centring row
    // holding `column_`. Only `column_`'s width decides the column count.
    backgroundLayout->addWidget(backdropScrollArea(content));

    auto* title = new QLabel(QStringLiteral("Optimize Champion Teams"));
    title->setObjectName(QStringLiteral("contentPickerTitle"));
    title->setFont(style::displayFont(25, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setContentsMargins(0, 8, 0, 4);
    style::setTextColor(title, Qt::white);
    column->addWidget(title);

    banner_ = new RosterSetupBanner(std::move(onSetUpRoster), std::move(onScanRoster));
    column->addWidget(banner_);

    grid_ = new QGridLayout;
    grid_->setHorizontalSpacing(kGridSpacing);
    grid_->setVerticalSpacing(kGridSpacing);
    for (const raid::GameContent c : raid::kAllGameContents) {
        auto* card = new MacContentCard(c);
        // Each connection holds its own copy of `onOpen` and the card's content value.
        connect(card, &QAbstractButton::clicked, this, [onOpen, c] {
            if (onOpen) onOpen(c);
        });
        cards_[c] = card;
    }
    column->addLayout(grid_);
    // This first layout uses the column's width before it is shown. The Resize filter relays the
    // grid once the real width is known.
    layOutGrid();
    column_->installEventFilter(this);
    // The cards are children of `content`, so scrolling moves it rather than the cards. Its Move
    // event is what reports a scroll.
    content->installEventFilter(this);   // moves as the page scrolls
    for (const auto& [c, card] : cards_) card->installEventFilter(this);

    // The observation lives in `observation_` for the view's lifetime. Without a roster store
    // nothing observes changes, and only explicit `refreshRoster` calls update the banner.
    if (RosterStore* store = env_.store ? env_.store->rosterStore() : nullptr)
        observation_ = store->observe([this] { refreshRoster(); });
    refreshRoster();
}

ContentPickerView::~ContentPickerView() = default;

// `isHidden` reflects `setVisible(false)` even before the view is shown, where `isVisible` would
// be false for every widget.
bool ContentPickerView::showsBanner() const { return !banner_->isHidden(); }

void ContentPickerView::refreshRoster() {
    // Without a store at all, the roster counts as empty and the banner stays shown.
    bool empty = true;
    if (RosterStore* store = env_.store ? env_.store->rosterStore() : nullptr) {
        empty = store->fetch<OwnedChampion>().empty();
    } else if (env_.store) {
        empty = env_.store->rosterRecords().empty();
    }
    banner_->setVisible(empty);
}

bool ContentPickerView::eventFilter(QObject* watched, QEvent* event) {
    // The relayout runs first, so an arrow key handled in this same call already sees the current
    // `columns_`.
    if (watched == column_ && event->type() == QEvent::Resize) layOutGrid();
    if (event->type() == QEvent::KeyPress && moveFocusInGrid(watched, *static_cast<QKeyEvent*>(event))) return true;
    switch (event->type()) {
        case QEvent::Resize:
            // The column's own resize is left out here: the relayout it triggers moves and resizes
            // cards, and those events schedule the recheck.
            if (watched != column_) followPointerSoon();
            break;
        // Qt's enter and leave go to the cards it last saw under the pointer, which after a
        // relayout need not be the hovered one: every card looks again.
        case QEvent::Move:
        case QEvent::Enter:
        case QEvent::Leave:
            followPointerSoon();
            break;
        default:
            break;
    }
    // The base filter does not stop the event, so cards still get their own enter, leave and
    // resize handling.
    return QWidget::eventFilter(watched, event);
}

void ContentPickerView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    followPointerSoon();   // the pointer left the page, perhaps without leaving the hovered card
}

void ContentPickerView::followPointerSoon() {
    // Once the layout has settled, and once for every card that moved with it.
    if (followingPointer_) return;
    followingPointer_ = true;
    // A zero timeout runs after events already queued, such as pending layouts. With `this` as
    // context, the timer is dropped if the view is destroyed first.
    QTimer::singleShot(0, this, [this] {
        followingPointer_ = false;
        const QPoint pointer = QCursor::pos();
        // Qt's own word where it has seen the pointer come in; the platform's for a window
        // shown under a pointer that has not moved since (not every platform can say).
        const bool overWindow =
            isVisible() && (window()->underMouse() || QApplication::topLevelAt(pointer) == window());
        for (const auto& [c, card] : cards_) card->followPointer(pointer, overWindow);
    });
}

bool ContentPickerView::moveFocusInGrid(QObject* watched, const QKeyEvent& key) {
    // Qt's buttons take the arrows for Tab, which goes on past the last card into the sidebar:
    // in the grid they go a card across or a row up or down, and stop at the row's ends and the
    // grid's edges.
    if (key.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) return false;
    const int count = int(raid::kAllGameContents.size());
    int index = 0;
    while (index < count && cards_.at(raid::kAllGameContents[std::size_t(index)]) != watched) ++index;
    // No move happens before the first layout has set a column count.
    if (index == count || columns_ < 1) return false;
    const std::optional<int> after = contentGridCardAfterArrow(index, count, columns_, key.key(), layoutDirection() == Qt::RightToLeft);
    if (!after) return false;
    const int to = *after;
    if (to == index) return true;   // an edge: the focus stays
    MacContentCard* next = cards_.at(raid::kAllGameContents[std::size_t(to)]);
    // The focus reason follows the direction of the move.
    next->setFocus(to > index ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // The walk stops at the nearest enclosing scroll area and scrolls the newly focused card fully
    // into view.
    for (QWidget* holder = next->parentWidget(); holder; holder = holder->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(holder)) {
            area->ensureWidgetVisible(next, 0, 0);
            break;
        }
    return true;
}

void ContentPickerView::layOutGrid() {
    // The column's padding comes off both sides. A column capped at 1080 leaves 1040, which gives
    // 3 columns.
    const int columns = contentGridColumns(column_->width() - 2 * kPickerPadding);
    // An unchanged count leaves the grid alone, so ordinary resizes do not re-add the cards.
    if (columns == columns_) return;
    columns_ = columns;
    // Stretches on every existing column are cleared first. Otherwise, after the count shrinks,
    // columns now left empty would keep stretch 1 and take space.
    for (int i = 0; i < grid_->columnCount(); ++i) grid_->setColumnStretch(i, 0);
    int index = 0;
    for (const raid::GameContent c : raid::kAllGameContents) {
        // Each card is removed before it is re-added, so the grid holds it once at its new
        // row-major cell.
        grid_->removeWidget(cards_[c]);
        grid_->addWidget(cards_[c], index / columns, index % columns);
        ++index;
    }
    for (int i = 0; i < columns; ++i) grid_->setColumnStretch(i, 1);
}

}  // namespace vq
