/*
 * Turns finder results into widgets. finderResultCardContent reduces a result to a name, a caption
 * and at most three distinct match lines, and FinderResultCard lays that out with an Add button or
 * an Owned mark. FinderEmptyResults stands in when nothing matched. FinderResultList gives
 * LazyRowColumn one height and one key per entry, builds cards in makeRow, and rebuilds its cards_
 * map from madeRows each time rows are placed. Heights are measured once per card shape on sample
 * cards built from the same content function, and the cards' actions look their champion up by id
 * in the entries listed when they run.
 */
#include "finder/finder_result_card.hpp"

#include <algorithm>
#include <map>
#include <string_view>
#include <set>
#include <string>
#include <utility>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "champions/champion_tile.hpp"
#include "champions/champion_vocabulary.hpp"
#include "champions/finder_surface.hpp"
#include "ui/brand_panels.hpp"
#include "ui/icons.hpp"
#include "ui/qt_text.hpp"
#include "ui/focus_ring.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

constexpr int kResultCardSpacing = 10;   // between cards in the list
constexpr qreal kResultCardRadius = 18;
// Distinct matches past this count are summed into the "+N more matching skills" line rather than
// shown.
constexpr std::size_t kShownMatchLines = 3;

QColor cardWhiteAt(qreal opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

// A one-line label that cuts its text with an ellipsis rather than growing.
class FinderElidedLabel : public QLabel {
public:
    // The ignored horizontal policy lets the layout squeeze the label below its text width; 24
    // keeps room for at least an ellipsis.
    explicit FinderElidedLabel(const QString& text) : QLabel(text) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(24);
    }
    // The hint is the full one-line text width, so the layout gives the whole text when there is
    // space and elision only starts when there isn't.
    QSize sizeHint() const override { return QSize(fontMetrics().horizontalAdvance(text()), fontMetrics().height()); }

protected:
    // Elides at every paint against the current width, so a wider card shows more; text() keeps
    // the whole string, which the row's accessible name also uses.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()));
    }
};

QLabel* finderCardText(const QString& text, style::TextStyle textStyle, const QColor& color,
                       QFont::Weight weight = QFont::Normal) {
    auto* label = new QLabel(text);
    label->setFont(style::font(textStyle, weight));
    style::setTextColor(label, color);
    return label;
}

// The pixmap is as tall as the font's ascent so the symbol sits at the text's cap height, and the
// fixed frame width keeps the names after it lined up from row to row.
QLabel* finderCardSymbol(std::string_view symbol, const QColor& color, const QFont& font, int frameWidth, qreal ratio) {
    auto* label = new QLabel;
    label->setPixmap(symbolPixmap(symbol, QFontMetrics(font).ascent(), color, ratio));
    label->setFixedWidth(frameWidth);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The dark box behind the match lines.
class FinderMatchBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(path, QColor::fromRgbF(0, 0, 0, 0.16f));
    }
};

// Symbol, bold effect name, then the skill text with stretch 1, so when the row is narrow only the
// skill text is cut.
QWidget* matchLineRow(const FinderMatchLine& line, qreal ratio) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("finderMatchLine"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);
    layout->addWidget(finderCardSymbol(symbolName(line.effect), tintColor(line.effect),
                                       style::font(style::TextStyle::caption, QFont::Bold), 15, ratio));
    layout->addWidget(finderCardText(line.effectName, style::TextStyle::subheadline, cardWhiteAt(0.9), QFont::DemiBold));
    auto* skill = new FinderElidedLabel(line.skillText);
    skill->setFont(style::font(style::TextStyle::subheadline));
    style::setTextColor(skill, cardWhiteAt(0.58));
    layout->addWidget(skill, 1);
    row->setAccessibleName(line.effectName + QLatin1Char(' ') + line.skillText);
    return row;
}

}  // namespace

// Two matches are repeats when effect and skill name are both equal: poison on skill A twice and
// poison on skill B keep two entries, the first A and the B, in input order.
std::vector<raid::ChampionFinderEffectMatch> distinctMatches(const std::vector<raid::ChampionFinderEffectMatch>& matches) {
    std::vector<raid::ChampionFinderEffectMatch> kept;
    std::set<std::string> seen;
    for (const auto& match : matches)
        if (seen.insert(std::string(raid::rawValue(match.effect)) + "|" + match.skillName).second) kept.push_back(match);
    return kept;
}

// Expects result.champion to be set. The match box is shown whenever there is any raw match, which
// is the same as having any distinct one.
FinderResultCardContent finderResultCardContent(const raid::ChampionFinderResult& result) {
    const raid::Champion& champion = *result.champion;
    FinderResultCardContent content;
    content.name = qtext(champion.name);
    content.caption = qtext(championSubtitle(champion.rarity, champion.affinity, champion.role));
    content.showsMatchBox = !result.effectMatches.empty();
    const auto distinct = distinctMatches(result.effectMatches);
    // With five distinct matches the first three become lines and the check below adds "+2 more
    // matching skills. Tap to see them all."
    for (std::size_t i = 0; i < std::min(distinct.size(), kShownMatchLines); ++i)
        content.lines.push_back({distinct[i].effect, qtext(displayName(distinct[i].effect)),
                                 QStringLiteral("\u00B7 ") + qtext(distinct[i].skillName)});
    if (distinct.size() > kShownMatchLines)
        content.moreSkills = QStringLiteral("+") + QString::number(distinct.size() - kShownMatchLines) +
                             QStringLiteral(" more matching skills. Tap to see them all.");
    return content;
}

QString finderEmptyTitle(FinderScope scope) {
    return scope == FinderScope::owned ? QStringLiteral("No one in your roster matches yet")
                                       : QStringLiteral("No champions match those filters");
}

QString finderEmptyExplanation(FinderScope scope) {
    return scope == FinderScope::owned ? QStringLiteral("Try the full collection to see what capability is missing.")
                                       : QStringLiteral("Try removing an ability or refinement and search again.");
}

// Only the roster scope can widen the search; the full collection has nothing wider to offer.
bool finderEmptyOffersSearchAll(FinderScope scope) { return scope == FinderScope::owned; }

FinderResultCard::FinderResultCard(const raid::ChampionFinderResult& result, bool isOwned, std::function<void()> onAdd,
                                   std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent), champion_(result.champion), isOwned_(isOwned), onAdd_(std::move(onAdd)), onOpen_(std::move(onOpen)) {
    const raid::Champion& champion = *result.champion;
    const QString id = qtext(champion.id);
    setObjectName(QStringLiteral("finderResult-") + id);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    style::setFocusRingRadius(this, kResultCardRadius);
    // The rarity's frame colour at 42% opacity, drawn as the card's edge in paintEvent.
    outline_ = frameColor(champion.rarity);
    outline_.setAlphaF(0.42f);
    const FinderResultCardContent content = finderResultCardContent(result);
    // Read once at build time for the symbol pixmaps of the match lines.
    const qreal ratio = devicePixelRatioF();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new ChampionTileView(champion, 48));
    auto* names = new QVBoxLayout;
    names->setSpacing(3);
    auto* name = finderCardText(content.name, style::TextStyle::headline, style::primaryText());
    name->setObjectName(QStringLiteral("finderResultName"));
    names->addWidget(name);
    names->addWidget(finderCardText(content.caption, style::TextStyle::caption, cardWhiteAt(0.6)));
    header->addLayout(names);
    header->addStretch(1);
    // Kept so setOwned can replace the ownership widget in the same slot of this row.
    header_ = header;
    ownership_ = makeOwnership();
    // Centred on the row as its own height, not stretched to the tile's.
    header->addWidget(ownership_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    if (content.showsMatchBox) {
        auto* box = new FinderMatchBox;
        box->setObjectName(QStringLiteral("finderMatchBox"));
        auto* lines = new QVBoxLayout(box);
        lines->setContentsMargins(11, 11, 11, 11);
        lines->setSpacing(7);
        for (const FinderMatchLine& line : content.lines) lines->addWidget(matchLineRow(line, ratio));
        if (content.moreSkills) {
            auto* more = finderCardText(*content.moreSkills, style::TextStyle::caption, cardWhiteAt(0.48));
            more->setObjectName(QStringLiteral("finderMoreSkills"));
            lines->addWidget(more);
        }
        column->addWidget(box);
    } else {
        auto* refinements = finderCardText(kMatchesYourRefinements, style::TextStyle::subheadline, cardWhiteAt(0.66));
        refinements->setObjectName(QStringLiteral("finderMatchesRefinements"));
        column->addWidget(refinements);
    }
    setAccessibleName(content.name + QStringLiteral(", ") + content.caption);
    setAccessibleDescription(QStringLiteral("Show skills"));
}

// Resets add_ first, so addButton() is null on an owned card and points at the new button
// otherwise. The button's click goes only to onAdd_; the card never changes its own state.
QWidget* FinderResultCard::makeOwnership() {
    const QString id = qtext(champion_->id);
    add_ = nullptr;
    if (isOwned_) {
        const QColor green = tintColor(EffectTint::green);
        auto* owned = new SymbolLabel("checkmark.circle.fill", QStringLiteral("Owned"), green,
                                      style::font(style::TextStyle::caption, QFont::DemiBold), green);
        owned->setObjectName(QStringLiteral("finderOwned-") + id);
        return owned;
    }
    auto* add = new QPushButton(QStringLiteral("Add"));
    add->setObjectName(QStringLiteral("finderAdd-") + id);
    add->setAccessibleName(QStringLiteral("Add ") + qtext(champion_->name));
    add->setFlat(true);
    add->setCursor(Qt::PointingHandCursor);
    add->setFont(style::font(style::TextStyle::subheadline, QFont::DemiBold));
    setTextButtonSymbol(add, "plus.circle.fill", style::accentGold());
    add->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; padding: 4px; }")
                           .arg(style::accentGold().name()));
    connect(add, &QPushButton::clicked, this, [this] {
        if (onAdd_) onAdd_();
    });
    add_ = add;
    return add;
}

// Only the champion pointer and the ownership widget change; the name, caption and match lines
// stay as built, and updateEntries keeps a card only when its key (same search, champion and
// occurrence) matches.
void FinderResultCard::rebind(const raid::ChampionFinderResult& result, bool isOwned) {
    champion_ = result.champion;
    setOwned(isOwned);
}

void FinderResultCard::setOwned(bool isOwned) {
    // Unchanged ownership costs nothing, so rebinding a card whose state held rebuilds no widgets.
    if (isOwned == isOwned_) return;
    isOwned_ = isOwned;
    QWidget* old = ownership_;
    ownership_ = makeOwnership();
    // replaceWidget hands back the layout item that held the old widget, which the caller owns;
    // deleting it frees that item, not the widget, which is hidden and deleted later below.
    delete header_->replaceWidget(old, ownership_);
    // The new widget was added to a layout whose parent is already shown, so it must be shown
    // explicitly.
    ownership_->show();
    // Hiding the focus widget would pass the focus down the chain to the next card, and the
    // scroll area would move the page to bring that one into view: the focus goes to the new
    // control first, on the card the user just acted on.
    if (const QWidget* focused = QApplication::focusWidget(); focused && (focused == old || old->isAncestorOf(focused)))
        ownership_->setFocus(Qt::OtherFocusReason);
    // The Add button's own click may be what made the champion owned: it goes once control is
    // back in the event loop.
    old->hide();
    old->deleteLater();
}

// Fills the rounded shape, then strokes a 1-wide edge inset by half a pixel with a radius half a
// pixel smaller, so the line falls wholly inside the fill and follows its curve.
void FinderResultCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kResultCardRadius, kResultCardRadius);
    painter.fillPath(shape, finderSurfaceColor());
    QPainterPath edge;   // a 1-point line inside the shape
    edge.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kResultCardRadius - 0.5, kResultCardRadius - 0.5);
    painter.setPen(QPen(outline_, 1));
    painter.drawPath(edge);
}

void FinderResultCard::mousePressEvent(QMouseEvent* event) {
    // Taken here so that the release, which opens the profile, comes here too.
    if (event->button() == Qt::LeftButton) event->accept();
    else QWidget::mousePressEvent(event);
}

// Opens only when the release is still inside the card, so pressing and then dragging off it
// cancels the open.
void FinderResultCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onOpen_) {
        onOpen_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void FinderResultCard::keyPressEvent(QKeyEvent* event) {
    // A key the focused Add button passed on is not the card's: Return there presses that
    // button (the window does it), as Space does.
    const bool onCard = hasFocus();
    if (onCard && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
        onOpen_) {
        onOpen_();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The callbacks are moved into the button lambdas; "Search all champions" is made only for the
// roster scope, so its callback is dropped otherwise.
FinderEmptyResults::FinderEmptyResults(FinderScope scope, std::function<void()> onSearchAll, std::function<void()> onClear,
                                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("finderEmptyResults"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto* glass = new QLabel;
    glass->setPixmap(symbolPixmap("magnifyingglass", 29, style::accentGold(), devicePixelRatioF()));
    glass->setAlignment(Qt::AlignCenter);
    column->addWidget(glass);
    auto* title = makeText(finderEmptyTitle(scope), style::TextStyle::headline);
    title->setObjectName(QStringLiteral("finderEmptyTitle"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* explanation = makeText(finderEmptyExplanation(scope), style::TextStyle::subheadline, cardWhiteAt(0.64));
    explanation->setAlignment(Qt::AlignCenter);
    column->addWidget(explanation);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    if (finderEmptyOffersSearchAll(scope)) {
        auto* all = new QPushButton(QStringLiteral("Search all champions"));
        all->setObjectName(QStringLiteral("finderSearchAll"));
        style::makeProminent(all);
        connect(all, &QPushButton::clicked, this, [onSearchAll = std::move(onSearchAll)] {
            if (onSearchAll) onSearchAll();
        });
        buttons->addWidget(all);
    }
    auto* clear = new QPushButton(QStringLiteral("Clear search"));
    clear->setObjectName(QStringLiteral("finderClearSearch"));
    style::makeBordered(clear);
    connect(clear, &QPushButton::clicked, this, [onClear = std::move(onClear)] {
        if (onClear) onClear();
    });
    buttons->addWidget(clear);
    buttons->addStretch(1);
    column->addLayout(buttons);
}

// The same rounded surface as a result card, without the rarity outline.
void FinderEmptyResults::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kResultCardRadius, kResultCardRadius);
    painter.fillPath(shape, finderSurfaceColor());
}

FinderResultList::FinderResultList(ChampionAction onAdd, ChampionAction onOpen, QWidget* parent)
    : LazyRowColumn(parent), onAdd_(std::move(onAdd)), onOpen_(std::move(onOpen)) {
    setObjectName(QStringLiteral("finderResultList"));
}

// Bumping search_ changes the prefix of every key, so no card made for the previous search matches
// and every row is made anew.
void FinderResultList::setEntries(std::vector<Entry> entries) {
    entries_ = std::move(entries);
    ++search_;
    setRowHeights(cardHeights(), kResultCardSpacing, entryKeys());
    rowsPlaced();   // also while hidden, when no rows are placed
}

// search_ is left as is, so a champion still listed keeps its key and its card.
void FinderResultList::updateEntries(std::vector<Entry> entries) {
    // The old results, and the champions the kept cards point at, may already be gone: a kept
    // card is matched by its key alone and then takes its new result.
    entries_ = std::move(entries);
    setRowHeights(cardHeights(), kResultCardSpacing, entryKeys());
    rowsPlaced();
    // Over a copy: a card's rebind can scroll the page (a focus that moves on), which remakes
    // the map of cards in the middle of the walk. Dropped cards are deleted only later.
    const auto cards = cards_;
    // The indexes come from cards_ as rebuilt by rowsPlaced just above, so each points into the
    // new entries_.
    for (const auto& [index, card] : cards) card->rebind(*entries_[index].result, entries_[index].isOwned);
}

// First listed entry with that id, or null once the champion is no longer listed, in which case
// the card's action does nothing.
const raid::Champion* FinderResultList::listedChampion(const std::string& id) const {
    for (const Entry& entry : entries_)
        if (entry.result->champion->id == id) return entry.result->champion;
    return nullptr;
}

// In search 3, a champion "x" listed twice gets "3/x#0" and "3/x#1"; another "y" gets "3/y#0". The
// map's string_view keys refer to ids held by the listed champions, which outlive this call.
std::vector<std::string> FinderResultList::entryKeys() const {
    // A card is kept only within its search, and a champion listed twice keeps its cards in order.
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    std::map<std::string_view, int> seen;
    const std::string search = std::to_string(search_) + '/';
    for (const Entry& entry : entries_) {
        const std::string& id = entry.result->champion->id;
        keys.push_back(search + id + '#' + std::to_string(seen[id]++));
    }
    return keys;
}

std::vector<int> FinderResultList::cardHeights() {
    std::vector<int> heights;
    heights.reserve(entries_.size());
    for (const Entry& entry : entries_) heights.push_back(cardHeight(entry));
    return heights;
}

// The shape folds match-line count, the more-skills line and ownership into one number: no box
// gives 0 or 1; a box with three lines and a more line, not owned, gives (1 + 6 + 1) × 2 = 16.
// Each combination gets its own number, because the more line only occurs with three lines.
int FinderResultList::cardHeight(const Entry& entry) {
    // Cards of one shape have one height: their texts never wrap.
    const FinderResultCardContent content = finderResultCardContent(*entry.result);
    const int shape = (content.showsMatchBox ? 1 + int(content.lines.size()) * 2 + (content.moreSkills ? 1 : 0) : 0) * 2 +
                      (entry.isOwned ? 1 : 0);
    if (const auto known = shapeHeights_.find(shape); known != shapeHeights_.end()) return known->second;
    // A throwaway card with no parent or actions, measured by its size hint and destroyed at the
    // end of this call; only the first card of each shape pays for this.
    const FinderResultCard sample(*entry.result, entry.isOwned, {}, {});
    const int height = sample.sizeHint().height();
    shapeHeights_.emplace(shape, height);
    return height;
}

// The lambdas hold a copy of the id, not the entry, since entries_ is replaced while the card may
// stay.
QWidget* FinderResultList::makeRow(std::size_t index) {
    // A card outlives the results it was made from (it is kept while its champion stays listed),
    // so its actions find the champion among the results listed when they run.
    const std::string& id = entries_[index].result->champion->id;
    return new FinderResultCard(
        *entries_[index].result, entries_[index].isOwned,
        [this, id] {
            if (const raid::Champion* champion = listedChampion(id); champion && onAdd_) onAdd_(*champion);
        },
        [this, id] {
            if (const raid::Champion* champion = listedChampion(id); champion && onOpen_) onOpen_(*champion);
        },
        this);
}

// Every made row came from makeRow, which only builds FinderResultCard, so the cast holds; cards_
// is cleared first so dropped rows leave the map.
void FinderResultList::rowsPlaced() {
    cards_.clear();
    for (const auto& [index, row] : madeRows()) cards_.emplace(index, static_cast<FinderResultCard*>(row));
}

}  // namespace vq
