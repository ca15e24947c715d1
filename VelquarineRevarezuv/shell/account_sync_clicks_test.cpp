// Clicks and keys on the Account & Sync page in the main window: a button
// that goes away after its click leaves the page where it is, a double click on Disconnect
// disconnects one phone, a group the player opens near the window's bottom comes into view, and
// the focus of a button that starts the sync ends where that button stood. With no click at all,
// a block that appears or goes above the view leaves in place what the player sees.
#include <functional>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QStyleHints>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "shell/account_view.hpp"
#include "shell/iphone_sync_section.hpp"
#include "shell/root_view.hpp"
#include "shell/stored_roster.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/fake_services.hpp"
#include "testing/model_harness.hpp"
#include "testing/widget_testing.hpp"
#include "ui/disclosure_group.hpp"
#include "ui/focus_in_view.hpp"
#include "ui/scroll_reveal.hpp"
#include "ui/styles.hpp"

namespace vq {
namespace account_sync_clicks_test {

using namespace std::chrono_literals;

bool waitFor(const std::function<bool()>& done) { return testing::waitUntil(done, 20000ms); }

// The main window's content on the Account & Sync section, active, at a laptop's size.
struct AccountWindow {
    AccountWindow() {
        env.services = fakes.services();
        env.championDataset = std::make_shared<const raid::ChampionDataset>(testing::catalogueOf({"kael"}));
        env.store = StoredRosterOpener().open(models.folder / "roster.store");
        env.revarezuv = models.model.get();
        env.accountSync = &models.accountSync;
    }
    void show(QSize size = QSize(1180, 700)) {
        view = std::make_unique<RootView>(env);
        view->resize(size);
        view->setSection(RootSection::account);
        view->show();
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        // Shown, the window resumes the sync that was left on.
        ASSERT_TRUE(waitFor([&] { return !models.model->isStarting(); }));
        scroll = page()->findChild<QScrollArea*>();
        ASSERT_TRUE(scroll);
    }
    AccountView* page() const { return static_cast<AccountView*>(view->page(RootSection::account)); }
    template <class T = QWidget>
    T* find(const QString& name) const {
        T* widget = testing::find<T>(view.get(), name);
        EXPECT_TRUE(widget) << name.toStdString();
        return widget;
    }
    int offset() const { return scroll->verticalScrollBar()->value(); }
    QRect inViewport(const QWidget* widget) const {
        return {widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size()};
    }
    // Scrolls the page so that the control's bottom stands `above` pixels over the window's bottom.
    void placeNearTheBottom(const QWidget* control, int above) const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QScrollBar* bar = scroll->verticalScrollBar();
        bar->setValue(bar->value() + inViewport(control).bottom() + 1 + above - scroll->viewport()->height());
        ASSERT_EQ(inViewport(control).bottom() + 1 + above, scroll->viewport()->height());
        ASSERT_LT(bar->value(), bar->maximum()) << "the page must go on below";
    }
    // Scrolls the page so that the control's top stands `below` pixels under the window's top.
    void placeNearTheTop(const QWidget* control, int below) const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QScrollBar* bar = scroll->verticalScrollBar();
        bar->setValue(bar->value() + inViewport(control).top() - below);
        ASSERT_EQ(inViewport(control).top(), below);
    }
    std::vector<QAbstractButton*> disconnectButtons() const {
        std::vector<QAbstractButton*> shown;
        for (QAbstractButton* button : view->findChildren<QAbstractButton*>(QStringLiteral("disconnectPhone")))
            if (button->isVisible()) shown.push_back(button);
        std::sort(shown.begin(), shown.end(),
                  [](const QWidget* a, const QWidget* b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
        return shown;
    }

    testing::ModelHarness models;
    testing::FakeServices fakes;
    AppEnvironment env;
    std::unique_ptr<RootView> view;
    QScrollArea* scroll = nullptr;
};

std::vector<PairedPhone> phones(int count) {
    std::vector<PairedPhone> made;
    for (int index = 0; index < count; ++index) made.push_back({vqsync::Uuid::random(), 1753000000.0 + index * 3600});
    return made;
}

// Disconnect, "Approve saved pairing" and "Retry connection" hide or disable themselves; the
// focus the click gave them moves on, and the page stays where it was.
TEST(AccountSyncClicks, AButtonThatGoesAwayLeavesThePageWhereItIs) {
    const struct {
        const char* name;
        std::function<void(testing::ModelHarness&)> arrange;
        std::function<QAbstractButton*(AccountWindow&)> button;
        std::function<bool(AccountWindow&)> acted;
        const char* focusGoesTo;
    } cases[] = {
        {"Disconnect in a long list of phones",
         [](testing::ModelHarness& models) { models.phoneSync->phones = phones(5); },
         [](AccountWindow& window) {
             window.find<DisclosureGroup>(QStringLiteral("connectedPhones"))->setExpanded(true);
             return window.disconnectButtons().at(2);
         },
         [](AccountWindow& window) { return window.disconnectButtons().size() == 4; },
         "disconnectPhone"},   // the next phone's, come into the place of the one disconnected
        {"Approve saved pairing while the keyring asks",
         [](testing::ModelHarness& models) {
             models.phoneSync->phones = phones(2);
             models.phoneSync->needsApproval = true;
         },
         [](AccountWindow& window) {
             window.models.phoneSync->identityGate.close();
             return window.find<QAbstractButton>(QStringLiteral("approveSavedPairing"));
         },
         [](AccountWindow& window) { return window.models.phoneSync->identityGate.hasWaiter(); },
         // "Connected phones" below it is out of view.
         "QToolButton \"Scan to download on your iPhone\" in iphoneDownloadCode"},
        {"Retry connection",
         [](testing::ModelHarness& models) {
             models.phoneSync->phones = phones(2);
             models.phoneSync->pairingFailure = "The paired phones could not be read.";
         },
         [](AccountWindow& window) {
             window.models.phoneSync->identityGate.close();
             return window.find<QAbstractButton>(QStringLiteral("retrySyncConnection"));
         },
         [](AccountWindow& window) { return window.models.phoneSync->identityGate.hasWaiter(); },
         "QToolButton \"Connection details\" in syncConnectionDetails"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountWindow window;
        c.arrange(window.models);
        window.models.enableSync();
        window.show();
        QAbstractButton* button = c.button(window);
        ASSERT_TRUE(button);
        window.placeNearTheBottom(button, 12);
        const int before = window.offset();
        const QRect place = window.inViewport(button);

        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return c.acted(window); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(window.offset(), before);
        // Wherever the focus went, the player can see it.
        // The focus the click gave the button goes to its nearest neighbour, in view.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        EXPECT_EQ(testing::describe(focused), c.focusGoesTo);
        EXPECT_TRUE(isWhollyInView(focused));
        if (focused->objectName() == QLatin1String("disconnectPhone")) EXPECT_EQ(window.inViewport(focused), place);
        window.models.phoneSync->identityGate.open();
    }
}

// From the keys, a button that starts or restarts iPhone sync is hidden or disabled while the
// sync starts, and the page shows other blocks meanwhile. Once the sync runs, the focus stands
// where the button stood: on the control now in its place, not on the first control of the
// section far above it; after a revoke, on "Replace connection code…" again.
TEST(AccountSyncClicks, FromTheKeysTheFocusEndsWhereTheButtonStood) {
    const struct {
        const char* name;
        std::function<void(testing::ModelHarness&)> arrange;
        const char* button;
        std::function<void(AccountWindow&)> before;   // once the page shows
        const char* focusEndsOn;
    } cases[] = {
        {"Retry connection",
         [](testing::ModelHarness& models) {
             models.phoneSync->phones = phones(2);
             models.phoneSync->pairingFailure = "The paired phones could not be read.";
             models.enableSync();
         },
         "retrySyncConnection", [](AccountWindow& window) { window.models.phoneSync->pairingFailure.reset(); },
         "QToolButton \"Show pairing QR code\" in showPairingQRCode"},
        {"Approve saved pairing",
         [](testing::ModelHarness& models) {
             models.phoneSync->phones = phones(2);
             models.phoneSync->needsApproval = true;
             models.enableSync();
         },
         "approveSavedPairing", nullptr, "QToolButton \"Show pairing QR code\" in showPairingQRCode"},
        // The new code opens below where the button stood, the group's title nearest.
        {"Enable iPhone sync", [](testing::ModelHarness&) {}, "enableIPhoneSync", nullptr,
         "QToolButton \"Show pairing QR code\" in showPairingQRCode"},
        {"Revoke and create new code",
         [](testing::ModelHarness& models) {
             models.phoneSync->phones = phones(2);
             models.enableSync();
         },
         "replaceConnectionCode",
         [](AccountWindow& window) { window.find<DisclosureGroup>(QStringLiteral("showPairingQRCode"))->setExpanded(true); },
         "replaceConnectionCode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountWindow window;
        c.arrange(window.models);
        window.show();
        if (c.before) c.before(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* button = window.find<QAbstractButton>(QString::fromLatin1(c.button));
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isVisible());
        window.scroll->ensureWidgetVisible(button);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect stood(button->mapTo(window.view.get(), QPoint(0, 0)), button->size());
        const auto codeBefore = window.models.model->connectionCode();
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
        if (std::string(c.button) == "replaceConnectionCode") {
            QAbstractButton* revoke = nullptr;
            ASSERT_TRUE(waitFor([&] {
                revoke = window.view->findChild<QAbstractButton*>(QStringLiteral("revokeAndCreateNewCode"));
                return revoke && revoke->isVisible();
            }));
            revoke->setFocus(Qt::TabFocusReason);
            QTest::keyClick(revoke, Qt::Key_Space);
        }
        ASSERT_TRUE(waitFor([&] {
            const auto& code = window.models.model->connectionCode();
            return !window.models.model->isStarting() && code && code != codeBefore;
        }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
        QWidget* focused = window.view->focusWidget();
        ASSERT_TRUE(focused);
        EXPECT_EQ(testing::describe(focused), c.focusEndsOn);
        EXPECT_TRUE(isWhollyInView(focused));
        const QRect now(focused->mapTo(window.view.get(), QPoint(0, 0)), focused->size());
        EXPECT_LT(std::abs(now.center().y() - stood.center().y()), 120)
            << "stood at y " << stood.y() << ", the focus is at y " << now.y();
    }
}

// A click that no earlier click of the test makes the second of a double click.
void clickOnce(QAbstractButton* button) {
    QTest::lastMouseTimestamp += QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1;
    QTest::mouseClick(button, Qt::LeftButton);
}

// "Retry connection" and "Enable iPhone sync" (reading on or off, the keyring there or not) used
// to move the page once the sync had settled: the QR group that opens by itself was scrolled
// into view, or the page kept the last block in view and moved the part above it. What the
// player clicked now stays where it stood: the state block keeps its place on the screen, and
// what the start ends with opens below it.
TEST(AccountSyncClicks, ASyncButtonLeavesThePageWhereItIs) {
    const struct {
        const char* name;
        std::function<void(AccountWindow&)> arrange;   // once the page shows
        const char* button;
        bool atThePagesEnd;   // else near the window's bottom
        std::function<void(AccountWindow&)> beforeClick;
        const char* blockAfter;
        bool codeOpens;
    } cases[] = {
        {"Retry connection, after an Enable iPhone sync that failed",
         [](AccountWindow& window) {
             window.models.phoneSync->pairingFailure = "The paired phones could not be read.";
             auto* enable = window.find<QAbstractButton>(QStringLiteral("enableIPhoneSync"));
             QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
             window.scroll->ensureWidgetVisible(enable);
             const QPoint at = enable->mapTo(window.view.get(), enable->rect().center());
             ASSERT_TRUE(window.view->rect().contains(at)) << at.y() << " " << window.view->height() << " "
                                                           << window.scroll->verticalScrollBar()->value();
             clickOnce(enable);
             ASSERT_TRUE(waitFor([&] { return window.find(QStringLiteral("syncFailedBlock"))->isVisible(); }));
             ASSERT_TRUE(waitFor([&] { return !window.models.model->isStarting(); }));
             window.models.phoneSync->pairingFailure.reset();
         },
         "retrySyncConnection", false, nullptr, "syncRunningBlock", true},
        {"Enable iPhone sync at the page's end while reading is on",
         [](AccountWindow& window) {
             window.models.setGameRunning(true);
             window.models.read(testing::captureOf("acct-1", "r1", 1754000000));
             window.models.capture.hold();
             window.models.model->startLiveReading();
         },
         "enableIPhoneSync", true, nullptr, "syncRunningBlock", true},
        {"Enable iPhone sync with reading off", nullptr, "enableIPhoneSync", false, nullptr, "syncRunningBlock", true},
        {"Enable iPhone sync when sync can't start",
         [](AccountWindow& window) { window.models.phoneSync->pairingFailure = "The keyring is not available."; },
         "enableIPhoneSync", false, nullptr, "syncFailedBlock", false},
        {"Enable iPhone sync at the page's end when sync can't start",
         [](AccountWindow& window) { window.models.phoneSync->pairingFailure = "The keyring is not available."; },
         "enableIPhoneSync", true, nullptr, "syncFailedBlock", false},
    };
    for (const QSize size : {QSize(1180, 700), QSize(1180, 560)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", window height " + std::to_string(size.height()));
            AccountWindow window;
            window.show(size);
            if (c.arrange) c.arrange(window);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            auto* button = window.find<QAbstractButton>(QString::fromLatin1(c.button));
            ASSERT_TRUE(button && button->isVisible());
            if (c.atThePagesEnd) {
                QScrollBar* bar = window.scroll->verticalScrollBar();
                bar->setValue(bar->maximum());
                ASSERT_GT(bar->value(), 0);
                ASSERT_TRUE(window.scroll->viewport()->rect().contains(window.inViewport(button)));
            } else {
                window.placeNearTheBottom(button, 12);
            }
            const QWidget* block = window.find(QStringLiteral("syncStateBlock"));
            const QWidget* title = window.find(QStringLiteral("iphoneSyncSection"));
            // Measured once the page has its final layout: a first pass can lay a row out a
            // point shorter than it settles at (seen with a fresh system's fonts).
            std::pair<QRect, QRect> laidOut;
            ASSERT_TRUE(testing::waitUntil([&] {
                layOutPendingWidgets();
                testing::spin(20);
                const std::pair<QRect, QRect> now{window.inViewport(title), window.inViewport(block)};
                return std::exchange(laidOut, now) == now;
            }));
            const int blockWasAt = window.inViewport(block).top();
            const int titleWasAt = window.inViewport(title).top();
            const int before = window.offset();

            clickOnce(button);
            ASSERT_TRUE(waitFor([&] {
                return window.find(QString::fromLatin1(c.blockAfter))->isVisible() && !window.models.model->isStarting();
            }));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            testing::waitUntil([] { return false; }, 50ms);
            EXPECT_EQ(window.inViewport(block).top(), blockWasAt) << "the page moved " << window.offset() - before;
            EXPECT_EQ(window.inViewport(title).top(), titleWasAt);
            // The QR group opens by itself only after the player asked for the code, below the click.
            auto* group = window.find<DisclosureGroup>(QStringLiteral("showPairingQRCode"));
            EXPECT_EQ(group->isVisible() && group->isExpanded(), c.codeOpens);
            QWidget* focused = QApplication::focusWidget();
            ASSERT_TRUE(focused);
            EXPECT_TRUE(isWhollyInView(focused)) << testing::describe(focused);
        }
    }
}

// A left click at a point of the window, as the window system sends it; `doubled`: a click
// that the next press makes a double click.
void clickWindowAt(QWidget& window, QPoint at, bool doubled = false) {
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at);
    if (doubled) QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
}

// The first click disconnects a phone and the next phone's row comes up under the pointer; the
// second press of the double click lands on that row's Disconnect and disconnects nothing.
TEST(AccountSyncClicks, ADoubleClickOnDisconnectDisconnectsOnePhone) {
    AccountWindow window;
    window.models.phoneSync->phones = phones(4);
    window.models.enableSync();
    window.show();
    window.find<DisclosureGroup>(QStringLiteral("connectedPhones"))->setExpanded(true);
    window.placeNearTheBottom(window.disconnectButtons().back(), 60);
    // The rows move between the two presses as soon as the disconnect has run; a long double-click
    // time keeps a slow run from ending the double click first.
    QStyleHints* hints = QGuiApplication::styleHints();
    const int interval = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(10000);
    const auto restore = qScopeGuard([&] { hints->setMouseDoubleClickInterval(interval); });

    QAbstractButton* aimed = window.disconnectButtons().at(1);
    const QPoint spot = aimed->mapTo(window.view.get(), aimed->rect().center());
    clickWindowAt(*window.view, spot, true);
    ASSERT_TRUE(waitFor([&] { return window.disconnectButtons().size() == 3; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget* under = window.view->childAt(spot);
    ASSERT_TRUE(under);
    ASSERT_EQ(under->objectName(), QStringLiteral("disconnectPhone")) << "the next phone's row came up";
    clickWindowAt(*window.view, spot);
    testing::waitUntil([] { return false; }, 300ms);
    EXPECT_EQ(window.models.model->pairedDevices().size(), 3u);
    EXPECT_EQ(window.disconnectButtons().size(), 3u);

    // Once the double click is over, a click there disconnects the phone the player sees there.
    hints->setMouseDoubleClickInterval(1);
    testing::waitUntil([] { return false; }, 20ms);
    clickWindowAt(*window.view, spot);
    ASSERT_TRUE(waitFor([&] { return window.models.model->pairedDevices().size() == 2; }));
}

// The presses and releases that reach any control of the application while it lives.
struct ReachedControls : QObject {
    ReachedControls() {
        for (QWidget* widget : QApplication::allWidgets()) widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease)
            names.push_back(testing::describe(static_cast<QWidget*>(watched)));
        return false;
    }
    std::vector<std::string> names;
};

// A double click on a button whose click changes the page above or around it: the second press
// does nothing, whatever came under the pointer (at 2x, "Copy connection code" under "Enable
// iPhone sync"; "Connected phones" under "Retry connection").
TEST(AccountSyncClicks, ADoubleClickOnAButtonThatChangesThePageActsOnce) {
    const struct {
        const char* name;
        std::function<void(testing::ModelHarness&)> arrange;
        const char* button;
        std::function<bool(AccountWindow&)> acted;
    } cases[] = {
        {"Enable iPhone sync", [](testing::ModelHarness&) {}, "enableIPhoneSync",
         [](AccountWindow& window) { return !window.find(QStringLiteral("syncOffBlock"))->isVisible(); }},
        {"Retry connection",
         [](testing::ModelHarness& models) {
             models.phoneSync->phones = phones(2);
             models.phoneSync->pairingFailure = "The paired phones could not be read.";
             models.enableSync();
         },
         "retrySyncConnection", [](AccountWindow& window) { return !window.find(QStringLiteral("syncFailedBlock"))->isVisible(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountWindow window;
        c.arrange(window.models);
        window.show();
        window.models.phoneSync->pairingFailure.reset();   // the next try succeeds
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* button = window.find<QAbstractButton>(QString::fromLatin1(c.button));
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isVisible());
        window.scroll->ensureWidgetVisible(button, 0, 100);
        const QPoint spot = button->mapTo(window.view.get(), button->rect().center());
        ASSERT_TRUE(window.view->rect().contains(spot));
        clickWindowAt(*window.view, spot, true);
        ASSERT_TRUE(waitFor([&] { return c.acted(window); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QWidget* under = window.view->childAt(spot);
        ASSERT_TRUE(under);
        ReachedControls reached;
        clickWindowAt(*window.view, spot);
        EXPECT_EQ(reached.names, std::vector<std::string>{}) << "under the pointer: " << testing::describe(under);
    }
}

// Opened near the window's bottom, "Show pairing QR code" scrolls the page the least that shows
// the QR with its copy button.
TEST(AccountSyncClicks, OpeningThePairingCodeNearTheBottomShowsItWhole) {
    AccountWindow window;
    window.models.phoneSync->phones = phones(2);
    window.models.enableSync();
    window.show();
    auto* group = window.find<DisclosureGroup>(QStringLiteral("showPairingQRCode"));
    ASSERT_TRUE(group);
    ASSERT_FALSE(group->isExpanded());
    window.placeNearTheBottom(group->toggle(), 40);
    const int before = window.offset();

    QTest::mouseClick(group->toggle(), Qt::LeftButton);
    ASSERT_TRUE(group->isExpanded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect viewport = window.scroll->viewport()->rect();
    EXPECT_TRUE(viewport.contains(window.inViewport(window.find(QStringLiteral("pairingQRCode")))));
    EXPECT_TRUE(viewport.contains(window.inViewport(window.find(QStringLiteral("copyConnectionCode")))));
    // The least: the group ends just above the window's bottom, and its title stays in view.
    EXPECT_TRUE(viewport.contains(window.inViewport(group->toggle())));
    const int roomBelow = viewport.bottom() - window.inViewport(group).bottom();
    EXPECT_GE(roomBelow, 0);
    EXPECT_LE(roomBelow, style::kCardSpacing);
    EXPECT_GT(window.offset(), before);
}

// "Scan to download on your iPhone" makes its code when first opened; that first opening used to
// scroll by the size of the group still empty, then grow: too far where it fitted, too little
// where it did not. Every opening, the first too, scrolls the least that shows the group whole.
TEST(AccountSyncClicks, TheDownloadCodeOpensByTheLeastScrollTheFirstTimeToo) {
    const struct {
        const char* name;
        int titleAbove;   // the title's bottom this far above the window's bottom
        bool fits;        // the group fits below it as the page stands
    } cases[] = {
        {"room below the title", 200, true},
        {"the title near the window's bottom", 40, false},
    };
    for (const auto& c : cases) {
        AccountWindow window;
        window.show();
        auto* group = window.find<DisclosureGroup>(QStringLiteral("iphoneDownloadCode"));
        ASSERT_TRUE(group);
        for (const char* opening : {"the first opening", "the second opening"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + opening);
            layOutPendingWidgets();
            window.placeNearTheBottom(group->toggle(), c.titleAbove);
            const int before = window.offset();
            clickOnce(group->toggle());
            ASSERT_TRUE(group->isExpanded());
            layOutPendingWidgets();
            testing::waitUntil([] { return false; }, 50ms);
            const int moved = window.offset() - before;
            const QRect viewport = window.scroll->viewport()->rect();
            EXPECT_TRUE(viewport.contains(window.inViewport(window.find(QStringLiteral("iphoneDownloadQRCode")))));
            const int roomBelow = viewport.bottom() - window.inViewport(group).bottom();
            EXPECT_GE(roomBelow, 0) << "the group is cut; scrolled " << moved;
            if (c.fits) {
                EXPECT_EQ(moved, 0);
            } else {
                EXPECT_GT(moved, 0);
                EXPECT_LE(roomBelow, style::kCardSpacing) << "scrolled " << moved << ", further than needed";
            }
            clickOnce(group->toggle());
            ASSERT_FALSE(group->isExpanded());
        }
    }
}

// The game starting or stopping shows or hides "RAID isn't running" at the page's top, and a
// phone's first sync adds "Last phone connection" above the QR toggle, with no click: scrolled
// down, the page keeps the controls in view where they stood, whether the block is above the view
// or inside it, above them; at its top, the page simply grows.
TEST(AccountSyncClicks, ABlockAppearingOrGoingAboveTheControlsInViewLeavesThemInPlace) {
    const struct {
        const char* name;
        bool gameRunning;
        std::function<void(testing::ModelHarness&)> change;
        const char* block;   // the block that appears or goes
        bool appears;
    } cases[] = {
        {"the game stops", true, [](testing::ModelHarness& models) { models.setGameRunning(false); }, "raidNotRunningCard", true},
        {"the game starts", false, [](testing::ModelHarness& models) { models.setGameRunning(true); }, "raidNotRunningCard", false},
        {"a phone's first sync", true, [](testing::ModelHarness& models) { models.phoneSync->transfer(); }, "lastPhoneConnection",
         true},
    };
    enum class Page { scrolledPastTheBlock, atItsEnd, atItsTop };
    for (const Page page : {Page::scrolledPastTheBlock, Page::atItsEnd, Page::atItsTop}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (page == Page::scrolledPastTheBlock ? ", the page scrolled past the block"
                                                : page == Page::atItsEnd           ? ", the page at its end"
                                                                                   : ", the page at its top"));
            AccountWindow window;
            window.models.phoneSync->phones = phones(page == Page::scrolledPastTheBlock ? 8 : 2);
            window.models.setGameRunning(c.gameRunning);
            window.models.enableSync();
            if (page == Page::scrolledPastTheBlock) {
                // Short, with the phones listed, so that the QR toggle can stand at the window's top.
                window.show(QSize(1180, 560));
                window.find<DisclosureGroup>(QStringLiteral("connectedPhones"))->setExpanded(true);
            } else {
                window.show();
            }
            const auto shown = [&] {
                const QWidget* block = window.find(QString::fromLatin1(c.block));
                return block && block->isVisibleTo(window.view.get());
            };
            ASSERT_TRUE(waitFor([&] { return shown() != c.appears; }));
            QWidget* toggle = window.find<DisclosureGroup>(QStringLiteral("showPairingQRCode"))->toggle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QScrollBar* bar = window.scroll->verticalScrollBar();
            if (page == Page::scrolledPastTheBlock) window.placeNearTheTop(toggle, 6);
            if (page == Page::atItsEnd) bar->setValue(bar->maximum());
            const int before = window.offset();
            const int toggleAt = window.inViewport(toggle).top();

            c.change(window.models);
            ASSERT_TRUE(waitFor([&] { return shown() == c.appears; }));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            if (page == Page::atItsTop) {
                EXPECT_EQ(window.offset(), 0);
                if (c.appears) EXPECT_GT(window.inViewport(toggle).top(), toggleAt) << "the page grows below the block";
                continue;
            }
            EXPECT_NEAR(window.inViewport(toggle).top(), toggleAt, 1);
            const QWidget* block = window.find(QString::fromLatin1(c.block));
            if (page == Page::scrolledPastTheBlock) {
                EXPECT_NE(window.offset(), before) << "the block changed nothing above the view";
                if (c.appears) EXPECT_LT(window.inViewport(block).bottom(), 0) << "the block appeared in view";
            }
        }
    }
}

}  // namespace account_sync_clicks_test
}  // namespace vq
