// Double clicks as players make them on buttons: the second press acts only where the first one
// pressed. When the first click opened or closed a sheet, changed the page, or moved or replaced
// the control it pressed, the second press does nothing; a text field keeps its double click, a
// check box toggles twice, and a boss affinity chip chooses and then clears.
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
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "champions/champion_profile_view.hpp"
#include "finder/finder_effect_picker.hpp"
#include "recommendations/cards/team_card.hpp"
#include "recommendations/recommendation_view.hpp"
#include "recommendations/results_list_view.hpp"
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
#include "ui/press_guard.hpp"
#include "ui/toggle_row.hpp"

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

// The odd device pixels of the scales a desktop offers, as points: where a press lands between
// two points of the window (half a point over at 2x). At 1x it is a whole point.
struct OddPixel {
    const char* scale;
    double offset;   // points past a whole point
};
constexpr OddPixel kOddPixels[] = {{"1x", 1.0},      {"1.25x", 1 / 1.25}, {"1.5x", 1 / 1.5},
                                   {"1.75x", 1 / 1.75}, {"2x", 1 / 2.0},     {"3x", 1 / 3.0}};

// A left press and release at a point of the screen, sent to the window on top there as the
// window system sends them, between whole points where a scaled screen puts it; `gap`:
// milliseconds since the last click, by the events' clock.
void clickScreenAt(QPointF global, int gap = 80) {
    QWidget* top = windowOnTopAt(global.toPoint());
    ASSERT_NE(top, nullptr) << "no window at the point";
    QWindow* handle = top->windowHandle();
    ASSERT_NE(handle, nullptr);
    // The last release moved the clock on by the test library's double-click time.
    int& clock = QTest::lastMouseTimestamp;
    clock += gap - QTest::mouseDoubleClickInterval;
    const QPointF local = handle->mapFromGlobal(global);
    qt_handleMouseEvent(handle, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, ++clock);
    qt_handleMouseEvent(handle, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {}, ++clock);
    clock += QTest::mouseDoubleClickInterval;
}

// Double-clicks the control (at `at` in it, its middle by default, moved on by `nudge` points):
// the first click, then, once `acted` says the click has done its work, the second `gap` ms
// later at the same point. What the second click's events reached.
std::vector<std::string> doubleClick(QWidget* control, const std::function<bool()>& acted, std::optional<QPoint> at = {},
                                     double nudge = 0, int gap = 80) {
    // Clicked where the player sees it: once the window has laid it out there.
    QPointF global;
    const auto shownThere = [&] {
        global = QPointF(control->mapToGlobal(at.value_or(control->rect().center()))) + QPointF(nudge, nudge);
        QWidget* top = windowOnTopAt(global.toPoint());
        QWidget* hit = top ? top->childAt(top->mapFromGlobal(global.toPoint())) : nullptr;
        return hit && (hit == control || control->isAncestorOf(hit));
    };
    EXPECT_TRUE(testing::waitUntil(shownThere, 10s)) << "the control is not where the window shows it";
    clickScreenAt(global, QTest::mouseDoubleClickInterval);
    EXPECT_TRUE(testing::waitUntil(acted, 10s)) << "the first click did not act";
    // The player's second click comes some 80 ms later, with the page laid out anew meanwhile.
    testing::spin(80);
    // A menu the click opened takes the next press wherever it lands.
    QWidget* top = windowOnTopAt(global.toPoint());
    EXPECT_TRUE(QApplication::activePopupWidget() || (top && top->childAt(top->mapFromGlobal(global.toPoint()))))
        << "no control under the pointer";
    PressProbe probe;
    clickScreenAt(global, gap);
    QApplication::processEvents();
    return probe.reached;
}

// The rule's own cases, on plain controls, at every scale's odd device pixel: what stays under
// the pointer where the first press found it takes both presses, whatever its size does.
TEST(DoubleClick, ASecondPressActsOnlyOnTheControlTheFirstPressedInItsPlace) {
    for (const OddPixel& pixel : kOddPixels) {
        SCOPED_TRACE(pixel.scale);
        QWidget window;
        window.resize(400, 300);
        auto* column = new QVBoxLayout(&window);
        auto* banner = new QLabel(QStringLiteral("A line above the button"));
        column->addWidget(banner);
        auto* moving = new QPushButton(QStringLiteral("Hide the line"));
        auto* opening = new QPushButton(QStringLiteral("Open a window"));
        auto* box = new QCheckBox(QStringLiteral("A toggle"));
        // Narrows when it toggles on, as a row does when fields it shows bring a scroll bar.
        auto* narrowing = new QCheckBox(QStringLiteral("A toggle that narrows"));
        auto* field = new QLineEdit(QStringLiteral("alpha beta"));
        for (QWidget* control : std::initializer_list<QWidget*>{moving, opening, box, narrowing, field})
            column->addWidget(control, 0, Qt::AlignLeft);
        column->addStretch(1);
        int movingClicks = 0;
        int openingClicks = 0;
        int toggles = 0;
        int narrowingToggles = 0;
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
        const int wide = narrowing->sizeHint().width() + 60;
        narrowing->setFixedWidth(wide);
        QObject::connect(narrowing, &QCheckBox::toggled, &window, [&](bool on) {
            ++narrowingToggles;
            narrowing->setFixedWidth(on ? wide - 40 : wide);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        // The button moved up when its click hid the line above it, and the next button came
        // under the pointer.
        EXPECT_EQ(doubleClick(moving, [&] { return movingClicks == 1; }, {}, pixel.offset), std::vector<std::string>{});
        EXPECT_EQ(movingClicks, 1);
        EXPECT_EQ(openingClicks, 0);
        // Once the double-click time is over, a click acts where it lands.
        clickScreenAt(QPointF(moving->mapToGlobal(moving->rect().center())) + QPointF(pixel.offset, pixel.offset),
                      QTest::mouseDoubleClickInterval);
        EXPECT_EQ(movingClicks, 2);
        ASSERT_TRUE(banner->isVisible());

        // The button stayed, but its click opened a window.
        EXPECT_EQ(doubleClick(opening, [&] { return elsewhere.isVisible(); }, {}, pixel.offset), std::vector<std::string>{});
        EXPECT_EQ(openingClicks, 1);
        elsewhere.hide();

        // The toggles stay under the pointer: each toggles twice, back to where it was, the one
        // that narrowed under the pointer too, and so do two clicks 300 ms apart.
        const QPoint indicator(box->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 1, box->height() / 2);
        EXPECT_FALSE(doubleClick(box, [&] { return toggles == 1; }, indicator, pixel.offset).empty());
        EXPECT_EQ(toggles, 2);
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(doubleClick(narrowing, [&] { return narrowingToggles == 1; }, indicator, pixel.offset).empty());
        EXPECT_EQ(narrowingToggles, 2);
        EXPECT_FALSE(narrowing->isChecked());
        EXPECT_FALSE(doubleClick(narrowing, [&] { return narrowingToggles == 3; }, indicator, pixel.offset, 300).empty());
        EXPECT_EQ(narrowingToggles, 4);

        // A double click in a text field chooses the word under the pointer, as Qt makes it
        // (press, release, press and double click, release).
        const QPoint word = field->mapTo(
            &window, QPoint(field->fontMetrics().horizontalAdvance(QStringLiteral("alpha be")) + 4, field->height() / 2));
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, word);
        EXPECT_EQ(field->selectedText(), QStringLiteral("beta"));
    }
}

// A button replaced by another with its name (its row made anew): the second press does nothing,
// unless the button says its click makes it anew and the new one stands in its very place.
TEST(DoubleClick, AControlMadeAnewUnderThePointerTakesNoSecondPressUnlessItsClickMakesItAnewInPlace) {
    const struct {
        const char* name;
        bool marked;   // says its click makes it anew
        int moves;     // points the new button stands below the old one's place
        int clicks;    // the double click's clicks that act
    } cases[] = {
        {"made anew in its place", false, 0, 1},
        {"marked, made anew in its place", true, 0, 2},
        {"marked, made anew below its place", true, 6, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(300, 200);
        auto* column = new QVBoxLayout(&window);
        auto* gap = new QWidget;   // grows above the new button when it moves
        gap->setFixedHeight(0);
        column->addWidget(gap);
        column->addStretch(1);
        int clicks = 0;
        std::function<void()> make = [&] {
            auto* button = new QPushButton(QStringLiteral("Choose"));
            button->setObjectName(QStringLiteral("choose"));
            if (c.marked) keepSecondPressWhenMadeAnew(button);
            QObject::connect(button, &QPushButton::clicked, &window, [&, button] {
                ++clicks;
                button->hide();
                button->deleteLater();
                gap->setFixedHeight(clicks * c.moves);
                make();
            });
            column->insertWidget(1, button);
            button->show();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        };
        make();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QPointer<QWidget> first = window.findChild<QPushButton*>(QStringLiteral("choose"));
        EXPECT_EQ(doubleClick(first, [&] { return clicks == 1 && !first; }).empty(), c.clicks == 1);
        EXPECT_EQ(clicks, c.clicks);
    }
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
    // The Clan Boss page with its teams listed, as the player sees it.
    RecommendationView* openClanBoss() {
        click(static_cast<ContentPickerView*>(root->page(RootSection::build))->card(raid::GameContent::clanBoss));
        EXPECT_EQ(root->navigation(RootSection::build)->depth(), 2);
        EXPECT_TRUE(testing::waitUntil([&] { return shown(QStringLiteral("editEncounterSettings")); }, 2min));
        auto* page = root->findChild<RecommendationView*>();
        EXPECT_TRUE(page && testing::waitUntil([&] { return !page->state().isCalculating() && !page->isListPending(); }, 2min));
        testing::spin(30);
        return page;
    }
    // Battle settings, opened from the Clan Boss page.
    QDialog* openBattleSettings() {
        openClanBoss();
        click(shown(QStringLiteral("editEncounterSettings")));
        EXPECT_TRUE(testing::waitUntil([&] { return sheet("encounterSettings"); }, 10s));
        return sheet("encounterSettings");
    }
    std::size_t locks() {
        std::size_t locks = 0;
        for (const auto& row : RosterStore::open(h.file)->fetch<OwnedChampion>()) locks += row->lockedContentRawValues.size();
        return locks;
    }
    std::size_t storedCopies(const std::string& championId) {
        std::size_t copies = 0;
        for (const auto& row : RosterStore::open(h.file)->fetch<OwnedChampion>())
            if (row->championId == championId) copies += std::size_t(std::max<std::int64_t>(row->copyCount, 1));
        return copies;
    }
};

void closeAllButTheMainWindow(Window& w) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != w.root.get() && window->isVisible() && window->windowType() != Qt::ToolTip) window->close();
}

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
             w.openBattleSettings();
             return w.shown(QStringLiteral("cancelEncounterSettings"));
         },
         [](Window& w) { return !w.sheet("encounterSettings"); },
         [](Window& w) { EXPECT_EQ(w.root->navigation(RootSection::build)->depth(), 2) << "back on the grid"; }},
        {"Clan Boss, a member's Options: the menu stays open with no item chosen",
         [](Window& w) -> QWidget* {
             w.openClanBoss();
             return Window::inView(w.firstShown(QStringLiteral("teamOptions-")));
         },
         [](Window&) { return QApplication::activePopupWidget() != nullptr; },
         [](Window& w) {
             EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "the menu closed";
             EXPECT_EQ(w.locks(), 0u) << "Build around locked a champion";
             EXPECT_EQ(w.open<ChampionProfileView>(), nullptr) << "View opened the profile";
         }},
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
        {"Clan Boss, the last card's \"This team didn't work\": one verdict, the list at its top",
         [](Window& w) -> QWidget* {
             RecommendationView* page = w.openClanBoss();
             QScrollBar* bar = page->list()->verticalScrollBar();
             bar->setValue(bar->maximum());
             testing::spin(30);
             return page->teamItems().back()->card()->verdictButton(-1);
         },
         [](Window& w) {
             RecommendationView* page = w.root->findChild<RecommendationView*>();
             return page->state().run().rejectedLineups.size() == 1 && !page->state().isCalculating() &&
                    !page->isListPending() && !page->isRevealingTop();
         },
         [](Window& w) {
             RecommendationView* page = w.root->findChild<RecommendationView*>();
             EXPECT_EQ(page->state().run().rejectedLineups.size(), 1u);
             EXPECT_EQ(page->state().feedbackRecords().size(), 1u) << "a second verdict was stored";
             EXPECT_EQ(page->list()->verticalScrollBar()->value(),
                       testing::find(page->list(), QStringLiteral("resultsTop"))->mapTo(page->list()->widget(), QPoint(0, 0)).y());
             EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
             EXPECT_EQ(w.locks(), 0u);
             EXPECT_EQ(w.open<ChampionProfileView>(), nullptr) << "a profile opened";
         }},
    };
    // Each case at the odd device pixel of one of the desktop's scales in turn, where the
    // window's press and its control's copies stand half a point or so apart.
    std::size_t turn = 0;
    for (const auto& c : cases) {
        const OddPixel& pixel = kOddPixels[turn++ % std::size(kOddPixels)];
        SCOPED_TRACE(std::string(c.name) + " at " + pixel.scale);
        Window w;
        QWidget* control = c.reach(w);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(doubleClick(control, [&] { return c.acted(w); }, {}, pixel.offset), std::vector<std::string>{});
        testing::spin(30);
        c.check(w);
        closeAllButTheMainWindow(w);
    }
}

// A boss affinity chip is made anew by its own click (the page lays its controls out again from
// the choice), and the chip in its place takes the second click: clicking Force selects force,
// clicking Force again clears the selection, double-clicked at every scale or clicked twice
// 300 ms apart.
TEST(DoubleClick, AnAffinityChipClickedTwiceSelectsThenClearsTheChoice) {
    Window w;
    RecommendationView* page = w.openClanBoss();
    ASSERT_NE(page, nullptr);
    const auto chosen = [page] { return page->state().bossAffinity(); };
    ASSERT_EQ(chosen(), std::nullopt);
    for (const OddPixel& pixel : kOddPixels)
        for (const int gap : {80, 300}) {
            SCOPED_TRACE(std::string(pixel.scale) + ", clicks " + std::to_string(gap) + " ms apart");
            QPointer<QWidget> force = Window::inView(w.shown(QStringLiteral("affinity-force")));
            ASSERT_NE(force, nullptr);
            EXPECT_FALSE(doubleClick(force, [&] { return chosen() == raid::Affinity::force; }, {}, pixel.offset, gap).empty());
            EXPECT_TRUE(!force || !force->isVisible()) << "the first click left its chip in place";
            EXPECT_TRUE(testing::waitUntil([&] { return chosen() == std::nullopt; }, 10s)) << "the second click left force chosen";
            EXPECT_TRUE(testing::waitUntil([&] {
                const auto* chip = qobject_cast<QAbstractButton*>(w.shown(QStringLiteral("affinity-force")));
                return chip && !chip->isChecked();
            }, 10s)) << "Force is still marked";
        }
}

// Share opens its menu on the press, in a loop of the menu's own: the rest of the double click
// comes while that loop runs, and leaves the menu open with no item chosen.
TEST(DoubleClick, ShareDoubleClickedLeavesItsMenuOpenWithNoItemChosen) {
    for (const OddPixel& pixel : {kOddPixels[0], kOddPixels[4]}) {
        SCOPED_TRACE(pixel.scale);
        Window w;
        w.openClanBoss();
        QWidget* share = Window::inView(w.firstShown(QStringLiteral("shareTeam")));
        ASSERT_NE(share, nullptr);
        const QPointF global = QPointF(share->mapToGlobal(share->rect().center())) + QPointF(pixel.offset, pixel.offset);
        QWindow* handle = share->window()->windowHandle();
        const QPointF local = handle->mapFromGlobal(global);
        const auto send = [&](QEvent::Type type, Qt::MouseButtons held, int at) {
            qt_handleMouseEvent(handle, local, global, held, Qt::LeftButton, type, {}, at);
        };
        const int start = QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
        QTest::lastMouseTimestamp += 2 * QTest::mouseDoubleClickInterval;
        bool menuStayedOpen = false;
        std::vector<std::string> reached;
        QTimer::singleShot(0, share, [&] {
            EXPECT_TRUE(testing::waitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 10s));
            send(QEvent::MouseButtonRelease, Qt::NoButton, start + 1);
            PressProbe probe;
            send(QEvent::MouseButtonPress, Qt::LeftButton, start + 80);
            send(QEvent::MouseButtonRelease, Qt::NoButton, start + 81);
            QApplication::processEvents();
            reached = probe.reached;
            menuStayedOpen = QApplication::activePopupWidget() != nullptr;
            if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
        });
        send(QEvent::MouseButtonPress, Qt::LeftButton, start);
        testing::spin(30);
        EXPECT_TRUE(menuStayedOpen) << "the second click closed the menu";
        EXPECT_EQ(reached, std::vector<std::string>{});
        EXPECT_TRUE(w.h.fakes.clipboard.images.empty()) << "Copy Image chosen";
        EXPECT_TRUE(w.h.fakes.clipboard.texts.empty()) << "Copy Message chosen";
        closeAllButTheMainWindow(w);
    }
}

// A control the player double-clicks that stays under the pointer where the first click found
// it takes the second click too, at every scale, even when the first click changed its size:
// a toggle toggles twice, as on the desktop. Two clicks 300 ms apart do the same.
TEST(DoubleClick, TheControlStillUnderThePointerTakesTheSecondClick) {
    const struct {
        const char* name;
        const char* toggle;
        int gap;   // ms between the clicks
    } cases[] = {
        {"Set presets for this champion, double-clicked", "useExplicitPreset", 80},
        {"Set presets for this champion, two clicks 300 ms apart", "useExplicitPreset", 300},
        {"Full Auto, double-clicked", "encounterFullAuto", 80},
    };
    std::size_t turn = 0;
    for (const auto& c : cases) {
        for (const double offset : {0.0, kOddPixels[turn++ % std::size(kOddPixels)].offset}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(offset));
            Window w;
            ASSERT_NE(w.openBattleSettings(), nullptr);
            auto* toggle = qobject_cast<ToggleRow*>(Window::inView(w.shown(QString::fromLatin1(c.toggle))));
            ASSERT_NE(toggle, nullptr);
            int toggles = 0;
            QObject::connect(toggle, &QCheckBox::toggled, toggle, [&] { ++toggles; });
            const bool was = toggle->isChecked();
            EXPECT_FALSE(doubleClick(toggle, [&] { return toggles == 1; }, toggle->boxRect().center(), offset, c.gap).empty());
            testing::spin(30);
            EXPECT_EQ(toggles, 2);
            EXPECT_EQ(toggle->isChecked(), was);
            closeAllButTheMainWindow(w);
        }
    }
}

}  // namespace double_click_test
}  // namespace vq
