/*
 * Shows whichever start-up screen StartupController reports, inside a scroll area that holds a
 * stacked widget. On each changed signal it swaps a single launch or failure screen, until the
 * ready state installs RootView and stops listening. It also builds the application and Help
 * menus, whose link commands go through openLink with the window's services. setModels stores the
 * long-lived models in the environment and, once an update model is present, installs the update
 * command, result presenter and automatic checks exactly once. Every show starts the start-up
 * steps and an automatic update check, and the first show also places the window.
 */
#include "shell/main_window.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QStackedWidget>

#include "core/mac_update_model.hpp"
#include "shell/launch_screens.hpp"
#include "shell/root_view.hpp"
#include "roster/roster_champion_detail_view.hpp"
#include "shell/update_views.hpp"
#include "ui/focus_in_view.hpp"
#include "ui/focus_order.hpp"
#include "ui/open_link.hpp"
#include "ui/scroll_anchor.hpp"
#include "ui/store_links.hpp"
#include "ui/window_placement.hpp"

namespace vq {

namespace {

// The default size is used for the first resize and again when the window is placed on its first
// show.
constexpr QSize kDefaultSize(1180, 820);
// The root content's minimum; on a smaller screen the window's gives way, and the content
// scrolls inside it where its own layouts cannot be squeezed that far.
constexpr QSize kMinimumSize(900, 640);

}  // namespace

MainWindow::MainWindow(StartupController& startup, AppServices services, std::function<void()> openHelp, QWidget* parent)
    : QMainWindow(parent), startup_(startup) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Velquarine"));
    resize(kDefaultSize);
    setMinimumSize(kMinimumSize);
    // The lambda reads env_ through this when it is called, so it sees models passed to setModels
    // later.
    env_.services = services;
    // The champion profile's "Edit roster settings" opens the Roster section's champion detail.
    env_.openRosterSettings = [this](QWidget* over, const raid::Champion& champion, std::shared_ptr<OwnedChampion> row) {
        return openRosterChampionDetail(over, env_, champion, std::move(row));
    };
    stack_ = new QStackedWidget;
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("mainScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget lets the stack fill the viewport; scroll bars appear only when the
    // viewport is smaller than the content's minimum.
    scroll->setWidgetResizable(true);
    scroll->setWidget(stack_);
    keepAnchorInView(scroll);
    setCentralWidget(scroll);
    installMenus(openHelp);
    // The connection is made before the first refresh, so the current screen appears at once and
    // every later change replaces it.
    connect(&startup_, &StartupController::changed, this, &MainWindow::refresh);
    refresh();
}

void MainWindow::installMenus(const std::function<void()>& openHelp) {
    auto* app = menuBar()->addMenu(QStringLiteral("&Velquarine"));
    app->setObjectName(QStringLiteral("applicationMenu"));
    applicationMenu_ = app;
    auto* quit = app->addAction(QStringLiteral("Quit Velquarine"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, qApp, &QApplication::quit);

    auto* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    auto* guide = help->addAction(QStringLiteral("Velquarine Help"));
    guide->setObjectName(QStringLiteral("openHelpWindow"));
    guide->setShortcuts({QKeySequence(Qt::Key_F1), QKeySequence(QStringLiteral("Ctrl+?"))});
    // With ApplicationShortcut, F1 and Ctrl+? open help whenever any window of the application is
    // active, not just this one.
    guide->setShortcutContext(Qt::ApplicationShortcut);
    connect(guide, &QAction::triggered, this, [openHelp] { openHelp(); });
    // The lambda reads env_.services at click time, and the alert it may raise is parented to this
    // window.
    auto open = [this](const std::string& url) { openLink(QUrl(QString::fromStdString(url)), env_.services, this); };
    auto* phone = help->addAction(QStringLiteral("Get Velquarine for iPhone"));
    phone->setObjectName(QStringLiteral("helpMenuIPhoneApp"));
    connect(phone, &QAction::triggered, this, [open] { open(appStoreURL("mac-help-menu")); });
    auto* support = help->addAction(QStringLiteral("Velquarine Support"));
    support->setObjectName(QStringLiteral("helpMenuSupport"));
    connect(support, &QAction::triggered, this, [open] { open(std::string(kSupportPageURL)); });
}

void MainWindow::setModels(MacRevarezuvModel* revarezuv, MacAccountSync* accountSync, MacUpdateModel* updates) {
    env_.revarezuv = revarezuv;
    env_.accountSync = accountSync;
    env_.updates = updates;
    installUpdateCheck();
}

void MainWindow::installUpdateCheck() {
    // Does nothing without an update model or after the first install, so repeated setModels calls
    // never duplicate the menu entry.
    if (!env_.updates || updateCheckInstalled_) return;
    updateCheckInstalled_ = true;
    // The update command comes first in the application menu, before Quit.
    const auto actions = applicationMenu_->actions();
    // The action list is taken before anything is added, so its front is still Quit. A null
    // position means the menu was empty.
    addUpdateCommand(applicationMenu_, actions.isEmpty() ? nullptr : actions.front(), *env_.updates);
    // The separator goes just before Quit, after the update command.
    applicationMenu_->insertSeparator(actions.isEmpty() ? nullptr : actions.front());
    new UpdateResultPresenter(this, *env_.updates, env_.services);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) checkForUpdatesAutomatically();
    });
    // If the window is already visible, its showEvent check has already run without an update
    // model, so one is run now.
    if (isVisible()) checkForUpdatesAutomatically();
}

void MainWindow::checkForUpdatesAutomatically() {
    // The model lets one automatic check through per day.
    if (env_.updates) env_.updates->check(false);
}

void MainWindow::setVisible(bool visible) {
    // Placement happens only on the first change to visible; later hide and show cycles keep
    // wherever the user moved the window.
    if (visible && !placed_ && !isVisible()) {
        placed_ = true;
        placeWindow(*this, kDefaultSize, kMinimumSize, nullptr, false);
    }
    QMainWindow::setVisible(visible);
}

bool MainWindow::focusNextPrevChild(bool next) {
    // A value from focusNextPrevInWindow settles the move; an empty optional falls back to Qt's
    // own focus chain.
    if (const std::optional<bool> moved = focusNextPrevInWindow(this, next)) return *moved;
    return QMainWindow::focusNextPrevChild(next);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // When a focused button takes the key, the event goes no further.
    if (pressFocusedButton(this, event)) return;
    QMainWindow::keyPressEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // start() is called on every show; each later show relies on the controller to repeat nothing
    // already done.
    startup_.start();
    checkForUpdatesAutomatically();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    // closed is emitted only when the close was accepted, so a refused close leaves listeners
    // untouched.
    if (event->isAccepted()) Q_EMIT closed();
}

QWidget* MainWindow::currentScreen() const { return stack_->currentWidget(); }

// deleteLater defers deletion to the event loop, which matters because the replacement can come
// from inside the old screen, for example its retry button's click. Passing null only removes the
// old screen.
void MainWindow::replaceScreen(QWidget* screen) {
    if (transient_) {
        stack_->removeWidget(transient_);
        transient_->deleteLater();
        transient_ = nullptr;
    }
    if (screen) {
        transient_ = screen;
        stack_->addWidget(screen);
        stack_->setCurrentWidget(screen);
    }
}

void MainWindow::refresh() {
    // Example: launch followed by launch returns early, while storeFailure followed by
    // storeFailure builds a new view with the newer error text.
    const StartupScreen screen = startup_.screen();
    // A failure screen whose text changed is made anew; otherwise keep what is shown.
    if (hasShown_ && screen == shown_ && screen != StartupScreen::catalogueFailure && screen != StartupScreen::storeFailure)
        return;
    hasShown_ = true;
    shown_ = screen;
    const StartupState& state = startup_.state();
    switch (screen) {
    case StartupScreen::launch:
        replaceScreen(new LaunchLoadingView);
        break;
    case StartupScreen::storeFailure:
        // storageError must be set whenever the screen is storeFailure, because it is dereferenced
        // without a check.
        replaceScreen(new StoreFailureView(*state.storageError, [this] { startup_.retryStore(); }));
        break;
    case StartupScreen::catalogueFailure:
        // loadError must likewise be set for catalogueFailure.
        replaceScreen(new DatasetLoadErrorView(*state.loadError, [this] { startup_.retryCatalogue(); }, env_.services));
        break;
    case StartupScreen::ready:
        // Once ready the window stays ready: catalogue and store are never dropped.
        env_.championDataset = state.dataset;
        env_.store = state.store;
        // RootView copies in an environment that already holds the dataset and store, and any
        // models set through setModels before this point.
        root_ = new RootView(env_);
        // Removes the last launch or failure screen without adding a new transient one.
        replaceScreen(nullptr);
        stack_->addWidget(root_);
        stack_->setCurrentWidget(root_);
        // Listening stops here, so later controller changes never rebuild the screen or replace
        // root_.
        disconnect(&startup_, &StartupController::changed, this, &MainWindow::refresh);
        break;
    }
}

}  // namespace vq
