#include "gallery/import_gallery.hpp"

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include <QAbstractButton>
#include <QMessageBox>
#include <QThreadPool>

#include "import/roster_card_identify_view.hpp"
#include "import/roster_import_result_view.hpp"
#include "import/roster_import_review_view.hpp"
#include "import/roster_import_view.hpp"
#include "gallery/gallery_startup.hpp"
#include "import/testing/review_fixtures.hpp"
#include "rosterscan/imaging/image_decoding.hpp"
#include "testing/image_files.hpp"
#include "testing/roster_page_maker.hpp"
#include "testing/roster_screenshot_maker.hpp"
#include "testing/store_environment.hpp"
#include "shell/main_window.hpp"
#include "shell/velquarine_app.hpp"
#include "testing/widget_testing.hpp"
#include "ui/disclosure_group.hpp"
#include "ui/work_pool.hpp"

namespace vq::gallery {

namespace {

// A roster.store of a player a few weeks in, and a folder for the screenshots.
std::unique_ptr<testing::StoreEnvironment> importGalleryRoster() {
    auto h = std::make_unique<testing::StoreEnvironment>(
        RosterStore::Options{}, std::make_shared<const raid::ChampionDataset>(raid::ChampionDataset::load()));
    for (const char* id : {"athel", "coldheart", "kael"})
        if (h->env.championDataset->champion(id)) h->addRow(id);
    return h;
}

// The gallery's screenshots: 87 champions and an empty slot, drawn with their portraits where
// the public data folder is there, else with stand-in art under catalogue ids.
struct ImportGalleryScreenshots {
    std::vector<std::optional<std::string>> roster;
    std::map<std::string, raid::RgbaImage> art;
};

ImportGalleryScreenshots importGalleryScreenshots(const raid::ChampionDataset& catalogue) {
    ImportGalleryScreenshots drawn;
    if (const testing::GameLikePortraits* portraits = testing::gameLikePortraits(); portraits && portraits->ids.size() > 200) {
        drawn.roster.assign(portraits->ids.begin() + 100, portraits->ids.begin() + 187);
        drawn.art = portraits->art;
    } else {
        auto standIns = raid::testing::syntheticPortraits(87);
        auto art = standIns.begin();
        for (const raid::Champion& champion : catalogue.champions) {
            if (art == standIns.end()) break;
            drawn.roster.push_back(champion.id);
            drawn.art[champion.id] = std::move(art->second);
            ++art;
        }
    }
    drawn.roster.push_back(std::nullopt);
    return drawn;
}

void writeImportGalleryScreenshot(const QString& file, const ImportGalleryScreenshots& drawn, double scrollRows,
                                  std::uint64_t seed) {
    const raid::testing::RosterScreenshotOptions options{
        .width = 2400, .height = 1080, .seed = seed, .scrollRows = scrollRows, .jpegQuality = 85};
    const auto bytes = raid::testing::drawRosterScreenshot(drawn.roster, drawn.art, options).file();
    std::ofstream(file.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void writeImportGalleryPicture(const QString& file, const raid::RgbaImage& picture) {
    const auto bytes = raid::testing::encodeImage(picture);
    std::ofstream(file.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Adds the files as a pick would and waits for their checks.
void pickImportGalleryFiles(RosterImportView& page, std::vector<QString> files) {
    page.appendScreenshots(std::move(files));
    testing::waitUntil([&] { return !page.isLoading(); }, std::chrono::minutes(1));
    // A file that cannot be read says so in an alert; the gallery shows the rows.
    if (auto* alert = page.findChild<QMessageBox*>(QStringLiteral("rosterImportErrorAlert"))) alert->buttons().front()->click();
    testing::spin(20);
}

}  // namespace

void saveImportScreens(const SaveScreen& save, AppServices services) {
    const QSize pageSize{700, 820};
    auto h = importGalleryRoster();
    const QString folder = h->folder.path();
    auto file = [&](const char* name) { return folder + QLatin1Char('/') + QString::fromLatin1(name); };
    const ImportGalleryScreenshots drawn = importGalleryScreenshots(*h->env.championDataset);
    writeImportGalleryScreenshot(file("top.jpg"), drawn, 0, 3);
    writeImportGalleryScreenshot(file("lower.jpg"), drawn, 4, 4);
    writeImportGalleryPicture(file("tall.png"), raid::blankImage(300, 600));
    writeImportGalleryPicture(file("tablet.png"), raid::blankImage(400, 300));

    {
        RosterImportView page(h->env);
        save(page, QStringLiteral("import-empty"), pageSize);
        pickImportGalleryFiles(page, {file("top.jpg"), file("tall.png"), file("lower.jpg")});
        save(page, QStringLiteral("import-checked"), pageSize);

        // A scan held at its start, so that its progress stays on the page while it is drawn.
        std::atomic<bool> release = false;
        page.setReferenceLoader([&release] {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return raid::RosterScanReferenceDatabase::loadBundled();
        });
        page.startScan();
        save(page, QStringLiteral("import-scanning"), pageSize);
        page.cancelWork();
        release = true;
        workPool().waitForDone();
    }
    {
        RosterImportView page(h->env);
        pickImportGalleryFiles(page, {file("tall.png"), file("tablet.png")});
        save(page, QStringLiteral("import-none-scannable"), pageSize);
    }
    {
        // A file that is no picture: the alert's heading over its sentence.
        std::ofstream(file("notes.png").toStdString()) << "not a picture";
        RosterImportView page(h->env);
        page.resize(pageSize);
        page.show();
        page.appendScreenshots({file("notes.png")});
        const auto alert = [&] { return page.findChild<QMessageBox*>(QStringLiteral("rosterImportErrorAlert")); };
        testing::waitUntil([&] { return alert() != nullptr; }, std::chrono::minutes(1));
        if (alert()) save(*alert(), QStringLiteral("import-error-alert"), alert()->sizeHint());
    }

    // The review of two screenshots that meet by one row, with a close call, an unrecognized
    // card and an empty slot among the new cards.
    const QSize reviewSize{640, 1400};
    auto joinedReview = [] {
        auto first = testing::pageOfReads(0, {"kael", "elhain", "abbess", "arbiter", "geomancer", "warmaiden"}, 3);
        auto second = testing::pageOfReads(1, {"arbiter", "geomancer", "warmaiden", "coldheart", "athel"}, 3);
        second.push_back(testing::cellRead(1, 1, 2, "lady_mikage", {"lady_mikage", "warmaiden"}));
        second.push_back(testing::cellRead(1, 2, 0, std::nullopt, {}, {{"abbess", 0.9}, {"elhain", 0.8}}));
        second.push_back(testing::emptySlotRead(1, 2, 1));
        return testing::reviewOfReads({first, second}, 3);
    };
    {
        RosterImportReviewView review(joinedReview(), h->env, {});
        save(review, QStringLiteral("import-review"), reviewSize);
        // The cards of champions already owned, each with its "On roster" badge.
        if (DisclosureGroup* owned = review.ownedGroup()) {
            owned->setExpanded(true);
            testing::spin(10);
            save(review, QStringLiteral("import-review-on-roster"), {640, 1560});
        }
    }
    {
        raid::RosterScanCard card;
        card.status = raid::RosterScanCard::Status::closeCall;
        card.championID = "lady_mikage";
        card.alternatives = {"lady_mikage", "warmaiden"};
        card.candidates = {{"lady_mikage", 0.62}, {"warmaiden", 0.6}, {"abbess", 0.4}, {"elhain", 0.35}};
        card.reads = {testing::cellRead(1, 1, 2, "lady_mikage")};
        RosterCardIdentifyView sheet(card, {}, std::string("lady_mikage"), h->env.championDataset, {}, {});
        save(sheet, QStringLiteral("import-identify"), {560, 760});
    }
    {
        RosterImportReviewView review(joinedReview(), h->env, {});
        if (auto* selectAll = review.findChild<QAbstractButton*>(QStringLiteral("reviewSelectAllNew"))) selectAll->click();
        review.applyImport();
        save(review, QStringLiteral("import-result"), {640, 900});
        // The gallery's roster is left as it was for whatever comes after.
        review.undoImport();
    }
    {
        // The README's picture: the review over the window of a player with a synced roster.
        SyncedRosterWindow window(120, std::move(services));
        if (window.show(save, QStringLiteral("root-import-review"), RootSection::roster) != nullptr) {
            RosterImportReviewView review(joinedReview(), window.app().mainWindow().environment(), {});
            window.saveWithSheet(save, QStringLiteral("root-import-review"), review, {640, 760});
        }
    }
}

}  // namespace vq::gallery
