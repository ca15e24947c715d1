// The Velquarine application.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <iostream>
#include <memory>

#include "common/application_folder.hpp"
#include "core/app_models.hpp"
#include "core/application_instance.hpp"
#include "shell/main_window.hpp"
#include "shell/stored_roster.hpp"
#include "shell/velquarine_app.hpp"
#include "ui/alert_text.hpp"
#include "ui/app_version.hpp"
#include "ui/desktop_motion.hpp"
#include "ui/desktop_services.hpp"
#include "ui/fonts.hpp"
#include "ui/interaction_rules.hpp"
#include "ui/styles.hpp"
#include "ui/ui_trace.hpp"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velquarine"));
    QApplication::setOrganizationName(QStringLiteral("Velquarine Revarezuv"));
    // The desktop entry's id; the window's X11 class is the application name above, which the
    // entry names as StartupWMClass.
    QApplication::setDesktopFileName(QStringLiteral(VQ_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app-icon/" VQ_APP_ID ".svg")));
    vq::style::applyApplicationStyle(application);
    vq::installInteractionRules(application);
    vq::registerDisplayFonts();
    const auto motion = vq::followDesktopMotionSetting();   // the desktop's wish for less motion
    vq::installUiTraceFromEnvironment();   // only for the real-window smoke test

    // One application per data folder: a second start brings the first one's window forward.
    // Without a folder the start-up screen says what is wrong.
    std::unique_ptr<vq::ApplicationInstance> instance;
    try {
        instance = std::make_unique<vq::ApplicationInstance>(raid::ensureApplicationFolder());
    } catch (const raid::ApplicationFolderError&) {
    }
    if (instance) {
        switch (instance->claim()) {
        case vq::ApplicationInstance::Claim::first:
            break;
        case vq::ApplicationInstance::Claim::raisedRunning:
            return 0;
        case vq::ApplicationInstance::Claim::running:
            std::cerr << vq::kAlreadyRunningSentence << '\n';
            const std::unique_ptr<QMessageBox> alert(
                vq::makeAlert(QMessageBox::Information, QString(vq::kAlreadyRunningSentence), {}, nullptr));
            alert->setStandardButtons(QMessageBox::Ok);
            alert->exec();
            return 1;
        }
    }

    vq::DesktopServices desktop;
    vq::StoredRosterOpener store;
    vq::AppModels models(vq::appVersion(), vq::appBuild());
    vq::VelquarineApp app(vq::desktopStartup(store), desktop.services());
    app.setModels(&models);
    if (instance)
        QObject::connect(instance.get(), &vq::ApplicationInstance::raiseRequested, &app, &vq::VelquarineApp::raiseMainWindow);
    app.mainWindow().show();
    return QApplication::exec();
}
