// Applies one account capture to the roster store: links the store to the capture's account,
// adds a row for every captured champion the roster lacks, keeps each captured copy on the
// same copy index of its row across captures, and stores the captured copies with each row.
// Rows of champions the catalogue lacks (an id renamed or not read) are left as they are, and
// the captured copies they hold stay theirs: no import stores one captured copy in two rows.
// Every refusal leaves the store exactly as it was. The checks and the writes run in one write
// transaction on the rows as the file holds them then, so another program's import just
// before (the command-line tool beside the application) is seen, never written over.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "account/account_coding.hpp"
#include "catalogue/champion_dataset.hpp"
#include "store/owned_champion.hpp"

namespace vq {

class RosterStore;

// What an applied import changed, for reports.
struct ImportChanges {
    std::vector<std::string> newChampions;   // rows created, in ascending id order
    std::int64_t updatedRows = 0;            // rows the capture wrote to, new ones included
    std::int64_t copiesAdded = 0;            // captured copies new to their row
    std::int64_t copiesReturned = 0;         // stored copies that were absent and are back
    std::int64_t copiesGone = 0;             // stored copies that were present and are not
    bool linkedAccount = false;              // the import linked an unlinked store
};

// True when the capture was applied and saved; false, with nothing changed, when the store
// already holds this revision of the linked account. Throws the capture's validation error,
// AccountSnapshotError with one of the sentences below, json::DecodeError for stored copies
// that do not decode, or the store's StoreError (after rolling the store back; waiting for
// another program's write longer than the store's busy timeout is one).
bool importCapturedRoster(const raid::AccountSnapshot& capture, RosterStore& store,
                          const raid::ChampionDataset& catalogue, bool allowSample,
                          double now = raid::currentCaptureTime(), ImportChanges* changes = nullptr);

inline constexpr std::string_view kImportSampleSentence = "Review the sample account before importing test data.";
inline constexpr std::string_view kImportUnknownChampionSentence =
    "The capture contains unrecognized champions. Update the catalog before syncing.";
inline constexpr std::string_view kImportOtherAccountSentence =
    "This roster is linked to another account. Forget its account link before connecting a different one.";
// The last-import record holds a value that cannot be read (of another kind, too long, a date
// that is none): the roster is read as usual, but no capture can be checked against it.
inline constexpr std::string_view kImportUnreadableLinkSentence =
    "The roster's account link cannot be read, so no capture can be imported. Your roster was kept as it is.";
inline constexpr std::string_view kImportOlderCaptureSentence = "The computer has an older capture. Your newer roster was kept.";
inline constexpr std::string_view kImportRowOtherAccountSentence =
    "Some champions are linked to another account. Forget that account link first.";
inline constexpr std::string_view kImportInvalidMappingSentence =
    "Stored copy mappings are invalid. Your roster was not changed.";
inline constexpr std::string_view kImportChangedIdentitySentence =
    "A champion copy changed identity. Your previous roster was kept.";
inline constexpr std::string_view kImportTooManyCopiesSentence =
    "A champion has more copies than the roster can keep. Your roster was not changed.";

}  // namespace vq
