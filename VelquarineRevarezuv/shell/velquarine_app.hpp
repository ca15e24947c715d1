// The application: the start-up state, the main window and the help window, made once and
// kept for the life of the process. The program ends with its main window: closing it (the
// root view pauses reading and stops phone sync as it goes) closes the help window too, so
// no process stays behind without a window to reach it by.
#pragma once

#include <memory>

#include <QObject>

#include "shell/startup.hpp"
#include "ui/app_environment.hpp"

class QWidget;

namespace vq {

class MainWindow;
class AppModels;

class VelquarineApp : public QObject {
    Q_OBJECT
public:
    VelquarineApp(StartupController::Dependencies startup, AppServices services, QObject* parent = nullptr);
    ~VelquarineApp() override;

    StartupController& startup() { return *startup_; }
    MainWindow& mainWindow() { return *main_; }
    // The window "help", made on first use; opening it again brings it forward.
    QWidget* helpWindow() const { return help_.get(); }
    void openHelp();
    // Another start of the program asked for the window: shown, restored and brought forward.
    void raiseMainWindow();

    // The long-lived models, made by the program and kept for the life of the process; none
    // in tests of the windows alone.
    void setModels(AppModels* models);
    AppModels* models() const { return models_; }

private:
    AppServices services_;
    AppModels* models_ = nullptr;
    std::unique_ptr<StartupController> startup_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<QWidget> help_;
};

// Dependencies of the installed program: the application folder under the user's data
// folder, the shipped catalogue, and the given store opener.
StartupController::Dependencies desktopStartup(RosterStoreOpener& opener);

}  // namespace vq
