#include "shell/velquarine_app.hpp"

#include <QCoreApplication>
#include <QWidget>

#include "common/application_folder.hpp"
#include "core/app_models.hpp"
#include "shell/help_view.hpp"
#include "shell/main_window.hpp"
#include "ui/app_version.hpp"
#include "ui/window_placement.hpp"

namespace vq {

VelquarineApp::VelquarineApp(StartupController::Dependencies startup, AppServices services, QObject* parent)
    : QObject(parent), services_(services), startup_(std::make_unique<StartupController>(std::move(startup))) {
    main_ = std::make_unique<MainWindow>(*startup_, services_, [this] { openHelp(); });
    connect(main_.get(), &MainWindow::closed, this, [this] {
        if (help_) help_->close();
        // With no window left Qt ends the program by itself; this also ends it when some other
        // window stayed open. Nothing while no event loop runs (the tests).
        QCoreApplication::quit();
    });
}

void VelquarineApp::raiseMainWindow() {
    main_->show();
    main_->setWindowState(main_->windowState() & ~Qt::WindowMinimized);
    main_->raise();
    main_->activateWindow();
}

VelquarineApp::~VelquarineApp() = default;

void VelquarineApp::setModels(AppModels* models) {
    models_ = models;
    if (models) main_->setModels(&models->revarezuv(), &models->accountSync(), &models->update());
    else main_->setModels(nullptr, nullptr, nullptr);
}

void VelquarineApp::openHelp() {
    if (!help_) {
        help_ = std::make_unique<HelpWindow>(services_);
        // Centred on the main window's screen, fitted to it.
        placeWindow(*help_, QSize(720, 740), QSize(560, 540), main_.get(), false);
    }
    const bool byKeys = main_->testAttribute(Qt::WA_KeyboardFocusChange);
    help_->show();
    // Opened from the keys (F1, or the menu worked with them), it shows its focus at once, as a
    // sheet does; opened with a click, it is worked with the mouse. (Showing a window clears it.)
    help_->setAttribute(Qt::WA_KeyboardFocusChange, byKeys);
    help_->raise();
    help_->activateWindow();
}

StartupController::Dependencies desktopStartup(RosterStoreOpener& opener) {
    StartupController::Dependencies deps;
    deps.applicationFolder = [] { return raid::ensureApplicationFolder(); };
    deps.storeOpener = &opener;
    deps.loadCatalogue = [] { return raid::ChampionDataset::load(); };
    deps.versionLine = [] { return productVersionLine(); };
    return deps;
}

}  // namespace vq
