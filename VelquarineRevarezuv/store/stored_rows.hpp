// Reading a table's rows without loading more than a row can hold: numbers come from one query,
// and each text or bytes value is measured in the file before any of it is read. A value longer
// than its column's cap is never loaded; the column says what it then reads as.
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

// What a stored text or bytes value longer than its column's cap reads as.
enum class PastCap {
    refuseStore,   // the store is not read (StoreError, kStoreUnreadableSentence)
    dropRecord,    // the row is left out, as a damaged record is; its bytes stay in the file
    withhold,      // the row is read without the value, which stays in the file (see StoredRow)
};

struct StoredColumn {
    std::string_view name;
    std::string_view type;        // its declaration: "INTEGER", "REAL", "TEXT" or "BLOB", then constraints
    std::size_t cap = 0;          // texts and bytes: the most bytes read
    PastCap pastCap = PastCap::refuseStore;

    bool holdsBytes() const { return type.starts_with("TEXT") || type.starts_with("BLOB"); }
};

// One row as read. Columns are numbered from 1, as the statements bind them.
class StoredRow {
public:
    std::int64_t rowid = 0;

    bool isNull(int column) const { return cell(column).null; }
    std::int64_t integer(int column) const { return cell(column).integer; }
    double real(int column) const { return cell(column).real; }
    // A text or bytes value as stored; empty for one withheld.
    const std::string& bytes(int column) const { return cell(column).bytes; }
    std::optional<std::string> optionalBytes(int column) const;
    // Whether the value was longer than its cap and left in the file, and how long it is.
    bool withheld(int column) const { return cell(column).withheld; }
    std::int64_t size(int column) const { return cell(column).size; }

private:
    friend class StoredRowReader;
    struct Cell {
        bool null = true;
        bool withheld = false;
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
    // value past a cap of `dropRecord` are left out. Throws sqlite::Error, or StoreError for a
    // value past a cap of `refuseStore`.
    void forEach(const std::function<void(const StoredRow&)>& each);

private:
    sqlite::Connection* db_ = nullptr;
    std::string table_;
    std::span<const StoredColumn> columns_;
    std::vector<int> queryColumn_;   // per column, where the query gives it (or its type or length)
    sqlite::Statement query_;
};

// The value a withheld column holds in its row object: no raw value, no JSON, and different for
// values of different lengths. Writing a row back leaves the stored value in place while the
// object still holds this.
std::string withheldStandIn(std::int64_t size);

}  // namespace vq
