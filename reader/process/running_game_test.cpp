// Against fake_raid as a real process. CTest runs each in a PID namespace of its own
// (reader/testing/run_with_private_pids.sh), where it sees only its own fake games.
#include <grp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <gtest/gtest.h>
#include <memory>
#include <span>

#include "reader/class_search.hpp"
#include "reader/game_connection.hpp"
#include "reader/live_reader.hpp"
#include "reader/il2cpp/il2cpp_runtime.hpp"
#include "reader/process/installed_raid_game.hpp"
#include "reader/process/linux_process_memory.hpp"
#include "reader/process/proc_files.hpp"
#include "reader/testing/fake_game.hpp"
#include "reader/testing/fake_raid_process.hpp"
#include "reader/testing/reader_fixtures.hpp"
#include "reader/testing/windows_executable.hpp"
#include "reader/testing/reader_error_testing.hpp"
#include "testing/testing.hpp"

namespace raid::reader {
namespace running_game_test {

namespace fs = std::filesystem;
using fake::FakeGame;
using fake::FakeRaidProcess;

// A fake game with one Hero class and one hero object, Id 77 and Name "Kael". Members initialize
// in declaration order, so hero must stay above heroObject, which is created from it.
struct Game {
    FakeGame game;
    FakeGame::ClassId hero = game.defineClass("SharedModel.Meta.Heroes.Hero", {{"Id"}, {"Name", fake::kind::string}});
    std::uint64_t heroObject = game.newObject(hero);
    Game() {
        game.setInt32(heroObject, "Id", 77);
        game.setUInt64(heroObject, "Name", game.newString("Kael"));
    }
};

TEST(RunningGame, DiscoveryFindsTheFakeAndItsMemoryReadsLikeTheGame) {
    raid::testing::TemporaryDirectory folder;
    const Game g;
    const fake::FakeImage image = g.game.build();
    // The fake runs as a process of its own; discovery must find it unaided.
    FakeRaidProcess fakeRaid(image, folder.path());
    const InstalledRaidGame game = InstalledRaidGame::running();
    EXPECT_EQ(game.pid, static_cast<std::uint32_t>(fakeRaid.pid()));
    EXPECT_EQ(game.version, "9.40.0");
    EXPECT_EQ(game.metadataURL, fakeRaid.metadataPath());
    EXPECT_EQ(game.readMetadata(), image.metadata);

    // Opened with the start time discovery recorded, so a pid since taken by another process would
    // be refused.
    const LinuxProcessMemory memory(static_cast<pid_t>(game.pid), game.startTime);
    const auto regions = memory.regions();
    // The mapping of the metadata file gives the base address the runtime needs.
    const auto mapped = std::find_if(regions.begin(), regions.end(), [&](const ProcessMemoryRegion& r) {
        return r.mappedFile == fakeRaid.metadataPath().string();
    });
    ASSERT_NE(mapped, regions.end());
    EXPECT_EQ(mapped->address, fake::kMetadataBase);
    EXPECT_FALSE(mapped->writable);

    // The runtime reads objects through this memory, using the parsed metadata and the base found
    // above.
    IL2CPPRuntime runtime(memory, std::make_shared<IL2CPPMetadata>(game.readMetadata()), mapped->address);
    EXPECT_EQ(runtime.objectClass(g.heroObject, "SharedModel.Meta.Heroes.Hero").fields.size(), 2u);
    EXPECT_EQ(runtime.readInt32Field(g.heroObject, "Id"), 77);
    EXPECT_EQ(runtime.readManagedString(runtime.readUInt64Field(g.heroObject, "Name"), 16), "Kael");
    // Past the end of a mapping is a short read; an unmapped address the kernel's error.
    EXPECT_EQ(errorOf([&] { memory.read(fake::kMetadataBase + ((image.metadata.size() + 4095) / 4096 * 4096) - 8, 16); }),
              ReaderError::invalidRead());
    // Unlike the short read above, here the kernel fails the whole read, and its errno is kept in
    // the error.
    EXPECT_EQ(errorOf([&] { memory.read(0x100000, 8); }), ReaderError::memoryRead(EFAULT));

    // The same memory object now fails with ESRCH, and discovery finds no game.
    fakeRaid.stop();
    EXPECT_EQ(errorOf([&] { memory.read(g.heroObject, 8); }), ReaderError::memoryRead(ESRCH));
    EXPECT_EQ(errorOf([] { InstalledRaidGame::running(); }), ReaderError::gameNotRunning());
}

TEST(RunningGame, ClassSearchFindsTheClassRecordInTheGamesMemory) {
    raid::testing::TemporaryDirectory folder;
    Game g;
    // Defined in the metadata only, with no object created from it.
    g.game.defineMetadataType("Client.Model.Guard.UserWrapper", {});
    // 9 MiB is more than twice kMaximumRead, so no single bounded read covers this segment.
    g.game.addFillerSegment(0x3f4000000000, 9 * 1048576, 0x5A);
    const fake::FakeImage image = g.game.build();
    FakeRaidProcess fakeRaid(image, folder.path());
    const LinuxProcessMemory memory(fakeRaid.pid());
    const auto regions = memory.regions();
    IL2CPPRuntime runtime(memory, std::make_shared<IL2CPPMetadata>(image.metadata), fake::kMetadataBase);
    // The search must land on the class record where the fake placed it.
    EXPECT_EQ(findClass("SharedModel.Meta.Heroes.Hero", runtime, regions).address, g.game.classAddress(g.hero));
    // A class no object has needed yet is nowhere in the game's memory.
    EXPECT_EQ(errorOf([&] { findClass("Client.Model.Guard.UserWrapper", runtime, regions); }),
              ReaderError::runtime("account class is not initialized; wait for RAID to finish loading"));
}

TEST(RunningGame, TheTestSeesOnlyItsOwnProcesses) {
    // A value of 0 marks a run where no private PID namespace could be made.
    const char* isolated = std::getenv("VQ_PRIVATE_PIDS");
    if (isolated != nullptr && std::string(isolated) == "0")
        GTEST_SKIP() << "this machine allows no private PID namespace: the test run sees every process";
    // Another test run's fake game, on the same machine, would be one of these.
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only the numeric entries of /proc are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto pid = static_cast<pid_t>(std::stol(name));
        bool ours = pid == 1;  // the namespace's first process, which started this one
        try {
            // Follows parents from pid toward 1; a process is ours if it is this test or descends
            // from it, or if it is pid 1 itself. Any other process, including a parent of this
            // test other than pid 1, fails the check.
            for (pid_t at = pid; !ours && at > 1;) {
                ours = at == ::getpid();
                const auto stat = readProcFile("/proc/" + std::to_string(at) + "/stat", 4096);
                // The stat line reads "pid (comm) state ppid ..."; the parent id starts 4
                // characters after the last ')', past ") S ", and rfind finds the right ')' even
                // when the command name holds one. Example: "812 (fake raid) S 640 ..." yields
                // 640.
                at = static_cast<pid_t>(std::atoi(stat.c_str() + stat.rfind(')') + 4));
            }
        } catch (const std::system_error&) {
            continue;  // it ended meanwhile
        }
        EXPECT_TRUE(ours) << "process " << pid << " is not this test's (run it through run_with_private_pids.sh)";
    }
}

TEST(RunningGame, TwoCopiesAreNotOneGameWhateverTheirBuild) {
    raid::testing::TemporaryDirectory mac, windows;
    // Both copies run the same image and differ only in layout.
    const fake::FakeImage image = Game().game.build();
    {
        FakeRaidProcess windowsBuild(image, windows.path(), FakeRaidProcess::Layout::windowsBuild);
        // With only the Windows build running, discovery accepts it.
        const InstalledRaidGame game = InstalledRaidGame::running();
        // The version resource of Raid.exe, where the binutils that make one are installed.
        EXPECT_EQ(game.version, fake::canBuildWindowsExecutables() ? "9.40.0" : "unknown");
        EXPECT_EQ(game.executableURL, windowsBuild.executablePath());
        EXPECT_EQ(game.metadataURL, windowsBuild.metadataPath());
        // A second copy makes discovery refuse with gameNotRunning rather than pick one; the
        // nullopt gives this copy no version.
        FakeRaidProcess macBuild(image, mac.path(), FakeRaidProcess::Layout::macBundle, std::nullopt);
        EXPECT_EQ(errorOf([] { InstalledRaidGame::running(); }), ReaderError::gameNotRunning());
    }
    // Once the Windows build is gone, the Mac copy alone is found, and without a version of its
    // own it reports "unknown".
    FakeRaidProcess macBuild(image, mac.path(), FakeRaidProcess::Layout::macBundle, std::nullopt);
    EXPECT_EQ(InstalledRaidGame::running().version, "unknown");
}

// A sandboxed Wine front-end or a container runs the game in a mount namespace of its own:
// the paths it sees are an empty folder here, and its files are reached through its root.
TEST(RunningGame, AGameInAnotherMountNamespaceIsFoundAndReadThroughItsRoot) {
    for (const auto layout : {FakeRaidProcess::Layout::macBundle, FakeRaidProcess::Layout::windowsBuild}) {
        const bool windows = layout == FakeRaidProcess::Layout::windowsBuild;
        SCOPED_TRACE(windows ? "Windows build" : "Mac build");
        raid::testing::TemporaryDirectory folder;
        const fake::SampleGame sample;
        // Held in an optional so that a system without private mount namespaces ends in a skip
        // instead of a failure.
        std::optional<FakeRaidProcess> fakeRaid;
        try {
            fakeRaid.emplace(sample.image, folder.path(), layout, "9.40.0", FakeRaidProcess::Mounts::privateNamespace);
        } catch (const fake::PrivateMountsUnavailable& missing) {
            GTEST_SKIP() << missing.what();
        }
        // Were the files visible here, reading them through the root could not be told apart from
        // reading them directly.
        ASSERT_FALSE(fs::exists(fakeRaid->metadataPath())) << "the game's files are visible here too";
        // /proc/<pid>/root is the process's own root directory, as seen from this namespace.
        const fs::path root = fs::path("/proc") / std::to_string(fakeRaid->pid()) / "root";
        const InstalledRaidGame game = InstalledRaidGame::running();
        EXPECT_EQ(game.pid, static_cast<std::uint32_t>(fakeRaid->pid()));
        // Discovery rebuilds each path the fake sees under that root.
        EXPECT_EQ(game.metadataURL, root / fakeRaid->metadataPath().relative_path());
        EXPECT_EQ(game.executableURL, root / fakeRaid->executablePath().relative_path());
        if (!windows || fake::canBuildWindowsExecutables()) {
            EXPECT_EQ(game.version, "9.40.0");
        }
        EXPECT_EQ(game.readMetadata(), sample.image.metadata);

        // A full account capture through the Linux connection must also work through the root; the
        // sample game holds three champions.
        RaidLiveReader reader(fake::readerOptions(std::make_shared<LinuxGameConnection>()));
        EXPECT_EQ(reader.captureAccount().champions.size(), 3u);
    }
}

TEST(RunningGame, OpeningChecksThePidAndItsStartTime) {
    // A pid of zero or below is refused with EINVAL.
    EXPECT_EQ(errorOf([] { LinuxProcessMemory memory(0); }), ReaderError::processAccess(EINVAL));
    EXPECT_EQ(errorOf([] { LinuxProcessMemory memory(-5); }), ReaderError::processAccess(EINVAL));
    // This process's own start time; a mismatched one must be refused and the matching one
    // accepted.
    const auto start = processStartTime(::getpid());
    ASSERT_TRUE(start.has_value());
    // A pid that now belongs to another process than the one discovery saw.
    EXPECT_EQ(errorOf([&] { LinuxProcessMemory memory(::getpid(), *start + 1); }), ReaderError::gameNotRunning());
    const LinuxProcessMemory self(::getpid(), *start);
    const std::uint64_t value = 0x1122334455667788;
    // Reading this process's memory at a local's address returns the local's value.
    EXPECT_EQ(self.readValue<std::uint64_t>(reinterpret_cast<std::uint64_t>(&value)), value);
}

// Many ranges in one call: each is read whole or marked unread, whatever its neighbours are,
// past the kernel's limit of ranges a call too.
TEST(RunningGame, ManyRangesAreReadAtOnceAndAnUnreadableOneIsOnlyMarked) {
    const LinuxProcessMemory self(::getpid());
    constexpr std::size_t kPage = 4096;
    // Three pages with the middle one given back: the first readable, the second unmapped.
    auto* area = static_cast<std::uint8_t*>(::mmap(nullptr, 3 * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(area, MAP_FAILED);
    // Every byte gets a position-dependent value, so a read from the wrong offset would not match
    // its source.
    for (std::size_t i = 0; i < 3 * kPage; ++i) area[i] = static_cast<std::uint8_t>(i * 7);
    ::munmap(area + kPage, kPage);
    const auto at = [&](std::size_t offset) { return reinterpret_cast<std::uint64_t>(area) + offset; };

    struct Case {
        std::uint64_t address;
        std::size_t size;
        bool readable;
    };
    // Each case's flag is the expected result for that range alone, whatever precedes or follows
    // it.
    std::vector<Case> cases = {
        {at(16), 32, true},
        {at(kPage + 8), 8, false},    // unmapped
        {at(kPage - 8), 16, false},   // runs into the unmapped page
        {at(2 * kPage), 64, true},    // after the hole
        {16, 8, false},               // below the lowest address: refused before reading
        {at(0), 0, false},            // empty
    };
    // 1100 readable 8-byte ranges, cycling over offsets 0 to 499 of the third page, lengthen the
    // list past what one call takes, so the batch must be split and its later ranges still
    // answered.
    for (std::size_t i = 0; i < 1100; ++i) cases.push_back({at(2 * kPage + i % 500), 8, true});
    cases.push_back({at(kPage + 100), 4, false});   // a hole past the first call's ranges
    // A readable range after the late hole, so a failure in a later part of the batch does not
    // spoil what follows it.
    cases.push_back({at(8), 8, true});
    std::vector<std::vector<std::uint8_t>> buffers;
    std::vector<RemoteMemory::Range> ranges;
    std::vector<bool> expected;
    buffers.reserve(cases.size());
    for (const Case& c : cases) {
        buffers.emplace_back(c.size);
        // The empty case gets a zero-size buffer, which the bounds check refuses before reading.
        ranges.push_back({c.address, std::as_writable_bytes(std::span(buffers.back()))});
        expected.push_back(c.readable);
    }
    // The result must match case by case, in the caller's order.
    EXPECT_EQ(self.readEach(ranges), expected);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (!expected[i]) continue;
        // The source is this process's own memory, so each readable range is compared with it
        // directly.
        const auto* source = reinterpret_cast<const std::uint8_t*>(ranges[i].address);
        EXPECT_TRUE(std::equal(buffers[i].begin(), buffers[i].end(), source)) << "range " << i;
    }
    ::munmap(area, kPage);
    ::munmap(area + 2 * kPage, kPage);
}

TEST(RunningGame, AReadingStepIsConfirmedOnlyWhileTheGameRuns) {
    raid::testing::TemporaryDirectory folder;
    const Game g;
    // Held in an optional so reset() can end the fake partway through the test.
    std::optional<FakeRaidProcess> fakeRaid(std::in_place, g.game.build(), folder.path());
    const LinuxProcessMemory memory(fakeRaid->pid());
    // The object's first 8 bytes hold its class record's address.
    EXPECT_EQ(memory.readValue<std::uint64_t>(g.heroObject), g.game.classAddress(g.hero));
    EXPECT_NO_THROW(memory.confirmSameProcess());
    // After the fake is destroyed, confirmation fails with ESRCH.
    fakeRaid.reset();
    EXPECT_EQ(errorOf([&] { memory.confirmSameProcess(); }), ReaderError::memoryRead(ESRCH));
}

TEST(RunningGame, RefusedAccessGivesTheSentenceForAnotherUsersGame) {
    // Only root can start the fake and then drop to another user in a child.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to read the fake game as another user";
    raid::testing::TemporaryDirectory folder;
    ::chmod(folder.path().c_str(), 0755);
    FakeRaidProcess fakeRaid(Game().game.build(), folder.path());
    // The child's results come back through a pipe, since expectations checked in a forked child
    // would not reach this test's report.
    int results[2];
    ASSERT_EQ(::pipe(results), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(results[0]);
        std::string report;
        // Supplementary groups and the group id go before the user id; once the user id is
        // dropped, the process can no longer change its groups.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) {
            report = "could not drop to nobody";
        } else {
            try {
                // Discovery and a direct open are both tried as the unprivileged user, each
                // outcome one line of the report.
                InstalledRaidGame::running();
                report = "found";
            } catch (const ReaderError& error) {
                report = error.what();
            }
            report += "\n";
            try {
                LinuxProcessMemory memory(fakeRaid.pid());
                report += "opened";
            } catch (const ReaderError& error) {
                report += error.what();
            }
        }
        (void)!::write(results[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(results[1]);
    // The parent's write end was closed above, so the read loop ends when the child exits and
    // closes its own.
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = ::read(results[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(n));
    ::close(results[0]);
    ::waitpid(child, nullptr, 0);
    const std::string refused = ReaderError::processAccess(EACCES).what();
    // Discovery and the direct open must both give the same processAccess(EACCES) sentence.
    EXPECT_EQ(report, refused + "\n" + refused);
}

}  // namespace running_game_test
}  // namespace raid::reader
