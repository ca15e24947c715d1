// The direct roster edits of the Roster section's pages (the roster browser and the first-run
// entry): add a champion by hand, remove one, and undo either. Each is saved at once; a failed
// save rolls the store back and leaves the store's sentence for the page's alert, and the
// page's notices change only after a save went through.
#pragma once

#include <optional>
#include <string>

#include "catalogue/champion.hpp"
#include "champions/roster_changes.hpp"
#include "store/roster_store.hpp"

namespace vq {

// What a page shows of its edits: the search text, at most one notice and the alert.
struct RosterEditState {
    std::string searchText;
    std::optional<raid::Champion> justAdded;      // the added notice shows while set
    std::optional<RosterRemoval> removal;         // the removed notice shows while set
    std::optional<std::string> persistenceError;  // the alert shows while set
};

// Saves, or rolls every unsaved change back and keeps the sentence; whether it saved.
bool saveRosterEdit(RosterEditState& state, RosterStore& store);

// A new row entered by hand (rank 6, one usable copy), unless the champion has one. On success
// the added notice replaces any removed one and the search is cleared.
bool addChampionByHand(RosterEditState& state, RosterStore& store, const raid::Champion& champion, double now);
// Removes the champion's row (whatever its copies, ratings and locks) when it has one. On
// success the removed notice replaces any added one.
bool removeChampionRow(RosterEditState& state, RosterStore& store, const raid::Champion& champion);
// Deletes the champion's row again; nothing without one.
void undoChampionAdded(RosterEditState& state, RosterStore& store, const raid::Champion& champion);

// What Undo of a removal did.
enum class RemovalUndo { restored, keptNewerRow, failed };
// Restores the removed row exactly as it was. When the champion has a row again by then (a
// capture imported meanwhile, here or by another program, brought it back), that row is kept
// untouched, nothing is written and the alert says why: the store holds one row per champion,
// and a second row would make the whole save fail.
RemovalUndo undoChampionRemoved(RosterEditState& state, RosterStore& store, const RosterRemoval& removal);

// "<name> is back in your roster from a newer sync, so Undo kept that entry as it is."
std::string removalUndoKeptSentence(const std::string& name);

}  // namespace vq
