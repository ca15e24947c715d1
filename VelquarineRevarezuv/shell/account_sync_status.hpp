// What the Account & Sync page shows for the model's reading state: the status line, the
// blocks of the "RAID account" card, the reading controls, the not-running and error cards,
// and the capture's summary counts. First match wins wherever rules are ordered. No Qt here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "account/account_snapshot.hpp"
#include "reader/process/access_advice.hpp"

namespace vq {

// The model's reading state as the page reads it.
struct AccountReadingState {
    bool hasSnapshot = false;
    bool isRAIDRunning = false;
    std::optional<std::string> captureError;
    bool readerNeedsAuthorization = false;
    std::string readerStatus;
    bool isLiveReading = false;
    bool isCapturing = false;
    bool isOpeningPlariumPlay = false;
    std::optional<std::string> gameLaunchError;
};

struct StatusLine {
    bool spinner = false;         // a small progress spinner in place of the symbol
    std::string symbol;           // system symbol name when there is no spinner
    std::string text;
    bool warning = false;         // the symbol in orange (a capture error), else gold
};
StatusLine accountStatusLine(const AccountReadingState& state);

// Which blocks of the "RAID account" card show, in their order.
struct CaptureCardBlocks {
    bool notRunningCard = false;
    bool summary = false;         // summary, status line and build details; else first-run steps and status line
    bool errorCard = false;
    bool viewRoster = false;
};
CaptureCardBlocks captureCardBlocks(const AccountReadingState& state, bool hasImportError, bool hostGaveContinue);

struct ReadingControls {
    bool liveRow = false;         // "Read now" and "Pause reading" in place of the start button
    std::string startLabel;       // "Start reading RAID account" or "Resume reading RAID account"
    bool startEnabled = false;
    std::string readNowLabel;     // "Read now" or "Reading RAID…"
    bool readNowEnabled = false;
};
ReadingControls readingControls(const AccountReadingState& state);

struct NotRunningCard {
    std::string openLabel;        // "Open Plarium Play" or "Opening Plarium Play…"
    bool openEnabled = true;
    bool launchError = false;     // the error in orange and launchFailureAdvice
    bool savedRosterNote = false;
    bool retryNote = false;
};
NotRunningCard notRunningCard(const AccountReadingState& state);

// Under the usual ptrace scope Linux lets Velquarine read only a RAID that it started itself
// (through Open Plarium Play); a game opened any other way needs one of the ways that the
// refused-access sentence gives, at the programs' real paths. The advice under a failed Open
// Plarium Play, and Help's step on reading the account:
std::string launchFailureAdvice(const raid::reader::ReaderPrograms& programs);
std::string readingAccessHelp(const raid::reader::ReaderPrograms& programs);

struct CaptureErrorCard {
    std::string title;            // "Reading paused" or "Couldn’t refresh your account"
    std::string body;             // the model's status when reading was refused, else the advice
    bool lastCaptureNote = false;
};
CaptureErrorCard captureErrorCard(const AccountReadingState& state);

// "N champion copies": the count of captured copies, with no singular form.
std::string capturedCopiesText(const raid::AccountSnapshot& snapshot);

struct BuildDetailRow {
    std::string label;
    std::int64_t value = 0;
};
// "Calculated stat builds" always; "Equipped items" and "Equipped relics" only when every
// copy carries that list (an empty list counts as present).
std::vector<BuildDetailRow> capturedBuildDetails(const raid::AccountSnapshot& snapshot);

}  // namespace vq
