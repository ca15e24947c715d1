// Where a window or sheet opens: its default size made to fit the screen it opens on, the
// desktop's title bar and frame included, and centred there, so that no window opens larger
// than its screen or partly off it.
#pragma once

#include <optional>

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace vq {

struct WindowFit {
    QRect geometry;    // the window's client area, frame not included
    QSize minimum;     // the minimum size, given way to the screen where the screen is smaller

    friend bool operator==(const WindowFit&, const WindowFit&) = default;
};

// The room a desktop's frame takes around a window's client area, before the window has been
// shown and the real frame is known: a title bar above and a thin border on the other sides.
inline constexpr QMargins kFrameAllowance{10, 40, 10, 10};

// Fits a window of `preferred` size, at least `minimum`, into `available` (the screen's
// available area) with `frame` around it. The size is clamped so that the window with its frame
// lies inside; a minimum larger than that gives way too. The window is centred on `over` (the
// parent window's frame, for a sheet) or on `available`, then moved inside.
WindowFit fitWindow(QSize preferred, QSize minimum, QRect available, QMargins frame,
                    std::optional<QRect> over = std::nullopt);

// Gives `window` (not yet shown) its size, minimum and place on the screen of `parent` (its own
// screen when null), centred over `parent` when `centreOverParent` and on that screen otherwise.
// The place is set explicitly, so the window is mapped there from the first and never at the
// screen's corner. The frame allowed for is the larger of kFrameAllowance and the parent's
// real frame.
void placeWindow(QWidget& window, QSize preferred, QSize minimum, const QWidget* parent, bool centreOverParent);

}  // namespace vq
