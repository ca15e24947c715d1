// The roster edits every section makes by a direct action — add a champion by hand, remove one
// and restore it — and saving them: each change is saved at once, and a failed save rolls the
// store back and shows the section's alert, so the store stays as it was.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "catalogue/champion.hpp"
#include "common/uuid.hpp"
#include "store/owned_champion.hpp"
#include "store/roster_store.hpp"
#include "ui/app_environment.hpp"

class QMessageBox;
class QWidget;

namespace vq {

// The alert titles of a failed roster save, by screen (the straight and the typographic
// apostrophe are both as the screens spell them).
inline constexpr std::string_view kCouldNotUpdateRoster = "Couldn't update roster";        // roster, entry, profile, detail
inline constexpr std::string_view kCouldNotUpdateRosterImport = "Couldn\u2019t update roster";   // import review
inline constexpr std::string_view kCouldNotAddChampion = "Couldn't add champion";          // finder
inline constexpr std::string_view kCouldNotSaveRatings = "Couldn\u2019t save ratings";     // rating sheet, import result
// The alert's message when the error says nothing.
inline constexpr std::string_view kPleaseTryAgain = "Please try again.";

// The alert of a failed save: `title`, the error's sentence (or "Please try again.") and one
// "OK" button; window-modal over `parent`, not blocking. Its object name is "rosterSaveAlert".
QMessageBox* showRosterSaveAlert(QWidget* parent, std::string_view title, std::string_view message);

// Saves every pending change. On failure rolls the store back, shows the alert titled `title`
// over `alertParent` and returns false. The alert says the error's sentence, or what `message`
// makes of it where the screen words it its own way.
bool saveRosterChanges(RosterStore& store, QWidget* alertParent, std::string_view title,
                       std::string (*message)(const std::string& error) = nullptr);

// Now, in seconds since 1970, as rows added by hand record it: the services' clock, else the
// system's.
double rosterTimeNow(const AppServices& services);

// A champion added by hand: rank 6, no level, added now, one copy rated usable, not preferred
// or locked, nothing else. Inserted into the store, not saved.
std::shared_ptr<OwnedChampion> insertChampionByHand(RosterStore& store, const std::string& championId, double now);

// The record of one removed row, kept so that the removal can be undone. Each removal has an
// identity of its own: two removals of the same champion are different values.
struct RosterRemoval {
    raid::Uuid id;
    std::string name;                 // the catalogue champion's name
    OwnedChampionSnapshot snapshot;   // the row as it was just before the removal

    friend bool operator==(const RosterRemoval& a, const RosterRemoval& b) { return a.id == b.id; }
};

// Takes the row's snapshot and removes it from the store, not saved; the removal to show.
RosterRemoval removeChampion(RosterStore& store, const std::shared_ptr<OwnedChampion>& row, std::string name);
// Puts the removed row back from its snapshot, not saved.
std::shared_ptr<OwnedChampion> restoreRemoval(RosterStore& store, const RosterRemoval& removal);

// The stored row of a champion, or null.
// The champion ids of the stored rows.
std::set<std::string> ownedChampionIDs(const std::vector<std::shared_ptr<OwnedChampion>>& rows);

std::shared_ptr<OwnedChampion> findOwnedChampion(const RosterStore& store, std::string_view championId);

}  // namespace vq
