// One owned champion in the roster store: what the user decides about it (copies, a rating per
// copy, preferred, per-content locks and unavailability) and, for champions that came from a
// capture, the captured copies and the account link the capture importer writes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/account_snapshot.hpp"
#include "account/build_assessment.hpp"
#include "catalogue/champion.hpp"
#include "catalogue/game_content.hpp"
#include "recommendation/roster_planner.hpp"
#include "store/build_readiness.hpp"
#include "store/stored_limits.hpp"
#include "store/synced_build_cache.hpp"

namespace vq {

class RosterStore;

// Copy indices of a row run 0 ... kMaxCopyIndex: no capture validation accepts holds more
// copies, and no edit makes more, so an accepted capture always leaves a readable store.
inline constexpr std::int64_t kMaxCopyIndex = static_cast<std::int64_t>(raid::kMaxCopies) - 1;
static_assert(kMaxExtraReadinessEntries == static_cast<std::size_t>(kMaxCopyIndex));

// Copy indices run 0 ... max(copyCount, 1) - 1; copy index i is named "<championId>#copy<i+1>".
// Operations change the row only; the caller saves the store.
struct OwnedChampion {
    // Stored, in schema order.
    std::string championId;                  // unique in the store
    std::int64_t rank = 0;                   // of the first copy
    std::optional<std::int64_t> level;       // of the first copy
    double addedAt = 0;                      // seconds since 1970
    bool isPreferred = false;
    bool isLocked = false;                   // the old single lock; only the migration reads it
    std::vector<std::string> lockedContentRawValues;
    std::map<std::string, std::int64_t> lockedCopyIndicesByContent;   // content raw value -> copy index
    std::vector<std::string> unavailableContentRawValues;
    std::int64_t copyCount = 1;              // readers treat values below 1 as 1
    std::string readinessRawValue{"usable"};   // copy 0
    std::vector<std::string> extraCopyReadinessRawValues;   // entry k: copy k + 1
    std::optional<std::string> syncAccountID;     // written by the importer only
    std::optional<std::string> syncedCopiesData;  // a JSON array of SyncedCopy
    std::optional<std::string> syncRevision;

    // Not stored.
    mutable SyncedBuildCache syncedBuildCache;

    // Locked contents are stored as sorted distinct raw values, the count as max(count, 1).
    static OwnedChampion make(std::string championId, std::int64_t rank, std::optional<std::int64_t> level,
                              double addedAt, bool isPreferred, const std::vector<raid::GameContent>& lockedContents,
                              std::int64_t copyCount, BuildReadiness readiness);

    std::int64_t effectiveCopyCount() const { return copyCount < 1 ? 1 : copyCount; }

    // --- ratings, copies and locks ---
    // An unknown stored text reads as usable for copy 0 and as copy 0's rating for the others.
    BuildReadiness storedReadiness(std::int64_t copyIndex) const;
    std::vector<BuildReadiness> storedReadinessByCopy() const;
    void setReadiness(BuildReadiness readiness, std::int64_t copyIndex);
    // The other copies keep the ratings they read as before the change.
    void setFirstCopyReadiness(BuildReadiness readiness);
    // New copies above the old count get `newCopies` when given; lock indices and extra
    // ratings beyond the new count are dropped.
    void setCopyCount(std::int64_t count, std::optional<BuildReadiness> newCopies);
    std::vector<std::string> instanceIDs() const;

    bool isLockedFor(raid::GameContent content) const;
    bool isUnavailableFor(raid::GameContent content) const;
    // Locking clears unavailability; a copy index outside the copies is not recorded.
    void setLocked(bool locked, raid::GameContent content, std::optional<std::int64_t> copyIndex);
    // Marking unavailable clears the lock and its copy index.
    void setUnavailable(bool unavailable, raid::GameContent content);
    // The list with the content added or removed, as sorted distinct values.
    static std::vector<std::string> updatedContentList(std::vector<std::string> list, raid::GameContent content,
                                                       bool add);

    // --- the captured copies (through syncedBuildCache) ---
    const SyncedBuildCache::Value& syncedBuilds() const { return syncedBuildCache.value(syncedCopiesData); }
    // A row without synced data has all its copies; data that does not decode has none; a copy
    // beyond the captured ones is present.
    bool isSyncedCopyPresent(std::int64_t copyIndex) const;
    std::optional<raid::BuildAssessment> syncedAssessment(std::int64_t copyIndex) const;
    // The user's rating, else the assessed one, else not rated.
    BuildReadiness effectiveReadiness(std::int64_t copyIndex) const;
    std::vector<BuildReadiness> effectiveReadinessByCopy() const;
    // Some present copy has neither a rating nor an assessment.
    bool needsRating() const;
    raid::RosterPlanner::Entry plannerEntry(raid::GameContent content) const;
    // The copy the planner pins for the content when this row is planned alone in ready-now
    // mode: none unless the row is locked for it, and never while it is marked unavailable.
    std::optional<std::string> plannedLockedInstanceID(raid::GameContent content) const;
    // Locks the content to that copy, moves the lock to it, or unlocks when the planner
    // already pins exactly that copy. An unknown instance id does nothing.
    void toggleLock(raid::GameContent content, std::string_view instanceID);
    // One catalogue champion per present copy, carrying the copy's captured build.
    std::vector<raid::Champion> champions(const raid::Champion& catalogueChampion) const;

    // What is wrong with a stored row that no reading covers (more copies than copy indices),
    // described for logs; nothing for a row the roster can read. Unknown raw values, champion
    // ids and account links are within it, whatever their length: they stay and match nothing.
    // So are locked copy indices that are no copy (the lock then has none), and captured copies
    // that do not decode: they read as no present copies.
    std::optional<std::string> storedDamage() const;

    // The stored properties only.
    friend bool operator==(const OwnedChampion& a, const OwnedChampion& b);
};

// A plain copy of a row, kept to undo its removal.
struct OwnedChampionSnapshot {
    std::string championId;
    std::int64_t rank = 0;
    std::optional<std::int64_t> level;
    double addedAt = 0;
    bool isPreferred = false;
    std::vector<std::string> lockedContentRawValues;
    std::map<std::string, std::int64_t> lockedCopyIndicesByContent;
    std::vector<std::string> unavailableContentRawValues;
    std::int64_t copyCount = 1;
    std::string readinessRawValue;
    std::vector<std::string> extraCopyReadinessRawValues;
    std::optional<std::string> syncAccountID;
    std::optional<std::string> syncedCopiesData;
    std::optional<std::string> syncRevision;

    static OwnedChampionSnapshot of(const OwnedChampion& row);
    // A new row with these values as they are (no sorting, no checks) inserted into the store.
    std::shared_ptr<OwnedChampion> restore(RosterStore& store) const;

    friend bool operator==(const OwnedChampionSnapshot&, const OwnedChampionSnapshot&) = default;
};

}  // namespace vq
