// What the roster browser shows, worked out from the stored rows, the catalogue and the search
// text: the owned champions newest first or, while a name is searched, the whole catalogue's
// matches; each row's marks; the rating prompt and the copies it offers for rating. No widgets.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/champion_dataset.hpp"
#include "champions/readiness_rating.hpp"
#include "store/owned_champion.hpp"

namespace vq {

// The rows ordered as the page lists them: latest addedAt first, by champion id among equal dates.
std::vector<std::shared_ptr<OwnedChampion>> rosterNewestFirst(std::vector<std::shared_ptr<OwnedChampion>> rows);

// One listed champion and what its row shows.
struct RosterBrowserRow {
    const raid::Champion* champion = nullptr;
    std::shared_ptr<OwnedChampion> record;    // null when not owned
    bool isOwned = false;
    bool isPreferred = false;
    bool isLocked = false;                    // locked for some content
    std::int64_t copyCount = 1;
    std::optional<BuildReadiness> readiness;  // copy 0's effective rating; none when not owned
};

// With a blank search, the owned rows (`newestFirst`, as rosterNewestFirst orders them) whose
// champion the catalogue knows; otherwise the catalogue's name matches in the search's order,
// owned or not.
std::vector<RosterBrowserRow> rosterBrowserRows(const raid::ChampionDataset& dataset,
                                                const std::vector<std::shared_ptr<OwnedChampion>>& newestFirst,
                                                std::string_view searchText);

// The empty roster's panel and its "Scan roster screenshots" button stand in for the list.
bool showsEmptyRoster(const std::vector<std::shared_ptr<OwnedChampion>>& owned, std::string_view searchText);

// "Roster (12)": the fieldable copies.
std::string rosterBrowserTitle(std::int64_t fieldableCopies);

// The rows that need a rating, in the given order.
std::vector<std::shared_ptr<OwnedChampion>> rosterUnratedRows(const std::vector<std::shared_ptr<OwnedChampion>>& rows);
// "1 champion isn’t rated yet", "3 champions aren’t rated yet".
std::string ratingPromptTitle(std::size_t unratedChampions);
// Every copy of these rows stored as not rated and without a captured build assessment,
// present in the latest capture or not; by row, then by copy.
std::vector<RatingTarget> ratingPromptTargets(const std::vector<std::shared_ptr<OwnedChampion>>& unrated);

// The row menu's actions (the list's swipe actions): the leading one for a row that has a
// record, the trailing one for an owned champion.
struct RosterRowAction {
    std::string title;
    std::string symbol;
};
RosterRowAction rosterPreferAction(bool isPreferred);        // "Prefer" / "Unprefer"
RosterRowAction rosterRemoveAction(std::int64_t copyCount);  // "Remove" / "Remove all"

}  // namespace vq
