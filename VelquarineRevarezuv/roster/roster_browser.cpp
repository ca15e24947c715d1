/*
 * Works out the roster browser's content as plain values from stored rows, the catalogue and the
 * search text. rosterNewestFirst orders the rows, and rosterBrowserRows turns them into listed
 * rows, or lists the catalogue's matches while a name is searched. rosterUnratedRows picks the
 * rows behind the rating prompt, which ratingPromptTitle counts and ratingPromptTargets expands
 * into single copies. The remaining functions give the empty-roster test, the page title and the
 * row menu's titles and symbols.
 */
#include "roster/roster_browser.hpp"

#include <algorithm>
#include <map>

#include "catalogue/champion_search.hpp"

namespace vq {

// The vector is taken by value and the sorted copy is returned. Equal dates fall back to ascending
// champion id, so the order never depends on how the store returned the rows.
std::vector<std::shared_ptr<OwnedChampion>> rosterNewestFirst(std::vector<std::shared_ptr<OwnedChampion>> rows) {
    // A capture adds all its rows at one date: among them, the champion id keeps each row's place
    // whatever the stored order, so a row restored by Undo returns where it was.
    std::sort(rows.begin(), rows.end(), [](const std::shared_ptr<OwnedChampion>& a, const std::shared_ptr<OwnedChampion>& b) {
        if (a->addedAt != b->addedAt) return a->addedAt > b->addedAt;
        return a->championId < b->championId;
    });
    return rows;
}

namespace {

// A row with no record keeps the struct's defaults: not owned, one copy, no readiness.
RosterBrowserRow rosterRowFor(const raid::Champion& champion, const std::shared_ptr<OwnedChampion>& record) {
    RosterBrowserRow row;
    row.champion = &champion;
    row.record = record;
    if (!record) return row;
    row.isOwned = true;
    row.isPreferred = record->isPreferred;
    row.isLocked = !record->lockedContentRawValues.empty();
    row.copyCount = record->copyCount;
    row.readiness = record->effectiveReadiness(0);
    return row;
}

}  // namespace

std::vector<RosterBrowserRow> rosterBrowserRows(const raid::ChampionDataset& dataset,
                                                const std::vector<std::shared_ptr<OwnedChampion>>& newestFirst,
                                                std::string_view searchText) {
    std::vector<RosterBrowserRow> rows;
    // With a blank query the rows keep newestFirst's order, and a record whose champion the
    // catalogue does not know is left out.
    if (raid::ChampionSearch::isBlankQuery(searchText)) {
        rows.reserve(newestFirst.size());
        for (const auto& record : newestFirst)
            if (const raid::Champion* champion = dataset.champion(record->championId))
                rows.push_back(rosterRowFor(*champion, record));
        return rows;
    }
    // The string_view keys point into the records' ids, which stay alive in newestFirst while the
    // map is used. emplace keeps the first record for an id, so with duplicates the newest wins.
    std::map<std::string_view, std::shared_ptr<OwnedChampion>> byChampion;
    for (const auto& record : newestFirst) byChampion.emplace(record->championId, record);
    for (const raid::Champion* champion : raid::ChampionSearch::search(dataset.champions, searchText)) {
        const auto found = byChampion.find(champion->id);
        rows.push_back(rosterRowFor(*champion, found == byChampion.end() ? nullptr : found->second));
    }
    return rows;
}

bool showsEmptyRoster(const std::vector<std::shared_ptr<OwnedChampion>>& owned, std::string_view searchText) {
    // The empty panel shows only when there are no rows and no search; searching with no rows
    // still lists the matches.
    return owned.empty() && raid::ChampionSearch::isBlankQuery(searchText);
}

std::string rosterBrowserTitle(std::int64_t fieldableCopies) {
    return "Roster (" + std::to_string(fieldableCopies) + ")";
}

std::vector<std::shared_ptr<OwnedChampion>> rosterUnratedRows(const std::vector<std::shared_ptr<OwnedChampion>>& rows) {
    std::vector<std::shared_ptr<OwnedChampion>> unrated;
    for (const auto& row : rows)
        if (row->needsRating()) unrated.push_back(row);
    return unrated;
}

std::string ratingPromptTitle(std::size_t unratedChampions) {
    // Only exactly one is singular; zero gives "0 champions aren’t rated yet".
    return std::to_string(unratedChampions) + " champion" +
           (unratedChampions == 1 ? " isn\u2019t" : "s aren\u2019t") + " rated yet";
}

// The copies run from 0 to the row's effective copy count. Copies with a synced build assessment
// are skipped because they rate themselves.
std::vector<RatingTarget> ratingPromptTargets(const std::vector<std::shared_ptr<OwnedChampion>>& unrated) {
    std::vector<RatingTarget> targets;
    for (const auto& row : unrated)
        for (std::int64_t copy = 0; copy < row->effectiveCopyCount(); ++copy)
            if (row->storedReadiness(copy) == BuildReadiness::notRated && !row->syncedAssessment(copy))
                targets.push_back({row->championId, copy});
    return targets;
}

RosterRowAction rosterPreferAction(bool isPreferred) {
    return isPreferred ? RosterRowAction{"Unprefer", "star.slash"} : RosterRowAction{"Prefer", "star.fill"};
}

RosterRowAction rosterRemoveAction(std::int64_t copyCount) {
    // Only more than one copy makes it "Remove all".
    return {copyCount > 1 ? "Remove all" : "Remove", "trash"};
}

}  // namespace vq
