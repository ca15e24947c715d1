// velquarine-tool scan-roster run as a process on composed screenshots: its exit codes, its
// lines and its JSON document.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "json/json.hpp"
#include "rosterscan/roster_scan_reference.hpp"
#include "testing/roster_page_maker.hpp"
#include "testing/testing.hpp"

namespace scan_command_test {

namespace fs = std::filesystem;
using raid::testing::TemporaryDirectory;

struct ToolRun {
    int exitCode = -1;
    std::string output;   // standard output only
};

ToolRun tool(const std::string& arguments) {
    ToolRun run;
    FILE* pipe = ::popen((std::string(VQ_TOOL) + " scan-roster " + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(ScanRosterCommand, ScansAndStitchesOverlappingScreenshots) {
    const auto data = raid::testing::raidDataFolder();
    if (!data) GTEST_SKIP() << "the champion portraits (raid-data/images/avatar; VQ_RAID_DATA) are not available";
    const auto references = raid::RosterScanReferenceDatabase::decodeFile([&] {
        std::ifstream in(fs::path(VQ_SOURCE_DIR) / "RaidCore" / "resources" / "roster_scan_references.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());
    const auto art = raid::testing::loadReferencePortraits(*data / "images" / "avatar", references);
    std::vector<std::optional<std::string>> roster;
    for (auto it = art.begin(); roster.size() < 88; ++it) roster.push_back(it->first);
    TemporaryDirectory folder;
    write(folder / "top.jpg", raid::testing::makeRosterPage(roster, art, {.jpegQuality = 85}));
    write(folder / "lower.png", raid::testing::makeRosterPage(roster, art, {.scrollRows = 3, .seed = 2}));
    const std::string files = (folder / "top.jpg").string() + " " + (folder / "lower.png").string();

    const ToolRun text = tool(files);
    EXPECT_EQ(text.exitCode, 0) << text.output;
    EXPECT_NE(text.output.find("screenshot 1: " + (folder / "top.jpg").string() + "\n  Champion grid found: 5 full rows of 11 cards\n"
                               "  grid 11 columns, 5 rows at x 0.048 y "),
              std::string::npos)
        << text.output;
    EXPECT_NE(text.output.find("page 2\n  row 1 card 1: confident " + roster[33].value() + " (" + roster[33].value() + " 0."),
              std::string::npos);
    EXPECT_NE(text.output.find("cards\n  0: confident " + roster[0].value() + "\n"), std::string::npos);
    EXPECT_NE(text.output.find("joins\n  screenshot 1 to 2: automatic, 2 rows shared\nduplicates\n"), std::string::npos);

    const ToolRun asJson = tool(files + " --json");
    EXPECT_EQ(asJson.exitCode, 0);
    const json::Object document = json::asObject(json::parse(asJson.output));
    EXPECT_EQ(json::requiredArray(document, "screenshots").size(), 2u);
    EXPECT_EQ(json::requiredArray(document, "pages").size(), 2u);
    const json::Array& cards = json::requiredArray(document, "cards");
    ASSERT_EQ(cards.size(), 88u);
    EXPECT_EQ(json::requiredString(cards[40].object(), "championID"), roster[40]);
    EXPECT_EQ(json::requiredString(cards[40].object(), "status"), "confident");
    EXPECT_EQ(json::requiredArray(cards[40].object(), "reads").size(), 2u);
    const json::Object& join = json::requiredArray(document, "joins").at(0).object();
    EXPECT_EQ(json::requiredString(join, "confidence"), "automatic");
    EXPECT_EQ(json::requiredInt64(join, "overlappingRows"), 2);
    EXPECT_TRUE(json::requiredArray(document, "duplicateGroups").empty());
}

TEST(ScanRosterCommand, RefusesUnlessEveryScreenshotShowsTheGrid) {
    TemporaryDirectory folder;
    const auto art = raid::testing::syntheticPortraits(20);
    std::vector<std::optional<std::string>> roster;
    for (const auto& [id, image] : art) roster.push_back(id);
    roster.resize(90);
    write(folder / "grid.png", raid::testing::makeRosterPage(roster, art, {.width = 1792, .height = 828}));
    write(folder / "desktop.png", raid::testing::encodeImage(raid::blankImage(160, 90)));
    write(folder / "notes.png", {'n', 'o', 't', 'e', 's'});

    const ToolRun run = tool((folder / "grid.png").string() + " " + (folder / "desktop.png").string() + " " +
                         (folder / "notes.png").string() + " " + (folder / "missing.png").string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("  Champion grid found: 5 full rows of 11 cards\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("screenshot 2: " + (folder / "desktop.png").string() +
                              "\n  Screen size not supported yet: Roster scan reads phone screenshots taken in landscape. "
                              "This one will be skipped.\n  refused: unsupportedShape\n"),
              std::string::npos);
    EXPECT_NE(run.output.find("notes.png\n  This screenshot could not be read.\n"), std::string::npos);
    EXPECT_NE(run.output.find("missing.png\" could not be opened."), std::string::npos);
    EXPECT_EQ(run.output.find("\ncards\n"), std::string::npos);
    EXPECT_NE(run.output.find("Not every screenshot shows the champion grid; nothing was scanned.\n"), std::string::npos);

    const ToolRun asJson = tool((folder / "desktop.png").string() + " --json");
    EXPECT_EQ(asJson.exitCode, 1);
    const json::Object document = json::asObject(json::parse(asJson.output));
    const json::Object& check = json::requiredArray(document, "screenshots").at(0).object();
    EXPECT_EQ(json::requiredString(json::requiredObject(check, "failure"), "kind"), "unsupportedShape");
    EXPECT_EQ(document.find("cards"), nullptr);

    EXPECT_EQ(tool("").exitCode, 2);
    EXPECT_EQ(tool((folder / "grid.png").string() + " --csv").exitCode, 2);
}

}  // namespace scan_command_test
