/*
 * Starts the program's window for gallery pictures and draws sheets over it. showsRootView is the
 * shared gate: SyncedRosterWindow::show calls it and returns null after it has saved the failure
 * screen. The constructor fills a roster store in a temporary folder from the shipped catalogue
 * before the app starts there, so the window opens on that roster. saveWithSheet grabs the window
 * and the sheet separately, paints the sheet over the dimmed window, and saves the result through
 * a label, like any other page.
 */
#include "gallery/gallery_startup.hpp"

#include <cstdio>

#include <QLabel>
#include <QPainter>

#include "gallery/label_fit.hpp"
#include "shell/main_window.hpp"
#include "shell/root_view.hpp"
#include "shell/stored_roster.hpp"
#include "shell/velquarine_app.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/widget_testing.hpp"

namespace vq::gallery {

bool showsRootView(VelquarineApp& app, const SaveScreen& save, const QString& name, QSize size) {
    app.mainWindow().show();
    // The first show fits the window to the offscreen 800 × 600 screen; the gallery draws it at
    // its own size.
    app.mainWindow().resize(size);
    // If the wait ends while still on the launch screen, the message below says the window was
    // still starting.
    testing::waitUntil([&] { return app.startup().screen() != StartupScreen::launch; });
    if (app.startup().screen() == StartupScreen::ready && app.mainWindow().rootView() != nullptr) return true;
    const StartupState& state = app.startup().state();
    // A storage error is reported first, then a load error.
    const std::string why = state.storageError ? *state.storageError
                            : state.loadError  ? *state.loadError
                                               : std::string("the window was still starting");
    std::fprintf(stderr, "gallery: %s shows a failure screen in place of the root view:\n%s\n", qPrintable(name),
                 why.c_str());
    save(app.mainWindow(), name, size);
    return false;
}

SyncedRosterWindow::SyncedRosterWindow(std::size_t copies, AppServices services)
    : opener_(std::make_unique<StoredRosterOpener>()) {
    // The store is filled before the app is built, so startup finds the synced roster already in
    // place.
    testing::importCatalogueCapture(*RosterStore::openInFolder(folder_.path()), *testing::shippedCatalogue(), copies);
    auto startup = desktopStartup(*opener_);
    // Points startup at the temporary folder in place of the real data folder.
    startup.applicationFolder = [folder = folder_.path()] { return folder; };
    app_ = std::make_unique<VelquarineApp>(std::move(startup), std::move(services));
    app_->mainWindow().resize(1180, 820);
}

SyncedRosterWindow::~SyncedRosterWindow() = default;

RootView* SyncedRosterWindow::show(const SaveScreen& save, const QString& name, RootSection section) {
    if (!showsRootView(*app_, save, name)) return nullptr;
    RootView* root = app_->mainWindow().rootView();
    root->setSection(section);
    return root;
}

void SyncedRosterWindow::saveWithSheet(const SaveScreen& save, const QString& name, QWidget& sheet, QSize sheetSize) {
    sheet.show();
    // After the first show, which fits a sheet to the (offscreen, 800 × 600) screen.
    sheet.resize(sheetSize);
    // As the gallery's own pages, the sheet's layouts settle before it is drawn.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testing::waitUntil([] { return false; }, std::chrono::milliseconds(30));
    }
    labelsFit(app_->mainWindow(), name);
    labelsFit(sheet, name);
    QPixmap picture = app_->mainWindow().grab();
    const QPixmap drawn = sheet.grab();
    // In points, so that a gallery drawn at pixel ratio 2 places the sheet as at 1.
    const QSize window = picture.deviceIndependentSize().toSize();
    const QSize over = drawn.deviceIndependentSize().toSize();
    {
        QPainter painter(&picture);
        // Black at alpha 90 out of 255 dims the whole window behind the sheet.
        painter.fillRect(QRect(QPoint(0, 0), window), QColor(0, 0, 0, 90));
        // Centred: a 1180 × 820 window and a 640 × 760 sheet put the sheet at (270, 30).
        painter.drawPixmap((window.width() - over.width()) / 2, (window.height() - over.height()) / 2, drawn);
    }
    // The composed pixmap is shown through a label, so it goes through the same `save` as every
    // other page, at the window's size in points.
    QLabel shot;
    shot.setPixmap(picture);
    save(shot, name, window);
}

}  // namespace vq::gallery
