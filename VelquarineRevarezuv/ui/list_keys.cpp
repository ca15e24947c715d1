#include "ui/list_keys.hpp"

#include <algorithm>
#include <unordered_map>

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include "ui/focus_in_view.hpp"
#include "ui/focus_ring.hpp"
#include "ui/scroll_reveal.hpp"

namespace vq {

namespace {

// Every list shown, by its holder.
std::unordered_map<const QWidget*, KeyboardList*>& listsByHolder() {
    static std::unordered_map<const QWidget*, KeyboardList*> lists;
    return lists;
}

bool isListKey(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End: return !(key.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier));
        default: return false;
    }
}

}  // namespace

std::optional<std::size_t> rowAfterListKey(const std::vector<ListRowSpan>& rows, std::size_t from, int key, int page) {
    const std::size_t count = rows.size();
    if (from >= count) return std::nullopt;
    switch (key) {
        case Qt::Key_Up: return from > 0 ? from - 1 : from;
        case Qt::Key_Down: return from + 1 < count ? from + 1 : from;
        case Qt::Key_Home: return std::size_t(0);
        case Qt::Key_End: return count - 1;
        case Qt::Key_PageDown: {
            // The current row at the top of the view: the last row wholly in view then, which
            // stands at the bottom once the view has followed it.
            std::size_t to = from;
            while (to + 1 < count && rows[to + 1].bottom <= rows[from].top + page) ++to;
            return std::max(to, std::min(from + 1, count - 1));
        }
        case Qt::Key_PageUp: {
            std::size_t to = from;
            while (to > 0 && rows[to - 1].top >= rows[from].bottom - page) --to;
            return from > 0 ? std::min(to, from - 1) : from;
        }
        default: return std::nullopt;
    }
}

KeyboardList::KeyboardList(QWidget* holder) : holder_(holder) { listsByHolder()[holder] = this; }

KeyboardList::~KeyboardList() {
    const auto registered = listsByHolder().find(holder_);
    if (registered != listsByHolder().end() && registered->second == this) listsByHolder().erase(registered);
}

KeyboardList* KeyboardList::of(const QWidget* widget) {
    const auto& lists = listsByHolder();
    if (lists.empty()) return nullptr;
    for (const QWidget* up = widget; up; up = up->parentWidget()) {
        if (const auto found = lists.find(up); found != lists.end()) return found->second;
        if (up->isWindow()) break;
    }
    return nullptr;
}

std::optional<std::size_t> KeyboardList::currentRow() const {
    if (current_ && *current_ >= listRowSpans().size()) return std::nullopt;
    return current_;
}

int KeyboardList::listPageHeight() const {
    if (const QScrollArea* area = enclosingScrollArea(holder_)) {
        const int seen = seenPartOfViewport(area).height();
        return seen > 0 ? seen : area->viewport()->height();
    }
    return holder_->height();
}

QWidget* KeyboardList::entryRow() {
    if (const std::optional<std::size_t> current = currentRow())
        if (QWidget* row = listRowControl(*current)) return row;
    for (const auto& [index, row] : madeListRows())
        if (row->isEnabled() && row->focusPolicy() != Qt::NoFocus && isWhollyInView(row)) return row;
    return nullptr;
}

bool KeyboardList::focusRow(std::size_t index, Qt::FocusReason reason) {
    QWidget* row = listRowControl(index);
    if (!row) return false;
    row->setFocus(reason);
    current_ = index;
    currentControl_ = row;
    // Whole, with the ring drawn around it.
    layOutPendingWidgets();
    revealInScrollAreas(row, row->rect(), style::kFocusRingMargin);
    return true;
}

bool KeyboardList::answerKey(QWidget* control, const QKeyEvent& key) {
    if (!isListKey(key)) return false;
    const std::optional<std::size_t> from = listRowOf(control);
    if (!from) return false;
    const std::optional<std::size_t> to = rowAfterListKey(listRowSpans(), *from, key.key(), listPageHeight());
    if (!to) return false;
    if (*to == *from) {
        // The list's end: the focus stays, and the row shows whole.
        revealInScrollAreas(control, control->rect(), style::kFocusRingMargin);
        return true;
    }
    focusRow(*to, *to < *from ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

void KeyboardList::noteFocus(const QWidget* control) {
    if (const std::optional<std::size_t> row = listRowOf(control)) {
        current_ = row;
        currentControl_ = control;
    }
}

WidgetRowList::WidgetRowList(QWidget* holder, std::function<std::vector<QWidget*>()> rows)
    : QObject(holder), KeyboardList(holder), rows_(std::move(rows)) {}

std::optional<std::size_t> WidgetRowList::currentRow() const {
    // Found by the widget, not by its place: a search that hides the rows above it moves it up.
    const QWidget* control = currentRowControl();
    return control ? listRowOf(control) : std::nullopt;
}

std::vector<ListRowSpan> WidgetRowList::listRowSpans() const {
    std::vector<ListRowSpan> spans;
    for (const QWidget* row : rows_()) {
        const int top = row->mapTo(listHolder(), QPoint(0, 0)).y();
        spans.push_back({top, top + row->height()});
    }
    return spans;
}

std::optional<std::size_t> WidgetRowList::listRowOf(const QWidget* control) const {
    const std::vector<QWidget*> rows = rows_();
    const auto at = std::find(rows.begin(), rows.end(), control);
    return at == rows.end() ? std::nullopt : std::optional(std::size_t(at - rows.begin()));
}

QWidget* WidgetRowList::listRowControl(std::size_t index) {
    const std::vector<QWidget*> rows = rows_();
    return index < rows.size() ? rows[index] : nullptr;
}

std::vector<std::pair<std::size_t, QWidget*>> WidgetRowList::madeListRows() const {
    std::vector<std::pair<std::size_t, QWidget*>> made;
    const std::vector<QWidget*> rows = rows_();
    for (std::size_t i = 0; i < rows.size(); ++i) made.emplace_back(i, rows[i]);
    return made;
}

bool answerListKey(QWidget* focused, const QKeyEvent& key) {
    if (!isListKey(key)) return false;
    KeyboardList* list = KeyboardList::of(focused);
    return list && list->answerKey(focused, key);
}

void noteListFocus(const QWidget* focused) {
    if (KeyboardList* list = KeyboardList::of(focused)) list->noteFocus(focused);
}

void keepFocusedRowInView(const QWidget* row) {
    if (!row || !row->hasFocus()) return;
    layOutPendingWidgets();
    if (!isWhollyInView(row)) revealInScrollAreas(row, row->rect(), style::kFocusRingMargin);
}

const QWidget* KeyboardList::rowExtentAround(const QWidget* widget) const {
    // Going up from the widget: the widgets that hold exactly one row; the last of them.
    const std::vector<std::pair<std::size_t, QWidget*>> rows = madeListRows();
    const QWidget* extent = nullptr;
    for (const QWidget* up = widget; up && up != holder_; up = up->parentWidget()) {
        std::size_t held = 0;
        for (const auto& [index, row] : rows) held += row == up || up->isAncestorOf(row);
        if (held > 1) break;
        if (held == 1) extent = up;
    }
    return extent;
}

bool tabPassesOver(const QWidget* candidate, const QWidget* current) {
    if (!current) return false;
    KeyboardList* list = KeyboardList::of(current);
    if (!list || KeyboardList::of(candidate) != list) return false;
    // Only the other rows: a control among them that is in no row is a stop of its own, and
    // from it (or from the list as a whole, holding a retired row's focus) Tab goes into the rows.
    const QWidget* row = list->rowExtentAround(current);
    if (!row || row == candidate || row->isAncestorOf(candidate)) return false;
    return list->rowExtentAround(candidate) != nullptr;
}

QWidget* listEntryInstead(QWidget* next, const QWidget* current) {
    KeyboardList* list = KeyboardList::of(next);
    if (!list) return next;
    const QWidget* row = list->rowExtentAround(next);
    if (!row && next != list->listHolder()) return next;   // in no row: a stop of its own
    if (row && current && (current == row || row->isAncestorOf(current))) return next;   // within the focused row
    QWidget* entry = list->entryRow();
    return entry ? entry : next;
}

void showSearchResultsFromTheirHead(QScrollArea* area, const QWidget* head) {
    QWidget* page = area->widget();
    if (!page) return;
    // Where the head stands once the page is laid out around the new results (what stands
    // above them may have changed with the search: Find's chips).
    layOutPendingWidgets();
    const int headTop = head && head != page ? head->mapTo(page, QPoint(0, 0)).y() : 0;
    QScrollBar* bar = area->verticalScrollBar();
    if (bar->value() > headTop) bar->setValue(std::max(headTop, bar->minimum()));
}

void makeListScrollArea(QScrollArea* area) { area->setFocusPolicy(Qt::NoFocus); }

}  // namespace vq
