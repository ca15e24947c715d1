// Applies every new capture the application model accepts to the roster store: a capture
// that is not sample data and whose revision was not imported yet goes through the capture
// importer; a refusal becomes "Roster import: " and its sentence, and the roster stays as it
// was. It also keeps the store's context up with the file: at once and on every pass of the
// model's capture-file watch (every 2 seconds) it takes in what other programs saved
// (RosterStore::refresh), so the store's observers redraw and show it. Runs on the model's
// thread, as the store's context does.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>

#include "catalogue/champion_dataset.hpp"

namespace vq {

class MacRevarezuvModel;
class RosterStore;

class CaptureImportLink : public QObject {
    Q_OBJECT

public:
    // Imports the model's current capture at once, then each new one. `now` is seconds since 1970.
    CaptureImportLink(MacRevarezuvModel& model, RosterStore& store, std::shared_ptr<const raid::ChampionDataset> catalogue,
                      std::function<double()> now = {}, QObject* parent = nullptr);

    const std::optional<std::string>& importError() const { return importError_; }
    const std::optional<std::string>& importedRevision() const { return importedRevision_; }

Q_SIGNALS:
    void importErrorChanged();
    void imported();

private:
    void importCurrent();
    void refreshStore();

    MacRevarezuvModel& model_;
    RosterStore& store_;
    std::shared_ptr<const raid::ChampionDataset> catalogue_;
    std::function<double()> now_;
    std::optional<std::string> importedRevision_;
    std::optional<std::string> importError_;
};

}  // namespace vq
