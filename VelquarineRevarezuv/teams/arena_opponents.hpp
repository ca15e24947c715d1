// The arena opponent picker's rules, apart from its widgets: the catalogue list under the
// search field, the chosen champions in name order, and a row's tap on the chosen set, which
// never grows beyond four ids (ids the catalogue does not know count, but are not listed).
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/champion_dataset.hpp"

namespace vq {

inline constexpr std::size_t kMaxArenaOpponents = 4;

// Every catalogue champion by name (plain byte order, stable) while the search is blank (no
// letter or digit); otherwise the champion search's hits in its own order.
std::vector<const raid::Champion*> arenaOpponentCandidates(const raid::ChampionDataset& dataset,
                                                           std::string_view searchText);
// The catalogue champions whose ids are chosen, by name (plain byte order, stable).
std::vector<const raid::Champion*> chosenArenaOpponents(const raid::ChampionDataset& dataset,
                                                        const std::set<std::string>& ids);

// One opening of the picker: the chosen ids (the caller's) and the search text.
struct ArenaOpponentSelection {
    std::set<std::string> ids;
    std::string searchText;

    // Removes a chosen id (the search stays); adds an unchosen one while fewer than four are
    // chosen and clears the search, so the whole catalogue shows again; else does nothing.
    // True when the set changed.
    bool toggle(const std::string& id);
    // A catalogue row can be tapped unless four are chosen and it is not one of them.
    bool rowEnabled(const std::string& id) const;
};

// The chosen champion whose row takes the focus when the focused row of `removed` leaves the
// Selected section (`chosen` as listed before): the next one, which moves up into its place,
// else the previous one; none when it was the only one listed.
std::optional<std::string> opponentAfterRemoval(const std::vector<const raid::Champion*>& chosen,
                                                const std::string& removed);

// "Selected (2/4)"
std::string selectedOpponentsHeader(std::size_t count);

}  // namespace vq
