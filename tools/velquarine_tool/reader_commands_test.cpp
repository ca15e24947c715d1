// velquarine-tool's game reader commands against fake_raid as the running game: the tool is
// run as a program, as a player runs it. These tests see every process of the machine, so
// CTest runs them one at a time with the reader's (the "running_game" lock).
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "account/account_coding.hpp"
#include "account/equipped_stats_calculator.hpp"
#include "catalogue/champion_dataset.hpp"
#include "json/json.hpp"
#include "reader/reader_error.hpp"
#include "reader/testing/fake_raid_process.hpp"
#include "reader/testing/reader_fixtures.hpp"
#include "research/equipped_stats_validation.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/child_process.hpp"
#include "testing/testing.hpp"

namespace raid::reader {
namespace reader_commands_test {

namespace fs = std::filesystem;
using fake::FakeRaidProcess;

struct ToolRun {
    int exit = -1;
    std::string out, err;
    double seconds = 0;
};

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the tool with `args`, its output caught in files of `folder`, with `env` added to ours.
ToolRun runTool(const fs::path& folder, const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    const auto start = std::chrono::steady_clock::now();
    const raid::testing::ProcessRun finished = raid::testing::runProcess(VQ_TOOL, args, env, folder);
    ToolRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exit = finished.exit;
    run.out = finished.out;
    run.err = finished.err;
    return run;
}

// The shipped catalogue, as the tool finds it beside itself; it knows Kael and Athel.
ChampionDataset shippedCatalogue() {
    return ChampionDataset::load(fs::path(raid::testing::sourceDir()) / "RaidCore/resources/champions.json");
}

fs::path writeCatalogue(const fs::path& folder, std::vector<Champion> champions) {
    ChampionDataset dataset;
    dataset.schemaVersion = 1;
    dataset.datasetVersion = "reader command tests";
    dataset.champions = std::move(champions);
    const fs::path path = folder / "catalogue.json";
    std::ofstream(path) << json::write(encode(dataset));
    return path;
}

TEST(RunningGameCommands, CaptureGameWritesTheRunningAccountAsTheReaderReadsIt) {
    raid::testing::TemporaryDirectory folder;
    fake::SampleGame game;
    FakeRaidProcess fakeRaid(game.image, folder.path());

    const fs::path data = folder.path() / "data";
    const ToolRun run = runTool(folder.path(), {"capture-game"}, {"XDG_DATA_HOME=" + data.string()});
    ASSERT_EQ(run.exit, 0) << run.err;
    const fs::path capture = data / "Velquarine Revarezuv" / "account.json";
    EXPECT_EQ(run.out, "captured 3 champions\n" + capture.string() + "\n");
    EXPECT_EQ(fs::status(capture).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(capture.parent_path()).permissions(), fs::perms::owner_all);

    // The same account as the reader gives in this process from the same image: every
    // captured field, the 32.32 values of the gear exact after the file's round trip.
    const AccountSnapshot written = AccountCoding::decode(contents(capture));
    RaidLiveReader inProcess(fake::readerOptions(game.connection, shippedCatalogue()));
    const AccountSnapshot expected = inProcess.captureAccount();
    EXPECT_EQ(written.accountID, expected.accountID);
    EXPECT_EQ(written.accountName, expected.accountName);
    EXPECT_EQ(written.source, expected.source);
    EXPECT_EQ(written.bonusUpgrades, expected.bonusUpgrades);
    EXPECT_TRUE(written.isComplete);
    ASSERT_EQ(written.champions.size(), expected.champions.size());
    for (std::size_t i = 0; i < expected.champions.size(); ++i) {
        const AccountChampion& copy = written.champions[i];
        SCOPED_TRACE(copy.instanceID);
        EXPECT_EQ(copy, expected.champions[i]);
        EXPECT_EQ(copy.stats, EquippedStatsCalculator::calculate(copy, StatCalculationScope::equipment).totals);
    }
    EXPECT_EQ(written.champions[1].championID, "kael");

    const ToolRun check = runTool(folder.path(), {"check-capture", capture.string()});
    EXPECT_EQ(check.exit, 0) << check.err;

    // Another capture replaces the file; the folder holds nothing else.
    ASSERT_EQ(runTool(folder.path(), {"capture-game", "--out", capture.string()}).exit, 0);
    EXPECT_NE(AccountCoding::decode(contents(capture)).revision, written.revision);
    EXPECT_EQ(std::distance(fs::directory_iterator(capture.parent_path()), fs::directory_iterator()), 1);
}

TEST(RunningGameCommands, RefusalsAreTheirSentenceAndWriteNothing) {
    raid::testing::TemporaryDirectory folder;
    const fs::path out = folder.path() / "account.json";
    {
        const ToolRun run = runTool(folder.path(), {"capture-game", "--out", out.string()});
        EXPECT_EQ(run.exit, 1);
        EXPECT_EQ(run.err, std::string(ReaderError::gameNotRunning().what()) + "\n");
    }
    fake::SampleGame game;
    FakeRaidProcess fakeRaid(game.image, folder.path());
    const fs::path galekOnly = writeCatalogue(folder.path(), {raid::testing::champion("galek", "Galek")});
    const ToolRun run = runTool(folder.path(), {"capture-game", "--out", out.string(), "--catalogue", galekOnly.string()});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, std::string(ReaderError::unmappedChampions({"Athel (Crusader)", "Kael"}).what()) + "\n");
    EXPECT_FALSE(fs::exists(out));
}

// The game's own memory made hostile while it runs: each capture ends with its error well
// within the reader's time limit, and no file is written.
TEST(RunningGameCommands, HostileMemoryEndsTheCaptureWithItsSentence) {
    raid::testing::TemporaryDirectory folder;
    fake::SampleGame game;
    const fake::FakeRemoteMemory& image = game.connection->memory();
    const auto& built = game.built;
    const auto le = [](std::uint64_t value, int bytes) {
        std::vector<std::uint8_t> out;
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        return out;
    };
    const std::uint64_t skillsOf12 = image.peek64(built.field(built.heroes.at(12), "Skills"));
    const std::uint64_t node = built.localizationNodes.front();
    const struct {
        const char* name;
        std::uint64_t address;
        std::vector<std::uint8_t> bytes;
        ReaderError error;
    } cases[] = {
        {"a list claiming 2^31 items", built.field(skillsOf12, "_size"), le(0x80000000u, 4),
         ReaderError::runtime("invalid list size")},
        {"a string longer than its bound", built.accountName + 16, le(129, 4), ReaderError::runtime("invalid string length")},
        {"a pointer into unmapped memory", built.field(built.heroes.at(9), "Skills"), le(0x100000, 8),
         ReaderError::memoryRead(EFAULT)},
        {"a localisation chain that loops", built.field(node, "_next"), le(node, 8),
         ReaderError::runtime("invalid localization dictionary")},
    };
    const fs::path out = folder.path() / "account.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRaidProcess fakeRaid(game.image, folder.path());
        fakeRaid.poke(c.address, c.bytes);
        const ToolRun run = runTool(folder.path(), {"capture-game", "--out", out.string()});
        EXPECT_EQ(run.exit, 1);
        EXPECT_EQ(run.err, std::string(c.error.what()) + "\n");
        EXPECT_LT(run.seconds, 30);
        EXPECT_FALSE(fs::exists(out));
    }
}

// A game whose version text holds a byte that is no UTF-8: every document that carries it would
// be refused by its reader (check-capture included), so none is written and the command ends
// with the reader's sentence.
TEST(RunningGameCommands, ADocumentNoReaderWouldTakeIsNotWritten) {
    raid::testing::TemporaryDirectory folder;
    fake::SampleGame game;
    FakeRaidProcess fakeRaid(game.image, folder.path(), FakeRaidProcess::Layout::macBundle, "9.40.0\xFF");
    const fs::path out = folder.path() / "document.json";
    for (const char* command : {"capture-game", "capture-presets", "export-definitions"}) {
        SCOPED_TRACE(command);
        const ToolRun run = runTool(folder.path(), {command, "--out", out.string()});
        EXPECT_EQ(run.exit, 1);
        EXPECT_EQ(run.err, std::string(ReaderError::runtime("a text read from the game is not valid UTF-8").what()) + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(out));
    }
}

// The file a command wrote, named on its last line, written out as every plain line writes
// outside text: ESC, a line break, bidirectional controls, separators and bytes that are no UTF-8.
TEST(RunningGameCommands, TheWrittenFileIsNamedWrittenOut) {
    raid::testing::TemporaryDirectory folder;
    fake::SampleGame game;
    FakeRaidProcess fakeRaid(game.image, folder.path());
    const std::string odd = "odd\x1b[31m\nrtl\u202Eiso\u2066ls\u2028ps\u2029raw\xFF";
    const std::string shown = (folder.path() / "odd\\x1b[31m\\nrtl\\u202eiso\\u2066ls\\u2028ps\\u2029raw\\xff").string();
    const struct {
        const char* command;
        const char* first;
    } cases[] = {{"capture-game", "captured 3 champions\n"}, {"export-definitions", "exported "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const fs::path out = folder.path() / (odd + c.command);
        const ToolRun run = runTool(folder.path(), {c.command, "--out", out.string()});
        ASSERT_EQ(run.exit, 0) << run.err;
        EXPECT_TRUE(fs::exists(out));
        EXPECT_EQ(run.out.rfind(c.first, 0), 0u) << run.out;
        EXPECT_TRUE(run.out.ends_with("\n" + shown + c.command + "\n")) << run.out;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << run.out;
    }
}

TEST(RunningGameCommands, TheOtherCommandsWriteTheirFiles) {
    raid::testing::TemporaryDirectory folder;
    fake::SampleGame game;
    FakeRaidProcess fakeRaid(game.image, folder.path());

    const ToolRun inspect = runTool(folder.path(), {"inspect-game", "--probe"});
    ASSERT_EQ(inspect.exit, 0) << inspect.err;
    EXPECT_NE(inspect.out.find("RAID 9.40.0: metadata v39, "), std::string::npos) << inspect.out;
    EXPECT_NE(inspect.out.find("/4 account types found. External memory read verified."), std::string::npos)
        << inspect.out;

    const fs::path presets = folder.path() / "presets.json";
    const ToolRun capture = runTool(folder.path(), {"capture-presets", "--out", presets.string()});
    ASSERT_EQ(capture.exit, 0) << capture.err;
    EXPECT_EQ(json::requiredString(json::asObject(json::parse(contents(presets))), "format"), "velquarine_saved_skill_presets");

    const fs::path definitions = folder.path() / "definitions.json";
    const ToolRun exported = runTool(folder.path(), {"export-definitions", "--out", definitions.string()});
    ASSERT_EQ(exported.exit, 0) << exported.err;
    EXPECT_EQ(json::requiredString(json::asObject(json::parse(contents(definitions))), "format"), "velquarine_static_definitions");
    EXPECT_EQ(fs::status(definitions).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // The sample game has no stats view open: a refusal, and no file.
    const fs::path validation = folder.path() / "validation.json";
    const ToolRun stats = runTool(folder.path(), {"stat-validation", "--out", validation.string()});
    EXPECT_EQ(stats.exit, 1);
    EXPECT_FALSE(stats.err.empty());
    EXPECT_FALSE(fs::exists(validation));
}

}  // namespace reader_commands_test
}  // namespace raid::reader
