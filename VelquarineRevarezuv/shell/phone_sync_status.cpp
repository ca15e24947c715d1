/*
 * Pure rules from a PhoneSyncState to what the sync section shows: which block, the running
 * block's title, symbol and extra rows, the controls, and two button labels.
 */
#include "shell/phone_sync_status.hpp"

namespace vq {

PhoneSyncBlock phoneSyncBlock(const PhoneSyncState& state) {
    // Order sets priority, with approval first, then error, then a shown code, then starting; an
    // error together with a code gives failed.
    if (state.pairingNeedsApproval) return PhoneSyncBlock::approvalNeeded;
    if (state.error) return PhoneSyncBlock::failed;
    if (state.connectionCode) return PhoneSyncBlock::running;
    if (state.isStarting) return PhoneSyncBlock::starting;
    return PhoneSyncBlock::off;
}

RunningBlock runningBlock(const PhoneSyncState& state) {
    RunningBlock block;
    block.title = state.hasLastTransfer ? "iPhone connected previously" : "Ready to pair";
    block.symbol = state.hasLastTransfer ? "checkmark.circle" : "qrcode";
    block.lastConnectionRow = state.hasLastTransfer;
    block.reviewHint = state.hasSnapshot;
    return block;
}

SyncControls syncControls(const PhoneSyncState& state) {
    return {
        .shown = state.isSyncEnabled,
        .replaceSavedPairing = !state.connectionCode && (state.pairingNeedsApproval || state.error.has_value()),
        .enabled = !state.isStarting,
    };
}

std::string approveLabel(bool isStarting) { return isStarting ? "Opening saved pairing\u2026" : "Approve saved pairing"; }
std::string copyLabel(bool showCopied) { return showCopied ? "Connection code copied" : "Copy connection code"; }

}  // namespace vq
