// The live reader against fake_raid as a real process, through /proc and process_vm_readv,
// with the game changing, restarting or quitting while it is read. CTest runs these one at a
// time (the "running_game" lock).
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <memory>

#include "reader/live_reader.hpp"
#include "reader/reader_error.hpp"
#include "reader/testing/fake_raid_process.hpp"
#include "reader/testing/reader_error_testing.hpp"
#include "reader/testing/reader_fixtures.hpp"
#include "reader/testing/watched_connection.hpp"
#include "testing/testing.hpp"

namespace raid::reader {
namespace live_reader_running_test {

using fake::FakeRaidProcess;
using fake::WatchedConnection;

struct RunningSample {
    raid::testing::TemporaryDirectory folder;
    fake::SampleGame game;
    std::shared_ptr<WatchedConnection> connection = std::make_shared<WatchedConnection>();
    RaidLiveReader reader{fake::readerOptions(connection)};
};

std::vector<std::uint8_t> le32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 24)};
}

TEST(RunningGameCapture, AChangeDuringTheReadIsReadAgainAndAChangeEveryTimeIsReported) {
    RunningSample s;
    FakeRaidProcess fakeRaid(s.game.image, s.folder.path());
    EXPECT_EQ(s.reader.captureAccount().champions.size(), 3u);  // the classes are found once
    s.connection->reads = 0;
    s.reader.captureAccount();
    const std::uint64_t reads = s.connection->reads;
    const std::uint64_t version = s.game.built.field(s.game.built.heroById, "_version");

    // A hero bought once, midway through the first attempt: the second attempt stands.
    s.connection->reads = 0;
    s.connection->afterRead = [&](std::uint64_t read) {
        if (read == reads / 2) fakeRaid.poke(version, le32(99));
    };
    EXPECT_EQ(s.reader.captureAccount().champions.size(), 3u);
    const std::uint64_t readOnceMore = s.connection->reads;
    EXPECT_GT(readOnceMore, reads);

    // An account that never stops changing, on all three attempts.
    s.connection->reads = 0;
    s.connection->afterRead = [&](std::uint64_t read) {
        if (read % 64 == 0) fakeRaid.poke(version, le32(static_cast<std::uint32_t>(read)));
    };
    EXPECT_EQ(errorOf([&] { s.reader.captureAccount(); }), ReaderError::changingAccount());
    EXPECT_GT(s.connection->reads, readOnceMore);  // a third attempt
}

TEST(RunningGameCapture, ARestartedGameIsFoundAgainAndItsClassesSearchedAgain) {
    RunningSample s;
    std::optional<FakeRaidProcess> fakeRaid(std::in_place, s.game.image, s.folder.path());
    const AccountSnapshot first = s.reader.captureAccount();
    EXPECT_EQ(s.reader.cachedPID(), static_cast<std::uint32_t>(fakeRaid->pid()));

    fakeRaid.reset();
    EXPECT_EQ(errorOf([&] { s.reader.captureAccount(); }), ReaderError::gameNotRunning());
    fakeRaid.emplace(s.game.image, s.folder.path());
    const AccountSnapshot second = s.reader.captureAccount();
    EXPECT_EQ(s.reader.cachedPID(), static_cast<std::uint32_t>(fakeRaid->pid()));
    EXPECT_EQ(second.champions, first.champions);
}

TEST(RunningGameCapture, AGameThatQuitsMidReadEndsTheCaptureWithItsSentence) {
    RunningSample s;
    std::optional<FakeRaidProcess> fakeRaid(std::in_place, s.game.image, s.folder.path());
    s.reader.captureAccount();
    const std::uint64_t reads = s.connection->reads;
    // Quits during the class search of a fresh reader, and during the walk of a warm one.
    for (const bool warm : {false, true}) {
        SCOPED_TRACE(warm ? "during the walk" : "during the class search");
        if (!fakeRaid) fakeRaid.emplace(s.game.image, s.folder.path());
        auto connection = std::make_shared<WatchedConnection>();
        RaidLiveReader reader(fake::readerOptions(connection));
        if (warm) reader.captureAccount();
        connection->reads = 0;
        connection->afterRead = [&](std::uint64_t read) {
            if (read == (warm ? reads / 2 : 20)) fakeRaid.reset();
        };
        EXPECT_EQ(errorOf([&] { reader.captureAccount(); }), ReaderError::memoryRead(ESRCH));
    }
}

}  // namespace live_reader_running_test
}  // namespace raid::reader
