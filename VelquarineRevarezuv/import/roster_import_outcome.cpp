/*
 * Applies a reviewed import to the roster and undoes it. `applyRosterImport` plans the merge from
 * the rows read inside one write, inserts new champions and raises copy counts. After saving, it
 * records the added ids, the old counts, each imported copy as a rating target, and a snapshot of
 * each row it touched. `undoRosterImport` uses those snapshots to revert only rows that are still
 * the same, and counts the others as kept. `keptByUndoSentence` words that count. Both writes go
 * through `saveImportChange`.
 */
#include "import/roster_import_outcome.hpp"

#include <algorithm>
#include <memory>

#include "import/roster_import_review_state.hpp"

namespace vq {

namespace {

std::map<std::string, std::shared_ptr<OwnedChampion>> importRowsByChampion(RosterStore& store) {
    std::map<std::string, std::shared_ptr<OwnedChampion>> rows;
    // `emplace` keeps the first row for a champion id; a later row with the same id is ignored.
    for (auto& row : store.fetch<OwnedChampion>()) rows.emplace(row->championId, row);
    return rows;
}

RosterImportLeftRow importLeftRow(const OwnedChampion& row, std::int64_t firstImportedCopy) {
    // The stored per-copy ratings are saved beside the snapshot, so the undo can compare them copy
    // by copy.
    return {OwnedChampionSnapshot::of(row), row.storedReadinessByCopy(), firstImportedCopy};
}

// Runs `change` and saves; on any failure the store is rolled back and the error goes on.
template <class Change>
void saveImportChange(RosterStore& store, Change&& change) {
    try {
        // The object returned by `beginWriting` lives until `change()` and `save()` both finish.
        auto writing = store.beginWriting();
        change();
        store.save();
    } catch (...) {
        // Any exception rolls back the unsaved changes and is rethrown, so the caller sees the
        // store's own error.
        store.rollback();
        throw;
    }
}

}  // namespace

RosterImportOutcome applyRosterImport(RosterStore& store, const std::map<std::string, std::int64_t>& detected,
                                      double now) {
    RosterImportOutcome outcome;
    raid::RosterImportMergePlan plan;
    std::vector<std::shared_ptr<OwnedChampion>> added;
    saveImportChange(store, [&] {
        // The rows are read inside the write, so the plan works against what is saved at that
        // moment.
        auto rows = importRowsByChampion(store);
        std::vector<std::shared_ptr<OwnedChampion>> owned;
        for (const auto& [id, row] : rows) owned.push_back(row);
        plan = raid::RosterImportMergePlanner::plan(ownedCopyCounts(owned), detected);
        for (const raid::RosterImportAddition& addition : plan.additions) {
            // A new row gets rank 6, no level and the import time. Its copy count is at least 1,
            // and every copy starts not rated.
            auto row = std::make_shared<OwnedChampion>(OwnedChampion::make(
                addition.championID, 6, std::nullopt, now, false, {}, std::max<std::int64_t>(addition.copyCount, 1),
                BuildReadiness::notRated));
            store.insert(row);
            added.push_back(row);
        }
        // An update for a champion with no row is skipped. The copies it adds start not rated.
        for (const raid::RosterImportCopyUpdate& update : plan.copyUpdates)
            if (const auto row = rows.find(update.championID); row != rows.end())
                row->second->setCopyCount(update.detectedCopyCount, BuildReadiness::notRated);
    });

    // The rows are read again after saving, so the snapshots hold the rows as saved.
    const auto rows = importRowsByChampion(store);
    for (const raid::RosterImportAddition& addition : plan.additions) {
        outcome.addedIDs.push_back(addition.championID);
        // For an added champion, copies 0 up to max(count, 1) − 1 are rating targets. For example,
        // kael with 2 gives (kael, 0) and (kael, 1).
        for (std::int64_t copy = 0; copy < std::max<std::int64_t>(addition.copyCount, 1); ++copy)
            outcome.ratingTargets.push_back({addition.championID, copy});
        if (const auto row = rows.find(addition.championID); row != rows.end())
            outcome.leftRows[addition.championID] = importLeftRow(*row->second, 0);
    }
    for (const raid::RosterImportCopyUpdate& update : plan.copyUpdates) {
        outcome.previousCopyCounts[update.championID] = update.existingCopyCount;
        // Only copies from the old count upward are targets. For example, athel going from 2 to 3
        // gives (athel, 2), and its `firstImportedCopy` is 2.
        for (std::int64_t copy = update.existingCopyCount; copy < update.detectedCopyCount; ++copy)
            outcome.ratingTargets.push_back({update.championID, copy});
        if (const auto row = rows.find(update.championID); row != rows.end())
            outcome.leftRows[update.championID] = importLeftRow(*row->second, update.existingCopyCount);
    }
    outcome.copyUpdates = static_cast<std::int64_t>(plan.copyUpdates.size());
    std::int64_t selectedChampions = 0;
    for (const auto& [id, count] : detected)
        if (count > 0) ++selectedChampions;
    // For example, selecting kael, athel and coldheart gives 3. Take away 1 added and 1 raised,
    // and 1 is already owned.
    outcome.alreadyOwned = selectedChampions - static_cast<std::int64_t>(plan.additions.size()) - outcome.copyUpdates;
    return outcome;
}

bool isAsImportLeftIt(const OwnedChampion& row, const RosterImportLeftRow& left) {
    OwnedChampionSnapshot now = OwnedChampionSnapshot::of(row);
    // The ratings are compared copy by copy below: how they are written down may differ.
    now.readinessRawValue = left.saved.readinessRawValue;
    now.extraCopyReadinessRawValues = left.saved.extraCopyReadinessRawValues;
    if (now != left.saved) return false;
    const std::vector<BuildReadiness> ratings = row.storedReadinessByCopy();
    // Only copies from before the import must still carry their saved ratings. The imported copies
    // may have been rated since. A missing rating on either side counts as changed.
    for (std::int64_t copy = 0; copy < left.firstImportedCopy; ++copy) {
        const auto i = static_cast<std::size_t>(copy);
        if (i >= ratings.size() || i >= left.savedRatings.size() || ratings[i] != left.savedRatings[i]) return false;
    }
    return true;
}

std::int64_t undoRosterImport(RosterStore& store, const RosterImportOutcome& outcome) {
    std::int64_t kept = 0;
    saveImportChange(store, [&] {
        kept = 0;
        for (const auto& [id, row] : importRowsByChampion(store)) {
            const auto left = outcome.leftRows.find(id);
            // Rows the import did not touch are skipped. Rows removed since are never reached, so
            // they are not counted.
            if (left == outcome.leftRows.end()) continue;
            if (!isAsImportLeftIt(*row, left->second)) {
                ++kept;
                continue;
            }
            // A raised row gets its old count back; this is checked before the added list. An
            // added row is removed.
            if (const auto previous = outcome.previousCopyCounts.find(id); previous != outcome.previousCopyCounts.end())
                row->setCopyCount(previous->second, std::nullopt);
            else if (std::find(outcome.addedIDs.begin(), outcome.addedIDs.end(), id) != outcome.addedIDs.end())
                store.remove(row);
        }
    });
    return kept;
}

std::string keptByUndoSentence(std::int64_t kept) {
    // A zero or negative count gives an empty sentence.
    if (kept <= 0) return {};
    if (kept == 1) return "Kept 1 champion as it is now, because it changed after this import.";
    return "Kept " + std::to_string(kept) + " champions as they are now, because they changed after this import.";
}

}  // namespace vq
