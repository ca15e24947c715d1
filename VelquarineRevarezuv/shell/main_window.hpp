// The window "main": what start-up has reached (launch, a failure, or the root view) and the
// menu bar. Showing it starts the start-up steps not yet done.
#pragma once

#include <functional>

#include <QMainWindow>

#include "shell/startup.hpp"
#include "ui/app_environment.hpp"

class QMenu;
class QStackedWidget;

namespace vq {

class RootView;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(StartupController& startup, AppServices services, std::function<void()> openHelp,
               QWidget* parent = nullptr);

    // The screen shown now; the root view only once ready.
    QWidget* currentScreen() const;
    RootView* rootView() const { return root_; }
    const AppEnvironment& environment() const { return env_; }
    // The long-lived models the root view works with; set before the window is shown.
    void setModels(MacRevarezuvModel* revarezuv, MacAccountSync* accountSync, MacUpdateModel* updates);
    // The first show fits the window to its screen (ui/window_placement.hpp).
    void setVisible(bool visible) override;

Q_SIGNALS:
    // The user closed the window (not minimised it).
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // As in the root view, for the launch and failure screens.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void installMenus(const std::function<void()>& openHelp);
    void replaceScreen(QWidget* screen);
    // Puts the update check in front of the user: "Check for Updates…" in the application
    // menu, the result sheet while the model asks for it, and an automatic check each time the
    // window is shown and the application becomes active.
    void installUpdateCheck();
    void checkForUpdatesAutomatically();

    StartupController& startup_;
    AppEnvironment env_;
    QStackedWidget* stack_;
    QMenu* applicationMenu_ = nullptr;
    QWidget* transient_ = nullptr;   // the launch or failure screen shown now
    RootView* root_ = nullptr;
    StartupScreen shown_{};
    bool hasShown_ = false;
    bool updateCheckInstalled_ = false;
    bool placed_ = false;
};

}  // namespace vq
