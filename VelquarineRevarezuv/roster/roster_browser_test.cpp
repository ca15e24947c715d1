#include "roster/roster_browser.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gmock/gmock.h>

#include "champions/roster_toasts.hpp"
#include "roster/roster_browser_view.hpp"
#include "roster/roster_edits.hpp"
#include "roster/roster_entry_view.hpp"
#include "roster/roster_rating_sheet.hpp"
#include "roster/roster_row_list.hpp"
#include "store/capture_importer.hpp"
#include "store/synced_copies_data.hpp"
#include "store/testing/store_fixtures.hpp"
#include "roster/roster_sync_card.hpp"
#include "testing/model_harness.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/store_environment.hpp"
#include "testing/widget_testing.hpp"
#include "ui/fieldable_copy_count.hpp"

namespace vq {
namespace roster_browser_test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const raid::ChampionDataset& catalogue() { return *testing::shippedCatalogue(); }
const raid::Champion& champion(const char* id) { return *catalogue().champion(id); }

// A store file of its own that gives up at once while another program holds the write lock.
struct RosterFile {
    raid::testing::TemporaryDirectory folder{"vq-roster"};
    std::filesystem::path file = folder / std::string(RosterStore::kFileName);
    std::unique_ptr<RosterStore> store = RosterStore::open(file, {.busyTimeoutMilliseconds = 50});

    std::shared_ptr<OwnedChampion> add(const std::string& id, double addedAt, std::int64_t copies = 1,
                                       BuildReadiness readiness = BuildReadiness::usable) {
        auto row = std::make_shared<OwnedChampion>(OwnedChampion::make(id, 6, 60, addedAt, false, {}, copies, readiness));
        store->insert(row);
        store->save();
        return row;
    }
    // The rows as the file holds them, read by another connection.
    std::vector<std::shared_ptr<OwnedChampion>> reopened() const { return RosterStore::open(file)->fetch<OwnedChampion>(); }
};

std::vector<std::string> listedIDs(const std::vector<RosterBrowserRow>& rows) {
    std::vector<std::string> ids;
    for (const RosterBrowserRow& row : rows) ids.push_back(row.champion->id);
    return ids;
}

TEST(RosterBrowser, ListsOwnedNewestFirstAndSearchesTheWholeCatalogue) {
    RosterFile roster;
    roster.add("kael", 1754000100);
    roster.add("no_such_champion", 1754000300, 2);   // not in the catalogue
    roster.add("athel", 1754000200, 3, BuildReadiness::elite)->setLocked(true, raid::GameContent::hydra, 1);
    roster.add("geomancer", 1754000100);             // same date as Kael: by champion id
    roster.store->save();
    const auto newest = rosterNewestFirst(roster.store->fetch<OwnedChampion>());

    for (const char* blank : {"", "   ", " -!?. "}) {
        SCOPED_TRACE(blank);
        EXPECT_THAT(listedIDs(rosterBrowserRows(catalogue(), newest, blank)), ElementsAre("athel", "geomancer", "kael"));
    }
    const RosterBrowserRow athel = rosterBrowserRows(catalogue(), newest, "").front();
    EXPECT_TRUE(athel.isOwned && athel.isLocked && !athel.isPreferred);
    EXPECT_EQ(athel.copyCount, 3);
    EXPECT_EQ(athel.readiness, BuildReadiness::elite);
    // The champion the catalogue does not know still counts in the title.
    EXPECT_EQ(rosterBrowserTitle(fieldableCopyCount(newest)), "Roster (7)");

    // A name search lists the catalogue's matches, owned ones with their record.
    const auto found = rosterBrowserRows(catalogue(), newest, "ka");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().champion->id, "kael");
    EXPECT_TRUE(found.front().isOwned);
    const auto unowned = std::find_if(found.begin(), found.end(), [](const RosterBrowserRow& r) { return !r.isOwned; });
    ASSERT_NE(unowned, found.end());
    EXPECT_EQ(unowned->record, nullptr);
    EXPECT_EQ(unowned->copyCount, 1);
    EXPECT_EQ(unowned->readiness, std::nullopt);

    EXPECT_FALSE(showsEmptyRoster(newest, ""));
    EXPECT_TRUE(showsEmptyRoster({}, " "));
    EXPECT_FALSE(showsEmptyRoster({}, "kael"));
}

TEST(RosterBrowser, RatingPromptCountsChampionsAndOffersEveryUnratedCopy) {
    RosterFile roster;
    roster.add("kael", 1754000100, 3, BuildReadiness::notRated);
    auto captured = roster.add("athel", 1754000200, 2, BuildReadiness::notRated);
    // Athel's first copy has a captured build (it rates itself); the second is gone from the capture.
    captured->syncedCopiesData = encodeSyncedCopies(
        {{0, [] { auto copy = testing::capturedCopy("a-1", "athel"); copy.gear = std::vector<raid::AccountGear>{}; return copy; }(), true},
         {1, testing::capturedCopy("a-2", "athel"), false}});
    roster.add("geomancer", 1754000300);   // rated
    roster.store->save();
    const auto newest = rosterNewestFirst(roster.store->fetch<OwnedChampion>());

    // Athel needs no rating: its only present copy is assessed; its absent copy still gets a target.
    const auto unrated = rosterUnratedRows(newest);
    ASSERT_EQ(unrated.size(), 1u);
    EXPECT_EQ(ratingPromptTitle(unrated.size()), "1 champion isn\u2019t rated yet");
    EXPECT_EQ(ratingPromptTitle(3), "3 champions aren\u2019t rated yet");
    EXPECT_THAT(ratingPromptTargets(unrated),
                ElementsAre(RatingTarget{"kael", 0}, RatingTarget{"kael", 1}, RatingTarget{"kael", 2}));
    EXPECT_THAT(ratingPromptTargets(newest), ElementsAre(RatingTarget{"athel", 1}, RatingTarget{"kael", 0},
                                                         RatingTarget{"kael", 1}, RatingTarget{"kael", 2}));

    EXPECT_EQ(rosterPreferAction(false).title, "Prefer");
    EXPECT_EQ(rosterPreferAction(true).symbol, "star.slash");
    EXPECT_EQ(rosterRemoveAction(1).title, "Remove");
    EXPECT_EQ(rosterRemoveAction(4).title, "Remove all");
}

TEST(RosterEdits, EveryChangeIsSavedAtOnceAndUndoneWhole) {
    RosterFile roster;
    RosterEditState state;
    state.searchText = "kae";
    ASSERT_TRUE(addChampionByHand(state, *roster.store, champion("kael"), 1754000500));
    EXPECT_THAT(state.searchText, IsEmpty());
    EXPECT_EQ(state.justAdded, champion("kael"));
    ASSERT_EQ(roster.reopened().size(), 1u);
    EXPECT_EQ(*roster.reopened()[0], OwnedChampion::make("kael", 6, std::nullopt, 1754000500, false, {}, 1, BuildReadiness::usable));
    EXPECT_FALSE(addChampionByHand(state, *roster.store, champion("kael"), 1754000600)) << "already owned";

    undoChampionAdded(state, *roster.store, champion("kael"));
    EXPECT_THAT(roster.reopened(), IsEmpty());

    // "Remove all" of four copies with ratings, locks and captured data; Undo brings it all back.
    auto row = roster.add("athel", 1754000000, 4, BuildReadiness::strong);
    row->setReadiness(BuildReadiness::unbuilt, 3);
    row->setLocked(true, raid::GameContent::spider, 2);
    row->isPreferred = true;
    row->syncAccountID = "raid:account-a";
    row->syncedCopiesData = encodeSyncedCopies({{0, testing::capturedCopy("a-1", "athel"), true}});
    roster.store->save();
    const std::string stored = testing::databaseDump(roster.file);
    ASSERT_TRUE(removeChampionRow(state, *roster.store, champion("athel")));
    EXPECT_EQ(state.justAdded, std::nullopt);
    ASSERT_TRUE(state.removal.has_value());
    EXPECT_EQ(state.removal->name, "Athel");
    EXPECT_THAT(roster.reopened(), IsEmpty());
    EXPECT_EQ(undoChampionRemoved(state, *roster.store, *state.removal), RemovalUndo::restored);
    EXPECT_EQ(testing::databaseDump(roster.file), stored);
    EXPECT_EQ(state.persistenceError, std::nullopt);
}

TEST(RosterEdits, AFailedSaveRollsBackKeepsTheNoticesAndSaysWhy) {
    RosterFile roster;
    roster.add("kael", 1754000000);
    const auto removal = [&] {
        RosterEditState removing;
        roster.add("athel", 1754000000);
        removeChampionRow(removing, *roster.store, champion("athel"));
        return *removing.removal;
    }();
    const std::string stored = testing::databaseDump(roster.file);
    const struct {
        const char* name;
        std::function<void(RosterEditState&)> act;
    } cases[] = {
        {"add", [&](RosterEditState& s) { addChampionByHand(s, *roster.store, champion("geomancer"), 1754000100); }},
        {"remove", [&](RosterEditState& s) { removeChampionRow(s, *roster.store, champion("kael")); }},
        {"undo a removal", [&](RosterEditState& s) {
             EXPECT_EQ(undoChampionRemoved(s, *roster.store, removal), RemovalUndo::failed);
         }},
        {"undo an addition", [&](RosterEditState& s) { undoChampionAdded(s, *roster.store, champion("kael")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RosterEditState state;
        state.searchText = "text";
        {
            auto writer = testing::holdWriteLock(roster.file);   // another program is writing
            c.act(state);
        }
        EXPECT_EQ(state.persistenceError, std::string(kStoreBusySentence));
        EXPECT_EQ(state.justAdded, std::nullopt);
        EXPECT_EQ(state.removal, std::nullopt);
        EXPECT_EQ(state.searchText, "text");
        EXPECT_FALSE(roster.store->hasChanges());
        EXPECT_EQ(testing::databaseDump(roster.file), stored);
    }
}

// Fault mended: Undo of a removal used to insert a second row for a champion that a capture had
// brought back meanwhile; the store refused it, so the whole save failed with "This champion is
// already in the roster.". Undo now keeps the row that is there and says why.
TEST(RosterEdits, UndoOfARemovalKeepsTheRowACaptureBroughtBack) {
    const raid::ChampionDataset geomancerOnly = testing::catalogueOf({"geomancer", "kael"});
    const auto capture = testing::capture("raid:account-a", "r1", 1754000000, {testing::capturedCopy("g-1", "geomancer")});
    for (const bool byAnotherProgram : {true, false}) {
        SCOPED_TRACE(byAnotherProgram ? "imported by another program" : "imported here");
        RosterFile roster;
        roster.add("kael", 1754000000);
        RosterEditState state;
        roster.add("geomancer", 1754000000, 2, BuildReadiness::elite);
        ASSERT_TRUE(removeChampionRow(state, *roster.store, champion("geomancer")));
        // An unsaved change elsewhere in the context rides along untouched.
        findOwnedChampion(*roster.store, "kael")->isPreferred = true;
        if (byAnotherProgram) {
            auto tool = RosterStore::open(roster.file);
            ASSERT_TRUE(importCapturedRoster(capture, *tool, geomancerOnly, false, 1754000010));
        } else {
            ASSERT_TRUE(importCapturedRoster(capture, *roster.store, geomancerOnly, false, 1754000010));
        }

        EXPECT_EQ(undoChampionRemoved(state, *roster.store, *state.removal), RemovalUndo::keptNewerRow);
        EXPECT_EQ(state.persistenceError, removalUndoKeptSentence("Geomancer"));
        const auto rows = roster.reopened();
        ASSERT_EQ(rows.size(), 2u);
        const auto geomancer = std::find_if(rows.begin(), rows.end(), [](auto& r) { return r->championId == "geomancer"; });
        ASSERT_NE(geomancer, rows.end());
        EXPECT_EQ((*geomancer)->syncAccountID, "raid:account-a") << "the capture's row";
        EXPECT_EQ((*geomancer)->copyCount, 1);
        EXPECT_TRUE(findOwnedChampion(*roster.store, "kael")->isPreferred) << "not rolled back";
    }
}

// The page on a real store, offscreen.
struct BrowserPage {
    testing::StoreEnvironment h{RosterStore::Options{.busyTimeoutMilliseconds = 50}};
    std::unique_ptr<RosterBrowserView> page;

    void open() {
        page = std::make_unique<RosterBrowserView>(h.env);
        page->resize(900, 800);
        page->show();
        settle();
    }
    static void settle() { testing::waitUntil([] { return false; }, std::chrono::milliseconds(20)); }
    ChampionRow* row(const std::string& id) const {
        return testing::find<ChampionRow>(page.get(), QStringLiteral("championRow-") + QString::fromStdString(id));
    }
    bool visible(const char* name) const {
        auto* widget = testing::find(page.get(), QLatin1String(name));
        return widget && widget->isVisible();
    }
};

TEST(RosterBrowserView, AnEmptyRosterOffersTheImportAndASearchAddsWithUndo) {
    BrowserPage b;
    b.open();
    EXPECT_EQ(b.page->title(), QStringLiteral("Roster (0)"));
    EXPECT_TRUE(b.visible("rosterEmpty"));
    EXPECT_TRUE(b.visible("scanRosterScreenshots"));
    EXPECT_FALSE(b.visible("ratingPrompt"));
    EXPECT_EQ(b.page->list()->rowCount(), 0u);

    testing::find<QAbstractButton>(b.page.get(), QStringLiteral("scanRosterScreenshots"))->click();
    ASSERT_NE(b.page->importSheet(), nullptr);
    EXPECT_EQ(b.page->importSheet()->objectName(), QStringLiteral("rosterImportView"));
    b.page->setShowRosterImport(false);
    EXPECT_TRUE(testing::waitUntil([&] { return !b.page->showsRosterImport(); }));

    b.page->searchField()->setText(QStringLiteral("geoma"));
    b.settle();
    EXPECT_FALSE(b.visible("rosterEmpty"));
    ASSERT_NE(b.row("geomancer"), nullptr);
    EXPECT_FALSE(b.row("geomancer")->isOwned());
    b.row("geomancer")->click();
    b.settle();
    EXPECT_EQ(b.page->searchField()->text(), QString()) << "the list is back to the roster";
    EXPECT_EQ(b.page->title(), QStringLiteral("Roster (1)"));
    ASSERT_NE(b.row("geomancer"), nullptr);
    EXPECT_TRUE(b.row("geomancer")->isOwned());
    EXPECT_EQ(b.page->addedToast()->message(), QStringLiteral("Geomancer added to roster"));
    EXPECT_TRUE(b.visible("ratingPrompt") == false);

    b.page->addedToast()->undoButton()->click();
    b.settle();
    EXPECT_THAT(b.h.store().fetch<OwnedChampion>(), IsEmpty());
    EXPECT_TRUE(b.visible("rosterEmpty"));
}

TEST(RosterBrowserView, RowMenuPrefersAndRemovesAndThePromptOpensTheRatings) {
    BrowserPage b;
    b.h.addRow("kael");
    auto athel = b.h.addRow("athel");
    athel->setCopyCount(4, BuildReadiness::notRated);
    b.h.store().save();
    b.open();
    EXPECT_EQ(b.page->title(), QStringLiteral("Roster (5)"));
    ASSERT_TRUE(b.visible("ratingPrompt"));
    EXPECT_EQ(testing::find<QLabel>(b.page.get(), QStringLiteral("ratingPromptTitle"))->text(),
              QStringLiteral("1 champion isn\u2019t rated yet"));

    QMenu* menu = b.page->rowMenu(champion("athel"));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Prefer"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Remove all"));
    menu->actions()[0]->trigger();
    EXPECT_TRUE(RosterStore::open(b.h.file)->fetch<OwnedChampion>()[1]->isPreferred);
    EXPECT_EQ(b.page->rowMenu(champion("athel"))->actions()[0]->text(), QStringLiteral("Unprefer"));

    b.page->rowMenu(champion("athel"))->actions()[1]->trigger();
    b.settle();
    EXPECT_EQ(b.row("athel"), nullptr);
    EXPECT_EQ(b.page->removedToast()->message(), QString::fromUtf8("Removed Athel \u00d74"));
    EXPECT_FALSE(b.visible("ratingPrompt"));
    b.page->removedToast()->undoButton()->click();
    b.settle();
    ASSERT_NE(b.row("athel"), nullptr);

    testing::find<QAbstractButton>(b.page.get(), QStringLiteral("ratingPrompt"))->click();
    ASSERT_NE(b.page->ratingSheet(), nullptr);
    EXPECT_EQ(b.page->ratingSheet()->section()->rows().size(), 3u) << "copies 2 to 4 of Athel";
    // A rating picked there is the roster's at once, before Done writes it.
    for (const char* copy : {"athel#1", "athel#2", "athel#3"})
        b.page->ratingSheet()->section()->row(copy)->choose(BuildReadiness::strong);
    b.settle();
    EXPECT_FALSE(b.visible("ratingPrompt"));
    EXPECT_EQ(RosterStore::open(b.h.file)->fetch<OwnedChampion>()[1]->extraCopyReadinessRawValues,
              (std::vector<std::string>{"not_rated", "not_rated", "not_rated"}));
}

// The Menu key and Shift+F10 on a focused owned row each open its menu (Shift+F10 used to do
// nothing); an unowned row of a search has no menu.
TEST(RosterBrowserView, TheMenuKeyAndShiftF10OpenTheFocusedRowsMenu) {
    BrowserPage b;
    b.h.addRow("kael");
    b.open();
    b.page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.page.get()));
    const auto openMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    for (const auto& [key, modifiers] : {std::pair(Qt::Key_Menu, Qt::NoModifier), std::pair(Qt::Key_F10, Qt::ShiftModifier)}) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        b.page->searchField()->clear();
        b.settle();
        ChampionRow* kael = b.row("kael");
        ASSERT_NE(kael, nullptr);
        QApplication::setActiveWindow(b.page.get());   // offscreen, a closed menu leaves no window active
        kael->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(kael->hasFocus());
        QTest::keyClick(kael, key, modifiers);
        ASSERT_TRUE(testing::waitUntil([&] { return openMenu() != nullptr; }, std::chrono::seconds(10)));
        EXPECT_EQ(openMenu()->objectName(), QStringLiteral("rosterRowMenu"));
        EXPECT_EQ(openMenu()->actions().size(), 2);
        openMenu()->close();
        ASSERT_TRUE(testing::waitUntil([&] { return openMenu() == nullptr; }));

        b.page->searchField()->setText(QStringLiteral("athel"));
        b.settle();
        ChampionRow* athel = b.row("athel");
        ASSERT_NE(athel, nullptr);
        ASSERT_FALSE(athel->isOwned());
        QApplication::setActiveWindow(b.page.get());
        athel->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(athel->hasFocus());
        QTest::keyClick(athel, key, modifiers);
        b.settle();
        EXPECT_EQ(openMenu(), nullptr);
    }
}

// The list's height follows its rows, so the scroll area reaches the oldest champion; only the
// rows near the view are made.
TEST(RosterBrowserView, ALongRosterMakesTheRowsInViewDownToTheOldest) {
    BrowserPage b;
    const auto& champions = catalogue().champions;
    ASSERT_GE(champions.size(), 300u);
    for (std::size_t i = 0; i < 300; ++i)
        b.h.store().insert(std::make_shared<OwnedChampion>(
            OwnedChampion::make(champions[i].id, 6, 60, 1754000000 + double(i), false, {}, 1, BuildReadiness::usable)));
    b.h.store().save();
    b.open();
    RosterRowList* list = b.page->list();
    ASSERT_EQ(list->rowCount(), 300u);
    ASSERT_FALSE(list->madeRows().empty());
    EXPECT_EQ(list->madeRows().begin()->first, 0u);
    EXPECT_LT(list->madeRows().size(), 60u);
    EXPECT_NE(b.row(champions[299].id), nullptr) << "the newest on top";

    auto* scroll = testing::find<QScrollArea>(b.page.get(), QStringLiteral("rosterList"));
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    b.settle();
    ASSERT_FALSE(list->madeRows().empty());
    EXPECT_EQ(list->madeRows().rbegin()->first, 299u);
    EXPECT_LT(list->madeRows().size(), 60u);
    const QWidget* oldest = list->madeRows().rbegin()->second;
    EXPECT_EQ(oldest->objectName(), QStringLiteral("championRow-") + QString::fromStdString(champions[0].id));
    EXPECT_EQ(oldest->geometry().bottom() + 1, list->height());
    EXPECT_TRUE(scroll->viewport()->rect().contains(oldest->mapTo(scroll->viewport(), oldest->rect().bottomLeft())));
}

// A capture's rows share one date. Remove from the row's menu leaves the rows around it where
// they are on screen (it used to scroll the list about a screen: the focused row was hidden and
// focus ran on to a row below), and Undo puts the champion back in its place, not at the end.
TEST(RosterBrowserView, RemoveLeavesTheRowsInPlaceAndUndoRestoresTheRowWhereItWas) {
    BrowserPage b;
    std::vector<raid::AccountChampion> copies;
    for (std::size_t i = 0; i < 120; ++i)
        copies.push_back(testing::capturedCopy("c-" + std::to_string(i), catalogue().champions[i].id));
    ASSERT_TRUE(importCapturedRoster(testing::capture("raid:account-a", "r1", 1754000000, copies), b.h.store(),
                                     catalogue(), false, 1754000010));
    b.open();
    b.page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.page.get()));
    auto* scroll = testing::find<QScrollArea>(b.page.get(), QStringLiteral("rosterList"));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
    b.settle();
    const auto viewportY = [&](std::size_t index) -> std::optional<int> {
        const auto made = b.page->list()->madeRows().find(index);
        if (made == b.page->list()->madeRows().end()) return std::nullopt;
        return made->second->mapTo(scroll->viewport(), QPoint(0, 0)).y();
    };
    // A row in the middle of the view, with the keyboard focus as a click or the menu key leaves it.
    std::size_t index = 0;
    while (index < b.page->rows().size() && viewportY(index).value_or(-1) < scroll->viewport()->height() / 2) ++index;
    ASSERT_LT(index + 1, b.page->rows().size());
    const raid::Champion removed = *b.page->rows()[index].champion;
    const std::string below = b.page->rows()[index + 1].champion->id;
    const int scrolled = scroll->verticalScrollBar()->value();
    const std::optional<int> above = viewportY(index - 1), at = viewportY(index);
    b.row(removed.id)->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(b.row(removed.id)->hasFocus());

    b.page->rowMenu(removed)->actions()[1]->trigger();
    b.settle();
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(viewportY(index - 1), above);
    EXPECT_EQ(b.page->rows()[index].champion->id, below);
    EXPECT_EQ(viewportY(index), at) << "the row below moves up into the removed row's place";

    b.page->removedToast()->undoButton()->click();
    b.settle();
    ASSERT_EQ(b.page->rows().size(), copies.size());
    EXPECT_EQ(b.page->rows()[index].champion->id, removed.id);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(viewportY(index), at);
}

// Fault mended: an addition from the search emptied the field but left the search's rows on
// screen, so the next click on what looked like the roster's top row added another champion.
// After the addition the list is the roster again, from its head, however far the results were
// scrolled: an owned champion the search did not find is in view. The focus goes along to the
// new champion's row: it used to stay with a row near where the results had been scrolled, out
// of view, where Return opened a profile the player could not see.
TEST(RosterBrowserView, AnAdditionFromTheSearchShowsTheRosterFromItsHead) {
    BrowserPage b;
    // A roster longer than the view, Athel its newest.
    for (std::size_t i = 200; i < 240; ++i)
        b.h.store().insert(std::make_shared<OwnedChampion>(OwnedChampion::make(
            catalogue().champions[i].id, 6, 60, 1753000000 + double(i), false, {}, 1, BuildReadiness::usable)));
    b.h.store().insert(std::make_shared<OwnedChampion>(
        OwnedChampion::make("athel", 6, 60, 1754000000, false, {}, 1, BuildReadiness::usable)));
    b.h.store().save();
    b.open();
    b.page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.page.get()));
    auto* scroll = testing::find<QScrollArea>(b.page.get(), QStringLiteral("rosterList"));
    QScrollBar* bar = scroll->verticalScrollBar();
    const auto inView = [&](const std::string& id) {
        ChampionRow* row = b.row(id);
        if (!row || !row->isVisible()) return false;
        const QRect shown(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size());
        return scroll->viewport()->rect().contains(shown);
    };
    const struct {
        const char* search;
        const char* added;   // empty: the last champion of the results not owned, scrolled to the end
        bool byKeys;         // Space on the focused row, else a click
    } cases[] = {{"Skull", "skull_lord_var_gall", false}, {"a", "", false}, {"e", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        b.page->searchField()->setText(QString::fromLatin1(c.search));
        // The list takes the results' height only once the window lays it out anew, and the
        // scroll bar's end with it: read before that, the end was the roster's, in the middle of
        // the results, and the last result never came into view.
        ASSERT_TRUE(testing::waitUntil([&] { return b.page->list()->height() == b.page->list()->sizeHint().height(); }));
        std::string added = c.added;
        if (added.empty()) {
            bar->setValue(bar->maximum());
            ASSERT_GT(bar->value(), 0);
            const auto& rows = b.page->rows();
            const auto last = std::find_if(rows.rbegin(), rows.rend(), [](const RosterBrowserRow& r) { return !r.isOwned; });
            ASSERT_NE(last, rows.rend());
            added = last->champion->id;
        }
        ASSERT_TRUE(testing::waitUntil([&] { return inView(added); }));
        ASSERT_FALSE(inView("athel")) << "Athel is not among the results in view";
        ASSERT_FALSE(b.row(added)->isOwned());
        b.h.fakes.clock.current += std::chrono::minutes(1);
        if (c.byKeys) {
            b.row(added)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(b.row(added), Qt::Key_Space);
        } else {
            QTest::mouseClick(b.row(added), Qt::LeftButton);
        }
        b.settle();

        EXPECT_EQ(b.page->searchField()->text(), QString());
        ASSERT_FALSE(b.page->rows().empty());
        EXPECT_EQ(b.page->rows().front().champion->id, added) << "the new champion heads the list";
        EXPECT_EQ(b.page->rows().size(), b.h.store().fetch<OwnedChampion>().size()) << "only the roster is listed";
        EXPECT_TRUE(testing::waitUntil([&] { return inView(added) && inView("athel"); }))
            << "the new champion and the roster, not the search results, are on screen";
        const QWidget* focused = QApplication::focusWidget();
        EXPECT_EQ(focused, b.row(added)) << "the focus is on " << (focused ? focused->objectName().toStdString() : "nothing");
    }
}

// A capture saved by live reading between the press and the release of a click on a search
// result used to make every row again, and the click was lost with its row.
TEST(RosterBrowserView, AClickSurvivesAStoreSaveBetweenPressAndRelease) {
    BrowserPage b;
    b.h.addRow("athel");
    b.open();
    b.page->searchField()->setText(QStringLiteral("kael"));
    b.settle();
    ASSERT_NE(b.row("kael"), nullptr);
    QTest::mousePress(b.row("kael"), Qt::LeftButton);
    auto athel = findOwnedChampion(b.h.store(), "athel");
    athel->isPreferred = true;
    b.h.store().save();
    b.settle();
    ASSERT_NE(b.row("kael"), nullptr);
    QTest::mouseRelease(b.row("kael"), Qt::LeftButton);
    b.settle();
    EXPECT_NE(findOwnedChampion(b.h.store(), "kael"), nullptr);
    EXPECT_EQ(b.page->addedToast()->message(), QStringLiteral("Kael added to roster"));
}

// With the roster scrolled, the "Local RAID account" card above the list changing height as the
// game starts or stops, or a capture landing whose new champions sort above the view, used to
// move every row in view (the focused one at the bottom out of the window). The rows in view now
// keep their place on the screen, the focused one first; at the list's top, the list grows.
TEST(RosterBrowserView, TheRowsInViewKeepTheirPlaceWhenTheCardOrTheRosterChangesAboveThem) {
    const auto copiesOf = [](std::size_t count) {
        std::vector<raid::AccountChampion> copies;
        for (std::size_t i = 0; i < count; ++i)
            copies.push_back(testing::capturedCopy("c-" + std::to_string(i), catalogue().champions[i].id));
        return copies;
    };
    const struct {
        const char* name;
        bool gameRunning;
        bool capture;   // else the card changes
        std::function<void(RosterStore&, testing::ModelHarness&)> change;
    } cases[] = {
        {"the game starts", false, false, [](RosterStore&, testing::ModelHarness& models) { models.setGameRunning(true); }},
        {"the game stops", true, false, [](RosterStore&, testing::ModelHarness& models) { models.setGameRunning(false); }},
        {"a capture lands with ten new champions", true, true,
         [&](RosterStore& store, testing::ModelHarness&) {
             ASSERT_TRUE(importCapturedRoster(testing::capture("raid:account-a", "r2", 1754000500, copiesOf(130)), store,
                                              catalogue(), false, 1754000510));
         }},
    };
    for (const bool scrolled : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (scrolled ? ", the roster scrolled" : ", at the roster's top"));
            testing::ModelHarness models;
            BrowserPage b;
            b.h.env.revarezuv = models.model.get();
            b.h.env.accountSync = &models.accountSync;
            models.setGameRunning(c.gameRunning);
            ASSERT_TRUE(importCapturedRoster(testing::capture("raid:account-a", "r1", 1754000000, copiesOf(120)), b.h.store(),
                                             catalogue(), false, 1754000010));
            b.open();
            auto* scroll = testing::find<QScrollArea>(b.page.get(), QStringLiteral("rosterList"));
            QScrollBar* bar = scroll->verticalScrollBar();
            if (scrolled) bar->setValue(bar->maximum() / 2);
            b.settle();
            // The focused row: the last one wholly in view, as Down or a click leaves it.
            const RosterRowList* list = b.page->list();
            const QWidget* focused = nullptr;
            for (const auto& [index, row] : list->madeRows())
                if (row->mapTo(scroll->viewport(), QPoint(0, row->height())).y() <= scroll->viewport()->height()) focused = row;
            ASSERT_NE(focused, nullptr);
            const QString focusedName = focused->objectName();
            const_cast<QWidget*>(focused)->setFocus(Qt::OtherFocusReason);
            const auto onScreen = [&]() -> std::optional<int> {
                const QWidget* row = testing::find(b.page.get(), focusedName);
                if (!row || !row->isVisible()) return std::nullopt;
                return row->mapTo(b.page.get(), QPoint(0, 0)).y();
            };
            const std::optional<int> stood = onScreen();
            const int cardWas = b.page->syncCard()->height();

            c.change(b.h.store(), models);
            b.settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            b.settle();
            if (c.capture) {
                EXPECT_EQ(b.page->rows().size(), 130u);
            } else {
                EXPECT_NE(b.page->syncCard()->height(), cardWas) << "the card changed height";
            }
            if (scrolled) {
                EXPECT_EQ(onScreen(), stood) << "the focused row moved";
                EXPECT_TRUE(testing::find(b.page.get(), focusedName)->hasFocus());
            } else {
                EXPECT_EQ(bar->value(), 0);
            }
        }
    }
}

}  // namespace roster_browser_test
}  // namespace vq
