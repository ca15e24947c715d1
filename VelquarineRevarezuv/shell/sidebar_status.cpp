/*
 * Turns plain state flags and update statuses into the sidebar card's texts. sidebarHeadline takes
 * the first matching condition in a fixed priority order. The symbol and the review button follow
 * either error, whichever headline won.
 */
#include "shell/sidebar_status.hpp"

namespace vq {

SidebarHeadline sidebarHeadline(const SidebarStatusState& state) {
    SidebarHeadline headline;
    // An import error outranks a stopped game, which outranks a capture error. So a stopped game
    // with a capture error reads "isn't running" yet still gets the attention symbol and button.
    if (state.hasImportError) {
        headline.text = "Roster needs attention";
    } else if (!state.isRAIDRunning) {
        headline.text = "RAID isn\u2019t running";
    } else if (state.hasCaptureError) {
        headline.text = "Refresh needs attention";
    } else if (!state.hasSnapshot) {
        headline.text = "Set up your account";
    } else if (state.isLiveReading) {
        headline.text = "Live reading enabled";
    } else {
        headline.text = "Saved account capture";
    }
    const bool attention = state.hasImportError || state.hasCaptureError;
    headline.symbol = attention ? "exclamationmark.circle" : "desktopcomputer";
    headline.reviewButton = attention;
    // The capture line depends only on having a snapshot, whatever headline is shown.
    headline.capturedLine = state.hasSnapshot;
    return headline;
}

std::string updateButtonTitle(MacUpdateModel::Status status) {
    return status == MacUpdateModel::Status::checking ? "Checking for Updates\u2026" : "Check for Updates";
}

std::string updateResultSentence(MacUpdateModel::Status status) {
    switch (status) {
    case MacUpdateModel::Status::idle:
    // idle shares the checking sentence.
    case MacUpdateModel::Status::checking: return "Checking for updates\u2026";
    case MacUpdateModel::Status::available: return "A newer version of Velquarine is available.";
    case MacUpdateModel::Status::current: return "You\u2019re up to date.";
    case MacUpdateModel::Status::unavailable: return "No published release is available to check yet. Try again later.";
    case MacUpdateModel::Status::noFeed:
        return "This build of Velquarine has no update feed, so it cannot check for updates.";
    case MacUpdateModel::Status::error: return "Couldn\u2019t check for updates. Check your connection and try again.";
    }
    // Reached only for a value outside the listed enumerators; gives an empty string.
    return {};
}

std::string releaseLine(const std::string& version, const std::string& build) {
    return "Velquarine " + version + " \u00B7 Build " + build;
}

std::string installedLine(const std::string& version, const std::string& build) {
    return "Installed: " + version + " (Build " + build + ")";
}

}  // namespace vq
