// The gallery's way into the main window's root view: the window starts as the program's
// does, and when it ends on a failure screen instead, that screen is what gets saved.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include <QSize>
#include <QString>

class QWidget;

#include "shell/root_section.hpp"
#include "testing/testing.hpp"
#include "ui/app_environment.hpp"

namespace vq {
class RootView;
class StoredRosterOpener;
class VelquarineApp;
}

namespace vq::gallery {

using SaveScreen = std::function<void(QWidget& widget, const QString& name, QSize size)>;

// Shows the main window and waits until it leaves the launch screen. True when it shows the
// root view; otherwise the failure screen it shows is saved as `name`, and standard error
// says why.
bool showsRootView(VelquarineApp& app, const SaveScreen& save, const QString& name, QSize size = {1180, 820});

// The program's window, 1180 × 820, on a roster synced from a capture of `copies` champion
// copies of the shipped catalogue, in a data folder of its own: the README's whole-window pictures.
class SyncedRosterWindow {
public:
    SyncedRosterWindow(std::size_t copies, AppServices services);
    ~SyncedRosterWindow();

    VelquarineApp& app() { return *app_; }
    // Shows the window on `section`; null when it ends on a failure screen, which is then
    // saved as `name`.
    RootView* show(const SaveScreen& save, const QString& name, RootSection section);

    // Saves the window as `name` with `sheet`, sized `sheetSize`, drawn over its middle as the
    // sheet opens on it, the window dimmed behind.
    void saveWithSheet(const SaveScreen& save, const QString& name, QWidget& sheet, QSize sheetSize);

private:
    raid::testing::TemporaryDirectory folder_{"vq-gallery"};
    std::unique_ptr<StoredRosterOpener> opener_;
    std::unique_ptr<VelquarineApp> app_;
};

}  // namespace vq::gallery
