// Double clicks as players make them on buttons: the second press acts only where the first one
// pressed. When the first click opened or closed a sheet, changed the page, or moved or replaced
// the control it pressed, the second press does nothing; a text field keeps its double click and
// a check box toggles twice.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "champions/champion_profile_view.hpp"
#include "finder/finder_effect_picker.hpp"
#include "recommendations/recommendation_view.hpp"
#include "roster/roster_champion_detail_view.hpp"
#include "shell/content_picker_view.hpp"
#include "shell/root_view.hpp"
#include "shell/update_views.hpp"
#include "store/roster_store.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/store_environment.hpp"
#include "testing/update_harness.hpp"
#include "testing/widget_testing.hpp"
#include "ui/navigation.hpp"

namespace vq {
namespace double_click_test {

using namespace std::chrono_literals;
using testing::describe;

// The window on top at a point of the screen: a sheet over the window it opened from.
QWidget* windowOnTopAt(QPoint global) {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    QWidget* top = nullptr;
    int topDepth = -1;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() == Qt::ToolTip || !window->geometry().contains(global)) continue;
        int depth = 0;
        for (const QWidget* over = window->parentWidget(); over; over = over->parentWidget()) ++depth;
        if (depth > topDepth) {
            top = window;
            topDepth = depth;
        }
    }
    return top;
}

// Counts the mouse presses and releases that reach any control of the application.
struct PressProbe : QObject {
    PressProbe() {
        for (QWidget* widget : QApplication::allWidgets()) widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease)
            reached.push_back(describe(static_cast<QWidget*>(watched)));
        return false;
    }
    std::vector<std::string> reached;
};

// A left press and release at a point of the screen, sent to the window on top there as the
// window system sends them; `gap`: milliseconds since the last click, by the events' clock.
void clickScreenAt(QPoint global, int gap = 80) {
    QWidget* top = windowOnTopAt(global);
    ASSERT_NE(top, nullptr) << "no window at the point";
    QWindow* handle = top->windowHandle();
    ASSERT_NE(handle, nullptr);
    // The last release moved the clock on by the test library's double-click time.
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval - gap;
    QTest::mousePress(handle, Qt::LeftButton, {}, handle->mapFromGlobal(global));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(global));
}

// Double-clicks the control (at `at` in it; its middle by default): the first click, then, once
// `acted` says the click has done its work, the second 80 ms later at the same point. What the
// second click's events reached.
std::vector<std::string> doubleClick(QWidget* control, const std::function<bool()>& acted, std::optional<QPoint> at = {}) {
    const QPoint global = control->mapToGlobal(at.value_or(control->rect().center()));
    clickScreenAt(global, QTest::mouseDoubleClickInterval);
    EXPECT_TRUE(testing::waitUntil(acted, 10s)) << "the first click did not act";
    QWidget* top = windowOnTopAt(global);
    EXPECT_TRUE(top && top->childAt(top->mapFromGlobal(global))) << "no control under the pointer";
    PressProbe probe;
    clickScreenAt(global);
    QApplication::processEvents();
    return probe.reached;
}

// The rule's own cases, on plain controls: what stays under the pointer takes both presses.
TEST(DoubleClick, ASecondPressActsOnlyOnTheControlTheFirstPressedInItsPlace) {
    QWidget window;
    window.resize(400, 300);
    auto* column = new QVBoxLayout(&window);
    auto* banner = new QLabel(QStringLiteral("A line above the button"));
    column->addWidget(banner);
    auto* moving = new QPushButton(QStringLiteral("Hide the line"));
    auto* opening = new QPushButton(QStringLiteral("Open a window"));
    auto* box = new QCheckBox(QStringLiteral("A toggle"));
    auto* field = new QLineEdit(QStringLiteral("alpha beta"));
    for (QWidget* control : std::initializer_list<QWidget*>{moving, opening, box, field}) column->addWidget(control);
    column->addStretch(1);
    int movingClicks = 0;
    int openingClicks = 0;
    int toggles = 0;
    QObject::connect(moving, &QPushButton::clicked, &window, [&] {
        ++movingClicks;
        banner->setVisible(!banner->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    });
    QWidget elsewhere;   // a window away from the pointer
    elsewhere.setGeometry(window.geometry().translated(window.width() + 100, 0));
    QObject::connect(opening, &QPushButton::clicked, &window, [&] {
        ++openingClicks;
        elsewhere.show();
    });
    QObject::connect(box, &QCheckBox::toggled, &window, [&] { ++toggles; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The button moved up when its click hid the line above it, and the next button came
    // under the pointer.
    EXPECT_EQ(doubleClick(moving, [&] { return movingClicks == 1; }), std::vector<std::string>{});
    EXPECT_EQ(movingClicks, 1);
    EXPECT_EQ(openingClicks, 0);
    // Once the double-click time is over, a click acts where it lands.
    clickScreenAt(moving->mapToGlobal(moving->rect().center()), QTest::mouseDoubleClickInterval);
    EXPECT_EQ(movingClicks, 2);
    ASSERT_TRUE(banner->isVisible());

    // The button stayed, but its click opened a window.
    EXPECT_EQ(doubleClick(opening, [&] { return elsewhere.isVisible(); }), std::vector<std::string>{});
    EXPECT_EQ(openingClicks, 1);
    elsewhere.hide();

    // The toggle stays under the pointer: it toggles twice, back to where it was.
    const QPoint indicator(box->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 1, box->height() / 2);
    EXPECT_FALSE(doubleClick(box, [&] { return toggles == 1; }, indicator).empty());
    EXPECT_EQ(toggles, 2);
    EXPECT_FALSE(box->isChecked());

    // A double click in a text field chooses the word under the pointer, as Qt makes it (press,
    // release, press and double click, release).
    const QPoint word =
        field->mapTo(&window, QPoint(field->fontMetrics().horizontalAdvance(QStringLiteral("alpha be")) + 4, field->height() / 2));
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, word);
    EXPECT_EQ(field->selectedText(), QStringLiteral("beta"));
}

// A button replaced by another in its place (its row made anew): the second press does nothing.
TEST(DoubleClick, AControlMadeAnewUnderThePointerTakesNoSecondPress) {
    QWidget window;
    window.resize(300, 200);
    auto* column = new QVBoxLayout(&window);
    int clicks = 0;
    std::function<void()> make = [&] {
        auto* button = new QPushButton(QStringLiteral("Remove"));
        button->setObjectName(QStringLiteral("remove"));
        QObject::connect(button, &QPushButton::clicked, &window, [&, button] {
            ++clicks;
            button->hide();
            button->deleteLater();
            make();
        });
        column->insertWidget(0, button);
        button->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    };
    make();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QPointer<QWidget> first = window.findChild<QPushButton*>(QStringLiteral("remove"));
    EXPECT_EQ(doubleClick(first, [&] { return clicks == 1 && !first; }), std::vector<std::string>{});
    EXPECT_EQ(clicks, 1);
}

// The program's window on a synced roster at a laptop screen's size.
struct Window {
    testing::StoreEnvironment h;
    testing::UpdateHarness updates;
    std::unique_ptr<RootView> root;
    std::unique_ptr<UpdateResultPresenter> presenter;
    std::string picked;   // a champion the case adds

    Window() {
        testing::importCatalogueCapture(h.store(), *h.env.championDataset, 40);
        h.env.updates = &updates.model;
        // As the main window lets the profile open the Roster section's champion detail.
        h.env.openRosterSettings = [this](QWidget* over, const raid::Champion& champion, std::shared_ptr<OwnedChampion> row) {
            return openRosterChampionDetail(over, h.env, champion, std::move(row));
        };
        root = std::make_unique<RootView>(h.env);
        presenter = std::make_unique<UpdateResultPresenter>(root.get(), updates.model, h.env.services);
        root->resize(1366, 768);
        root->show();
        QApplication::setActiveWindow(root.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(root.get()));
    }
    template <class T = QWidget>
    T* shown(const QString& name) const {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                for (T* widget : window->findChildren<T*>(name))
                    if (widget->isVisible()) return widget;
        return nullptr;
    }
    // The first one in view whose name starts so.
    QWidget* firstShown(const QString& prefix) const {
        for (QWidget* widget : root->findChildren<QWidget*>())
            if (widget->objectName().startsWith(prefix) && widget->isVisible() && !widget->visibleRegion().isEmpty()) return widget;
        return nullptr;
    }
    QDialog* sheet(const char* name) const { return shown<QDialog>(QString::fromLatin1(name)); }
    template <class T>
    T* open() const {
        for (T* view : root->findChildren<T*>())
            if (view->isVisible()) return view;
        return nullptr;
    }
    // The control, scrolled into view as the player scrolls to it.
    static QWidget* inView(QWidget* control) {
        if (!control) return nullptr;
        for (QWidget* holder = control->parentWidget(); holder; holder = holder->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(holder)) area->ensureWidgetVisible(control);
        QApplication::processEvents();
        return control;
    }
    // A click as the player makes it, long after any other, on the control in view.
    void click(QWidget* control) const {
        ASSERT_NE(inView(control), nullptr);
        clickScreenAt(control->mapToGlobal(control->rect().center()), QTest::mouseDoubleClickInterval);
    }
    std::size_t storedCopies(const std::string& championId) {
        std::size_t copies = 0;
        for (const auto& row : RosterStore::open(h.file)->fetch<OwnedChampion>())
            if (row->championId == championId) copies += std::size_t(std::max<std::int64_t>(row->copyCount, 1));
        return copies;
    }
};

// The double clicks of real windows: what the first click brought under the pointer (a window
// under a sheet that closed, a sheet that opened, a row made anew) takes no second press.
TEST(DoubleClick, ASecondPressOnWhatTheFirstClickBroughtUnderThePointerDoesNothing) {
    const struct {
        const char* name;
        // Leads the window to the control that is double-clicked.
        std::function<QWidget*(Window&)> reach;
        // The first click has done its work.
        std::function<bool(Window&)> acted;
        // Nothing more than the first click's work is done.
        std::function<void(Window&)> check;
    } cases[] = {
        {"Clan Boss, Battle settings: Cancel",
         [](Window& w) -> QWidget* {
             w.click(static_cast<ContentPickerView*>(w.root->page(RootSection::build))->card(raid::GameContent::clanBoss));
             EXPECT_EQ(w.root->navigation(RootSection::build)->depth(), 2);
             // Once the teams are listed, as the player sees the page.
             EXPECT_TRUE(testing::waitUntil([&] { return w.shown(QStringLiteral("editEncounterSettings")); }, 2min));
             auto* page = w.root->findChild<RecommendationView*>();
             EXPECT_TRUE(page && testing::waitUntil([&] { return !page->state().isCalculating() && !page->isListPending(); }, 2min));
             testing::spin(30);
             w.click(w.shown(QStringLiteral("editEncounterSettings")));
             EXPECT_TRUE(testing::waitUntil([&] { return w.sheet("encounterSettings"); }, 10s));
             return w.shown(QStringLiteral("cancelEncounterSettings"));
         },
         [](Window& w) { return !w.sheet("encounterSettings"); },
         [](Window& w) { EXPECT_EQ(w.root->navigation(RootSection::build)->depth(), 2) << "back on the grid"; }},
        {"Roster, Check for Updates: Done",
         [](Window& w) -> QWidget* {
             w.root->setSection(RootSection::roster);
             w.click(w.shown(QStringLiteral("checkMacUpdates")));
             w.updates.updates.answer(std::optional<MacUpdateRelease>());
             EXPECT_TRUE(testing::waitUntil([&] { return w.shown(QStringLiteral("macUpdateDone")); }, 10s));
             return w.shown(QStringLiteral("macUpdateDone"));
         },
         [](Window& w) { return !w.shown(QStringLiteral("macUpdateDone")); },
         [](Window& w) { EXPECT_EQ(w.open<ChampionProfileView>(), nullptr) << "a profile opened"; }},
        {"Roster row, Edit roster settings: Save",
         [](Window& w) -> QWidget* {
             w.root->setSection(RootSection::roster);
             testing::spin(30);
             w.click(w.firstShown(QStringLiteral("championRow-")));
             EXPECT_TRUE(testing::waitUntil([&] { return w.open<ChampionProfileView>(); }, 10s));
             w.click(w.shown(QStringLiteral("profileEditRosterSettings")));
             EXPECT_TRUE(testing::waitUntil([&] { return w.open<RosterChampionDetailView>(); }, 10s));
             return w.open<RosterChampionDetailView>() ? testing::find(w.open<RosterChampionDetailView>(), QStringLiteral("save"))
                                                       : nullptr;
         },
         [](Window& w) { return !w.open<RosterChampionDetailView>(); },
         [](Window& w) { EXPECT_NE(w.open<ChampionProfileView>(), nullptr) << "the profile closed too"; }},
        {"Find, Crowd control: the add-ability button",
         [](Window& w) -> QWidget* {
             w.root->setSection(RootSection::find);
             w.click(w.shown(QStringLiteral("finderPreset-Crowd control")));
             return w.shown(QStringLiteral("finderAddAbility"));
         },
         [](Window& w) { return w.open<FinderEffectPicker>(); },
         [](Window& w) {
             EXPECT_EQ(w.shown(QStringLiteral("finderChip-decrease_atk")), nullptr) << "an ability ticked";
         }},
        {"Find, all champions: a result's Add",
         [](Window& w) -> QWidget* {
             w.root->setSection(RootSection::find);
             w.click(w.shown(QStringLiteral("finderScopeAll")));
             w.click(w.shown(QStringLiteral("finderPreset-Decrease DEF")));
             EXPECT_TRUE(testing::waitUntil([&] { return w.shown(QStringLiteral("finderAdd-abbess")); }, 10s));
             EXPECT_EQ(w.storedCopies("abbess"), 0u);
             return Window::inView(w.shown(QStringLiteral("finderAdd-abbess")));
         },
         [](Window& w) { return w.storedCopies("abbess") == 1; },
         [](Window& w) {
             EXPECT_EQ(w.storedCopies("abbess"), 1u);
             EXPECT_EQ(w.open<ChampionProfileView>(), nullptr) << "the profile opened";
         }},
        {"Roster's search: a result",
         [](Window& w) -> QWidget* {
             w.root->setSection(RootSection::roster);
             for (const auto& champion : w.h.env.championDataset->champions)
                 if (w.storedCopies(champion.id) == 0) {
                     w.picked = champion.id;
                     w.shown<QLineEdit>(QStringLiteral("rosterSearch"))->setText(QString::fromStdString(champion.name));
                     break;
                 }
             const QString row = QStringLiteral("championRow-") + QString::fromStdString(w.picked);
             EXPECT_TRUE(testing::waitUntil([&] { return w.shown(row); }, 10s));
             return Window::inView(w.shown(row));
         },
         [](Window& w) { return w.storedCopies(w.picked) == 1; },
         [](Window& w) {
             EXPECT_EQ(w.storedCopies(w.picked), 1u);
             EXPECT_EQ(w.open<ChampionProfileView>(), nullptr) << "the profile opened";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        QWidget* control = c.reach(w);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(doubleClick(control, [&] { return c.acted(w); }), std::vector<std::string>{});
        testing::spin(30);
        c.check(w);
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != w.root.get() && window->isVisible() && window->windowType() != Qt::ToolTip) window->close();
    }
}

}  // namespace double_click_test
}  // namespace vq
