// The Velquarine application.
#include <QApplication>

#include "core/app_models.hpp"
#include "shell/main_window.hpp"
#include "shell/stored_roster.hpp"
#include "shell/velquarine_app.hpp"
#include "ui/app_version.hpp"
#include "ui/desktop_services.hpp"
#include "ui/fonts.hpp"
#include "ui/styles.hpp"
#include "ui/ui_trace.hpp"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velquarine"));
    QApplication::setOrganizationName(QStringLiteral("Velquarine Revarezuv"));
    QApplication::setDesktopFileName(QStringLiteral("velquarine"));
    vq::style::applyApplicationStyle(application);
    vq::registerDisplayFonts();
    vq::installUiTraceFromEnvironment();   // only for the real-window smoke test

    vq::DesktopServices desktop;
    vq::StoredRosterOpener store;
    vq::AppModels models(vq::appVersion(), vq::appBuild());
    vq::VelquarineApp app(vq::desktopStartup(store), desktop.services());
    app.setModels(&models);
    app.mainWindow().show();
    return QApplication::exec();
}
