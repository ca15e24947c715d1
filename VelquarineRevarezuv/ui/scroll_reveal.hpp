// Showing what the player just opened (a disclosure's content, the caret of a field that grew):
// the scroll areas it sits in move the least that brings it into view, and not at all when it
// is in view already.
#pragma once

class QRect;
class QScrollArea;
class QWidget;

namespace vq {

// The scroll position that brings the page rows from `top` to `bottom` into a viewport of
// `height` now scrolled to `scroll`: unchanged when they are in view, else the least move; a
// region taller than the viewport shows its top. Page coordinates, in pixels.
int scrollRevealing(int scroll, int height, int top, int bottom);

// The innermost scroll area whose page holds `widget`, or null.
QScrollArea* enclosingScrollArea(const QWidget* widget);

// Lays out now what is waiting to be laid out (a group just opened, a field just grown), so that
// positions and scroll ranges are those of the page as it now stands.
void layOutPendingWidgets();

// Shows now the widgets inside `within` that their layout would show only once control is back
// in the event loop (those just added to the layout of a widget already shown, such as a group's
// content made when it is first opened), so that laying them out gives their size.
void showAddedWidgets(QWidget* within);

// The part of the scroll area's viewport, in its coordinates, that the player sees: clipped by
// the widgets it sits in (the window's edge, for a page the window is too small for), and below
// or above a bar laid over the page's top or bottom edge.
QRect seenPartOfViewport(const QScrollArea* area);

// Scrolls every scroll area `widget` sits in, innermost first, the least that shows `region`
// (in the widget's coordinates) with `margin` above and below it, inside the part of each
// viewport that is seen.
void revealInScrollAreas(const QWidget* widget, const QRect& region, int margin);

}  // namespace vq
