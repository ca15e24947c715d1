#include "store/roster_store.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "json/json.hpp"
#include "json/json_lists.hpp"
#include "store/sqlite_connection.hpp"

namespace vq {

namespace {

using sqlite::Statement;

// Lists and maps are kept as JSON text: order, repeats and values that are no known raw value
// survive exactly.
std::string listText(const std::vector<std::string>& list) { return json::write(json::encodeStrings(list)); }

std::vector<std::string> listFromText(const std::string& text) {
    return json::decodeStrings(json::asArray(json::parse(text), "list column"), "list column");
}

std::string mapText(const std::map<std::string, std::int64_t>& map) {
    json::Object object;
    for (const auto& [key, value] : map) object.add(key, value);
    return json::write(object);
}

std::map<std::string, std::int64_t> mapFromText(const std::string& text) {
    std::map<std::string, std::int64_t> map;
    const json::Value document = json::parse(text);
    for (const auto& [key, value] : json::asObject(document, "map column").members())
        map.emplace(key, json::asInt64(value, key));
    return map;
}

void bindOptionalText(Statement& s, int index, const std::optional<std::string>& text) {
    if (text)
        s.bindText(index, *text);
    else
        s.bindNull(index);
}

void bindOptionalBlob(Statement& s, int index, const std::optional<std::string>& bytes) {
    if (bytes)
        s.bindBlob(index, *bytes);
    else
        s.bindNull(index);
}

std::optional<std::string> optionalText(const Statement& s, int column) {
    if (s.isNull(column)) return std::nullopt;
    return s.columnText(column);
}

std::optional<std::string> optionalBlob(const Statement& s, int column) {
    if (s.isNull(column)) return std::nullopt;
    return s.columnBlob(column);
}

std::int64_t flag(bool value) { return value ? 1 : 0; }

struct Column {
    std::string_view name;
    std::string_view type;   // with its constraints; tables are STRICT
};

// One table per model: its columns and how a row binds and reads. Parameters 1 ... N are the
// columns in order; column 0 of a read is the rowid.
template <class Model>
struct Schema;

template <>
struct Schema<OwnedChampion> {
    static constexpr std::string_view name = "OwnedChampion";
    // The captured copies come last: a record is rewritten from its first changed byte, and an
    // import that only moves the revision then touches the small columns alone.
    static constexpr std::array<Column, 15> columns{{
        {"championId", "TEXT NOT NULL UNIQUE"},
        {"rank", "INTEGER NOT NULL"},
        {"level", "INTEGER"},
        {"addedAt", "REAL NOT NULL"},
        {"isPreferred", "INTEGER NOT NULL"},
        {"isLocked", "INTEGER NOT NULL"},
        {"lockedContentRawValues", "TEXT NOT NULL"},
        {"lockedCopyIndicesByContent", "TEXT NOT NULL"},
        {"unavailableContentRawValues", "TEXT NOT NULL"},
        {"copyCount", "INTEGER NOT NULL"},
        {"readinessRawValue", "TEXT NOT NULL"},
        {"extraCopyReadinessRawValues", "TEXT NOT NULL"},
        {"syncAccountID", "TEXT"},
        {"syncRevision", "TEXT"},
        {"syncedCopiesData", "BLOB"},
    }};

    static void bind(Statement& s, const OwnedChampion& r) {
        s.bindText(1, r.championId).bind(2, r.rank);
        if (r.level)
            s.bind(3, *r.level);
        else
            s.bindNull(3);
        s.bind(4, r.addedAt).bind(5, flag(r.isPreferred)).bind(6, flag(r.isLocked));
        s.bindText(7, listText(r.lockedContentRawValues)).bindText(8, mapText(r.lockedCopyIndicesByContent));
        s.bindText(9, listText(r.unavailableContentRawValues)).bind(10, r.copyCount).bindText(11, r.readinessRawValue);
        s.bindText(12, listText(r.extraCopyReadinessRawValues));
        bindOptionalText(s, 13, r.syncAccountID);
        bindOptionalText(s, 14, r.syncRevision);
        bindOptionalBlob(s, 15, r.syncedCopiesData);
    }

    static OwnedChampion read(const Statement& s) {
        OwnedChampion r;
        r.championId = s.columnText(1);
        r.rank = s.columnInt64(2);
        if (!s.isNull(3)) r.level = s.columnInt64(3);
        r.addedAt = s.columnDouble(4);
        r.isPreferred = s.columnInt64(5) != 0;
        r.isLocked = s.columnInt64(6) != 0;
        r.lockedContentRawValues = listFromText(s.columnText(7));
        r.lockedCopyIndicesByContent = mapFromText(s.columnText(8));
        r.unavailableContentRawValues = listFromText(s.columnText(9));
        r.copyCount = s.columnInt64(10);
        r.readinessRawValue = s.columnText(11);
        r.extraCopyReadinessRawValues = listFromText(s.columnText(12));
        r.syncAccountID = optionalText(s, 13);
        r.syncRevision = optionalText(s, 14);
        r.syncedCopiesData = optionalBlob(s, 15);
        return r;
    }
};

template <>
struct Schema<MacSyncState> {
    static constexpr std::string_view name = "MacSyncState";
    static constexpr std::array<Column, 7> columns{{
        {"id", "TEXT NOT NULL UNIQUE"},
        {"accountID", "TEXT NOT NULL"},
        {"accountName", "TEXT NOT NULL"},
        {"revision", "TEXT NOT NULL"},
        {"capturedAt", "REAL NOT NULL"},
        {"receivedAt", "REAL NOT NULL"},
        {"isSample", "INTEGER NOT NULL"},
    }};

    static void bind(Statement& s, const MacSyncState& m) {
        s.bindText(1, m.id).bindText(2, m.accountID).bindText(3, m.accountName).bindText(4, m.revision);
        s.bind(5, m.capturedAt).bind(6, m.receivedAt).bind(7, flag(m.isSample));
    }

    static MacSyncState read(const Statement& s) {
        return {s.columnText(1),   s.columnText(2),   s.columnText(3),          s.columnText(4),
                s.columnDouble(5), s.columnDouble(6), s.columnInt64(7) != 0};
    }
};

template <>
struct Schema<TeamFeedback> {
    static constexpr std::string_view name = "TeamFeedback";
    static constexpr std::array<Column, 7> columns{{
        {"contentRawValue", "TEXT NOT NULL"},
        {"memberChampionIDs", "TEXT NOT NULL"},
        {"verdict", "INTEGER NOT NULL"},
        {"recordedAt", "REAL NOT NULL"},
        {"setupFingerprint", "TEXT"},
        {"setupData", "BLOB"},
        {"battleEvidenceData", "BLOB"},
    }};

    static void bind(Statement& s, const TeamFeedback& f) {
        s.bindText(1, f.contentRawValue).bindText(2, listText(f.memberChampionIDs)).bind(3, f.verdict);
        s.bind(4, f.recordedAt);
        bindOptionalText(s, 5, f.setupFingerprint);
        bindOptionalBlob(s, 6, f.setupData);
        bindOptionalBlob(s, 7, f.battleEvidenceData);
    }

    static TeamFeedback read(const Statement& s) {
        TeamFeedback f;
        f.contentRawValue = s.columnText(1);
        f.memberChampionIDs = listFromText(s.columnText(2));
        f.verdict = s.columnInt64(3);
        f.recordedAt = s.columnDouble(4);
        f.setupFingerprint = optionalText(s, 5);
        f.setupData = optionalBlob(s, 6);
        f.battleEvidenceData = optionalBlob(s, 7);
        return f;
    }
};

// The statements of one table, made from its columns.
template <class S>
std::string createStatement() {
    std::string sql = "CREATE TABLE " + std::string(S::name) + " (";
    for (std::size_t i = 0; i < S::columns.size(); ++i)
        sql += std::string(i ? ", " : "") + std::string(S::columns[i].name) + " " + std::string(S::columns[i].type);
    return sql + ") STRICT;";
}

template <class S>
std::string selectStatement() {
    std::string sql = "SELECT rowid";
    for (const auto& column : S::columns) sql += ", " + std::string(column.name);
    return sql + " FROM " + std::string(S::name) + " ORDER BY rowid";
}

template <class S>
std::string insertStatement() {
    std::string names, values;
    for (std::size_t i = 0; i < S::columns.size(); ++i) {
        names += std::string(i ? ", " : "") + std::string(S::columns[i].name);
        values += std::string(i ? ", ?" : "?") + std::to_string(i + 1);
    }
    return "INSERT INTO " + std::string(S::name) + " (" + names + ") VALUES (" + values + ")";
}

template <class S>
std::string updateStatement() {
    std::string sql = "UPDATE " + std::string(S::name) + " SET ";
    for (std::size_t i = 0; i < S::columns.size(); ++i)
        sql += std::string(i ? ", " : "") + std::string(S::columns[i].name) + " = ?" + std::to_string(i + 1);
    return sql + " WHERE rowid = ?" + std::to_string(S::columns.size() + 1);
}

template <class S>
std::string deleteStatement() {
    return "DELETE FROM " + std::string(S::name) + " WHERE rowid = ?1";
}

template <class Model>
struct Table {
    using ModelType = Model;
    struct Entry {
        std::shared_ptr<Model> object;
        std::optional<Model> saved;   // as last written; none for a row not yet saved
        std::int64_t rowid = 0;
        bool removed = false;
        bool edited = false;   // worked out once per save: comparing rows is not free
    };
    std::vector<Entry> entries;
    Statement insert, update, remove;

    Entry* find(const Model* object) {
        const auto it =
            std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.object.get() == object; });
        return it == entries.end() ? nullptr : &*it;
    }
    static bool isNew(const Entry& e) { return !e.saved && !e.removed; }
    static bool isRemoved(const Entry& e) { return e.saved && e.removed; }
    static bool isEdited(const Entry& e) { return e.saved && !e.removed && *e.object != *e.saved; }
    bool hasChanges() const {
        return std::any_of(entries.begin(), entries.end(),
                           [](const Entry& e) { return isNew(e) || isRemoved(e) || isEdited(e); });
    }
    // Sets every entry's `edited`; true when anything is to be written.
    bool markEdits() {
        bool changes = false;
        for (auto& e : entries) {
            e.edited = isEdited(e);
            changes = changes || e.edited || isNew(e) || isRemoved(e);
        }
        return changes;
    }
};

// The sentence for a failed save; `table` is the one the failing statement wrote to.
StoreError saveError(const sqlite::Error& error, std::string_view table) {
    if (error.primaryCode() == sqlite::kBusy || error.primaryCode() == sqlite::kLocked)
        return StoreError(kStoreBusySentence, error.what());
    if (error.primaryCode() == sqlite::kConstraint && table == Schema<OwnedChampion>::name)
        return StoreError(kStoreDuplicateChampionSentence, error.what());
    return StoreError(kStoreSaveSentence, error.what());
}

StoreError openError(const sqlite::Error& error) {
    if (error.primaryCode() == sqlite::kBusy || error.primaryCode() == sqlite::kLocked)
        return StoreError(kStoreBusySentence, error.what());
    return StoreError(kStoreUnreadableSentence, error.what());
}

}  // namespace

// --- observers -------------------------------------------------------------------------------

struct RosterStore::Observation::Registry {
    std::map<std::int64_t, Observer> observers;
    std::int64_t next = 1;
};

RosterStore::Observation::~Observation() {
    if (auto registry = registry_.lock()) registry->observers.erase(id_);
}

// --- the context -----------------------------------------------------------------------------

struct RosterStore::Impl {
    sqlite::Connection db;
    std::tuple<Table<OwnedChampion>, Table<MacSyncState>, Table<TeamFeedback>> tables;
    std::shared_ptr<Observation::Registry> registry = std::make_shared<Observation::Registry>();

    explicit Impl(sqlite::Connection connection) : db(std::move(connection)) {}

    template <class Model>
    Table<Model>& table() {
        return std::get<Table<Model>>(tables);
    }

    template <class F>
    void eachTable(F&& f) {
        std::apply([&](auto&... t) { (f(t), ...); }, tables);
    }

    // Prepares the statements and reads every row. Throws sqlite::Error or json::DecodeError.
    void load() {
        eachTable([&](auto& t) {
            using S = Schema<typename std::decay_t<decltype(t)>::ModelType>;
            t.insert = db.prepare(insertStatement<S>());
            t.update = db.prepare(updateStatement<S>());
            t.remove = db.prepare(deleteStatement<S>());
            Statement select = db.prepare(selectStatement<S>());
            while (select.step()) {
                auto row = S::read(select);
                t.entries.push_back({std::make_shared<decltype(row)>(row), std::move(row), select.columnInt64(0), false});
            }
        });
    }

    // Removals first, so that a row can be removed and one for the same champion restored in
    // one save; then edits, then insertions. Gives the new rows' ids in insertion order.
    std::vector<std::int64_t> writeChanges(std::string_view& table) {
        std::vector<std::int64_t> newRowids;
        eachTable([&](auto& t) {
            table = Schema<typename std::decay_t<decltype(t)>::ModelType>::name;
            for (const auto& e : t.entries) {
                if (!t.isRemoved(e)) continue;
                t.remove.bind(1, e.rowid).step();
                t.remove.reset();
            }
        });
        eachTable([&](auto& t) {
            using S = Schema<typename std::decay_t<decltype(t)>::ModelType>;
            table = S::name;
            for (const auto& e : t.entries) {
                if (!e.edited) continue;
                S::bind(t.update, *e.object);
                t.update.bind(static_cast<int>(S::columns.size()) + 1, e.rowid).step();
                t.update.reset();
            }
        });
        eachTable([&](auto& t) {
            using S = Schema<typename std::decay_t<decltype(t)>::ModelType>;
            table = S::name;
            for (const auto& e : t.entries) {
                if (!t.isNew(e)) continue;
                S::bind(t.insert, *e.object);
                t.insert.step();
                t.insert.reset();
                newRowids.push_back(db.lastInsertRowid());
            }
        });
        return newRowids;
    }

    // After a commit: every row's saved values are its current ones.
    void markSaved(const std::vector<std::int64_t>& newRowids) {
        std::size_t next = 0;
        eachTable([&](auto& t) {
            for (auto& e : t.entries) {
                if (t.isNew(e)) {
                    e.rowid = newRowids[next++];
                    e.saved = *e.object;
                } else if (e.edited) {
                    e.saved = *e.object;
                }
            }
            std::erase_if(t.entries, [](const auto& e) { return e.removed; });
        });
    }

    void notify() {
        std::vector<Observer> observers;   // an observer may start or end observations
        for (const auto& [id, observer] : registry->observers) observers.push_back(observer);
        for (const auto& observer : observers) observer();
    }
};

RosterStore::RosterStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

RosterStore::~RosterStore() = default;

std::unique_ptr<RosterStore> RosterStore::openInFolder(const std::filesystem::path& folder, Options options) {
    return open(folder / kFileName, options);
}

std::unique_ptr<RosterStore> RosterStore::open(const std::filesystem::path& file, Options options) {
    try {
        auto impl = std::make_unique<Impl>(sqlite::Connection::open(file, options.busyTimeoutMilliseconds));
        sqlite::Connection& db = impl->db;
        // Read before anything is written: a file that is no database fails here untouched.
        const std::int64_t version = db.queryInt64("PRAGMA user_version");
        if (version > kSchemaVersion) throw StoreError(kStoreNewerSentence);
        // Only an empty file becomes a roster store; someone else's database stays theirs.
        const auto refuseForeign = [] { throw StoreError(kStoreUnreadableSentence, "the file holds another database"); };
        if (version < kSchemaVersion && db.queryInt64("SELECT count(*) FROM sqlite_master") != 0) refuseForeign();
        // A whole import fits the page cache (16 MiB), so a transaction never spills early.
        db.execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA cache_size = -16384;");
        if (version < kSchemaVersion) {
            db.execute("BEGIN IMMEDIATE");
            // Another process may have created the schema since the first look.
            const std::int64_t versionNow = db.queryInt64("PRAGMA user_version");
            if (versionNow == 0 && db.queryInt64("SELECT count(*) FROM sqlite_master") == 0) {
                std::string schema;
                impl->eachTable([&](auto& t) { schema += createStatement<Schema<typename std::decay_t<decltype(t)>::ModelType>>(); });
                schema += "PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
                db.execute(schema.c_str());
            } else {
                db.execute("ROLLBACK");
                if (versionNow > kSchemaVersion) throw StoreError(kStoreNewerSentence);
                if (versionNow < kSchemaVersion) refuseForeign();
            }
        }
        impl->load();
        return std::unique_ptr<RosterStore>(new RosterStore(std::move(impl)));
    } catch (const sqlite::Error& e) {
        throw openError(e);
    } catch (const json::DecodeError& e) {
        throw StoreError(kStoreUnreadableSentence, e.what());
    }
}

template <class Model>
std::vector<std::shared_ptr<Model>> RosterStore::fetch() const {
    std::vector<std::shared_ptr<Model>> rows;
    const auto& entries = impl_->table<Model>().entries;
    rows.reserve(entries.size());
    for (const auto& e : entries)
        if (!e.removed) rows.push_back(e.object);
    return rows;
}

template <class Model>
void RosterStore::insert(std::shared_ptr<Model> row) {
    auto& table = impl_->table<Model>();
    if (auto* entry = table.find(row.get()))
        entry->removed = false;
    else
        table.entries.push_back({std::move(row), std::nullopt, 0, false});
}

template <class Model>
void RosterStore::remove(const std::shared_ptr<Model>& row) {
    if (auto* entry = impl_->table<Model>().find(row.get())) entry->removed = true;
}

bool RosterStore::hasChanges() const {
    bool changes = false;
    impl_->eachTable([&](auto& t) { changes = changes || t.hasChanges(); });
    return changes;
}

void RosterStore::save() {
    bool changes = false;
    impl_->eachTable([&](auto& t) { changes = t.markEdits() || changes; });
    if (changes) {
        std::string_view table;
        try {
            impl_->db.execute("BEGIN IMMEDIATE");
        } catch (const sqlite::Error& e) {
            throw saveError(e, table);
        }
        std::vector<std::int64_t> newRowids;
        try {
            newRowids = impl_->writeChanges(table);
            impl_->db.execute("COMMIT");
        } catch (const sqlite::Error& e) {
            try {
                impl_->db.execute("ROLLBACK");
            } catch (const sqlite::Error&) {
                // SQLite may have rolled back by itself already.
            }
            throw saveError(e, table);
        } catch (...) {
            try {
                impl_->db.execute("ROLLBACK");
            } catch (const sqlite::Error&) {
            }
            throw;
        }
        impl_->markSaved(newRowids);
    }
    impl_->notify();
}

void RosterStore::rollback() {
    impl_->eachTable([](auto& t) {
        std::erase_if(t.entries, [](const auto& e) { return !e.saved; });
        for (auto& e : t.entries) {
            e.removed = false;
            if (*e.object != *e.saved) *e.object = *e.saved;
        }
    });
    impl_->notify();
}

RosterStore::Observation RosterStore::observe(Observer observer) {
    const std::int64_t id = impl_->registry->next++;
    impl_->registry->observers.emplace(id, std::move(observer));
    return Observation(impl_->registry, id);
}

template std::vector<std::shared_ptr<OwnedChampion>> RosterStore::fetch<OwnedChampion>() const;
template std::vector<std::shared_ptr<MacSyncState>> RosterStore::fetch<MacSyncState>() const;
template std::vector<std::shared_ptr<TeamFeedback>> RosterStore::fetch<TeamFeedback>() const;
template void RosterStore::insert<OwnedChampion>(std::shared_ptr<OwnedChampion>);
template void RosterStore::insert<MacSyncState>(std::shared_ptr<MacSyncState>);
template void RosterStore::insert<TeamFeedback>(std::shared_ptr<TeamFeedback>);
template void RosterStore::remove<OwnedChampion>(const std::shared_ptr<OwnedChampion>&);
template void RosterStore::remove<MacSyncState>(const std::shared_ptr<MacSyncState>&);
template void RosterStore::remove<TeamFeedback>(const std::shared_ptr<TeamFeedback>&);

}  // namespace vq
