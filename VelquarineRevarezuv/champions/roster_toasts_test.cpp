/*
 * Checks the roster notices: their texts and waits, the wait kept or restarted by value identity,
 * Undo handing back the shown value once, and Ctrl+Z reaching only the newest notice with an undo
 * action. The last two tests go through a store file: undoing a removal restores every stored
 * value, and a save blocked by another writer rolls back and shows an alert.
 */
#include "champions/roster_toasts.hpp"

#include <map>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "store/testing/store_fixtures.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/widget_testing.hpp"

namespace vq {
namespace roster_toasts_test {

using std::chrono::milliseconds;

raid::Champion named(const char* id, const char* name) { return raid::testing::champion(id, name); }

RosterRemoval removalOf(const char* name, std::int64_t copies) {
    OwnedChampion row = OwnedChampion::make("kestrel", 6, std::nullopt, 0, false, {}, copies, BuildReadiness::usable);
    // A random id makes every removal a new identity, even for the same champion and copy count.
    return {raid::Uuid::random(), name, OwnedChampionSnapshot::of(row)};
}

// A shown host for the notices, as a section's page.
struct Host {
    QWidget page;
    Host() {
        // The host must be visible: startWait only starts the timer when the host is on screen.
        page.resize(800, 600);
        page.show();
    }
};

// sendEvent goes through the application's event filters before the receiver, so a notice's filter
// sees this key.
void pressCtrlZ(QWidget* receiver) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::sendEvent(receiver, &press);
}

TEST(RosterToasts, TextsAndHowLongEachNoticeStays) {
    EXPECT_EQ(championAddedText("Kestrel"), QStringLiteral("Kestrel added to roster"));
    EXPECT_EQ(championRemovedText(removalOf("Kestrel", 1)), QStringLiteral("Removed Kestrel"));
    EXPECT_EQ(championRemovedText(removalOf("Kestrel", 2)), QStringLiteral("Removed Kestrel \u00D7" "2"));

    Host host;
    ChampionAddedToast withUndo(&host.page, [](const raid::Champion&) {});
    ChampionAddedToast withoutUndo(&host.page);
    ChampionRemovedToast removed(&host.page, [](const RosterRemoval&) {});
    withUndo.setChampion(named("kestrel", "Kestrel"));
    withoutUndo.setChampion(named("kestrel", "Kestrel"));
    removed.setRemoval(removalOf("Kestrel", 2));
    EXPECT_EQ(withUndo.dismissTimer()->interval(), 4000);
    EXPECT_EQ(withoutUndo.dismissTimer()->interval(), 1800);
    EXPECT_EQ(removed.dismissTimer()->interval(), 7000);
    EXPECT_TRUE(withUndo.undoButton()->isVisibleTo(&withUndo));
    EXPECT_FALSE(withoutUndo.undoButton()->isVisibleTo(&withoutUndo));
    EXPECT_TRUE(removed.undoButton()->isVisibleTo(&removed));
    EXPECT_EQ(withUndo.undoButton()->accessibleName(), QStringLiteral("Undo adding Kestrel"));
    EXPECT_EQ(removed.undoButton()->accessibleName(), QStringLiteral("Undo removing Kestrel"));
    // Both timers are already running, because the host was shown before each value was set.
    for (const RosterToast* toast : {static_cast<RosterToast*>(&withUndo), static_cast<RosterToast*>(&removed)})
        EXPECT_TRUE(toast->dismissTimer()->isActive());
}

TEST(RosterToasts, TheWaitEndsByClearingTheValueAndIsKeyedOnItsIdentity) {
    Host host;
    ChampionRemovedToast toast(&host.page, [](const RosterRemoval&) {});
    int changes = 0;
    QObject::connect(&toast, &ChampionRemovedToast::removalChanged, [&] { ++changes; });

    const RosterRemoval first = removalOf("Kestrel", 1);
    toast.setRemoval(first);
    // Restarting with 5000 simulates time already passing, so it can be told apart from a fresh
    // 7000 wait.
    toast.dismissTimer()->start(5000);   // as if two seconds had passed
    // The same removal again keeps the running wait; another one (even of the same champion)
    // starts a full new one.
    toast.setRemoval(first);
    EXPECT_LE(toast.dismissTimer()->remainingTime(), 5000);
    toast.setRemoval(removalOf("Kestrel", 1));
    // A full restart leaves close to 7000, and the 6500 bound allows for slack between the calls.
    EXPECT_GT(toast.dismissTimer()->remainingTime(), 6500);

    toast.dismissTimer()->setInterval(20);
    toast.dismissTimer()->start();
    ASSERT_TRUE(testing::waitUntil([&] { return !toast.removal(); }));
    // Three setRemoval calls plus the clear when the wait ends make four signals.
    EXPECT_EQ(changes, 4);
    // Hiding waits for the 350 ms exit animation to finish, so it is checked by polling.
    EXPECT_TRUE(testing::waitUntil([&] { return toast.isHidden(); }));
}

TEST(RosterToasts, UndoHidesTheNoticeAndHandsBackTheShownValueOnce) {
    Host host;
    std::vector<std::string> undone;
    ChampionAddedToast toast(&host.page, [&](const raid::Champion& c) {
        EXPECT_FALSE(toast.champion()) << "the notice is cleared before the owner's undo runs";
        undone.push_back(c.id);
    });
    toast.setChampion(named("kestrel", "Kestrel"));
    // The second value replaces the first, so Undo hands back only "rook".
    toast.setChampion(named("rook", "Rook"));
    toast.undoButton()->click();
    EXPECT_EQ(undone, std::vector<std::string>{"rook"});
    EXPECT_FALSE(toast.isShowing());
    EXPECT_FALSE(toast.dismissTimer()->isActive());

    // Ctrl+Z while it shows, from any widget of the host's window; not once it is gone.
    toast.setChampion(named("kestrel", "Kestrel"));
    pressCtrlZ(&host.page);
    // The first Ctrl+Z undoes "kestrel". The second finds nothing showing, since conceal removed
    // the filter, and adds nothing.
    pressCtrlZ(&host.page);
    EXPECT_EQ(undone, (std::vector<std::string>{"rook", "kestrel"}));
}

TEST(RosterToasts, CtrlZGoesToTheLatestNoticeOnly) {
    Host host;
    int added = 0, removed = 0;
    ChampionAddedToast addedToast(&host.page, [&](const raid::Champion&) { ++added; });
    ChampionRemovedToast removedToast(&host.page, [&](const RosterRemoval&) { ++removed; });
    addedToast.setChampion(named("kestrel", "Kestrel"));
    removedToast.setRemoval(removalOf("Rook", 1));
    // The removal notice installed its filter last, so it runs first and consumes the key, and the
    // addition notice never sees it.
    pressCtrlZ(&host.page);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(added, 0);
    // A notice without an undo action ignores the key.
    ChampionAddedToast plain(&host.page);
    plain.setChampion(named("rook", "Rook"));
    // The plain notice's filter, the newest, lets the key pass, so the still-shown addition notice
    // undoes instead, and the plain one keeps its value.
    pressCtrlZ(&host.page);
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(plain.champion());
}

// Every row of the file as read by a new connection, by champion.
std::map<std::string, OwnedChampionSnapshot> storedRows(const std::filesystem::path& file) {
    std::map<std::string, OwnedChampionSnapshot> rows;
    // A new connection reads only what reached the file, not the store's unsaved state in memory.
    for (const auto& row : RosterStore::open(file)->fetch<OwnedChampion>())
        rows.emplace(row->championId, OwnedChampionSnapshot::of(*row));
    return rows;
}

// The roster browser's use: remove a row, save, show the notice; Undo restores the row from its
// snapshot and saves. What reaches roster.store is read back through a new connection.
TEST(RosterToasts, UndoOfARemovalRestoresTheRowInTheStoreFile) {
    QTemporaryDir folder;
    const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / "roster.store";
    auto store = RosterStore::open(file);
    auto row = std::make_shared<OwnedChampion>(
        OwnedChampion::make("kestrel", 6, 60, 1754000000, true, {raid::GameContent::hydra}, 2, BuildReadiness::strong));
    row->setReadiness(BuildReadiness::elite, 1);
    store->insert(row);
    insertChampionByHand(*store, "rook", 1754000100);
    store->save();
    const std::string before = testing::databaseDump(file);
    const auto rowsBefore = storedRows(file);

    Host host;
    ChampionRemovedToast toast(&host.page, [&](const RosterRemoval& removal) {
        restoreRemoval(*store, removal);
        saveRosterChanges(*store, &host.page, kCouldNotUpdateRoster);
    });
    RosterRemoval removal = removeChampion(*store, row, "Kestrel");
    ASSERT_TRUE(saveRosterChanges(*store, &host.page, kCouldNotUpdateRoster));
    toast.setRemoval(std::move(removal));
    EXPECT_EQ(toast.message(), QStringLiteral("Removed Kestrel \u00D7" "2"));
    // A changed dump shows the removal was saved to the file before the notice appeared.
    EXPECT_NE(testing::databaseDump(file), before);
    EXPECT_FALSE(findOwnedChampion(*store, "kestrel"));

    toast.undoButton()->click();
    EXPECT_FALSE(toast.removal());
    // Every stored value is back (the row itself is a new one).
    EXPECT_EQ(storedRows(file), rowsBefore);
}

TEST(RosterToasts, AFailedSaveShowsTheAlertAndLeavesTheStoreAsItWas) {
    QTemporaryDir folder;
    const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / "roster.store";
    // A 50 ms busy timeout makes the save fail quickly while the file's write lock is held.
    auto store = RosterStore::open(file, {.busyTimeoutMilliseconds = 50});
    store->insert(insertChampionByHand(*store, "kestrel", 1754000000));
    store->save();
    const std::string before = testing::databaseDump(file);

    Host host;
    {
        const auto writer = testing::holdWriteLock(file);   // another program is writing
        insertChampionByHand(*store, "rook", 1754000100);
        // The failed save returns false and is expected to roll back the pending insert, as the
        // checks below confirm.
        EXPECT_FALSE(saveRosterChanges(*store, &host.page, kCouldNotAddChampion));
    }
    EXPECT_FALSE(store->hasChanges());
    EXPECT_FALSE(findOwnedChampion(*store, "rook")) << "rolled back";
    EXPECT_EQ(testing::databaseDump(file), before);
    auto* alert = host.page.window()->findChild<QMessageBox*>(QStringLiteral("rosterSaveAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Couldn't add champion"));
    EXPECT_EQ(alert->informativeText().toStdString(), std::string(kStoreBusySentence));
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().front()->text(), QStringLiteral("OK"));

    // With an empty detail, the alert falls back to a generic request to try again.
    auto* silent = showRosterSaveAlert(&host.page, kCouldNotUpdateRoster, "");
    EXPECT_EQ(silent->informativeText(), QStringLiteral("Please try again."));
}

}  // namespace roster_toasts_test
}  // namespace vq
