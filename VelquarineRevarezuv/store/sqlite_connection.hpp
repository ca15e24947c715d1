// A thin owner of one SQLite connection and its prepared statements. The SQLite header stays
// in the .cpp; errors carry SQLite's extended result code and its message.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_blob;
struct sqlite3_stmt;

namespace vq::sqlite {

class Error : public std::runtime_error {
public:
    Error(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }            // extended result code
    int primaryCode() const { return code_ & 0xff; }

private:
    int code_;
};

// Named here so callers need not include the SQLite header.
inline constexpr int kPermission = 3;
inline constexpr int kBusy = 5;
inline constexpr int kLocked = 6;
inline constexpr int kReadOnly = 8;
inline constexpr int kIOError = 10;
inline constexpr int kFull = 13;
inline constexpr int kTooBig = 18;
inline constexpr int kCannotOpen = 14;
inline constexpr int kConstraint = 19;
inline constexpr int kNotADatabase = 26;
inline constexpr int kIOErrorRead = kIOError | (1 << 8);        // extended codes
inline constexpr int kIOErrorShortRead = kIOError | (2 << 8);
inline constexpr int kConstraintUnique = kConstraint | (8 << 8);

class Statement {
public:
    Statement() = default;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    ~Statement();

    // Parameters are numbered from 1. Text and blobs are copied into the statement; an empty
    // blob stays an empty blob, never NULL.
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, double value);
    Statement& bindText(int index, std::string_view text);
    Statement& bindBlob(int index, std::string_view bytes);
    Statement& bindNull(int index);

    // True while a row is available; false when done. Throws Error.
    bool step();
    // Ready to run again, with the bindings cleared.
    void reset();

    // Columns are numbered from 0.
    bool isNull(int column) const;
    bool isPrepared() const { return statement_ != nullptr; }
    std::int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;   // the bytes as stored
    std::string columnBlob(int column) const;

private:
    friend class Connection;
    Statement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

// One TEXT or BLOB value read in place, row after row of one column: its size is known before
// any of its bytes are read, and a value is read in pieces, never loaded whole by SQLite. Used
// for values that may be too large to read, and for streaming one out. Must be gone before the
// transaction it reads in ends.
class Blob {
public:
    Blob() = default;
    Blob(Blob&& other) noexcept;
    Blob& operator=(Blob&& other) noexcept;
    ~Blob();

    // The same column of another row. Throws Error (a NULL or a number there is one).
    void moveTo(std::int64_t rowid);
    std::int64_t size() const;
    // `bytes` from `offset`; throws Error.
    void read(char* into, std::int64_t bytes, std::int64_t offset) const;
    // The whole value.
    std::string readAll() const;

private:
    friend class Connection;
    Blob(sqlite3* db, sqlite3_blob* blob) : db_(db), blob_(blob) {}
    sqlite3* db_ = nullptr;
    sqlite3_blob* blob_ = nullptr;
};

enum class OpenMode {
    readWrite,   // creating the file when absent
    readOnly,    // never writes the database; SQLite may still make the -shm file it reads the log through
    // Reads the main file alone and assumes nobody changes it: for a file whose folder
    // cannot be written (so its -shm cannot be made) and that has no write-ahead log to read.
    readOnlyImmutable,
};

class Connection {
public:
    // Throws Error. ":memory:" opens a private database in memory.
    static Connection open(const std::filesystem::path& file, int busyTimeoutMilliseconds,
                           OpenMode mode = OpenMode::readWrite);

    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    ~Connection();

    // Runs one or more statements that return no rows worth reading.
    void execute(const char* sql);
    Statement prepare(std::string_view sql);
    // The first column of the first row of a query that returns one, as an integer.
    std::int64_t queryInt64(const char* sql);
    std::int64_t lastInsertRowid() const;
    // A reader of `column` of `table` in the main database, at `rowid`, without writing.
    // Throws Error, also when the value there is NULL or a number.
    Blob openBlob(const char* table, const char* column, std::int64_t rowid);
    // The most bytes a value read or written may have (SQLITE_LIMIT_LENGTH); a statement that
    // meets a longer one fails with kTooBig before taking its memory. Gives the limit before.
    int setLengthLimit(int bytes);
    // Whether texts are stored as UTF-8, as a store this program makes always holds them.
    bool storesUtf8();

private:
    explicit Connection(sqlite3* db) : db_(db) {}
    sqlite3* db_ = nullptr;
};

}  // namespace vq::sqlite
