/*
 * Builds the Roster section's screens, each block from its own new store environment so that no
 * state carries from one picture to the next. One block fills 300 rows and shows the list, a
 * search and the rating sheet. Another gives one champion three synced copies, shows its detail,
 * then removes the row through a second store on the same file and refreshes. A table of lambdas
 * turns one running sync state into each card state. The last block saves the whole window, and
 * only when its show call returns a non-null result.
 */
#include "gallery/roster_gallery.hpp"

#include <QVBoxLayout>

#include "champions/roster_changes.hpp"
#include "gallery/gallery_startup.hpp"
#include "roster/roster_browser.hpp"
#include "shell/main_window.hpp"
#include "shell/velquarine_app.hpp"
#include "roster/roster_browser_view.hpp"
#include "roster/roster_champion_detail_view.hpp"
#include "roster/roster_rating_sheet.hpp"
#include "roster/roster_sync_card.hpp"
#include "store/synced_copies_data.hpp"
#include "testing/champion_fixtures.hpp"
#include "testing/store_environment.hpp"
#include "ui/disclosure_group.hpp"

namespace vq::gallery {

namespace {

// Each call builds a fresh environment with default store options and a newly loaded catalogue, so
// every caller starts from an empty roster.
std::unique_ptr<testing::StoreEnvironment> rosterGalleryStore() {
    return std::make_unique<testing::StoreEnvironment>(
        RosterStore::Options{}, std::make_shared<const raid::ChampionDataset>(raid::ChampionDataset::load()));
}

// The first 300 catalogue champions, added a minute apart, with copies, ratings, preferences
// and locks spread over them; a few copies left unrated for the prompt.
void fillRosterGallery(RosterStore& store, const raid::ChampionDataset& catalogue) {
    // Cycled by i % 5, so rows 0 to 5 get usable, strong, unbuilt, elite, usable, then usable
    // again.
    const BuildReadiness ratings[] = {BuildReadiness::usable, BuildReadiness::strong, BuildReadiness::unbuilt,
                                      BuildReadiness::elite, BuildReadiness::usable};
    // Stops at 300 rows or at the end of the catalogue, whichever comes first.
    for (std::size_t i = 0; i < 300 && i < catalogue.champions.size(); ++i) {
        // Each row gets the same 6 and 60 and a time 60 higher than the row before. The flag is
        // true on every eleventh row (0, 11, 22...), every thirteenth row gets Clan Boss content,
        // and every seventh gets 2 instead of 1.
        auto row = std::make_shared<OwnedChampion>(OwnedChampion::make(
            catalogue.champions[i].id, 6, 60, 1754000000 + double(i) * 60, i % 11 == 0,
            i % 13 == 0 ? std::vector<raid::GameContent>{raid::GameContent::clanBoss} : std::vector<raid::GameContent>{},
            i % 7 == 0 ? 2 : 1, ratings[i % 5]));
        // Rows 3, 20, 37 and so on lose the rating on index 0; these are the unrated copies the
        // prompt needs.
        if (i % 17 == 3) row->setReadiness(BuildReadiness::notRated, 0);
        store.insert(row);
    }
    // One save after all inserts.
    store.save();
}

// Running flag plus a fixed reader status sentence; states built from this keep that sentence
// unless they set their own.
RosterSyncState gallerySyncState(bool running) {
    RosterSyncState state;
    state.isRAIDRunning = running;
    state.readerStatus = "Couldn\u2019t refresh your account. Open RAID in Plarium Play, let your account load, then try again.";
    return state;
}

}  // namespace

// Each page is declared after its store holder, so the page is destroyed before the store it reads
// at the end of every block.
void saveRosterScreens(const SaveScreen& save, AppServices services) {
    {
        auto h = rosterGalleryStore();
        RosterBrowserView page(h->env);
        save(page, QStringLiteral("roster-empty"), {950, 820});
    }
    {
        auto h = rosterGalleryStore();
        fillRosterGallery(h->store(), *h->env.championDataset);
        RosterBrowserView page(h->env);
        save(page, QStringLiteral("roster-300-champions"), {950, 820});
        // The search is cleared before the rating sheet is opened, so the sheet starts from the
        // full list.
        page.setSearchText(QStringLiteral("ka"));
        save(page, QStringLiteral("roster-search"), {950, 820});
        page.setSearchText({});
        page.openRatingSheet();
        // Skipped when no sheet came up; reject closes it before the block's store goes away.
        if (RosterRatingSheet* sheet = page.ratingSheet()) {
            save(*sheet, QStringLiteral("roster-rating-sheet"), {600, 900});
            sheet->reject();
        }
    }
    {
        // Geomancer with three copies: two in the latest capture (one fully built), one gone.
        auto h = rosterGalleryStore();
        auto row = h->addRow("geomancer");
        // All three copies start notRated; the next two calls leave index 0 unrated and make index
        // 2 strong.
        row->setCopyCount(3, BuildReadiness::notRated);
        row->setReadiness(BuildReadiness::notRated, 0);   // rated by its captured build
        row->setReadiness(BuildReadiness::strong, 2);
        row->isPreferred = true;
        row->setLocked(true, raid::GameContent::clanBoss, std::nullopt);
        row->setUnavailable(true, raid::GameContent::spider);
        row->syncAccountID = "raid:gallery";
        // A fully built copy without its gear, so only the first synced copy is fully built.
        raid::AccountChampion second = testing::fullyBuiltCopy();
        second.gear.reset();
        row->syncedCopiesData = encodeSyncedCopies(
            {{0, testing::fullyBuiltCopy(), true}, {1, second, true}, {2, testing::fullyBuiltCopy(), false}});
        h->store().save();
        RosterChampionDetailView detail(*h->env.championDataset->champion("geomancer"), row, h->env, nullptr);
        // Opens the first copy's group when it is found, which is why this picture is 2300 high.
        if (auto* first = detail.findChild<DisclosureGroup*>(QStringLiteral("syncedCopy-0"))) first->setExpanded(true);
        save(detail, QStringLiteral("roster-champion-detail"), {620, 2300});
        // Another program removes the row while the sheet is open.
        {
            // The inner scope closes this second store on the same file before the main store
            // refreshes.
            auto other = RosterStore::open(h->file);
            other->remove(findOwnedChampion(*other, "geomancer"));
            other->save();
        }
        // Without the refresh the main store would not see the removal, and the detail would still
        // show the row; the removed state needs only 640 of height.
        h->store().refresh();
        save(detail, QStringLiteral("roster-champion-detail-removed"), {620, 640});
    }
    {
        // Each lambda edits a state that starts as a running one, so "ready" leaves it unchanged
        // and "not-running" replaces it whole. The comma operator in some lambdas assigns first,
        // then sets the extra field.
        AppEnvironment env;
        const struct {
            const char* name;
            std::function<void(RosterSyncState&)> set;
        } states[] = {
            {"not-running", [](RosterSyncState& s) { s = gallerySyncState(false); }},
            {"opening-plarium-play", [](RosterSyncState& s) { s = gallerySyncState(false), s.isOpeningPlariumPlay = true; }},
            {"ready", [](RosterSyncState&) {}},
            {"syncing", [](RosterSyncState& s) { s.isCapturing = true; }},
            {"last-read-live", [](RosterSyncState& s) { s.capturedAt = 1754000000, s.isLiveReading = true; }},
            {"capture-failed", [](RosterSyncState& s) { s.captureError = "The game stopped answering."; }},
            // A sample capture written as the account file: the status sentence is still the last good read's.
            {"capture-file-refused", [](RosterSyncState& s) {
                 s.capturedAt = 1754000000;
                 s.readerStatus = "Valid capture from Velquarine / RAID 9.40.0 / metadata v39.";
                 s.captureError = "This file contains sample data. Read your RAID account to replace it.";
                 s.captureErrorFromFile = true;
             }},
            {"launch-and-import-problems", [](RosterSyncState& s) {
                 s = gallerySyncState(false);
                 s.gameLaunchError = "Plarium Play couldn\u2019t be opened. No Plarium Play entry was found.";
                 s.importError = "Roster import: The computer has an older capture. Your newer roster was kept.";
             }},
        };
        for (const auto& state : states) {
            RosterSyncState shown = gallerySyncState(true);
            state.set(shown);
            QWidget page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(20, 16, 20, 12);
            // addWidget makes the page the card's parent, so the card is freed with the page at
            // the end of each pass.
            auto* card = new MacRosterSyncView(env);
            card->present(shown);
            column->addWidget(card);
            column->addStretch(1);
            // The selector matches the page's object name only, so children keep their own look;
            // WA_StyledBackground lets a plain QWidget paint its style-sheet background.
            page.setStyleSheet(QStringLiteral("QWidget#rosterSyncGallery { background: #10131d; }"));
            page.setObjectName(QStringLiteral("rosterSyncGallery"));
            page.setAttribute(Qt::WA_StyledBackground);
            save(page, QStringLiteral("roster-sync-card-") + QLatin1String(state.name), {720, 260});
        }
    }
    {
        // The whole window on a synced roster, for the README's tour.
        SyncedRosterWindow window(120, std::move(services));
        // services is moved here, so it is not used after this block.
        if (window.show(save, QStringLiteral("root-roster"), RootSection::roster) != nullptr)
            save(window.app().mainWindow(), QStringLiteral("root-roster"), {1180, 820});
    }
}

}  // namespace vq::gallery
