// An applied screenshot import: the roster change a reviewed selection makes (new champions
// added unrated, copy counts raised, nothing lowered or removed), saved in one go, and its undo.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "champions/readiness_rating.hpp"
#include "rosterscan/roster_import_merge_planner.hpp"
#include "store/owned_champion.hpp"
#include "store/roster_store.hpp"

namespace vq {

// A roster row as an applied import saved it, and from which copy on the import brought its
// copies in (0 for a champion it added).
struct RosterImportLeftRow {
    OwnedChampionSnapshot saved;
    std::vector<BuildReadiness> savedRatings;   // by copy, as stored
    std::int64_t firstImportedCopy = 0;
    friend bool operator==(const RosterImportLeftRow&, const RosterImportLeftRow&) = default;
};

struct RosterImportOutcome {
    std::vector<std::string> addedIDs;                    // in the plan's order
    std::int64_t copyUpdates = 0;
    std::int64_t alreadyOwned = 0;                        // selected champions that changed nothing
    std::map<std::string, std::int64_t> previousCopyCounts;   // of every raised champion
    std::vector<RatingTarget> ratingTargets;              // every copy the import brought in
    // Every row the import added or raised, as it left it: the undo reverts only these, and
    // only while they are still so.
    std::map<std::string, RosterImportLeftRow> leftRows;

    bool changedRoster() const { return !addedIDs.empty() || copyUpdates > 0; }
    friend bool operator==(const RosterImportOutcome&, const RosterImportOutcome&) = default;
};

// Applies the selection (one copy per selected card of each champion, `detected`) to the
// store and saves it. The plan is worked out under the store's write lock from the rows as
// saved at that moment, so another program's newer rows are planned against, never written
// over. On failure rolls the store back and throws the store's error (its sentence is the
// alert's message).
RosterImportOutcome applyRosterImport(RosterStore& store, const std::map<std::string, std::int64_t>& detected,
                                      double now);

// Undoes an applied import and saves: removes the rows it added and puts raised copy counts
// back (the copies above the old count go, with their ratings and copy locks). A row that
// someone changed since the import (the player, a capture, another program) keeps its newer
// state; only the ratings of the import's own copies may have changed for a row to count as
// untouched, since the result page asks for them. On failure rolls back and throws. Gives the
// number of rows kept so (rows removed since are not counted: there is nothing left to keep).
std::int64_t undoRosterImport(RosterStore& store, const RosterImportOutcome& outcome);

// What the review says after an undo that kept `kept` changed rows; empty when it kept none.
std::string keptByUndoSentence(std::int64_t kept);

// Whether the row is still as the import left it.
bool isAsImportLeftIt(const OwnedChampion& row, const RosterImportLeftRow& left);

}  // namespace vq
