#include "ui/lazy_row_column.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "ui/scroll_reveal.hpp"

namespace vq {

LazyRowColumn::LazyRowColumn(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    tops_ = {0};
}

void LazyRowColumn::setRowHeights(const std::vector<int>& heights, int spacing, std::vector<std::string> keys) {
    Q_EMIT rowsAboutToBeReplaced();
    // Hiding a row can scroll the column and so call updateRows(), which must not place rows of
    // the old list meanwhile.
    const bool wasUpdating = std::exchange(updating_, true);
    std::map<std::size_t, QWidget*> previous = std::exchange(rows_, {});
    const std::vector<std::string> previousKeys = std::exchange(keys_, std::move(keys));
    if (keys_.size() != heights.size()) keys_.clear();
    keyPositions_.clear();
    for (std::size_t i = 0; i < keys_.size(); ++i) keyPositions_.emplace(keys_[i], i);
    if (!keys_.empty() && !previousKeys.empty()) {
        const auto& positions = keyPositions_;
        for (auto made = previous.begin(); made != previous.end();) {
            const auto position =
                made->first < previousKeys.size() ? positions.find(previousKeys[made->first]) : positions.end();
            if (position == positions.end() || rows_.contains(position->second)) {
                ++made;
                continue;
            }
            rows_.emplace(position->second, made->second);
            made = previous.erase(made);
        }
    }
    replaced_ = std::move(previous);
    spacing_ = spacing;
    tops_.assign(1, 0);
    for (const int height : heights) tops_.push_back(tops_.back() + height + spacing_);
    if (!heights.empty()) tops_.back() -= spacing_;
    updating_ = wasUpdating;
    updateGeometry();
    updateRows();
    // Out of view, nothing is placed: the replaced rows go now.
    retireRows(std::exchange(replaced_, {}));
    Q_EMIT rowsReplaced();
}

std::pair<std::size_t, std::size_t> LazyRowColumn::rowsIn(int top, int bottom) const {
    const std::size_t count = rowCount();
    const auto rowBottom = [&](std::size_t i) { return i + 1 < count ? tops_[i + 1] - spacing_ : tops_.back(); };
    std::size_t first = std::size_t(std::upper_bound(tops_.begin() + 1, tops_.end(), top) - tops_.begin()) - 1;
    first = std::min(first, count);
    // A row that ends in the spacing above `top` is not shown.
    if (first < count && rowBottom(first) <= top) ++first;
    std::size_t last = first;
    while (last < count && tops_[last] < bottom) ++last;
    return {first, last};
}

std::optional<int> LazyRowColumn::rowTopOf(std::string_view key) const {
    const auto position = keyPositions_.find(key);
    if (position == keyPositions_.end()) return std::nullopt;
    return tops_[position->second];
}

std::optional<std::size_t> LazyRowColumn::rowHolding(const QWidget* widget) const {
    for (const auto& [index, row] : rows_)
        if (widget && (row == widget || row->isAncestorOf(widget))) return index;
    return std::nullopt;
}

void LazyRowColumn::retireRows(std::map<std::size_t, QWidget*> rows) {
    // Hiding the focus widget makes Qt pass the focus on down the focus chain, and the scroll
    // area scrolls to wherever it lands: the row in the retired one's place (or the nearest one
    // made) takes it first, and being in view already, nothing moves.
    QWidget* focused = QApplication::focusWidget();
    for (auto& [index, row] : rows) {
        if (focused && (focused == row || row->isAncestorOf(focused))) {
            QWidget* heir = this;
            if (auto near = rows_.lower_bound(index); near != rows_.end())
                heir = near->second;
            else if (!rows_.empty())
                heir = rows_.rbegin()->second;
            heir->setFocus(Qt::OtherFocusReason);
            focused = nullptr;
        }
        row->hide();
        row->deleteLater();
    }
}
QSize LazyRowColumn::sizeHint() const { return QSize(360, tops_.back()); }

void LazyRowColumn::watchScrollArea() {
    QScrollArea* scroll = nullptr;
    for (QWidget* ancestor = parentWidget(); ancestor && !scroll; ancestor = ancestor->parentWidget())
        scroll = qobject_cast<QScrollArea*>(ancestor);
    if (scroll == scroll_.data()) return;
    if (viewport_) viewport_->removeEventFilter(this);
    if (scroll_) disconnect(scroll_->verticalScrollBar(), nullptr, this, nullptr);
    scroll_ = scroll;
    viewport_ = scroll ? scroll->viewport() : nullptr;
    watched_ = viewport_.data();
    if (!scroll) return;
    viewport_->installEventFilter(this);
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &LazyRowColumn::updateRows);
}

void LazyRowColumn::updateRows() {
    if (!isVisible()) return;
    // Showing and hiding rows can move the scroll bar, which asks again: once this pass is
    // done, it runs once more.
    if (updating_) {
        updateAgain_ = true;
        return;
    }
    updating_ = true;
    do {
        updateAgain_ = false;
        placeRows();
    } while (updateAgain_);
    // The rows of the list before, once the rows in their places are made.
    retireRows(std::exchange(replaced_, {}));
    updating_ = false;
    rowsPlaced();
}

void LazyRowColumn::placeRows() {
    // The part of the column in view, and one screen above and below it.
    QRect area = rect();
    if (QWidget* viewport = viewport_.data()) {
        area = QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size());
        area.adjust(0, -viewport->height(), 0, viewport->height());
    }
    const std::size_t count = rowCount();
    const auto rowBottom = [&](std::size_t i) { return i + 1 < count ? tops_[i + 1] - spacing_ : tops_.back(); };
    // The first row ending below the area's top; rows are in order of their tops.
    std::size_t first = std::size_t(std::upper_bound(tops_.begin() + 1, tops_.end(), area.top()) - tops_.begin()) - 1;
    while (first > 0 && rowBottom(first - 1) > area.top()) --first;

    std::map<std::size_t, QWidget*> previous = std::exchange(rows_, {});
    for (std::size_t i = first; i < count && tops_[i] < area.bottom(); ++i) {
        QWidget* row = nullptr;
        if (const auto made = previous.find(i); made != previous.end()) {
            row = made->second;
            previous.erase(made);
        } else {
            row = makeRow(i);
            row->setParent(this);
            row->installEventFilter(this);
        }
        row->setGeometry(0, tops_[i], width(), rowBottom(i) - tops_[i]);
        rows_.emplace(i, row);
    }
    for (auto& [index, row] : rows_) row->show();
    retireRows(std::move(previous));
}

void LazyRowColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateRows();
}

void LazyRowColumn::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    updateRows();
}

void LazyRowColumn::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    watchScrollArea();
    updateRows();
}

std::optional<std::size_t> LazyRowColumn::rowAfterKey(std::size_t from, int key) const {
    const std::size_t count = rowCount();
    const auto rowBottom = [&](std::size_t i) { return i + 1 < count ? tops_[i + 1] - spacing_ : tops_.back(); };
    // A page is what the list shows at once: Page Down goes to the last row wholly in view were
    // the current row at the top, and that row then stands at the bottom; Page Up mirrors it.
    const int page = viewport_ ? viewport_->height() : height();
    switch (key) {
        case Qt::Key_Up: return from > 0 ? std::optional(from - 1) : std::nullopt;
        case Qt::Key_Down: return from + 1 < count ? std::optional(from + 1) : std::nullopt;
        case Qt::Key_Home: return std::size_t(0);
        case Qt::Key_End: return count - 1;
        case Qt::Key_PageDown: {
            std::size_t to = from;
            while (to + 1 < count && rowBottom(to + 1) <= tops_[from] + page) ++to;
            return std::max(to, std::min(from + 1, count - 1));
        }
        case Qt::Key_PageUp: {
            std::size_t to = from;
            while (to > 0 && tops_[to - 1] >= rowBottom(from) - page) --to;
            return from > 0 ? std::min(to, from - 1) : 0;
        }
        default: return std::nullopt;
    }
}

bool LazyRowColumn::moveFocus(QWidget* row, const QKeyEvent& key) {
    // Qt's buttons take Up and Down for the focus chain, whose order is the order rows were made
    // in as the list scrolled, not the list's; Page Up, Page Down, Home and End would scroll the
    // list and leave the focus on a row out of view.
    static constexpr int kListKeys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    if (std::find(std::begin(kListKeys), std::end(kListKeys), key.key()) == std::end(kListKeys) ||
        (key.modifiers() & ~Qt::KeypadModifier))
        return false;
    const auto made = std::find_if(rows_.begin(), rows_.end(), [row](const auto& made) { return made.second == row; });
    if (made == rows_.end()) return false;
    const std::size_t from = made->first;   // the rows are made anew as the list scrolls
    const std::optional<std::size_t> to = rowAfterKey(from, key.key());
    if (!to || *to == from) return true;   // the list's end: the focus stays
    // Rows a screen either side of the view are made, so the next one is unless the focused row
    // was scrolled far away or the key goes further (Home, End): then the view goes to it first.
    if (!rows_.contains(*to) && scroll_ && scroll_->widget()) {
        const QPoint place = mapTo(scroll_->widget(), QPoint(0, tops_[*to]));
        scroll_->ensureVisible(place.x(), place.y());
        updateRows();
    }
    const auto next = rows_.find(*to);
    if (next == rows_.end()) return true;
    next->second->setFocus(*to < from ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    revealInScrollAreas(next->second, next->second->rect(), 0);
    return true;
}

bool LazyRowColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watched_ && event->type() == QEvent::Resize) updateRows();
    if (event->type() == QEvent::KeyPress && watched != watched_ && watched->parent() == this &&
        moveFocus(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

}  // namespace vq
