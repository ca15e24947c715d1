/*
 * Applies the opponent picker's rules to the catalogue and a set of ids, with no widgets. The
 * listing functions return pointers into the dataset's champions, so the results are usable only
 * while that dataset lives unchanged. The blank-search list and the chosen list share one stable
 * sort by name, so champions with equal names keep their catalogue order.
 */
#include "teams/arena_opponents.hpp"

#include <algorithm>
#include <iterator>

#include "catalogue/champion_search.hpp"

namespace vq {

namespace {

void sortOpponentsByName(std::vector<const raid::Champion*>& champions) {
    std::stable_sort(champions.begin(), champions.end(),
                     [](const raid::Champion* a, const raid::Champion* b) { return a->name < b->name; });
}

}  // namespace

std::vector<const raid::Champion*> arenaOpponentCandidates(const raid::ChampionDataset& dataset,
                                                           std::string_view searchText) {
    // A search with a letter or digit returns the search's hits in its own order, unsorted here.
    if (!raid::ChampionSearch::isBlankQuery(searchText)) return raid::ChampionSearch::search(dataset.champions, searchText);
    std::vector<const raid::Champion*> all;
    all.reserve(dataset.champions.size());
    for (const raid::Champion& champion : dataset.champions) all.push_back(&champion);
    sortOpponentsByName(all);
    return all;
}

std::vector<const raid::Champion*> chosenArenaOpponents(const raid::ChampionDataset& dataset,
                                                        const std::set<std::string>& ids) {
    std::vector<const raid::Champion*> chosen;
    for (const raid::Champion& champion : dataset.champions)
        if (ids.contains(champion.id)) chosen.push_back(&champion);
    sortOpponentsByName(chosen);
    return chosen;
}

// With A, B, C listed, removing B gives C and removing C gives B. Removing the only one, or an id
// not listed, gives none.
std::optional<std::string> opponentAfterRemoval(const std::vector<const raid::Champion*>& chosen,
                                                const std::string& removed) {
    const auto at = std::find_if(chosen.begin(), chosen.end(),
                                 [&removed](const raid::Champion* champion) { return champion->id == removed; });
    if (at == chosen.end()) return std::nullopt;
    if (std::next(at) != chosen.end()) return (*std::next(at))->id;
    if (at != chosen.begin()) return (*std::prev(at))->id;
    return std::nullopt;
}

bool ArenaOpponentSelection::toggle(const std::string& id) {
    // Erasing comes first, so a chosen id can be removed even when four are chosen. Only an
    // addition is checked against the limit and clears the search.
    if (ids.erase(id) > 0) return true;
    if (ids.size() >= kMaxArenaOpponents) return false;
    ids.insert(id);
    searchText.clear();
    return true;
}

bool ArenaOpponentSelection::rowEnabled(const std::string& id) const {
    return ids.contains(id) || ids.size() < kMaxArenaOpponents;
}

std::string selectedOpponentsHeader(std::size_t count) {
    return "Selected (" + std::to_string(count) + "/" + std::to_string(kMaxArenaOpponents) + ")";
}

}  // namespace vq
