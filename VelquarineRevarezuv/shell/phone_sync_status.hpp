// What the iPhone sync section of Account & Sync shows for the model's phone-sync state:
// one of five blocks (first match wins), the running block's rows, and the sync controls.
// No Qt here.
#pragma once

#include <optional>
#include <string>

namespace vq {

struct PhoneSyncState {
    bool pairingNeedsApproval = false;
    std::optional<std::string> error;
    std::optional<std::string> connectionCode;
    bool isStarting = false;
    bool hasLastTransfer = false;
    bool hasSnapshot = false;
    bool hasPairedDevices = false;
    bool isSyncEnabled = false;
};

enum class PhoneSyncBlock { approvalNeeded, failed, running, starting, off };
PhoneSyncBlock phoneSyncBlock(const PhoneSyncState& state);

struct RunningBlock {
    std::string title;            // "Ready to pair" or "iPhone connected previously"
    std::string symbol;           // "qrcode" or "checkmark.circle"
    bool lastConnectionRow = false;
    bool reviewHint = false;
};
RunningBlock runningBlock(const PhoneSyncState& state);

struct SyncControls {
    bool shown = false;                 // only while sync is on
    bool replaceSavedPairing = false;   // no code, and an approval or an error pending
    bool enabled = true;                // off while a start runs
};
SyncControls syncControls(const PhoneSyncState& state);

// "Approve saved pairing" or "Opening saved pairing…"; "Copy connection code" or
// "Connection code copied".
std::string approveLabel(bool isStarting);
std::string copyLabel(bool showCopied);

}  // namespace vq
