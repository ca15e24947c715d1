// Every list of the window answers the same keys: Up, Down, Page Up, Page Down, Home and End
// move the current row and show it whole with its ring, and a list is one Tab stop, which lands
// on a row (its current row once it has one), never on the list as a whole. Every list that a
// search filters shows a new search's results from their first row.
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFocusFrame>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "finder/champion_finder_view.hpp"
#include "finder/finder_effect_picker.hpp"
#include "finder/finder_presets.hpp"
#include "finder/finder_result_card.hpp"
#include "recommendations/swap/swap_sheet.hpp"
#include "roster/roster_browser_view.hpp"
#include "roster/roster_row_list.hpp"
#include "shell/root_view.hpp"
#include "teams/arena_opponent_views.hpp"
#include "teams/battle_record_view.hpp"
#include "teams/form_rows.hpp"
#include "testing/battle_fixtures.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/store_environment.hpp"
#include "testing/widget_testing.hpp"
#include "ui/focus_in_view.hpp"
#include "ui/focus_order.hpp"
#include "ui/scroll_reveal.hpp"

namespace vq {
namespace every_list_keys_test {

using testing::describe;

std::string focusedName() { return QApplication::focusWidget() ? describe(QApplication::focusWidget()) : "nothing"; }

bool ringedIsVisibleAround(const QWidget& control) {
    for (auto* frame : control.window()->findChildren<QFocusFrame*>())
        if (frame->isVisible() && frame->widget() == &control) return true;
    return false;
}

void settle() {
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// Which row of a list a control is.
using RowPlace = std::function<std::optional<long>(const QWidget*)>;

RowPlace placeInColumn(const LazyRowColumn* column) {
    return [column](const QWidget* control) -> std::optional<long> {
        for (const auto& [index, row] : column->madeRows())
            if (row == control) return long(index);
        return std::nullopt;
    };
}

// The shown buttons under `holder` whose names start with `prefix`, in the order they were made
// (the list's).
RowPlace placeAmongButtons(const QWidget* holder, const char* prefix) {
    return [holder, prefix](const QWidget* control) -> std::optional<long> {
        long index = 0;
        for (const QAbstractButton* button : holder->findChildren<QAbstractButton*>()) {
            if (!button->objectName().startsWith(QLatin1String(prefix)) || !button->isVisible()) continue;
            if (button == control) return index;
            ++index;
        }
        return std::nullopt;
    };
}

long buttonCount(const QWidget* holder, const char* prefix) {
    long count = 0;
    for (const QAbstractButton* button : holder->findChildren<QAbstractButton*>())
        count += button->objectName().startsWith(QLatin1String(prefix)) && button->isVisible();
    return count;
}

// A list as shown: its window, which row a control is, how many rows it has, and whether the
// scroll area it sits in is the list's own (no Tab stop of its own).
struct ShownList {
    QWidget* window = nullptr;
    RowPlace place;
    std::function<long()> count;
    bool listIsItsArea = false;
};

struct Fixture {
    testing::StoreEnvironment h;
    QWidget host;
    std::unique_ptr<RootView> root;
    std::set<raid::EffectKind> effects;

    Fixture() {
        testing::importCatalogueCapture(h.store(), *h.env.championDataset, 120);
        // Sixteen saved attempts of one lineup, more than the Battle records sheet shows at once.
        for (int i = 0; i < 16; ++i) {
            TeamBattleRecordView earlier(nullptr, h.env, raid::testing::clanBossSetup());
            testing::find<GrowingTextField>(&earlier, QStringLiteral("battleGoal"))->setText(QStringLiteral("most damage"));
            testing::find<QPushButton>(&earlier, QStringLiteral("saveBattleAttempt"))->click();
        }
        root = std::make_unique<RootView>(h.env);
        root->resize(1366, 768);
        root->show();
        host.resize(1366, 768);
        host.show();
    }
    ~Fixture() {
        root->setAttribute(Qt::WA_KeyboardFocusChange, false);
        host.setAttribute(Qt::WA_KeyboardFocusChange, false);
    }

    void activate(QWidget* window) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        settle();
    }
    ShownList sheet(QDialog* made, RowPlace place, std::function<long()> count, bool listIsItsArea) {
        made->setAttribute(Qt::WA_DeleteOnClose);
        made->open();
        activate(made);
        return {made, std::move(place), std::move(count), listIsItsArea};
    }

    // Eight candidates for the second member of a team of five.
    QDialog* swapSheet() {
        const auto& all = h.env.championDataset->champions;
        SwapRequest request;
        request.team = testing::teamOf({all[0], all[1], all[2], all[3], all[4]});
        request.member = request.team.members[1];
        request.dataset = h.env.championDataset;
        const SwapSearch search = [all](const SwapRequest& asked) {
            std::vector<raid::SwapOption> options;
            for (std::size_t i = 5; i < 13; ++i) {
                raid::SwapOption option;
                option.replacement = all[i];
                option.team = testing::teamOf({all[0], all[i], all[2], all[3], all[4]});
                option.team.reasons = asked.team.reasons;
                options.push_back(option);
            }
            return options;
        };
        auto* swap = new TeamSwapSheet(request, {}, {}, &host, search);
        swap->resize(560, 540);
        EXPECT_TRUE(testing::waitUntil([&] { return swap->options().has_value(); }, std::chrono::seconds(30)));
        return swap;
    }
};

TEST(EveryList, TheListKeysMoveTheCurrentRowInViewAndTabLandsOnIt) {
    Fixture f;
    const struct {
        const char* name;
        std::function<ShownList()> open;
    } lists[] = {
        {"Roster",
         [&] {
             f.root->setSection(RootSection::roster);
             f.activate(f.root.get());
             auto* rows = testing::find<RosterRowList>(f.root.get(), QStringLiteral("rosterRowList"));
             return ShownList{f.root.get(), placeInColumn(rows), [rows] { return long(rows->rowCount()); }, true};
         }},
        {"Find results",
         [&] {
             f.root->setSection(RootSection::find);
             auto* finder = static_cast<ChampionFinderView*>(f.root->page(RootSection::find));
             finder->setScope(FinderScope::all);
             finder->applyPreset(FinderPreset{QStringLiteral("Stun"), {}, "bolt.fill", Qt::yellow, {raid::EffectKind::stun}});
             f.activate(f.root.get());
             auto* rows = f.root->findChild<FinderResultList*>();
             EXPECT_TRUE(testing::waitUntil([&] { return rows->rowCount() > 10 && !rows->madeRows().empty(); }));
             return ShownList{f.root.get(), placeInColumn(rows), [rows] { return long(rows->rowCount()); }, false};
         }},
        {"Enemy Team",
         [&] {
             auto* picker = new ArenaOpponentPickerView(&f.host, f.h.env.championDataset, {}, [](std::set<std::string>) {});
             ArenaOpponentRowList* rows = picker->candidateList();
             return f.sheet(picker, placeInColumn(rows), [rows] { return long(rows->rowCount()); }, true);
         }},
        {"Swap candidates",
         [&] {
             QDialog* swap = f.swapSheet();
             return f.sheet(swap, placeAmongButtons(swap, "swapOption-"), [swap] { return buttonCount(swap, "swapOption-"); }, true);
         }},
        {"Choose abilities",
         [&] {
             auto* picker = new FinderEffectPicker(f.effects, &f.host);
             return f.sheet(picker, placeAmongButtons(picker, "finderEffect-"),
                            [picker] { return buttonCount(picker, "finderEffect-"); }, true);
         }},
        {"Battle records",
         [&] {
             auto* records = new TeamBattleRecordView(&f.host, f.h.env, raid::testing::clanBossSetup());
             return f.sheet(records, placeAmongButtons(records, "battleAttempt-"),
                            [records] { return buttonCount(records, "battleAttempt-"); }, false);
         }},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        const ShownList shown = list.open();
        QWidget* window = shown.window;
        const long last = shown.count() - 1;
        ASSERT_GE(last, 5);
        const auto place = [&]() -> long {
            const std::optional<long> at = QApplication::focusWidget() ? shown.place(QApplication::focusWidget()) : std::nullopt;
            return at.value_or(-1);
        };
        const auto expectRowShownWithItsRing = [&] {
            settle();
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            ASSERT_GE(place(), 0) << focusedName() << " is no row";
            EXPECT_TRUE(isWhollyInView(focused)) << focusedName() << " is not shown whole";
            EXPECT_TRUE(ringedIsVisibleAround(*focused)) << focusedName() << " shows no ring";
        };

        // Tab into the list: on a row in view, not on the list as a whole.
        const std::vector<QWidget*> stops = screenTabOrder(window);
        const auto firstRow = std::find_if(stops.begin(), stops.end(), [&](const QWidget* w) { return shown.place(w).has_value(); });
        ASSERT_NE(firstRow, stops.end());
        ASSERT_NE(firstRow, stops.begin());
        QWidget* before = *(firstRow - 1);
        if (shown.listIsItsArea) {
            EXPECT_EQ(std::find(stops.begin(), stops.end(), enclosingScrollArea(*firstRow)), stops.end())
                << "the list as a whole is a Tab stop";
        }
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        {
            SCOPED_TRACE("Tab into the list");
            expectRowShownWithItsRing();
        }

        const struct {
            const char* name;
            Qt::Key key;
            std::function<bool(long from, long to)> moved;
        } steps[] = {
            {"Home: the first row", Qt::Key_Home, [](long, long to) { return to == 0; }},
            {"Up on the first row stays", Qt::Key_Up, [](long, long to) { return to == 0; }},
            {"Page Up on the first row stays", Qt::Key_PageUp, [](long, long to) { return to == 0; }},
            {"Down: the next row", Qt::Key_Down, [](long from, long to) { return to == from + 1; }},
            {"Page Down: more than a row further", Qt::Key_PageDown, [&](long from, long to) { return to > from + 1 || to == last; }},
            {"End: the last row", Qt::Key_End, [&](long, long to) { return to == last; }},
            {"Down on the last row stays", Qt::Key_Down, [&](long, long to) { return to == last; }},
            {"Page Down on the last row stays", Qt::Key_PageDown, [&](long, long to) { return to == last; }},
            {"Up: the row above", Qt::Key_Up, [&](long from, long to) { return to == from - 1; }},
            {"Page Up: more than a row back", Qt::Key_PageUp, [&](long from, long to) { return to < from - 1 || to == 0; }},
            {"Down again", Qt::Key_Down, [](long from, long to) { return to == from + 1; }},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            const long from = place();
            ASSERT_GE(from, 0) << focusedName() << " is no row";
            QTest::keyClick(QApplication::focusWidget(), step.key);
            expectRowShownWithItsRing();
            EXPECT_TRUE(step.moved(from, place())) << "from row " << from << " to row " << place();
        }

        // The list is one stop: Shift+Tab leaves it at once, Tab comes back to the row the player
        // left, and the next Tab goes on past the other rows.
        const long current = place();
        ASSERT_GT(current, 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), before) << focusedName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        {
            SCOPED_TRACE("Tab back into the list");
            expectRowShownWithItsRing();
            EXPECT_EQ(place(), current);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(place(), -1) << "Tab went on to " << focusedName();

        if (window != f.root.get()) {
            QPointer<QWidget> sheet = window;
            window->close();
            testing::waitUntil([&] { return sheet.isNull(); }, std::chrono::seconds(5));
        }
    }
}

// A search shows its results from their first row, however far the list was scrolled: the list
// used to keep its scroll, and the first results stood hidden above the view (Arbalester,
// Arbiter and Archer above Achak the Wendarin). A change that is no search (a champion saved
// into the roster) leaves the results where they are.
TEST(EveryList, ANewSearchShowsItsResultsFromTheirFirstRow) {
    Fixture f;
    auto* roster = static_cast<RosterBrowserView*>(f.root->page(RootSection::roster));
    auto* finder = static_cast<ChampionFinderView*>(f.root->page(RootSection::find));
    const auto firstMade = [](const LazyRowColumn* rows) -> QWidget* {
        return !rows->madeRows().empty() && rows->madeRows().begin()->first == 0 ? rows->madeRows().begin()->second : nullptr;
    };
    const auto stun = FinderPreset{QStringLiteral("Stun"), {}, "bolt.fill", Qt::yellow, {raid::EffectKind::stun}};
    const auto poison = FinderPreset{QStringLiteral("Poison"), {}, "drop.fill", Qt::green, {raid::EffectKind::poison}};
    const struct {
        const char* name;
        std::function<QScrollArea*()> open;   // the list's page, shown
        std::function<void()> search;         // a new search
        std::function<QWidget*()> firstRow;   // the first result's row, when made
        std::function<const QWidget*()> head; // what the results start with; null: the page's top
    } lists[] = {
        {"Roster",
         [&] {
             f.root->setSection(RootSection::roster);
             f.activate(f.root.get());
             return testing::find<QScrollArea>(f.root.get(), QStringLiteral("rosterList"));
         },
         [&] { QTest::keyClicks(roster->searchField(), QStringLiteral("ar")); },
         [&] { return firstMade(roster->list()); }, [] { return nullptr; }},
        {"Find",
         [&] {
             f.root->setSection(RootSection::find);
             finder->setScope(FinderScope::all);
             finder->applyPreset(stun);
             f.activate(f.root.get());
             return testing::find<QScrollArea>(f.root.get(), QStringLiteral("finderScroll"));
         },
         [&] { finder->applyPreset(poison); },
         [&] { return firstMade(f.root->findChild<FinderResultList*>()); },
         [&] { return testing::find(f.root.get(), QStringLiteral("finderResults")); }},
        {"Enemy Team",
         [&] {
             auto* picker = new ArenaOpponentPickerView(&f.host, f.h.env.championDataset, {}, [](std::set<std::string>) {});
             f.sheet(picker, {}, {}, true);
             return picker->scrollArea();
         },
         [&] {
             QTest::keyClicks(f.host.findChild<ArenaOpponentPickerView*>()->searchField(), QStringLiteral("ar"));
         },
         [&] { return firstMade(f.host.findChild<ArenaOpponentPickerView*>()->candidateList()); },
         [] { return nullptr; }},
        {"Choose abilities",
         [&] {
             auto* picker = new FinderEffectPicker(f.effects, &f.host);
             f.sheet(picker, {}, {}, true);
             return picker->scrollArea();
         },
         [&] { QTest::keyClicks(f.host.findChild<FinderEffectPicker*>()->searchField(), QStringLiteral("e")); },
         [&]() -> QWidget* {
             for (QPushButton* row : f.host.findChild<FinderEffectPicker*>()->findChildren<QPushButton*>())
                 if (row->objectName().startsWith(QLatin1String("finderEffect-")) && row->isVisible()) return row;
             return nullptr;
         },
         [] { return nullptr; }},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        QScrollArea* area = list.open();
        QScrollBar* bar = area->verticalScrollBar();
        // A failure ends this list's checks only.
        [&] {
            // Far into the rows, as the wheel takes the list.
            ASSERT_TRUE(testing::waitUntil([&] {
                settle();
                bar->setValue(bar->maximum() / 2);
                const QWidget* first = list.firstRow();
                return bar->value() > 0 && bar->value() == bar->maximum() / 2 && (!first || !isWhollyInView(first));
            }, std::chrono::seconds(10))) << "the list is too short to scroll its first row away";

            list.search();
            settle();
            QWidget* first = list.firstRow();
            ASSERT_NE(first, nullptr) << "the first result is not even made: the list stayed far down";
            EXPECT_TRUE(isWhollyInView(first)) << describe(first) << " is not in view";
            const QWidget* head = list.head();
            EXPECT_EQ(bar->value(), head ? head->mapTo(area->widget(), QPoint(0, 0)).y() : 0) << "the view starts elsewhere";
        }();

        if (list.name == std::string("Roster")) {
            // Scrolled down the results, a champion saved into the roster changes its row's mark only.
            bar->setValue(bar->maximum() / 2);
            settle();
            const int scrolled = bar->value();
            const RosterBrowserRow* unowned = nullptr;
            for (const RosterBrowserRow& row : roster->rows())
                if (!row.isOwned) unowned = &row;
            ASSERT_GT(scrolled, 0);
            ASSERT_NE(unowned, nullptr);
            testing::addOwned(f.h.store(), unowned->champion->id);
            settle();
            EXPECT_EQ(roster->searchField()->text(), QStringLiteral("ar"));
            EXPECT_EQ(bar->value(), scrolled) << "a save moved the search results";
        }
        if (QWidget* window = area->window(); window != f.root.get()) {
            QPointer<QWidget> sheet = window;
            window->close();
            testing::waitUntil([&] { return sheet.isNull(); }, std::chrono::seconds(5));
        }
    }
}

// With an ability chosen, "Clear selected abilities" stands above the abilities. It was the
// list's first row, so Tab from the search landed on it and the next Tab left the list: the
// abilities were never reached. It is a stop of its own, and Tab goes on into the rows, on the
// row the player left (found again where a search moved it), else the first row in view.
TEST(EveryList, TabGoesPastClearSelectedAbilitiesIntoTheAbilities) {
    Fixture f;
    f.effects = {raid::EffectKind::decreaseDef};
    auto* picker = new FinderEffectPicker(f.effects, &f.host);
    f.sheet(picker, {}, {}, true);
    QLineEdit* search = picker->searchField();
    auto* clear = testing::find<QPushButton>(picker, QStringLiteral("clearSelectedAbilities"));
    ASSERT_TRUE(clear->isVisible());
    const auto press = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        settle();
        return QApplication::focusWidget();
    };
    const auto isAbility = [](const QWidget* w) { return w && w->objectName().startsWith(QLatin1String("finderEffect-")); };

    search->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(press(Qt::Key_Tab), clear) << focusedName();
    QWidget* firstInView = press(Qt::Key_Tab);
    EXPECT_EQ(firstInView, picker->row(FinderEffectGroup::all().front().effects.front())) << focusedName();
    EXPECT_TRUE(isWhollyInView(firstInView));
    EXPECT_EQ(press(Qt::Key_Tab), picker->doneButton()) << "the next Tab leaves the list: " << focusedName();
    EXPECT_EQ(press(Qt::Key_Tab), search) << focusedName();

    // The last ability made current, then a search that keeps it with fewer rows above it.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    QWidget* last = press(Qt::Key_End);
    ASSERT_TRUE(isAbility(last)) << focusedName();
    EXPECT_EQ(press(Qt::Key_Backtab), clear) << focusedName();
    // A letter of its name that some other abilities have too.
    const long all = buttonCount(picker, "finderEffect-");
    QString text;
    for (const QChar letter : last->accessibleName()) {
        search->setText(QString(letter).toLower());
        settle();
        const long shown = buttonCount(picker, "finderEffect-");
        if (last->isVisible() && shown > 1 && shown < all) {
            text = search->text();
            break;
        }
    }
    ASSERT_FALSE(text.isEmpty()) << "no letter of " << last->accessibleName().toStdString() << " leaves out another ability";
    search->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(press(Qt::Key_Tab), clear) << focusedName();
    EXPECT_EQ(press(Qt::Key_Tab), last) << "Tab did not land on the row left, searched for \"" << text.toStdString()
                                        << "\": " << focusedName();
    EXPECT_TRUE(isWhollyInView(last));
    picker->close();
}

// Return on a saved attempt opens its details below it: the page grows downwards from the
// header the player pressed, which stays in view with its ring, for the next key to act on.
TEST(EveryList, ABattleRecordOpenedFromTheKeysStaysInView) {
    testing::StoreEnvironment h;
    for (int i = 0; i < 3; ++i) {
        TeamBattleRecordView earlier(nullptr, h.env, raid::testing::clanBossSetup());
        testing::find<GrowingTextField>(&earlier, QStringLiteral("battleGoal"))->setText(QStringLiteral("most damage"));
        testing::find<QPushButton>(&earlier, QStringLiteral("saveBattleAttempt"))->click();
    }
    QWidget host;
    host.resize(1366, 768);
    host.show();
    auto* records = new TeamBattleRecordView(&host, h.env, raid::testing::clanBossSetup());
    records->setAttribute(Qt::WA_DeleteOnClose);
    records->resize(680, 718);
    records->open();
    QApplication::setActiveWindow(records);
    ASSERT_TRUE(QTest::qWaitForWindowActive(records));
    settle();
    // From the form's goal, where the sheet opens, back up into the list and to its second row.
    for (int press = 0; press < 20 && !QApplication::focusWidget()->objectName().startsWith(QLatin1String("battleAttempt-")); ++press)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_TRUE(QApplication::focusWidget()->objectName().startsWith(QLatin1String("battleAttempt-"))) << focusedName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QWidget* header = QApplication::focusWidget();
    QTest::keyClick(header, Qt::Key_Return);
    // As the window system's loop runs it: whatever is due, in its own order, before any layout
    // is asked for by hand.
    for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), header) << focusedName();
    EXPECT_TRUE(records->findChild<QWidget*>(QString(header->objectName()).replace(QLatin1String("battleAttempt-"), QLatin1String("battleAttemptDetails-")))->isVisible());
    EXPECT_TRUE(isWhollyInView(header)) << "the opened attempt's header went out of view";
    EXPECT_TRUE(ringedIsVisibleAround(*header));
    host.setAttribute(Qt::WA_KeyboardFocusChange, false);
}

}  // namespace every_list_keys_test
}  // namespace vq
