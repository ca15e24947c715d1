// The player's place with the keyboard: a sheet opened from the keys shows its focus at once, on
// the control where Return does what the sheet shows it will; and when a sheet or page goes
// away, the focus goes back to the control that opened it, or to that control made anew.
#include <functional>
#include <memory>
#include <set>

#include <QAbstractButton>
#include <QApplication>
#include <QFocusFrame>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "champions/champion_profile_view.hpp"
#include "champions/list_sheet.hpp"
#include "champions/refinement_sheet.hpp"
#include "core/mac_update_model.hpp"
#include "recommendations/cards/team_card.hpp"
#include "recommendations/recommendation_view.hpp"
#include "recommendations/results_list_view.hpp"
#include "recommendations/team_sheets.hpp"
#include "roster/roster_champion_detail_view.hpp"
#include "shell/content_picker_view.hpp"
#include "shell/root_view.hpp"
#include "shell/update_views.hpp"
#include "store/roster_store.hpp"
#include "teams/arena_opponent_views.hpp"
#include "teams/battle_record_view.hpp"
#include "teams/encounter_settings_view.hpp"
#include "teams/form_rows.hpp"
#include "testing/held_runs.hpp"
#include "testing/battle_fixtures.hpp"
#include "testing/model_harness.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/store_environment.hpp"
#include "testing/update_harness.hpp"
#include "testing/widget_testing.hpp"
#include "shell/help_view.hpp"
#include "shell/main_window.hpp"
#include "shell/velquarine_app.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/fake_services.hpp"
#include "ui/focus_in_view.hpp"
#include "ui/focus_ring.hpp"
#include "ui/memory_roster_store.hpp"
#include "ui/focus_order.hpp"
#include "ui/navigation.hpp"

namespace vq {
namespace keyboard_place_test {

using testing::describe;

std::string focusName(const QWidget* window) {
    const QWidget* focused = window->focusWidget();
    return focused ? describe(focused) : std::string("nothing");
}

// The control the ring is drawn around in the window, or null while none shows.
const QWidget* ringed(const QWidget* window) {
    for (auto* frame : window->findChildren<QFocusFrame*>())
        if (frame->isVisible()) return frame->widget();
    return nullptr;
}

// The page's teams are listed as the player sees them: a run's result, no run going, the list made.
bool teamsListed(RecommendationView* page) {
    return page->state().run().result && !page->state().isCalculating() && !page->isListPending() &&
           !page->isRevealingTop() && !page->teamItems().empty();
}

// Whether the window shows where its focus is: worked from the keys, with the ring round the
// focused control unless that control draws its own focus (a text field's frame).
bool showsFocus(const QWidget* window) {
    const QWidget* focused = window->focusWidget();
    if (!focused || !window->testAttribute(Qt::WA_KeyboardFocusChange)) return false;
    return style::marksOwnFocus(focused) || ringed(window) == focused;
}

// Brings the window to the front, as the desktop does with a window that opens.
void bringToFront(QWidget* window) {
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

// Presses the key where the window's focus is (on the window itself when it has none).
void keyIn(QWidget* window, Qt::Key key) {
    QWidget* focused = window->focusWidget();
    QTest::keyClick(focused ? focused : window, key);
}

// A window with one button that the keyboard presses to open a sheet.
struct Opener {
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("Open"), &window);
    QPointer<QDialog> sheet;

    explicit Opener(std::function<QDialog*(QWidget*)> make) {
        window.resize(1366, 768);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        QObject::connect(button, &QPushButton::clicked, &window, [this, make] {
            sheet = make(&window);
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            sheet->open();
        });
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    }
    ~Opener() {
        if (sheet) delete sheet.data();
        window.setAttribute(Qt::WA_KeyboardFocusChange, false);
    }
};

TEST(KeyboardPlace, ASheetOpenedFromTheKeysShowsItsFocusAtOnceWhereReturnDoesWhatItShows) {
    testing::StoreEnvironment h;
    const std::shared_ptr<OwnedChampion> kael = h.addRow("kael");
    const raid::Champion& champion = *h.env.championDataset->champion("kael");
    testing::UpdateHarness updates;
    raid::ChampionFinderQuery query;
    const struct {
        const char* name;
        std::function<QDialog*(QWidget*)> make;
        const char* focus;
        const char* returnPresses;   // null: no button (a new line in a multi-line field)
    } sheets[] = {
        {"Champion profile", [&](QWidget* w) { return new ChampionProfileView(champion, std::nullopt, h.env, w); }, "done", "done"},
        {"Champion details (no field to fill)",
         [&](QWidget* w) { return new RosterChampionDetailView(champion, kael, h.env, w); }, "save", "save"},
        {"Battle settings",
         [&](QWidget* w) {
             return new EncounterSettingsView(w, raid::GameContent::clanBoss, {champion}, raid::EncounterContext{},
                                              [](const raid::EncounterContext&) {});
         },
         "encounterBossSpeed", "applyEncounterSettings"},
        {"Battle records", [&](QWidget* w) { return new TeamBattleRecordView(w, h.env, raid::testing::clanBossSetup()); },
         "battleGoal", nullptr},
        {"Battle records, attempts saved above the form (its Goal below the fold, scrolled whole into view)",
         [&](QWidget* w) {
             for (int attempt = 0; attempt < 4; ++attempt) {
                 TeamBattleRecordView earlier(nullptr, h.env, raid::testing::clanBossSetup());
                 testing::find<GrowingTextField>(&earlier, QStringLiteral("battleGoal"))->setText(QStringLiteral("most damage"));
                 testing::find<QPushButton>(&earlier, QStringLiteral("saveBattleAttempt"))->click();
             }
             return new TeamBattleRecordView(w, h.env, raid::testing::clanBossSetup());
         },
         "battleGoal", nullptr},
        {"Enemy team",
         [&](QWidget* w) { return new ArenaOpponentPickerView(w, h.env.championDataset, {}, [](std::set<std::string>) {}); },
         "enemySearch", "done"},
        // Not on its first filter row, where Return would change the filter.
        {"Refine results", [&](QWidget* w) { return new FinderRefinementView(query, w); }, "done", "done"},
        {"Updates",
         [&](QWidget* w) {
             updates.model.check(true);
             updates.updates.answer(std::optional<MacUpdateRelease>());
             return new UpdateResultSheet(w, updates.model, h.env.services);
         },
         "macUpdateDone", "macUpdateDone"},
    };
    for (const auto& c : sheets) {
        SCOPED_TRACE(c.name);
        Opener opener(c.make);
        ASSERT_TRUE(opener.sheet);
        QDialog* sheet = opener.sheet;
        bringToFront(sheet);
        EXPECT_EQ(focusName(sheet), c.focus);
        EXPECT_TRUE(showsFocus(sheet)) << "no focus shown on " << focusName(sheet);
        EXPECT_TRUE(sheet->focusWidget() && isWhollyInView(sheet->focusWidget())) << "the focus is not shown whole";

        std::vector<std::string> pressed;
        for (QAbstractButton* button : sheet->findChildren<QAbstractButton*>())
            QObject::connect(button, &QAbstractButton::clicked, sheet, [&pressed, button] { pressed.push_back(describe(button)); });
        keyIn(sheet, Qt::Key_Return);
        EXPECT_EQ(pressed, c.returnPresses ? std::vector<std::string>{c.returnPresses} : std::vector<std::string>{});
    }

    // A click that opens a sheet leaves it as the mouse works it, without the ring.
    Opener clicked([&](QWidget* w) { return new ChampionProfileView(champion, std::nullopt, h.env, w); });
    clicked.sheet->close();
    clicked.window.setAttribute(Qt::WA_KeyboardFocusChange, false);
    QTest::mouseClick(clicked.button, Qt::LeftButton);
    ASSERT_TRUE(clicked.sheet);
    bringToFront(clicked.sheet);
    EXPECT_EQ(ringed(clicked.sheet), nullptr);
}

// The Account sheet, opened from the Roster's toolbar while RAID is not running, shows "Open
// Plarium Play" first; it opens on Done, so that a Return at once closes it rather than
// starting the launcher. Sheets never open on a button that starts something outside them.
TEST(KeyboardPlace, TheAccountSheetOpensOnDoneNotOnTheLauncher) {
    testing::StoreEnvironment h;
    testing::ModelHarness models;
    h.env.revarezuv = models.model.get();
    h.env.accountSync = &models.accountSync;
    testing::importCatalogueCapture(h.store(), *h.env.championDataset, 10);
    RootView root(h.env);
    root.resize(1366, 768);
    root.show();
    bringToFront(&root);
    root.setSection(RootSection::roster);
    testing::spin(30);
    QWidget* open = nullptr;
    for (QWidget* button : root.findChildren<QWidget*>(QStringLiteral("macSyncOpen")))
        if (button->isVisible()) open = button;
    ASSERT_NE(open, nullptr);
    open->setFocus(Qt::TabFocusReason);
    QTest::keyClick(open, Qt::Key_Return);
    QPointer<QDialog> sheet = root.findChild<QDialog*>(QStringLiteral("accountSheet"));
    ASSERT_FALSE(sheet.isNull());
    bringToFront(sheet);
    auto* launcher = testing::find(sheet.data(), QStringLiteral("openPlariumPlay"));
    ASSERT_NE(launcher, nullptr);
    ASSERT_TRUE(launcher->isVisible()) << "RAID is running: the launcher is not shown";
    EXPECT_EQ(focusName(sheet), "accountSheetDone");
    EXPECT_TRUE(showsFocus(sheet));
    keyIn(sheet, Qt::Key_Return);
    EXPECT_TRUE(testing::waitUntil([&] { return sheet.isNull() || !sheet->isVisible(); }, std::chrono::seconds(5)));
    testing::spin(30);
    EXPECT_EQ(models.launcher->opens, 0) << "Return started the launcher";
    EXPECT_FALSE(models.model->isOpeningPlariumPlay());
    root.setAttribute(Qt::WA_KeyboardFocusChange, false);
}

// A sheet whose first button, or even its default one, starts something outside it opens on a
// harmless control instead, and Return there starts nothing.
TEST(KeyboardPlace, ASheetNeverOpensOnAButtonThatStartsSomethingOutsideIt) {
    for (const bool launcherIsDefault : {false, true}) {
        SCOPED_TRACE(launcherIsDefault ? "the launcher made the default button" : "the launcher first");
        bool launched = false;
        Opener opener([&](QWidget* w) {
            auto* sheet = new Sheet(w, QSize(300, 200), QSize(300, 200));
            auto* column = new QVBoxLayout(sheet);
            auto* launch = new QPushButton(QStringLiteral("Open Plarium Play"));
            launch->setObjectName(QStringLiteral("launch"));
            markStartsOutsideWindow(launch);
            if (launcherIsDefault) launch->setDefault(true);
            QObject::connect(launch, &QPushButton::clicked, [&launched] { launched = true; });
            auto* copy = new QPushButton(QStringLiteral("Copy"));
            copy->setObjectName(QStringLiteral("copy"));
            column->addWidget(launch);
            column->addWidget(copy);
            return sheet;
        });
        ASSERT_TRUE(opener.sheet);
        bringToFront(opener.sheet);
        EXPECT_EQ(focusName(opener.sheet), "copy");
        keyIn(opener.sheet, Qt::Key_Return);
        EXPECT_FALSE(launched) << "Return started the launcher";
    }
}

// The program's window on a synced roster, at the laptop screen's size, worked from the keys.
struct Window {
    testing::StoreEnvironment h;
    std::unique_ptr<RootView> root;

    explicit Window(std::size_t copies, MacUpdateModel* updates = nullptr) {
        if (copies > 0) testing::importCatalogueCapture(h.store(), *h.env.championDataset, copies);
        h.env.updates = updates;
        root = std::make_unique<RootView>(h.env);
        root->resize(1366, 768);
        root->show();
        QApplication::setActiveWindow(root.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(root.get()));
    }
    ~Window() { root->setAttribute(Qt::WA_KeyboardFocusChange, false); }

    // The window back in front once a sheet over it has closed, as the desktop brings it.
    void activate() {
        root->activateWindow();
        QApplication::setActiveWindow(root.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(root.get()));
        testing::spin(30);
    }

    // Gives the focus to the control and presses the key on it.
    static void press(QWidget* control, Qt::Key key = Qt::Key_Return) {
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, key);
    }
    QWidget* shown(const QString& name) const {
        for (QWidget* widget : root->findChildren<QWidget*>(name))
            if (widget->isVisible()) return widget;
        return nullptr;
    }
    QWidget* focused() const { return root->focusWidget(); }
};

TEST(KeyboardPlace, BackFromAContentPageReturnsToTheCardItCameFrom) {
    Window w(40);
    auto* picker = static_cast<ContentPickerView*>(w.root->page(RootSection::build));
    QWidget* card = picker->card(raid::GameContent::clanBoss);
    Window::press(card);
    ASSERT_EQ(w.root->navigation(RootSection::build)->depth(), 2);
    QWidget* back = w.shown(QStringLiteral("navigationBack"));
    ASSERT_NE(back, nullptr);
    Window::press(back);
    ASSERT_EQ(w.root->navigation(RootSection::build)->depth(), 1);
    EXPECT_EQ(w.focused(), picker->card(raid::GameContent::clanBoss)) << describe(w.focused());
    EXPECT_TRUE(showsFocus(w.root.get()));
}

TEST(KeyboardPlace, ClosingASheetGivesTheFocusBackToItsOpenerOrItsReplacement) {
    {
        SCOPED_TRACE("the profile, after a roster change saved while it was open");
        Window w(0);
        for (const char* id : {"kael", "acrizia", "apothecary"}) w.h.addRow(id);
        w.root->setSection(RootSection::roster);
        testing::spin(30);
        QWidget* row = w.shown(QStringLiteral("championRow-kael"));
        ASSERT_NE(row, nullptr);
        Window::press(row);
        auto* profile = w.root->findChild<ChampionProfileView*>();
        ASSERT_NE(profile, nullptr);
        bringToFront(profile);
        keyIn(profile, Qt::Key_Tab);   // the player works the profile
        ASSERT_TRUE(profile->isAncestorOf(QApplication::focusWidget()));
        for (const auto& kael : w.h.store().fetch<OwnedChampion>())
            if (kael->championId == "kael") {
                kael->setCopyCount(3, BuildReadiness::elite);
                kael->setFirstCopyReadiness(BuildReadiness::elite);
            }
        w.h.store().save();
        testing::spin(30);
        QPointer<QWidget> open = profile;
        keyIn(profile, Qt::Key_Escape);
        ASSERT_TRUE(testing::waitUntil([&] { return open.isNull(); }, std::chrono::seconds(5)));
        w.activate();
        ASSERT_NE(w.focused(), nullptr);
        EXPECT_EQ(describe(w.focused()), "championRow-kael");
        EXPECT_TRUE(showsFocus(w.root.get()));
    }
    {
        SCOPED_TRACE("the Updates sheet, the check done or still running when it closes");
        for (const bool answerFirst : {true, false}) {
            testing::UpdateHarness updates;
            Window w(0, &updates.model);
            UpdateResultPresenter presenter(w.root.get(), updates.model, w.h.env.services);
            QWidget* check = w.shown(QStringLiteral("checkMacUpdates"));
            ASSERT_NE(check, nullptr);
            Window::press(check);
            ASSERT_NE(presenter.sheet(), nullptr);
            QPointer<UpdateResultSheet> sheet = presenter.sheet();
            bringToFront(sheet);
            if (answerFirst) updates.updates.answer(std::optional<MacUpdateRelease>());
            keyIn(sheet, Qt::Key_Escape);
            ASSERT_TRUE(testing::waitUntil([&] { return sheet.isNull(); }, std::chrono::seconds(5)));
            w.activate();
            if (!answerFirst) updates.updates.answer(std::optional<MacUpdateRelease>());
            testing::spin(30);
            EXPECT_EQ(w.focused(), check) << (answerFirst ? "answered first: " : "answered after: ") << focusName(w.root.get());
        }
    }
}

// A saved attempt starts a new run, which disables every card's record button until it ends and
// then makes the cards anew: the focus comes back to the record button of the same card, not to
// the next card's controls.
TEST(KeyboardPlace, ASavedBattleAttemptGivesTheFocusBackToTheRecordButtonItCameFrom) {
    Window w(40);
    Window::press(static_cast<ContentPickerView*>(w.root->page(RootSection::build))->card(raid::GameContent::clanBoss));
    auto* page = w.root->findChild<RecommendationView*>();
    ASSERT_NE(page, nullptr);
    const auto settled = [page] { return teamsListed(page); };
    ASSERT_TRUE(testing::waitUntil(settled, std::chrono::minutes(2)));
    testing::spin(30);
    QWidget* record = testing::find(page->teamItems()[0]->card(), QStringLiteral("recordBattleResult"));
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->isEnabled());
    auto* list = testing::find<QScrollArea>(page, QStringLiteral("recommendationList"));
    ASSERT_NE(list, nullptr);
    list->ensureWidgetVisible(record);   // as Tab brings it into view
    testing::spin(30);
    Window::press(record);
    const int scrolled = list->verticalScrollBar()->value();
    QPointer<QDialog> sheet = w.root->findChild<QDialog*>(QStringLiteral("battleRecord"));
    ASSERT_FALSE(sheet.isNull());
    bringToFront(sheet);
    QTest::keyClicks(sheet->focusWidget(), QStringLiteral("most damage"));
    QTest::keyClicks(testing::find(sheet.data(), QStringLiteral("battleDamage")), QStringLiteral("31.5"));
    int runs = 0;
    int farthest = scrolled;
    QObject::connect(&page->state(), &RecommendationScreenState::calculatingChanged, page, [&] { runs += page->state().isCalculating(); });
    QObject::connect(list->verticalScrollBar(), &QScrollBar::valueChanged, page, [&](int value) { farthest = std::max(farthest, value); });
    Window::press(testing::find(sheet.data(), QStringLiteral("saveBattleAttempt")));
    ASSERT_TRUE(testing::waitUntil([&] { return sheet.isNull(); }, std::chrono::seconds(5)));
    w.activate();
    ASSERT_TRUE(testing::waitUntil([&] { return runs > 0; }, std::chrono::seconds(10))) << "the saved attempt started no run";
    ASSERT_TRUE(testing::waitUntil(settled, std::chrono::minutes(2)));
    testing::spin(50);
    QWidget* focused = w.focused();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(describe(focused), "recordBattleResult");
    EXPECT_TRUE(page->teamItems()[0]->card()->isAncestorOf(focused)) << "focus in the wrong card";
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled) << "the list moved";
    EXPECT_TRUE(showsFocus(w.root.get()));
}

// Tab to the second team's "This team didn't work" and Return: once the run without that team
// has ended, the list shows its top, with the new first team and the "Left out" block under the
// header, and the focus is on that team's "Bring back" with its ring, so the next Space brings it
// back; a roster change landing afterwards (as a capture's does) leaves the page where it is.
TEST(KeyboardPlace, ATeamLeftOutFromTheKeysShowsTheListsTopWithTheFocusOnBringBack) {
    for (const raid::GameContent content : {raid::GameContent::clanBoss, raid::GameContent::dragon, raid::GameContent::arenaDefense}) {
        SCOPED_TRACE(std::string(raid::rawValue(content)));
        Window w(40);
        Window::press(static_cast<ContentPickerView*>(w.root->page(RootSection::build))->card(content));
        auto* page = w.root->findChild<RecommendationView*>();
        ASSERT_NE(page, nullptr);
        const auto settled = [page] { return teamsListed(page); };
        ASSERT_TRUE(testing::waitUntil(settled, std::chrono::minutes(2)));
        testing::spin(30);
        ASSERT_GE(page->teamItems().size(), 2u);
        // From the first team's verdict, Tab on to the second team's.
        QWidget* target = page->teamItems()[1]->card()->verdictButton(-1);
        focusInView(page->teamItems()[0]->card()->verdictButton(-1), Qt::TabFocusReason);
        for (int press = 0; press < 80 && w.focused() != target; ++press) keyIn(w.root.get(), Qt::Key_Tab);
        ASSERT_EQ(w.focused(), target) << focusName(w.root.get());
        ASSERT_TRUE(isWhollyInView(target));
        QScrollBar* bar = page->list()->verticalScrollBar();
        keyIn(w.root.get(), Qt::Key_Return);
        ASSERT_TRUE(testing::waitUntil([&] { return page->state().run().rejectedLineups.size() == 1 && settled(); },
                                       std::chrono::minutes(2)));
        testing::spin(30);
        QWidget* header = testing::find(page->list(), QStringLiteral("resultsTop"));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->mapTo(page->list()->viewport(), QPoint(0, 0)).y(), 0) << "the page is not at the list's top";
        QWidget* focused = w.focused();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(describe(focused), "bringBackLineup");
        EXPECT_TRUE(isWhollyInView(focused)) << describe(focused);
        EXPECT_TRUE(showsFocus(w.root.get())) << describe(focused);

        // A roster change saved now, as a capture's import saves one, starts a run that keeps the
        // page where the player put it.
        bar->setValue(bar->maximum() / 2);
        const int scrolled = bar->value();
        w.h.store().fetch<OwnedChampion>().front()->isPreferred = true;
        w.h.store().save();
        ASSERT_TRUE(testing::waitUntil([&] { return page->state().isCalculating(); }, std::chrono::seconds(10)));
        ASSERT_TRUE(testing::waitUntil(settled, std::chrono::minutes(2)));
        testing::spin(30);
        EXPECT_GT(bar->value(), scrolled / 2) << "the page went up";

        QWidget* bringBack = w.shown(QStringLiteral("bringBackLineup"));
        ASSERT_NE(bringBack, nullptr);
        focusInView(bringBack, Qt::TabFocusReason);
        keyIn(w.root.get(), Qt::Key_Space);
        EXPECT_TRUE(testing::waitUntil([&] { return page->state().run().rejectedLineups.empty() && settled(); },
                                       std::chrono::minutes(2)));
    }
}

// Tab through a form sheet on a screen too short for it: every control the focus reaches is
// shown whole, a text field with its frame and not only its caret, and so is the field a sheet
// opens on below the attempts saved above its form.
TEST(KeyboardPlace, EveryControlTheFocusReachesInAFormSheetIsShownWhole) {
    testing::StoreEnvironment h;
    const raid::Champion& champion = *h.env.championDataset->champion("kael");
    for (int attempt = 0; attempt < 2; ++attempt) {
        TeamBattleRecordView earlier(nullptr, h.env, raid::testing::clanBossSetup());
        testing::find<GrowingTextField>(&earlier, QStringLiteral("battleGoal"))->setText(QStringLiteral("most damage"));
        testing::find<QPushButton>(&earlier, QStringLiteral("saveBattleAttempt"))->click();
    }
    const struct {
        const char* name;
        std::function<QDialog*(QWidget*)> make;
    } sheets[] = {
        {"Battle records, two attempts saved",
         [&](QWidget* w) { return new TeamBattleRecordView(w, h.env, raid::testing::clanBossSetup()); }},
        {"Battle settings",
         [&](QWidget* w) {
             return new EncounterSettingsView(w, raid::GameContent::clanBoss, {champion}, raid::EncounterContext{},
                                              [](const raid::EncounterContext&) {});
         }},
    };
    for (const auto& c : sheets) {
        SCOPED_TRACE(c.name);
        Opener opener([&](QWidget* w) {
            QDialog* sheet = c.make(w);
            // Shorter than a laptop's screen leaves a sheet at twice the scale.
            if (auto* fitted = qobject_cast<Sheet*>(sheet)) fitted->setOpeningSize(QSize(560, 300), QSize(640, 330));
            return sheet;
        });
        ASSERT_TRUE(opener.sheet);
        QDialog* sheet = opener.sheet;
        bringToFront(sheet);
        ASSERT_NE(sheet->focusWidget(), nullptr);
        EXPECT_TRUE(isWhollyInView(sheet->focusWidget())) << "opened on " << focusName(sheet) << ", cut";
        for (int press = 1; press <= 40; ++press) {
            keyIn(sheet, Qt::Key_Tab);
            QWidget* focused = sheet->focusWidget();
            ASSERT_NE(focused, nullptr);
            EXPECT_TRUE(isWhollyInView(focused)) << "Tab " << press << " to " << describe(focused) << ": cut";
        }
    }
}

// A page with a bar laid over the top of its list (a later sibling overlapping the viewport):
// the control the focus reaches is shown below it.
TEST(KeyboardPlace, AControlTheFocusReachesIsShownBelowABarOverThePage) {
    QWidget window;
    window.resize(400, 300);
    auto* area = new QScrollArea(&window);
    area->setGeometry(0, 0, 400, 300);
    area->setWidgetResizable(true);
    auto* content = new QWidget;
    content->setMinimumHeight(1200);
    std::vector<QPushButton*> buttons;
    for (int i = 0; i < 20; ++i) {
        buttons.push_back(new QPushButton(QStringLiteral("Control %1").arg(i), content));
        buttons.back()->setGeometry(20, 20 + i * 58, 200, 40);
    }
    area->setWidget(content);
    auto* bar = new QWidget(&window);   // made after the area: drawn over it
    bar->setGeometry(0, 0, 400, 44);
    auto* notice = new QWidget(&window);
    notice->setGeometry(40, 250, 320, 50);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto clearOfCovers = [&](QWidget* control) {
        const QRect place(control->mapTo(&window, QPoint(0, 0)), control->size());
        return isWhollyInView(control) && place.top() >= bar->geometry().bottom() + 1 &&
               place.bottom() < notice->geometry().top();
    };
    const struct {
        const char* name;
        int scrolledTo;
        int control;
    } cases[] = {
        {"above the view, under the bar once scrolled the least", 600, 8},
        {"just under the bar", 40, 1},
        {"under the notice at the bottom", 0, 4},
        {"far below", 0, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        area->verticalScrollBar()->setValue(c.scrolledTo);
        focusInView(buttons[std::size_t(c.control)], Qt::OtherFocusReason);
        EXPECT_TRUE(clearOfCovers(buttons[std::size_t(c.control)]))
            << "at " << buttons[std::size_t(c.control)]->mapTo(&window, QPoint(0, 0)).y();
    }
}

// The Help window (F1) opened from the keys shows its focus at once with the ring, Tab moves it,
// and Escape closes the window; opened with a click, it shows no ring until a key is pressed.
TEST(KeyboardPlace, TheHelpWindowOpenedFromTheKeysShowsItsFocusAndEscapeClosesIt) {
    struct Opener : RosterStoreOpener {
        std::shared_ptr<RosterStoreContext> open(const std::filesystem::path&) override {
            return std::make_shared<MemoryRosterStore>();
        }
    } store;
    testing::FakeServices fakes;
    StartupController::Dependencies deps;
    deps.applicationFolder = [] { return std::filesystem::path("/nowhere"); };
    deps.storeOpener = &store;
    deps.loadCatalogue = [] { return raid::ChampionDataset::parse(raid::testing::syntheticCatalogueJson(12)); };
    deps.versionLine = [] { return std::string("Velquarine 0.1.0 (Build 1) \u00B7 Linux Test"); };
    VelquarineApp app(std::move(deps), fakes.services());
    QWidget& main = app.mainWindow();
    main.show();
    bringToFront(&main);
    ASSERT_TRUE(testing::waitUntil([&] { return !screenTabOrder(&main).empty(); }));
    screenTabOrder(&main).front()->setFocus(Qt::MouseFocusReason);   // the window worked with the mouse so far
    keyIn(&main, Qt::Key_F1);
    QWidget* help = app.helpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isVisible());
    bringToFront(help);
    testing::spin(30);
    EXPECT_TRUE(showsFocus(help)) << "no focus shown on " << focusName(help);
    keyIn(help, Qt::Key_Tab);
    EXPECT_TRUE(showsFocus(help)) << "no focus shown on " << focusName(help);
    EXPECT_NE(ringed(help), nullptr);
    keyIn(help, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible()) << "Escape left Help open";

    // Opened with the mouse: no ring until the keys are used.
    main.setAttribute(Qt::WA_KeyboardFocusChange, false);
    app.openHelp();
    bringToFront(help);
    testing::spin(30);
    EXPECT_EQ(ringed(help), nullptr);
    keyIn(help, Qt::Key_Tab);
    testing::spin(30);
    EXPECT_TRUE(showsFocus(help)) << "no focus shown on " << focusName(help);
    help->setAttribute(Qt::WA_KeyboardFocusChange, false);
    help->close();
}

using testing::HeldRuns;

// The teams run again after a saved attempt, for seconds on a real machine, and the cards are
// made anew meanwhile: all that while the window shows where its focus is, and it ends on the
// same card's new "Battle records" button, in view, with the ring round it.
TEST(KeyboardPlace, TheRingStaysWhileTheTeamsRunAgainAfterASavedAttempt) {
    testing::StoreEnvironment h;
    testing::importCatalogueCapture(h.store(), *h.env.championDataset, 40);
    HeldRuns held;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* page = new RecommendationView(raid::GameContent::clanBoss, h.env, nullptr, held.runner(), sectionSheetMakers(h.env));
    column->addWidget(page);
    window.resize(1366, 768);
    window.show();
    bringToFront(&window);
    const auto settled = [page] { return teamsListed(page); };
    held.permits.release(1);
    ASSERT_TRUE(testing::waitUntil(settled, std::chrono::minutes(2)));
    testing::spin(30);
    QWidget* record = testing::find(page->teamItems()[0]->card(), QStringLiteral("recordBattleResult"));
    ASSERT_NE(record, nullptr);
    page->list()->ensureWidgetVisible(record);
    Window::press(record, Qt::Key_Space);
    QPointer<QDialog> sheet;
    ASSERT_TRUE(testing::waitUntil([&] { return !(sheet = window.findChild<QDialog*>(QStringLiteral("battleRecord"))).isNull(); },
                                   std::chrono::seconds(10)));
    bringToFront(sheet);
    QTest::keyClicks(sheet->focusWidget(), QStringLiteral("most damage"));
    Window::press(testing::find(sheet.data(), QStringLiteral("saveBattleAttempt")));
    ASSERT_TRUE(testing::waitUntil([&] { return sheet.isNull(); }, std::chrono::seconds(5)));
    window.activateWindow();
    bringToFront(&window);
    // Every state the window passes through, as the player would see it.
    std::set<std::string> unmarked;
    const auto look = [&] {
        QWidget* focused = window.focusWidget();
        if (!focused) unmarked.insert("no focus");
        else if (focused != page->list() && !showsFocus(&window)) unmarked.insert(describe(focused));
    };
    ASSERT_TRUE(page->state().isCalculating());
    testing::waitUntil([&] { look(); return false; }, std::chrono::milliseconds(500));   // the run held
    held.permits.release(1);
    ASSERT_TRUE(testing::waitUntil([&] { look(); return settled(); }, std::chrono::minutes(2)));
    testing::waitUntil([&] { look(); return false; }, std::chrono::milliseconds(200));
    EXPECT_TRUE(unmarked.empty()) << "focus not shown on: " << *unmarked.begin();
    auto* focused = qobject_cast<QAbstractButton*>(window.focusWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), QStringLiteral("recordBattleResult"));
    EXPECT_EQ(focused->text(), QStringLiteral("Battle records \u00b7 1 attempt for this setup"));
    EXPECT_TRUE(page->teamItems()[0]->card()->isAncestorOf(focused)) << "focus in the wrong card";
    EXPECT_FALSE(focused->visibleRegion().isEmpty());
    EXPECT_TRUE(showsFocus(&window));
}

}  // namespace keyboard_place_test
}  // namespace vq
