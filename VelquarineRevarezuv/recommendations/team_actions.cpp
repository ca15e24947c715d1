/*
 * Builds the wording of the team cards' actions and notes: the title of each other shown team by
 * its index, the sentences under the teams for locked and left-out champions (worded per content),
 * and the sorted catalogue names of the rows marked not available.
 */
#include "recommendations/team_actions.hpp"

#include <algorithm>

namespace vq {

std::string otherTeamTitle(std::int64_t index) {
    // Alternatives are numbered by their index as it stands, so index 0 gives "Top pick" and index
    // 2 gives "Alternative 2".
    return index == 0 ? std::string("Top pick") : "Alternative " + std::to_string(index);
}

std::string lockNoteText(raid::GameContent content) {
    // Hydra's sentence names the Key 1 team instead of every team.
    if (raid::isHydra(content)) return "Locked champions anchor your Key 1 team.";
    return "Locked champions stay in every " + std::string(raid::title(content)) + " team.";
}

std::string leftOutNoteText(raid::GameContent content) {
    return "Left out of every " + std::string(raid::title(content)) + " team.";
}

std::vector<std::string> leftOutNames(const std::vector<std::shared_ptr<OwnedChampion>>& unavailableRows,
                                      const CatalogueIndex& catalogue) {
    std::vector<std::string> names;
    for (const auto& row : unavailableRows)
        if (const raid::Champion* champion = catalogue.find(row->championId)) names.push_back(champion->name);
    std::sort(names.begin(), names.end());   // byte order: code points for UTF-8
    return names;
}

}  // namespace vq
