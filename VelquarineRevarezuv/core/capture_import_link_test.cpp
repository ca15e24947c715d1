/*
 * Runs CaptureImportLink against a real MacRevarezuvModel driven by a scripted capture and a
 * roster store in a temporary folder. The first test feeds three captures: an accepted one is
 * imported, one from another account is refused with its sentence while the roster keeps its row,
 * and the next good one clears the error. The second test has a second store connection import
 * behind the link's back. It checks that the watch's refresh brings that import in before the next
 * capture lands on top of it.
 */
#include "core/capture_import_link.hpp"

#include <gtest/gtest.h>

#include <QSettings>

#include "core/mac_revarezuv_model.hpp"
#include "core/testing/core_testing.hpp"
#include "store/capture_importer.hpp"
#include "store/owned_champion.hpp"
#include "store/roster_store.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/testing.hpp"

namespace vq {
namespace capture_import_link_test {

// The application model with a scripted capture and the store in a temporary folder.
struct LinkedModel {
    // Fixed seconds since 1970, later than every capture time used (1754000000 to 1754000060),
    // given to both the model and the link.
    static constexpr double kClock = 1754000100.0;
    raid::testing::TemporaryDirectory folder;
    QSettings settings{QString::fromStdString((folder / "s.ini").string()), QSettings::IniFormat};
    testing::ScriptedCapture capture;
    // Members initialise in declaration order, so folder, settings and capture exist before
    // options() reads them.
    MacRevarezuvModel model{options()};
    std::unique_ptr<RosterStore> store = RosterStore::openInFolder(folder.path());
    std::shared_ptr<const raid::ChampionDataset> catalogue =
        std::make_shared<const raid::ChampionDataset>(testing::catalogueOf({"kael", "athel", "galek"}));

    MacRevarezuvModelOptions options() {
        auto launcher = std::make_shared<testing::FakeGameLauncher>();
        // The fake launcher reports the game as running.
        launcher->running = true;
        MacRevarezuvModelOptions o;
        o.preferences = &settings;
        o.gameLauncher = launcher;
        o.captureAccount = capture.action();
        o.sourceURL = folder / "account.json";
        o.now = [] { return kClock; };
        // 50 ms instead of the 2-second pass keeps the watch test quick.
        o.captureFileInterval = std::chrono::milliseconds(50);
        return o;
    }
    void captureNow(raid::AccountSnapshot snapshot) {
        capture.push(std::move(snapshot));
        bool finished = false;
        // Waits for the completion callback; a failed ASSERT here only leaves this helper.
        model.captureNow([&] { finished = true; });
        ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
    }
};

TEST(CaptureImportLink, ImportsEachAcceptedCaptureOnceAndSaysWhyOneIsRefused) {
    LinkedModel m;
    auto& model = m.model;
    const auto& store = m.store;
    auto& capture = m.capture;
    // There is no snapshot yet, so the constructor's own import does nothing.
    CaptureImportLink link(model, *store, m.catalogue, [] { return LinkedModel::kClock; });
    const auto captureNow = [&] {
        bool finished = false;
        model.captureNow([&] { finished = true; });
        ASSERT_TRUE(testing::waitUntil([&] { return finished; }));
    };
    capture.push(testing::capture("raid:a", "r1", 1754000000, {testing::capturedCopy("h1", "kael")}));
    captureNow();
    EXPECT_EQ(link.importedRevision(), "r1");
    EXPECT_FALSE(link.importError());
    ASSERT_EQ(store->fetch<OwnedChampion>().size(), 1u);

    // Applied by the model (it is valid) but refused by the roster: the roster stays.
    capture.push(testing::capture("raid:b", "b1", 1754000050, {testing::capturedCopy("h9", "athel")}));
    captureNow();
    // Account "raid:b" differs from "raid:a", so the import is refused and importedRevision stays
    // "r1".
    EXPECT_EQ(link.importError(), "Roster import: " + std::string(kImportOtherAccountSentence));
    EXPECT_EQ(store->fetch<OwnedChampion>().size(), 1u);

    capture.push(testing::capture("raid:a", "r2", 1754000060,
                                  {testing::capturedCopy("h1", "kael"), testing::capturedCopy("h2", "athel")}));
    captureNow();
    EXPECT_FALSE(link.importError());
    // r2 holds h1 and h2, giving 2 rows.
    EXPECT_EQ(store->fetch<OwnedChampion>().size(), 2u);
}

// Another program (the command-line tool, here a second connection) imports a newer capture
// into the same store while the application runs with it open.
TEST(CaptureImportLink, SeesAnotherProgramsImportAndImportsTheNextCaptureOnTopOfIt) {
    LinkedModel m;
    CaptureImportLink link(m.model, *m.store, m.catalogue, [] { return LinkedModel::kClock; });
    int notices = 0;
    const auto observation = m.store->observe([&] { ++notices; });
    // Starts the watch whose passes emit captureFilePassed and so refresh the store.
    m.model.watchCaptureFile();
    m.captureNow(testing::capture("raid:a", "r1", 1754000000, {testing::capturedCopy("h1", "kael")}));
    ASSERT_EQ(link.importedRevision(), "r1");

    // A second connection plays the command-line tool.
    const auto tool = RosterStore::openInFolder(m.folder.path());
    ASSERT_TRUE(importCapturedRoster(testing::capture("raid:a", "r2", 1754000050,
                                                      {testing::capturedCopy("h1", "kael"), testing::capturedCopy("g1", "galek")}),
                                     *tool, *m.catalogue, false, LinkedModel::kClock));
    // Reset so the check below counts only notices after the tool's import.
    notices = 0;
    // Within a pass of the capture-file watch the screens hear of it and read the new row.
    ASSERT_TRUE(testing::waitUntil([&] { return m.store->fetch<OwnedChampion>().size() == 2; }));
    EXPECT_GE(notices, 1);

    m.captureNow(testing::capture("raid:a", "r3", 1754000060,
                                  {testing::capturedCopy("h1", "kael"), testing::capturedCopy("g1", "galek"),
                                   testing::capturedCopy("a1", "athel")}));
    // The error is dereferenced only when the check has already failed.
    EXPECT_FALSE(link.importError()) << *link.importError();
    EXPECT_EQ(link.importedRevision(), "r3");
    // A fresh connection confirms all 3 rows are in the file, not just in this context.
    EXPECT_EQ(RosterStore::openInFolder(m.folder.path())->fetch<OwnedChampion>().size(), 3u);
    // Stops the watch before the model and store are destroyed.
    m.model.stopCaptureFileWatch();
}

}  // namespace capture_import_link_test
}  // namespace vq
