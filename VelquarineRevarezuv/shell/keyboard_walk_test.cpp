// The window with the keyboard alone: Tab goes through every section and sheet in the screen's
// order, and Return presses the focused button or the sheet's confirmation action.
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "champions/champion_profile_view.hpp"
#include "champions/list_sheet.hpp"
#include "champions/refinement_sheet.hpp"
#include "finder/champion_finder_view.hpp"
#include "finder/finder_effect_picker.hpp"
#include "finder/finder_presets.hpp"
#include "recommendations/cards/team_card.hpp"
#include "recommendations/recommendation_view.hpp"
#include "recommendations/results_list_view.hpp"
#include "recommendations/swap/swap_sheet.hpp"
#include "roster/roster_champion_detail_view.hpp"
#include "shell/content_picker_view.hpp"
#include "shell/root_view.hpp"
#include "shell/stored_roster.hpp"
#include "teams/arena_opponent_views.hpp"
#include "teams/encounter_settings_view.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/fake_services.hpp"
#include "testing/model_harness.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/store_environment.hpp"
#include "ui/focus_in_view.hpp"
#include "ui/focus_order.hpp"
#include "ui/navigation.hpp"
#include "testing/widget_testing.hpp"

namespace vq {
namespace keyboard_walk_test {

using testing::describe;

// A roster of a few champions.
struct Roster {
    testing::StoreEnvironment h;
    std::shared_ptr<OwnedChampion> kael = h.addRow("kael");
    Roster() {
        for (const char* id : {"acrizia", "lady_mikage", "apothecary"}) h.addRow(id);
    }
    const raid::Champion& champion(const char* id) const { return *h.env.championDataset->champion(id); }
};

// Where the named control stands in the walk; the walk's length when it is not there.
std::size_t placeIn(const std::vector<QWidget*>& walk, const std::function<bool(const QWidget*)>& isIt) {
    return std::size_t(std::find_if(walk.begin(), walk.end(), isIt) - walk.begin());
}
std::function<bool(const QWidget*)> named(const char* name) {
    return [name](const QWidget* widget) { return widget->objectName() == QLatin1String(name); };
}
std::function<bool(const QWidget*)> titled(const QString& text) {
    return [text](const QWidget* widget) {
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        return button && button->text().trimmed().startsWith(text);
    };
}

std::vector<std::string> walkNames(const std::vector<QWidget*>& walk) {
    std::vector<std::string> names;
    for (const QWidget* widget : walk) names.push_back(describe(widget));
    return names;
}

// The main window at a laptop's size, active, so that the keys reach it.
bool shownActive(RootView& root) {
    root.resize(1366, 768);
    root.show();
    root.activateWindow();
    return QTest::qWaitForWindowActive(&root);
}

// Every section and sheet, walked with Tab at the window's size: one step goes up, from the
// bottom back to the top, and every control that takes the focus is reached.
TEST(KeyboardWalk, TabGoesTopToBottomAndLeadingToTrailingInEverySectionAndSheet) {
    Roster r;
    QWidget host;
    host.resize(1366, 768);
    host.show();
    RootView root(r.h.env);
    root.resize(1366, 768);
    root.show();

    const auto openSection = [&](RootSection section) {
        return [&root, section]() -> QWidget* {
            root.setSection(section);
            return &root;
        };
    };
    const auto openSheet = [&](std::function<QDialog*()> make) {
        return [make]() -> QWidget* {
            QDialog* sheet = make();
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            sheet->open();
            return sheet;
        };
    };
    std::set<raid::EffectKind> effects;
    raid::ChampionFinderQuery query;
    const struct {
        const char* name;
        std::function<QWidget*()> open;
        std::function<void(const std::vector<QWidget*>&)> check;
    } pages[] = {
        {"Build", openSection(RootSection::build), {}},
        {"Roster", openSection(RootSection::roster), {}},
        {"Find, with a Stun chip",
         [&]() -> QWidget* {
             root.setSection(RootSection::find);
             auto* finder = static_cast<ChampionFinderView*>(root.page(RootSection::find));
             finder->applyPreset(FinderPreset{QStringLiteral("Stun"), {}, "bolt.fill", Qt::yellow, {raid::EffectKind::stun}});
             testing::spin(50);
             return &root;
         },
         [](const std::vector<QWidget*>& walk) {
             // The chips stand above "Any target".
             const auto target = placeIn(walk, named("finderTargetMenu"));
             ASSERT_LT(target, walk.size());
             EXPECT_LT(placeIn(walk, [](const QWidget* w) { return w->objectName().startsWith(QLatin1String("finderChip")); }),
                       target);
         }},
        {"Help", openSection(RootSection::help), {}},
        {"Champion profile",
         openSheet([&] { return new ChampionProfileView(r.champion("kael"), std::nullopt, r.h.env, &host); }),
         [](const std::vector<QWidget*>& walk) {
             // Done at the top, "Report a data error" at the bottom.
             EXPECT_LT(placeIn(walk, named("done")), placeIn(walk, titled(QStringLiteral("Report a data error"))));
         }},
        {"Champion details",
         openSheet([&] {
             return openRosterChampionDetail(&host, r.h.env, r.champion("kael"), r.kael);
         }),
         [](const std::vector<QWidget*>& walk) {
             const auto picker = placeIn(walk, named("readinessPicker-0"));
             ASSERT_LT(picker, walk.size());
             EXPECT_LT(picker, placeIn(walk, named("preferToggle")));
             EXPECT_LT(picker, placeIn(walk, named("lockToggle-clan_boss")));
         }},
        {"Battle settings", openSheet([&] {
             return new EncounterSettingsView(&host, raid::GameContent::clanBoss, {r.champion("kael"), r.champion("acrizia")},
                                              raid::EncounterContext{}, [](const raid::EncounterContext&) {});
         }),
         {}},
        {"Enemy team", openSheet([&] {
             return new ArenaOpponentPickerView(&host, r.h.env.championDataset, {"kael"}, [](std::set<std::string>) {});
         }),
         {}},
        {"Choose abilities", openSheet([&] { return new FinderEffectPicker(effects, &host); }), {}},
        {"Refine results", openSheet([&] { return new FinderRefinementView(query, &host); }), {}},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        QWidget* window = page.open();
        testing::spin(30);   // laid out at its size
        const std::vector<QWidget*> walk = testing::tabWalk(window);
        ASSERT_GE(walk.size(), 2u);
        EXPECT_EQ(testing::stepsAgainstReadingOrder(walk).size(), 1u)
            << ::testing::PrintToString(testing::stepsAgainstReadingOrder(walk)) << "\nwalk: "
            << ::testing::PrintToString(walkNames(walk));
        if (page.check) page.check(walk);
        if (window != &root) {
            QPointer<QWidget> sheet = window;
            window->close();
            testing::waitUntil([&] { return sheet.isNull(); }, std::chrono::seconds(5));
        }
    }
}

// A window whose focused control went away: Tab starts again at its first control.
TEST(KeyboardWalk, TabWithNoFocusedControlStartsAtTheTop) {
    Roster r;
    RootView root(r.h.env);
    ASSERT_TRUE(shownActive(root));
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    ASSERT_EQ(root.focusWidget(), nullptr);
    QTest::keyClick(&root, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("macSection-Build"));
}

// Return does what the sheet's confirmation action does (never a cancellation); on a focused
// button it presses that button, as Space does.
TEST(KeyboardWalk, ReturnConfirmsTheSheetOrPressesTheFocusedButton) {
    Roster r;
    QWidget host;
    host.resize(1366, 768);
    host.show();

    // Battle settings: Return in a field applies.
    int saved = 0;
    auto* settings = new EncounterSettingsView(&host, raid::GameContent::clanBoss, {r.champion("kael")}, raid::EncounterContext{},
                                               [&](const raid::EncounterContext&) { ++saved; });
    QPointer<QDialog> open = settings;
    settings->setAttribute(Qt::WA_DeleteOnClose);
    settings->open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
    auto* field = settings->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(testing::waitUntil([&] { return open.isNull(); }, std::chrono::seconds(5)));

    // Each form's confirmation is its default; a Done that cancels is not.
    const struct {
        const char* name;
        std::function<ListSheet*()> make;
        const char* defaultButton;   // null: none
    } sheets[] = {
        {"Battle settings",
         [&] {
             return new EncounterSettingsView(&host, raid::GameContent::clanBoss, {}, raid::EncounterContext{},
                                              [](const raid::EncounterContext&) {});
         },
         "applyEncounterSettings"},
        {"Champion details",
         [&] {
             return static_cast<ListSheet*>(
                 openRosterChampionDetail(&host, r.h.env, r.champion("kael"), r.kael));
         },
         "save"},
        {"Champion profile", [&] { return new ChampionProfileView(r.champion("kael"), std::nullopt, r.h.env, &host); }, "done"},
        {"Choose abilities (Done cancels)",
         [&] {
             static std::set<raid::EffectKind> none;
             return new FinderEffectPicker(none, &host);
         },
         nullptr},
    };
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        ListSheet* made = sheet.make();
        std::vector<std::string> defaults;
        for (const QPushButton* button : made->findChildren<QPushButton*>())
            if (button->isDefault()) defaults.push_back(describe(button));
        EXPECT_EQ(defaults, sheet.defaultButton ? std::vector<std::string>{sheet.defaultButton} : std::vector<std::string>{});
        delete made;
    }

    // A focused button that is not the default answers Return as it answers Space: Reset, not
    // Apply.
    saved = 0;
    EncounterSettingsView again(&host, raid::GameContent::clanBoss, {r.champion("kael")}, raid::EncounterContext{},
                                [&](const raid::EncounterContext&) { ++saved; });
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
    auto* reset = again.findChild<QAbstractButton*>(QStringLiteral("resetEncounterSettings"));
    ASSERT_NE(reset, nullptr);
    int pressed = 0;
    QObject::connect(reset, &QAbstractButton::clicked, [&] { ++pressed; });
    reset->setFocus();
    QTest::keyClick(reset, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(again.isVisible());
}

// Return on a button inside a card presses that button, as Space does; Return on the card
// itself does the card's own action.
TEST(KeyboardWalk, ReturnOnAButtonInsideAFindResultCardPressesTheButton) {
    Roster r;
    RootView root(r.h.env);
    ASSERT_TRUE(shownActive(root));
    root.setSection(RootSection::find);
    auto* finder = static_cast<ChampionFinderView*>(root.page(RootSection::find));
    finder->setScope(FinderScope::all);
    finder->applyPreset(FinderPreset{QStringLiteral("Stun"), {}, "bolt.fill", Qt::yellow, {raid::EffectKind::stun}});
    QAbstractButton* add = nullptr;
    ASSERT_TRUE(testing::waitUntil([&] {
        for (QAbstractButton* button : root.findChildren<QAbstractButton*>())
            if (button->objectName().startsWith(QLatin1String("finderAdd-")) && button->isVisible()) add = button;
        return add != nullptr;
    }));
    const QString id = add->objectName().sliced(qsizetype(sizeof "finderAdd-" - 1));
    add->setFocus(Qt::TabFocusReason);
    QTest::keyClick(add, Qt::Key_Return);
    EXPECT_EQ(finder->profile(), nullptr);
    EXPECT_TRUE(testing::waitUntil([&] { return root.findChild<QWidget*>(QStringLiteral("finderOwned-") + id) != nullptr; }))
        << "Return on Add added nothing";

    QWidget* card = root.findChild<QWidget*>(QStringLiteral("finderResult-") + id);
    ASSERT_NE(card, nullptr);
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Return);
    ASSERT_NE(finder->profile(), nullptr);
    finder->profile()->close();
}

// The sidebar is one stop for Tab, at the section shown; Up and Down there show the section
// above or below and stop at the ends, wherever the focus came from.
TEST(KeyboardWalk, TabIntoTheSidebarLandsOnTheSectionShownAndTheArrowsChooseTheNext) {
    Roster r;
    RootView root(r.h.env);
    ASSERT_TRUE(shownActive(root));
    const auto focusedName = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    // The last control of the page: Tab goes round to the sidebar.
    const auto tabIntoSidebar = [&] {
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        const std::vector<QWidget*> stops = screenTabOrder(&root);
        ASSERT_FALSE(stops.empty());
        stops.back()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(stops.back(), Qt::Key_Tab);
    };
    for (const RootSection section : {RootSection::roster, RootSection::account, RootSection::help}) {
        const QString row = QStringLiteral("macSection-") + QString::fromStdString(std::string(title(section)));
        SCOPED_TRACE(row.toStdString());
        testing::find<QAbstractButton>(&root, row)->click();
        tabIntoSidebar();
        EXPECT_EQ(focusedName(), row);
    }

    // From Help, up to Build and no further, and back down, each arrow showing its section.
    root.setSection(RootSection::help);
    tabIntoSidebar();
    const std::pair<Qt::Key, RootSection> steps[] = {
        {Qt::Key_Up, RootSection::account}, {Qt::Key_Up, RootSection::find},  {Qt::Key_Up, RootSection::roster},
        {Qt::Key_Up, RootSection::build},   {Qt::Key_Up, RootSection::build}, {Qt::Key_Down, RootSection::roster},
    };
    for (const auto& [key, expected] : steps) {
        const QString row = QStringLiteral("macSection-") + QString::fromStdString(std::string(title(expected)));
        SCOPED_TRACE(row.toStdString());
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(root.section(), expected);
        EXPECT_EQ(focusedName(), row);
    }
}

// Find's "Match all / Match any", set by a preset to its second segment: Tab rings the chosen
// segment, whichever had the focus before, and the arrows choose the other one.
TEST(KeyboardWalk, TabIntoASegmentedControlLandsOnTheChosenSegment) {
    Roster r;
    RootView root(r.h.env);
    ASSERT_TRUE(shownActive(root));
    root.setSection(RootSection::find);
    auto* finder = static_cast<ChampionFinderView*>(root.page(RootSection::find));
    FinderPreset preset{QStringLiteral("Control"), {}, "snowflake", Qt::blue, {raid::EffectKind::stun, raid::EffectKind::freeze}};
    preset.matchMode = raid::ChampionFinderMatchMode::any;
    auto* matchAll = testing::find<QAbstractButton>(&root, QStringLiteral("finderMatchAll"));
    auto* matchAny = testing::find<QAbstractButton>(&root, QStringLiteral("finderMatchAny"));
    finder->applyPreset(preset);
    testing::spin(30);
    ASSERT_TRUE(matchAny->isChecked());
    ASSERT_TRUE(matchAny->isVisible());
    matchAll->setFocus(Qt::TabFocusReason);   // the segment the focus was on last
    const std::vector<QWidget*> stops = screenTabOrder(&root);
    const auto at = std::find(stops.begin(), stops.end(), matchAny);
    ASSERT_NE(at, stops.end()) << "Tab never reaches the chosen segment";
    ASSERT_NE(at, stops.begin());
    (*(at - 1))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(*(at - 1), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), matchAny);
    EXPECT_EQ(std::find(stops.begin(), stops.end(), matchAll), stops.end()) << "both segments are Tab stops";

    QTest::keyClick(matchAny, Qt::Key_Left);
    EXPECT_EQ(finder->search().query.effectMatchMode, raid::ChampionFinderMatchMode::all);
    EXPECT_EQ(QApplication::focusWidget(), matchAll);
    QTest::keyClick(matchAll, Qt::Key_Left);   // the first segment: the choice stays
    EXPECT_EQ(finder->search().query.effectMatchMode, raid::ChampionFinderMatchMode::all);
    QTest::keyClick(matchAll, Qt::Key_Right);
    EXPECT_EQ(finder->search().query.effectMatchMode, raid::ChampionFinderMatchMode::any);
    EXPECT_EQ(QApplication::focusWidget(), matchAny);
}

// Arrows on the Build grid go card to card and row to row, and stop at a row's ends and the
// grid's edges.
TEST(KeyboardWalk, ArrowsOnTheBuildGridStayWithinTheCards) {
    Roster r;
    RootView root(r.h.env);
    ASSERT_TRUE(shownActive(root));
    testing::spin(30);
    auto* picker = static_cast<ContentPickerView*>(root.page(RootSection::build));
    const int columns = picker->columnCount();
    ASSERT_GE(columns, 2);
    const auto& contents = raid::kAllGameContents;
    const int last = int(contents.size()) - 1;
    const auto card = [&](int index) { return static_cast<QWidget*>(picker->card(contents[std::size_t(index)])); };
    const struct {
        const char* name;
        int from;
        Qt::Key key;
        int to;
    } moves[] = {
        {"Right", 0, Qt::Key_Right, 1},
        {"Down a row", 0, Qt::Key_Down, columns},
        {"Up from the top row", 1, Qt::Key_Up, 1},
        {"Left from the first card", 0, Qt::Key_Left, 0},
        {"Up a row", columns, Qt::Key_Up, 0},
        {"Down from the last card", last, Qt::Key_Down, last},
        {"Right from the last card", last, Qt::Key_Right, last},
        {"Right from the first row's last card", columns - 1, Qt::Key_Right, columns - 1},
        {"Left from the second row's first card", columns, Qt::Key_Left, columns},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name);
        card(move.from)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(card(move.from), move.key);
        EXPECT_EQ(QApplication::focusWidget(), card(move.to))
            << "focus on " << (QApplication::focusWidget() ? describe(QApplication::focusWidget()) : "nothing");
    }
}

// In the window: Return on a Build card opens its team page, whose controls Tab walks in the
// screen's order, as it does the swap sheet of a member; Return on "Battle settings" opens its
// sheet.
TEST(KeyboardWalk, TheClanBossPageAndItsSheetsByKeyboard) {
    testing::StoreEnvironment h;
    testing::importCatalogueCapture(h.store(), *h.env.championDataset, 40);
    RootView root(h.env);
    ASSERT_TRUE(shownActive(root));
    QAbstractButton* card = nullptr;
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>())
        if (button->objectName().startsWith(QLatin1String("contentCard-")) && button->accessibleName() == QStringLiteral("Clan Boss"))
            card = button;
    ASSERT_NE(card, nullptr);
    card->setFocus();
    QTest::keyClick(card, Qt::Key_Return);
    ASSERT_EQ(root.navigation(RootSection::build)->depth(), 2);

    QAbstractButton* settings = nullptr;
    ASSERT_TRUE(testing::waitUntil(
        [&] {
            for (QAbstractButton* button : root.findChildren<QAbstractButton*>(QStringLiteral("editEncounterSettings")))
                if (button->isVisible()) settings = button;
            return settings != nullptr;
        },
        std::chrono::minutes(2)));
    auto* page = root.findChild<RecommendationView*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testing::waitUntil([&] { return !page->state().isCalculating() && !page->isListPending(); }, std::chrono::minutes(2)));
    testing::spin(30);
    {
        SCOPED_TRACE("Clan Boss page");
        settings->setFocus();
        const std::vector<QWidget*> walk = testing::tabWalk(&root, 1000);
        EXPECT_EQ(testing::stepsAgainstReadingOrder(walk).size(), 1u)
            << ::testing::PrintToString(testing::stepsAgainstReadingOrder(walk)) << "\nwalk: " << ::testing::PrintToString(walkNames(walk));
        EXPECT_LT(placeIn(walk, named("clanBossDifficulty")), placeIn(walk, named("affinity-magic")));
    }

    {
        SCOPED_TRACE("Swap sheet");
        ASSERT_FALSE(page->teamItems().empty());
        MemberCell* cell = page->teamItems()[0]->card()->memberCells()[1];
        cell->memberButton()->setFocus();
        cell->optionsMenu()->findChild<QAction*>(QStringLiteral("memberSwap"))->trigger();
        ASSERT_TRUE(testing::waitUntil([&] { return page->swapSheet() && page->swapSheet()->options(); }, std::chrono::minutes(2)));
        ASSERT_FALSE(page->swapSheet()->options()->empty());
        testing::spin(30);
        const std::vector<QWidget*> walk = testing::tabWalk(page->swapSheet());
        EXPECT_EQ(testing::stepsAgainstReadingOrder(walk).size(), 1u)
            << ::testing::PrintToString(testing::stepsAgainstReadingOrder(walk)) << "\nwalk: " << ::testing::PrintToString(walkNames(walk));
        const auto candidate = placeIn(walk, [](const QWidget* w) { return w->objectName().startsWith(QLatin1String("swapOption-")); });
        EXPECT_LT(candidate, placeIn(walk, named("swapNotAvailable")));
        page->swapSheet()->close();
        ASSERT_TRUE(testing::waitUntil([&] { return page->swapSheet() == nullptr; }));
    }

    {
        SCOPED_TRACE("Return on a team card's Options and Share");
        MemberCell* cell = page->teamItems()[0]->card()->memberCells()[0];
        cell->optionsButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cell->optionsButton(), Qt::Key_Return);
        EXPECT_TRUE(cell->optionsMenu()->isVisible());
        cell->optionsMenu()->close();
        QToolButton* share = nullptr;
        for (QToolButton* button : root.findChildren<QToolButton*>(QStringLiteral("shareTeam")))
            if (!share && button->isVisible()) share = button;
        ASSERT_NE(share, nullptr);
        bool shareMenuShown = false;
        // The share menu runs its own loop while open.
        QTimer::singleShot(200, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shareMenuShown = true;
                popup->close();
            }
        });
        share->setFocus(Qt::TabFocusReason);
        QTest::keyClick(share, Qt::Key_Return);
        testing::spin(300);
        EXPECT_TRUE(shareMenuShown);
    }

    settings->setFocus();
    QTest::keyClick(settings, Qt::Key_Return);
    auto* sheet = root.findChild<QWidget*>(QStringLiteral("encounterSettings"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    sheet->close();
}

// The main window with the Account & Sync page of the real model, as the program shows it.
struct ModelWindow {
    testing::FakeServices fakes;
    testing::ModelHarness models;
    AppEnvironment env;
    std::unique_ptr<RootView> root;

    explicit ModelWindow(QSize size = {1366, 768}) {
        env.services = fakes.services();
        env.championDataset = std::make_shared<const raid::ChampionDataset>(testing::catalogueOf({"kael"}));
        env.store = StoredRosterOpener().open(models.folder / "roster.store");
        env.revarezuv = models.model.get();
        env.accountSync = &models.accountSync;
        root = std::make_unique<RootView>(env);
        root->resize(size);
        root->show();
        root->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(root.get()));
        testing::waitUntil([&] { return !models.model->isStarting(); });
    }
    ~ModelWindow() { root->setAttribute(Qt::WA_KeyboardFocusChange, false); }
    QWidget* focused() const { return QApplication::focusWidget(); }
};

std::string focusedName() { return QApplication::focusWidget() ? describe(QApplication::focusWidget()) : "nothing"; }

// Up and Down walk the controls of the page they are pressed in and stop at its ends: from the
// last control of Help or of Account & Sync, Down leaves the focus there and the section shown.
// Tab from there still crosses into the sidebar, on the section shown.
TEST(KeyboardWalk, UpAndDownStayInThePageWhileTabCrossesIntoTheSidebar) {
    ModelWindow w;
    for (const RootSection section : {RootSection::help, RootSection::account}) {
        const QString row = QStringLiteral("macSection-") + QString::fromStdString(std::string(title(section)));
        SCOPED_TRACE(row.toStdString());
        w.root->setSection(section);
        testing::spin(30);
        QWidget* page = w.root->page(section);
        std::vector<QAbstractButton*> buttons;
        for (QWidget* stop : screenTabOrder(page))
            if (auto* button = qobject_cast<QAbstractButton*>(stop)) buttons.push_back(button);
        ASSERT_GE(buttons.size(), 2u);
        const struct {
            const char* name;
            QWidget* from;
            Qt::Key key;
            std::function<bool(const QWidget*)> expected;
        } steps[] = {
            {"Down on the last control: stays", buttons.back(), Qt::Key_Down,
             [&](const QWidget* to) { return to == buttons.back(); }},
            {"Down again: stays", buttons.back(), Qt::Key_Down, [&](const QWidget* to) { return to == buttons.back(); }},
            {"Up on the last control: the one above, in the page", buttons.back(), Qt::Key_Up,
             [&](const QWidget* to) { return to != buttons.back() && page->isAncestorOf(to); }},
            {"Up on the first button: stays in the page", buttons.front(), Qt::Key_Up,
             [&](const QWidget* to) { return to && (to == page || page->isAncestorOf(to)); }},
            {"Down on the first button: the next control of the page", buttons.front(), Qt::Key_Down,
             [&](const QWidget* to) { return to != buttons.front() && page->isAncestorOf(to); }},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            step.from->setFocus(Qt::TabFocusReason);
            QTest::keyClick(step.from, step.key);
            EXPECT_TRUE(step.expected(w.focused())) << "focus on " << focusedName();
            EXPECT_EQ(w.root->section(), section);
            if (w.focused()) EXPECT_TRUE(isWhollyInView(w.focused())) << focusedName() << " is cut";
        }
        buttons.back()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(buttons.back(), Qt::Key_Tab);
        EXPECT_EQ(w.focused() ? w.focused()->objectName() : QString(), row);
    }

    // A sheet's arrows stop at its ends too, rather than going round.
    Roster r;
    auto* profile = new ChampionProfileView(r.champion("kael"), std::nullopt, r.h.env, w.root.get());
    profile->setAttribute(Qt::WA_DeleteOnClose);
    profile->open();
    QApplication::setActiveWindow(profile);
    ASSERT_TRUE(QTest::qWaitForWindowActive(profile));
    const std::vector<QWidget*> stops = screenTabOrder(profile);
    ASSERT_GE(stops.size(), 2u);
    stops.back()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(stops.back(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), stops.back()) << "focus on " << focusedName();
    profile->close();
}

// Page Down and Page Up on a page that is no list scroll it, and the focus goes with the view:
// after each press the focused control is wholly in view, the first one in view when the page
// went down, the last when it went up, so that Return never acts on a control out of view.
TEST(KeyboardWalk, PageKeysScrollAPageAndTheFocusStaysOnAControlInView) {
    ModelWindow w({1180, 560});
    for (const RootSection section : {RootSection::help, RootSection::account}) {
        SCOPED_TRACE(std::string(title(section)));
        w.root->setSection(section);
        testing::spin(30);
        QWidget* page = w.root->page(section);
        auto* area = page->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        QScrollBar* bar = area->verticalScrollBar();
        // A busy machine lays the page out later than the few milliseconds spun above.
        testing::waitUntil([&] { return bar->maximum() > 0; }, std::chrono::seconds(10));
        ASSERT_GT(bar->maximum(), 0) << "the page must scroll";
        bar->setValue(0);
        QWidget* first = firstControlInView(area->widget());
        ASSERT_NE(first, nullptr);
        first->setFocus(Qt::TabFocusReason);
        const struct {
            Qt::Key key;
            int presses;
        } moves[] = {{Qt::Key_PageDown, 8}, {Qt::Key_PageUp, 8}};
        for (const auto& move : moves) {
            int scrolled = 0;
            for (int press = 1; press <= move.presses; ++press) {
                SCOPED_TRACE((move.key == Qt::Key_PageDown ? "Page Down " : "Page Up ") + std::to_string(press));
                const int before = bar->value();
                QWidget* from = w.focused();
                ASSERT_NE(from, nullptr);
                QTest::keyClick(from, move.key);
                QWidget* to = w.focused();
                ASSERT_NE(to, nullptr);
                EXPECT_TRUE(to == area || isWhollyInView(to)) << focusedName() << " is out of view";
                EXPECT_TRUE(to == area || page->isAncestorOf(to)) << focusedName() << " left the page";
                scrolled += bar->value() != before;
            }
            EXPECT_GT(scrolled, 0) << "the page never scrolled";
            EXPECT_EQ(bar->value(), move.key == Qt::Key_PageDown ? bar->maximum() : 0);
        }
    }
}

}  // namespace keyboard_walk_test
}  // namespace vq
