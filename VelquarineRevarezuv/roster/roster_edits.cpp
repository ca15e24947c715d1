#include "roster/roster_edits.hpp"

#include "store/store_error.hpp"

namespace vq {

bool saveRosterEdit(RosterEditState& state, RosterStore& store) {
    try {
        store.save();
        return true;
    } catch (const std::exception& error) {
        store.rollback();
        state.persistenceError = error.what();
        return false;
    }
}

bool addChampionByHand(RosterEditState& state, RosterStore& store, const raid::Champion& champion, double now) {
    if (findOwnedChampion(store, champion.id)) return false;
    insertChampionByHand(store, champion.id, now);
    if (!saveRosterEdit(state, store)) return false;
    state.removal.reset();
    state.justAdded = champion;
    state.searchText.clear();
    return true;
}

bool removeChampionRow(RosterEditState& state, RosterStore& store, const raid::Champion& champion) {
    const auto row = findOwnedChampion(store, champion.id);
    if (!row) return false;
    RosterRemoval removal = removeChampion(store, row, champion.name);
    if (!saveRosterEdit(state, store)) return false;
    state.justAdded.reset();
    state.removal = std::move(removal);
    return true;
}

void undoChampionAdded(RosterEditState& state, RosterStore& store, const raid::Champion& champion) {
    const auto row = findOwnedChampion(store, champion.id);
    if (!row) return;
    store.remove(row);
    saveRosterEdit(state, store);
}

std::string removalUndoKeptSentence(const std::string& name) {
    return name + " is back in your roster from a newer sync, so Undo kept that entry as it is.";
}

RemovalUndo undoChampionRemoved(RosterEditState& state, RosterStore& store, const RosterRemoval& removal) {
    const std::string& championId = removal.snapshot.championId;
    try {
        store.refresh();   // another program's import of the champion shows here
    } catch (const StoreError&) {
        // The save below meets the same trouble and says why.
    }
    if (findOwnedChampion(store, championId)) {
        state.persistenceError = removalUndoKeptSentence(removal.name);
        return RemovalUndo::keptNewerRow;
    }
    const auto restored = restoreRemoval(store, removal);
    try {
        store.save();
        return RemovalUndo::restored;
    } catch (const std::exception& error) {
        // Another program may have saved the champion's row between the look above and the
        // save, which took that row in before it failed: keep it, and leave other unsaved
        // changes as they were.
        store.remove(restored);
        if (findOwnedChampion(store, championId)) {
            state.persistenceError = removalUndoKeptSentence(removal.name);
            return RemovalUndo::keptNewerRow;
        }
        store.rollback();
        state.persistenceError = error.what();
        return RemovalUndo::failed;
    }
}

}  // namespace vq
