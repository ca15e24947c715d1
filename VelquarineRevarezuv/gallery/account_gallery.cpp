/*
 * Saves screenshots of the Account view in a series of states, each built in its own scope so
 * nothing carries from one screen to the next. Most scopes set up a fresh ModelHarness (game
 * running, queued or held captures, queued errors, sync switched on), wait for the model to
 * settle, then build the view so it opens already showing that state, and pass it to save with a
 * name and size. Scopes that hold a fake gate open it again and wait before the harness is
 * destroyed.
 */
#include "gallery/account_gallery.hpp"

#include <QAbstractButton>
#include <QMessageBox>

#include "reader/reader_error.hpp"
#include "shell/account_view.hpp"
#include "shell/root_view.hpp"
#include "shell/stored_roster.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/fake_services.hpp"
#include "testing/model_harness.hpp"
#include "testing/widget_testing.hpp"
#include "ui/disclosure_group.hpp"
#include "ui/support_email_button.hpp"
#include "ui/navigation.hpp"

namespace vq::gallery {

namespace {

using namespace std::chrono_literals;
using raid::reader::ReaderError;

// Default page size; screens with more rows pass a taller size instead.
constexpr QSize kPage{960, 1500};

// Waits up to 20 seconds for the condition; every caller ignores the result, so on a timeout the
// screen is still saved in whatever state it reached.
bool settle(const std::function<bool()>& done) { return testing::waitUntil(done, 20000ms); }

// Looks the disclosure group up by object name; if none is found it is skipped and the screen is
// saved with the group collapsed.
void expand(QWidget& root, const char* group) {
    if (auto* found = testing::find<DisclosureGroup>(&root, QString::fromLatin1(group))) found->setExpanded(true);
}

// A small fixture capture under a set account name, used wherever a screen shows captured data.
raid::AccountSnapshot namedCapture() {
    auto capture = raid::testing::smallCapture();
    capture.accountName = "Velqa the Bold";
    // Every copy with its gear and relic lists, so the build details show all their rows.
    for (auto& copy : capture.champions) {
        // Emplacing only when absent keeps any lists the fixture already filled.
        if (!copy.gear) copy.gear.emplace();
        if (!copy.relics) copy.relics.emplace();
    }
    return capture;
}

// Queues the thrower as the next capture result, then runs a capture and waits for its completion
// callback, so the model has recorded the error before any view is built on it.
void failCapture(testing::ModelHarness& models, std::function<void()> thrower) {
    models.capture.pushError(std::move(thrower));
    bool finished = false;
    models.model->captureNow([&] { finished = true; });
    settle([&] { return finished; });
}

}  // namespace

void saveAccountScreens(const SaveScreen& save, AppServices services) {
    {
        testing::ModelHarness models;
        AccountView view(*models.model, services, [] {});
        save(view, QStringLiteral("account-first-run"), kPage);
    }
    {
        testing::ModelHarness models;
        models.setGameRunning(true);
        // Holding keeps the pushed capture from completing; the settle below waits until the
        // capture is parked at the hold, giving the in-progress screen, and the release at the end
        // lets it finish before the harness goes away.
        models.capture.hold();
        models.capture.push(namedCapture());
        AccountView view(*models.model, services, [] {});
        models.model->startLiveReading();
        settle([&] { return models.capture.waiting(); });
        save(view, QStringLiteral("account-capturing"), kPage);
        models.capture.release();
    }
    {
        // Live reading with a capture; sync running, its code open, a phone paired and seen.
        testing::ModelHarness models;
        models.setGameRunning(true);
        models.phoneSync->phones = {{vqsync::Uuid::random(), 1753000000}};
        // The read gives an existing capture; the pushed one is what live reading then takes, and
        // the settle waits for that capture to end.
        models.read(namedCapture());
        models.capture.push(namedCapture());
        models.model->startLiveReading();
        settle([&] { return !models.model->isCapturing(); });
        models.enableSync();
        // The transfer hook may be unset, so it is called only when present; the wait then lasts
        // until a transfer is recorded or the timeout passes.
        if (models.phoneSync->transfer) models.phoneSync->transfer();
        settle([&] { return models.model->lastTransfer().has_value(); });
        AccountView view(*models.model, services, [] {});
        view.resize(kPage);
        view.show();
        view.iphoneSync()->setShowPairing(true);
        expand(view, "capturedBuildDetails");
        expand(view, "connectedPhones");
        save(view, QStringLiteral("account-live-sync-running"), {960, 2300});
        // "Replace connection code…" asks first, Cancel the default.
        view.show();
        // Clicking opens the confirmation; if no button or no confirmation is found, nothing is
        // saved for this screen.
        if (auto* replace = testing::find<QAbstractButton>(&view, QStringLiteral("replaceConnectionCode"))) replace->click();
        if (QMessageBox* confirm = view.replaceConfirmation())
            save(*confirm, QStringLiteral("account-replace-code-confirmation"), confirm->sizeHint());
    }
    {
        // "Get Velquarine for iPhone" where no browser takes the link: the link offered to copy.
        testing::ModelHarness models;
        testing::FakeUrlOpener refusing;
        refusing.accepts = false;
        // A copy of the services with only the URL opener swapped, so later scopes still get the
        // original opener.
        AppServices withoutBrowser = services;
        withoutBrowser.urls = &refusing;
        AccountView view(*models.model, withoutBrowser, [] {});
        view.resize(kPage);
        view.show();
        if (auto* link = testing::find<QAbstractButton>(&view, QStringLiteral("getIPhoneApp"))) link->click();
        if (auto* alert = view.findChild<QMessageBox*>(QStringLiteral("linkNotOpenedAlert")))
            save(*alert, QStringLiteral("account-link-not-opened"), alert->sizeHint());
    }
    {
        // "Email a Report" where no mail app takes the link: the report offered to copy.
        testing::FakeUrlOpener refusing;
        refusing.accepts = false;
        AppServices withoutMail = services;
        withoutMail.urls = &refusing;
        // The window is the button's parent and deletes it when this scope ends.
        QWidget window;
        auto* mail = new SupportEmailButton("mailto:support@brimwellpath.com?subject=Report", QStringLiteral("Email a Report"),
                                            withoutMail, &window);
        window.resize(kPage);
        window.show();
        mail->click();
        if (QMessageBox* alert = mail->fallbackAlert()) save(*alert, QStringLiteral("account-no-mail-app"), alert->sizeHint());
    }
    {
        testing::ModelHarness models;
        models.setGameRunning(true);
        models.read(namedCapture());
        // The earlier read leaves a capture on record, so the screen shows the error next to
        // captured data.
        failCapture(models, [] { throw ReaderError::invalidRead(); });
        AccountView view(*models.model, services, [] {});
        view.resize(kPage);
        view.show();
        expand(view, "captureErrorDetails");
        save(view, QStringLiteral("account-capture-error"), kPage);
    }
    {
        testing::ModelHarness models;
        models.setGameRunning(true);
        failCapture(models, [] { throw ReaderError::processAccess(1); });
        // Set before sync is enabled so the start takes the approval path.
        models.phoneSync->needsApproval = true;
        models.enableSync();
        AccountView view(*models.model, services, [] {});
        view.show();
        expand(view, "captureErrorDetails");   // the commands that let the programs read RAID
        save(view, QStringLiteral("account-reading-refused-sync-approval"), kPage);
    }
    {
        // Paused with a sample capture the roster refused; the game closed since; sync failed.
        testing::ModelHarness models;
        auto sample = namedCapture();
        sample.isSample = true;
        // The sample is applied straight to the model; the launcher fake is then told to fail, and
        // the wait lasts until the open call reports back.
        models.model->apply(sample);
        models.launcher->openFailure = "Plarium Play isn\u2019t installed on this computer.";
        bool opened = false;
        models.model->openPlariumPlay([&] { opened = true; });
        settle([&] { return opened; });
        models.phoneSync->pairingFailure = "The paired phones could not be read.";
        models.enableSync();
        AccountView view(*models.model, services, [] {});
        view.setImportError("Roster import: This capture belongs to another account.");
        view.resize(kPage);
        view.show();
        expand(view, "syncConnectionDetails");
        save(view, QStringLiteral("account-sample-import-error-sync-failed"), {960, 1900});
    }
    {
        testing::ModelHarness models;
        models.setGameRunning(true);
        // With the start gate closed, sync stays in its starting state for the screenshot; the
        // gate is opened and the start awaited before the harness is destroyed.
        models.phoneSync->startGate.close();
        models.model->enableSync(false);
        settle([&] { return models.model->isStarting(); });
        AccountView view(*models.model, services, [] {});
        save(view, QStringLiteral("account-sync-starting"), kPage);
        models.phoneSync->startGate.open();
        settle([&] { return !models.model->isStarting(); });
    }
    {
        // The sheet over the main window's root view.
        testing::ModelHarness models;
        models.setGameRunning(true);
        // The environment points into the harness, which is declared first and so outlives the
        // root view.
        AppEnvironment env;
        env.services = services;
        env.championDataset = std::make_shared<const raid::ChampionDataset>(testing::catalogueOf({"kael"}));
        env.store = StoredRosterOpener().open(models.folder / "roster.store");
        env.revarezuv = models.model.get();
        env.accountSync = &models.accountSync;
        RootView root(env);
        root.resize(1180, 820);
        root.show();
        save(root, QStringLiteral("root-account"), {1180, 820});
        root.show();
        // If the root view has no account sheet, nothing is saved for it.
        models.accountSync.setShowConnection(true);
        if (Sheet* sheet = root.accountSheet()) save(*sheet, QStringLiteral("account-sheet"), {740, 740});
    }
}

}  // namespace vq::gallery
