#include "store/capture_importer.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "store/roster_store.hpp"
#include "store/synced_copies_data.hpp"

namespace vq {

namespace {

using raid::AccountChampion;
using raid::SyncedCopy;

[[noreturn]] void refuse(std::string_view sentence) { throw raid::AccountSnapshotError(std::string(sentence)); }

// The new state of one row, worked out before anything changes.
struct RowUpdate {
    std::shared_ptr<OwnedChampion> row;   // null for a row still to be created
    std::string championId;
    std::int64_t copyCount = 1;
    std::optional<std::string> data;      // the new stored copies, encoded; none when the bytes stay
    std::vector<SyncedCopy> copies;       // what the row's bytes hold afterwards, when at hand
    const AccountChampion* firstCopy = nullptr;   // copy index 0 when present: its rank and level
};

// A row's stored copies as the import found them: the row's cached ones, or decoded here.
struct StoredCopies {
    const std::vector<SyncedCopy>* copies = nullptr;
    std::vector<SyncedCopy> decoded;   // owned when decoded here, so that the cache can keep them
};

// Maps the captured copies of one champion onto the row's stored copies by instance id; new
// copies fill the lowest free indices in instance-id order. Copies are copied only when the
// row's stored copies change: most imports change few of them.
RowUpdate planRow(std::shared_ptr<OwnedChampion> row, std::string championId, StoredCopies* found,
                  std::vector<const AccountChampion*> captured, ImportChanges& changes) {
    static const std::vector<SyncedCopy> kNone;
    const std::vector<SyncedCopy>& stored = found ? *found->copies : kNone;
    std::sort(captured.begin(), captured.end(),
              [](const AccountChampion* a, const AccountChampion* b) { return a->instanceID < b->instanceID; });

    std::unordered_map<std::string_view, const AccountChampion*> capturedByInstance;
    for (const auto* copy : captured) capturedByInstance.emplace(copy->instanceID, copy);
    bool changed = !row || !row->syncedCopiesData;
    std::set<std::int64_t> used;
    std::unordered_set<std::string_view> known;
    std::int64_t highest = -1;
    const AccountChampion* firstCopy = nullptr;
    for (const auto& copy : stored) {
        used.insert(copy.copyIndex);
        known.insert(copy.champion.instanceID);
        highest = std::max(highest, copy.copyIndex);
        const auto match = capturedByInstance.find(copy.champion.instanceID);
        const bool present = match != capturedByInstance.end();
        changes.copiesReturned += present && !copy.isPresent;
        changes.copiesGone += !present && copy.isPresent;
        changed = changed || present != copy.isPresent || (present && copy.champion != *match->second);
        if (present && copy.copyIndex == 0) firstCopy = match->second;
    }

    std::vector<std::pair<std::int64_t, const AccountChampion*>> added;
    std::int64_t nextFree = 0;
    for (const auto* copy : captured) {
        if (known.contains(copy->instanceID)) continue;
        while (used.contains(nextFree)) ++nextFree;
        // Refused here, before anything is written, rather than by the next import's check.
        if (nextFree > kMaxCopyIndex) refuse(kImportTooManyCopiesSentence);
        used.insert(nextFree);
        added.emplace_back(nextFree, copy);
        highest = std::max(highest, nextFree);
        if (nextFree == 0) firstCopy = copy;
    }
    changes.copiesAdded += static_cast<std::int64_t>(added.size());
    const auto byIndex = [](const SyncedCopy& a, const SyncedCopy& b) { return a.copyIndex < b.copyIndex; };
    changed = changed || !added.empty() || !std::is_sorted(stored.begin(), stored.end(), byIndex);

    RowUpdate update;
    const std::int64_t currentCount = row ? row->copyCount : 1;
    update.copyCount = highest < 0 ? currentCount : std::max(highest + 1, currentCount);
    update.firstCopy = firstCopy;   // points into the capture, which outlives the import
    if (changed) {
        update.copies.reserve(stored.size() + added.size());
        for (const auto& copy : stored) {
            const auto match = capturedByInstance.find(copy.champion.instanceID);
            if (match == capturedByInstance.end())
                update.copies.push_back({copy.copyIndex, copy.champion, false});
            else
                update.copies.push_back({copy.copyIndex, *match->second, true});
        }
        for (const auto& [index, copy] : added) update.copies.push_back({index, *copy, true});
        std::sort(update.copies.begin(), update.copies.end(), byIndex);
        update.data = encodeSyncedCopies(update.copies);
        // A row's captured copies are read back within this many bytes (a longer value reads as
        // copies that do not decode), so none is written longer.
        if (update.data->size() > kMaxSyncedCopiesBytes) refuse(kImportTooManyCopiesSentence);
        // Every value takes at least two bytes ("0,"), so only a text past twice the value cap
        // may hold more values than a row is read with.
        if (update.data->size() > 2 * kMaxSyncedCopiesValues && !holdsSyncedCopiesValues(*update.data))
            refuse(kImportTooManyCopiesSentence);
    } else if (found && found->copies == &found->decoded) {
        update.copies = std::move(found->decoded);   // for the row's cache: the next import need not decode
    }
    update.row = std::move(row);
    update.championId = std::move(championId);
    return update;
}

using StoredByRow = std::map<const OwnedChampion*, StoredCopies>;

// The stored copies of every row together: one identity per instance id; within a row
// distinct indices in 0 ... kMaxCopyIndex.
void checkStoredCopies(const StoredByRow& storedByRow) {
    std::unordered_set<std::string_view> instances;
    for (const auto& [row, stored] : storedByRow)
        for (const auto& copy : *stored.copies)
            if (!instances.insert(copy.champion.instanceID).second) refuse(kImportInvalidMappingSentence);
    for (const auto& [row, stored] : storedByRow) {
        std::set<std::int64_t> indices;
        for (const auto& copy : *stored.copies)
            if (!indices.insert(copy.copyIndex).second) refuse(kImportInvalidMappingSentence);
    }
    for (const auto& [row, stored] : storedByRow)
        for (const auto& copy : *stored.copies)
            if (copy.copyIndex < 0 || copy.copyIndex > kMaxCopyIndex) refuse(kImportInvalidMappingSentence);
}

}  // namespace

bool importCapturedRoster(const raid::AccountSnapshot& capture, RosterStore& store,
                          const raid::ChampionDataset& catalogue, bool allowSample, double now,
                          ImportChanges* changesOut) {
    capture.validate(now);
    if (!allowSample && capture.isSample) refuse(kImportSampleSentence);

    std::unordered_set<std::string_view> catalogueIDs;
    for (const auto& champion : catalogue.champions) catalogueIDs.insert(champion.id);
    for (const auto& copy : capture.champions)
        if (!catalogueIDs.contains(copy.championID)) refuse(kImportUnknownChampionSentence);

    // From here to the save, no other program can write: the checks below see the rows the
    // save then writes over (a newer capture imported elsewhere a moment ago included).
    const RosterStore::Writing writing = store.beginWriting();
    const auto states = store.fetch<MacSyncState>();
    const std::shared_ptr<MacSyncState> state = states.empty() ? nullptr : states.front();
    if (state) {
        // Without every value of the record there is no telling whose roster this is.
        if (!store.withheldValues(*state).empty()) refuse(kImportUnreadableLinkSentence);
        if (state->accountID != capture.accountID || state->isSample != capture.isSample)
            refuse(kImportOtherAccountSentence);
        if (state->revision == capture.revision) return false;
        if (!(capture.capturedAt > state->capturedAt)) refuse(kImportOlderCaptureSentence);
    }

    const auto rows = store.fetch<OwnedChampion>();
    for (const auto& row : rows)
        if (row->syncAccountID && *row->syncAccountID != capture.accountID) refuse(kImportRowOtherAccountSentence);

    // Keyed by row: rows whose ids were not read may read as the same id.
    StoredByRow storedByRow;   // a decoding error is passed on
    for (const auto& row : rows) {
        if (!row->syncedCopiesData) continue;
        StoredCopies& stored = storedByRow[row.get()];
        stored.copies = row->syncedBuildCache.copiesFor(row->syncedCopiesData);
        if (!stored.copies) {
            stored.decoded = decodeSyncedCopies(*row->syncedCopiesData);
            stored.copies = &stored.decoded;
        }
    }
    checkStoredCopies(storedByRow);

    struct Holder {
        std::string_view championId;    // as the copy was captured
        const OwnedChampion* row;       // the row holding it
    };
    std::unordered_map<std::string_view, Holder> holderOfInstance;
    for (const auto& [row, stored] : storedByRow)
        for (const auto& copy : *stored.copies)
            holderOfInstance.emplace(copy.champion.instanceID, Holder{copy.champion.championID, row});
    for (const auto& copy : capture.champions) {
        const auto known = holderOfInstance.find(copy.instanceID);
        if (known != holderOfInstance.end() && known->second.championId != copy.championID)
            refuse(kImportChangedIdentitySentence);
    }

    std::unordered_map<std::string_view, std::shared_ptr<OwnedChampion>> rowByChampion;
    for (const auto& row : rows) rowByChampion.emplace(row->championId, row);
    // A captured copy that a row other than its champion's holds stays there: the row of a
    // champion the catalogue lacks (its id renamed, or not read) is left as it is below, and
    // giving the copy to its champion's row as well would store one copy twice, which every
    // later import refuses.
    std::map<std::string, std::vector<const AccountChampion*>> capturedByChampion;   // ascending ids
    for (const auto& copy : capture.champions) {
        const auto held = holderOfInstance.find(copy.instanceID);
        const auto own = rowByChampion.find(copy.championID);
        if (held != holderOfInstance.end() && (own == rowByChampion.end() || own->second.get() != held->second.row))
            continue;
        capturedByChampion[copy.championID].push_back(&copy);
    }

    // Every row's new state is worked out before the first change.
    ImportChanges changes;
    changes.linkedAccount = !state;
    std::vector<RowUpdate> updates;
    for (const auto& [championId, copies] : capturedByChampion) {
        if (rowByChampion.contains(championId)) continue;
        changes.newChampions.push_back(championId);
        updates.push_back(planRow(nullptr, championId, nullptr, copies, changes));
    }
    for (const auto& row : rows) {
        if (rowByChampion.at(row->championId) != row) continue;   // a second row of one champion: the save refuses it
        // A row of a champion the catalogue lacks (an id renamed, from another catalogue, or
        // not read) is no champion any capture names: nothing here can say what it holds now,
        // and an id not read could not be written back. It stays as it is, its copies held.
        if (!catalogueIDs.contains(row->championId)) continue;
        const auto captured = capturedByChampion.find(row->championId);
        const bool inCapture = captured != capturedByChampion.end();
        if (!inCapture && row->syncAccountID != capture.accountID) continue;   // a champion added by hand
        const auto stored = storedByRow.find(row.get());
        updates.push_back(planRow(row, row->championId, stored == storedByRow.end() ? nullptr : &stored->second,
                                  inCapture ? captured->second : std::vector<const AccountChampion*>{}, changes));
    }
    changes.updatedRows = static_cast<std::int64_t>(updates.size());

    try {
        for (auto& update : updates) {
            if (update.row) continue;
            update.row = std::make_shared<OwnedChampion>(
                OwnedChampion::make(update.championId, 6, std::nullopt, now, false, {}, 1, BuildReadiness::notRated));
            store.insert(update.row);
        }
        for (auto& update : updates) {
            OwnedChampion& row = *update.row;
            row.setCopyCount(update.copyCount, BuildReadiness::notRated);
            if (update.data) row.syncedCopiesData = std::move(*update.data);
            if (!row.syncedBuildCache.copiesFor(row.syncedCopiesData))
                row.syncedBuildCache.prime(*row.syncedCopiesData, std::move(update.copies));   // the copies of those bytes
            row.syncAccountID = capture.accountID;
            row.syncRevision = capture.revision;
            if (update.firstCopy) {
                row.rank = update.firstCopy->rank;
                row.level = update.firstCopy->level;
            }
        }
        std::shared_ptr<MacSyncState> record = state;
        if (!record) {
            record = std::make_shared<MacSyncState>(
                MacSyncState{"mac", capture.accountID, capture.accountName, capture.revision, capture.capturedAt, now,
                             capture.isSample});
            store.insert(record);
        }
        record->accountName = capture.accountName;
        record->revision = capture.revision;
        record->capturedAt = capture.capturedAt;
        record->receivedAt = now;
        store.save();
    } catch (...) {
        store.rollback();
        throw;
    }
    if (changesOut) *changesOut = std::move(changes);
    return true;
}

}  // namespace vq
