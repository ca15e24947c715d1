/*
 * Saves the sidebar status card and the update result sheet in their states. The sidebar block
 * starts a full app on an in-memory store with two rows, wires harness models into the main window
 * and shows the root view. It then drives the models in order: it answers the update check, starts
 * live reading while a capture is held, then pauses, releases, waits, and sets an import error.
 * saveStatusAndUpdateScreens returns whether the root view was shown, and saves the update sheets
 * either way.
 */
#include "gallery/update_gallery.hpp"

#include <chrono>

#include "gallery/gallery_startup.hpp"
#include "shell/main_window.hpp"
#include "shell/root_view.hpp"
#include "shell/sidebar_status_card.hpp"
#include "shell/update_views.hpp"
#include "shell/velquarine_app.hpp"
#include "testing/model_harness.hpp"
#include "testing/update_harness.hpp"
#include "testing/widget_testing.hpp"
#include "ui/app_version.hpp"
#include "ui/memory_roster_store.hpp"

namespace vq::gallery {

namespace {

using namespace std::chrono_literals;

// The release every update answer here reports as available; the up-to-date case answers with its
// own release instead.
const MacUpdateRelease kNewer{"1.4.0", "212"};

// The deps keep a pointer to opener, so the opener must outlive the app built from them; folder,
// catalogue loader and version line are fixed.
StartupController::Dependencies startup(RosterStoreOpener& opener) {
    StartupController::Dependencies deps;
    deps.applicationFolder = [] { return std::filesystem::path("/home/player/.local/share/Velquarine Revarezuv"); };
    deps.storeOpener = &opener;
    deps.loadCatalogue = [] { return raid::ChampionDataset::load(); };
    deps.versionLine = [] { return productVersionLine("0.1.0", "1", "Debian GNU/Linux 12 (bookworm), kernel 6.1.0"); };
    return deps;
}

// The status card over live reading with a newer release known, then over a refused roster
// import after a failed refresh.
bool saveSidebarStatusCard(const SaveScreen& save, AppServices services) {
    testing::ModelHarness models;
    testing::UpdateHarness updates;
    MemoryRosterStoreOpener opener({{"kael", 2, std::nullopt}, {"athel", 1, std::nullopt}});
    VelquarineApp app(startup(opener), services);
    MainWindow& window = app.mainWindow();
    window.setModels(models.model.get(), &models.accountSync, &updates.model);
    // Nothing further is saved when the root view is not shown, and false goes back to the caller.
    if (!showsRootView(app, save, QStringLiteral("root-sidebar-live-update-available"))) return false;
    updates.updates.answer(std::optional<MacUpdateRelease>(kNewer));   // the automatic check
    models.setGameRunning(true);
    models.model->apply(testing::captureOf("acct-1", "r1", 1'800'000'000));
    // Holding the capture keeps live reading in progress while the window is saved.
    models.capture.hold();
    models.model->startLiveReading();
    save(window, QStringLiteral("root-sidebar-live-update-available"), {1180, 820});
    models.model->pauseLiveReading();
    models.capture.release();
    // Waits up to 20 seconds for the released capture to finish before the next one is asked for.
    testing::waitUntil([&] { return !models.model->isCapturing(); }, 20s);
    models.setGameRunning(false);
    // A capture asked for while the game is marked not running, ahead of the import error.
    models.model->captureNow();
    window.rootView()->statusCard()->setImportError(
        "Roster import: The computer has an older capture. Your newer roster was kept.");
    save(window, QStringLiteral("root-sidebar-import-error"), {1180, 820});
    return true;
}

}  // namespace

bool saveStatusAndUpdateScreens(const SaveScreen& save, AppServices services) {
    const bool rootShown = saveSidebarStatusCard(save, services);
    {
        // The update result sheet in each of its states.
        testing::UpdateHarness updates;
        UpdateResultView view(updates.model, services);
        // adjustSize first, so the widget matches the size hint it is saved at.
        auto shoot = [&](UpdateResultView& shown, const QString& name) {
            shown.adjustSize();
            save(shown, name, shown.sizeHint());
        };
        updates.model.check(true);
        shoot(view, QStringLiteral("update-result-checking"));
        updates.updates.answer(std::optional<MacUpdateRelease>(kNewer));
        shoot(view, QStringLiteral("update-result-available"));
        updates.model.check(true);
        // A second check answered with an error string; the earlier answer gives this picture its
        // kept release.
        updates.updates.answer(std::string("offline"));
        shoot(view, QStringLiteral("update-result-error-keeps-release"));

        // A separate harness, so the newer release answered above does not reach the up-to-date
        // view.
        testing::UpdateHarness current;
        UpdateResultView upToDate(current.model, services);
        current.model.check(true);
        current.updates.answer(std::optional<MacUpdateRelease>(MacUpdateRelease{"1.0.0", "100"}));
        shoot(upToDate, QStringLiteral("update-result-current"));
    }
    return rootShown;
}

}  // namespace vq::gallery
