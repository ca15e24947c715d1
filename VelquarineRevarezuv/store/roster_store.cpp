#include "store/roster_store.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "common/application_folder.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"
#include "store/sqlite_connection.hpp"
#include "store/stored_limits.hpp"
#include "store/stored_rows.hpp"

namespace vq {

namespace {

using sqlite::Statement;

// Lists and maps are kept as JSON text: order, repeats and values that are no known raw value
// survive exactly.
std::string listText(const std::vector<std::string>& list) { return json::write(json::encodeStrings(list)); }

// The column's byte cap bounds how many entries a list or map can take. Both throw
// json::DecodeError for a text that is no list of texts, or no map of texts to integers.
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

// A column whose value was left in the file holds its stand-in.
std::string textOrStandIn(const StoredRow& s, int column) {
    return s.withheld(column) ? withheldStandIn(s.kind(column), s.size(column)) : s.bytes(column);
}

std::optional<std::string> optionalOrStandIn(const StoredRow& s, int column) {
    if (s.isNull(column)) return std::nullopt;
    return textOrStandIn(s, column);
}

std::int64_t flag(bool value) { return value ? 1 : 0; }

// Tables are STRICT, so every value the program writes has its column's declared type; a file
// edited by hand may still hold any value anywhere (see StoredRowReader).
using Column = StoredColumn;
constexpr DamagedValue kDrop = DamagedValue::dropRecord;
constexpr DamagedValue kWithhold = DamagedValue::withhold;

// Columns whose stored value a save of the row keeps (bit i: column i + 1): those too long to
// read, whether the reader or the record's reading left them in the file.
using Withholding = std::uint32_t;
constexpr Withholding columnBit(int column) { return Withholding{1} << (column - 1); }

// A list or map column's value, or, when its text is no such JSON value (an entry of another
// kind, another shape, no JSON at all), what the column reads as withheld: empty, with the
// stored text left in the file until an edit of the field writes over it.
template <class Decode>
auto decodedOrWithheld(const StoredRow& s, int column, Withholding& withheld, Decode decode)
    -> decltype(decode(std::string())) {
    if (s.withheld(column)) return {};
    try {
        return decode(s.bytes(column));
    } catch (const json::DecodeError&) {
        withheld |= columnBit(column);
        return {};
    }
}

// Whether two rows hold the same value in one column; `fields` lists a schema's members in
// column order.
template <class S, class Model>
bool sameField(const Model& a, const Model& b, int column) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        bool same = true;
        ((column == static_cast<int>(I) + 1 ? (same = a.*std::get<I>(S::fields) == b.*std::get<I>(S::fields)) : false),
         ...);
        return same;
    }(std::make_index_sequence<std::tuple_size_v<decltype(S::fields)>>{});
}

// Fields of a row that one edit changes together. When this context and another program both
// changed a row, the save keeps both only where they changed different groups: merging inside
// a group could break what an edit keeps true across its fields (no content both locked and
// unavailable, no locked copy beyond the copy count).
template <class Model, auto... Members>
struct FieldGroup {
    static constexpr std::size_t fieldCount = sizeof...(Members);
    static bool same(const Model& a, const Model& b) { return ((a.*Members == b.*Members) && ...); }
    static void copy(Model& to, const Model& from) { ((to.*Members = from.*Members), ...); }
};

// A record that changes as a whole.
template <class Model, std::size_t Fields>
struct WholeRecord {
    static constexpr std::size_t fieldCount = Fields;
    static bool same(const Model& a, const Model& b) { return a == b; }
    static void copy(Model& to, const Model& from) { to = from; }
};

// Every stored field belongs to exactly one group, so a merge drops none.
template <class S>
constexpr bool groupsCoverEveryColumn() {
    return []<class... G>(std::type_identity<std::tuple<G...>>) {
        return (G::fieldCount + ... + 0) == S::columns.size();
    }(std::type_identity<typename S::Groups>{});
}

// One table per model: its columns and how a row binds and reads. Parameters 1 ... N are the
// columns in order; column 0 of a read is the rowid.
template <class Model>
struct Schema;

template <>
struct Schema<OwnedChampion> {
    static constexpr std::string_view name = "OwnedChampion";
    // The captured copies come last: a record is rewritten from its first changed byte, and an
    // import that only moves the revision then touches the small columns alone. Every column
    // has a reading for a value it cannot hold (see read()); the one value no reading covers,
    // a copy count past every copy index, is refused by storedDamage().
    static constexpr std::array<Column, 15> columns{{
        {"championId", "TEXT NOT NULL UNIQUE", kMaxIdentityBytes, kWithhold},
        {"rank", "INTEGER NOT NULL", 0, kWithhold},
        {"level", "INTEGER", 0, kWithhold},
        {"addedAt", "REAL NOT NULL", 0, kWithhold},
        {"isPreferred", "INTEGER NOT NULL", 0, kWithhold},
        {"isLocked", "INTEGER NOT NULL", 0, kWithhold},
        {"lockedContentRawValues", "TEXT NOT NULL", kMaxContentListBytes, kWithhold},
        {"lockedCopyIndicesByContent", "TEXT NOT NULL", kMaxLockMapBytes, kWithhold},
        {"unavailableContentRawValues", "TEXT NOT NULL", kMaxContentListBytes, kWithhold},
        {"copyCount", "INTEGER NOT NULL", 0, kWithhold},
        {"readinessRawValue", "TEXT NOT NULL", kMaxRawValueBytes, kWithhold},
        {"extraCopyReadinessRawValues", "TEXT NOT NULL", kMaxExtraReadinessBytes, kWithhold},
        {"syncAccountID", "TEXT", kMaxIdentityBytes, kWithhold},
        {"syncRevision", "TEXT", kMaxIdentityBytes, kWithhold},
        {"syncedCopiesData", "BLOB", kMaxSyncedCopiesBytes, kWithhold},
    }};
    static constexpr auto fields = std::make_tuple(
        &OwnedChampion::championId, &OwnedChampion::rank, &OwnedChampion::level, &OwnedChampion::addedAt,
        &OwnedChampion::isPreferred, &OwnedChampion::isLocked, &OwnedChampion::lockedContentRawValues,
        &OwnedChampion::lockedCopyIndicesByContent, &OwnedChampion::unavailableContentRawValues,
        &OwnedChampion::copyCount, &OwnedChampion::readinessRawValue, &OwnedChampion::extraCopyReadinessRawValues,
        &OwnedChampion::syncAccountID, &OwnedChampion::syncRevision, &OwnedChampion::syncedCopiesData);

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

    // A row is the same record while it names the same champion: a row id that another
    // program freed and used again names another record.
    static bool sameRecord(const OwnedChampion& a, const OwnedChampion& b) { return a.championId == b.championId; }
    static std::optional<std::string> damage(const OwnedChampion& r) { return r.storedDamage(); }
    using Groups = std::tuple<
        FieldGroup<OwnedChampion, &OwnedChampion::championId>,
        FieldGroup<OwnedChampion, &OwnedChampion::rank, &OwnedChampion::level>,
        FieldGroup<OwnedChampion, &OwnedChampion::addedAt>,
        FieldGroup<OwnedChampion, &OwnedChampion::isPreferred>,
        FieldGroup<OwnedChampion, &OwnedChampion::isLocked, &OwnedChampion::lockedContentRawValues,
                   &OwnedChampion::lockedCopyIndicesByContent, &OwnedChampion::unavailableContentRawValues,
                   &OwnedChampion::copyCount, &OwnedChampion::readinessRawValue,
                   &OwnedChampion::extraCopyReadinessRawValues>,
        FieldGroup<OwnedChampion, &OwnedChampion::syncAccountID, &OwnedChampion::syncRevision,
                   &OwnedChampion::syncedCopiesData>>;

    // A value left in the file reads as its record reads that field unknown or empty: a
    // champion id or an account link as one no catalogue champion or account has (a row of an
    // unknown champion, linked to another account), a rating as no rating, captured copies as
    // copies that do not decode, a list or the lock map as empty, a number as its default (no
    // level, one copy, not preferred). A list or the lock map whose text is no such JSON value
    // reads as empty too, and extra ratings for more copies than a row can have read as none:
    // every copy then reads as copy 0. A rating of another kind reads as the rating no text
    // gives (usable), which a save then writes, never a stand-in.
    static OwnedChampion read(const StoredRow& s, Withholding& withheld) {
        OwnedChampion r;
        r.championId = textOrStandIn(s, 1);
        if (!s.withheld(2)) r.rank = s.integer(2);
        if (!s.withheld(3) && !s.isNull(3)) r.level = s.integer(3);
        if (!s.withheld(4)) r.addedAt = s.real(4);
        if (!s.withheld(5)) r.isPreferred = s.integer(5) != 0;
        if (!s.withheld(6)) r.isLocked = s.integer(6) != 0;
        r.lockedContentRawValues = decodedOrWithheld(s, 7, withheld, listFromText);
        r.lockedCopyIndicesByContent = decodedOrWithheld(s, 8, withheld, mapFromText);
        r.unavailableContentRawValues = decodedOrWithheld(s, 9, withheld, listFromText);
        if (!s.withheld(10)) r.copyCount = s.integer(10);
        r.readinessRawValue = s.ofOtherKind(11) ? std::string(rawValue(BuildReadiness::usable)) : textOrStandIn(s, 11);
        if (s.withheld(12)) {
        } else if (json::holdsMoreValues(s.bytes(12), kMaxExtraReadinessEntries + 1)) {
            withheld |= columnBit(12);   // parsed, so many entries would take many times the text's size
        } else {
            r.extraCopyReadinessRawValues = decodedOrWithheld(s, 12, withheld, listFromText);
        }
        r.syncAccountID = optionalOrStandIn(s, 13);
        r.syncRevision = optionalOrStandIn(s, 14);
        r.syncedCopiesData = optionalOrStandIn(s, 15);
        return r;
    }
};

template <>
struct Schema<MacSyncState> {
    static constexpr std::string_view name = "MacSyncState";
    // Only the importer reads the record, so a value it cannot read leaves the roster readable:
    // the record reads with the value withheld (a text as its stand-in, a date as none), and
    // the importer, which cannot tell whose roster it is then, refuses every capture.
    static constexpr std::array<Column, 7> columns{{
        {"id", "TEXT NOT NULL UNIQUE", kMaxIdentityBytes, kWithhold},
        {"accountID", "TEXT NOT NULL", kMaxIdentityBytes, kWithhold},
        {"accountName", "TEXT NOT NULL", kMaxIdentityBytes, kWithhold},
        {"revision", "TEXT NOT NULL", kMaxIdentityBytes, kWithhold},
        {"capturedAt", "REAL NOT NULL", 0, kWithhold},
        {"receivedAt", "REAL NOT NULL", 0, kWithhold},
        {"isSample", "INTEGER NOT NULL", 0, kWithhold},
    }};

    static void bind(Statement& s, const MacSyncState& m) {
        s.bindText(1, m.id).bindText(2, m.accountID).bindText(3, m.accountName).bindText(4, m.revision);
        s.bind(5, m.capturedAt).bind(6, m.receivedAt).bind(7, flag(m.isSample));
    }

    static bool sameRecord(const MacSyncState& a, const MacSyncState& b) { return a.id == b.id; }
    // Every value the record cannot hold reads withheld (see read()).
    static std::optional<std::string> damage(const MacSyncState&) { return std::nullopt; }
    using Groups = std::tuple<WholeRecord<MacSyncState, columns.size()>>;

    static constexpr auto fields =
        std::make_tuple(&MacSyncState::id, &MacSyncState::accountID, &MacSyncState::accountName, &MacSyncState::revision,
                        &MacSyncState::capturedAt, &MacSyncState::receivedAt, &MacSyncState::isSample);

    static MacSyncState read(const StoredRow& s, Withholding& withheld) {
        MacSyncState m{textOrStandIn(s, 1), textOrStandIn(s, 2), textOrStandIn(s, 3), textOrStandIn(s, 4), 0, 0, false};
        for (const auto& [column, date] : {std::pair{5, &m.capturedAt}, std::pair{6, &m.receivedAt}}) {
            if (s.withheld(column)) continue;
            *date = s.real(column);
            // No capture date compares with one that is no number of seconds (9e999 is infinity).
            if (!std::isfinite(*date)) withheld |= columnBit(column);
        }
        if (!s.withheld(7)) m.isSample = s.integer(7) != 0;
        return m;
    }
};

template <>
struct Schema<TeamFeedback> {
    static constexpr std::string_view name = "TeamFeedback";
    // A record past what any holds is damaged and drops out of the lists; a setup or battle
    // record past the size of a battle record reads as one that does not decode.
    static constexpr std::array<Column, 7> columns{{
        {"contentRawValue", "TEXT NOT NULL", kMaxRawValueBytes, kDrop},
        {"memberChampionIDs", "TEXT NOT NULL", kMaxMemberListBytes, kDrop},
        {"verdict", "INTEGER NOT NULL", 0, kDrop},
        {"recordedAt", "REAL NOT NULL", 0, kDrop},
        {"setupFingerprint", "TEXT", kMaxIdentityBytes, kDrop},
        {"setupData", "BLOB", raid::TeamBattleEvidence::kSizeLimit, kWithhold},
        {"battleEvidenceData", "BLOB", raid::TeamBattleEvidence::kSizeLimit, kWithhold},
    }};

    static void bind(Statement& s, const TeamFeedback& f) {
        s.bindText(1, f.contentRawValue).bindText(2, listText(f.memberChampionIDs)).bind(3, f.verdict);
        s.bind(4, f.recordedAt);
        bindOptionalText(s, 5, f.setupFingerprint);
        bindOptionalBlob(s, 6, f.setupData);
        bindOptionalBlob(s, 7, f.battleEvidenceData);
    }

    static std::optional<std::string> damage(const TeamFeedback& f) { return f.storedDamage(); }
    // What a record is about never changes; its verdict and date do.
    static bool sameRecord(const TeamFeedback& a, const TeamFeedback& b) {
        return a.contentRawValue == b.contentRawValue && a.memberChampionIDs == b.memberChampionIDs;
    }
    using Groups = std::tuple<WholeRecord<TeamFeedback, columns.size()>>;

    static constexpr auto fields = std::make_tuple(
        &TeamFeedback::contentRawValue, &TeamFeedback::memberChampionIDs, &TeamFeedback::verdict,
        &TeamFeedback::recordedAt, &TeamFeedback::setupFingerprint, &TeamFeedback::setupData,
        &TeamFeedback::battleEvidenceData);

    static TeamFeedback read(const StoredRow& s, Withholding&) {
        TeamFeedback f;
        f.contentRawValue = s.bytes(1);
        f.memberChampionIDs = listFromText(s.bytes(2));
        f.verdict = s.integer(3);
        f.recordedAt = s.real(4);
        f.setupFingerprint = s.optionalBytes(5);
        f.setupData = optionalOrStandIn(s, 6);
        f.battleEvidenceData = optionalOrStandIn(s, 7);
        return f;
    }
    // A record that does not read (members that are no list, a verdict or date that is none)
    // drops out of the lists instead of breaking them.
    static constexpr bool damagedRecordsDropOut = true;
};

static_assert(groupsCoverEveryColumn<Schema<OwnedChampion>>() && groupsCoverEveryColumn<Schema<MacSyncState>>() &&
              groupsCoverEveryColumn<Schema<TeamFeedback>>());

// The row with this context's changes since `base` applied on top of `stored`, another
// program's save of the same record; nothing when both changed one group differently.
template <class S, class Model>
std::optional<Model> mergedRow(const Model& base, const Model& mine, const Model& stored) {
    Model merged = stored;
    bool clash = false;
    [&]<class... G>(std::type_identity<std::tuple<G...>>) {
        const auto one = [&]<class Group>(std::type_identity<Group>) {
            if (Group::same(mine, base) || Group::same(mine, stored)) return;
            if (Group::same(stored, base))
                Group::copy(merged, mine);
            else
                clash = true;
        };
        (one(std::type_identity<G>{}), ...);
    }(std::type_identity<typename S::Groups>{});
    if (clash) return std::nullopt;
    return merged;
}

// Whether a save leaves the column's stored value as it is: it was not read and the object
// still holds what it read as.
template <class S, class Entry>
bool keepsWithheld(const Entry& e, int column) {
    return (e.withheld & columnBit(column)) && sameField<S>(*e.object, *e.saved, column);
}

// The statements of one table, made from its columns.
template <class S>
std::string createStatement() {
    std::string sql = "CREATE TABLE " + std::string(S::name) + " (";
    for (std::size_t i = 0; i < S::columns.size(); ++i)
        sql += std::string(i ? ", " : "") + std::string(S::columns[i].name) + " " + std::string(S::columns[i].type);
    return sql + ") STRICT;";
}

// Whether a model drops a record that does not read rather than refusing the store.
template <class S>
constexpr bool dropsDamagedRecords() {
    if constexpr (requires { S::damagedRecordsDropOut; })
        return S::damagedRecordsDropOut;
    else
        return false;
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

// Parameters 1 ... N are the columns, N + 1 the row id; for a column that may be withheld,
// parameter N + 1 + i set to 1 keeps its stored value.
template <class S>
std::string updateStatement() {
    const std::size_t n = S::columns.size();
    std::string sql = "UPDATE " + std::string(S::name) + " SET ";
    for (std::size_t i = 0; i < n; ++i) {
        const std::string name(S::columns[i].name);
        const std::string value = "?" + std::to_string(i + 1);
        sql += std::string(i ? ", " : "") + name + " = ";
        if (S::columns[i].damaged == DamagedValue::withhold)
            sql += "CASE WHEN ?" + std::to_string(n + 2 + i) + " THEN " + name + " ELSE " + value + " END";
        else
            sql += value;
    }
    return sql + " WHERE rowid = ?" + std::to_string(n + 1);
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
        std::optional<Model> saved;   // as the file held it when last read or written; none for a row not yet saved
        std::int64_t rowid = 0;
        bool removed = false;
        bool edited = false;   // worked out once per save: comparing rows is not free
        // Columns (bit i: column i + 1) whose stored value was too long to read and stays:
        // `saved` and, until an edit replaces it, the object hold what it reads as.
        Withholding withheld = 0;
        // Every value left unread (also those of another kind), described, as last read.
        std::vector<WithheldValue> withheldValues;
    };
    std::vector<Entry> entries;
    Statement insert, update, remove;
    StoredRowReader select;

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

// What taking in the file's rows changes in one table, worked out in full before anything
// changes: a clash can then refuse a save with the context exactly as it was.
// One row as read from the file, with the columns left there.
template <class Model>
struct ReadRow {
    Model row;
    Withholding withheld = 0;
    std::vector<WithheldValue> withheldValues;
};

template <class Model>
struct TableUpdate {
    struct Change {
        std::size_t entry;
        std::optional<Model> stored;    // the file's row; none when the record left the file
        std::optional<Model> current;   // what the object holds afterwards
        Withholding withheld = 0;
        std::vector<WithheldValue> withheldValues;
    };
    std::vector<Change> changes;
    std::vector<std::pair<std::int64_t, ReadRow<Model>>> arrivals;   // rows saved elsewhere, by row id
    std::size_t clashes = 0;

    bool changesContext() const { return !changes.empty() || !arrivals.empty(); }
};

template <class Model>
TableUpdate<Model> planTableUpdate(const Table<Model>& table, std::map<std::int64_t, ReadRow<Model>> stored) {
    using S = Schema<Model>;
    TableUpdate<Model> update;
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
        const auto& e = table.entries[i];
        if (!e.saved) continue;   // inserted here, not saved yet
        const bool edited = !e.removed && *e.object != *e.saved;
        const auto found = stored.find(e.rowid);
        if (found == stored.end() || !S::sameRecord(found->second.row, *e.saved)) {
            // Removed elsewhere (a row under the same id is another record and arrives below).
            if (edited)
                ++update.clashes;
            else
                update.changes.push_back({i, std::nullopt, std::nullopt, 0, {}});
            continue;
        }
        Model row = std::move(found->second.row);
        const Withholding withheld = found->second.withheld;
        std::vector<WithheldValue> withheldValues = std::move(found->second.withheldValues);
        stored.erase(found);
        if (row == *e.saved && withheld == e.withheld && withheldValues == e.withheldValues) continue;
        if (e.removed) {
            ++update.clashes;   // removing it here would drop what was saved elsewhere
        } else if (!edited) {
            update.changes.push_back({i, row, row, withheld, std::move(withheldValues)});
        } else if (auto merged = mergedRow<S>(*e.saved, *e.object, row)) {
            update.changes.push_back({i, std::move(row), std::move(*merged), withheld, std::move(withheldValues)});
        } else {
            ++update.clashes;
        }
    }
    for (auto& [rowid, row] : stored) update.arrivals.emplace_back(rowid, std::move(row));
    return update;
}

template <class Model>
void applyTableUpdate(Table<Model>& table, TableUpdate<Model>& update) {
    using Entry = typename Table<Model>::Entry;
    std::vector<bool> leaving(table.entries.size(), false);
    for (auto& change : update.changes) {
        Entry& e = table.entries[change.entry];
        if (!change.stored) {
            leaving[change.entry] = true;
            continue;
        }
        // In place: whoever holds the object sees the new values.
        if (*e.object != *change.current) *e.object = std::move(*change.current);
        e.saved = std::move(change.stored);
        e.withheld = change.withheld;
        e.withheldValues = std::move(change.withheldValues);
    }
    std::vector<Entry> kept;
    kept.reserve(table.entries.size() + update.arrivals.size());
    for (std::size_t i = 0; i < table.entries.size(); ++i)
        if (!leaving[i]) kept.push_back(std::move(table.entries[i]));
    for (auto& [rowid, read] : update.arrivals)
        kept.push_back({std::make_shared<Model>(read.row), std::move(read.row), rowid, false, false, read.withheld,
                        std::move(read.withheldValues)});
    // Stored rows in the file's order, then the insertions not saved yet in their order.
    std::stable_sort(kept.begin(), kept.end(), [](const Entry& a, const Entry& b) {
        if (a.saved.has_value() != b.saved.has_value()) return a.saved.has_value();
        return a.saved && a.rowid < b.rowid;
    });
    table.entries = std::move(kept);
}

bool isSqliteUnwritable(const sqlite::Error& error) {
    switch (error.primaryCode()) {
    case sqlite::kReadOnly:
    case sqlite::kCannotOpen:
    case sqlite::kFull:
    case sqlite::kPermission:
        return true;
    case sqlite::kIOError:
        return error.code() != sqlite::kIOErrorRead && error.code() != sqlite::kIOErrorShortRead;
    default:
        return false;
    }
}

bool isSqliteBusy(const sqlite::Error& error) {
    return error.primaryCode() == sqlite::kBusy || error.primaryCode() == sqlite::kLocked;
}

// The sentence for a failed save; `table` is the one the failing statement wrote to.
StoreError saveError(const sqlite::Error& error, std::string_view table) {
    if (isSqliteBusy(error)) return StoreError(kStoreBusySentence, error.what());
    if (isSqliteUnwritable(error)) return StoreError(kStoreUnwritableSentence, error.what());
    // Only a second row for one champion; any other refused value (a NULL, a value of the wrong
    // type for its column) is a failed save like any other.
    if (error.code() == sqlite::kConstraintUnique && table == Schema<OwnedChampion>::name)
        return StoreError(kStoreDuplicateChampionSentence, error.what());
    return StoreError(kStoreSaveSentence, error.what());
}

StoreError storeReadError(const sqlite::Error& error) {
    if (isSqliteBusy(error)) return StoreError(kStoreBusySentence, error.what());
    if (isSqliteUnwritable(error)) return StoreError(kStoreUnwritableSentence, error.what());
    return StoreError(kStoreUnreadableSentence, error.what());
}

void rollbackStoreTransaction(sqlite::Connection& db) {
    try {
        db.execute("ROLLBACK");
    } catch (const sqlite::Error&) {
        // SQLite may have rolled back by itself already.
    }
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

RosterStore::Observation& RosterStore::Observation::operator=(Observation&& other) noexcept {
    if (this != &other) {
        if (auto registry = registry_.lock()) registry->observers.erase(id_);
        registry_ = std::move(other.registry_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

// --- the context -----------------------------------------------------------------------------

struct RosterStore::Impl {
    sqlite::Connection db;
    bool readOnly = false;
    std::tuple<Table<OwnedChampion>, Table<MacSyncState>, Table<TeamFeedback>> tables;
    std::shared_ptr<Observation::Registry> registry = std::make_shared<Observation::Registry>();
    Statement dataVersion;
    // The file's data_version when the context last matched it; it moves only when another
    // connection commits. None before the first read, and while a clash keeps a row behind.
    std::optional<std::int64_t> knownVersion;
    bool writing = false;       // inside beginWriting()'s transaction
    bool owesNotice = false;    // the context changed inside it; observers hear at its end

    Impl(sqlite::Connection connection, bool readOnlyStore) : db(std::move(connection)), readOnly(readOnlyStore) {}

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
            t.select = StoredRowReader(db, S::name, S::columns);
        });
        dataVersion = db.prepare("PRAGMA data_version");
        db.execute("BEGIN");   // every table from one snapshot of the file
        try {
            takeInFile(false);
            db.execute("COMMIT");
        } catch (...) {
            rollbackStoreTransaction(db);
            throw;
        }
    }

    std::int64_t currentDataVersion() {
        dataVersion.step();
        const std::int64_t version = dataVersion.columnInt64(0);
        dataVersion.reset();
        return version;
    }

    // Every row of the table as the file holds it. A row outside what a record can hold would
    // size loops and lists by a damaged value: the store is then not read at all, or, for a
    // model whose damaged records drop out, the row is left out.
    template <class Model>
    std::map<std::int64_t, ReadRow<Model>> readRows(Table<Model>& t) {
        using S = Schema<Model>;
        std::map<std::int64_t, ReadRow<Model>> rows;
        t.select.forEach([&](const StoredRow& stored) {
            std::optional<std::string> damage;
            ReadRow<Model> read;
            try {
                read.row = S::read(stored, read.withheld);
                damage = S::damage(read.row);
            } catch (const json::DecodeError& e) {
                damage = e.what();
            }
            if (damage) {
                if (dropsDamagedRecords<S>()) return;
                throw StoreError(kStoreUnreadableSentence, std::string(S::name) + ": " + *damage);
            }
            for (int column = 1; column <= static_cast<int>(S::columns.size()); ++column) {
                if (stored.withheld(column) && !stored.ofOtherKind(column)) read.withheld |= columnBit(column);
                if (!(read.withheld & columnBit(column)) && !stored.withheld(column)) continue;
                const StoredKind kind = stored.kind(column);
                const bool sized = kind == StoredKind::text || kind == StoredKind::blob;
                read.withheldValues.push_back({S::columns[static_cast<std::size_t>(column - 1)].name, kindName(kind),
                                               sized ? std::optional(stored.size(column)) : std::nullopt});
            }
            rows.emplace_hint(rows.end(), stored.rowid, std::move(read));
        });
        return rows;
    }

    // Brings the context up to what the file holds, inside a transaction the caller holds.
    // With `refuseClashes`, a clash throws before anything changes; otherwise the clashing
    // rows stay as they were (and the file counts as not yet taken in, so that the next save
    // looks again). True when the context changed. Throws sqlite::Error, json::DecodeError
    // or StoreError.
    bool takeInFile(bool refuseClashes) {
        const std::int64_t version = currentDataVersion();
        if (knownVersion == version) return false;
        auto updates = std::apply(
            [&](auto&... t) { return std::make_tuple(planTableUpdate(t, readRows(t))...); }, tables);
        std::size_t clashes = 0;
        bool changed = false;
        std::apply([&](const auto&... u) { ((clashes += u.clashes, changed = changed || u.changesContext()), ...); },
                   updates);
        if (clashes && refuseClashes) throw StoreError(kStoreChangedElsewhereSentence);
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (applyTableUpdate(std::get<I>(tables), std::get<I>(updates)), ...);
        }(std::make_index_sequence<std::tuple_size_v<decltype(tables)>>{});
        knownVersion = clashes ? std::nullopt : std::optional(version);
        return changed;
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
            const int n = static_cast<int>(S::columns.size());
            for (const auto& e : t.entries) {
                if (!e.edited) continue;
                S::bind(t.update, *e.object);
                t.update.bind(n + 1, e.rowid);
                // A value left in the file stays there while the object holds its stand-in.
                for (int column = 1; column <= n; ++column)
                    if (keepsWithheld<S>(e, column)) t.update.bind(n + 1 + column, std::int64_t{1});
                t.update.step();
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
                    using S = Schema<typename std::decay_t<decltype(t)>::ModelType>;
                    for (int column = 1; column <= static_cast<int>(S::columns.size()); ++column) {
                        if (keepsWithheld<S>(e, column)) continue;
                        e.withheld &= ~columnBit(column);
                        std::erase_if(e.withheldValues, [&](const WithheldValue& v) {
                            return v.column == S::columns[static_cast<std::size_t>(column - 1)].name;
                        });
                    }
                    e.saved = *e.object;
                }
            }
            std::erase_if(t.entries, [](const auto& e) { return e.removed; });
        });
    }

    // Ends beginWriting()'s transaction without writing.
    void endWriting() {
        if (!writing) return;
        writing = false;
        rollbackStoreTransaction(db);
    }

    void notify() {
        owesNotice = false;
        std::vector<Observer> observers;   // an observer may start or end observations
        for (const auto& [id, observer] : registry->observers) observers.push_back(observer);
        for (const auto& observer : observers) observer();
    }
};

RosterStore::RosterStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

RosterStore::~RosterStore() { impl_->endWriting(); }

std::unique_ptr<RosterStore> RosterStore::openInFolder(const std::filesystem::path& folder, Options options) {
    return open(folder / kFileName, options);
}

namespace {

// The schema's CREATE statements and its version, as one script.
std::string schemaScript() {
    std::string schema = createStatement<Schema<OwnedChampion>>() + createStatement<Schema<MacSyncState>>() +
                         createStatement<Schema<TeamFeedback>>();
    return schema + "PRAGMA user_version = " + std::to_string(RosterStore::kSchemaVersion) + ";";
}

// An empty store of the current schema that lives in memory: what reading a missing or an
// empty store file gives.
sqlite::Connection emptyStoreInMemory(int busyTimeout) {
    auto memory = sqlite::Connection::open(":memory:", busyTimeout);
    memory.execute(schemaScript().c_str());
    return memory;
}

// A connection that only reads. A folder that cannot be written cannot take the -shm file
// SQLite reads a write-ahead log through; with no log to read, the main file alone is the
// whole store.
sqlite::Connection openStoreForReading(const std::filesystem::path& file, int busyTimeout) {
    std::error_code error;
    if (!std::filesystem::exists(file, error) || std::filesystem::file_size(file, error) == 0)
        return emptyStoreInMemory(busyTimeout);
    auto db = sqlite::Connection::open(file, busyTimeout, sqlite::OpenMode::readOnly);
    try {
        db.queryInt64("PRAGMA user_version");
        return db;
    } catch (const sqlite::Error& e) {
        const auto log = std::filesystem::path(file.string() + "-wal");
        const bool noLog = !std::filesystem::exists(log, error) || std::filesystem::file_size(log, error) == 0;
        if (!noLog || (e.primaryCode() != sqlite::kReadOnly && e.primaryCode() != sqlite::kCannotOpen)) throw;
    }
    return sqlite::Connection::open(file, busyTimeout, sqlite::OpenMode::readOnlyImmutable);
}

}  // namespace

std::unique_ptr<RosterStore> RosterStore::open(const std::filesystem::path& file, Options options) {
    // Someone else's store, or a store in someone else's folder, could be swapped or read by
    // them at any time: neither is opened, whichever program asks.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (raid::belongsToAnotherUser(folder) || raid::belongsToAnotherUser(file))
        throw StoreError(kStoreOtherUserSentence, "owned by another user: " + file.string());
    try {
        std::error_code error;
        if (std::filesystem::is_directory(file, error))
            throw StoreError(kStoreUnreadableSentence, "a folder stands where the store file belongs");
        auto impl = std::make_unique<Impl>(options.readOnly
                                               ? openStoreForReading(file, options.busyTimeoutMilliseconds)
                                               : sqlite::Connection::open(file, options.busyTimeoutMilliseconds),
                                           options.readOnly);
        sqlite::Connection& db = impl->db;
        // Read before anything is written: a file that is no database fails here untouched.
        // Both looks come from one snapshot: another process creating the schema between them
        // would make a new store look like someone else's database.
        db.execute("BEGIN");
        const std::int64_t version = db.queryInt64("PRAGMA user_version");
        const bool holdsTables = db.queryInt64("SELECT count(*) FROM sqlite_master") != 0;
        db.execute("COMMIT");
        if (version > kSchemaVersion) throw StoreError(kStoreNewerSentence);
        // Texts are measured and read in place, in the file's own encoding: this program makes
        // every store in UTF-8.
        if (!db.storesUtf8()) throw StoreError(kStoreUnreadableSentence, "the file's texts are not UTF-8");
        // Only an empty file becomes a roster store; someone else's database stays theirs.
        const auto refuseForeign = [] { throw StoreError(kStoreUnreadableSentence, "the file holds another database"); };
        if (version < kSchemaVersion && holdsTables) refuseForeign();
        if (options.readOnly) {
            // An empty database read without writing: the same as no file at all.
            if (version < kSchemaVersion) impl->db = emptyStoreInMemory(options.busyTimeoutMilliseconds);
        } else {
            // A whole import fits the page cache (16 MiB), so a transaction never spills early.
            db.execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA cache_size = -16384;");
        }
        if (version < kSchemaVersion && !options.readOnly) {
            db.execute("BEGIN IMMEDIATE");
            // Another process may have created the schema since the first look.
            const std::int64_t versionNow = db.queryInt64("PRAGMA user_version");
            if (versionNow == 0 && db.queryInt64("SELECT count(*) FROM sqlite_master") == 0) {
                db.execute((schemaScript() + "COMMIT;").c_str());
            } else {
                db.execute("ROLLBACK");
                if (versionNow > kSchemaVersion) throw StoreError(kStoreNewerSentence);
                if (versionNow < kSchemaVersion) refuseForeign();
            }
        }
        impl->load();
        return std::unique_ptr<RosterStore>(new RosterStore(std::move(impl)));
    } catch (const sqlite::Error& e) {
        // Reading only, nothing was to be written: whatever failed, the store was not read.
        if (options.readOnly && !isSqliteBusy(e)) throw StoreError(kStoreUnreadableSentence, e.what());
        throw storeReadError(e);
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
        table.entries.push_back({std::move(row), std::nullopt, 0, false, false, 0, {}});
}

template <class Model>
void RosterStore::remove(const std::shared_ptr<Model>& row) {
    if (auto* entry = impl_->table<Model>().find(row.get())) entry->removed = true;
}

RosterStore::StoredBytes RosterStore::attemptBytes(const TeamFeedback& record) const {
    if (!record.battleEvidenceData) return [](const PieceWriter&) {};
    using S = Schema<TeamFeedback>;
    constexpr int kColumn = 7;
    static_assert(S::columns[kColumn - 1].name == "battleEvidenceData");
    const auto* entry = impl_->table<TeamFeedback>().find(&record);
    // Left in the file, also as a value of another kind, while the object holds its stand-in.
    const bool inFile = entry && entry->saved && sameField<S>(*entry->object, *entry->saved, kColumn) &&
                        std::any_of(entry->withheldValues.begin(), entry->withheldValues.end(),
                                    [](const WithheldValue& v) { return v.column == "battleEvidenceData"; });
    if (!inFile) return [bytes = *record.battleEvidenceData](const PieceWriter& write) { write(bytes); };
    return [impl = impl_.get(), rowid = entry->rowid, standIn = *record.battleEvidenceData](const PieceWriter& write) {
        sqlite::Connection& db = impl->db;
        const bool ownTransaction = !impl->writing;
        try {
            if (ownTransaction) db.execute("BEGIN");
            try {
                sqlite::Blob blob = db.openBlob("TeamFeedback", "battleEvidenceData", rowid);
                // Another program may have removed the record and saved another under its id.
                if (withheldStandIn(StoredKind::blob, blob.size()) != standIn)
                    throw StoreError(kStoreUnreadableSentence, "the battle record changed in the file");
                constexpr std::int64_t kPiece = 1 << 20;
                std::string piece;
                for (std::int64_t offset = 0; offset < blob.size(); offset += kPiece) {
                    piece.resize(static_cast<std::size_t>(std::min(kPiece, blob.size() - offset)));
                    blob.read(piece.data(), static_cast<std::int64_t>(piece.size()), offset);
                    write(piece);
                }
            } catch (...) {
                if (ownTransaction) rollbackStoreTransaction(db);
                throw;
            }
            if (ownTransaction) db.execute("COMMIT");
        } catch (const sqlite::Error& e) {
            throw storeReadError(e);
        }
    };
}

template <class Model>
std::vector<WithheldValue> RosterStore::withheldValues(const Model& row) const {
    using S = Schema<Model>;
    const auto* entry = impl_->table<Model>().find(&row);
    if (!entry || !entry->saved) return {};
    std::vector<WithheldValue> values;
    for (const WithheldValue& value : entry->withheldValues) {
        int column = 1;
        while (S::columns[static_cast<std::size_t>(column - 1)].name != value.column) ++column;
        if (sameField<S>(*entry->object, *entry->saved, column)) values.push_back(value);
    }
    return values;
}

bool RosterStore::hasChanges() const {
    bool changes = false;
    impl_->eachTable([&](auto& t) { changes = changes || t.hasChanges(); });
    return changes;
}

void RosterStore::save() {
    Impl& impl = *impl_;
    bool changes = false;
    impl.eachTable([&](auto& t) { changes = t.markEdits() || changes; });
    if (changes) {
        if (impl.readOnly) throw StoreError(kStoreSaveSentence, "the store was opened for reading only");
        std::string_view table;
        if (!impl.writing) {
            try {
                impl.db.execute("BEGIN IMMEDIATE");
            } catch (const sqlite::Error& e) {
                throw saveError(e, table);
            }
        }
        impl.writing = false;   // this transaction ends here, committed or not
        std::vector<std::int64_t> newRowids;
        try {
            // Another program's rows first: the writes below go on top of them.
            if (impl.takeInFile(true)) impl.eachTable([](auto& t) { t.markEdits(); });
            newRowids = impl.writeChanges(table);
            impl.db.execute("COMMIT");
        } catch (const sqlite::Error& e) {
            rollbackStoreTransaction(impl.db);
            throw saveError(e, table);
        } catch (const json::DecodeError& e) {
            rollbackStoreTransaction(impl.db);
            throw StoreError(kStoreUnreadableSentence, e.what());
        } catch (...) {
            rollbackStoreTransaction(impl.db);
            throw;
        }
        impl.markSaved(newRowids);
    }
    impl.notify();
}

void RosterStore::rollback() {
    Impl& impl = *impl_;
    impl.eachTable([](auto& t) {
        std::erase_if(t.entries, [](const auto& e) { return !e.saved; });
        for (auto& e : t.entries) {
            e.removed = false;
            if (*e.object != *e.saved) *e.object = *e.saved;
        }
    });
    try {
        refreshWithoutNotice();
    } catch (const StoreError&) {
        // The rows keep their last saved values; the next save or refresh says why.
    }
    impl.notify();
}

bool RosterStore::refresh() {
    const bool changed = refreshWithoutNotice();
    if (changed && !impl_->writing) impl_->notify();
    return changed;
}

bool RosterStore::refreshWithoutNotice() {
    Impl& impl = *impl_;
    try {
        if (impl.writing) {
            const bool changed = impl.takeInFile(false);
            impl.owesNotice = impl.owesNotice || changed;
            return changed;
        }
        // The cheap look first: outside a transaction, before any row is read.
        if (impl.knownVersion && impl.currentDataVersion() == *impl.knownVersion) return false;
        impl.db.execute("BEGIN");
        try {
            const bool changed = impl.takeInFile(false);
            impl.db.execute("COMMIT");
            return changed;
        } catch (...) {
            rollbackStoreTransaction(impl.db);
            throw;
        }
    } catch (const sqlite::Error& e) {
        throw storeReadError(e);
    } catch (const json::DecodeError& e) {
        throw StoreError(kStoreUnreadableSentence, e.what());
    }
}

RosterStore::Writing RosterStore::beginWriting() {
    Impl& impl = *impl_;
    if (impl.writing) return Writing(nullptr);
    if (impl.readOnly) throw StoreError(kStoreSaveSentence, "the store was opened for reading only");
    try {
        impl.db.execute("BEGIN IMMEDIATE");
    } catch (const sqlite::Error& e) {
        throw saveError(e, {});
    }
    impl.writing = true;
    try {
        refreshWithoutNotice();
    } catch (...) {
        impl.endWriting();
        throw;
    }
    return Writing(this);
}

RosterStore::Writing::~Writing() {
    if (!store_) return;
    Impl& impl = *store_->impl_;
    impl.endWriting();
    if (impl.owesNotice) impl.notify();
}

void RosterStore::announceEdits() {
    if (impl_->writing) {
        impl_->owesNotice = true;
        return;
    }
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
template std::vector<WithheldValue> RosterStore::withheldValues(const OwnedChampion&) const;
template std::vector<WithheldValue> RosterStore::withheldValues(const MacSyncState&) const;
template std::vector<WithheldValue> RosterStore::withheldValues(const TeamFeedback&) const;

}  // namespace vq
