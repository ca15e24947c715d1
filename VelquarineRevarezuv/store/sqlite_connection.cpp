/*
 * Wraps the SQLite C API in three move-only owners: Connection opens a database and hands out
 * Statements and Blobs that copy its raw handle, so it must outlive them. Each failing call goes
 * through check and fail, which throw Error with the connection's extended code and message. A
 * Statement is bound, stepped until it returns false, then reset for reuse. A Blob reads one value
 * in pieces and can be moved along rows of the same column. A moved-from owner holds null, and
 * destructors release only what they still hold.
 */
#include "store/sqlite_connection.hpp"

#include <sqlite3.h>

#include <string>
#include <utility>

namespace vq::sqlite {

// Keeps the header's constants equal to SQLite's, so callers can compare Error codes against them
// without including sqlite3.h.
static_assert(kBusy == SQLITE_BUSY && kLocked == SQLITE_LOCKED && kConstraint == SQLITE_CONSTRAINT &&
              kNotADatabase == SQLITE_NOTADB && kPermission == SQLITE_PERM && kReadOnly == SQLITE_READONLY &&
              kIOError == SQLITE_IOERR && kFull == SQLITE_FULL && kCannotOpen == SQLITE_CANTOPEN &&
              kIOErrorRead == SQLITE_IOERR_READ && kIOErrorShortRead == SQLITE_IOERR_SHORT_READ);

namespace {

// Prefers the connection's own message and extended code; a null db means no handle exists, so the
// bare code's generic text is used.
[[noreturn]] void fail(sqlite3* db, int code) {
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw Error(db ? sqlite3_extended_errcode(db) : code, message ? message : "SQLite error");
}

void check(sqlite3* db, int code) {
    if (code != SQLITE_OK) fail(db, code);
}

// A file URI naming exactly this path: every byte but the plainest is percent-escaped, so
// that '?', '#' and '%' in a folder's name stay part of the path.
std::string sqliteFileURI(const std::filesystem::path& file, std::string_view query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // The path is made absolute so the URI always names the same file, wherever the process runs.
    for (const unsigned char c : std::filesystem::absolute(file).string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '.' || c == '_' || c == '-' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            // Each escaped byte becomes two hex digits, high nibble first: a space (0x20) becomes
            // "%20" and '?' (0x3F) becomes "%3F". Reading bytes as unsigned keeps UTF-8 bytes
            // above 0x7F from indexing kHex negatively.
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?" + std::string(query);
}

}  // namespace

// --- Statement ------------------------------------------------------------------------------

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), statement_(std::exchange(other.statement_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    // Without the self-check, self-assignment would finalize the statement and then keep the
    // dangling pointer.
    if (this != &other) {
        sqlite3_finalize(statement_);
        db_ = std::exchange(other.db_, nullptr);
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::bind(int index, std::int64_t value) {
    check(db_, sqlite3_bind_int64(statement_, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value) {
    check(db_, sqlite3_bind_double(statement_, index, value));
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end right after binding.
Statement& Statement::bindText(int index, std::string_view text) {
    // A null pointer would bind NULL: an empty text must stay empty.
    check(db_, sqlite3_bind_text64(statement_, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8));
    return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
    // A zero-length zeroblob binds an empty BLOB, where the null data() of an empty view could
    // bind NULL.
    if (bytes.empty())
        check(db_, sqlite3_bind_zeroblob(statement_, index, 0));
    else
        check(db_, sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindNull(int index) {
    check(db_, sqlite3_bind_null(statement_, index));
    return *this;
}

bool Statement::step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    // Any code but ROW or DONE throws, carrying the extended code because open enabled extended
    // codes.
    fail(db_, code);
}

void Statement::reset() {
    // The reset result is ignored because it only repeats the error step has already thrown.
    // Clearing the bindings sets every parameter to NULL, so a rerun never reuses stale values.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

bool Statement::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

std::int64_t Statement::columnInt64(int column) const { return sqlite3_column_int64(statement_, column); }

double Statement::columnDouble(int column) const { return sqlite3_column_double(statement_, column); }

std::string Statement::columnText(int column) const {
    // The text is fetched before its byte count because a type conversion inside column_text would
    // change the length. A NULL yields a null pointer and reads as an empty string; isNull tells
    // the two apart.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::string Statement::columnBlob(int column) const {
    // A zero-length blob also yields a null pointer, so it reads as an empty string, just as NULL
    // does.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

// --- Blob ------------------------------------------------------------------------------------

Blob::Blob(Blob&& other) noexcept : db_(std::exchange(other.db_, nullptr)), blob_(std::exchange(other.blob_, nullptr)) {}

Blob& Blob::operator=(Blob&& other) noexcept {
    if (this != &other) {
        sqlite3_blob_close(blob_);
        db_ = std::exchange(other.db_, nullptr);
        blob_ = std::exchange(other.blob_, nullptr);
    }
    return *this;
}

Blob::~Blob() { sqlite3_blob_close(blob_); }

void Blob::moveTo(std::int64_t rowid) { check(db_, sqlite3_blob_reopen(blob_, rowid)); }

std::int64_t Blob::size() const { return sqlite3_blob_bytes(blob_); }

void Blob::read(char* into, std::int64_t bytes, std::int64_t offset) const {
    // A range reaching past size() makes SQLite fail, and that failure is thrown.
    check(db_, sqlite3_blob_read(blob_, into, static_cast<int>(bytes), static_cast<int>(offset)));
}

std::string Blob::readAll() const {
    std::string bytes(static_cast<std::size_t>(size()), '\0');
    // A zero-length value returns at once without calling read.
    if (!bytes.empty()) read(bytes.data(), static_cast<std::int64_t>(bytes.size()), 0);
    return bytes;
}

// --- Connection -----------------------------------------------------------------------------

Connection Connection::open(const std::filesystem::path& file, int busyTimeoutMilliseconds, OpenMode mode) {
    sqlite3* db = nullptr;
    int code = SQLITE_OK;
    // Immutable mode exists only as a URI parameter, so that case builds a file URI and adds
    // SQLITE_OPEN_URI.
    switch (mode) {
    case OpenMode::readWrite:
        code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        break;
    case OpenMode::readOnly:
        code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        break;
    case OpenMode::readOnlyImmutable:
        code = sqlite3_open_v2(sqliteFileURI(file, "immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        break;
    }
    Connection connection(db);   // closes the handle on every path, as SQLite asks
    if (code != SQLITE_OK) fail(db, code);
    // With extended codes on, for example, a read error arrives as 266 (10 | 1 << 8), and
    // primaryCode() masks it back to 10 (kIOError).
    sqlite3_extended_result_codes(db, 1);
    // Lock contention is retried for up to this many milliseconds before SQLITE_BUSY is thrown.
    check(db, sqlite3_busy_timeout(db, busyTimeoutMilliseconds));
    return connection;
}

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        // close_v2 defers the actual close until every Statement and Blob made from this handle is
        // released.
        sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

Connection::~Connection() { sqlite3_close_v2(db_); }

// Several statements separated by semicolons run in order, and any rows they yield are discarded.
void Connection::execute(const char* sql) { check(db_, sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)); }

Statement Connection::prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    // Passing the size lets sql lack a terminating NUL. Only the first statement is prepared, and
    // text holding no statement leaves the handle null, so isPrepared() returns false.
    check(db_, sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr));
    return Statement(db_, statement);
}

std::int64_t Connection::queryInt64(const char* sql) {
    Statement statement = prepare(sql);
    // A query with no row gives 0, and so does a NULL value, because column_int64 reads NULL as 0.
    return statement.step() ? statement.columnInt64(0) : 0;
}

std::int64_t Connection::lastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }

Blob Connection::openBlob(const char* table, const char* column, std::int64_t rowid) {
    sqlite3_blob* blob = nullptr;
    // A flag of 0 opens the handle read-only, on the "main" schema only.
    const int code = sqlite3_blob_open(db_, "main", table, column, rowid, 0, &blob);
    Blob owned(db_, blob);   // SQLite may hand out a handle even when it fails
    if (code != SQLITE_OK) fail(db_, code);
    return owned;
}

// A negative value leaves the limit unchanged and only reports it.
int Connection::setLengthLimit(int bytes) { return sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, bytes); }

bool Connection::storesUtf8() {
    Statement statement = prepare("PRAGMA encoding");
    // Only the exact name "UTF-8" counts, so any UTF-16 encoding returns false.
    return statement.step() && statement.columnText(0) == "UTF-8";
}

}  // namespace vq::sqlite
