#include "store/roster_store.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>

#include "store/synced_copies_data.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/testing.hpp"

namespace vq {
namespace roster_store_test {

using ::testing::ElementsAre;
using ::testing::Pointee;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using raid::testing::TemporaryDirectory;
using testing::databaseDump;
using testing::holdWriteLock;

// Short: these tests make saves wait on a second connection that never lets go.
constexpr RosterStore::Options kQuickOptions{.busyTimeoutMilliseconds = 20};

std::unique_ptr<RosterStore> openStore(const TemporaryDirectory& folder) {
    return RosterStore::openInFolder(folder.path(), kQuickOptions);
}

std::filesystem::path storeFile(const TemporaryDirectory& folder) { return folder / "roster.store"; }

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::shared_ptr<OwnedChampion> row(std::string championId, std::int64_t rank = 6) {
    return std::make_shared<OwnedChampion>(
        OwnedChampion::make(std::move(championId), rank, 60, 1754000000.25, false, {}, 1, BuildReadiness::usable));
}

TEST(RosterStore, EveryFieldRoundTripsExactly) {
    TemporaryDirectory folder;
    OwnedChampion full = OwnedChampion::make("kael", 5, std::nullopt, 1754000123.125, true, {}, 3, BuildReadiness::elite);
    full.isLocked = true;
    full.lockedContentRawValues = {"spider", "hydra", "spider", "old_content"};   // order, repeats, unknown kept
    full.lockedCopyIndicesByContent = {{"hydra", 2}, {"not_a_content", 0}};
    full.unavailableContentRawValues = {};
    full.extraCopyReadinessRawValues = {"strong", "no_such_rating", ""};
    full.syncAccountID = "";   // empty, not absent
    full.syncedCopiesData = std::string(" [\t]\n");   // bytes kept as they are
    full.syncRevision = std::nullopt;
    OwnedChampion plain = OwnedChampion::make("athel", 1, 0, -0.5, false, {}, 1, BuildReadiness::notRated);
    plain.copyCount = 0;
    plain.syncedCopiesData = "[]";

    MacSyncState state{"mac", "raid:account", "Name \u00e9", "rev-1", 1754000000.0625, 1754000001.5, true};
    TeamFeedback feedback = TeamFeedback::make(raid::GameContent::hydra, {"b", "a", "a"}, -1, 1754000002.75);
    feedback.setupFingerprint = "";
    feedback.battleEvidenceData = "{}";
    {
        auto store = openStore(folder);
        store->insert(std::make_shared<OwnedChampion>(full));
        store->insert(std::make_shared<OwnedChampion>(plain));
        store->insert(std::make_shared<MacSyncState>(state));
        store->insert(std::make_shared<TeamFeedback>(feedback));
        store->save();
    }
    auto reopened = openStore(folder);
    EXPECT_THAT(reopened->fetch<OwnedChampion>(), ElementsAre(Pointee(full), Pointee(plain)));
    EXPECT_THAT(reopened->fetch<MacSyncState>(), ElementsAre(Pointee(state)));
    EXPECT_THAT(reopened->fetch<TeamFeedback>(), ElementsAre(Pointee(feedback)));
    EXPECT_THAT(feedback.memberChampionIDs, ElementsAre("a", "a", "b"));
}

TEST(RosterStore, OpeningLeavesFilesItCannotUseUntouched) {
    const auto version = [](std::int64_t v) {
        return [v](const std::filesystem::path& file) {
            RosterStore::open(file);
            sqlite::Connection::open(file, 1000).execute(("PRAGMA user_version = " + std::to_string(v)).c_str());
        };
    };
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        std::string_view sentence;
    } cases[] = {
        {"a newer store", version(2), kStoreNewerSentence},
        {"not a database",
         [](const std::filesystem::path& file) { std::ofstream(file) << "my notes, not a database\n" << std::string(5000, 'x'); },
         kStoreUnreadableSentence},
        {"another program's database",
         [](const std::filesystem::path& file) {
             sqlite::Connection::open(file, 1000).execute("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep');");
         },
         kStoreUnreadableSentence},
        {"a store that lost a table",
         [](const std::filesystem::path& file) {
             RosterStore::open(file);
             sqlite::Connection::open(file, 1000).execute("DROP TABLE TeamFeedback");
         },
         kStoreUnreadableSentence},
        {"a damaged list column",
         [](const std::filesystem::path& file) {
             RosterStore::open(file);
             sqlite::Connection::open(file, 1000)
                 .execute("INSERT INTO TeamFeedback VALUES ('hydra', 'not json', 1, 0, NULL, NULL, NULL)");
         },
         kStoreUnreadableSentence},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory folder;
        c.make(storeFile(folder));
        const std::string before = fileBytes(storeFile(folder));
        EXPECT_THAT([&] { openStore(folder); }, ThrowsMessage<StoreError>(StrEq(std::string(c.sentence))));
        EXPECT_TRUE(fileBytes(storeFile(folder)) == before) << "the file was changed";
    }

    TemporaryDirectory folder;
    std::filesystem::create_directory(storeFile(folder));
    EXPECT_THROW(openStore(folder), StoreError);
}

// A row another program or a damaged disk left outside what a row can hold: reading it would
// size loops and lists by it, so the store is not read at all and the file stays as it was.
TEST(RosterStore, ARowOutsideItsLimitsOrWithColumnsThatDoNotDecodeMakesTheStoreUnreadable) {
    const std::string copyAt10000 =
        encodeSyncedCopies({{10000, testing::capturedCopy("a1", "athel"), true}});
    const auto list = [](int count, auto entry) {
        std::string text = "[";
        for (int i = 0; i < count; ++i) text += std::string(i ? "," : "") + "\"" + entry(i) + "\"";
        return text + "]";
    };
    const std::string manyRatings = list(10000, [](int) { return std::string("usable"); });
    const std::string manyContents = list(65, [](int i) { return "content_" + std::to_string(i); });
    const auto text = [](std::size_t bytes) { return "'" + std::string(bytes, 'x') + "'"; };
    const struct {
        const char* name;
        std::string set;   // the SET clause of an UPDATE of the one row
        bool readable;
        const char* table = "OwnedChampion";
    } cases[] = {
        {"an absurd copy count", "copyCount = 3000000000000", false},
        {"one copy past the limit", "copyCount = 10001", false},
        {"the most copies a row holds", "copyCount = 10000", true},
        {"a count below one reads as one copy", "copyCount = -3", true},
        {"a locked copy beyond every copy index", "lockedCopyIndicesByContent = '{\"hydra\": 10000}'", false},
        {"a negative locked copy", "lockedCopyIndicesByContent = '{\"hydra\": -1}'", false},
        {"a lock map that is no map", "lockedCopyIndicesByContent = '[1]'", false},
        {"a content list that is no list", "lockedContentRawValues = '\"hydra\"'", false},
        {"unknown contents are kept", "unavailableContentRawValues = '[\"old_content\", \"hydra\"]'", true},
        {"a content list longer than any", "unavailableContentRawValues = '" + manyContents + "'", false},
        {"a rating for every copy index and one more", "extraCopyReadinessRawValues = '" + manyRatings + "'", false},
        {"captured copies that are not UTF-8", "syncedCopiesData = X'FFFE00'", false},
        {"captured copies that are no copies", "syncedCopiesData = CAST('[{\"copyIndex\": 0}]' AS BLOB)", false},
        {"a captured copy beyond every copy index", "syncedCopiesData = CAST('" + copyAt10000 + "' AS BLOB)", false},
        {"captured copies of the right form", "syncedCopiesData = CAST('" +
             encodeSyncedCopies({{1, testing::capturedCopy("a1", "athel"), false}}) + "' AS BLOB)", true},
        {"a feedback content longer than any raw value", "contentRawValue = " + text(65), false, "TeamFeedback"},
        {"the members of the largest team", R"(memberChampionIDs = '["a","a","b","c","d","e"]')", true, "TeamFeedback"},
        {"more members than any team", R"(memberChampionIDs = '["a","a","b","c","d","e","f"]')", false, "TeamFeedback"},
        {"a member id longer than any", "memberChampionIDs = '[\"" + std::string(257, 'x') + "\"]'", false, "TeamFeedback"},
        {"members that are no list", "memberChampionIDs = '{}'", false, "TeamFeedback"},
        {"a verdict that is no verdict", "verdict = 3000000000000", false, "TeamFeedback"},
        {"a feedback date that is no date", "recordedAt = 9e999", false, "TeamFeedback"},
        {"a fingerprint longer than any", "setupFingerprint = " + text(257), false, "TeamFeedback"},
        {"a setup larger than a battle record", "setupData = zeroblob(4194305)", false, "TeamFeedback"},
        {"a battle record past its size", "battleEvidenceData = zeroblob(4194305)", false, "TeamFeedback"},
        {"a battle record that does not decode is no record", "battleEvidenceData = X'FFFE00'", true, "TeamFeedback"},
        {"a link record id longer than any", "id = " + text(257), false, "MacSyncState"},
        {"an account id longer than a capture's", "accountID = " + text(257), false, "MacSyncState"},
        {"an account name longer than a capture's", "accountName = " + text(257), false, "MacSyncState"},
        {"a revision longer than a capture's", "revision = " + text(257), false, "MacSyncState"},
        {"a capture date that is no date", "capturedAt = -9e999", false, "MacSyncState"},
        {"an import date that is no date", "receivedAt = 9e999", false, "MacSyncState"},
        {"texts of a capture's longest", "accountName = " + text(256), true, "MacSyncState"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory folder;
        {
            auto store = openStore(folder);
            store->insert(row("athel"));
            store->insert(std::make_shared<MacSyncState>(
                MacSyncState{"mac", "raid:account", "Name", "rev-1", 1754000000, 1754000001, false}));
            store->insert(
                std::make_shared<TeamFeedback>(TeamFeedback::make(raid::GameContent::hydra, {"athel"}, 1, 1754000002)));
            store->save();
        }
        sqlite::Connection::open(storeFile(folder), 1000).execute(("UPDATE " + std::string(c.table) + " SET " + c.set).c_str());
        const std::string before = fileBytes(storeFile(folder));
        if (c.readable) {
            const auto store = openStore(folder);
            EXPECT_EQ(store->fetch<OwnedChampion>().size(), 1u);
            EXPECT_EQ(store->fetch<MacSyncState>().size(), 1u);
            EXPECT_EQ(store->fetch<TeamFeedback>().size(), 1u);
            continue;
        }
        for (const bool readOnly : {false, true}) {
            EXPECT_THAT([&] { RosterStore::openInFolder(folder.path(), {.readOnly = readOnly}); },
                        ThrowsMessage<StoreError>(StrEq(std::string(kStoreUnreadableSentence))));
        }
        EXPECT_EQ(fileBytes(storeFile(folder)), before);
    }
}

// The same damage saved by another program while the store is open: the next look refuses
// it and the rows keep what they held.
TEST(RosterStore, ARefreshThatMeetsADamagedRowKeepsTheRowsItHad) {
    TemporaryDirectory folder;
    auto store = openStore(folder);
    store->insert(row("athel"));
    store->save();
    sqlite::Connection::open(storeFile(folder), 1000).execute("UPDATE OwnedChampion SET copyCount = 3000000000000");
    EXPECT_THAT([&] { store->refresh(); }, ThrowsMessage<StoreError>(StrEq(std::string(kStoreUnreadableSentence))));
    EXPECT_EQ(store->fetch<OwnedChampion>().front()->copyCount, 1);
}

// Handing a file to another user (nobody, 65534) takes root.
TEST(RosterStore, AStoreOrFolderOfAnotherUserIsNotOpened) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand a folder to another user";
    const struct {
        const char* name;
        std::function<std::filesystem::path(const std::filesystem::path& made)> place;   // gives the folder to open
    } cases[] = {
        {"another user's folder", [](const auto& made) { EXPECT_EQ(::chown(made.c_str(), 65534, 65534), 0); return made; }},
        {"a link to another user's folder",
         [](const auto& made) {
             EXPECT_EQ(::chown(made.c_str(), 65534, 65534), 0);
             std::filesystem::create_directory_symlink(made, made.string() + "-link");
             return std::filesystem::path(made.string() + "-link");
         }},
        {"another user's store in the user's folder",
         [](const auto& made) { EXPECT_EQ(::chown((made / "roster.store").c_str(), 65534, 65534), 0); return made; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory root;
        const std::filesystem::path made = root / "data";
        std::filesystem::create_directory(made);
        {
            auto store = RosterStore::openInFolder(made);
            store->insert(row("athel"));
            store->save();
        }
        const std::filesystem::path folder = c.place(made);
        const std::string before = fileBytes(made / "roster.store");
        for (const bool readOnly : {false, true}) {
            EXPECT_THAT([&] { RosterStore::openInFolder(folder, {.readOnly = readOnly}); },
                        ThrowsMessage<StoreError>(StrEq(std::string(kStoreOtherUserSentence))));
        }
        EXPECT_EQ(fileBytes(made / "roster.store"), before);
    }
}

TEST(RosterStore, CreatesAnEmptyFileAsAWriteAheadLoggedStoreOfTheCurrentSchema) {
    TemporaryDirectory folder;
    std::ofstream(storeFile(folder)).close();
    EXPECT_TRUE(openStore(folder)->fetch<OwnedChampion>().empty());
    auto db = sqlite::Connection::open(storeFile(folder), 1000);
    EXPECT_EQ(db.queryInt64("PRAGMA user_version"), RosterStore::kSchemaVersion);
    auto mode = db.prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.step());
    EXPECT_EQ(mode.columnText(0), "wal");
}

// A store with two saved rows ("kael" rank 6, "athel" rank 6) and a last-import record.
struct SavedStore {
    TemporaryDirectory folder;
    std::unique_ptr<RosterStore> store = openStore(folder);
    std::shared_ptr<OwnedChampion> kael = row("kael"), athel = row("athel");
    std::shared_ptr<MacSyncState> state = std::make_shared<MacSyncState>();

    SavedStore() {
        store->insert(kael);
        store->insert(athel);
        store->insert(state);
        store->save();
    }
    // One of each kind of change: an edit, a removal, an insertion.
    void change() {
        kael->rank = 3;
        kael->lockedContentRawValues.push_back("hydra");
        store->remove(athel);
        store->insert(row("galek"));
        state->revision = "r2";
    }
};

TEST(RosterStore, AFailedSaveWritesNothingAndRollbackRestoresTheRows) {
    SavedStore s;
    const std::string saved = databaseDump(storeFile(s.folder));
    const OwnedChampion kaelBefore = *s.kael;
    s.change();
    {
        auto writer = holdWriteLock(storeFile(s.folder));
        EXPECT_THAT([&] { s.store->save(); }, ThrowsMessage<StoreError>(StrEq(std::string(kStoreBusySentence))));
    }
    EXPECT_EQ(databaseDump(storeFile(s.folder)), saved);
    EXPECT_TRUE(s.store->hasChanges()) << "a failed save keeps the changes until the caller rolls back";

    s.store->rollback();
    EXPECT_FALSE(s.store->hasChanges());
    EXPECT_EQ(*s.kael, kaelBefore) << "edited in place, restored in place";
    EXPECT_THAT(s.store->fetch<OwnedChampion>(), ElementsAre(s.kael, s.athel));
    EXPECT_EQ(s.state->revision, "");

    // The next save writes only what is asked then, never the refused changes.
    s.athel->isPreferred = true;
    s.store->save();
    auto reopened = openStore(s.folder);
    const auto rows = reopened->fetch<OwnedChampion>();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(*rows[0], kaelBefore);
    EXPECT_TRUE(rows[1]->isPreferred);
}

TEST(RosterStore, ASecondRowForOneChampionFailsTheWholeSave) {
    SavedStore s;
    const std::string saved = databaseDump(storeFile(s.folder));
    s.change();
    s.store->insert(row("kael", 2));
    EXPECT_THAT([&] { s.store->save(); },
                ThrowsMessage<StoreError>(StrEq(std::string(kStoreDuplicateChampionSentence))));
    EXPECT_EQ(databaseDump(storeFile(s.folder)), saved) << "the edits and removal before it are undone too";
    s.store->rollback();
    EXPECT_EQ(s.store->fetch<OwnedChampion>().size(), 2u);
}

TEST(RosterStore, ARemovedChampionCanComeBackInTheSameSave) {
    SavedStore s;
    const auto snapshot = OwnedChampionSnapshot::of(*s.kael);
    s.store->remove(s.kael);
    const auto restored = snapshot.restore(*s.store);
    s.store->save();
    const auto rows = openStore(s.folder)->fetch<OwnedChampion>();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(*rows[1], *restored);
    EXPECT_EQ(*restored, *s.kael);
}

TEST(RosterStore, ObserversHearEverySaveAndRollbackWhileTheyAreHeld) {
    SavedStore s;
    int calls = 0;
    {
        auto observation = s.store->observe([&] { ++calls; });
        s.kael->rank = 1;
        s.store->save();
        s.kael->rank = 2;
        s.store->rollback();
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(s.kael->rank, 1);
    }
    s.store->save();
    EXPECT_EQ(calls, 2);
}


// Another program (a second connection to the same file) saving while this context holds
// the rows it read before.
struct TwoWriters : SavedStore {
    std::unique_ptr<RosterStore> other = openStore(folder);

    std::shared_ptr<OwnedChampion> otherRow(std::string_view championId) const {
        for (const auto& r : other->fetch<OwnedChampion>())
            if (r->championId == championId) return r;
        return nullptr;
    }
};

TEST(RosterStore, ASaveKeepsWhatAnotherProgramSavedInOtherFieldsOfTheSameRows) {
    TwoWriters s;
    s.otherRow("kael")->isPreferred = true;
    s.otherRow("athel")->rank = 2;
    s.other->insert(row("galek"));
    s.other->save();

    // Edited here before looking again: other fields of the same rows.
    s.kael->rank = 3;
    s.athel->setLocked(true, raid::GameContent::hydra, 0);
    int notices = 0;
    const auto observation = s.store->observe([&] { ++notices; });
    s.store->save();
    EXPECT_EQ(notices, 1);

    const auto rows = openStore(s.folder)->fetch<OwnedChampion>();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->rank, 3);
    EXPECT_TRUE(rows[0]->isPreferred) << "the other program's flag on the same row";
    EXPECT_EQ(rows[1]->rank, 2);
    EXPECT_THAT(rows[1]->lockedContentRawValues, ElementsAre("hydra"));
    EXPECT_EQ(rows[2]->championId, "galek");
    // This context holds what the file holds, in the same row objects.
    EXPECT_TRUE(s.kael->isPreferred);
    ASSERT_EQ(s.store->fetch<OwnedChampion>().size(), 3u);
    EXPECT_EQ(s.store->fetch<OwnedChampion>()[0], s.kael);
    EXPECT_FALSE(s.store->hasChanges());
}

TEST(RosterStore, ASaveThatWouldOverwriteAnotherProgramsChangeWritesNothing) {
    const std::string changedElsewhere(kStoreChangedElsewhereSentence);
    const struct {
        const char* name;
        void (*theirs)(TwoWriters&);
        void (*mine)(TwoWriters&);
    } cases[] = {
        {"the same field", [](TwoWriters& s) { s.otherRow("kael")->rank = 5; }, [](TwoWriters& s) { s.kael->rank = 4; }},
        // Kept field by field, hydra would end both locked and unavailable.
        {"locked there, marked unavailable here",
         [](TwoWriters& s) { s.otherRow("kael")->setLocked(true, raid::GameContent::hydra, 0); },
         [](TwoWriters& s) { s.kael->setUnavailable(true, raid::GameContent::hydra); }},
        {"a row edited there and removed here", [](TwoWriters& s) { s.otherRow("athel")->isPreferred = true; },
         [](TwoWriters& s) { s.store->remove(s.athel); }},
        {"a row removed there and edited here", [](TwoWriters& s) { s.other->remove(s.otherRow("athel")); },
         [](TwoWriters& s) { s.athel->isPreferred = true; }},
        {"the last-import record", [](TwoWriters& s) { s.other->fetch<MacSyncState>()[0]->revision = "theirs"; },
         [](TwoWriters& s) { s.state->revision = "mine"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwoWriters s;
        c.theirs(s);
        s.other->save();
        const std::string theirs = databaseDump(storeFile(s.folder));
        c.mine(s);
        s.store->insert(row("galek"));   // an unrelated change fails with the rest
        EXPECT_THAT([&] { s.store->save(); }, ThrowsMessage<StoreError>(StrEq(changedElsewhere)));
        EXPECT_EQ(databaseDump(storeFile(s.folder)), theirs);
        EXPECT_TRUE(s.store->hasChanges());
        // Rolling back shows the other program's rows; the change can then be made again.
        s.store->rollback();
        EXPECT_FALSE(s.store->hasChanges());
        EXPECT_EQ(s.store->fetch<OwnedChampion>().size(), s.other->fetch<OwnedChampion>().size());
        s.store->insert(row("galek"));
        s.store->save();
    }
}

TEST(RosterStore, RefreshTakesInAnotherProgramsSavesInPlace) {
    TwoWriters s;
    int notices = 0;
    const auto observation = s.store->observe([&] { ++notices; });
    EXPECT_FALSE(s.store->refresh()) << "nothing saved elsewhere yet";

    s.otherRow("kael")->rank = 1;
    s.other->remove(s.otherRow("athel"));
    s.other->insert(row("galek"));
    s.other->save();
    s.kael->isPreferred = true;   // unsaved here, in another field

    EXPECT_TRUE(s.store->refresh());
    EXPECT_EQ(notices, 1);
    const auto rows = s.store->fetch<OwnedChampion>();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], s.kael) << "the same object, updated in place";
    EXPECT_EQ(s.kael->rank, 1);
    EXPECT_TRUE(s.kael->isPreferred) << "the unsaved edit stays";
    EXPECT_EQ(rows[1]->championId, "galek");
    EXPECT_FALSE(s.store->refresh());
    EXPECT_EQ(notices, 1);

    // A clash stays pending for the save to refuse; the rest still comes in.
    s.kael->rank = 2;
    s.otherRow("kael")->rank = 3;
    s.other->insert(row("elhain"));
    s.other->save();
    EXPECT_TRUE(s.store->refresh());
    EXPECT_EQ(s.store->fetch<OwnedChampion>().size(), 3u);
    EXPECT_EQ(s.kael->rank, 2);
    EXPECT_THAT([&] { s.store->save(); },
                ThrowsMessage<StoreError>(StrEq(std::string(kStoreChangedElsewhereSentence))));
    s.store->rollback();
    EXPECT_EQ(s.kael->rank, 3);
    EXPECT_FALSE(s.kael->isPreferred);
}

TEST(RosterStore, ReadingOnlyWritesNothing) {
    TemporaryDirectory folder;
    const RosterStore::Options readOnly{.busyTimeoutMilliseconds = 20, .readOnly = true};
    // No file: an empty store, and still no file.
    auto empty = RosterStore::openInFolder(folder.path(), readOnly);
    EXPECT_TRUE(empty->fetch<OwnedChampion>().empty());
    EXPECT_FALSE(std::filesystem::exists(storeFile(folder)));
    empty->insert(row("kael"));
    EXPECT_THROW(empty->save(), StoreError);

    // A store whose last save is still in its write-ahead log, its writer open.
    auto writer = openStore(folder);
    writer->insert(row("kael"));
    writer->save();
    const std::string saved = databaseDump(storeFile(folder));
    auto reader = RosterStore::openInFolder(folder.path(), readOnly);
    ASSERT_EQ(reader->fetch<OwnedChampion>().size(), 1u);
    writer->insert(row("athel"));
    writer->save();
    EXPECT_TRUE(reader->refresh());
    EXPECT_EQ(reader->fetch<OwnedChampion>().size(), 2u);
    EXPECT_THROW(static_cast<void>(reader->beginWriting()), StoreError);
}

TEST(RosterStore, AFolderThatCannotTakeTheStoreIsNotCalledADamagedStore) {
    TemporaryDirectory folder;
    EXPECT_THAT([&] { RosterStore::open(folder / "absent" / "roster.store"); },
                ThrowsMessage<StoreError>(StrEq(std::string(kStoreUnwritableSentence))));
}

TEST(RosterStore, WritingHoldsOffOtherWritersUntilItsSave) {
    TwoWriters s;
    s.otherRow("kael")->rank = 2;
    s.other->save();
    {
        const auto writing = s.store->beginWriting();
        EXPECT_EQ(s.kael->rank, 2) << "begun on the rows as the file holds them";
        s.otherRow("athel")->rank = 1;
        EXPECT_THAT([&] { s.other->save(); }, ThrowsMessage<StoreError>(StrEq(std::string(kStoreBusySentence))));
        s.other->rollback();
        s.kael->rank = 4;
        s.store->save();
        s.otherRow("athel")->rank = 1;
        s.other->save();   // the lock ended with the save
    }
    {
        const auto writing = s.store->beginWriting();
        s.kael->rank = 5;
    }   // left without saving: nothing written, the edit still pending
    EXPECT_TRUE(s.store->hasChanges());
    s.other->refresh();
    EXPECT_EQ(s.otherRow("kael")->rank, 4);
    EXPECT_EQ(s.otherRow("athel")->rank, 1);
}

}  // namespace roster_store_test
}  // namespace vq
