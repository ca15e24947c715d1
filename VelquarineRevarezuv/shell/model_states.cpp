/*
 * Copies the model's current readings into the three plain state structs the screen rules take, so
 * those rules never need the model itself. Each function reads the model at call time and keeps
 * nothing, so a caller must call again after the model changes. Optional values are reduced to
 * presence flags where a rule only needs to know whether they exist, such as the snapshot and the
 * last transfer.
 */
#include "shell/model_states.hpp"

#include "core/mac_revarezuv_model.hpp"

namespace vq {

AccountReadingState readingStateOf(const MacRevarezuvModel& model) {
    AccountReadingState state;
    state.hasSnapshot = model.snapshot().has_value();
    state.isRAIDRunning = model.isRAIDRunning();
    // The reading state keeps the capture error's text, while the sidebar below keeps only whether
    // one exists.
    state.captureError = model.captureError();
    state.readerNeedsAuthorization = model.readerNeedsAuthorization();
    state.readerStatus = model.readerStatus();
    state.isLiveReading = model.isLiveReading();
    state.isCapturing = model.isCapturing();
    state.isOpeningPlariumPlay = model.isOpeningPlariumPlay();
    state.gameLaunchError = model.gameLaunchError();
    return state;
}

PhoneSyncState phoneSyncStateOf(const MacRevarezuvModel& model) {
    PhoneSyncState state;
    state.pairingNeedsApproval = model.pairingNeedsApproval();
    state.error = model.error();
    state.connectionCode = model.connectionCode();
    state.isStarting = model.isStarting();
    state.hasLastTransfer = model.lastTransfer().has_value();
    state.hasSnapshot = model.snapshot().has_value();
    // An empty paired-device list gives false.
    state.hasPairedDevices = !model.pairedDevices().empty();
    state.isSyncEnabled = model.isSyncEnabled();
    return state;
}

SidebarStatusState sidebarStateOf(const MacRevarezuvModel& model, bool hasImportError) {
    SidebarStatusState state;
    state.hasImportError = hasImportError;
    state.isRAIDRunning = model.isRAIDRunning();
    state.hasCaptureError = model.captureError().has_value();
    state.hasSnapshot = model.snapshot().has_value();
    state.isLiveReading = model.isLiveReading();
    return state;
}

}  // namespace vq
