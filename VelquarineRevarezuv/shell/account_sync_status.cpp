/*
 * Turns the model's reading state into plain decisions for the account page: the status text and
 * symbol, which blocks of the account card appear, how the reading buttons are labelled and
 * enabled, and what the launcher and error cards say. Each function reads an AccountReadingState,
 * plus two host flags for the card blocks, and returns a small value struct. No function keeps
 * state, so the view can call them all on every refresh in any order. The two advice strings
 * splice in readPermissionWays for the given reader programs. The summary helpers count straight
 * from a snapshot's champion list.
 */
#include "shell/account_sync_status.hpp"

#include <algorithm>

namespace vq {

StatusLine accountStatusLine(const AccountReadingState& state) {
    StatusLine line;
    // warning comes from captureError alone, before the ordered branches, so it stays set even
    // when an earlier branch picks the text: captureError set with the game closed gives "Waiting
    // for RAID to open" with warning true.
    line.warning = state.captureError.has_value();
    // First match wins: capturing, then game closed, then error, then live, then no snapshot yet,
    // then paused with a snapshot.
    if (state.isCapturing) {
        // symbol stays empty here; the view shows the spinner in the symbol's place.
        line.spinner = true;
        line.text = "Reading your account\u2026";
    } else if (!state.isRAIDRunning) {
        line.symbol = "gamecontroller";
        line.text = "Waiting for RAID to open";
    } else if (state.captureError) {
        line.symbol = "exclamationmark.circle";
        line.text = "Refresh needs attention";
    } else if (state.isLiveReading) {
        line.symbol = "arrow.triangle.2.circlepath";
        line.text = "Live reading \u00B7 refreshes every 15 seconds";
    } else if (!state.hasSnapshot) {
        line.symbol = "pause.circle";
        line.text = "Ready when you are";
    } else {
        line.symbol = "pause.circle";
        line.text = "Reading paused \u00B7 saved capture available";
    }
    return line;
}

CaptureCardBlocks captureCardBlocks(const AccountReadingState& state, bool hasImportError, bool hostGaveContinue) {
    // The not-running card depends only on the game being closed, while the error card also needs
    // the game running, so a closed game with an error shows the not-running card and no error
    // card. The roster button needs a snapshot, no import error and a continue action from the
    // host.
    return {
        .notRunningCard = !state.isRAIDRunning,
        .summary = state.hasSnapshot,
        .errorCard = state.captureError.has_value() && state.isRAIDRunning,
        .viewRoster = state.hasSnapshot && !hasImportError && hostGaveContinue,
    };
}

ReadingControls readingControls(const AccountReadingState& state) {
    // Start and Read now share this rule: both are disabled while a capture is in flight or the
    // game is closed.
    const bool canRead = !state.isCapturing && state.isRAIDRunning;
    return {
        .liveRow = state.isLiveReading,
        .startLabel = state.hasSnapshot ? "Resume reading RAID account" : "Start reading RAID account",
        .startEnabled = canRead,
        .readNowLabel = state.isCapturing ? "Reading RAID\u2026" : "Read now",
        .readNowEnabled = canRead,
    };
}

// openEnabled is false while opening, so the button can't start a second launch until the model
// clears the flag.
NotRunningCard notRunningCard(const AccountReadingState& state) {
    return {
        .openLabel = state.isOpeningPlariumPlay ? "Opening Plarium Play\u2026" : "Open Plarium Play",
        .openEnabled = !state.isOpeningPlariumPlay,
        .launchError = state.gameLaunchError.has_value(),
        .savedRosterNote = state.hasSnapshot,
        .retryNote = state.isLiveReading,
    };
}

// The sentence ends with the text of readPermissionWays for these programs and then a full stop.
std::string launchFailureAdvice(const raid::reader::ReaderPrograms& programs) {
    return "Once Plarium Play is installed and opens, click Open Plarium Play here again. RAID opened any other way, "
           "from your applications menu for instance, can be read only if you " +
           raid::reader::readPermissionWays(programs) + ".";
}

std::string readingAccessHelp(const raid::reader::ReaderPrograms& programs) {
    return "Linux lets Velquarine read RAID when Velquarine opened it. If RAID was opened another way, quit RAID and "
           "Plarium Play and open them again with Open Plarium Play in Velquarine, or " +
           raid::reader::readPermissionWays(programs) + ".";
}

CaptureErrorCard captureErrorCard(const AccountReadingState& state) {
    // Only when authorization is needed does the body show the model's readerStatus verbatim;
    // otherwise readerStatus is ignored and fixed advice is used. In both cases lastCaptureNote
    // follows hasSnapshot.
    if (state.readerNeedsAuthorization) return {"Reading paused", state.readerStatus, state.hasSnapshot};
    return {"Couldn\u2019t refresh your account",
            "Open RAID in Plarium Play and let your account load, then try reading again. If it keeps failing, pause "
            "reading and check Help.",
            state.hasSnapshot};
}

std::string capturedCopiesText(const raid::AccountSnapshot& snapshot) {
    // A one-copy snapshot gives "1 champion copies".
    return std::to_string(snapshot.champions.size()) + " champion copies";
}

std::vector<BuildDetailRow> capturedBuildDetails(const raid::AccountSnapshot& snapshot) {
    const auto& copies = snapshot.champions;
    std::vector<BuildDetailRow> rows;
    rows.push_back({"Calculated stat builds",
                    std::count_if(copies.begin(), copies.end(), [](const auto& c) { return c.statInputs.has_value(); })});
    // all_of is true on an empty list, so a snapshot with no copies still gets this row with 0.
    if (std::all_of(copies.begin(), copies.end(), [](const auto& c) { return c.gear.has_value(); })) {
        std::int64_t items = 0;
        // Dereferencing gear is valid here because all_of has just required every copy to hold a
        // list.
        for (const auto& c : copies) items += std::int64_t(c.gear->size());
        rows.push_back({"Equipped items", items});
    }
    if (std::all_of(copies.begin(), copies.end(), [](const auto& c) { return c.relics.has_value(); })) {
        std::int64_t relics = 0;
        for (const auto& c : copies) relics += std::int64_t(c.relics->size());
        rows.push_back({"Equipped relics", relics});
    }
    return rows;
}

}  // namespace vq
