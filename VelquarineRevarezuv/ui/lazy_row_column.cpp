#include "ui/lazy_row_column.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "ui/scroll_reveal.hpp"

namespace vq {

LazyRowColumn::LazyRowColumn(QWidget* parent) : QWidget(parent), KeyboardList(this) {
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
    // The current row is the same champion's in the new list, when it is there.
    if (const std::optional<std::size_t> current = currentRow(); current && !keys_.empty() && *current < previousKeys.size()) {
        const auto same = keyPositions_.find(previousKeys[*current]);
        setCurrentRow(same == keyPositions_.end() ? std::nullopt : std::optional(same->second));
    } else {
        setCurrentRow(std::nullopt);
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

int LazyRowColumn::rowBottom(std::size_t index) const {
    return index + 1 < rowCount() ? tops_[index + 1] - spacing_ : tops_.back();
}

std::pair<std::size_t, std::size_t> LazyRowColumn::rowsIn(int top, int bottom) const {
    const std::size_t count = rowCount();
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

std::vector<ListRowSpan> LazyRowColumn::listRowSpans() const {
    const std::size_t count = rowCount();
    std::vector<ListRowSpan> spans;
    spans.reserve(count);
    for (std::size_t i = 0; i < count; ++i) spans.push_back({tops_[i], rowBottom(i)});
    return spans;
}

std::optional<std::size_t> LazyRowColumn::listRowOf(const QWidget* control) const {
    // The rows are made anew as the list scrolls: a row's place is where it stands now.
    const auto made = std::find_if(rows_.begin(), rows_.end(), [control](const auto& made) { return made.second == control; });
    return made == rows_.end() ? std::nullopt : std::optional(made->first);
}

QWidget* LazyRowColumn::listRowControl(std::size_t index) {
    if (index >= rowCount()) return nullptr;
    // Rows a screen either side of the view are made, so the next one is unless the list went
    // far from the focused row or the key goes further (Home, End): then the view goes to it first.
    if (!rows_.contains(index) && scroll_ && scroll_->widget()) {
        const QPoint place = mapTo(scroll_->widget(), QPoint(0, tops_[index]));
        scroll_->ensureVisible(place.x(), place.y());
        updateRows();
    }
    const auto made = rows_.find(index);
    return made == rows_.end() ? nullptr : made->second;
}

std::vector<std::pair<std::size_t, QWidget*>> LazyRowColumn::madeListRows() const { return {rows_.begin(), rows_.end()}; }

int LazyRowColumn::listPageHeight() const { return viewport_ ? viewport_->height() : height(); }

bool LazyRowColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watched_ && event->type() == QEvent::Resize) updateRows();
    return QWidget::eventFilter(watched, event);
}

}  // namespace vq
