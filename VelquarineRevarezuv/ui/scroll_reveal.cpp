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

void layOutPendingWidgets() {
    // Each pass lays out only what was waiting when it began; a widget laid out anew asks its
    // holder to be laid out in turn, one level of the page at a time.
    constexpr int kLevels = 12;
    for (int pass = 0; pass < kLevels; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void showAddedWidgets(QWidget* within) {
    // Holders come before what they hold, so a widget shown here shows its own in turn.
    for (QWidget* widget : within->findChildren<QWidget*>()) {
        const QWidget* holder = widget->parentWidget();
        if (widget->isWindow() || !widget->isHidden() || widget->testAttribute(Qt::WA_WState_ExplicitShowHide) ||
            !holder || !holder->isVisible())
            continue;
        widget->show();
    }
}

// The part of `area`'s viewport, in its coordinates, that the player sees: inside the widgets it
// sits in up to the scroll area around it (or the window, for the outermost), and clear of a bar
// stacked over the page's top or bottom (a widget made later than the area, or than a widget it
// sits in, that overlaps it: a toolbar or notice laid over the page). A cover taller than half
// of it (an overlay over the whole page while it updates) hides nothing that scrolling shows.
QRect seenPartOfViewport(const QScrollArea* area) {
    const QWidget* viewport = area->viewport();
    const QWidget* window = viewport->window();
    const QScrollArea* outer = enclosingScrollArea(area);
    const QWidget* stop = outer ? outer->widget() : window;
    const auto inWindow = [window](const QWidget* widget) { return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()); };
    QRect seen = inWindow(viewport);
    for (const QWidget* holder = viewport->parentWidget(); holder && holder != stop && !holder->isWindow();
         holder = holder->parentWidget())
        seen &= inWindow(holder);
    if (!outer) seen &= window->rect();
    for (const QWidget* below = area; below && below != stop && !below->isWindow(); below = below->parentWidget()) {
        const QObjectList& siblings = below->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(below)) + 1; i < siblings.size(); ++i) {
            const auto* over = qobject_cast<const QWidget*>(siblings[i]);
            if (!over || over->isWindow() || !over->isVisible()) continue;
            const QRect cover = inWindow(over) & seen;
            if (cover.isEmpty() || cover.height() * 2 > seen.height()) continue;
            if (cover.center().y() < seen.center().y())
                seen.setTop(cover.bottom() + 1);
            else
                seen.setBottom(cover.top() - 1);
        }
    }
    return seen.translated(-viewport->mapTo(window, QPoint(0, 0)));
}

void revealInScrollAreas(const QWidget* widget, const QRect& region, int margin) {
    const QWidget* from = widget;
    QRect shown = region;
    for (QScrollArea* area = enclosingScrollArea(widget); area; area = enclosingScrollArea(area)) {
        const QWidget* page = area->widget();
        const QRect onPage(from->mapTo(page, shown.topLeft()), shown.size());
        const QWidget* viewport = area->viewport();
        QRect seen = seenPartOfViewport(area);
        if (seen.isEmpty()) seen = viewport->rect();
        // The page's rows the seen part starts at, now and once scrolled.
        QScrollBar* bar = area->verticalScrollBar();
        const int seenFrom = bar->value() + seen.top();
        bar->setValue(scrollRevealing(seenFrom, seen.height(), onPage.top() - margin, onPage.bottom() + 1 + margin) -
                      seen.top());
        // What the outer areas are to show is the part this one shows.
        shown = QRect(page->mapTo(viewport, onPage.topLeft()), onPage.size()) & seen;
        if (shown.isEmpty()) return;
        from = viewport;
    }
}

}  // namespace vq
