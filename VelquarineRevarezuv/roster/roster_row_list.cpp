#include "roster/roster_row_list.hpp"

#include <algorithm>

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace vq {

RosterRowList::RosterRowList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rosterRowList"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void RosterRowList::setRows(std::size_t count, int rowHeight, int spacing, MakeRow makeRow) {
    for (auto& [index, row] : made_) {
        row->hide();
        row->deleteLater();
    }
    made_.clear();
    count_ = count;
    rowHeight_ = std::max(rowHeight, 1);
    spacing_ = std::max(spacing, 0);
    makeRow_ = std::move(makeRow);
    updateGeometry();
    setFixedHeight(sizeHint().height());
    placeRows();
}

QSize RosterRowList::sizeHint() const {
    const int height = count_ == 0 ? 0 : int(count_) * (rowHeight_ + spacing_) - spacing_;
    return {360, height};
}

void RosterRowList::placeRows() {
    if (!isVisible() || placing_) return;
    placing_ = true;
    // The band in view, and one screen above and below it, in the list's coordinates.
    QRect band = rect();
    if (QWidget* viewport = viewport_.data()) {
        band = QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size());
        band.adjust(0, -viewport->height(), 0, viewport->height());
    }
    const int pitch = rowHeight_ + spacing_;
    const std::size_t first = std::size_t(std::max(0, band.top() / pitch));
    const std::size_t end = std::min(count_, std::size_t(std::max(0, band.bottom() / pitch + 1)));
    for (auto it = made_.begin(); it != made_.end();) {
        if (it->first >= first && it->first < end) {
            ++it;
            continue;
        }
        it->second->hide();
        it->second->deleteLater();
        it = made_.erase(it);
    }
    for (std::size_t i = first; i < end; ++i) {
        QWidget*& row = made_[i];
        if (!row) {
            row = makeRow_ ? makeRow_(i) : new QWidget;
            row->setParent(this);
        }
        row->setGeometry(0, int(i) * pitch, width(), rowHeight_);
        row->show();
    }
    placing_ = false;
}

void RosterRowList::followScrollArea() {
    QScrollArea* scroll = nullptr;
    for (QWidget* ancestor = parentWidget(); ancestor && !scroll; ancestor = ancestor->parentWidget())
        scroll = qobject_cast<QScrollArea*>(ancestor);
    if (scroll == scrollArea_.data()) return;
    if (viewport_) viewport_->removeEventFilter(this);
    if (scrollArea_) disconnect(scrollArea_->verticalScrollBar(), nullptr, this, nullptr);
    scrollArea_ = scroll;
    viewport_ = scroll ? scroll->viewport() : nullptr;
    if (!scroll) return;
    viewport_->installEventFilter(this);
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &RosterRowList::placeRows);
}

void RosterRowList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeRows();
}

void RosterRowList::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    placeRows();
}

void RosterRowList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    followScrollArea();
    placeRows();
}

bool RosterRowList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_.data() && event->type() == QEvent::Resize) placeRows();
    return QWidget::eventFilter(watched, event);
}

}  // namespace vq
