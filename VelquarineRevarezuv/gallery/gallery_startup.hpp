// The gallery's way into the main window's root view: the window starts as the program's
// does, and when it ends on a failure screen instead, that screen is what gets saved.
#pragma once

#include <functional>

#include <QSize>
#include <QString>

class QWidget;

namespace vq {
class VelquarineApp;
}

namespace vq::gallery {

using SaveScreen = std::function<void(QWidget& widget, const QString& name, QSize size)>;

// Shows the main window and waits until it leaves the launch screen. True when it shows the
// root view; otherwise the failure screen it shows is saved as `name`, and standard error
// says why.
bool showsRootView(VelquarineApp& app, const SaveScreen& save, const QString& name, QSize size = {1180, 820});

}  // namespace vq::gallery
