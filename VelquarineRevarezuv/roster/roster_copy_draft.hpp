// What the roster champion detail edits and shows, as plain values: the draft of copies and
// ratings, the rating menus' options, labels and descriptions per copy, the per-content lock
// rows, and writing the sheet's state into the row on Save. No widgets.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/game_content.hpp"
#include "store/owned_champion.hpp"

namespace vq {

// The copies and per-copy ratings being edited. Stepping the count down and up again keeps
// the ratings chosen for the copies in between.
struct RosterCopyDraft {
    std::int64_t limit = 10;                  // the largest count the stepper offers
    std::set<std::int64_t> initiallyUnrated;  // copies stored as not rated when the sheet opened
    std::int64_t copyCount = 1;               // 1 ... limit
    std::vector<BuildReadiness> ratings;      // always `limit` entries: copy i's chosen rating at i

    static RosterCopyDraft of(const OwnedChampion& row);
};

// The ratings copy `copy`'s menu offers: all five while it was not rated when the sheet opened
// or has a captured build assessment; else the four without "Not rated".
std::vector<BuildReadiness> rosterReadinessOptions(const RosterCopyDraft& draft, const OwnedChampion& row,
                                                   std::int64_t copy);
// An option's label: "Not rated", or "Auto · Strong" for not rated over a captured assessment.
std::string rosterReadinessLabel(BuildReadiness readiness, const std::optional<raid::BuildAssessment>& assessment);

// The lines under copy `copy`'s menu, each a row of its own.
struct RosterReadinessLine {
    enum class Kind { footnote, caption };
    std::string text;
    Kind kind = Kind::footnote;

    friend bool operator==(const RosterReadinessLine&, const RosterReadinessLine&) = default;
};
std::vector<RosterReadinessLine> rosterReadinessDescription(const RosterCopyDraft& draft, const OwnedChampion& row,
                                                            std::int64_t copy);

// "Add a copy only if you own a duplicate." / "Each copy can be considered separately ...".
std::string rosterCopiesFootnote(std::int64_t copyCount);
// The readiness section's footer; none with one copy.
std::optional<std::string> rosterReadinessFooter(std::int64_t copyCount, bool hasSyncAccount);

// For each content, how many other rows (another champion's) are locked for it as stored.
std::map<raid::GameContent, std::int64_t> otherLockCounts(const std::vector<std::shared_ptr<OwnedChampion>>& owned,
                                                          const std::string& championId);

// One content's lock row.
struct RosterLockRow {
    bool isOn = false;
    bool isEnabled = true;
    std::optional<std::string> caption;   // "5 champions are already locked" or the not-available note

    friend bool operator==(const RosterLockRow&, const RosterLockRow&) = default;
};
RosterLockRow rosterLockRow(raid::GameContent content, const std::set<raid::GameContent>& lockedContents,
                            const std::map<raid::GameContent, std::int64_t>& otherCounts, const OwnedChampion& row);

// The stored locks the sheet starts from; stored texts that name no content are left out.
std::set<raid::GameContent> storedLockedContents(const OwnedChampion& row);

// The captured copies the "Synced builds" section lists: those in the latest capture, in stored
// order; none without synced data or when it does not decode.
std::vector<const raid::SyncedCopy*> presentSyncedCopies(const OwnedChampion& row);
// "Copy 2 · Rank 6, level 60".
std::string syncedCopyGroupTitle(const raid::SyncedCopy& copy);

// Writes the sheet's state into the row, as Save does before saving: the count, each copy's
// rating, the preferred flag, then only the locks that differ from the row as stored now
// (whole-champion locks, no copy index).
void applyRosterDetail(OwnedChampion& row, const RosterCopyDraft& draft, bool isPreferred,
                       const std::set<raid::GameContent>& lockedContents);

}  // namespace vq
