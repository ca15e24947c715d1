// Live reading through the model's own game account reader, against fake_raid as a real
// process (found through /proc, read with process_vm_readv). CTest runs these one at a time
// with the reader's own running-game tests (the "running_game" lock).
// The fake game's records have a field named "slots", which Qt's keyword macro would eat:
// they come before any Qt header.
#include "reader/testing/fake_raid_process.hpp"
#include "reader/testing/reader_fixtures.hpp"

#include <gtest/gtest.h>

#include <QSettings>

#include <fstream>
#include <map>
#include <optional>

#include "account/account_coding.hpp"
#include "core/capture_import_link.hpp"
#include "core/mac_revarezuv_model.hpp"
#include "core/testing/core_testing.hpp"
#include "reader/reader_error.hpp"
#include "snapshot_mailbox.hpp"
#include "store/owned_champion.hpp"
#include "store/roster_store.hpp"
#include "testing/testing.hpp"

namespace vq {
namespace live_capture_running_game_test {

using raid::reader::fake::FakeRaidProcess;
using testing::waitUntil;

// A class search through a real process under the sanitizers takes a few seconds.
constexpr int kCaptureTimeoutMs = 60000;

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class LiveCaptureRunningGame : public ::testing::Test {
protected:
    // The installed program's model: no capture action, no launcher, only its files moved.
    std::unique_ptr<MacRevarezuvModel> makeModel() {
        MacRevarezuvModelOptions options;
        options.preferences = &settings;
        options.sourceURL = folder / "app" / "account.json";
        options.liveReadingInterval = std::chrono::hours(1);
        return std::make_unique<MacRevarezuvModel>(std::move(options));
    }

    static void captureOnce(MacRevarezuvModel& model) {
        bool finished = false;
        model.captureNow([&] { finished = true; });
        ASSERT_TRUE(waitUntil([&] { return finished; }, kCaptureTimeoutMs));
    }

    raid::testing::TemporaryDirectory folder;
    QSettings settings{QString::fromStdString((folder / "settings.ini").string()), QSettings::IniFormat};
    raid::reader::fake::SampleGame game;
};

TEST_F(LiveCaptureRunningGame, TheRunningGameIsCapturedWrittenPublishedAndImported) {
    std::optional<FakeRaidProcess> raid(std::in_place, game.image, folder / "game");
    const auto model = makeModel();
    EXPECT_TRUE(model->isRAIDRunning());
    const auto store = RosterStore::openInFolder(folder.path());
    CaptureImportLink link(*model, *store, std::make_shared<const raid::ChampionDataset>(raid::ChampionDataset::load()));

    captureOnce(*model);
    ASSERT_TRUE(model->snapshot()) << model->captureError().value_or("no sentence");
    const raid::AccountSnapshot& captured = *model->snapshot();
    EXPECT_EQ(captured.champions.size(), 3u);
    EXPECT_FALSE(model->captureError());
    EXPECT_FALSE(model->isCapturing());
    // Every copy of the sample account is read with its stat inputs and all eight totals.
    EXPECT_EQ(model->readerStatus(),
              "Live roster and builds captured. Main-form equipped totals calculated for 3 copies. Area bonuses, "
              "leader auras and battle effects are excluded.");
    EXPECT_EQ(raid::AccountCoding::decode(readText(folder / "app" / "account.json")), captured);
    EXPECT_EQ(std::filesystem::status(folder / "app" / "account.json").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto reply = model->mailbox()->currentReply();
    ASSERT_TRUE(reply.snapshot);
    EXPECT_EQ(reply.snapshot->snapshot(), captured);
    // Kael twice and Athel once, as the roster's two rows.
    EXPECT_FALSE(link.importError());
    EXPECT_EQ(link.importedRevision(), captured.revision);
    std::map<std::string, std::int64_t> copies;
    for (const auto& row : store->fetch<OwnedChampion>()) copies[row->championId] = row->effectiveCopyCount();
    EXPECT_EQ(copies, (std::map<std::string, std::int64_t>{{"athel", 1}, {"kael", 2}}));

    // The game quits: the next capture says so and keeps what was captured.
    raid.reset();
    captureOnce(*model);
    EXPECT_FALSE(model->isRAIDRunning());
    EXPECT_TRUE(model->captureRequiresGame());
    EXPECT_EQ(model->captureError(), raid::reader::ReaderError::gameNotRunning().what());
    EXPECT_EQ(model->readerStatus(), "RAID isn\u2019t running. Open Plarium Play, select RAID: Shadow Legends and click Play.");
    EXPECT_EQ(model->snapshot(), captured);
}

// A game whose version text holds a byte that is no UTF-8 gives a capture that no reader of the
// file would take: nothing is written, published or imported, the earlier file stays, and the
// reader's sentence is the capture's error.
TEST_F(LiveCaptureRunningGame, ACaptureNoReaderWouldTakeIsNeitherWrittenNorApplied) {
    FakeRaidProcess raid(game.image, folder / "game", FakeRaidProcess::Layout::macBundle, "9.40.0\xFF");
    std::filesystem::create_directories(folder / "app");
    std::ofstream(folder / "app" / "account.json") << "earlier";
    const auto model = makeModel();
    const auto store = RosterStore::openInFolder(folder.path());
    CaptureImportLink link(*model, *store, std::make_shared<const raid::ChampionDataset>(raid::ChampionDataset::load()));

    captureOnce(*model);
    EXPECT_EQ(model->captureError(),
              raid::reader::ReaderError::runtime("a text read from the game is not valid UTF-8").what());
    EXPECT_FALSE(model->snapshot());
    EXPECT_EQ(readText(folder / "app" / "account.json"), "earlier");
    EXPECT_FALSE(model->mailbox()->currentReply().snapshot);
    EXPECT_TRUE(store->fetch<OwnedChampion>().empty());
}

TEST_F(LiveCaptureRunningGame, PausingDuringTheReadStopsItAndAppliesNothing) {
    FakeRaidProcess raid(game.image, folder / "game");
    const auto model = makeModel();
    model->startLiveReading();
    ASSERT_TRUE(waitUntil([&] { return model->isCapturing(); }));
    model->pauseLiveReading();
    ASSERT_TRUE(waitUntil([&] { return !model->isCapturing(); }, kCaptureTimeoutMs));
    EXPECT_EQ(model->readerStatus(), "Reading paused. The last successful capture was kept.");
    EXPECT_FALSE(model->captureError());
    EXPECT_FALSE(model->snapshot());
    EXPECT_FALSE(model->isLiveReading());
}

}  // namespace live_capture_running_game_test
}  // namespace vq
