// velquarine-tool roster run as a process beside other programs on one store file: a store
// this process holds open (as the application does), a second import started a moment
// later, an import killed at a random moment, a folder the tool's user cannot write.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "account/account_coding.hpp"
#include "catalogue/champion_dataset.hpp"
#include "json/json.hpp"
#include "store/capture_importer.hpp"
#include "store/roster_store.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/capture_generator.hpp"
#include "testing/child_process.hpp"
#include "testing/testing.hpp"

namespace vq {
namespace roster_commands_test {

namespace fs = std::filesystem;
using ::testing::AnyOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using raid::testing::ChildProcess;
using raid::testing::TemporaryDirectory;
using testing::databaseDump;

constexpr double kNow = 1754000100;
constexpr const char* kAccount = "raid:roster-commands-test";

// The catalogue the tool loads: the one shipped beside it.
const raid::ChampionDataset& shippedCatalogue() {
    static const raid::ChampionDataset catalogue =
        raid::ChampionDataset::load(fs::path(raid::testing::sourceDir()) / "RaidCore/resources/champions.json");
    return catalogue;
}

// The generator's capture with its copies spread over the first `champions` shipped
// champions. The same copy count gives the same instance ids whatever the seed, each on the
// same champion, so captures of one count are captures of one account over time.
raid::AccountSnapshot accountCapture(std::size_t copies, std::size_t champions, std::uint64_t seed, std::string revision,
                                     double capturedAt, std::size_t targetBytes = 0) {
    raid::AccountSnapshot snapshot = raid::testing::generateCapture(
        {.seed = seed, .copyCount = copies, .targetBytes = targetBytes, .capturedAt = capturedAt});
    snapshot.accountID = kAccount;
    snapshot.accountName = "Roster commands test";
    snapshot.isSample = false;
    snapshot.revision = std::move(revision);
    for (std::size_t i = 0; i < snapshot.champions.size(); ++i)
        snapshot.champions[i].championID = shippedCatalogue().champions.at(i % champions).id;
    return snapshot;
}

fs::path writeCapture(const fs::path& file, const raid::AccountSnapshot& snapshot) {
    std::ofstream(file, std::ios::binary) << raid::AccountCoding::encode(snapshot, kNow);
    return file;
}

std::vector<std::string> importArguments(const fs::path& capture, const fs::path& folder) {
    return {"roster", "import", capture.string(), "--data-dir", folder.string(), "--now", std::to_string(kNow)};
}

raid::testing::ProcessRun runTool(const fs::path& outputFolder, const std::vector<std::string>& args) {
    return raid::testing::runProcess(VQ_TOOL, args, {}, outputFolder);
}

std::string storedRevision(const fs::path& folder) {
    const auto states = RosterStore::openInFolder(folder, {.readOnly = true})->fetch<MacSyncState>();
    return states.empty() ? std::string() : states.front()->revision;
}

struct Captures {
    TemporaryDirectory folder;
    fs::path older = writeCapture(folder / "older.json", accountCapture(200, 80, 1, "older", kNow - 100));
    fs::path newer = writeCapture(folder / "newer.json", accountCapture(200, 80, 2, "newer", kNow - 50));
    fs::path latest = writeCapture(folder / "latest.json", accountCapture(200, 80, 3, "latest", kNow - 20));
};

// A store the tool imported a two-champion capture into, and a newer capture of the same
// account still to import; the tool's own files go to folder/out.
struct SmallImportedStore {
    TemporaryDirectory folder;
    fs::path store = folder / "store";
    fs::path later = writeCapture(folder / "later.json", accountCapture(4, 2, 2, "two", kNow - 50));
    bool ready = false;

    SmallImportedStore() {
        fs::create_directory(folder / "out");
        fs::create_directory(store);
        const fs::path capture = writeCapture(folder / "capture.json", accountCapture(4, 2, 1, "one", kNow - 100));
        ready = runTool(folder / "out", importArguments(capture, store)).exit == 0;
    }
};

// The application holds the store open with what it read at start; the tool then imports
// into the same file.
TEST(RosterCommandsBesideTheApplication, TheStoreKeepsEveryoneSChangesAndRefusesTheOlderCapture) {
    Captures c;
    const fs::path store = c.folder / "store";
    fs::create_directory(store);
    ASSERT_EQ(runTool(c.folder.path(), importArguments(c.older, store)).exit, 0);
    const auto application = RosterStore::openInFolder(store);

    // A newer capture imported by the tool: the application's older one is refused.
    ASSERT_EQ(runTool(c.folder.path(), importArguments(c.newer, store)).exit, 0);
    const std::string newer = databaseDump(store / "roster.store");
    const auto older = raid::AccountCoding::decode(
        raid::AccountCoding::encode(accountCapture(200, 80, 4, "older again", kNow - 90), kNow), kNow);
    EXPECT_THAT([&] { importCapturedRoster(older, *application, shippedCatalogue(), false, kNow); },
                ThrowsMessage<raid::AccountSnapshotError>(StrEq(std::string(kImportOlderCaptureSentence))));
    EXPECT_EQ(databaseDump(store / "roster.store"), newer);

    // The user marks a champion preferred while the tool imports the latest capture, which
    // rewrites the same row's captured copies: both stay.
    const auto row = application->fetch<OwnedChampion>().front();
    row->isPreferred = true;
    ASSERT_EQ(runTool(c.folder.path(), importArguments(c.latest, store)).exit, 0);
    application->save();
    const auto reopened = RosterStore::openInFolder(store);
    const auto saved = reopened->fetch<OwnedChampion>().front();
    EXPECT_EQ(saved->championId, row->championId);
    EXPECT_TRUE(saved->isPreferred);
    EXPECT_EQ(saved->syncRevision, "latest");
    EXPECT_EQ(*saved, *row) << "the application's row holds the tool's import too";
}

// The report that started this: two imports 50 ms apart, the newer capture first. Whichever
// takes the store first, it ends at the newer roster and the older capture never wins.
TEST(RosterCommandsBesideTheApplication, TwoImportsMomentsApartEndAtTheNewerRoster) {
    Captures c;
    int refused = 0;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const fs::path store = c.folder / ("store" + std::to_string(round));
        fs::create_directory(store);
        ChildProcess newer(VQ_TOOL, importArguments(c.newer, store), {}, c.folder.path());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ChildProcess older(VQ_TOOL, importArguments(c.older, store), {}, c.folder.path());
        ASSERT_EQ(newer.wait(), 0) << newer.out();
        const int olderExit = older.wait();
        if (olderExit == 1) {
            EXPECT_EQ(older.err(), std::string(kImportOlderCaptureSentence) + "\n");
            ++refused;
        } else {
            // It took the store first; the newer one was then imported over it.
            EXPECT_EQ(olderExit, 0) << older.out();
            EXPECT_THAT(newer.out(), HasSubstr("imported revision newer"));
        }
        EXPECT_EQ(storedRevision(store), "newer");
    }
    RecordProperty("olderRefused", refused);
}

// An import killed at random moments (before, inside and after its transaction): each store
// passes SQLite's integrity check and holds the whole old roster or the whole new one.
TEST(RosterImportKilled, LeavesTheWholeOldOrTheWholeNewRoster) {
    TemporaryDirectory folder;
    // Large enough that the write takes a while: the kills land inside it too.
    const fs::path oldCapture = writeCapture(folder / "old.json", accountCapture(500, 200, 1, "old", kNow - 100, 1000000));
    const fs::path newCapture = writeCapture(folder / "new.json", accountCapture(500, 200, 2, "new", kNow - 50, 1000000));
    const fs::path base = folder / "base";
    fs::create_directory(base);
    ASSERT_EQ(runTool(folder.path(), importArguments(oldCapture, base)).exit, 0);
    const std::string oldRoster = databaseDump(base / "roster.store");

    const fs::path whole = folder / "whole";
    fs::create_directory(whole);
    fs::copy_file(base / "roster.store", whole / "roster.store");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(runTool(folder.path(), importArguments(newCapture, whole)).exit, 0);
    const auto importTime = std::chrono::steady_clock::now() - start;
    const std::string newRoster = databaseDump(whole / "roster.store");
    ASSERT_NE(oldRoster, newRoster);
    // The same import again writes nothing: how long the tool takes before it writes.
    const auto again = std::chrono::steady_clock::now();
    ASSERT_EQ(runTool(folder.path(), importArguments(newCapture, whole)).exit, 0);
    const auto readingTime = std::chrono::steady_clock::now() - again;

    std::random_device entropy;
    const unsigned seed = entropy();
    RecordProperty("seed", static_cast<int>(seed));
    std::mt19937 random(seed);
    using Micros = std::chrono::microseconds;
    const auto micros = [](auto duration) { return std::chrono::duration_cast<Micros>(duration).count(); };
    // Every other kill anywhere in the run; the rest in the span where the store is written.
    std::uniform_int_distribution<std::int64_t> anywhere(0, micros(importTime * 1.1));
    std::uniform_int_distribution<std::int64_t> whileWriting(std::min(micros(readingTime), micros(importTime)),
                                                             micros(importTime * 1.05));
    int olds = 0, news = 0;
    for (int kill = 0; kill < 30; ++kill) {
        const std::int64_t at = kill % 2 ? whileWriting(random) : anywhere(random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", kill " + std::to_string(kill) + " after " +
                     std::to_string(at) + " us");
        const fs::path store = folder / ("killed" + std::to_string(kill));
        fs::create_directory(store);
        fs::copy_file(base / "roster.store", store / "roster.store");
        {
            ChildProcess importing(VQ_TOOL, importArguments(newCapture, store), {}, folder.path());
            std::this_thread::sleep_for(std::chrono::microseconds(at));
            importing.kill(SIGKILL);
            importing.wait();
        }
        auto db = sqlite::Connection::open(store / "roster.store", 1000);
        auto check = db.prepare("PRAGMA integrity_check");
        ASSERT_TRUE(check.step());
        EXPECT_EQ(check.columnText(0), "ok");
        const std::string roster = databaseDump(store / "roster.store");
        EXPECT_THAT(roster, AnyOf(StrEq(oldRoster), StrEq(newRoster)));
        olds += roster == oldRoster;
        news += roster == newRoster;
        fs::remove_all(store);
    }
    RecordProperty("oldRosters", olds);
    RecordProperty("newRosters", news);
}

// Listing only reads: the tool run by the store's owner who cannot write its folder (as root,
// the tool runs without the capabilities that let root write anywhere; another user would not
// be let open the store at all).
TEST(RosterListReadOnly, ListsAStoreInAFolderItCannotWriteAndSaysSoWhenImporting) {
    std::vector<std::string> withoutOverrides;
    if (::geteuid() == 0) {
        if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv (util-linux) is needed to run the tool without root's overrides";
        withoutOverrides = {"--bounding-set=-dac_override,-dac_read_search,-fowner", VQ_TOOL};
    }
    const auto run = [&](const TemporaryDirectory& folder, std::vector<std::string> args) {
        if (withoutOverrides.empty()) return raid::testing::runProcess(VQ_TOOL, args, {}, folder / "out");
        args.insert(args.begin(), withoutOverrides.begin(), withoutOverrides.end());
        return raid::testing::runProcess("/usr/bin/setpriv", args, {}, folder / "out");
    };
    Captures c;
    fs::permissions(c.folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
    fs::create_directory(c.folder / "out");
    fs::permissions(c.folder / "out", fs::perms::all);
    const fs::path store = c.folder / "store";
    fs::create_directory(store);
    ASSERT_EQ(runTool(c.folder / "out", importArguments(c.older, store)).exit, 0);
    const std::vector<std::string> list{"roster", "list", "--data-dir", store.string()};
    const std::string listing = runTool(c.folder / "out", list).out;

    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const std::string before = databaseDump(store / "roster.store");
    fs::permissions(store, readOnly);
    const raid::testing::ProcessRun listed = run(c.folder, list);
    EXPECT_EQ(listed.exit, 0) << listed.out << listed.err;
    EXPECT_EQ(listed.out, listing);

    // Importing needs to write: the sentence names the folder, not a damaged store.
    const raid::testing::ProcessRun imported = run(c.folder, importArguments(c.newer, store));
    EXPECT_EQ(imported.exit, 1);
    EXPECT_EQ(imported.err, std::string(kStoreUnwritableSentence) + "\n");
    EXPECT_EQ(imported.out, "");
    fs::permissions(store, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(databaseDump(store / "roster.store"), before);

    // The application still open on it, its last save only in the write-ahead log.
    const auto application = RosterStore::openInFolder(store);
    application->fetch<OwnedChampion>().front()->isPreferred = true;
    application->save();
    fs::permissions(store, readOnly);
    ASSERT_TRUE(fs::exists(store / "roster.store-wal"));
    const raid::testing::ProcessRun withLog = run(c.folder, list);
    EXPECT_EQ(withLog.exit, 0) << withLog.out << withLog.err;
    EXPECT_THAT(withLog.out, HasSubstr(", preferred"));
    fs::permissions(store, fs::perms::owner_all, fs::perm_options::add);
}

// roster list --json on a store holding damage is JSON a reader takes whole: texts that are not
// UTF-8 come out with U+FFFD for each byte that is none, and a value left in the file says so,
// with its length, where its field would be; so does a date that is no number.
TEST(RosterListJson, IsValidJsonAndMarksValuesLeftInTheFile) {
    TemporaryDirectory folder;
    fs::create_directory(folder / "out");
    const fs::path store = folder / "store";
    fs::create_directory(store);
    const fs::path capture = writeCapture(folder / "capture.json", accountCapture(4, 2, 1, "one", kNow - 100));
    ASSERT_EQ(runTool(folder / "out", importArguments(capture, store)).exit, 0);
    sqlite::Connection::open(store / "roster.store", 1000)
        .execute("UPDATE OwnedChampion SET readinessRawValue = CAST(X'FF41' AS TEXT), syncRevision = CAST(X'C3' AS TEXT) "
                 "WHERE rowid = 1;"
                 "UPDATE OwnedChampion SET readinessRawValue = replace(hex(zeroblob(100000)), '00', 'xx') WHERE rowid = 2;"
                 "UPDATE MacSyncState SET accountName = CAST(X'FE' || 'name' AS TEXT);"
                 // A REAL past any double reads as infinity, which no JSON number can be.
                 "UPDATE OwnedChampion SET addedAt = 9e999 WHERE rowid = 1;"
                 "UPDATE MacSyncState SET capturedAt = -9e999;");

    const raid::testing::ProcessRun listed = runTool(folder / "out", {"roster", "list", "--data-dir", store.string(), "--json"});
    ASSERT_EQ(listed.exit, 0) << listed.err;
    const json::Value document = json::parse(listed.out);   // refuses bytes that are not UTF-8
    const json::Object& root = json::asObject(document);
    const json::Object& lastImport = json::requiredObject(root, "lastImport");
    EXPECT_EQ(json::requiredString(lastImport, "accountName"), "\uFFFDname");
    EXPECT_EQ(json::requiredString(json::requiredObject(lastImport, "capturedAt"), "storedAs"), "real");
    const json::Array& champions = json::requiredArray(root, "champions");
    ASSERT_EQ(champions.size(), 2u);   // in champion id order, as the importer made their rows
    const json::Object& first = json::asObject(champions[0]);
    EXPECT_EQ(json::requiredString(first, "readinessRawValue"), "\uFFFDA");
    EXPECT_EQ(json::requiredString(first, "syncRevision"), "\uFFFD");
    const json::Object& addedAt = json::requiredObject(first, "addedAt");
    EXPECT_TRUE(json::requiredBool(addedAt, "withheld"));
    EXPECT_EQ(json::requiredString(addedAt, "storedAs"), "real");
    EXPECT_EQ(addedAt.find("bytes"), nullptr);
    const json::Object& withheld = json::requiredObject(json::asObject(champions[1]), "readinessRawValue");
    EXPECT_TRUE(json::requiredBool(withheld, "withheld"));
    EXPECT_EQ(json::requiredString(withheld, "storedAs"), "text");
    EXPECT_EQ(json::requiredInt64(withheld, "bytes"), 200000);

    const raid::testing::ProcessRun plain = runTool(folder / "out", {"roster", "list", "--data-dir", store.string()});
    EXPECT_EQ(plain.exit, 0) << plain.err;
    EXPECT_THAT(plain.out, HasSubstr(", captured at (not read), imported at "));
}

// The plain listing shows each value the store left in the file as "(not read)", in the place the
// value would take, and never what the row object holds instead (a stand-in text, a default).
TEST(RosterListPlain, SaysNotReadWhereverAValueWasNotRead) {
    const struct {
        const char* name;
        const char* table;
        const char* sql;
        const char* shows;
    } cases[] = {
        {"no champion id", "OwnedChampion", "UPDATE OwnedChampion SET championId = NULL WHERE rowid = 1", "\n(not read): rank "},
        {"a number as a champion id", "OwnedChampion", "UPDATE OwnedChampion SET championId = 7 WHERE rowid = 1",
         "\n(not read): rank "},
        {"a champion id longer than any", "OwnedChampion",
         "UPDATE OwnedChampion SET championId = replace(hex(zeroblob(200)), '00', 'kk') WHERE rowid = 1",
         "\n(not read): rank "},
        {"a text as a rank", "OwnedChampion", "UPDATE OwnedChampion SET rank = 'six' WHERE rowid = 1", ": rank (not read), level "},
        {"a text as a level", "OwnedChampion", "UPDATE OwnedChampion SET level = 'sixty' WHERE rowid = 1",
         ", level (not read), "},
        {"a number as a rating", "OwnedChampion", "UPDATE OwnedChampion SET readinessRawValue = 4 WHERE rowid = 1",
         " copies present, rated (not read)\n"},
        {"a text as the preferred flag", "OwnedChampion", "UPDATE OwnedChampion SET isPreferred = 'yes' WHERE rowid = 1",
         ", preferred: (not read)\n"},
        {"a content list that is no JSON", "OwnedChampion",
         "UPDATE OwnedChampion SET lockedContentRawValues = 'nan' WHERE rowid = 1", ", locks: (not read)\n"},
        {"bytes as an account link", "OwnedChampion", "UPDATE OwnedChampion SET syncAccountID = X'00' WHERE rowid = 1",
         ", account link: (not read)\n"},
        {"a number as captured copies", "OwnedChampion", "UPDATE OwnedChampion SET syncedCopiesData = 5 WHERE rowid = 1",
         ", (not read) of 2 copies present"},
        {"a text as the sample flag", "MacSyncState", "UPDATE MacSyncState SET isSample = 'no'",
         " (raid:roster-commands-test, sample: (not read)), captured at "},
        {"a number as the account id", "MacSyncState", "UPDATE MacSyncState SET accountID = 5", " ((not read)), captured at "},
    };
    const SmallImportedStore fixture;
    ASSERT_TRUE(fixture.ready);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path store = fixture.folder / "damaged";
        fs::remove_all(store);
        fs::create_directory(store);
        fs::copy_file(fixture.store / "roster.store", store / "roster.store");
        testing::editAnyKind(store / "roster.store", c.table, c.sql);
        const raid::testing::ProcessRun listed = runTool(fixture.folder / "out", {"roster", "list", "--data-dir", store.string()});
        EXPECT_EQ(listed.exit, 0) << listed.err;
        EXPECT_THAT(listed.out, HasSubstr(c.shows));
        EXPECT_THAT(listed.out, Not(HasSubstr("not read>")));
    }
}

// Texts hand-edited into the store are printed, never obeyed by the terminal: a line break, a NUL,
// an escape sequence and a C1 control in a champion id, a content list or the account's name show
// written out on the line they belong to, while accented letters stay as they are; the store and
// the JSON listing keep each text as it is.
TEST(RosterListPlain, ShowsControlCharactersOfStoredTextsWrittenOut) {
    const SmallImportedStore fixture;
    ASSERT_TRUE(fixture.ready);
    sqlite::Connection::open(fixture.store / "roster.store", 1000)
        .execute("UPDATE OwnedChampion SET championId = 'forged' || char(10) || 'hero: rank 6', "
                 "unavailableContentRawValues = '[\"clan\\u001b[31mboss\"]' WHERE rowid = 1;"
                 "UPDATE OwnedChampion SET championId = CAST(X'6E756C00' || 'l' || X'C29B' || '\\' AS TEXT) WHERE rowid = 2;"
                 "UPDATE MacSyncState SET accountName = 'Élan' || char(27) || '[2J' || char(13) || char(9) || char(127);");

    const raid::testing::ProcessRun plain = runTool(fixture.folder / "out", {"roster", "list", "--data-dir", fixture.store.string()});
    ASSERT_EQ(plain.exit, 0) << plain.err;
    EXPECT_THAT(plain.out, HasSubstr(" of Élan\\x1b[2J\\r\\t\\x7f (raid:roster-commands-test), captured at "));
    EXPECT_THAT(plain.out, HasSubstr("\nforged\\nhero: rank 6: rank "));
    EXPECT_THAT(plain.out, HasSubstr(", unavailable for clan\\x1b[31mboss"));
    EXPECT_THAT(plain.out, HasSubstr("\nnul\\x00l\\u009b\\\\: rank "));
    // Four lines, each ended by the one line break: the last import, the count and two champions.
    EXPECT_EQ(std::count(plain.out.begin(), plain.out.end(), '\n'), 4);
    EXPECT_FALSE(std::any_of(plain.out.begin(), plain.out.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\n') || byte == 0x7F || byte == 0x9B;
    })) << plain.out;

    const raid::testing::ProcessRun listed =
        runTool(fixture.folder / "out", {"roster", "list", "--data-dir", fixture.store.string(), "--json"});
    ASSERT_EQ(listed.exit, 0) << listed.err;
    const json::Value document = json::parse(listed.out);
    const json::Array& champions = json::requiredArray(json::asObject(document), "champions");
    ASSERT_EQ(champions.size(), 2u);
    EXPECT_EQ(json::requiredString(json::asObject(champions[0]), "championId"), "forged\nhero: rank 6");
    EXPECT_EQ(json::requiredString(json::asObject(champions[1]), "championId"), std::string("nul\0l\u009B\\", 8));
    EXPECT_EQ(json::requiredString(json::requiredObject(json::asObject(document), "lastImport"), "accountName"),
              "Élan\x1b[2J\r\t\x7f");
}

// Captured copies at the value cap, 10,000,000 values in 20 MB, as more copies than a row has
// ("[0,0,...]") or as one copy longer than any capture ("[[0,0,...]]"): listing reads them as
// copies that do not decode, and an import says they do not decode, both in bounded memory,
// never parsing the whole text at once. The tool runs with its data held to 256 MiB by the
// kernel; under AddressSanitizer, which ends a program whose allocation fails, with no single
// allocation above 64 MiB (a parse of the whole text takes one of 160 MB).
TEST(RosterCommandsOnCopiesAtTheValueCap, ListAndImportInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    const std::vector<std::string> environment{"ASAN_OPTIONS=max_allocation_size_mb=64:detect_leaks=0"};
    const std::vector<std::string> limit;
#else
    if (!fs::exists("/usr/bin/prlimit")) GTEST_SKIP() << "prlimit (util-linux) is needed to hold the tool's memory";
    const std::vector<std::string> environment;
    const std::vector<std::string> limit{"--data=" + std::to_string(256 << 20), VQ_TOOL};
#endif
    const auto run = [&](const fs::path& outputFolder, std::vector<std::string> args) {
        if (limit.empty()) return raid::testing::runProcess(VQ_TOOL, args, environment, outputFolder);
        args.insert(args.begin(), limit.begin(), limit.end());
        return raid::testing::runProcess("/usr/bin/prlimit", args, environment, outputFolder);
    };
    // Ten million values as ten million copies, and as one copy holding them all.
    const struct {
        const char* name;
        const char* copies;
        const char* importFailure;
    } shapes[] = {
        {"a long list", "CAST('[' || replace(hex(zeroblob(9999998)), '00', '0,') || '0]' AS BLOB)",
         "The stored synced copies hold more copies than a roster entry has.\n"},
        {"one long copy", "CAST('[[' || replace(hex(zeroblob(9999996)), '00', '0,') || '0]]' AS BLOB)",
         "An item of \"synced copies\" is longer than 4194304 bytes.\n"},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const SmallImportedStore fixture;
        ASSERT_TRUE(fixture.ready);
        const TemporaryDirectory& folder = fixture.folder;
        const fs::path& store = fixture.store;
        const fs::path& later = fixture.later;
        const std::string damage = std::string("UPDATE OwnedChampion SET syncedCopiesData = ") + shape.copies +
                                   " WHERE rowid = 1";
        sqlite::Connection::open(store / "roster.store", 1000).execute(damage.c_str());

        const raid::testing::ProcessRun listed = run(folder / "out", {"roster", "list", "--data-dir", store.string()});
        EXPECT_EQ(listed.exit, 0) << listed.out << listed.err;
        EXPECT_THAT(listed.out, HasSubstr(", 0 of 2 copies present"));
        const raid::testing::ProcessRun json =
            run(folder / "out", {"roster", "list", "--data-dir", store.string(), "--json"});
        EXPECT_EQ(json.exit, 0) << json.err;
        const raid::testing::ProcessRun imported = run(folder / "out", importArguments(later, store));
        EXPECT_EQ(imported.exit, 1);
        EXPECT_EQ(imported.err, shape.importFailure);
    }
}

// A last-import record with a value that cannot be read (here no revision): the roster still
// lists, and an import is refused with its sentence on standard error, the store left as it was.
TEST(RosterImportOnAnUnreadableAccountLink, IsRefusedWhileTheRosterStillLists) {
    const SmallImportedStore fixture;
    ASSERT_TRUE(fixture.ready);
    const TemporaryDirectory& folder = fixture.folder;
    const fs::path& store = fixture.store;
    const fs::path& later = fixture.later;
    testing::editAnyKind(store / "roster.store", "MacSyncState", "UPDATE MacSyncState SET revision = NULL");
    const std::string damaged = databaseDump(store / "roster.store");

    const raid::testing::ProcessRun listed = runTool(folder / "out", {"roster", "list", "--data-dir", store.string()});
    EXPECT_EQ(listed.exit, 0) << listed.err;
    EXPECT_THAT(listed.out, HasSubstr("\n2 champions\n"));
    const raid::testing::ProcessRun imported = runTool(folder / "out", importArguments(later, store));
    EXPECT_EQ(imported.exit, 1);
    EXPECT_EQ(imported.err, std::string(kImportUnreadableLinkSentence) + "\n");
    EXPECT_EQ(imported.out, "");
    EXPECT_EQ(databaseDump(store / "roster.store"), damaged);
}

}  // namespace roster_commands_test
}  // namespace vq
