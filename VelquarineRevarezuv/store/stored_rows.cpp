#include "store/stored_rows.hpp"

#include "store/store_error.hpp"

namespace vq {

std::optional<std::string> StoredRow::optionalBytes(int column) const {
    if (isNull(column)) return std::nullopt;
    return bytes(column);
}

std::string withheldStandIn(std::int64_t size) { return "<" + std::to_string(size) + " bytes not read>"; }

StoredRowReader::StoredRowReader(sqlite::Connection& db, std::string_view table, std::span<const StoredColumn> columns)
    : db_(&db), table_(table), columns_(columns) {
    // SQLite gives a BLOB's length without reading it, and reads the value only when the CASE
    // asks for it. A TEXT's length it counts in characters over the loaded text, so a text is
    // measured through a blob handle instead: the query says only whether it is NULL.
    std::string sql = "SELECT rowid";
    int next = 1;
    for (const StoredColumn& column : columns_) {
        const std::string name(column.name);
        queryColumn_.push_back(next);
        if (column.type.starts_with("BLOB")) {
            sql += ", length(" + name + "), CASE WHEN length(" + name + ") <= " + std::to_string(column.cap) + " THEN " +
                   name + " END";
            next += 2;
        } else if (column.type.starts_with("TEXT")) {
            sql += ", typeof(" + name + ")";
            next += 1;
        } else {
            sql += ", " + name;
            next += 1;
        }
    }
    query_ = db.prepare(sql + " FROM " + table_ + " ORDER BY rowid");
}

void StoredRowReader::forEach(const std::function<void(const StoredRow&)>& each) {
    // One handle per text column, moved from row to row; closed before the caller's
    // transaction ends.
    std::vector<std::optional<sqlite::Blob>> texts(columns_.size());
    StoredRow row;
    row.cells_.resize(columns_.size());
    const auto finish = [&] { query_.reset(); };
    try {
        while (query_.step()) {
            row.rowid = query_.columnInt64(0);
            bool dropped = false;
            for (std::size_t i = 0; i < columns_.size() && !dropped; ++i) {
                const StoredColumn& column = columns_[i];
                const int at = queryColumn_[i];
                StoredRow::Cell& cell = row.cells_[i];
                cell = {};
                if (!column.holdsBytes()) {
                    cell.null = query_.isNull(at);
                    cell.integer = query_.columnInt64(at);
                    cell.real = query_.columnDouble(at);
                    continue;
                }
                const bool blob = column.type.starts_with("BLOB");
                cell.null = blob ? query_.isNull(at) : query_.columnText(at) == "null";
                if (cell.null) continue;
                auto& text = texts[i];
                if (!blob) {
                    if (text)
                        text->moveTo(row.rowid);
                    else
                        text = db_->openBlob(table_.c_str(), std::string(column.name).c_str(), row.rowid);
                }
                cell.size = blob ? query_.columnInt64(at) : text->size();
                if (cell.size <= static_cast<std::int64_t>(column.cap)) {
                    cell.bytes = blob ? query_.columnBlob(at + 1) : text->readAll();
                    continue;
                }
                switch (column.pastCap) {
                case PastCap::refuseStore:
                    throw StoreError(kStoreUnreadableSentence, table_ + "." + std::string(column.name) + " holds " +
                                                                   std::to_string(cell.size) + " bytes");
                case PastCap::dropRecord:
                    dropped = true;
                    break;
                case PastCap::withhold:
                    cell.withheld = true;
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
