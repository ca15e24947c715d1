#include "store/capture_importer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "json/json.hpp"
#include "store/roster_store.hpp"
#include "store/sqlite_connection.hpp"
#include "store/synced_copies_data.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/testing.hpp"

namespace vq {
namespace capture_importer_test {

using ::testing::ElementsAre;
using ::testing::Pointee;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using raid::AccountChampion;
using testing::capture;
using testing::capturedCopy;

constexpr const char* kAccount = "raid:account-a";
constexpr double kNow = 1754000000;

// (copy index, instance id, present) of a row's stored copies, in stored order.
using Mapping = std::tuple<std::int64_t, std::string, bool>;

std::vector<Mapping> mappings(const OwnedChampion& row) {
    std::vector<Mapping> result;
    for (const auto& copy : decodeSyncedCopies(row.syncedCopiesData.value()))
        result.emplace_back(copy.copyIndex, copy.champion.instanceID, copy.isPresent);
    return result;
}

class CaptureImporter : public ::testing::Test {
public:   // the refusal table's set-up steps reach in
    raid::testing::TemporaryDirectory folder;
    std::unique_ptr<RosterStore> store =
        RosterStore::openInFolder(folder.path(), {.busyTimeoutMilliseconds = 20});
    raid::ChampionDataset catalogue = testing::catalogueOf({"kael", "athel", "galek", "elhain"});

    bool import(const raid::AccountSnapshot& snapshot, bool allowSample = false, ImportChanges* changes = nullptr) {
        return importCapturedRoster(snapshot, *store, catalogue, allowSample, snapshot.capturedAt + 10, changes);
    }

    std::shared_ptr<OwnedChampion> rowOf(std::string_view championId) const {
        for (const auto& row : store->fetch<OwnedChampion>())
            if (row->championId == championId) return row;
        return nullptr;
    }

    // The rows' stored values, for comparing the context before and after an import.
    std::vector<OwnedChampion> rowValues() const {
        std::vector<OwnedChampion> values;
        for (const auto& row : store->fetch<OwnedChampion>()) values.push_back(*row);
        return values;
    }

    std::string dump() const { return testing::databaseDump(folder / "roster.store"); }
};

TEST_F(CaptureImporter, FirstImportCreatesTheRowsAndLinksTheStore) {
    ImportChanges changes;
    const auto first = capture(kAccount, "r1", kNow,
                               {capturedCopy("h3", "kael", 5, 50), capturedCopy("h1", "kael", 6, 58),
                                capturedCopy("a1", "athel", 4, 40)});
    ASSERT_TRUE(import(first, false, &changes));

    const auto kael = rowOf("kael");
    ASSERT_NE(kael, nullptr);
    EXPECT_THAT(mappings(*kael), ElementsAre(Mapping{0, "h1", true}, Mapping{1, "h3", true}));
    EXPECT_EQ(kael->copyCount, 2);
    EXPECT_EQ(kael->rank, 6);
    EXPECT_EQ(kael->level, 58);
    EXPECT_EQ(kael->addedAt, kNow + 10);
    EXPECT_THAT(kael->storedReadinessByCopy(), ElementsAre(BuildReadiness::notRated, BuildReadiness::notRated));
    EXPECT_EQ(kael->syncAccountID, kAccount);
    EXPECT_EQ(kael->syncRevision, "r1");
    EXPECT_EQ(rowOf("athel")->rank, 4);

    EXPECT_THAT(store->fetch<MacSyncState>(),
                ElementsAre(Pointee(MacSyncState{"mac", kAccount, "Test account", "r1", kNow, kNow + 10, false})));
    EXPECT_THAT(changes.newChampions, ElementsAre("athel", "kael"));
    EXPECT_EQ(changes.copiesAdded, 3);
    EXPECT_TRUE(changes.linkedAccount);

    // What the context holds is what the file holds.
    const auto rows = store->fetch<OwnedChampion>();
    const auto reopened = RosterStore::openInFolder(folder.path())->fetch<OwnedChampion>();
    ASSERT_EQ(reopened.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(*reopened[i], *rows[i]);

    // The same revision again changes and saves nothing.
    int saves = 0;
    const auto observation = store->observe([&] { ++saves; });
    const std::string saved = dump();
    EXPECT_FALSE(import(first));
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(dump(), saved);

    // A new revision of the same copies moves the revision and keeps the stored bytes, and with
    // them the fingerprint the screens compare.
    const std::string bytes = kael->syncedCopiesData.value();
    auto same = first;
    same.revision = "r2";
    same.capturedAt += 60;
    ASSERT_TRUE(import(same));
    EXPECT_EQ(kael->syncedCopiesData, bytes);
    EXPECT_EQ(kael->syncRevision, "r2");
}

TEST_F(CaptureImporter, CopiesKeepTheirIndexWhileTheyLeaveAndComeBack) {
    ASSERT_TRUE(import(capture(kAccount, "r1", kNow,
                               {capturedCopy("h1", "kael", 6, 60), capturedCopy("h3", "kael"), capturedCopy("a1", "athel")})));
    rowOf("kael")->setReadiness(BuildReadiness::elite, 1);   // the user's rating of h3
    store->save();

    // h1 (copy 0) leaves, h2 arrives, athel leaves the account altogether.
    ImportChanges changes;
    ASSERT_TRUE(import(capture(kAccount, "r2", kNow + 100, {capturedCopy("h3", "kael", 6, 60), capturedCopy("h2", "kael", 3, 30)}),
                       false, &changes));
    auto kael = rowOf("kael");
    EXPECT_THAT(mappings(*kael), ElementsAre(Mapping{0, "h1", false}, Mapping{1, "h3", true}, Mapping{2, "h2", true}));
    EXPECT_EQ(kael->copyCount, 3);
    EXPECT_EQ(kael->level, 60) << "copy 0 is absent: rank and level keep their last values";
    EXPECT_THAT(kael->storedReadinessByCopy(),
                ElementsAre(BuildReadiness::notRated, BuildReadiness::elite, BuildReadiness::notRated));
    EXPECT_THAT(mappings(*rowOf("athel")), ElementsAre(Mapping{0, "a1", false}));
    EXPECT_EQ(rowOf("athel")->syncRevision, "r2");
    EXPECT_EQ(changes.copiesAdded, 1);
    EXPECT_EQ(changes.copiesGone, 2);

    // h1 comes back at a new level and takes copy 0 again.
    ASSERT_TRUE(import(capture(kAccount, "r3", kNow + 200,
                               {capturedCopy("h2", "kael"), capturedCopy("h1", "kael", 6, 42), capturedCopy("h3", "kael")}),
                       false, &changes));
    kael = rowOf("kael");
    EXPECT_THAT(mappings(*kael), ElementsAre(Mapping{0, "h1", true}, Mapping{1, "h3", true}, Mapping{2, "h2", true}));
    EXPECT_EQ(kael->level, 42);
    EXPECT_EQ(decodeSyncedCopies(*kael->syncedCopiesData)[0].champion.level, 42);
    EXPECT_EQ(changes.copiesReturned, 1);
    EXPECT_EQ(store->fetch<MacSyncState>().front()->revision, "r3");
}

TEST_F(CaptureImporter, CapturedCopiesTakeOverAHandBuiltRowWithoutShrinkingIt) {
    auto galek = std::make_shared<OwnedChampion>(
        OwnedChampion::make("galek", 5, 50, kNow, true, {raid::GameContent::hydra}, 3, BuildReadiness::strong));
    galek->setReadiness(BuildReadiness::usable, 1);
    galek->setReadiness(BuildReadiness::elite, 2);
    store->insert(galek);
    store->save();

    ASSERT_TRUE(import(capture(kAccount, "r1", kNow, {capturedCopy("g2", "galek", 6, 60), capturedCopy("g1", "galek", 4, 44)})));
    EXPECT_THAT(mappings(*galek), ElementsAre(Mapping{0, "g1", true}, Mapping{1, "g2", true}));
    EXPECT_EQ(galek->copyCount, 3);
    EXPECT_THAT(galek->storedReadinessByCopy(),
                ElementsAre(BuildReadiness::strong, BuildReadiness::usable, BuildReadiness::elite));
    EXPECT_TRUE(galek->isSyncedCopyPresent(2)) << "copy 2 was entered by hand";
    EXPECT_EQ(galek->rank, 4);
    EXPECT_TRUE(galek->isPreferred);
    EXPECT_THAT(galek->lockedContentRawValues, ElementsAre("hydra"));
}

TEST_F(CaptureImporter, SampleAccountsStayApartFromRealOnes) {
    auto sample = capture("raid:sample", "s1", kNow, {capturedCopy("h1", "kael")});
    sample.isSample = true;
    EXPECT_THAT([&] { import(sample); }, ThrowsMessage<raid::AccountSnapshotError>(StrEq(std::string(kImportSampleSentence))));
    ASSERT_TRUE(import(sample, true));
    EXPECT_TRUE(store->fetch<MacSyncState>().front()->isSample);

    // Even the same account id, captured for real, is another account to a sample-linked store.
    auto real = capture("raid:sample", "r2", kNow + 100, {capturedCopy("h1", "kael")});
    EXPECT_THAT([&] { import(real); },
                ThrowsMessage<raid::AccountSnapshotError>(StrEq(std::string(kImportOtherAccountSentence))));
}

// Every refusal, from a store that holds an import of kael (h1, h2) and athel (a1).
TEST_F(CaptureImporter, RefusalsLeaveTheStoreExactlyAsItWas) {
    ASSERT_TRUE(import(capture(kAccount, "r1", kNow,
                               {capturedCopy("h1", "kael"), capturedCopy("h2", "kael"), capturedCopy("a1", "athel")})));
    const auto next = [](std::vector<AccountChampion> copies) { return capture(kAccount, "r2", kNow + 100, std::move(copies)); };
    const auto storeCopies = [](std::vector<raid::SyncedCopy> copies) {
        return [copies](CaptureImporter& t) {
            t.rowOf("athel")->syncedCopiesData = encodeSyncedCopies(copies);
            t.store->save();
        };
    };
    const raid::SyncedCopy a1{0, capturedCopy("a1", "athel"), true};
    const std::string invalidMapping(kImportInvalidMappingSentence);
    const struct {
        const char* name;
        std::function<void(CaptureImporter&)> prepare;
        raid::AccountSnapshot capture;
        std::string sentence;   // empty: the JSON reader's error
    } cases[] = {
        {"invalid capture", {}, next({}), "The account capture is incomplete or empty. Your roster was not changed."},
        {"unknown champion", {}, next({capturedCopy("h1", "kael"), capturedCopy("x1", "nobody")}),
         std::string(kImportUnknownChampionSentence)},
        {"another account", {}, capture("raid:account-b", "r2", kNow + 100, {capturedCopy("h1", "kael")}),
         std::string(kImportOtherAccountSentence)},
        {"an older capture", {}, capture(kAccount, "r0", kNow - 1, {capturedCopy("h1", "kael")}),
         std::string(kImportOlderCaptureSentence)},
        {"a new revision at the same time", {}, capture(kAccount, "r2", kNow, {capturedCopy("h1", "kael")}),
         std::string(kImportOlderCaptureSentence)},
        {"a row linked to another account",
         [](CaptureImporter& t) {
             t.rowOf("athel")->syncAccountID = "raid:account-b";
             t.store->save();
         },
         next({capturedCopy("h1", "kael")}), std::string(kImportRowOtherAccountSentence)},
        {"one copy stored in two rows", storeCopies({{0, capturedCopy("h1", "kael"), true}}), next({capturedCopy("h1", "kael")}),
         invalidMapping},
        {"two copies on one index", storeCopies({a1, {0, capturedCopy("a2", "athel"), true}}), next({capturedCopy("h1", "kael")}),
         invalidMapping},
        {"an index beyond the bound", storeCopies({{10000, capturedCopy("a1", "athel"), true}}),
         next({capturedCopy("h1", "kael")}), invalidMapping},
        {"a negative index", storeCopies({{-1, capturedCopy("a1", "athel"), true}}), next({capturedCopy("h1", "kael")}),
         invalidMapping},
        {"a copy that changed champion", {}, next({capturedCopy("h1", "kael"), capturedCopy("a1", "kael")}),
         std::string(kImportChangedIdentitySentence)},
        {"stored copies that do not decode",
         [](CaptureImporter& t) {
             t.rowOf("athel")->syncedCopiesData = "[{\"copyIndex\": 0}]";
             t.store->save();
         },
         next({capturedCopy("h1", "kael")}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prepare) c.prepare(*this);
        const std::string saved = dump();
        const auto rows = rowValues();
        const auto state = *store->fetch<MacSyncState>().front();
        if (c.sentence.empty())
            EXPECT_THROW(import(c.capture), json::DecodeError);
        else
            EXPECT_THAT([&] { import(c.capture); }, ThrowsMessage<raid::AccountSnapshotError>(StrEq(c.sentence)));
        EXPECT_EQ(dump(), saved);
        EXPECT_EQ(rowValues(), rows);
        EXPECT_EQ(*store->fetch<MacSyncState>().front(), state);
        EXPECT_FALSE(store->hasChanges());
        if (c.prepare) {   // back to the common start
            rowOf("athel")->syncAccountID = kAccount;
            rowOf("athel")->syncedCopiesData = encodeSyncedCopies({a1});
            store->save();
        }
    }
}

TEST_F(CaptureImporter, AFailedSaveRollsTheWholeImportBack) {
    ASSERT_TRUE(import(capture(kAccount, "r1", kNow, {capturedCopy("h1", "kael")})));
    const std::string saved = dump();
    const auto rows = rowValues();
    const auto next = capture(kAccount, "r2", kNow + 100, {capturedCopy("h2", "kael"), capturedCopy("a1", "athel")});
    {
        const auto writer = testing::holdWriteLock(folder / "roster.store");
        EXPECT_THAT([&] { import(next); }, ThrowsMessage<StoreError>(StrEq(std::string(kStoreBusySentence))));
    }
    EXPECT_EQ(dump(), saved);
    EXPECT_EQ(rowValues(), rows) << "the new row and the edits are gone from the context too";
    EXPECT_EQ(store->fetch<MacSyncState>().front()->revision, "r1");
    EXPECT_TRUE(import(next)) << "the same capture is tried again and applies";
    EXPECT_THAT(mappings(*rowOf("kael")), ElementsAre(Mapping{0, "h1", false}, Mapping{1, "h2", true}));
}

// A value the file's own table refuses for its type (the captured copies' column declared as
// numbers by hand) fails the import as the failed save it is, never as a second row for one
// champion, and changes nothing.
TEST_F(CaptureImporter, AValueTheFileRefusesForItsTypeIsPassedOnAsTheStoreSaysIt) {
    ASSERT_TRUE(import(capture(kAccount, "r1", kNow, {capturedCopy("h1", "kael")})));
    {
        auto db = sqlite::Connection::open(folder / "roster.store", 1000);
        auto query = db.prepare("SELECT sql FROM sqlite_schema WHERE name = 'OwnedChampion'");
        query.step();
        std::string schema = query.columnText(0);
        query.reset();
        schema.replace(schema.find("syncedCopiesData BLOB"), 21, "syncedCopiesData INTEGER");
        db.execute("PRAGMA writable_schema = ON");
        db.prepare("UPDATE sqlite_schema SET sql = ?1 WHERE name = 'OwnedChampion'").bindText(1, schema).step();
    }
    store = RosterStore::openInFolder(folder.path(), {.busyTimeoutMilliseconds = 20});
    const std::string saved = dump();
    EXPECT_THAT([&] { import(capture(kAccount, "r2", kNow + 100, {capturedCopy("h1", "kael")})); },
                ThrowsMessage<StoreError>(StrEq(std::string(kStoreSaveSentence))));
    EXPECT_EQ(dump(), saved);
}

// Two programs on one store file, each with the rows it read when it opened: every import
// checks against what the file holds when it runs, never against what its program read.
TEST_F(CaptureImporter, AnImportSeesWhatAnotherProgramImportedJustBefore) {
    const auto other = RosterStore::openInFolder(folder.path(), {.busyTimeoutMilliseconds = 20});
    const auto importElsewhere = [&](const raid::AccountSnapshot& snapshot) {
        return importCapturedRoster(snapshot, *other, catalogue, false, snapshot.capturedAt + 10);
    };
    const auto older = capture(kAccount, "r1", kNow, {capturedCopy("h1", "kael"), capturedCopy("a1", "athel")});
    const auto newer = capture(kAccount, "r2", kNow + 100, {capturedCopy("h1", "kael"), capturedCopy("h2", "kael")});

    // The newer capture imported elsewhere: the older one is refused here, and the newer
    // roster is kept, whole.
    ASSERT_TRUE(importElsewhere(newer));
    const std::string newerRoster = dump();
    EXPECT_THAT([&] { import(older); },
                ThrowsMessage<raid::AccountSnapshotError>(StrEq(std::string(kImportOlderCaptureSentence))));
    EXPECT_EQ(dump(), newerRoster);
    EXPECT_EQ(store->fetch<MacSyncState>().front()->revision, "r2") << "the context took in the file";
    EXPECT_FALSE(import(newer)) << "the same revision imported elsewhere is already here";

    // Rows imported elsewhere are updated here, not added a second time.
    const auto later = capture(kAccount, "r3", kNow + 200,
                               {capturedCopy("h1", "kael"), capturedCopy("h2", "kael"), capturedCopy("g1", "galek")});
    ASSERT_TRUE(import(later));
    ASSERT_TRUE(importElsewhere(capture(kAccount, "r4", kNow + 300, {capturedCopy("g1", "galek"), capturedCopy("e1", "elhain")})));
    ASSERT_TRUE(import(capture(kAccount, "r5", kNow + 400, {capturedCopy("e1", "elhain"), capturedCopy("e2", "elhain")})));
    EXPECT_THAT(mappings(*rowOf("elhain")), ElementsAre(Mapping{0, "e1", true}, Mapping{1, "e2", true}));
    EXPECT_THAT(mappings(*rowOf("kael")), ElementsAre(Mapping{0, "h1", false}, Mapping{1, "h2", false}));
    EXPECT_EQ(store->fetch<OwnedChampion>().size(), 3u);
}

// Fills every copy index of one row, so it takes a few seconds under the sanitizers.
TEST_F(CaptureImporter, ANewCopyBeyondTheLastIndexIsRefusedBeforeWriting) {
    std::vector<raid::SyncedCopy> full;
    for (std::int64_t i = 0; i <= kMaxCopyIndex; ++i)
        full.push_back({i, capturedCopy("old" + std::to_string(i), "elhain"), false});
    auto elhain = std::make_shared<OwnedChampion>(
        OwnedChampion::make("elhain", 6, 60, kNow, false, {}, kMaxCopyIndex + 1, BuildReadiness::usable));
    elhain->syncedCopiesData = encodeSyncedCopies(full);
    store->insert(elhain);
    store->save();
    const std::string saved = dump();

    EXPECT_THAT([&] { import(capture(kAccount, "r1", kNow, {capturedCopy("h1", "kael"), capturedCopy("new", "elhain")})); },
                ThrowsMessage<raid::AccountSnapshotError>(StrEq(std::string(kImportTooManyCopiesSentence))));
    EXPECT_EQ(dump(), saved);
    EXPECT_EQ(store->fetch<OwnedChampion>().size(), 1u) << "no row for kael either";
    EXPECT_TRUE(import(capture(kAccount, "r1", kNow, {capturedCopy("old7", "elhain")}))) << "a returning copy still fits";
}

// A store that holds an import of kael (h1, h2; row 2) and athel (a1; row 1), closed.
struct ImportedStore {
    raid::testing::TemporaryDirectory folder;
    raid::ChampionDataset catalogue = testing::catalogueOf({"kael", "athel"});
    std::filesystem::path file = folder / "roster.store";

    ImportedStore() {
        EXPECT_TRUE(import(capture(kAccount, "r1", kNow,
                                   {capturedCopy("h1", "kael"), capturedCopy("h2", "kael"), capturedCopy("a1", "athel")})));
    }
    // Each import through a store opened for it, as the tool makes them.
    bool import(const raid::AccountSnapshot& snapshot) const {
        const auto store = RosterStore::openInFolder(folder.path());
        return importCapturedRoster(snapshot, *store, catalogue, false, snapshot.capturedAt + 10);
    }
    std::string dump() const { return testing::databaseDump(file); }
    // One row of the dump: every stored value, quoted.
    std::string storedRow(const std::string& table, std::int64_t rowid) const {
        return testing::storedRow(file, table, rowid);
    }
};

// A last-import record with a value that cannot be read leaves the roster readable, but no
// capture can be checked against it: every import, of the recorded revision too, is refused
// with one sentence and the file keeps every byte.
TEST(CaptureImporterOnADamagedStore, AnAccountLinkThatCannotBeReadStopsImportsAndKeepsTheRoster) {
    const struct {
        const char* name;
        std::string sql;
    } cases[] = {
        {"a revision that is null", "UPDATE MacSyncState SET revision = NULL"},
        {"an account id that is a number", "UPDATE MacSyncState SET accountID = 5"},
        {"a capture date that is a text", "UPDATE MacSyncState SET capturedAt = 'yesterday'"},
        {"a capture date that is no date", "UPDATE MacSyncState SET capturedAt = 9e999"},
        {"an account id longer than any", "UPDATE MacSyncState SET accountID = replace(hex(zeroblob(200)), '00', 'ab')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImportedStore store;
        testing::editAnyKind(store.file, "MacSyncState", c.sql);
        const std::string damaged = store.dump();
        EXPECT_EQ(RosterStore::openInFolder(store.folder.path())->fetch<OwnedChampion>().size(), 2u);
        for (const auto& next : {capture(kAccount, "r1", kNow, {capturedCopy("h1", "kael")}),
                                 capture(kAccount, "r2", kNow + 100, {capturedCopy("h1", "kael"), capturedCopy("g1", "athel")})}) {
            EXPECT_THAT([&] { store.import(next); },
                        ThrowsMessage<raid::AccountSnapshotError>(StrEq(std::string(kImportUnreadableLinkSentence))));
        }
        EXPECT_EQ(store.dump(), damaged);
    }
}

// A row whose champion id the catalogue lacks, renamed or not read at all, keeps the captured
// copies it holds and is left as it is. A newer capture of those copies stores them nowhere
// else, and writes no stand-in for the id into the file, so the import after it goes through.
TEST(CaptureImporterOnADamagedStore, ARowOfAChampionTheCatalogueLacksKeepsItsCopiesAndImportsGoOn) {
    const struct {
        const char* name;
        std::string sql;
    } cases[] = {
        {"an id renamed", "UPDATE OwnedChampion SET championId = 'kael_old' WHERE rowid = 2"},
        {"no id", "UPDATE OwnedChampion SET championId = NULL WHERE rowid = 2"},
        {"a number as id", "UPDATE OwnedChampion SET championId = 7 WHERE rowid = 2"},
        {"an id longer than any", "UPDATE OwnedChampion SET championId = replace(hex(zeroblob(200)), '00', 'kk') WHERE rowid = 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImportedStore store;
        testing::editAnyKind(store.file, "OwnedChampion", c.sql);
        const std::string damagedRow = store.storedRow("OwnedChampion", 2);
        ASSERT_FALSE(damagedRow.empty());

        // h1 and h2 again, now under kael's own id, and the new copies h3, then h4.
        ASSERT_TRUE(store.import(capture(kAccount, "r2", kNow + 100,
                                         {capturedCopy("h1", "kael", 5, 50), capturedCopy("h2", "kael"),
                                          capturedCopy("h3", "kael"), capturedCopy("a1", "athel")})));
        ASSERT_TRUE(store.import(capture(kAccount, "r3", kNow + 200,
                                         {capturedCopy("h1", "kael"), capturedCopy("h2", "kael"), capturedCopy("h3", "kael"),
                                          capturedCopy("h4", "kael"), capturedCopy("a1", "athel")})));

        EXPECT_EQ(store.storedRow("OwnedChampion", 2), damagedRow) << "the row is left as it is";
        const auto reopened = RosterStore::openInFolder(store.folder.path());
        std::shared_ptr<OwnedChampion> kael;
        std::map<std::string, int> holders;   // instance id -> rows holding it, as the file holds them
        for (const auto& row : reopened->fetch<OwnedChampion>()) {
            if (row->championId == "kael") kael = row;
            for (const auto& copy : decodeSyncedCopies(row->syncedCopiesData.value())) ++holders[copy.champion.instanceID];
        }
        ASSERT_NE(kael, nullptr) << "kael's new copies have a row of their own";
        EXPECT_THAT(mappings(*kael), ElementsAre(Mapping{0, "h3", true}, Mapping{1, "h4", true}));
        EXPECT_THAT(holders, ElementsAre(std::pair<const std::string, int>{"a1", 1}, std::pair<const std::string, int>{"h1", 1},
                                         std::pair<const std::string, int>{"h2", 1}, std::pair<const std::string, int>{"h3", 1},
                                         std::pair<const std::string, int>{"h4", 1}));
        const std::string dump = store.dump();
        EXPECT_EQ(dump.find("not read>"), std::string::npos);
        EXPECT_EQ(dump.find("6E6F7420726561643E"), std::string::npos);   // the same in bytes
    }
}

// A rating of another kind than a text reads as usable, and an import that updates its row
// writes that reading, never the stand-in it was shown by.
TEST(CaptureImporterOnADamagedStore, ARatingNotReadIsWrittenAsItReads) {
    ImportedStore store;
    testing::editAnyKind(store.file, "OwnedChampion", "UPDATE OwnedChampion SET readinessRawValue = 4 WHERE rowid = 2");
    ASSERT_TRUE(store.import(capture(kAccount, "r2", kNow + 100,
                                     {capturedCopy("h1", "kael"), capturedCopy("h2", "kael"), capturedCopy("h3", "kael")})));
    auto db = sqlite::Connection::open(store.file, 1000);
    EXPECT_EQ(db.queryInt64("SELECT readinessRawValue = 'usable' AND copyCount = 3 FROM OwnedChampion WHERE rowid = 2"), 1);
}

}  // namespace capture_importer_test
}  // namespace vq
