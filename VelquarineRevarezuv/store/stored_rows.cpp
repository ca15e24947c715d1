#include "store/stored_rows.hpp"

#include <array>

#include "store/store_error.hpp"

namespace vq {

namespace {

constexpr std::array<std::string_view, 6> kKindNames{"null", "integer", "real", "text", "blob", "text or blob"};

// A text or bytes value in a REAL column at most this long is loaded to tell which it is.
constexpr int kMaxProbedBytes = 65536;

StoredKind kindNamed(std::string_view name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i)
        if (kKindNames[i] == name) return static_cast<StoredKind>(i);
    return StoredKind::null;
}

// Whether a column holds values of this kind. A REAL column takes an integer as the number it
// is; an INTEGER column takes no fraction.
bool holdsKind(const StoredColumn& column, StoredKind kind) {
    if (kind == StoredKind::null) return column.takesNull();
    if (column.type.starts_with("INTEGER")) return kind == StoredKind::integer;
    if (column.type.starts_with("REAL")) return kind == StoredKind::real || kind == StoredKind::integer;
    if (column.type.starts_with("TEXT")) return kind == StoredKind::text;
    return kind == StoredKind::blob;
}

}  // namespace

std::string_view kindName(StoredKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

std::optional<std::string> StoredRow::optionalBytes(int column) const {
    if (isNull(column)) return std::nullopt;
    return bytes(column);
}

std::string withheldStandIn(StoredKind kind, std::int64_t size) {
    if (kind == StoredKind::text || kind == StoredKind::blob || kind == StoredKind::textOrBlob)
        return "<" + std::to_string(size) + " bytes not read>";
    return "<" + std::string(kindName(kind)) + " not read>";
}

StoredRowReader::StoredRowReader(sqlite::Connection& db, std::string_view table, std::span<const StoredColumn> columns)
    : db_(&db), table_(table), columns_(columns) {
    // typeof() and a BLOB's length() come from the record's header without reading the value,
    // and a CASE reads the value only when it asks for it. A TEXT's length() would be counted in
    // characters over the loaded text, up to its first NUL: a text is measured through a blob
    // handle instead.
    //
    // A REAL column's reference gets the column's affinity applied after it is read, and with
    // it SQLite loads the value even for typeof() and length(): such a column is read by its own
    // query under a length limit, which stops at a long value before taking its memory; a blob
    // handle then measures it.
    std::string sql = "SELECT rowid";
    int next = 1;
    probes_.resize(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const StoredColumn& column = columns_[i];
        const std::string name(column.name);
        const std::string kind = "typeof(" + name + ")";
        queryColumn_.push_back(next);
        next += 3;
        if (column.type.starts_with("REAL")) {
            probes_[i] = db.prepare("SELECT " + kind + ", " + name + " FROM " + table_ + " WHERE rowid = ?1");
            sql += ", NULL, NULL, NULL";
            continue;
        }
        sql += ", " + kind + ", CASE WHEN " + kind + " = 'blob' THEN length(" + name + ") END";
        if (column.type.starts_with("BLOB"))
            sql += ", CASE WHEN " + kind + " = 'blob' AND length(" + name + ") <= " + std::to_string(column.cap) +
                   " THEN " + name + " END";
        else if (column.type.starts_with("INTEGER"))
            sql += ", CASE WHEN " + kind + " = 'integer' THEN " + name + " END";
        else
            sql += ", NULL";
    }
    query_ = db.prepare(sql + " FROM " + table_ + " ORDER BY rowid");
}

void StoredRowReader::readReal(std::size_t column, std::int64_t rowid, StoredRow::Cell& cell) {
    sqlite::Statement& probe = probes_[column];
    probe.bind(1, rowid);
    const int limit = db_->setLengthLimit(kMaxProbedBytes);
    try {
        if (probe.step()) {
            cell.kind = kindNamed(probe.columnText(0));
            cell.integer = probe.columnInt64(1);
            cell.real = probe.columnDouble(1);
            if (cell.kind == StoredKind::text || cell.kind == StoredKind::blob)
                cell.size = static_cast<std::int64_t>(probe.columnBlob(1).size());
        }
    } catch (const sqlite::Error& e) {
        if (e.primaryCode() != sqlite::kTooBig) {
            db_->setLengthLimit(limit);
            probe.reset();
            throw;
        }
        cell.kind = StoredKind::textOrBlob;   // which of the two is not known without loading it
    } catch (...) {
        db_->setLengthLimit(limit);
        probe.reset();
        throw;
    }
    db_->setLengthLimit(limit);
    probe.reset();
    if (cell.kind == StoredKind::textOrBlob) cell.size = measure(column, rowid);
}

std::int64_t StoredRowReader::measure(std::size_t column, std::int64_t rowid) {
    auto& handle = texts_[column];
    if (handle)
        handle->moveTo(rowid);
    else
        handle = db_->openBlob(table_.c_str(), std::string(columns_[column].name).c_str(), rowid);
    return handle->size();
}

void StoredRowReader::forEach(const std::function<void(const StoredRow&)>& each) {
    // One handle per column that meets a text, moved from row to row; closed before the
    // caller's transaction ends.
    texts_.clear();
    texts_.resize(columns_.size());
    StoredRow row;
    row.cells_.resize(columns_.size());
    const auto finish = [&] {
        query_.reset();
        texts_.clear();
    };
    try {
        while (query_.step()) {
            row.rowid = query_.columnInt64(0);
            bool dropped = false;
            for (std::size_t i = 0; i < columns_.size() && !dropped; ++i) {
                const StoredColumn& column = columns_[i];
                const int at = queryColumn_[i];
                StoredRow::Cell& cell = row.cells_[i];
                cell = {};
                if (probes_[i].isPrepared()) {
                    readReal(i, row.rowid, cell);
                    if (holdsKind(column, cell.kind)) continue;
                } else if ((cell.kind = kindNamed(query_.columnText(at))) == StoredKind::blob) {
                    cell.size = query_.columnInt64(at + 1);
                } else if (cell.kind == StoredKind::text) {
                    cell.size = measure(i, row.rowid);
                }
                const bool fits = !column.holdsBytes() || cell.size <= static_cast<std::int64_t>(column.cap);
                if (holdsKind(column, cell.kind) && fits) {
                    if (cell.kind == StoredKind::text) {
                        cell.bytes = texts_[i]->readAll();
                    } else if (cell.kind == StoredKind::blob) {
                        cell.bytes = query_.columnBlob(at + 2);
                    } else if (cell.kind != StoredKind::null) {
                        cell.integer = query_.columnInt64(at + 2);
                        cell.real = query_.columnDouble(at + 2);
                    }
                    continue;
                }
                switch (column.damaged) {
                case DamagedValue::refuseStore:
                    throw StoreError(kStoreUnreadableSentence,
                                     table_ + "." + std::string(column.name) + " holds " +
                                         (holdsKind(column, cell.kind) ? std::to_string(cell.size) + " bytes"
                                                                       : "a value of kind " + std::string(kindName(cell.kind))));
                case DamagedValue::dropRecord:
                    dropped = true;
                    break;
                case DamagedValue::withhold:
                    cell.withheld = true;
                    cell.ofOtherKind = !holdsKind(column, cell.kind);
                    break;
                }
            }
            if (!dropped) each(row);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

}  // namespace vq
