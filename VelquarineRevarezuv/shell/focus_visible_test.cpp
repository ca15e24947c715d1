// The window worked with the keys alone: on the real screens every control that takes the focus
// shows it, so that each Tab press changes what the window shows.
#include <QAbstractButton>
#include <QApplication>
#include <QFocusFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "recommendations/recommendation_view.hpp"
#include "shell/content_picker_view.hpp"
#include "shell/root_view.hpp"
#include "testing/fake_services.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/widget_testing.hpp"
#include "ui/focus_in_view.hpp"
#include "ui/focus_ring.hpp"
#include "ui/lazy_row_column.hpp"

namespace vq {
namespace focus_visible_test {

// The program's window on a synced roster, at the laptop screen's size.
struct Window {
    testing::StoreFolder folder;
    testing::FakeServices fakes;
    AppEnvironment env;
    std::unique_ptr<RootView> root;

    explicit Window(std::size_t copies) : env{testing::shippedCatalogue(), folder.context, fakes.services()} {
        testing::importCatalogueCapture(folder.store, *testing::shippedCatalogue(), copies);
        root = std::make_unique<RootView>(env);
        root->resize(1366, 740);
        root->show();
        QApplication::setActiveWindow(root.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(root.get()));
    }
    ~Window() { root->window()->setAttribute(Qt::WA_KeyboardFocusChange, false); }

    void openClanBoss() {
        root->setSection(RootSection::build);
        static_cast<ContentPickerView*>(root->page(RootSection::build))->card(raid::GameContent::clanBoss)->click();
        auto* view = root->currentPage()->findChild<RecommendationView*>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(testing::waitUntil(
            [&] { return view->state().run().result && !view->state().isCalculating() && !view->isListPending(); },
            std::chrono::minutes(2)));
    }
};

// Layouts and posted repaints done, so that a picture shows the window as it stands.
void settle() {
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

QImage picture(QWidget& window) {
    settle();
    return window.grab().toImage();
}

std::string describe(const QWidget* widget) {
    if (!widget) return "nothing";
    const QString name = widget->objectName().isEmpty() ? widget->accessibleName() : widget->objectName();
    return std::string(widget->metaObject()->className()) + " \"" + name.toStdString() + '"';
}

// A caret that blinks would change the window between two pictures by itself.
struct SteadyCaret {
    int flashTime = QApplication::cursorFlashTime();
    SteadyCaret() { QApplication::setCursorFlashTime(0); }
    ~SteadyCaret() { QApplication::setCursorFlashTime(flashTime); }
};

bool ringedIsVisibleAround(const QWidget& control) {
    for (auto* frame : control.window()->findChildren<QFocusFrame*>())
        if (frame->isVisible() && frame->widget() == &control) return true;
    return false;
}

// Presses Tab `presses` times; each press must change what the window shows.
void expectEveryTabShows(QWidget& window, int presses) {
    SteadyCaret caret;
    for (int press = 1; press <= presses; ++press) {
        const QImage before = picture(window);
        ASSERT_EQ(picture(window), before) << "the window changes by itself, before Tab " << press;
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from ? from : &window, Qt::Key_Tab);
        EXPECT_NE(picture(window), before) << "Tab " << press << " from " << describe(from) << " to "
                                           << describe(QApplication::focusWidget()) << " changed nothing";
        // A control scrolled into view by the press shows its ring too.
        QWidget* to = QApplication::focusWidget();
        if (to && !style::marksOwnFocus(to))
            EXPECT_TRUE(ringedIsVisibleAround(*to)) << "Tab " << press << " to " << describe(to) << " shows no ring";
    }
}

TEST(FocusVisible, EveryTabChangesTheBuildGridTheClanBossPageAndTheRoster) {
    Window window(120);
    {
        SCOPED_TRACE("the Build grid");
        window.root->setSection(RootSection::build);
        expectEveryTabShows(*window.root, 12);
    }
    {
        SCOPED_TRACE("the Clan Boss page");
        window.openClanBoss();
        expectEveryTabShows(*window.root, 15);
    }
    {
        SCOPED_TRACE("the Roster page, on past the rows in view");
        window.root->setSection(RootSection::roster);
        expectEveryTabShows(*window.root, 25);
    }
}

// The named control as the window shows it: its place on the window's picture with the ring's
// margin around it.
QImage controlPicture(QWidget& window, QWidget* control) {
    const int margin = style::kFocusRingMargin;
    const QRect place = QRect(control->mapTo(&window, QPoint(0, 0)), control->size()).adjusted(-margin, -margin, margin, margin);
    const QImage whole = picture(window);
    const qreal ratio = whole.devicePixelRatio();
    return whole.copy(QRect((QPointF(place.topLeft()) * ratio).toPoint(), (QSizeF(place.size()) * ratio).toSize()));
}

TEST(FocusVisible, EachKindOfControlLooksFocusedOnlyWhileFocusedFromTheKeyboard) {
    Window window(120);
    const struct {
        const char* kind;
        std::function<void(Window&)> open;
        std::function<QWidget*(QWidget& root)> control;
    } controls[] = {
        {"content card", [](Window& w) { w.root->setSection(RootSection::build); },
         [](QWidget& root) { return testing::find(&root, QStringLiteral("contentCard-clan_boss")); }},
        {"sidebar section row", [](Window& w) { w.root->setSection(RootSection::build); },
         [](QWidget& root) { return testing::find(&root, QStringLiteral("macSection-Roster")); }},
        {"roster row", [](Window& w) { w.root->setSection(RootSection::roster); },
         [](QWidget& root) -> QWidget* {
             for (auto* row : root.findChildren<QAbstractButton*>())
                 if (row->objectName().startsWith(QStringLiteral("championRow-")) && row->isVisible()) return row;
             return nullptr;
         }},
        {"boss-affinity chip", [](Window& w) { w.openClanBoss(); },
         [](QWidget& root) { return testing::find(&root, QStringLiteral("affinity-void")); }},
        {"\"Teams for\" segment", [](Window&) {},
         [](QWidget& root) -> QWidget* {
             QWidget* picker = testing::find(&root, QStringLiteral("teamPlanningMode"));
             return picker ? picker->findChildren<QAbstractButton*>().value(1) : nullptr;
         }},
        {"Share button", [](Window&) {}, [](QWidget& root) { return testing::find(&root, QStringLiteral("shareTeam")); }},
        {"Find's preset card", [](Window& w) { w.root->setSection(RootSection::find); },
         [](QWidget& root) { return testing::find(&root, QStringLiteral("finderPreset-Speed opener")); }},
        {"Find's \"Choose abilities\"", [](Window&) {},
         [](QWidget& root) { return testing::find(&root, QStringLiteral("finderChooseAbilities")); }},
    };
    QWidget& root = *window.root;
    for (const auto& c : controls) {
        SCOPED_TRACE(c.kind);
        c.open(window);
        settle();
        QWidget* control = c.control(root);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->isVisible());
        root.setFocus(Qt::OtherFocusReason);
        root.setAttribute(Qt::WA_KeyboardFocusChange, false);
        const QImage unfocused = controlPicture(root, control);

        // Focused by a click: no ring, as on the desktop.
        control->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(control->hasFocus());
        EXPECT_EQ(controlPicture(root, control), unfocused);

        // Focused from the keyboard: the ring.
        QTest::keyClick(control, Qt::Key_Shift);   // a modifier alone is not the keyboard at work
        EXPECT_EQ(controlPicture(root, control), unfocused);
        root.setAttribute(Qt::WA_KeyboardFocusChange, true);
        root.setFocus(Qt::OtherFocusReason);
        control->setFocus(Qt::TabFocusReason);
        EXPECT_NE(controlPicture(root, control), unfocused);
        root.setAttribute(Qt::WA_KeyboardFocusChange, false);
    }
}

// Tab into the roster's rows, then Down and Up: the focus goes from row to row with its ring, the
// row in view, so that the Menu key acts on the row the player sees.
TEST(FocusVisible, DownAndUpMoveTheFocusedRosterRowInView) {
    Window window(120);
    window.root->setSection(RootSection::roster);
    settle();
    QWidget* list = testing::find(window.root.get(), QStringLiteral("rosterList"));
    ASSERT_NE(list, nullptr);
    list->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(list, Qt::Key_Tab);
    QWidget* first = QApplication::focusWidget();
    ASSERT_TRUE(first && first->objectName().startsWith(QStringLiteral("championRow-")));

    QTest::keyClick(first, Qt::Key_Up);   // the top row: the focus stays
    EXPECT_EQ(QApplication::focusWidget(), first);
    QWidget* row = first;
    for (int press = 1; press <= 12; ++press) {   // further than one screen of rows
        SCOPED_TRACE(press);
        QTest::keyClick(row, Qt::Key_Down);
        QWidget* next = QApplication::focusWidget();
        ASSERT_NE(next, row);
        ASSERT_TRUE(next->objectName().startsWith(QStringLiteral("championRow-")));
        EXPECT_GT(next->mapTo(list, QPoint(0, 0)).y(), row->isVisible() ? row->mapTo(list, QPoint(0, 0)).y() : -1);
        settle();
        EXPECT_FALSE(next->visibleRegion().isEmpty());
        EXPECT_EQ(next->visibleRegion().boundingRect(), next->rect()) << "the focused row is wholly in view";
        row = next;
    }
    QTest::keyClick(row, Qt::Key_Up);
    EXPECT_NE(QApplication::focusWidget(), row);
    EXPECT_LT(QApplication::focusWidget()->y(), row->y());
}

// Page Down, Page Up, Home and End on a roster row move the current row as a list does, by a page
// or to the list's ends, each time to a row shown whole with its ring: the row Return opens is
// the one the player sees.
TEST(FocusVisible, PageKeysMoveTheCurrentRosterRowByAPageInView) {
    Window window(120);
    window.root->setSection(RootSection::roster);
    settle();
    auto* list = testing::find<QScrollArea>(window.root.get(), QStringLiteral("rosterList"));
    auto* rows = testing::find<LazyRowColumn>(window.root.get(), QStringLiteral("rosterRowList"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(rows, nullptr);
    list->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(list, Qt::Key_Tab);
    ASSERT_TRUE(QApplication::focusWidget() && QApplication::focusWidget()->objectName().startsWith(QStringLiteral("championRow-")));
    for (int press = 0; press < 8; ++press) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    const auto place = [&]() -> long {
        for (const auto& [index, row] : rows->madeRows())
            if (row == QApplication::focusWidget()) return long(index);
        return -1;
    };
    const long last = long(rows->rowCount()) - 1;
    const long shownAtOnce = list->viewport()->height() / 58;   // rows 56 high, 2 apart
    ASSERT_EQ(place(), 8);
    const struct {
        const char* name;
        Qt::Key key;
        std::function<bool(long from, long to)> moved;
    } steps[] = {
        {"Page Down: a page further", Qt::Key_PageDown, [&](long from, long to) { return to >= from + shownAtOnce - 1; }},
        {"Page Down again", Qt::Key_PageDown, [&](long from, long to) { return to >= from + shownAtOnce - 1; }},
        {"Page Up: a page back", Qt::Key_PageUp, [&](long from, long to) { return to <= from - (shownAtOnce - 1); }},
        {"End: the last row", Qt::Key_End, [&](long, long to) { return to == last; }},
        {"Page Down on the last row: stays", Qt::Key_PageDown, [&](long from, long to) { return to == from; }},
        {"Home: the first row", Qt::Key_Home, [](long, long to) { return to == 0; }},
        {"Page Up on the first row: stays", Qt::Key_PageUp, [](long from, long to) { return to == from; }},
        {"Page Down from the top", Qt::Key_PageDown, [&](long from, long to) { return to >= from + shownAtOnce - 1; }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const long from = place();
        QTest::keyClick(QApplication::focusWidget(), step.key);
        settle();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        ASSERT_TRUE(focused->objectName().startsWith(QStringLiteral("championRow-"))) << describe(focused);
        EXPECT_TRUE(step.moved(from, place())) << "from row " << from << " to row " << place();
        EXPECT_TRUE(isWhollyInView(focused)) << describe(focused) << " is not shown whole";
        EXPECT_TRUE(ringedIsVisibleAround(*focused)) << describe(focused) << " shows no ring";
    }
}

}  // namespace focus_visible_test
}  // namespace vq
