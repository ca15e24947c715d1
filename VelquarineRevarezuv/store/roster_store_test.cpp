/*
 * Exercises RosterStore against real SQLite files in temporary folders, checking both the rows the
 * context hands out and the file's own bytes or dump. Helpers at the top open a store with a 20 ms
 * busy timeout, read a file whole and build a plain roster row. Fixtures then seed a store, and
 * each test damages it through a raw sqlite::Connection or changes it through a second RosterStore
 * on the same file. Damage cases open the store read-write and read-only, then compare the file's
 * bytes with those taken before the open, so any write made while opening shows up. Another
 * program's saves are modelled by that second context saving between this context's reads and
 * saves.
 */
#include "store/roster_store.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>

#include "common/sha256.hpp"
#include "store/stored_rows.hpp"
#include "store/synced_copies_data.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/battle_fixtures.hpp"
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

// Every store opened through this helper gives up on a held write lock after 20 ms rather than the
// default 2000 ms, so busy cases fail quickly with kStoreBusySentence.
std::unique_ptr<RosterStore> openStore(const TemporaryDirectory& folder) {
    return RosterStore::openInFolder(folder.path(), kQuickOptions);
}

// The same path openInFolder builds, spelled out so that raw connections, byte reads and dumps
// reach the file the store opened.
std::filesystem::path storeFile(const TemporaryDirectory& folder) { return folder / "roster.store"; }

// Reads the whole file into a string sized by file_size beforehand. Comparing bytes also catches
// writes that leave every row the same, which a dump of the rows would miss.
std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::filesystem::file_size(file), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Every argument except the id and the rank is fixed, so two calls with the same id and rank build
// equal rows. The damage test relies on this when it compares a reread kael with a fresh
// row("kael").
std::shared_ptr<OwnedChampion> row(std::string championId, std::int64_t rank = 6) {
    return std::make_shared<OwnedChampion>(
        OwnedChampion::make(std::move(championId), rank, 60, 1754000000.25, false, {}, 1, BuildReadiness::usable));
}

// Saves values at the edges of what each column holds: empty texts that are not absent, repeated
// and unknown raw values, fractional and negative dates, a zero copy count and non-ASCII text. The
// reopened store must return them equal field for field, in insertion order.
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
        // One save writes all three tables. The store is destroyed at the end of the block, so the
        // reopened store reads only what reached the file.
        store->save();
    }
    auto reopened = openStore(folder);
    EXPECT_THAT(reopened->fetch<OwnedChampion>(), ElementsAre(Pointee(full), Pointee(plain)));
    EXPECT_THAT(reopened->fetch<MacSyncState>(), ElementsAre(Pointee(state)));
    EXPECT_THAT(reopened->fetch<TeamFeedback>(), ElementsAre(Pointee(feedback)));
    // make() was handed the members as b, a, a, and the local record already holds them sorted
    // with the repeat kept, so the equality checks above compare sorted lists.
    EXPECT_THAT(feedback.memberChampionIDs, ElementsAre("a", "a", "b"));
}

TEST(RosterStore, OpeningLeavesFilesItCannotUseUntouched) {
    // version(v) first lets the store create a current file, then a raw connection sets
    // user_version to v. Only the schema number then differs from a good store; 2 is one past
    // kSchemaVersion.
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
             // A valid SQLite file that holds none of the store's tables is refused as unreadable,
             // not taken over and given the schema.
             sqlite::Connection::open(file, 1000).execute("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep');");
         },
         kStoreUnreadableSentence},
        {"a store that lost a table",
         [](const std::filesystem::path& file) {
             RosterStore::open(file);
             // A file the store created itself and then lost one table is refused even though its
             // user_version is current.
             sqlite::Connection::open(file, 1000).execute("DROP TABLE TeamFeedback");
         },
         kStoreUnreadableSentence},
        {"texts that are not UTF-8",
         [](const std::filesystem::path& file) {
             sqlite::Connection::open(file, 1000).execute("PRAGMA encoding = 'UTF-16le'; CREATE TABLE t (x); DROP TABLE t;");
         },
         kStoreUnreadableSentence},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory folder;
        c.make(storeFile(folder));
        // The bytes are taken after the damage and before the open, so the comparison below sees
        // only what the open itself did.
        const std::string before = fileBytes(storeFile(folder));
        EXPECT_THAT([&] { openStore(folder); }, ThrowsMessage<StoreError>(StrEq(std::string(c.sentence))));
        EXPECT_TRUE(fileBytes(storeFile(folder)) == before) << "the file was changed";
    }

    TemporaryDirectory folder;
    // A folder stands where the store file should be. Only the exception type is checked here, not
    // its sentence.
    std::filesystem::create_directory(storeFile(folder));
    EXPECT_THROW(openStore(folder), StoreError);
}

// The store as the tests below damage it: two roster rows (athel with captured copies), the
// link record, a verdict with its setup and a battle attempt.
struct DamageFixture {
    TemporaryDirectory folder;
    // completedAttempt() is called once and kept, so the verdict record built below and the tests
    // share the same setup.
    raid::TeamBattleEvidence attempt = raid::testing::completedAttempt();

    DamageFixture() {
        auto store = openStore(folder);
        auto athel = row("athel");
        // athel holds one captured copy at index 0, so damage to its syncedCopiesData has
        // something to lose; kael keeps the plain row.
        athel->syncedCopiesData = encodeSyncedCopies({{0, testing::capturedCopy("a1", "athel"), true}});
        store->insert(athel);
        store->insert(row("kael"));
        store->insert(std::make_shared<MacSyncState>(
            MacSyncState{"mac", "raid:account", "Name", "rev-1", 1754000000, 1754000001, false}));
        // The verdict record carries verdict 1 and the attempt record reads back with verdict 0;
        // recordWith() tells the two apart by those numbers.
        store->insert(std::make_shared<TeamFeedback>(TeamFeedback::forVerdict(1, attempt.setup, 1754000002)));
        store->insert(std::make_shared<TeamFeedback>(TeamFeedback::forAttempt(attempt)));
        store->save();
    }
    // `sql` run by another program on the closed store.
    void edit(const std::string& sql) const { sqlite::Connection::open(storeFile(folder), 1000).execute(sql.c_str()); }
    // The same with `table`'s declared types lifted for the edit, as a hand-edited file may hold
    // any value in any column; the schema is put back after it.
    void editAnyKind(const std::string& table, const std::string& sql) const {
        testing::editAnyKind(storeFile(folder), table, sql);
    }
    // Rewrites the CREATE statement that sqlite_schema keeps for `table` through writable_schema.
    // The file then declares other column types while its rows stay as they were, and the store
    // meets the new declaration on its next open.
    void setSchema(const std::string& table, const std::string& sql) const {
        auto db = sqlite::Connection::open(storeFile(folder), 1000);
        db.execute("PRAGMA writable_schema = ON");
        db.prepare("UPDATE sqlite_schema SET sql = ?1 WHERE name = ?2").bindText(1, sql).bindText(2, table).step();
    }
    // Runs one scalar query on a fresh connection, so checks can read lengths and counts straight
    // from the file, apart from anything the store reports.
    std::int64_t query(const std::string& sql) const {
        return sqlite::Connection::open(storeFile(folder), 1000).queryInt64(sql.c_str());
    }
};

// Searches the context's current rows by champion id and returns nullptr when none matches; the
// damage cases use that to show an id that was not read.
std::shared_ptr<OwnedChampion> rowOf(const RosterStore& store, std::string_view championId) {
    for (const auto& r : store.fetch<OwnedChampion>())
        if (r->championId == championId) return r;
    return nullptr;
}

// Returns the first record whose verdict equals `verdict`. With the fixture's records, 1 picks the
// verdict record and 0 the attempt record.
std::shared_ptr<TeamFeedback> recordWith(const RosterStore& store, std::int64_t verdict) {
    for (const auto& r : store.fetch<TeamFeedback>())
        if (r->verdict == verdict) return r;
    return nullptr;
}

// SQL for a text of `bytes` bytes.
std::string textOf(std::size_t bytes, char c = 'x') {
    // hex() of n zero bytes is n pairs of '0', and each pair becomes two copies of c, so the text
    // holds 2n characters. textOf(40000) therefore makes the 80000 characters checked in a later
    // test.
    return "replace(hex(zeroblob(" + std::to_string(bytes) + ")), '00', '" + std::string(2, c) + "')";
}
std::string sqlList(std::size_t count, const std::string& entry) {
    // Builds a quoted SQL literal of a JSON array that repeats `entry` count times. sqlList(2,
    // "spider") gives '["spider","spider"]', and a count of zero gives '[]'. The entry is pasted
    // in unescaped, so it must hold no quote of either kind.
    std::string text = "'[";
    for (std::size_t i = 0; i < count; ++i) text += std::string(i ? "," : "") + "\"" + entry + "\"";
    return text + "]'";
}

// The one value for which the roster has no reading: a copy count past every copy index would
// size loops and lists by a damaged value. The store is not read at all and the file stays as
// it was.
TEST(RosterStore, ACopyCountPastEveryCopyIndexMakesTheStoreUnreadable) {
    // 3000000000000 does not fit a 32-bit int, and 10001 is one past the 10000 copies the next
    // test still accepts. Both the far side and the near side of the limit are refused.
    const struct {
        const char* name;
        std::string sql;
    } cases[] = {
        {"an absurd copy count", "UPDATE OwnedChampion SET copyCount = 3000000000000"},
        {"one copy past the limit", "UPDATE OwnedChampion SET copyCount = 10001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DamageFixture store;
        store.edit(c.sql);
        const std::string before = fileBytes(storeFile(store.folder));
        // A read-only open refuses with the same sentence, so neither mode hands out rows sized by
        // such a count.
        for (const bool readOnly : {false, true}) {
            EXPECT_THAT([&] { RosterStore::openInFolder(store.folder.path(), {.readOnly = readOnly}); },
                        ThrowsMessage<StoreError>(StrEq(std::string(kStoreUnreadableSentence))));
        }
        EXPECT_TRUE(fileBytes(storeFile(store.folder)) == before) << "the file was changed";
    }
}

// Damage the roster gives a reading: the store opens, every other row and record is whole,
// the damaged one reads as its record reads such a value, and the file keeps its bytes.
TEST(RosterStore, DamagedRowsReadAsTheirRecordsReadThem) {
    // Half of a MiB is passed to textOf, whose text is twice that long, giving the 1 MiB texts the
    // cases below name.
    const std::size_t oneMiB = 1 << 20;
    // Expects athel to show no captured copy, no assessments and no champions. Its fingerprint
    // must be the SHA-256 of the stored bytes when the case supplies them, and must never be the
    // manual fingerprint. An empty `bytes` skips the hash check, for values too large to load.
    const auto absentCopies = [](const std::string& bytes) {
        return [bytes](const RosterStore& store) {
            const auto athel = rowOf(store, "athel");
            EXPECT_FALSE(athel->isSyncedCopyPresent(0));
            EXPECT_TRUE(athel->syncedBuilds().assessments.empty());
            EXPECT_TRUE(athel->champions(raid::Champion{}).empty());
            if (!bytes.empty()) {
                EXPECT_EQ(athel->syncedBuilds().fingerprint, raid::sha256Hex(bytes));
            }
            EXPECT_NE(athel->syncedBuilds().fingerprint, kManualFingerprint);
        };
    };
    // A verdict record with an unreadable field leaves the list altogether. Only the attempt
    // record, verdict 0, stays, and its battle record still decodes.
    const auto droppedVerdict = [](const RosterStore& store) {
        EXPECT_EQ(store.fetch<TeamFeedback>().size(), 1u);
        EXPECT_EQ(recordWith(store, 1), nullptr);
        EXPECT_NE(recordWith(store, 0)->battleEvidence(), std::nullopt);
    };
    const auto kaelReads = [](std::function<void(const OwnedChampion&)> check) {
        return [check](const RosterStore& store) {
            const auto kael = rowOf(store, "kael");
            ASSERT_NE(kael, nullptr);
            check(*kael);
        };
    };
    // The row whose champion id was not read: another champion than kael, no catalogue one.
    const auto unknownChampion = [](const RosterStore& store) {
        ASSERT_EQ(rowOf(store, "kael"), nullptr);
        ASSERT_NE(rowOf(store, "athel"), nullptr);
        // Index 1, because kael was inserted second and fetch keeps stored order; rank 6 shows
        // that the rest of the row was still read.
        const auto other = store.fetch<OwnedChampion>()[1];
        EXPECT_THAT(other->championId, ::testing::StartsWith("<"));
        EXPECT_EQ(other->rank, 6);
    };
    const auto linkedElsewhere = [](const RosterStore& store) {
        EXPECT_THAT(rowOf(store, "kael")->syncAccountID, ::testing::Optional(::testing::StartsWith("<")));
    };
    // Both roster rows as the fixture saved them.
    OwnedChampion athel = *row("athel");
    athel.syncedCopiesData = encodeSyncedCopies({{0, testing::capturedCopy("a1", "athel"), true}});
    const OwnedChampion kael = *row("kael");
    // Keeps only the column names of the withheld values, in the order the store reports them.
    const auto withheldNames = [](const std::vector<WithheldValue>& values) {
        std::vector<std::string_view> names;
        for (const auto& value : values) names.push_back(value.column);
        return names;
    };
    // A list or the lock map of kael that is no such JSON value: kael reads as with the column
    // withheld (and `roster list --json` marks it so), athel is whole.
    const auto kaelWithholds = [&](std::string_view column, std::function<void(const OwnedChampion&)> check) {
        return [=](const RosterStore& store) {
            const auto read = rowOf(store, "kael");
            ASSERT_NE(read, nullptr);
            check(*read);
            EXPECT_THAT(withheldNames(store.withheldValues(*read)), ElementsAre(column));
            // athel must still equal the fixture's own row, so damage in kael reaches no other
            // row.
            EXPECT_EQ(*rowOf(store, "athel"), athel);
        };
    };
    // A last-import record with a value that cannot be read: the record reads without it, and
    // the roster is whole (only an import is refused; see the importer's tests).
    const auto linkWithholds = [&](std::string_view column) {
        return [=](const RosterStore& store) {
            const auto record = store.fetch<MacSyncState>().front();
            EXPECT_THAT(withheldNames(store.withheldValues(*record)), ElementsAre(column));
            EXPECT_EQ(*rowOf(store, "athel"), athel);
            EXPECT_EQ(*rowOf(store, "kael"), kael);
        };
    };
    const struct {
        const char* name;
        std::string sql;
        std::function<void(const RosterStore&)> reads;
        const char* anyKindIn = nullptr;   // the table whose types the edit lifts
    } cases[] = {
        {"the most copies a row holds", "UPDATE OwnedChampion SET copyCount = 10000",
         [](const RosterStore& store) { EXPECT_EQ(rowOf(store, "kael")->instanceIDs().size(), 10000u); }},
        {"a count below one reads as one copy", "UPDATE OwnedChampion SET copyCount = -3",
         [](const RosterStore& store) { EXPECT_EQ(rowOf(store, "kael")->instanceIDs().size(), 1u); }},
        {"unknown contents are kept", R"(UPDATE OwnedChampion SET unavailableContentRawValues = '["old_content","hydra"]')",
         [](const RosterStore& store) { EXPECT_TRUE(rowOf(store, "kael")->isUnavailableFor(raid::GameContent::hydra)); }},
        // A locked copy that is no copy of the row: the content stays locked, with no copy.
        {"a locked copy beyond every copy index",
         R"(UPDATE OwnedChampion SET lockedContentRawValues = '["hydra"]', lockedCopyIndicesByContent = '{"hydra":10000}')",
         kaelReads([](const OwnedChampion& kael) {
             // The content stays locked even though index 10000 names no copy of a one-copy row;
             // only the locked copy is dropped.
             EXPECT_TRUE(kael.plannerEntry(raid::GameContent::hydra).isLocked);
             EXPECT_EQ(kael.plannerEntry(raid::GameContent::hydra).lockedInstanceID, std::nullopt);
         })},
        {"a negative locked copy", R"(UPDATE OwnedChampion SET lockedCopyIndicesByContent = '{"hydra":-1}')",
         kaelReads([](const OwnedChampion& kael) {
             // The negative index is kept in the stored map as read, while the planner entry
             // resolves it to no copy at all.
             EXPECT_EQ(kael.lockedCopyIndicesByContent.at("hydra"), -1);
             EXPECT_EQ(kael.plannerEntry(raid::GameContent::hydra).lockedInstanceID, std::nullopt);
         })},
        {"a content longer than any raw value",
         "UPDATE OwnedChampion SET lockedContentRawValues = '[\"hydra\",\"' || " + textOf(65) + " || '\"]'",
         kaelReads([](const OwnedChampion& kael) {
             // Both entries are kept, the overlong one included, and hydra still reads as locked.
             EXPECT_EQ(kael.lockedContentRawValues.size(), 2u);
             EXPECT_TRUE(kael.isLockedFor(raid::GameContent::hydra));
         })},
        {"a content list longer than any", "UPDATE OwnedChampion SET unavailableContentRawValues = " + sqlList(65, "spider"),
         kaelReads([](const OwnedChampion& kael) { EXPECT_TRUE(kael.isUnavailableFor(raid::GameContent::spider)); })},
        {"a content list past its length",
         "UPDATE OwnedChampion SET lockedContentRawValues = " + textOf(kMaxContentListBytes / 2 + 1),
         kaelReads([](const OwnedChampion& kael) { EXPECT_TRUE(kael.lockedContentRawValues.empty()); })},
        {"a rating for every copy index and one more",
         "UPDATE OwnedChampion SET copyCount = 3, readinessRawValue = 'elite', extraCopyReadinessRawValues = " +
             sqlList(10000, "unbuilt"),
         kaelReads([](const OwnedChampion& kael) {
             // copyCount 3 limits the ratings to three copies. The first comes from
             // readinessRawValue, the 10000-entry list is not used, and copies two and three fall
             // back to the first copy's elite.
             EXPECT_THAT(kael.storedReadinessByCopy(),
                         ElementsAre(BuildReadiness::elite, BuildReadiness::elite, BuildReadiness::elite));
         })},
        {"ratings past their length",
         "UPDATE OwnedChampion SET copyCount = 2, readinessRawValue = 'strong', extraCopyReadinessRawValues = " +
             textOf(kMaxExtraReadinessBytes / 2 + 1),
         kaelReads([](const OwnedChampion& kael) { EXPECT_EQ(kael.storedReadiness(1), BuildReadiness::strong); })},
        {"a champion id longer than any", "UPDATE OwnedChampion SET championId = " + textOf(129) + " WHERE championId = 'kael'",
         unknownChampion},
        {"an account link longer than a capture's",
         "UPDATE OwnedChampion SET syncAccountID = " + textOf(129) + " WHERE championId = 'kael'", linkedElsewhere},
        {"a revision longer than a capture's",
         "UPDATE OwnedChampion SET syncRevision = " + textOf(129) + " WHERE championId = 'kael'",
         kaelReads([](const OwnedChampion& kael) { EXPECT_NE(kael.syncRevision, std::nullopt); })},
        {"captured copies that are not UTF-8", "UPDATE OwnedChampion SET syncedCopiesData = X'FFFE00'",
         absentCopies(std::string("\xFF\xFE\0", 3))},
        {"captured copies that are no copies",
         R"(UPDATE OwnedChampion SET syncedCopiesData = CAST('[{"copyIndex":0}]' AS BLOB))",
         absentCopies(R"([{"copyIndex":0}])")},
        {"captured copies larger than any row",
         "UPDATE OwnedChampion SET syncedCopiesData = zeroblob(" + std::to_string(kMaxSyncedCopiesBytes + 1) +
             ") WHERE championId = 'athel'",
         absentCopies("")},
        {"captured copies listing more copies than a row has",
         "UPDATE OwnedChampion SET syncedCopiesData = CAST('[' || replace(hex(zeroblob(10000)), '00', '{},') || '{}]' AS BLOB) "
         "WHERE championId = 'athel'",
         absentCopies("")},
        {"captured copies holding more values than any row",
         "UPDATE OwnedChampion SET syncedCopiesData = CAST('[' || replace(hex(zeroblob(" +
             std::to_string(kMaxSyncedCopiesValues * 3 / 2) + ")), '000', '{},') || '{}]' AS BLOB) WHERE championId = 'athel'",
         absentCopies("")},
        {"a readiness text of 1 MiB",
         "UPDATE OwnedChampion SET readinessRawValue = " + textOf(oneMiB / 2) + " WHERE championId = 'kael'",
         [](const RosterStore& store) { EXPECT_EQ(rowOf(store, "kael")->storedReadiness(0), BuildReadiness::usable); }},
        {"an extra rating of 1 MiB",
         "UPDATE OwnedChampion SET copyCount = 2, readinessRawValue = 'elite', extraCopyReadinessRawValues = '[\"' || " +
             textOf(oneMiB / 2) + " || '\"]'",
         [](const RosterStore& store) { EXPECT_EQ(rowOf(store, "kael")->storedReadiness(1), BuildReadiness::elite); }},
        {"a battle record of 5 MiB", "UPDATE TeamFeedback SET battleEvidenceData = zeroblob(5242880) WHERE verdict = 0",
         [](const RosterStore& store) {
             // The 5 MiB record stays in the list with its bytes field present but not loaded, so
             // battleEvidence() gives none.
             EXPECT_EQ(store.fetch<TeamFeedback>().size(), 2u);
             ASSERT_TRUE(recordWith(store, 0)->battleEvidenceData);
             EXPECT_EQ(recordWith(store, 0)->battleEvidence(), std::nullopt);
         }},
        {"a battle record that does not decode", "UPDATE TeamFeedback SET battleEvidenceData = X'FFFE00' WHERE verdict = 0",
         [](const RosterStore& store) { EXPECT_EQ(recordWith(store, 0)->battleEvidence(), std::nullopt); }},
        {"a setup larger than a battle record", "UPDATE TeamFeedback SET setupData = zeroblob(4194305) WHERE verdict = 1",
         [](const RosterStore& store) {
             // Found by its own fingerprint, never by a verdict fingerprint through its setup.
             const auto verdict = recordWith(store, 1);
             EXPECT_TRUE(verdict->matches(verdict->setupFingerprint, std::nullopt));
             EXPECT_FALSE(verdict->matches(std::nullopt, raid::testing::completedAttempt().setup.verdictFingerprint()));
         }},
        {"a verdict of 7", "UPDATE TeamFeedback SET verdict = 7 WHERE verdict = 1", droppedVerdict},
        {"seven members", R"(UPDATE TeamFeedback SET memberChampionIDs = '["a","a","b","c","d","e","f"]' WHERE verdict = 1)",
         droppedVerdict},
        {"members that are no list", "UPDATE TeamFeedback SET memberChampionIDs = '{}' WHERE verdict = 1", droppedVerdict},
        {"members of 8 MB", "UPDATE TeamFeedback SET memberChampionIDs = " + textOf(4000000) + " WHERE verdict = 1",
         droppedVerdict},
        {"a date that is no date", "UPDATE TeamFeedback SET recordedAt = 9e999 WHERE verdict = 1", droppedVerdict},
        {"a content longer than any raw value", "UPDATE TeamFeedback SET contentRawValue = " + textOf(33) + " WHERE verdict = 1",
         droppedVerdict},
        {"a fingerprint longer than any", "UPDATE TeamFeedback SET setupFingerprint = " + textOf(129) + " WHERE verdict = 1",
         droppedVerdict},
        // A value of another kind than its column holds reads as that column's damaged value,
        // whatever its size, without being loaded.
        {"a number as a champion id", "UPDATE OwnedChampion SET championId = 7 WHERE championId = 'kael'", unknownChampion,
         "OwnedChampion"},
        {"no champion id", "UPDATE OwnedChampion SET championId = NULL WHERE championId = 'kael'", unknownChampion,
         "OwnedChampion"},
        {"a number as a rating", "UPDATE OwnedChampion SET readinessRawValue = 4 WHERE championId = 'kael'",
         kaelReads([](const OwnedChampion& kael) { EXPECT_EQ(kael.storedReadiness(0), BuildReadiness::usable); }),
         "OwnedChampion"},
        {"bytes as an account link", "UPDATE OwnedChampion SET syncAccountID = X'00' WHERE championId = 'kael'",
         linkedElsewhere, "OwnedChampion"},
        {"a number as a list", "UPDATE OwnedChampion SET unavailableContentRawValues = 1.5 WHERE championId = 'kael'",
         kaelReads([](const OwnedChampion& kael) { EXPECT_TRUE(kael.unavailableContentRawValues.empty()); }),
         "OwnedChampion"},
        {"a text of 8 MB as a level", "UPDATE OwnedChampion SET level = " + textOf(8000000) + " WHERE championId = 'kael'",
         kaelReads([](const OwnedChampion& kael) { EXPECT_EQ(kael.level, std::nullopt); }), "OwnedChampion"},
        {"a fraction as a copy count", "UPDATE OwnedChampion SET copyCount = 2.5 WHERE championId = 'kael'",
         kaelReads([](const OwnedChampion& kael) { EXPECT_EQ(kael.instanceIDs().size(), 1u); }), "OwnedChampion"},
        // A date's column loads what it reads: a long value is stopped before it takes memory.
        {"bytes of 8 MB as a date added", "UPDATE OwnedChampion SET addedAt = zeroblob(8000000) WHERE championId = 'kael'",
         kaelReads([](const OwnedChampion& kael) { EXPECT_EQ(kael.addedAt, 0); }), "OwnedChampion"},
        {"a text as a date added", "UPDATE OwnedChampion SET addedAt = 'yesterday' WHERE championId = 'kael'",
         kaelReads([](const OwnedChampion& kael) { EXPECT_EQ(kael.addedAt, 0); }), "OwnedChampion"},
        {"an integer as a date added is that date", "UPDATE OwnedChampion SET addedAt = 1754000000 WHERE championId = 'kael'",
         kaelReads([](const OwnedChampion& kael) { EXPECT_EQ(kael.addedAt, 1754000000.0); }), "OwnedChampion"},
        // Measured by its length in characters, the text would pass as two bytes.
        {"captured copies as a text of 8 MB with a NUL at byte 1",
         "UPDATE OwnedChampion SET syncedCopiesData = CAST(X'5B00' || zeroblob(8000000) AS TEXT) WHERE championId = 'athel'",
         absentCopies(""), "OwnedChampion"},
        {"a text as a verdict", "UPDATE TeamFeedback SET verdict = 'good' WHERE verdict = 1", droppedVerdict, "TeamFeedback"},
        // A list or the lock map that is no such JSON value, whatever is wrong with it, reads as
        // it does withheld: an entry of another kind or shape, another container, no JSON.
        {"a rating that is a number",
         "UPDATE OwnedChampion SET copyCount = 2, readinessRawValue = 'elite', extraCopyReadinessRawValues = '[1]' "
         "WHERE championId = 'kael'",
         kaelWithholds("extraCopyReadinessRawValues", [](const OwnedChampion& kael) {
             // copyCount 2 gives two ratings. With the extra list withheld, the second copy takes
             // the first copy's elite.
             EXPECT_THAT(kael.storedReadinessByCopy(), ElementsAre(BuildReadiness::elite, BuildReadiness::elite));
         })},
        {"a locked copy that is null",
         R"(UPDATE OwnedChampion SET lockedContentRawValues = '["clan_boss"]', lockedCopyIndicesByContent = '{"clan_boss":null}' )"
         "WHERE championId = 'kael'",
         kaelWithholds("lockedCopyIndicesByContent", [](const OwnedChampion& kael) {
             // The null locked copy is withheld, yet clan_boss is still listed as locked, with no
             // copy behind it.
             EXPECT_TRUE(kael.plannerEntry(raid::GameContent::clanBoss).isLocked);
             EXPECT_EQ(kael.plannerEntry(raid::GameContent::clanBoss).lockedInstanceID, std::nullopt);
         })},
        {"a lock map that is a list", "UPDATE OwnedChampion SET lockedCopyIndicesByContent = '[]' WHERE championId = 'kael'",
         kaelWithholds("lockedCopyIndicesByContent",
                       [](const OwnedChampion& kael) { EXPECT_TRUE(kael.lockedCopyIndicesByContent.empty()); })},
        {"a lock map of numbers", "UPDATE OwnedChampion SET lockedCopyIndicesByContent = '[1]' WHERE championId = 'kael'",
         kaelWithholds("lockedCopyIndicesByContent",
                       [](const OwnedChampion& kael) { EXPECT_TRUE(kael.lockedCopyIndicesByContent.empty()); })},
        {"a content that is a list",
         R"(UPDATE OwnedChampion SET lockedContentRawValues = '[["clan_boss"]]' WHERE championId = 'kael')",
         kaelWithholds("lockedContentRawValues", [](const OwnedChampion& kael) {
             // A nested list is no content raw value, so clan_boss does not read as locked.
             EXPECT_FALSE(kael.isLockedFor(raid::GameContent::clanBoss));
         })},
        {"a content list that is a text",
         R"(UPDATE OwnedChampion SET lockedContentRawValues = '"hydra"' WHERE championId = 'kael')",
         kaelWithholds("lockedContentRawValues",
                       [](const OwnedChampion& kael) { EXPECT_FALSE(kael.isLockedFor(raid::GameContent::hydra)); })},
        {"a content list that is no JSON",
         "UPDATE OwnedChampion SET unavailableContentRawValues = 'nan' WHERE championId = 'kael'",
         kaelWithholds("unavailableContentRawValues",
                       [](const OwnedChampion& kael) { EXPECT_TRUE(kael.unavailableContentRawValues.empty()); })},
        // Only the importer reads the last-import record.
        {"a revision that is null", "UPDATE MacSyncState SET revision = NULL", linkWithholds("revision"), "MacSyncState"},
        {"an account id that is a number", "UPDATE MacSyncState SET accountID = 5", linkWithholds("accountID"),
         "MacSyncState"},
        {"a sample flag that is a text", "UPDATE MacSyncState SET isSample = 'no'", linkWithholds("isSample"),
         "MacSyncState"},
        {"a capture date of 8 MB", "UPDATE MacSyncState SET capturedAt = " + textOf(4000000), linkWithholds("capturedAt"),
         "MacSyncState"},
        {"a capture date that is no date", "UPDATE MacSyncState SET capturedAt = -9e999", linkWithholds("capturedAt")},
        {"a link record id longer than any", "UPDATE MacSyncState SET id = " + textOf(129), linkWithholds("id")},
        {"an account id longer than a capture's", "UPDATE MacSyncState SET accountID = " + textOf(129),
         linkWithholds("accountID")},
        {"an account name of 8 MB", "UPDATE MacSyncState SET accountName = " + textOf(4000000),
         linkWithholds("accountName")},
    };
    // Each case starts from a fresh fixture, so damage from one case never carries into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DamageFixture fixture;
        // anyKindIn names the table whose declared types must be lifted for a value the table
        // would refuse; every other case edits with plain SQL.
        if (c.anyKindIn)
            fixture.editAnyKind(c.anyKindIn, c.sql);
        else
            fixture.edit(c.sql);
        const std::string before = fileBytes(storeFile(fixture.folder));
        // Even opened read-write, the store must leave the damaged file's bytes alone when nothing
        // is saved.
        for (const bool readOnly : {false, true}) {
            SCOPED_TRACE(readOnly ? "read only" : "read and write");
            const auto store = RosterStore::openInFolder(fixture.folder.path(), {.readOnly = readOnly});
            // Whatever the damage, both roster rows and the link record are still in the context
            // before the case's own checks run.
            EXPECT_EQ(store->fetch<OwnedChampion>().size(), 2u);
            EXPECT_EQ(store->fetch<MacSyncState>().size(), 1u);
            c.reads(*store);
        }
        EXPECT_TRUE(fileBytes(storeFile(fixture.folder)) == before) << "the file was changed";
    }
}

// Values too long to read stay in the file while other fields of their rows are saved, until
// an edit replaces them; a record that drops out is never written.
TEST(RosterStore, ValuesLeftInTheFileStayThroughSavesOfTheirRows) {
    DamageFixture fixture;
    // One byte past kMaxSyncedCopiesBytes, so athel's captured copies are too large to load and
    // stay in the file.
    const std::int64_t copies = static_cast<std::int64_t>(kMaxSyncedCopiesBytes) + 1;
    // athel's readiness becomes 80000 characters, both records get 4194305-byte fields, and a
    // verdict-7 record is added that drops out when read.
    fixture.edit("UPDATE OwnedChampion SET readinessRawValue = " + textOf(40000) + ", syncedCopiesData = zeroblob(" +
                 std::to_string(copies) + ") WHERE championId = 'athel';"
                 "UPDATE TeamFeedback SET setupData = zeroblob(4194305) WHERE verdict = 1;"
                 "UPDATE TeamFeedback SET battleEvidenceData = zeroblob(4194305) WHERE verdict = 0;"
                 "INSERT INTO TeamFeedback VALUES ('hydra', '[\"a\"]', 7, 0, NULL, NULL, NULL);");
    {
        auto store = openStore(fixture.folder);
        rowOf(*store, "athel")->isPreferred = true;
        // setLocked edits the same field group as the ratings, yet the long readiness text must
        // stay, since only an edit of that field itself replaces it.
        rowOf(*store, "athel")->setLocked(true, raid::GameContent::hydra, 0);   // the ratings' group
        // Editing the verdict of the record whose setup was withheld must save the new verdict and
        // keep the 4194305-byte setup as stored.
        recordWith(*store, 1)->verdict = -1;
        store->save();
    }
    EXPECT_EQ(fixture.query("SELECT length(readinessRawValue) FROM OwnedChampion WHERE championId = 'athel'"), 80000);
    // WHERE isPreferred finds athel by the flag just saved, which proves the save went through and
    // the copies kept their length.
    EXPECT_EQ(fixture.query("SELECT length(syncedCopiesData) FROM OwnedChampion WHERE isPreferred"), copies);
    EXPECT_EQ(fixture.query("SELECT length(setupData) FROM TeamFeedback WHERE verdict = -1"), 4194305);
    EXPECT_EQ(fixture.query("SELECT length(battleEvidenceData) FROM TeamFeedback WHERE verdict = 0"), 4194305);
    // The verdict-7 record never entered the context, so the save neither rewrote it nor removed
    // it.
    EXPECT_EQ(fixture.query("SELECT count(*) FROM TeamFeedback WHERE verdict = 7"), 1);

    auto store = openStore(fixture.folder);
    EXPECT_TRUE(rowOf(*store, "athel")->isLockedFor(raid::GameContent::hydra));
    // Only now is the long field itself edited, so this save replaces the 80000-character text
    // with 'strong'.
    rowOf(*store, "athel")->setFirstCopyReadiness(BuildReadiness::strong);
    store->save();
    EXPECT_EQ(fixture.query("SELECT readinessRawValue = 'strong' FROM OwnedChampion WHERE championId = 'athel'"), 1);
    EXPECT_EQ(rowOf(*openStore(fixture.folder), "athel")->storedReadiness(0), BuildReadiness::strong);
}

// A value of another kind than its column's is not loaded either, and the store says which
// values it left in the file. The file's own table refuses any row that holds one, so the first
// save of its row writes what it reads as, which then reads the same.
TEST(RosterStore, AValueOfAnotherKindIsWrittenAsItReadsByTheNextSaveOfItsRow) {
    DamageFixture fixture;
    // Gives kael a 4-byte text for its rank, an integer for a list column and 2 bytes for its
    // account link, each of another kind than its column declares.
    fixture.editAnyKind("OwnedChampion", "UPDATE OwnedChampion SET rank = 'high', lockedContentRawValues = 5, "
                                         "syncAccountID = X'0102' WHERE championId = 'kael'");
    const auto kinds = [&] {
        auto db = sqlite::Connection::open(storeFile(fixture.folder), 1000);
        auto query = db.prepare("SELECT typeof(rank) || ',' || typeof(lockedContentRawValues) || ',' || "
                                "typeof(syncAccountID) FROM OwnedChampion WHERE rowid = 2");
        query.step();
        return query.columnText(0);
    };
    {
        auto store = openStore(fixture.folder);
        const auto kael = store->fetch<OwnedChampion>()[1];
        const auto withheld = store->withheldValues(*kael);
        ASSERT_EQ(withheld.size(), 3u);
        // Withheld values come in column order. Text and blob values carry their length in bytes;
        // the integer carries none.
        EXPECT_EQ(withheld[0], (WithheldValue{"rank", "text", 4}));
        EXPECT_EQ(withheld[1], (WithheldValue{"lockedContentRawValues", "integer", std::nullopt}));
        EXPECT_EQ(withheld[2], (WithheldValue{"syncAccountID", "blob", 2}));
        EXPECT_TRUE(store->withheldValues(*rowOf(*store, "athel")).empty());
        // Opening and reading alone leave all three values of another kind in the file.
        EXPECT_EQ(kinds(), "text,integer,blob");

        // An edit to an unrelated field is enough: the save rewrites the whole row and replaces
        // each value of another kind with what it read as.
        kael->isPreferred = true;
        store->save();
        // rank now holds an integer (0, as read back below), the list column holds text, and the
        // link is text.
        EXPECT_EQ(kinds(), "integer,text,text");
        EXPECT_TRUE(store->withheldValues(*kael).empty());
    }
    const auto kael = openStore(fixture.folder)->fetch<OwnedChampion>()[1];
    EXPECT_EQ(kael->rank, 0);
    EXPECT_TRUE(kael->isPreferred);
    EXPECT_TRUE(kael->lockedContentRawValues.empty());
    // The account link reads back equal to withheldStandIn(StoredKind::blob, 2), the value it read
    // as before the save.
    EXPECT_EQ(kael->syncAccountID, withheldStandIn(StoredKind::blob, 2));
}

// A value the file's own schema refuses for its type (a column type edited by hand) fails the
// save as the failed save it is: only a second row for one champion says so.
TEST(RosterStore, AValueTheFileRefusesForItsTypeIsNoSecondRowForAChampion) {
    DamageFixture fixture;
    std::string schema = [&] {
        auto db = sqlite::Connection::open(storeFile(fixture.folder), 1000);
        auto query = db.prepare("SELECT sql FROM sqlite_schema WHERE name = 'OwnedChampion'");
        query.step();
        return query.columnText(0);
    }();
    // 21 is the length of "syncedCopiesData BLOB", so exactly that declaration becomes INTEGER in
    // the stored CREATE statement.
    schema.replace(schema.find("syncedCopiesData BLOB"), 21, "syncedCopiesData INTEGER");
    fixture.setSchema("OwnedChampion", schema);

    auto store = openStore(fixture.folder);
    // The file refuses a text in the column it now declares INTEGER, and the expected sentence is
    // the general save failure, not the duplicate-champion one.
    rowOf(*store, "kael")->syncedCopiesData = "[]";
    EXPECT_THAT([&] { store->save(); }, ThrowsMessage<StoreError>(StrEq(std::string(kStoreSaveSentence))));
}

// The export of an attempt too large to be read with the list streams it from the file.
TEST(RosterStore, AnAttemptTooLargeToReadIsWrittenWholeFromTheFile) {
    DamageFixture fixture;
    // Random bytes, one past 5 MiB, so comparing the bytes catches any piece that is lost,
    // repeated or written out of order.
    fixture.edit("UPDATE TeamFeedback SET battleEvidenceData = randomblob(5242881) WHERE verdict = 0");
    const std::string stored = [&] {
        auto db = sqlite::Connection::open(storeFile(fixture.folder), 1000);
        auto query = db.prepare("SELECT battleEvidenceData FROM TeamFeedback WHERE verdict = 0");
        query.step();
        return query.columnBlob(0);
    }();
    for (const bool readOnly : {false, true}) {
        const auto store = RosterStore::openInFolder(fixture.folder.path(), {.readOnly = readOnly});
        const auto attempt = recordWith(*store, 0);
        // The list holds fewer than 100 bytes in place of the record's bytes.
        EXPECT_LT(attempt->battleEvidenceData->size(), 100u);   // not held with the list
        std::string written;
        std::size_t pieces = 0;
        // attemptBytes returns a function that takes a writer; calling it at once streams the
        // stored bytes, and in more than one piece.
        store->attemptBytes(*attempt)([&](std::string_view piece) {
            written += piece;
            ++pieces;
        });
        EXPECT_TRUE(written == stored);
        EXPECT_GT(pieces, 1u);
    }

    // Another program replaced it since: nothing of the other record is written.
    const auto store = openStore(fixture.folder);
    const auto attempt = recordWith(*store, 0);
    // The function is taken before the file changes and called after, so the stream meets bytes
    // other than those the record was read with.
    const auto bytes = store->attemptBytes(*attempt);
    fixture.edit("UPDATE TeamFeedback SET battleEvidenceData = zeroblob(5000000) WHERE verdict = 0");
    std::string written;
    // The replacement keeps the same row and verdict, yet the stream refuses it as unreadable
    // before any piece reaches the writer.
    EXPECT_THAT([&] { bytes([&](std::string_view piece) { written += piece; }); },
                ThrowsMessage<StoreError>(StrEq(std::string(kStoreUnreadableSentence))));
    EXPECT_TRUE(written.empty());
}

// The same damage saved by another program while the store is open: a roster row the store
// cannot read refuses the next look and the rows keep what they held; a damaged record leaves
// the lists.
TEST(RosterStore, ARefreshThatMeetsADamagedRowKeepsTheRowsItHad) {
    DamageFixture fixture;
    auto store = openStore(fixture.folder);
    // This damage has a reading: the verdict-7 record simply leaves the list, and refresh reports
    // a change.
    fixture.edit("UPDATE TeamFeedback SET verdict = 7 WHERE verdict = 1");
    EXPECT_TRUE(store->refresh());
    EXPECT_EQ(store->fetch<TeamFeedback>().size(), 1u);
    EXPECT_EQ(recordWith(*store, 7), nullptr);

    // This damage has no reading: refresh throws, and the context keeps the rows it held, athel
    // still at one copy.
    fixture.edit("UPDATE OwnedChampion SET copyCount = 3000000000000");
    EXPECT_THAT([&] { store->refresh(); }, ThrowsMessage<StoreError>(StrEq(std::string(kStoreUnreadableSentence))));
    EXPECT_EQ(rowOf(*store, "athel")->copyCount, 1);
}

// Handing a file to another user (nobody, 65534) takes root.
TEST(RosterStore, AStoreOrFolderOfAnotherUserIsNotOpened) {
    // Only root can chown to another user, so the test skips itself otherwise.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand a folder to another user";
    const struct {
        const char* name;
        std::function<std::filesystem::path(const std::filesystem::path& made)> place;   // gives the folder to open
    } cases[] = {
        {"another user's folder", [](const auto& made) { EXPECT_EQ(::chown(made.c_str(), 65534, 65534), 0); return made; }},
        {"a link to another user's folder",
         [](const auto& made) {
             EXPECT_EQ(::chown(made.c_str(), 65534, 65534), 0);
             // The link itself belongs to the caller; the open follows it to a folder owned by
             // 65534 and still refuses.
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
            // The store is created and saved as the caller before ownership changes, so each case
            // starts from a real saved store.
            auto store = RosterStore::openInFolder(made);
            store->insert(row("athel"));
            store->save();
        }
        const std::filesystem::path folder = c.place(made);
        // The bytes are read from the real folder, not through the link, and must match after both
        // refused opens.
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
    // An empty file, not an absent one: it is taken as a new store and given the schema.
    std::ofstream(storeFile(folder)).close();
    EXPECT_TRUE(openStore(folder)->fetch<OwnedChampion>().empty());
    auto db = sqlite::Connection::open(storeFile(folder), 1000);
    EXPECT_EQ(db.queryInt64("PRAGMA user_version"), RosterStore::kSchemaVersion);
    auto mode = db.prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.step());
    // WAL journal mode persists in the file itself, so a fresh raw connection reads it back as
    // "wal".
    EXPECT_EQ(mode.columnText(0), "wal");
}

// A store with two saved rows ("kael" rank 6, "athel" rank 6) and a last-import record.
struct SavedStore {
    TemporaryDirectory folder;
    std::unique_ptr<RosterStore> store = openStore(folder);
    std::shared_ptr<OwnedChampion> kael = row("kael"), athel = row("athel");
    // A default-constructed link record; after the rollback below its revision must read "" again.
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
        // holdWriteLock keeps a second connection's write lock for this block, so the save waits
        // out the 20 ms timeout and fails busy.
        auto writer = holdWriteLock(storeFile(s.folder));
        EXPECT_THAT([&] { s.store->save(); }, ThrowsMessage<StoreError>(StrEq(std::string(kStoreBusySentence))));
    }
    // The dump shows that none of the edit, removal or insertion reached the file.
    EXPECT_EQ(databaseDump(storeFile(s.folder)), saved);
    EXPECT_TRUE(s.store->hasChanges()) << "a failed save keeps the changes until the caller rolls back";

    s.store->rollback();
    EXPECT_FALSE(s.store->hasChanges());
    EXPECT_EQ(*s.kael, kaelBefore) << "edited in place, restored in place";
    // The removed athel comes back as the same object and galek leaves; the order is the stored
    // order.
    EXPECT_THAT(s.store->fetch<OwnedChampion>(), ElementsAre(s.kael, s.athel));
    EXPECT_EQ(s.state->revision, "");

    // The next save writes only what is asked then, never the refused changes.
    s.athel->isPreferred = true;
    s.store->save();
    auto reopened = openStore(s.folder);
    const auto rows = reopened->fetch<OwnedChampion>();
    ASSERT_EQ(rows.size(), 2u);
    // kael still matches its state before change(), so the rolled-back rank and lock did not come
    // back with this save.
    EXPECT_EQ(*rows[0], kaelBefore);
    EXPECT_TRUE(rows[1]->isPreferred);
}

TEST(RosterStore, ASecondRowForOneChampionFailsTheWholeSave) {
    SavedStore s;
    const std::string saved = databaseDump(storeFile(s.folder));
    s.change();
    // kael already has a row, so this insertion makes a second row for one champion, and the whole
    // transaction, change() included, is refused.
    s.store->insert(row("kael", 2));
    EXPECT_THAT([&] { s.store->save(); },
                ThrowsMessage<StoreError>(StrEq(std::string(kStoreDuplicateChampionSentence))));
    EXPECT_EQ(databaseDump(storeFile(s.folder)), saved) << "the edits and removal before it are undone too";
    s.store->rollback();
    // Rollback drops both insertions and brings athel back, leaving the two saved rows.
    EXPECT_EQ(s.store->fetch<OwnedChampion>().size(), 2u);
}

TEST(RosterStore, ARemovedChampionCanComeBackInTheSameSave) {
    SavedStore s;
    // The snapshot takes kael's fields before the removal; restore puts a row with those fields
    // back into the same context.
    const auto snapshot = OwnedChampionSnapshot::of(*s.kael);
    s.store->remove(s.kael);
    const auto restored = snapshot.restore(*s.store);
    // A removal and a re-insertion of one champion go through in one save without tripping the
    // duplicate-champion check.
    s.store->save();
    const auto rows = openStore(s.folder)->fetch<OwnedChampion>();
    ASSERT_EQ(rows.size(), 2u);
    // The restored row is stored after athel, as a newly inserted row is.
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
        // One call for the save and one for the rollback.
        EXPECT_EQ(calls, 2);
        // rank 1 was saved, so the rollback restores it in place.
        EXPECT_EQ(s.kael->rank, 1);
        // An edit announced is heard and stays unsaved; within a writing scope, heard at its end.
        s.kael->rank = 3;
        s.store->announceEdits();
        EXPECT_EQ(calls, 3);
        EXPECT_TRUE(s.store->hasChanges());
        // A fresh store still reads rank 1, so announceEdits wrote nothing.
        EXPECT_EQ(openStore(s.folder)->fetch<OwnedChampion>().front()->rank, 1);
        {
            auto writing = s.store->beginWriting();
            s.store->announceEdits();
            EXPECT_EQ(calls, 3);
        }
        // Ending the scope without a save delivers the held announcement once.
        EXPECT_EQ(calls, 4);
    }
    // The observation handle ended with its block, so this save reaches no observer.
    s.store->save();
    EXPECT_EQ(calls, 4);
}


// Another program (a second connection to the same file) saving while this context holds
// the rows it read before.
struct TwoWriters : SavedStore {
    // The base fixture saves first, so this second context opens on kael, athel and the link
    // record.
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
    // The other context saves first, so this context's rows are out of date when it saves.
    s.other->save();

    // Edited here before looking again: other fields of the same rows.
    s.kael->rank = 3;
    s.athel->setLocked(true, raid::GameContent::hydra, 0);
    int notices = 0;
    const auto observation = s.store->observe([&] { ++notices; });
    // save takes in the other program's rows before writing, keeping both sides where their field
    // groups do not overlap.
    s.store->save();
    // One notice for the save, though it also took in the other program's changes.
    EXPECT_EQ(notices, 1);

    const auto rows = openStore(s.folder)->fetch<OwnedChampion>();
    ASSERT_EQ(rows.size(), 3u);
    // kael keeps its own rank plus the other's flag, athel gets the other's rank plus the local
    // lock, and galek joins at the end in file order.
    EXPECT_EQ(rows[0]->rank, 3);
    EXPECT_TRUE(rows[0]->isPreferred) << "the other program's flag on the same row";
    EXPECT_EQ(rows[1]->rank, 2);
    EXPECT_THAT(rows[1]->lockedContentRawValues, ElementsAre("hydra"));
    EXPECT_EQ(rows[2]->championId, "galek");
    // This context holds what the file holds, in the same row objects.
    EXPECT_TRUE(s.kael->isPreferred);
    ASSERT_EQ(s.store->fetch<OwnedChampion>().size(), 3u);
    // The same object as before the save, now holding what the file holds.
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
        // Their change is saved first, and the dump taken then is what must survive the refused
        // save.
        c.theirs(s);
        s.other->save();
        const std::string theirs = databaseDump(storeFile(s.folder));
        c.mine(s);
        s.store->insert(row("galek"));   // an unrelated change fails with the rest
        EXPECT_THAT([&] { s.store->save(); }, ThrowsMessage<StoreError>(StrEq(changedElsewhere)));
        // The refused save left the other program's file exactly as that program saved it.
        EXPECT_EQ(databaseDump(storeFile(s.folder)), theirs);
        EXPECT_TRUE(s.store->hasChanges());
        // Rolling back shows the other program's rows; the change can then be made again.
        s.store->rollback();
        EXPECT_FALSE(s.store->hasChanges());
        // After rollback this context holds as many rows as the other program's context.
        EXPECT_EQ(s.store->fetch<OwnedChampion>().size(), s.other->fetch<OwnedChampion>().size());
        // galek is inserted again because rollback dropped it; this time the save meets no clash.
        s.store->insert(row("galek"));
        s.store->save();
    }
}

TEST(RosterStore, RefreshTakesInAnotherProgramsSavesInPlace) {
    TwoWriters s;
    int notices = 0;
    const auto observation = s.store->observe([&] { ++notices; });
    // Nothing was saved elsewhere, so refresh returns false and calls no observer.
    EXPECT_FALSE(s.store->refresh()) << "nothing saved elsewhere yet";

    s.otherRow("kael")->rank = 1;
    s.other->remove(s.otherRow("athel"));
    s.other->insert(row("galek"));
    s.other->save();
    s.kael->isPreferred = true;   // unsaved here, in another field

    // The other context's edit, removal and insertion all arrive, and the observer is called once.
    EXPECT_TRUE(s.store->refresh());
    EXPECT_EQ(notices, 1);
    const auto rows = s.store->fetch<OwnedChampion>();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], s.kael) << "the same object, updated in place";
    EXPECT_EQ(s.kael->rank, 1);
    EXPECT_TRUE(s.kael->isPreferred) << "the unsaved edit stays";
    EXPECT_EQ(rows[1]->championId, "galek");
    // A second refresh finds nothing new, so it returns false and calls no one.
    EXPECT_FALSE(s.store->refresh());
    EXPECT_EQ(notices, 1);

    // A clash stays pending for the save to refuse; the rest still comes in.
    s.kael->rank = 2;
    s.otherRow("kael")->rank = 3;
    s.other->insert(row("elhain"));
    s.other->save();
    // refresh brings elhain in and leaves the clashing rank pending as the local 2.
    EXPECT_TRUE(s.store->refresh());
    EXPECT_EQ(s.store->fetch<OwnedChampion>().size(), 3u);
    EXPECT_EQ(s.kael->rank, 2);
    EXPECT_THAT([&] { s.store->save(); },
                ThrowsMessage<StoreError>(StrEq(std::string(kStoreChangedElsewhereSentence))));
    s.store->rollback();
    // Rollback takes the other program's rank 3, and the unsaved flag from earlier goes with the
    // rest of the pending changes.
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
    // The insertion is held in memory, but save refuses in read-only mode.
    EXPECT_THROW(empty->save(), StoreError);

    // A store whose last save is still in its write-ahead log, its writer open.
    auto writer = openStore(folder);
    writer->insert(row("kael"));
    writer->save();
    const std::string saved = databaseDump(storeFile(folder));
    // The reader opens while the writer is still open, so it must find the saved row through the
    // write-ahead log.
    auto reader = RosterStore::openInFolder(folder.path(), readOnly);
    ASSERT_EQ(reader->fetch<OwnedChampion>().size(), 1u);
    writer->insert(row("athel"));
    writer->save();
    // refresh sees the writer's second save even though the reader never writes.
    EXPECT_TRUE(reader->refresh());
    EXPECT_EQ(reader->fetch<OwnedChampion>().size(), 2u);
    // beginWriting throws in read-only mode; the cast to void discards the nodiscard handle the
    // call would return.
    EXPECT_THROW(static_cast<void>(reader->beginWriting()), StoreError);
}

TEST(RosterStore, AFolderThatCannotTakeTheStoreIsNotCalledADamagedStore) {
    TemporaryDirectory folder;
    // A missing parent folder is reported as unwritable, not as a damaged store.
    EXPECT_THAT([&] { RosterStore::open(folder / "absent" / "roster.store"); },
                ThrowsMessage<StoreError>(StrEq(std::string(kStoreUnwritableSentence))));
}

TEST(RosterStore, WritingHoldsOffOtherWritersUntilItsSave) {
    TwoWriters s;
    s.otherRow("kael")->rank = 2;
    // This save comes before beginWriting, so the refresh inside beginWriting must bring rank 2
    // in.
    s.other->save();
    {
        const auto writing = s.store->beginWriting();
        EXPECT_EQ(s.kael->rank, 2) << "begun on the rows as the file holds them";
        s.otherRow("athel")->rank = 1;
        // While the scope holds the lock, the other context's save waits out its 20 ms and fails
        // busy.
        EXPECT_THAT([&] { s.other->save(); }, ThrowsMessage<StoreError>(StrEq(std::string(kStoreBusySentence))));
        // The other context rolls back its refused edit, since a failed save leaves changes
        // pending.
        s.other->rollback();
        s.kael->rank = 4;
        // This save ends the lock even though the writing scope is still open.
        s.store->save();
        s.otherRow("athel")->rank = 1;
        s.other->save();   // the lock ended with the save
    }
    {
        const auto writing = s.store->beginWriting();
        s.kael->rank = 5;
    }   // left without saving: nothing written, the edit still pending
    EXPECT_TRUE(s.store->hasChanges());
    // The other context refreshes and sees rank 4 from the first scope, not the unsaved 5.
    s.other->refresh();
    EXPECT_EQ(s.otherRow("kael")->rank, 4);
    // athel's rank 1 from the other program's own save is there as well.
    EXPECT_EQ(s.otherRow("athel")->rank, 1);
}

}  // namespace roster_store_test
}  // namespace vq
