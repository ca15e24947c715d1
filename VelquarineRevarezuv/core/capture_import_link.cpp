/*
 * The constructor wires snapshotChanged to importCurrent and captureFilePassed to refreshStore,
 * then runs both once, refresh first. importedRevision_ is set only after a successful import.
 * importError_ changes, and signals, only when its text differs.
 */
#include "core/capture_import_link.hpp"

#include "account/account_coding.hpp"
#include "core/mac_revarezuv_model.hpp"
#include "store/capture_importer.hpp"
#include "store/roster_store.hpp"

namespace vq {

CaptureImportLink::CaptureImportLink(MacRevarezuvModel& model, RosterStore& store,
                                     std::shared_ptr<const raid::ChampionDataset> catalogue, std::function<double()> now,
                                     QObject* parent)
    : QObject(parent), model_(model), store_(store), catalogue_(std::move(catalogue)),
      now_(now ? std::move(now) : std::function<double()>(raid::currentCaptureTime)) {
    connect(&model_, &MacRevarezuvModel::snapshotChanged, this, [this] { importCurrent(); });
    connect(&model_, &MacRevarezuvModel::captureFilePassed, this, [this] { refreshStore(); });
    refreshStore();
    importCurrent();
}

void CaptureImportLink::refreshStore() {
    // A failed refresh is swallowed so the watch keeps running.
    try {
        store_.refresh();
    } catch (const StoreError&) {
        // The rows stay as last read; the next import or save says what is wrong.
    }
}

void CaptureImportLink::importCurrent() {
    const auto& snapshot = model_.snapshot();
    // A refused revision is never recorded, so the same snapshot is tried again on the next
    // snapshotChanged.
    if (!snapshot || snapshot->isSample || snapshot->revision == importedRevision_) return;
    std::optional<std::string> error;
    try {
        // Only an exception counts as a refusal here.
        importCapturedRoster(*snapshot, store_, *catalogue_, false, now_());
        importedRevision_ = snapshot->revision;
    } catch (const std::exception& failure) {
        error = std::string("Roster import: ") + failure.what();
    }
    // Two refusals with the same sentence emit importErrorChanged once.
    if (importError_ != error) {
        importError_ = std::move(error);
        Q_EMIT importErrorChanged();
    }
    // Fires after each import that ran without error.
    if (!importError_) Q_EMIT imported();
}

}  // namespace vq
