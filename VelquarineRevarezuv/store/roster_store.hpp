// The roster store "roster.store": one SQLite file with a table per model (OwnedChampion,
// MacSyncState, TeamFeedback), and the context that holds its rows. Rows are objects shared
// with the callers, who edit them in place; save() writes every change in one transaction,
// rollback() puts every row back as last saved. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "store/mac_sync_state.hpp"
#include "store/owned_champion.hpp"
#include "store/store_error.hpp"
#include "store/team_feedback.hpp"

namespace vq {

struct RosterStoreOptions {
    int busyTimeoutMilliseconds = 2000;   // how long a save waits for another writer
};

class RosterStore {
public:
    static constexpr std::string_view kFileName = "roster.store";
    static constexpr std::int64_t kSchemaVersion = 1;   // PRAGMA user_version

    using Options = RosterStoreOptions;

    // Opens the store file, creating it with the current schema when it is absent or empty.
    // A file that is no roster store, is damaged or cannot be read fails with StoreError and is
    // left untouched; so is one written by a newer schema.
    static std::unique_ptr<RosterStore> open(const std::filesystem::path& file, Options options = {});
    // "roster.store" in `folder`.
    static std::unique_ptr<RosterStore> openInFolder(const std::filesystem::path& folder, Options options = {});

    ~RosterStore();
    RosterStore(const RosterStore&) = delete;
    RosterStore& operator=(const RosterStore&) = delete;

    // Every row of one model as the context holds it, unsaved insertions included and removed
    // rows left out; in the order they were stored or inserted.
    template <class Model>
    std::vector<std::shared_ptr<Model>> fetch() const;

    // Adds a new row to the context (again, after a removal). Nothing is written before save().
    template <class Model>
    void insert(std::shared_ptr<Model> row);
    template <class Model>
    void remove(const std::shared_ptr<Model>& row);

    bool hasChanges() const;
    // Writes every insertion, removal and edit in one transaction. On failure nothing is
    // written, the changes stay pending and StoreError is thrown; callers then roll back.
    void save();
    // Drops every unsaved change: rows edited in place get their saved values back, inserted
    // rows leave the context, removed rows return.
    void rollback();

    // Observers are called after every save and rollback. The observation lasts as long as
    // the returned handle.
    using Observer = std::function<void()>;
    class Observation {
    public:
        Observation() = default;
        Observation(Observation&&) noexcept = default;
        Observation& operator=(Observation&&) noexcept = default;
        ~Observation();

    private:
        friend class RosterStore;
        struct Registry;
        Observation(std::weak_ptr<Registry> registry, std::int64_t id) : registry_(std::move(registry)), id_(id) {}
        std::weak_ptr<Registry> registry_;
        std::int64_t id_ = 0;
    };
    [[nodiscard]] Observation observe(Observer observer);

private:
    struct Impl;
    explicit RosterStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace vq
