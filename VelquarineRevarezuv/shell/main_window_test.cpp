/*
 * Drives the whole application through AppHarness and checks the main window's start-up screens
 * and their retry buttons, the catalogue failure report, the Help menu, and how the window fits a
 * small screen. AppHarness builds a VelquarineApp with a switchable store opener, a catalogue
 * loader that can be told to throw, and the harness services. Each test makes its own harness and
 * sets the failure switches before calling show(), so the first start-up attempt sees them. It
 * tells screens apart by object name and waits on background steps with testing::waitUntil rather
 * than reading them at once.
 */
#include "shell/main_window.hpp"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "shell/root_view.hpp"
#include "shell/velquarine_app.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/fake_services.hpp"
#include "testing/widget_testing.hpp"
#include "ui/memory_roster_store.hpp"
#include "ui/store_links.hpp"
#include "ui/window_placement.hpp"

namespace vq {
namespace main_window_test {

// Store opener a test can flip between attempts: while fails is set, open throws with the message
// the store-failure screen is expected to show; otherwise it returns a new in-memory store and
// ignores the path.
class SwitchableOpener : public RosterStoreOpener {
public:
    std::shared_ptr<RosterStoreContext> open(const std::filesystem::path&) override {
        if (fails) throw std::runtime_error("disk I/O error");
        return std::make_shared<MemoryRosterStore>();
    }
    // Read on every open call, so clearing it before a retry lets the next attempt succeed.
    bool fails = false;
};

// app is declared last, so it is destroyed first, before the opener and services it was given
// pointers to.
struct AppHarness {
    testing::FakeServices fakes;
    SwitchableOpener opener;
    // Atomic so the catalogue loader may read it from a thread other than the test's.
    std::atomic<bool> catalogueFails{false};
    std::unique_ptr<VelquarineApp> app;

    AppHarness() {
        StartupController::Dependencies deps;
        deps.applicationFolder = [] { return std::filesystem::path("/nowhere"); };
        deps.storeOpener = &opener;
        // Captures this, so each load reads catalogueFails afresh: a throw supplies the message
        // the dataset screen shows, otherwise a synthetic catalogue of 12 champions is parsed, the
        // count checked once the root view appears.
        deps.loadCatalogue = [this] {
            if (catalogueFails) throw std::runtime_error("champions.json: unexpected end of input");
            return raid::ChampionDataset::parse(raid::testing::syntheticCatalogueJson(12));
        };
        // Becomes the first line of the failure details and of the copied report, as the expected
        // strings below show.
        deps.versionLine = [] { return std::string("Velquarine 0.1.0 (Build 1) \u00B7 Linux Test"); };
        app = std::make_unique<VelquarineApp>(std::move(deps), fakes.services());
    }
    MainWindow& window() { return app->mainWindow(); }
    // Screens are told apart by the object name of the widget currentScreen returns, such as
    // storeFailure, datasetLoadError or rootView.
    QString screen() { return window().currentScreen()->objectName(); }
};

// With both switches on, the store fails first; each retry then clears one failure, so the test
// walks store failure, catalogue failure and root view in that order.
TEST(MainWindow, ShowsEachStartUpStateAndItsTryAgainPaths) {
    AppHarness h;
    h.opener.fails = true;
    h.catalogueFails = true;
    h.window().show();
    EXPECT_EQ(h.screen(), QStringLiteral("storeFailure"));
    EXPECT_EQ(testing::find<QLabel>(&h.window(), QStringLiteral("storeFailureDescription"))->text(),
              QStringLiteral("disk I/O error"));

    // Cleared before the click, since the retry opens the store again.
    h.opener.fails = false;
    testing::find<QPushButton>(&h.window(), QStringLiteral("retryStore"))->click();
    ASSERT_TRUE(testing::waitUntil([&] { return h.screen() == QStringLiteral("datasetLoadError"); }));
    const QString details = testing::find<QLabel>(&h.window(), QStringLiteral("datasetLoadErrorDetails"))->text();
    // The details join the version line and the thrown message with a single newline.
    EXPECT_EQ(details, QStringLiteral("Velquarine 0.1.0 (Build 1) \u00B7 Linux Test\nchampions.json: unexpected end of input"));

    h.catalogueFails = false;
    testing::find<QPushButton>(&h.window(), QStringLiteral("retryCatalogue"))->click();
    ASSERT_TRUE(testing::waitUntil([&] { return h.screen() == QStringLiteral("rootView"); }));
    EXPECT_EQ(h.window().environment().championDataset->champions.size(), 12u);
    EXPECT_EQ(h.window().windowTitle(), QStringLiteral("Velquarine"));
    // 900 × 640, where the screen holds it (the offscreen one is narrower).
    const QSize room = h.window().screen()->availableGeometry().marginsRemoved(kFrameAllowance).size();
    EXPECT_EQ(h.window().minimumSize(), QSize(900, 640).boundedTo(room));
}

// With the URL service refusing, the support button cannot hand the message off, so a copyReport
// button appears; its text has To and Subject headers, an empty body, a --- line, then the same
// details as the error screen.
TEST(MainWindow, CatalogueFailureReportGoesToTheClipboardWhenNoMailProgramTakesIt) {
    AppHarness h;
    h.catalogueFails = true;
    // Makes URL opening report failure, the path that leads to the copy offer.
    h.fakes.urls.accepts = false;
    h.window().show();
    ASSERT_TRUE(testing::waitUntil([&] { return h.screen() == QStringLiteral("datasetLoadError"); }));
    testing::find<QPushButton>(&h.window(), QStringLiteral("supportEmailButton"))->click();
    auto* copy = testing::find<QPushButton>(&h.window(), QStringLiteral("copyReport"));
    ASSERT_NE(copy, nullptr);
    copy->click();
    ASSERT_EQ(h.fakes.clipboard.texts.size(), 1u);
    EXPECT_EQ(h.fakes.clipboard.texts[0],
              QStringLiteral("To: support@brimwellpath.com\nSubject: Velquarine: champion data failed to load\n\n\n---\n"
                             "Velquarine 0.1.0 (Build 1) \u00B7 Linux Test\nchampions.json: unexpected end of input"));
}

TEST(MainWindow, HelpMenuHoldsItsThreeItemsAndOpensOneHelpWindow) {
    AppHarness h;
    // A failing store keeps the window on its failure screen, showing the menu is there
    // regardless.
    h.opener.fails = true;   // help works whatever the main window shows
    h.window().show();
    auto* menu = h.window().menuBar()->findChild<QMenu*>(QStringLiteral("helpMenu"));
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* action : menu->actions()) items << action->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("Velquarine Help"), QStringLiteral("Get Velquarine for iPhone"),
                                  QStringLiteral("Velquarine Support")}));
    // The first action is the Help item and must carry F1 among its shortcuts.
    auto* open = menu->actions()[0];
    EXPECT_TRUE(open->shortcuts().contains(QKeySequence(Qt::Key_F1)));

    open->trigger();
    QWidget* help = h.app->helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Velquarine Help"));
    EXPECT_EQ(help->minimumSize(), QSize(560, 540));
    // A second trigger must give back the same window: the app reuses its one help window rather
    // than making another.
    open->trigger();
    EXPECT_EQ(h.app->helpWindow(), help);

    // The other two items go through the URL service, recorded in the order triggered.
    menu->actions()[1]->trigger();
    menu->actions()[2]->trigger();
    ASSERT_EQ(h.fakes.urls.opened.size(), 2u);
    EXPECT_EQ(h.fakes.urls.opened[0].toString().toStdString(), appStoreURL("mac-help-menu"));
    EXPECT_EQ(h.fakes.urls.opened[1].toString().toStdString(), std::string(kSupportPageURL));
}

// The offscreen screen (800 × 800) is narrower than the window's minimum: the window and the Help
// window open inside it and the minimum gives way; the root content keeps the room its own
// layouts need, and scrolls inside the window where that is more than the window has.
TEST(MainWindow, OpensInsideASmallScreenAndItsContentScrollsRatherThanSqueezes) {
    AppHarness h;
    h.window().show();
    ASSERT_TRUE(testing::waitUntil([&] { return h.screen() == QStringLiteral("rootView"); }));
    const QRect room = h.window().screen()->availableGeometry().marginsRemoved(kFrameAllowance);
    // Guards the premise: on a screen at least 900 wide the window would not need to give way and
    // the checks below would prove nothing.
    ASSERT_LT(room.width(), 900) << "the test needs a screen narrower than the window's minimum";
    EXPECT_TRUE(room.contains(h.window().geometry()));
    // The minimum width gives way to exactly the room's width.
    EXPECT_EQ(h.window().minimumWidth(), room.width());

    auto* scroll = testing::find<QScrollArea>(&h.window(), QStringLiteral("mainScroll"));
    ASSERT_NE(scroll, nullptr);
    h.window().resize(h.window().minimumSize());
    // The resize may land later, so the size is awaited rather than read at once.
    ASSERT_TRUE(testing::waitUntil([&] { return h.window().size() == h.window().minimumSize(); }));
    // The content keeps at least its own minimum size hint; where that is taller than the
    // viewport, the vertical scroll bar must have a range to scroll.
    const QSize needed = scroll->widget()->minimumSizeHint();
    EXPECT_GE(scroll->widget()->width(), needed.width());
    EXPECT_GE(scroll->widget()->height(), needed.height());
    if (needed.height() > scroll->viewport()->height()) {
        EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    }

    // The help window must open inside the same room.
    h.window().menuBar()->findChild<QMenu*>(QStringLiteral("helpMenu"))->actions()[0]->trigger();
    EXPECT_TRUE(room.contains(h.app->helpWindow()->geometry()));
}

}  // namespace main_window_test
}  // namespace vq
