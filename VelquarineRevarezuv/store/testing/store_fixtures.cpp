/*
 * Builds test data for the roster store, and reads or alters store files through SQLite
 * connections of its own. capturedCopy, capture and catalogueOf build snapshots and catalogues by
 * hand, and spreadCapture reassigns the champion ids of a generated capture. databaseDump turns
 * every table into text and storedRow picks one row out of that text. editAnyKind and
 * holdWriteLock work on the file beside the store under test.
 */
#include "store/testing/store_fixtures.hpp"

#include "testing/capture_generator.hpp"
#include "testing/catalogue_fixtures.hpp"

namespace vq::testing {

raid::AccountChampion capturedCopy(std::string instanceID, std::string championID, std::int64_t rank,
                                   std::int64_t level) {
    raid::AccountChampion copy;
    copy.instanceID = std::move(instanceID);
    copy.championID = std::move(championID);
    copy.rank = rank;
    copy.level = level;
    return copy;
}

raid::AccountSnapshot capture(std::string accountID, std::string revision, double capturedAt,
                              std::vector<raid::AccountChampion> copies) {
    raid::AccountSnapshot snapshot;
    snapshot.accountID = std::move(accountID);
    snapshot.accountName = "Test account";
    snapshot.revision = std::move(revision);
    snapshot.capturedAt = capturedAt;
    snapshot.source = "store tests";
    snapshot.isComplete = true;
    snapshot.champions = std::move(copies);
    return snapshot;
}

raid::ChampionDataset catalogueOf(const std::vector<std::string>& ids) {
    raid::ChampionDataset catalogue;
    catalogue.datasetVersion = "test";
    for (const auto& id : ids) catalogue.champions.push_back(raid::testing::champion(id, "Champion " + id));
    return catalogue;
}

// Each row becomes one line built by SQL itself: quote(rowid), then every column in declared
// order, joined by '|'. For example, rowid 3 with 'a' and NULL gives "3|'a'|NULL". Tables come in
// name order, each after a line holding its name.
std::string databaseDump(const std::filesystem::path& file) {
    auto db = sqlite::Connection::open(file, 1000);
    std::string dump;
    auto tables = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (tables.step()) {
        const std::string table = tables.columnText(0);
        std::string row = "quote(rowid)";
        auto columns = db.prepare("SELECT name FROM pragma_table_info(?1) ORDER BY cid");
        columns.bindText(1, table);
        while (columns.step()) row += " || '|' || quote(\"" + columns.columnText(0) + "\")";
        dump += table + '\n';
        auto rows = db.prepare("SELECT " + row + " FROM \"" + table + "\" ORDER BY rowid");
        while (rows.step()) dump += rows.columnText(0) + '\n';
    }
    return dump;
}

std::string storedRow(const std::filesystem::path& file, const std::string& table, std::int64_t rowid) {
    const std::string all = databaseDump(file);
    const std::size_t section = all.find(table + "\n");
    // The row is the first line after the table's name line that starts with the rowid and '|'.
    // For rowid 7 the search is for "\n7|".
    const std::size_t at = all.find("\n" + std::to_string(rowid) + "|", section);
    if (section == std::string::npos || at == std::string::npos) return {};
    // The result runs from just past that newline up to the next one.
    return all.substr(at + 1, all.find('\n', at + 1) - at - 1);
}

void editAnyKind(const std::filesystem::path& file, const std::string& table, const std::string& sql) {
    // Each call opens its own connection. writable_schema lets it overwrite the table's stored
    // CREATE statement.
    const auto setSchema = [&](const std::string& schema) {
        auto db = sqlite::Connection::open(file, 1000);
        db.execute("PRAGMA writable_schema = ON");
        db.prepare("UPDATE sqlite_schema SET sql = ?1 WHERE name = ?2").bindText(1, schema).bindText(2, table).step();
    };
    std::string schema;
    {
        auto db = sqlite::Connection::open(file, 1000);
        auto query = db.prepare("SELECT sql FROM sqlite_schema WHERE name = ?1");
        query.bindText(1, table).step();
        schema = query.columnText(0);
    }
    std::string lifted = schema;
    // Every occurrence of each word is erased, so "x INTEGER NOT NULL" becomes "x" and a STRICT
    // table loses its strictness. This lets the SQL store a value of any kind.
    for (const std::string word : {" TEXT", " INTEGER", " REAL", " BLOB", " NOT NULL", " STRICT"})
        for (std::size_t at; (at = lifted.find(word)) != std::string::npos;) lifted.erase(at, word.size());
    setSchema(lifted);
    sqlite::Connection::open(file, 1000).execute(sql.c_str());
    // The original statement goes back, so later readers see the declared types again.
    setSchema(schema);
}

sqlite::Connection holdWriteLock(const std::filesystem::path& file) {
    auto db = sqlite::Connection::open(file, 1000);
    // The exclusive transaction stays open for as long as the caller keeps the returned
    // connection.
    db.execute("BEGIN EXCLUSIVE");
    return db;
}

raid::AccountSnapshot spreadCapture(std::size_t copies, std::size_t champions, double at, std::uint64_t seed) {
    raid::AccountSnapshot snapshot = raid::testing::generateCapture({.seed = seed, .copyCount = copies, .capturedAt = at});
    // Copy i gets "champion_" plus i mod champions. With 5 copies over 2 champions the ids are 0,
    // 1, 0, 1, 0.
    for (std::size_t i = 0; i < snapshot.champions.size(); ++i)
        snapshot.champions[i].championID = "champion_" + std::to_string(i % champions);
    return snapshot;
}

}  // namespace vq::testing
