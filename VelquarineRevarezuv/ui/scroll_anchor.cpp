#include "ui/scroll_anchor.hpp"

#include <QAbstractEventDispatcher>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QFocusFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "ui/lazy_row_column.hpp"
#include "ui/scroll_reveal.hpp"

namespace vq {

namespace {

// The widgets a widget of the page holds, where they stand on the page.
std::vector<AnchorCandidate<QWidget*>> anchorCandidatesIn(const QWidget* page, const QWidget* holder) {
    std::vector<AnchorCandidate<QWidget*>> candidates;
    for (QObject* object : holder->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        // The focus ring follows the focus around the page; it is nobody's place.
        if (!widget || widget->isWindow() || widget->isHidden() || qobject_cast<QFocusFrame*>(widget)) continue;
        const int top = widget->mapTo(page, QPoint(0, 0)).y();
        // A list places its own rows, and a row may move far when the list is sorted or
        // filtered anew: the page keeps the list, not a row that would take the view with it.
        const bool placesItsOwn = qobject_cast<QAbstractScrollArea*>(widget) || qobject_cast<LazyRowColumn*>(widget);
        candidates.push_back({widget, top, top + widget->height(), !placesItsOwn});
    }
    return candidates;
}

// The same boxes seen upside down: the first of them in view is then the last one on the page.
// Looked for whole, since at the page's end every holder ends with the page.
std::vector<AnchorCandidate<QWidget*>> anchorCandidatesUpsideDown(const QWidget* page, const QWidget* holder) {
    std::vector<AnchorCandidate<QWidget*>> candidates = anchorCandidatesIn(page, holder);
    for (AnchorCandidate<QWidget*>& candidate : candidates)
        candidate = {candidate.box, -candidate.bottom, -candidate.top, candidate.holdsBoxes};
    return candidates;
}

// Notes the player's clicks and key presses until their work is done (the events they posted
// handled) or the application waits for the next event: a page laid out meanwhile changed
// because of them.
class PlayerInputWatch : public QObject {
public:
    PlayerInputWatch() : QObject(qApp) {
        qApp->installEventFilter(this);
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(qApp->thread()))
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { acting = false; });
    }
    bool acting = false;

private:
    bool clearing_ = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                acting = true;
                // Once the work of the event, the layouts it asked for included, is done.
                if (!clearing_) {
                    clearing_ = true;
                    QTimer::singleShot(0, this, [this] {
                        clearing_ = false;
                        acting = false;
                    });
                }
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }
};

PlayerInputWatch* playerInputWatch() {
    static QPointer<PlayerInputWatch> watch;
    if (!watch && qApp) watch = new PlayerInputWatch;
    return watch;
}

}  // namespace

bool playerIsActing() {
    const PlayerInputWatch* watch = playerInputWatch();
    return watch && watch->acting;
}

std::optional<int> seenRowsMove(const std::vector<SeenRow>& rows) {
    const auto moveOf = [&rows](std::size_t index) -> std::optional<int> {
        if (!rows[index].isAt) return std::nullopt;
        return *rows[index].isAt - rows[index].wasAt;
    };
    const auto movedWithANeighbour = [&](std::size_t index) {
        const std::optional<int> move = moveOf(index);
        return move && ((index > 0 && moveOf(index - 1) == move) || (index + 1 < rows.size() && moveOf(index + 1) == move));
    };
    for (std::size_t index = 0; index < rows.size(); ++index)
        if (rows[index].focused && movedWithANeighbour(index)) return moveOf(index);
    for (std::size_t index = 0; index < rows.size(); ++index)
        if (movedWithANeighbour(index)) return moveOf(index);
    return std::nullopt;
}

int scrollKeepingAnchor(int scrollWas, int anchorWasAt, int anchorIsAt, int minimum, int maximum) {
    if (scrollWas <= minimum) return minimum;
    return std::clamp(scrollWas + anchorIsAt - anchorWasAt, minimum, std::max(minimum, maximum));
}

ScrollAnchor::ScrollAnchor(QScrollArea* area) : QObject(area), area_(area) {
    playerInputWatch();
    // The area moving in the window moves what it shows on the screen.
    area->installEventFilter(this);
    QScrollBar* bar = area->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this] {
        if (keeping_) return;
        if (clamping_) {
            // Not the player's scroll: the page got shorter under the view. The block is kept
            // as it was until the page has settled.
            clamping_ = false;
            chooseOnceSettled();
            return;
        }
        choose();
    });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int minimum, int maximum) {
        // Emitted before the bar takes its value into the new range.
        keep();
        clamping_ = bar->value() < minimum || bar->value() > maximum;
    });
    connect(bar, &QScrollBar::sliderReleased, this, [this] { choose(); });
}

bool ScrollAnchor::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || (watched != area_ && (type == QEvent::Hide || type == QEvent::Show))) keep();
    return QObject::eventFilter(watched, event);
}

int ScrollAnchor::viewportPlace() const {
    const QScrollArea* outer = enclosingScrollArea(area_);
    const QWidget* frame = outer && outer->widget() ? outer->widget() : area_->window();
    return area_->viewport()->mapTo(frame, QPoint(0, 0)).y();
}

void ScrollAnchor::hold(QWidget* block) {
    QWidget* page = area_->widget();
    if (!page || !block || !page->isAncestorOf(block)) return;
    watchChains(false);
    const QScrollBar* bar = area_->verticalScrollBar();
    scrollWas_ = bar->value();
    viewportWasAt_ = viewportPlace();
    std::vector<QWidget*> widgets;
    for (QWidget* widget = block; widget && widget != page; widget = widget->parentWidget()) widgets.push_back(widget);
    first_ = chainOf(widgets);
    last_ = first_;
    holding_ = true;
    watchChains(true);
}

void ScrollAnchor::release() {
    if (!holding_) return;
    holding_ = false;
    choose();
}

void ScrollAnchor::watchChains(bool watch) {
    for (const Chain* chain : {&first_, &last_})
        for (const Held& held : *chain)
            if (QWidget* widget = held.widget.data()) {
                auto* list = qobject_cast<LazyRowColumn*>(widget);
                if (watch) {
                    widget->installEventFilter(this);
                    // Rows sorted anew move inside the list, which itself stays.
                    if (list) {
                        connect(list, &LazyRowColumn::rowsAboutToBeReplaced, this, &ScrollAnchor::noteFocusedRows,
                                Qt::UniqueConnection);
                        connect(list, &LazyRowColumn::rowsReplaced, this, &ScrollAnchor::keep, Qt::UniqueConnection);
                    }
                } else {
                    widget->removeEventFilter(this);
                    if (list) {
                        disconnect(list, &LazyRowColumn::rowsAboutToBeReplaced, this, &ScrollAnchor::noteFocusedRows);
                        disconnect(list, &LazyRowColumn::rowsReplaced, this, &ScrollAnchor::keep);
                    }
                }
            }
}

void ScrollAnchor::choose() {
    watchChains(false);
    first_.clear();
    last_.clear();
    holding_ = false;
    QScrollBar* bar = area_->verticalScrollBar();
    scrollWas_ = bar->value();
    viewportWasAt_ = viewportPlace();
    QWidget* page = area_->widget();
    if (!page || scrollWas_ <= bar->minimum()) return;   // at the top, the page simply grows
    // Page rows: the page stands at minus the scroll value.
    const int viewTop = scrollWas_;
    const int viewBottom = viewTop + area_->viewport()->height();
    first_ = chainOf(scrollAnchorChain(static_cast<QWidget*>(page), viewTop, viewBottom,
                                       [page](const QWidget* holder) { return anchorCandidatesIn(page, holder); }));
    last_ = chainOf(scrollAnchorChain(static_cast<QWidget*>(page), -viewBottom, -viewTop,
                                      [page](const QWidget* holder) { return anchorCandidatesUpsideDown(page, holder); },
                                      true));
    watchChains(true);
}

ScrollAnchor::Chain ScrollAnchor::chainOf(const std::vector<QWidget*>& widgets) const {
    const QWidget* page = area_->widget();
    const int viewTop = area_->verticalScrollBar()->value();
    const int viewBottom = viewTop + area_->viewport()->height();
    Chain chain;
    for (QWidget* widget : widgets) {
        Held held{widget, widget->mapTo(page, QPoint(0, 0)).y(), {}, {}};
        if (const auto* list = qobject_cast<const LazyRowColumn*>(widget)) {
            const std::optional<std::size_t> focused = list->rowHolding(area_->window()->focusWidget());
            const auto [first, last] = list->rowsIn(viewTop - held.top, viewBottom - held.top);
            for (std::size_t index = first; index < last; ++index) {
                const std::string_view key = list->rowKey(index);
                if (key.empty()) break;   // rows without keys: the list is kept as a whole
                held.rows.emplace_back(std::string(key), list->rowTop(index));
                if (focused == index) held.focusedRow = key;
            }
        }
        chain.push_back(std::move(held));
    }
    return chain;
}

void ScrollAnchor::noteFocusedRows() {
    const QWidget* focus = area_->window()->focusWidget();
    for (Chain* chain : {&first_, &last_})
        for (Held& held : *chain)
            if (const auto* list = qobject_cast<const LazyRowColumn*>(held.widget.data())) {
                const std::optional<std::size_t> focused = list->rowHolding(focus);
                held.focusedRow = focused ? std::string(list->rowKey(*focused)) : std::string();
            }
}

std::optional<int> ScrollAnchor::heldOffset(const Chain& chain) const {
    const QWidget* page = area_->widget();
    if (!page) return std::nullopt;
    // The block, or, when it went, the nearest of its holders still on the page.
    for (const Held& held : chain) {
        const QWidget* widget = held.widget.data();
        if (!widget || !page->isAncestorOf(widget) || !widget->isVisibleTo(page)) continue;
        const int moved = widget->mapTo(page, QPoint(0, 0)).y() - held.top;
        // A list: the rows the player saw, where they went inside it.
        if (const auto* list = qobject_cast<const LazyRowColumn*>(widget); list && !held.rows.empty()) {
            std::vector<SeenRow> seen;
            seen.reserve(held.rows.size());
            for (const auto& [key, top] : held.rows)
                seen.push_back({top, list->rowTopOf(key), !held.focusedRow.empty() && key == held.focusedRow});
            if (const std::optional<int> rows = seenRowsMove(seen)) return moved + *rows;
        }
        return moved;
    }
    return std::nullopt;
}

std::optional<int> ScrollAnchor::keptOffset() const {
    const std::optional<int> first = heldOffset(first_);
    const std::optional<int> last = heldOffset(last_);
    if (playerIsActing()) return first ? first : last;
    return last ? last : first;
}

std::optional<int> ScrollAnchor::keptMove() const {
    const std::optional<int> moved = keptOffset();
    if (!moved) return std::nullopt;
    return *moved + viewportPlace() - viewportWasAt_;
}

void ScrollAnchor::keep() {
    if (keeping_ || (first_.empty() && last_.empty())) return;
    QScrollBar* bar = area_->verticalScrollBar();
    if (bar->isSliderDown()) return;   // the player is moving the page
    const std::optional<int> moved = keptMove();
    if (!moved) return;
    const int target = scrollKeepingAnchor(scrollWas_, 0, *moved, bar->minimum(), bar->maximum());
    if (target != bar->value()) {
        keeping_ = true;
        bar->setValue(target);
        keeping_ = false;
    }
    chooseOnceSettled();
}

void ScrollAnchor::chooseOnceSettled() {
    if (settling_) return;
    settling_ = true;
    QTimer::singleShot(0, this, [this] {
        settling_ = false;
        if (!area_->isVisible() || area_->verticalScrollBar()->isSliderDown()) return;
        // The page laid out to its end first: the window system's events may have come between
        // the blocks' moves and the new scroll range, which would keep the block by itself.
        layOutPendingWidgets();
        // Kept where it was, the block stays the one held; where the page could not keep it
        // (it ended above the block's place), the page is where the player now sees it.
        if (holding_) return;   // kept until released, however far the page could keep it so far
        const std::optional<int> moved = keptMove();
        if (!moved || area_->verticalScrollBar()->value() != scrollWas_ + *moved) choose();
    });
}

void keepAnchorInView(QScrollArea* area) {
    if (!area->findChild<ScrollAnchor*>(QString(), Qt::FindDirectChildrenOnly)) new ScrollAnchor(area);
}

ScrollAnchor* scrollAnchorOf(const QWidget* widget) {
    QScrollArea* area = widget ? enclosingScrollArea(widget) : nullptr;
    return area ? area->findChild<ScrollAnchor*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace vq
