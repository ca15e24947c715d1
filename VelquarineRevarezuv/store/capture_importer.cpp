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
    std::vector<SyncedCopy> copies;       // the stored copies, by copy index
    std::optional<std::string> data;      // encoded; none when the stored bytes hold exactly these copies
    const AccountChampion* firstCopy = nullptr;   // copy index 0 when present: its rank and level
};

// Maps the captured copies of one champion onto the row's stored copies by instance id; new
// copies fill the lowest free indices in instance-id order.
RowUpdate planRow(std::shared_ptr<OwnedChampion> row, std::string championId, std::vector<SyncedCopy> stored,
                  std::vector<const AccountChampion*> captured, ImportChanges& changes) {
    // Most imports change few copies: bytes that already hold the result are kept as they are.
    bool changed = !row || !row->syncedCopiesData;
    std::sort(captured.begin(), captured.end(),
              [](const AccountChampion* a, const AccountChampion* b) { return a->instanceID < b->instanceID; });
    stored.reserve(stored.size() + captured.size());   // the views below point into it
    std::unordered_map<std::string_view, std::size_t> storedByInstance;
    std::set<std::int64_t> used;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        storedByInstance.emplace(stored[i].champion.instanceID, i);
        used.insert(stored[i].copyIndex);
    }
    std::unordered_set<std::string_view> capturedIDs;
    for (const auto* copy : captured) capturedIDs.insert(copy->instanceID);
    for (auto& copy : stored) {
        const bool present = capturedIDs.contains(copy.champion.instanceID);
        changes.copiesReturned += present && !copy.isPresent;
        changes.copiesGone += !present && copy.isPresent;
        changed = changed || present != copy.isPresent;
        copy.isPresent = present;
    }

    std::int64_t nextFree = 0;
    const std::size_t storedBefore = stored.size();
    for (const auto* copy : captured) {
        if (const auto found = storedByInstance.find(copy->instanceID); found != storedByInstance.end()) {
            if (stored[found->second].champion != *copy) {
                stored[found->second].champion = *copy;
                changed = true;
            }
            continue;
        }
        while (used.contains(nextFree)) ++nextFree;
        // Refused here, before anything is written, rather than by the next import's check.
        if (nextFree > kMaxCopyIndex) refuse(kImportTooManyCopiesSentence);
        used.insert(nextFree);
        stored.push_back({nextFree, *copy, true});
    }
    changes.copiesAdded += static_cast<std::int64_t>(stored.size() - storedBefore);
    changed = changed || stored.size() != storedBefore;

    const auto byIndex = [](const SyncedCopy& a, const SyncedCopy& b) { return a.copyIndex < b.copyIndex; };
    if (!std::is_sorted(stored.begin(), stored.end(), byIndex)) {
        std::sort(stored.begin(), stored.end(), byIndex);
        changed = true;
    }
    RowUpdate update;
    const std::int64_t currentCount = row ? row->copyCount : 1;
    update.copyCount = stored.empty() ? currentCount : std::max(stored.back().copyIndex + 1, currentCount);
    if (changed) update.data = encodeSyncedCopies(stored);
    if (!stored.empty() && stored.front().copyIndex == 0 && stored.front().isPresent) {
        // Points into the capture, which outlives the import.
        const auto& id = stored.front().champion.instanceID;
        update.firstCopy = *std::find_if(captured.begin(), captured.end(),
                                         [&](const AccountChampion* c) { return c->instanceID == id; });
    }
    update.copies = std::move(stored);
    update.row = std::move(row);
    update.championId = std::move(championId);
    return update;
}

// The stored copies of every row together: one identity per instance id; within a row
// distinct indices in 0 ... kMaxCopyIndex.
void checkStoredCopies(const std::map<std::string, std::vector<SyncedCopy>>& storedByChampion) {
    std::unordered_set<std::string_view> instances;
    for (const auto& [championId, copies] : storedByChampion)
        for (const auto& copy : copies)
            if (!instances.insert(copy.champion.instanceID).second) refuse(kImportInvalidMappingSentence);
    for (const auto& [championId, copies] : storedByChampion) {
        std::set<std::int64_t> indices;
        for (const auto& copy : copies)
            if (!indices.insert(copy.copyIndex).second) refuse(kImportInvalidMappingSentence);
    }
    for (const auto& [championId, copies] : storedByChampion)
        for (const auto& copy : copies)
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

    const auto states = store.fetch<MacSyncState>();
    const std::shared_ptr<MacSyncState> state = states.empty() ? nullptr : states.front();
    if (state) {
        if (state->accountID != capture.accountID || state->isSample != capture.isSample)
            refuse(kImportOtherAccountSentence);
        if (state->revision == capture.revision) return false;
        if (!(capture.capturedAt > state->capturedAt)) refuse(kImportOlderCaptureSentence);
    }

    const auto rows = store.fetch<OwnedChampion>();
    for (const auto& row : rows)
        if (row->syncAccountID && *row->syncAccountID != capture.accountID) refuse(kImportRowOtherAccountSentence);

    std::map<std::string, std::vector<SyncedCopy>> storedByChampion;   // a decoding error is passed on
    for (const auto& row : rows) {
        if (!row->syncedCopiesData) continue;
        const auto* cached = row->syncedBuildCache.copiesFor(row->syncedCopiesData);
        storedByChampion[row->championId] = cached ? *cached : decodeSyncedCopies(*row->syncedCopiesData);
    }
    checkStoredCopies(storedByChampion);

    // Views into storedByChampion, which keeps its copies in place until planning moves them.
    std::unordered_map<std::string_view, std::string_view> championOfInstance;
    for (const auto& [championId, copies] : storedByChampion)
        for (const auto& copy : copies) championOfInstance.emplace(copy.champion.instanceID, copy.champion.championID);
    for (const auto& copy : capture.champions) {
        const auto known = championOfInstance.find(copy.instanceID);
        if (known != championOfInstance.end() && known->second != copy.championID) refuse(kImportChangedIdentitySentence);
    }

    std::map<std::string, std::vector<const AccountChampion*>> capturedByChampion;   // ascending ids
    for (const auto& copy : capture.champions) capturedByChampion[copy.championID].push_back(&copy);
    std::unordered_map<std::string_view, std::shared_ptr<OwnedChampion>> rowByChampion;
    for (const auto& row : rows) rowByChampion.emplace(row->championId, row);

    // Every row's new state is worked out before the first change.
    ImportChanges changes;
    changes.linkedAccount = !state;
    std::vector<RowUpdate> updates;
    for (const auto& [championId, copies] : capturedByChampion) {
        if (rowByChampion.contains(championId)) continue;
        changes.newChampions.push_back(championId);
        updates.push_back(planRow(nullptr, championId, {}, copies, changes));
    }
    for (const auto& row : rows) {
        if (rowByChampion.at(row->championId) != row) continue;   // a second row of one champion: the save refuses it
        const auto captured = capturedByChampion.find(row->championId);
        const bool inCapture = captured != capturedByChampion.end();
        if (!inCapture && row->syncAccountID != capture.accountID) continue;   // a champion added by hand
        auto stored = storedByChampion.find(row->championId);
        updates.push_back(planRow(row, row->championId,
                                  stored == storedByChampion.end() ? std::vector<SyncedCopy>{} : std::move(stored->second),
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
                row.syncedBuildCache.prime(*row.syncedCopiesData, std::move(update.copies));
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
