// What the sidebar's status card shows for the reading state and the update check, and the
// update result texts. First match wins. Plain functions of plain values (the update model's
// status is its own enumeration).
#pragma once

#include <string>

#include "core/mac_update_model.hpp"

namespace vq {

struct SidebarStatusState {
    bool hasImportError = false;
    bool isRAIDRunning = false;
    bool hasCaptureError = false;
    bool hasSnapshot = false;
    bool isLiveReading = false;
};

struct SidebarHeadline {
    std::string text;
    std::string symbol;           // "exclamationmark.circle" with either error, else "desktopcomputer"
    bool reviewButton = false;    // "Review Account & Sync"
    bool capturedLine = false;    // "Captured " and the capture's date
};
SidebarHeadline sidebarHeadline(const SidebarStatusState& state);

// "Checking for Updates…" while a check runs, else "Check for Updates".
std::string updateButtonTitle(MacUpdateModel::Status status);
// The result sheet's sentence for a status.
std::string updateResultSentence(MacUpdateModel::Status status);
// "Velquarine 1.4.0 · Build 212".
std::string releaseLine(const std::string& version, const std::string& build);
// "Installed: 1.2.3 (Build 45)".
std::string installedLine(const std::string& version, const std::string& build);

}  // namespace vq
