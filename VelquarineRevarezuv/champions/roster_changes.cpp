/*
 * Implements the direct roster edits and their saving. saveRosterChanges saves the store, and on
 * any std::exception it rolls back and shows an alert. The edit helpers change the store without
 * saving, so callers pair them with saveRosterChanges.
 */
#include "champions/roster_changes.hpp"

#include <chrono>

#include <QMessageBox>

#include "store/store_error.hpp"
#include "ui/save_failure_alert.hpp"

namespace vq {

namespace {
QString rosterChangeText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
}  // namespace

QMessageBox* showRosterSaveAlert(QWidget* parent, std::string_view title, std::string_view message) {
    // The alert goes over the parent's top-level window, or over no window when parent is null.
    QMessageBox* alert =
        openSaveFailureAlert(parent ? parent->window() : nullptr, rosterChangeText(title), std::string(message), {});
    alert->setObjectName(QStringLiteral("rosterSaveAlert"));
    return alert;
}

bool saveRosterChanges(RosterStore& store, QWidget* alertParent, std::string_view title,
                       std::string (*message)(const std::string& error)) {
    try {
        store.save();
        return true;
    } catch (const std::exception& error) {
        store.rollback();
        // A null message converter means the error's own text is shown.
        showRosterSaveAlert(alertParent, title, message ? message(error.what()) : std::string(error.what()));
        return false;
    }
}

double rosterTimeNow(const AppServices& services) {
    // Prefers the services' clock when one is set, else the system clock. The result is fractional
    // seconds since the clock's epoch.
    const auto now = services.clock ? services.clock->now() : std::chrono::system_clock::now();
    return std::chrono::duration<double>(now.time_since_epoch()).count();
}

std::shared_ptr<OwnedChampion> insertChampionByHand(RosterStore& store, const std::string& championId, double now) {
    auto row = std::make_shared<OwnedChampion>(
        OwnedChampion::make(championId, 6, std::nullopt, now, false, {}, 1, BuildReadiness::usable));
    store.insert(row);
    return row;
}

RosterRemoval removeChampion(RosterStore& store, const std::shared_ptr<OwnedChampion>& row, std::string name) {
    // The snapshot is taken before the removal, so it holds the row as it was. A fresh random id
    // makes each removal a distinct value.
    RosterRemoval removal{raid::Uuid::random(), std::move(name), OwnedChampionSnapshot::of(*row)};
    store.remove(row);
    return removal;
}

std::shared_ptr<OwnedChampion> restoreRemoval(RosterStore& store, const RosterRemoval& removal) {
    return removal.snapshot.restore(store);
}

std::set<std::string> ownedChampionIDs(const std::vector<std::shared_ptr<OwnedChampion>>& rows) {
    std::set<std::string> ids;
    for (const auto& row : rows) ids.insert(row->championId);
    return ids;
}

std::shared_ptr<OwnedChampion> findOwnedChampion(const RosterStore& store, std::string_view championId) {
    // A linear scan over the fetched rows that returns the first row whose championId matches.
    for (auto& row : store.fetch<OwnedChampion>())
        if (row->championId == championId) return row;
    return nullptr;
}

}  // namespace vq
