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

TEST(CaptureImportLink, ImportsEachAcceptedCaptureOnceAndSaysWhyOneIsRefused) {
    raid::testing::TemporaryDirectory folder;
    QSettings settings(QString::fromStdString((folder / "s.ini").string()), QSettings::IniFormat);
    auto launcher = std::make_shared<testing::FakeGameLauncher>();
    launcher->running = true;
    testing::ScriptedCapture capture;
    MacRevarezuvModelOptions options;
    options.preferences = &settings;
    options.gameLauncher = launcher;
    options.captureAccount = capture.action();
    options.sourceURL = folder / "account.json";
    options.now = [] { return 1754000100.0; };
    MacRevarezuvModel model(std::move(options));
    const auto store = RosterStore::openInFolder(folder.path());
    const auto catalogue = std::make_shared<const raid::ChampionDataset>(testing::catalogueOf({"kael", "athel"}));
    CaptureImportLink link(model, *store, catalogue, [] { return 1754000100.0; });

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
    EXPECT_EQ(link.importError(), "Roster import: " + std::string(kImportOtherAccountSentence));
    EXPECT_EQ(store->fetch<OwnedChampion>().size(), 1u);

    capture.push(testing::capture("raid:a", "r2", 1754000060,
                                  {testing::capturedCopy("h1", "kael"), testing::capturedCopy("h2", "athel")}));
    captureNow();
    EXPECT_FALSE(link.importError());
    EXPECT_EQ(store->fetch<OwnedChampion>().size(), 2u);
}

}  // namespace capture_import_link_test
}  // namespace vq
