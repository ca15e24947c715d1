// The rules and store actions of the first-run roster entry: which champions it suggests,
// what its header says, and adding, removing and undoing with one tap. Every change is saved
// at once; a failed save rolls the store back and leaves the sentence for the page's alert.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/champion_dataset.hpp"
#include "catalogue/game_content.hpp"
#include "champions/roster_changes.hpp"
#include "roster/roster_edits.hpp"
#include "store/roster_store.hpp"

namespace vq {

struct RosterEntryState : RosterEditState {
    std::set<std::string> addedHere;             // champions added on this page; only grows
};


// Early-game and farming champions the player may own: the catalogue's champions with either
// tag that are not owned, or that were added on this page (they stay, marked owned), by name
// in plain character order, catalogue order among equal names. No limit.
std::vector<const raid::Champion*> rosterEntrySuggestions(const raid::ChampionDataset& dataset,
                                                          const std::set<std::string>& ownedIDs,
                                                          const std::set<std::string>& addedHere);

// "Enter your best champions. Add 2 more to get your first Clan Boss team. You can always add
// the rest later."
std::string rosterEntryProgressText(raid::GameContent content, std::int64_t ownedCount, std::int64_t neededCount);
// The search found nothing: the text, trimmed of spaces and tabs, in curly quotes.
std::string rosterEntryNoMatchText(std::string_view searchText);

// Removes the champion's row (whatever its copies, ratings and locks) when it has one, else
// adds a new row for it (rank 6, one usable copy).
void toggleOwnership(RosterEntryState& state, RosterStore& store, const raid::Champion& champion, double now);
// Deletes the added row again; the champion stays in addedHere.
void undoAdd(RosterEntryState& state, RosterStore& store, const raid::Champion& champion);
// Restores the removed row exactly as it was (or keeps the row a capture brought back).
void undoRemoval(RosterEntryState& state, RosterStore& store, const RosterRemoval& removal);

}  // namespace vq
