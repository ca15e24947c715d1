/*
 * When the focused control under a root is hidden or disabled, moves the focus to the nearest Tab
 * stop wholly in view instead of following Qt's chain. Where that control stood is recorded first,
 * then pending widgets are laid out, then the search starts at the control's parent and widens
 * outward to the root. Distances are gaps between rectangles in window coordinates, and a
 * candidate counts as in view only when no holder clips it. focusNextPrevInWindow tries this
 * first, then the screen order.
 */
#include "ui/focus_in_view.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QWidget>

#include "ui/focus_order.hpp"
#include "ui/scroll_reveal.hpp"

namespace vq {

namespace {

QRect rectInWindow(const QWidget* widget) {
    const QWidget* window = widget->window();
    // Window coordinates let controls inside different scroll areas be measured against one
    // another.
    return {widget->mapTo(window, QPoint(0, 0)), widget->size()};
}

// How far apart two spans of pixels lie, 0 when they overlap.
int gapBetween(int firstStart, int firstEnd, int secondStart, int secondEnd) {
    // Spans 0..10 and 15..20 give max(0, 5, -20) = 5; spans 0..10 and 5..20 overlap and give 0.
    return std::max({0, secondStart - firstEnd, firstStart - secondEnd});
}

}  // namespace

bool isWhollyInView(const QWidget* control) {
    if (!control->isVisible()) return false;
    const QRect rect = rectInWindow(control);
    QRect seen = control->window()->rect();
    // Each holder up to the window clips what can be seen, such as a scroll area's viewport.
    for (const QWidget* holder = control->parentWidget(); holder && !holder->isWindow(); holder = holder->parentWidget())
        seen &= rectInWindow(holder);
    // A control only partly clipped is not in view.
    return seen.contains(rect);
}

QWidget* nearestControlInView(const QWidget* leaving, const QRect& place, QWidget* root) {
    for (QWidget* around = leaving->parentWidget(); around; around = around->parentWidget()) {
        QWidget* nearest = nullptr;
        double nearestDistance = std::numeric_limits<double>::infinity();
        for (QWidget* control : screenTabOrder(around)) {
            // Holders of the leaving control are skipped too, since they contain it rather than
            // neighbour it.
            if (control == leaving || control->isAncestorOf(leaving) || !isWhollyInView(control)) continue;
            const QRect rect = rectInWindow(control);
            // The distance combines the vertical and horizontal gaps: gaps of 30 and 40 give 50,
            // and a control level with the old place in both directions gives 0.
            const double distance = std::hypot(gapBetween(place.top(), place.bottom(), rect.top(), rect.bottom()),
                                               gapBetween(place.left(), place.right(), rect.left(), rect.right()));
            // A strict comparison keeps the earlier control in screen order on a tie.
            if (distance < nearestDistance) {
                nearest = control;
                nearestDistance = distance;
            }
        }
        // The search stops at root even when nothing was found, so no control above root is
        // chosen.
        if (nearest || around == root) return nearest;
    }
    return nullptr;
}

bool handOnFocusOfVanishedControl(QWidget* root) {
    QWidget* focused = root->window()->focusWidget();
    if (!focused || !root->isAncestorOf(focused)) return false;
    if (focused->isVisible() && focused->isEnabled()) return false;   // the keyboard's Tab
    // Where the player saw it; then the page as it now stands, so that a row moved up into the
    // place of a removed one is the nearest.
    const QRect place = rectInWindow(focused);
    // The place is taken before layout so it is where the player saw the control; the candidates
    // are measured after layout, where they now stand.
    layOutPendingWidgets();
    if (QWidget* heir = nearestControlInView(focused, place, root)) {
        heir->setFocus(Qt::OtherFocusReason);
    } else {
        // With no control in view, the focus is cleared rather than passed to a control that would
        // scroll the page.
        focused->clearFocus();
    }
    return true;
}

std::optional<bool> focusNextPrevInWindow(QWidget* window, bool next) {
    // False here so that scroll areas asking for the next control do not scroll.
    if (handOnFocusOfVanishedControl(window)) return false;
    if (focusNextInScreenOrder(window, next)) return true;
    // Nothing handled, so the window leaves the move to Qt.
    return std::nullopt;
}

}  // namespace vq
