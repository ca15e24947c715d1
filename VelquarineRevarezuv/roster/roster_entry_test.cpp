/*
 * Tests the first-run entry rules against the shipped catalogue, and the widget page against a
 * store the fixtures set up. The rule tests cover which champions are suggested and in what order,
 * the header and no-match sentences, and that one tap adds or removes a row while undo restores
 * the stored database exactly. They also check that a save blocked by a held write lock leaves
 * both file and page state unchanged. The view tests drive taps, the search field and scrolling
 * through the real widgets, finding each by object name.
 */
#include "roster/roster_entry.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gmock/gmock.h>

#include "catalogue/champion_search.hpp"

#include "champions/roster_toasts.hpp"
#include "roster/roster_entry_view.hpp"
#include "roster/roster_row_list.hpp"
#include "store/synced_copies_data.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/fake_services.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/store_environment.hpp"
#include "testing/widget_testing.hpp"

namespace vq {
namespace roster_entry_test {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

const raid::ChampionDataset& catalogue() { return *testing::shippedCatalogue(); }

// True when the champion has at least one early-game or farmer tag, the same rule
// rosterEntrySuggestions applies.
bool isSuggestedKind(const raid::Champion& c) {
    return std::count(c.tags.begin(), c.tags.end(), raid::ChampionTag::earlyGame) +
               std::count(c.tags.begin(), c.tags.end(), raid::ChampionTag::farmer) >
           0;
}

// The first catalogue champion with neither tag, so never suggested; relies on the shipped
// catalogue holding one.
const raid::Champion& firstUntagged() {
    return *std::find_if(catalogue().champions.begin(), catalogue().champions.end(),
                         [](const raid::Champion& c) { return !isSuggestedKind(c); });
}

std::vector<std::string> idsOf(const std::vector<const raid::Champion*>& champions) {
    std::vector<std::string> ids;
    for (const auto* c : champions) ids.push_back(c->id);
    return ids;
}

TEST(RosterEntry, SuggestsTaggedChampionsNotOwnedBeforeByName) {
    const auto all = rosterEntrySuggestions(catalogue(), {}, {});
    ASSERT_FALSE(all.empty());
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](const raid::Champion* c) { return isSuggestedKind(*c); }));
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                               [](const raid::Champion* a, const raid::Champion* b) { return a->name < b->name; }));
    // With nothing owned every tagged champion is suggested, so the count equals the catalogue's
    // tagged count.
    EXPECT_EQ(all.size(), std::size_t(std::count_if(catalogue().champions.begin(), catalogue().champions.end(),
                                                     isSuggestedKind)));

    // Takes the first two suggestions: both are treated as owned, but only `here` counts as added
    // on this page.
    const std::string before = all[0]->id, here = all[1]->id;
    const auto rest = idsOf(rosterEntrySuggestions(catalogue(), {before, here}, {here}));
    EXPECT_THAT(rest, Not(Contains(before)));   // owned before the page opened
    EXPECT_THAT(rest, Contains(here));          // added here: stays, marked owned
}

TEST(RosterEntry, HeaderAndNoMatchTexts) {
    // Owned 3 of needed 5 leaves 2 to add.
    EXPECT_EQ(rosterEntryProgressText(raid::GameContent::clanBoss, 3, 5),
              "Enter your best champions. Add 2 more to get your first Clan Boss team. You can always add the rest "
              "later.");
    // Owning more than needed clamps the count to 0; only the prefix is compared, so the content's
    // title is not checked here.
    EXPECT_EQ(rosterEntryProgressText(raid::GameContent::arenaDefense, 7, 4).substr(0, 34),
              "Enter your best champions. Add 0 m");
    // The leading space and tab and the trailing spaces are trimmed inside the curly quotes.
    EXPECT_EQ(rosterEntryNoMatchText(" \tzzyx  "),
              "No champion matches \u201czzyx\u201d. Check the spelling. If it's right, they may not be in the app yet.");
}

TEST(RosterEntry, OneTapAddsOrRemovesAndUndoPutsItBack) {
    testing::StoreFolder folder;
    RosterEntryState state;
    const raid::Champion& champion = firstUntagged();   // found by name, never suggested

    state.searchText = "some search";
    // The fixed time becomes the row's entry time and is compared exactly below.
    toggleOwnership(state, folder.store, champion, 1754000000);
    auto rows = folder.store.fetch<OwnedChampion>();
    ASSERT_EQ(rows.size(), 1u);
    // The hand-added row is rank 6 with a single usable copy, stamped with the tap's time.
    EXPECT_EQ(*rows[0], OwnedChampion::make(champion.id, 6, std::nullopt, 1754000000, false, {}, 1, BuildReadiness::usable));
    EXPECT_EQ(state.justAdded, champion);
    EXPECT_THAT(state.addedHere, Contains(champion.id));
    // A saved add clears the search text.
    EXPECT_THAT(state.searchText, IsEmpty());

    undoAdd(state, folder.store, champion);
    EXPECT_THAT(folder.store.fetch<OwnedChampion>(), IsEmpty());
    // Undo deletes the row, yet the champion stays in addedHere, which only grows.
    EXPECT_THAT(state.addedHere, Contains(champion.id));

    // A row with several copies, ratings, locks and captured data comes back whole.
    auto row = testing::addOwned(folder.store, champion.id, 3, BuildReadiness::elite);
    row->setLocked(true, raid::GameContent::hydra, 2);
    row->isPreferred = true;
    row->syncAccountID = "account-1";
    row->syncedCopiesData = encodeSyncedCopies({{0, testing::capturedCopy("c-1", champion.id), true}});
    folder.store.save();
    // A dump of the whole database before the removal; undo must reproduce it exactly, not just an
    // equal row.
    const std::string stored = testing::databaseDump(folder.file());
    // The champion has a row again, so the same toggle now removes it.
    toggleOwnership(state, folder.store, champion, 1754000100);
    EXPECT_THAT(folder.store.fetch<OwnedChampion>(), IsEmpty());
    ASSERT_TRUE(state.removal.has_value());
    EXPECT_EQ(state.removal->name, champion.name);
    // The removed notice replaced the added one: at most one of the two is set.
    EXPECT_EQ(state.justAdded, std::nullopt);
    undoRemoval(state, folder.store, *state.removal);
    EXPECT_EQ(testing::databaseDump(folder.file()), stored);
}

TEST(RosterEntry, AFailedSaveChangesNothingAndSaysWhy) {
    testing::StoreFolder folder;
    testing::addOwned(folder.store, catalogue().champions[0].id);
    const std::string stored = testing::databaseDump(folder.file());
    RosterEntryState state;
    {
        // While the write lock is held each save fails, so both the add and the removal are rolled
        // back.
        auto lock = testing::holdWriteLock(folder.file());
        toggleOwnership(state, folder.store, catalogue().champions[1], 1754000000);   // add
        // champions[0] already has a row, so this toggle attempts a removal.
        toggleOwnership(state, folder.store, catalogue().champions[0], 1754000000);   // remove
    }
    EXPECT_EQ(testing::databaseDump(folder.file()), stored);
    // Only the first champion's row remains: neither change stayed in the store after rollback.
    EXPECT_EQ(folder.store.fetch<OwnedChampion>().size(), 1u);
    ASSERT_TRUE(state.persistenceError.has_value());
    EXPECT_EQ(state.justAdded, std::nullopt);
    EXPECT_EQ(state.removal, std::nullopt);
    // addedHere grows only after a saved add, so it stays empty.
    EXPECT_THAT(state.addedHere, IsEmpty());
}

TEST(RosterEntryView, ATapFlipsTheRowAndConfirmsWithANotice) {
    testing::FakeServices fakes;
    testing::StoreFolder folder;
    // The champion added below is owned before the view opens, so it is absent from the
    // suggestions.
    AppEnvironment env{testing::shippedCatalogue(), folder.context, fakes.services()};
    const auto suggestions = rosterEntrySuggestions(catalogue(), {}, {});
    testing::addOwned(folder.store, firstUntagged().id, 3, BuildReadiness::elite);
    // 3 owned of 5 needed, for Clan Boss.
    RosterEntryView view(raid::GameContent::clanBoss, 3, 5, env);
    view.resize(700, 800);
    view.show();
    EXPECT_EQ(testing::find<QLabel>(&view, QStringLiteral("suggestionsHeader"))->text(),
              QStringLiteral("Own any of these? (one tap)"));

    // Rows are named "championRow-" followed by the champion id.
    const QString rowName = QStringLiteral("championRow-") + QString::fromStdString(suggestions[0]->id);
    auto* row = testing::find<ChampionRow>(&view, rowName);
    ASSERT_NE(row, nullptr);
    // An unowned row shows the plus symbol; after the tap it should show the filled checkmark.
    EXPECT_EQ(row->statusSymbol(), QStringLiteral("plus.circle"));
    row->click();
    // The condition never holds, so this just processes events for 20 ms.
    testing::waitUntil([] { return false; }, std::chrono::milliseconds(20));
    // Looked up again: the row's key gains "|owned", so the list makes a new widget for it.
    row = testing::find<ChampionRow>(&view, rowName);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->statusSymbol(), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(testing::find<ChampionAddedToast>(&view, QStringLiteral("championAddedToast"))->message(),
              QString::fromStdString(suggestions[0]->name) + QStringLiteral(" added to roster"));

    // Found by name even though never suggested; an owned champion's row shows no other marks.
    view.searchField()->setText(QString::fromStdString(firstUntagged().name));
    auto* found = testing::find<ChampionRow>(&view, QStringLiteral("championRow-") + QString::fromStdString(firstUntagged().id));
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->isOwned());
    QStringList marks;
    // The row was stored with three elite copies, yet only the owned checkmark may appear;
    // copy-count and rating labels would be collected here.
    for (const QLabel* label : found->findChildren<QLabel*>()) {
        if (label->property("symbol").isValid()) marks << label->property("symbol").toString();
        if (label->text().startsWith(QChar(0xd7)) || label->text() == QStringLiteral("Elite")) marks << label->text();
    }
    EXPECT_EQ(marks, QStringList{QStringLiteral("checkmark.circle.fill")});

    // Padded text still matches nothing, and the label shows the trimmed query.
    view.searchField()->setText(QStringLiteral("  qqqqzz "));
    EXPECT_EQ(testing::find<QLabel>(&view, QStringLiteral("noMatch"))->text().toStdString(),
              rosterEntryNoMatchText("qqqqzz"));
}

// A tap changes the row's mark and nothing else: the row stays where it is on screen (each tap
// used to scroll the list to its end). Only the rows in view are made, whatever the search finds.
TEST(RosterEntryView, ATapLeavesTheRowWhereItIsAndOnlyRowsInViewAreMade) {
    testing::StoreEnvironment h;
    // Nothing owned, so every suggestion is listed; a 500-pixel-high window cannot fit them all.
    RosterEntryView view(raid::GameContent::clanBoss, 0, 5, h.env);
    view.resize(700, 500);
    view.show();
    view.activateWindow();
    // Real mouse clicks are sent below, so the window must be active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    const auto settle = [] { testing::waitUntil([] { return false; }, std::chrono::milliseconds(20)); };
    auto* scroll = testing::find<QScrollArea>(&view, QStringLiteral("rosterEntryList"));
    ASSERT_NE(scroll, nullptr);
    settle();
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0) << "more suggestions than fit";
    // Scrolling halfway puts rows away from both ends, where a jump of the list would be seen.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
    settle();
    // A row's top in viewport coordinates, which is where it sits on screen at the current scroll.
    const auto viewportY = [&](const QWidget* row) { return row->mapTo(scroll->viewport(), QPoint(0, 0)).y(); };
    // The first suggestion wholly in the lower half of the view.
    QString name;
    for (const raid::Champion* champion : rosterEntrySuggestions(catalogue(), {}, {})) {
        const QString rowName = QStringLiteral("championRow-") + QString::fromStdString(champion->id);
        const auto* row = testing::find<ChampionRow>(&view, rowName);
        // Rows outside the view may not exist yet, so find can return null.
        if (row && row->isVisible() && viewportY(row) >= scroll->viewport()->height() / 2) {
            name = rowName;
            break;
        }
    }
    ASSERT_FALSE(name.isEmpty());
    const int scrolled = scroll->verticalScrollBar()->value();
    const int at = viewportY(testing::find<ChampionRow>(&view, name));
    // The first tap adds and the second removes; after each, the scroll value and the row's
    // on-screen position must not change.
    for (const bool owned : {true, false}) {
        SCOPED_TRACE(owned ? "added" : "removed");
        auto* row = testing::find<ChampionRow>(&view, name);
        QTest::mouseClick(row, Qt::LeftButton);
        settle();
        row = testing::find<ChampionRow>(&view, name);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->isOwned(), owned);
        EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);
        EXPECT_EQ(viewportY(row), at);
    }

    // A one-letter search matches many champions.
    view.searchField()->setText(QStringLiteral("a"));
    settle();
    const auto* list = testing::find<RosterRowList>(&view, QStringLiteral("rosterRowList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rowCount(), raid::ChampionSearch::search(catalogue().champions, "a").size());
    // Widgets exist only for rows in or near view: fewer than a quarter of the matches.
    EXPECT_LT(list->madeRows().size(), list->rowCount() / 4);
}

}  // namespace roster_entry_test
}  // namespace vq
