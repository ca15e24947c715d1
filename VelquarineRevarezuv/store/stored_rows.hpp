// Reading a table's rows without loading more than a row can hold: each value's kind and
// length come from the file before any of it is read, and numbers come from one query (dates
// from one of their own, see StoredRowReader). A value of another kind than its column holds,
// or longer than its column's cap, is never loaded; the column says what it then reads as.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/sqlite_connection.hpp"

namespace vq {

// What a stored value that a row cannot hold reads as: one of another kind than its column's
// (a NULL where the column has no NULL, a number where it holds texts, ...), or a text or bytes
// value longer than its column's cap.
enum class DamagedValue {
    refuseStore,   // the store is not read (StoreError, kStoreUnreadableSentence)
    dropRecord,    // the row is left out, as a damaged record is; its bytes stay in the file
    withhold,      // the row is read without the value, which stays in the file (see StoredRow)
};

struct StoredColumn {
    std::string_view name;
    std::string_view type;        // its declaration: "INTEGER", "REAL", "TEXT" or "BLOB", then constraints
    std::size_t cap = 0;          // texts and bytes: the most bytes read
    DamagedValue damaged = DamagedValue::refuseStore;

    bool holdsBytes() const { return type.starts_with("TEXT") || type.starts_with("BLOB"); }
    bool takesNull() const { return type.find("NOT NULL") == std::string_view::npos; }
};

// The kinds of value SQLite stores, by the names typeof() gives them; and a text or bytes value
// that could not be told apart without loading it (see StoredRowReader).
enum class StoredKind { null, integer, real, text, blob, textOrBlob };
std::string_view kindName(StoredKind kind);

// One row as read. Columns are numbered from 1, as the statements bind them.
class StoredRow {
public:
    std::int64_t rowid = 0;

    bool isNull(int column) const { return cell(column).kind == StoredKind::null; }
    std::int64_t integer(int column) const { return cell(column).integer; }
    double real(int column) const { return cell(column).real; }
    // A text or bytes value as stored; empty for one withheld.
    const std::string& bytes(int column) const { return cell(column).bytes; }
    std::optional<std::string> optionalBytes(int column) const;
    // Whether the value was left in the file (of another kind, or past its cap), what kind it
    // is, and for a text or bytes value how long it is.
    bool withheld(int column) const { return cell(column).withheld; }
    // A withheld value of another kind than its column's: the file's own table refuses a row
    // that still holds it, so a save of its row writes what it reads as.
    bool ofOtherKind(int column) const { return cell(column).ofOtherKind; }
    StoredKind kind(int column) const { return cell(column).kind; }
    std::int64_t size(int column) const { return cell(column).size; }

private:
    friend class StoredRowReader;
    struct Cell {
        StoredKind kind = StoredKind::null;
        bool withheld = false;
        bool ofOtherKind = false;
        std::int64_t integer = 0;
        double real = 0;
        std::int64_t size = 0;
        std::string bytes;
    };
    const Cell& cell(int column) const { return cells_[static_cast<std::size_t>(column) - 1]; }
    std::vector<Cell> cells_;
};

class StoredRowReader {
public:
    StoredRowReader() = default;
    // Prepares the query. Throws sqlite::Error.
    StoredRowReader(sqlite::Connection& db, std::string_view table, std::span<const StoredColumn> columns);

    // Passes every row in row id order, inside a transaction the caller holds; rows with a
    // damaged value in a column that drops its record are left out. Throws sqlite::Error, or
    // StoreError for a damaged value in a column that refuses the store.
    void forEach(const std::function<void(const StoredRow&)>& each);

private:
    // A REAL column's kind, and its number or length.
    void readReal(std::size_t column, std::int64_t rowid, StoredRow::Cell& cell);
    // A text or bytes value's length, through the column's handle (moved to the row).
    std::int64_t measure(std::size_t column, std::int64_t rowid);

    sqlite::Connection* db_ = nullptr;
    std::string table_;
    std::span<const StoredColumn> columns_;
    std::vector<int> queryColumn_;   // per column, where the query gives its kind (then its length and value)
    sqlite::Statement query_;
    std::vector<sqlite::Statement> probes_;   // per REAL column, its kind and value at one row
    std::vector<std::optional<sqlite::Blob>> texts_;   // per column, a handle that measures texts
};

// The value a withheld text or bytes column holds in its row object: no raw value, no JSON,
// and different for values of different kinds and lengths. Writing a row back leaves the
// stored value in place while the object still holds this.
std::string withheldStandIn(StoredKind kind, std::int64_t size);

}  // namespace vq
