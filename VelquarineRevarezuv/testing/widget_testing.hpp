// Helpers for offscreen widget tests: finding named widgets and reading QR images back with
// zbarimg; waiting on the event loop comes from the core's test helpers.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QString>
#include <QWidget>

#include "core/testing/core_testing.hpp"

namespace vq::testing {


// The named descendant of that type, or null.
template <class T = QWidget>
T* find(const QWidget* root, const QString& objectName) {
    return root->findChild<T*>(objectName);
}

// Activates the window and presses Tab on the focused widget, as the keyboard does, until the
// focus comes back to the control it reached first (or `limit` presses); the controls reached,
// in order.
std::vector<QWidget*> tabWalk(QWidget* window, int limit = 300);
// The steps of a walk, the last back to the first included, that go against the screen's
// reading order: to a control above the one before, or beside it on its leading side, judged
// where the two part (the children of their nearest common holder). A whole round has one such
// step, from the bottom back to the top.
std::vector<std::string> stepsAgainstReadingOrder(const std::vector<QWidget*>& walk);
// The widget's object name, or its class and text when it has none.
std::string describe(const QWidget* widget);

// Whether zbarimg is on the PATH.
bool hasZbarimg();
// The text zbarimg reads from the image; nothing when it reads no code.
std::optional<std::string> decodeQr(const QImage& image);

// Turns the mouse wheel `notches` (positive: down) with the pointer held over the middle of
// `target`, each notch delivered as one from the window system is: to the widget under the
// pointer at that moment, and on through the widgets it sits in while each refuses it.
void turnWheelOver(QWidget* target, int notches);

// What the wheel did over a control in a scrolling page: how far the page scrolled (-1: the
// control is in no scrolling page), and whether every drop-down picker of the window kept its
// choice.
struct WheelPast {
    int scrolled = -1;
    bool choicesKept = false;
};
// Scrolls the control's page so that the control stands near its top, then turns the wheel
// `notches` down over it.
WheelPast turnWheelPast(QWidget* control, int notches);

}  // namespace vq::testing
