// The roster store "roster.store": one SQLite file with a table per model (OwnedChampion,
// MacSyncState, TeamFeedback), and the context that holds its rows. Rows are objects shared
// with the callers, who edit them in place; save() writes every change in one transaction,
// rollback() puts every row back as last saved. Main thread only.
//
// Other programs (the command-line tool above all) may write the same file
// at any time. The context never writes over what they saved: save() first takes in what the
// file holds now and keeps both sides' changes where they touch different fields of a row,
// or refuses with kStoreChangedElsewhereSentence and writes nothing. refresh() takes their
// changes in between saves, so that screens observing the store show them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "store/mac_sync_state.hpp"
#include "store/owned_champion.hpp"
#include "store/store_error.hpp"
#include "store/team_feedback.hpp"

namespace vq {

struct RosterStoreOptions {
    int busyTimeoutMilliseconds = 2000;   // how long a save waits for another writer
    // Reads without writing anything: a missing or empty file reads as an empty store and is
    // not made, a folder that cannot be written is no obstacle, and save() and beginWriting()
    // fail with StoreError.
    bool readOnly = false;
};

// A stored value the context left in the file unread (one of another kind than its column
// holds, or longer than any row holds): the row object reads it as its record reads such a
// value. A save of the row keeps a value too long to read until an edit of that field; one of
// another kind it replaces by what it reads as, since the file's table refuses a row holding it.
struct WithheldValue {
    std::string_view column;
    std::string_view storedAs;           // "text", "blob", "integer", "real", "null" or "text or blob"
    std::optional<std::int64_t> bytes;   // a text's or bytes value's length

    friend bool operator==(const WithheldValue&, const WithheldValue&) = default;
};

class RosterStore {
public:
    static constexpr std::string_view kFileName = "roster.store";
    static constexpr std::int64_t kSchemaVersion = 1;   // PRAGMA user_version

    using Options = RosterStoreOptions;

    // Opens the store file, creating it with the current schema when it is absent or empty.
    // A file that is no roster store, is damaged or cannot be read fails with StoreError
    // (kStoreUnreadableSentence) and is left untouched; so is one written by a newer schema. A
    // folder or disk that refuses the store's writes fails with kStoreUnwritableSentence.
    static std::unique_ptr<RosterStore> open(const std::filesystem::path& file, Options options = {});
    // "roster.store" in `folder`.
    static std::unique_ptr<RosterStore> openInFolder(const std::filesystem::path& folder, Options options = {});

    ~RosterStore();
    RosterStore(const RosterStore&) = delete;
    RosterStore& operator=(const RosterStore&) = delete;

    // Every row of one model as the context holds it, unsaved insertions included and removed
    // rows left out; in the order they were stored or inserted. A row that another program
    // removed leaves the context at the next save(), rollback() or refresh(); edits made to
    // its object afterwards are not saved.
    template <class Model>
    std::vector<std::shared_ptr<Model>> fetch() const;

    // Adds a new row to the context (again, after a removal). Nothing is written before save().
    template <class Model>
    void insert(std::shared_ptr<Model> row);
    template <class Model>
    void remove(const std::shared_ptr<Model>& row);

    // The stored bytes of a record's battle record, exactly as stored, for an export: handed
    // to the given writer a piece at a time. Bytes read with the record are taken now; bytes
    // too large to be read with it (see TeamFeedback) are streamed from the file when written,
    // and StoreError is thrown then if the file no longer holds them. A record without a
    // battle record writes nothing.
    // The values of a row that were left in the file, in column order; none for a row not
    // saved yet or not in the context.
    template <class Model>
    std::vector<WithheldValue> withheldValues(const Model& row) const;

    using PieceWriter = std::function<void(std::string_view)>;
    using StoredBytes = std::function<void(const PieceWriter&)>;
    StoredBytes attemptBytes(const TeamFeedback& record) const;

    bool hasChanges() const;
    // Writes every insertion, removal and edit in one transaction, on top of what the file
    // holds at that moment: what other programs saved since this context last read the file
    // is taken in first (as refresh() does), and an edit goes through only when nobody else
    // changed the same group of fields of that row (the rank and level; the preferred flag;
    // the copies, ratings, locks and unavailability; the captured copies and account link;
    // a whole last-import or feedback record). A removal goes through only when nobody else
    // changed the row. Otherwise nothing is written and StoreError with
    // kStoreChangedElsewhereSentence is thrown. On any failure nothing is written, the
    // changes stay pending and StoreError is thrown; callers then roll back.
    void save();
    // Drops every unsaved change: rows edited in place get their saved values back, inserted
    // rows leave the context, removed rows return; then takes in what other programs saved
    // (a file that cannot be read then leaves the rows as last saved).
    void rollback();

    // Takes in what other programs saved since this context last read or wrote the file: rows
    // nobody here changed take the stored values in place (the same objects), rows added
    // elsewhere join in the file's order, rows removed elsewhere leave. Unsaved changes here stay and
    // are re-applied on top where save() would keep them; a clash stays for save() to refuse.
    // True, and observers called, when anything in the context changed. One cheap query when
    // nothing was saved elsewhere, so it can run on a timer. Throws StoreError.
    bool refresh();

    // Holds the file's write lock from beginWriting() until save() or the end of its scope, so
    // that what is read in between is what the save writes over: no other program can commit
    // in between. Leaving the scope without save() writes nothing and releases the lock;
    // unsaved changes stay pending. Used by the capture importer, whose checks must see the
    // rows it then writes.
    class Writing {
    public:
        Writing(Writing&& other) noexcept : store_(std::exchange(other.store_, nullptr)) {}
        Writing& operator=(Writing&&) = delete;
        ~Writing();

    private:
        friend class RosterStore;
        explicit Writing(RosterStore* store) : store_(store) {}
        RosterStore* store_;
    };
    // Waits for other writers (up to the busy timeout; then StoreError with
    // kStoreBusySentence), then refreshes the context. Within one, another call returns a
    // handle that does nothing.
    [[nodiscard]] Writing beginWriting();

    // Observers are called after every save and rollback, and after a refresh() that changed
    // the context (another program's save): screens re-read the rows they show. The
    // observation lasts as long as the returned handle.
    //
    // announceEdits() calls them for rows edited in place and not saved yet (a rating picked on
    // a sheet that saves only when it is done), so that every screen shows the context as it
    // now stands; it writes nothing. Within beginWriting(), they are called when it ends.
    using Observer = std::function<void()>;
    class Observation {
    public:
        Observation() = default;
        Observation(Observation&&) noexcept = default;
        // Ends the observation held before, then holds the other's.
        Observation& operator=(Observation&& other) noexcept;
        ~Observation();

    private:
        friend class RosterStore;
        struct Registry;
        Observation(std::weak_ptr<Registry> registry, std::int64_t id) : registry_(std::move(registry)), id_(id) {}
        std::weak_ptr<Registry> registry_;
        std::int64_t id_ = 0;
    };
    [[nodiscard]] Observation observe(Observer observer);
    void announceEdits();

private:
    struct Impl;
    explicit RosterStore(std::unique_ptr<Impl> impl);
    bool refreshWithoutNotice();
    std::unique_ptr<Impl> impl_;
};

}  // namespace vq
