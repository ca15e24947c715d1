/*
 * Implements the first-run entry's rules and its store actions. Suggestions are filtered from the
 * catalogue and sorted, and the header and no-match sentences are built from counts and the search
 * text. Taps and undos hand off to the shared roster edits, which save at once and set the notices
 * and the alert. toggleOwnership records a champion in addedHere only after its add was saved.
 */
#include "roster/roster_entry.hpp"

#include <algorithm>

namespace vq {

std::vector<const raid::Champion*> rosterEntrySuggestions(const raid::ChampionDataset& dataset,
                                                          const std::set<std::string>& ownedIDs,
                                                          const std::set<std::string>& addedHere) {
    std::vector<const raid::Champion*> suggestions;
    for (const raid::Champion& champion : dataset.champions) {
        // A champion owned before the page opened is skipped; one added on this page stays listed
        // although now owned.
        if (ownedIDs.contains(champion.id) && !addedHere.contains(champion.id)) continue;
        const bool suggested = std::any_of(champion.tags.begin(), champion.tags.end(), [](raid::ChampionTag tag) {
            return tag == raid::ChampionTag::earlyGame || tag == raid::ChampionTag::farmer;
        });
        if (suggested) suggestions.push_back(&champion);
    }
    // Equal names keep catalogue order; std::string's < compares characters, not locale order.
    std::stable_sort(suggestions.begin(), suggestions.end(),
                     [](const raid::Champion* a, const raid::Champion* b) { return a->name < b->name; });
    return suggestions;
}

std::string rosterEntryProgressText(raid::GameContent content, std::int64_t ownedCount, std::int64_t neededCount) {
    // The count never drops below zero: owned 7, needed 4 gives max(0, -3), so it reads "Add 0
    // more".
    return "Enter your best champions. Add " + std::to_string(std::max<std::int64_t>(0, neededCount - ownedCount)) +
           " more to get your first " + std::string(raid::title(content)) + " team. You can always add the rest later.";
}

std::string rosterEntryNoMatchText(std::string_view searchText) {
    const auto first = searchText.find_first_not_of(" \t");
    // Trims only spaces and tabs at both ends, and an all-blank search gives empty quotes; for "
    // \tzzyx  " first is 2 and the last non-blank is 5, so substr(2, 4) is "zzyx".
    const std::string_view trimmed =
        first == std::string_view::npos ? std::string_view() : searchText.substr(first, searchText.find_last_not_of(" \t") - first + 1);
    return "No champion matches \u201c" + std::string(trimmed) +
           "\u201d. Check the spelling. If it's right, they may not be in the app yet.";
}

void toggleOwnership(RosterEntryState& state, RosterStore& store, const raid::Champion& champion, double now) {
    // Ownership is read from the store, not from addedHere, so a champion added here and then
    // removed toggles back to an add.
    if (findOwnedChampion(store, champion.id)) {
        removeChampionRow(state, store, champion);
        return;
    }
    // Saved, the search is cleared: back to the suggestions.
    if (addChampionByHand(state, store, champion, now)) state.addedHere.insert(champion.id);
}

void undoAdd(RosterEntryState& state, RosterStore& store, const raid::Champion& champion) {
    undoChampionAdded(state, store, champion);
}

// The undo's outcome is dropped; a kept newer row or a failure reaches the page only through
// persistenceError.
void undoRemoval(RosterEntryState& state, RosterStore& store, const RosterRemoval& removal) {
    undoChampionRemoved(state, store, removal);
}

}  // namespace vq
