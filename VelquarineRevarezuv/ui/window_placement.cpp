/*
 * Sizes and places a window on one screen so that the window, with its title bar and frame, fits
 * inside. placeWindow picks the screen and the frame allowance. fitWindow does the arithmetic
 * without touching any widget. placeWindow then applies the resulting minimum and client geometry.
 */
#include "ui/window_placement.hpp"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vq {

WindowFit fitWindow(QSize preferred, QSize minimum, QRect available, QMargins frame, std::optional<QRect> over) {
    // The client room left after the frame is kept at 1 x 1 or more, so a screen smaller than its
    // own frame still yields a window. For 1366 x 768 and the default allowance the room is 1346 x
    // 718.
    const QSize room = available.marginsRemoved(frame).size().expandedTo(QSize(1, 1));
    WindowFit fit;
    fit.minimum = minimum.boundedTo(room);
    // The preferred size is first raised to the minimum, then capped by the room, so the room wins
    // over both. For example, 1180 x 820 in a 1346 x 718 room gives 1180 x 718.
    const QSize size = preferred.expandedTo(fit.minimum).boundedTo(room);

    // The whole window, frame included, is what is centred and kept inside.
    QRect outer(QPoint(0, 0), size.grownBy(frame));
    outer.moveCenter(over ? over->center() : available.center());
    // Inside, or at the top left where the screen is smaller than even the frame.
    const auto inside = [](int at, int start, int length, int taken) { return std::max(start, std::min(at, start + length - taken)); };
    outer.moveLeft(inside(outer.left(), available.left(), available.width(), outer.width()));
    outer.moveTop(inside(outer.top(), available.top(), available.height(), outer.height()));
    fit.geometry = outer.marginsRemoved(frame);
    return fit;
}

namespace {

QMargins frameOf(const QWidget* window) {
    // A hidden or absent window has no real frame yet. Returning empty margins lets largerOf fall
    // back to kFrameAllowance.
    if (!window || !window->isVisible()) return {};
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QMargins largerOf(QMargins a, QMargins b) {
    return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
            std::max(a.bottom(), b.bottom())};
}

}  // namespace

void placeWindow(QWidget& window, QSize preferred, QSize minimum, const QWidget* parent, bool centreOverParent) {
    const QWidget* parentWindow = parent ? parent->window() : nullptr;
    QScreen* screen = parentWindow ? parentWindow->screen() : window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    // With no screen there is nothing to fit against, so only the sizes are applied and the
    // window's place is left unset.
    if (!screen) {
        window.setMinimumSize(minimum);
        window.resize(preferred.expandedTo(minimum));
        return;
    }
    std::optional<QRect> over;
    if (centreOverParent && parentWindow && parentWindow->isVisible()) over = parentWindow->frameGeometry();
    const WindowFit fit =
        fitWindow(preferred, minimum, screen->availableGeometry(), largerOf(kFrameAllowance, frameOf(parentWindow)), over);
    if (window.screen() != screen) window.setScreen(screen);
    window.setMinimumSize(fit.minimum);
    // setGeometry marks the place as chosen: the window is created and mapped there.
    window.setGeometry(fit.geometry);
}

}  // namespace vq
