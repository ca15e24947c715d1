#include "core/capture_import_link.hpp"

#include "account/account_coding.hpp"
#include "core/mac_revarezuv_model.hpp"
#include "store/capture_importer.hpp"

namespace vq {

CaptureImportLink::CaptureImportLink(MacRevarezuvModel& model, RosterStore& store,
                                     std::shared_ptr<const raid::ChampionDataset> catalogue, std::function<double()> now,
                                     QObject* parent)
    : QObject(parent), model_(model), store_(store), catalogue_(std::move(catalogue)),
      now_(now ? std::move(now) : std::function<double()>(raid::currentCaptureTime)) {
    connect(&model_, &MacRevarezuvModel::snapshotChanged, this, [this] { importCurrent(); });
    importCurrent();
}

void CaptureImportLink::importCurrent() {
    const auto& snapshot = model_.snapshot();
    if (!snapshot || snapshot->isSample || snapshot->revision == importedRevision_) return;
    std::optional<std::string> error;
    try {
        importCapturedRoster(*snapshot, store_, *catalogue_, false, now_());
        importedRevision_ = snapshot->revision;
    } catch (const std::exception& failure) {
        error = std::string("Roster import: ") + failure.what();
    }
    if (importError_ != error) {
        importError_ = std::move(error);
        Q_EMIT importErrorChanged();
    }
    if (!importError_) Q_EMIT imported();
}

}  // namespace vq
