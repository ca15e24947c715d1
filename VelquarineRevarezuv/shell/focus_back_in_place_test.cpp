// Giving the focus back never moves the page under the mouse: a Roster row or a Build card cut
// by the window's bottom edge, opened with a click and closed with a click, takes the focus back
// where it stands and the list stays where the player left it; worked from the keys (the ring
// showing), the list scrolls to show the control whole.
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "champions/champion_profile_view.hpp"
#include "shell/content_picker_view.hpp"
#include "shell/root_view.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/store_environment.hpp"
#include "testing/widget_testing.hpp"
#include "ui/focus_in_view.hpp"
#include "ui/navigation.hpp"

namespace vq {
namespace focus_back_in_place_test {

using namespace std::chrono_literals;

// The program's window on a roster of 40 copies, at a laptop screen's size.
struct Window {
    testing::StoreEnvironment h;
    std::unique_ptr<RootView> root;

    explicit Window(QSize size = QSize(1366, 768)) {
        testing::importCatalogueCapture(h.store(), *h.env.championDataset, 40);
        root = std::make_unique<RootView>(h.env);
        root->resize(size);
        root->show();
        activate();
    }
    ~Window() { root->setAttribute(Qt::WA_KeyboardFocusChange, false); }

    void activate() const {
        root->activateWindow();
        QApplication::setActiveWindow(root.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(root.get()));
    }
    static QScrollArea* pageScroll(QWidget* page) { return page->findChild<QScrollArea*>(); }
    // Scrolls the list so that the control's bottom is cut `cut` pixels by the window's bottom.
    static void cutAtTheBottom(QScrollArea* scroll, const QWidget* control, int cut) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QScrollBar* bar = scroll->verticalScrollBar();
        const int bottom = control->mapTo(scroll->viewport(), QPoint(0, control->height())).y();
        bar->setValue(bar->value() + bottom - cut - scroll->viewport()->height());
        QCoreApplication::processEvents();
    }
};

// Presses the control as the player does: a click, or the Return key with the focus on it.
void press(QWidget* control, bool byKeys) {
    if (byKeys) {
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, Qt::Key_Return);
    } else {
        QTest::mouseClick(control, Qt::LeftButton);
    }
}

TEST(FocusBackInPlace, ARosterRowCutByTheWindowsEdgeTakesTheFocusBackFromItsProfile) {
    for (const bool byKeys : {false, true}) {
        SCOPED_TRACE(byKeys ? "worked from the keys" : "worked with the mouse");
        Window w;
        w.root->setSection(RootSection::roster);
        QScrollArea* list = testing::find<QScrollArea>(w.root.get(), QStringLiteral("rosterList"));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(testing::waitUntil([&] { return !list->widget()->findChildren<QAbstractButton*>().isEmpty(); }, 10s));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The first row the window's bottom edge cuts or hides, then cut 23 px by it.
        const auto topOf = [&](const QWidget* widget) { return widget->mapTo(list->viewport(), QPoint()).y(); };
        QAbstractButton* row = nullptr;
        for (QAbstractButton* made : list->widget()->findChildren<QAbstractButton*>())
            if (made->objectName().startsWith(QLatin1String("championRow-")) &&
                topOf(made) + made->height() > list->viewport()->height() && (!row || topOf(made) < topOf(row)))
                row = made;
        ASSERT_NE(row, nullptr);
        const QString rowName = row->objectName();
        Window::cutAtTheBottom(list, row, 23);
        ASSERT_FALSE(isWhollyInView(row));
        const int scrolled = list->verticalScrollBar()->value();

        press(row, byKeys);
        QPointer<ChampionProfileView> profile = w.root->findChild<ChampionProfileView*>();
        ASSERT_FALSE(profile.isNull());
        QApplication::setActiveWindow(profile);
        ASSERT_TRUE(QTest::qWaitForWindowActive(profile));
        press(testing::find(profile.data(), QStringLiteral("done")), byKeys);
        ASSERT_TRUE(testing::waitUntil([&] { return profile.isNull() || !profile->isVisible(); }, 5s));
        w.activate();
        QCoreApplication::processEvents();

        QWidget* focused = w.root->focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->objectName(), rowName);
        if (byKeys) {
            EXPECT_TRUE(isWhollyInView(focused)) << "the keys' focus is cut by the window's edge";
        } else {
            EXPECT_EQ(list->verticalScrollBar()->value(), scrolled) << "the list moved under the mouse";
        }
    }
}

// Find's results: a card cut by the window's bottom edge opens its profile with a click, and
// Done closes it; the results stay where the player left them.
TEST(FocusBackInPlace, AFindResultCutByTheWindowsEdgeOpensAndClosesItsProfileInPlace) {
    Window w;
    w.root->setSection(RootSection::find);
    QWidget* preset = testing::find(w.root.get(), QStringLiteral("finderPreset-Poison damage"));
    ASSERT_NE(preset, nullptr);
    QTest::mouseClick(preset, Qt::LeftButton);
    QScrollArea* results = testing::find<QScrollArea>(w.root.get(), QStringLiteral("finderScroll"));
    ASSERT_NE(results, nullptr);
    const auto topOf = [&](const QWidget* widget) { return widget->mapTo(results->viewport(), QPoint()).y(); };
    QWidget* card = nullptr;
    ASSERT_TRUE(testing::waitUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            card = nullptr;
            for (QWidget* made : results->widget()->findChildren<QWidget*>())
                if (made->objectName().startsWith(QLatin1String("finderResult-")) && made->isVisible() &&
                    topOf(made) + made->height() > results->viewport()->height() && (!card || topOf(made) < topOf(card)))
                    card = made;
            return card != nullptr;
        },
        10s));
    const QString cardName = card->objectName();
    Window::cutAtTheBottom(results, card, card->height() / 3);
    ASSERT_FALSE(isWhollyInView(card));
    const int scrolled = results->verticalScrollBar()->value();

    QTest::mouseClick(card, Qt::LeftButton);
    QPointer<ChampionProfileView> profile = w.root->findChild<ChampionProfileView*>();
    ASSERT_FALSE(profile.isNull());
    QApplication::setActiveWindow(profile);
    ASSERT_TRUE(QTest::qWaitForWindowActive(profile));
    EXPECT_EQ(results->verticalScrollBar()->value(), scrolled) << "the results moved as the profile opened";
    QTest::mouseClick(testing::find(profile.data(), QStringLiteral("done")), Qt::LeftButton);
    ASSERT_TRUE(testing::waitUntil([&] { return profile.isNull() || !profile->isVisible(); }, 5s));
    w.activate();
    QCoreApplication::processEvents();
    EXPECT_EQ(results->verticalScrollBar()->value(), scrolled) << "the results moved as the profile closed";
    ASSERT_NE(w.root->focusWidget(), nullptr);
    EXPECT_EQ(w.root->focusWidget()->objectName(), cardName);
}

TEST(FocusBackInPlace, BackFromABuildPageLeavesTheGridAsThePlayerLeftIt) {
    for (const bool byKeys : {false, true}) {
        SCOPED_TRACE(byKeys ? "worked from the keys" : "worked with the mouse");
        Window w(QSize(1000, 600));   // the grid goes on below the window's edge
        auto* picker = static_cast<ContentPickerView*>(w.root->page(RootSection::build));
        QScrollArea* grid = Window::pageScroll(picker);
        ASSERT_NE(grid, nullptr);
        // The grid's last card, two thirds of it below the window's edge.
        QWidget* card = picker->card(raid::kAllGameContents.back());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        Window::cutAtTheBottom(grid, card, card->height() * 2 / 3);
        ASSERT_GT(grid->verticalScrollBar()->value(), 0) << "the grid does not scroll at this size";
        ASSERT_FALSE(isWhollyInView(card));
        const int scrolled = grid->verticalScrollBar()->value();

        press(card, byKeys);
        ASSERT_EQ(w.root->navigation(RootSection::build)->depth(), 2);
        QWidget* back = nullptr;
        for (QWidget* shown : w.root->findChildren<QWidget*>(QStringLiteral("navigationBack")))
            if (shown->isVisible()) back = shown;
        ASSERT_NE(back, nullptr);
        press(back, byKeys);
        ASSERT_EQ(w.root->navigation(RootSection::build)->depth(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();

        EXPECT_EQ(w.root->focusWidget(), card) << testing::describe(w.root->focusWidget());
        if (byKeys) {
            EXPECT_TRUE(isWhollyInView(card)) << "the keys' focus is cut by the window's edge";
        } else {
            EXPECT_EQ(grid->verticalScrollBar()->value(), scrolled) << "the grid came back moved";
        }
    }
}

}  // namespace focus_back_in_place_test
}  // namespace vq
