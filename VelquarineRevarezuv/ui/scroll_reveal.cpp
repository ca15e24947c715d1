#include "ui/scroll_reveal.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>

namespace vq {

int scrollRevealing(int scroll, int height, int top, int bottom) {
    if (bottom - top > height || top < scroll) return top;
    if (bottom > scroll + height) return bottom - height;
    return scroll;
}

QScrollArea* enclosingScrollArea(const QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up); area && area->widget() && area->widget()->isAncestorOf(widget))
            return area;
    return nullptr;
}

void layOutPendingWidgets() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }

void revealInScrollAreas(const QWidget* widget, const QRect& region, int margin) {
    const QWidget* from = widget;
    QRect shown = region;
    for (QScrollArea* area = enclosingScrollArea(widget); area; area = enclosingScrollArea(area)) {
        const QWidget* page = area->widget();
        const QRect onPage(from->mapTo(page, shown.topLeft()), shown.size());
        QScrollBar* bar = area->verticalScrollBar();
        bar->setValue(scrollRevealing(bar->value(), area->viewport()->height(), onPage.top() - margin,
                                      onPage.bottom() + 1 + margin));
        // What the outer areas are to show is the part this one shows.
        const QWidget* viewport = area->viewport();
        shown = QRect(page->mapTo(viewport, onPage.topLeft()), onPage.size()) & viewport->rect();
        if (shown.isEmpty()) return;
        from = viewport;
    }
}

}  // namespace vq
