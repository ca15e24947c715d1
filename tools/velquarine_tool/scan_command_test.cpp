// velquarine-tool scan-roster run as a process on game-like screenshots: its exit codes, its
// lines and its JSON document, screenshots that are skipped, and pictures made to break the
// decoder.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "json/json.hpp"
#include "rosterscan/roster_scan_reference.hpp"
#include "testing/roster_page_maker.hpp"
#include "testing/roster_screenshot_maker.hpp"
#include "testing/testing.hpp"

namespace scan_command_test {

namespace fs = std::filesystem;
using raid::testing::TemporaryDirectory;

// The result of one process run. exitCode stays -1 when the process could not be started or did
// not exit normally, for example when a signal killed it. That value matches none of the codes 0,
// 1 and 2 that the tests expect.
struct ToolRun {
    int exitCode = -1;
    std::string output;   // standard output
    std::string said;     // standard error: progress and refusals
};

// The arguments are spliced unquoted into a shell command line, so the shell splits them into
// words. A test passes several files as one space-separated string for this reason.
ToolRun tool(const std::string& arguments) {
    ToolRun run;
    const TemporaryDirectory folder;
    const fs::path said = folder / "said";
    // Standard error goes to a file inside this call's temporary directory. Standard output is
    // read through the pipe. The single quotes keep the temporary path as one word.
    FILE* pipe = ::popen((std::string(VQ_TOOL) + " scan-roster " + arguments + " 2>'" + said.string() + "'").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    // Only a normal exit yields its status. Any other end gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The temporary directory still exists here, because it is destroyed only when the function
    // returns.
    std::ifstream in(said, std::ios::binary);
    run.said.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

// Writes the bytes verbatim and replaces any existing file at that path.
void write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Takes the portrait ids in the map's sorted key order as the first cards. Cards past the last
// portrait are empty. For example, 20 portraits and a count of 70 give 20 named cards and 50 empty
// ones.
std::vector<std::optional<std::string>> rosterOf(const std::map<std::string, raid::RgbaImage>& art, std::size_t count) {
    std::vector<std::optional<std::string>> roster;
    for (auto it = art.begin(); roster.size() < count; ++it) roster.push_back(it == art.end() ? std::nullopt : std::optional(it->first));
    return roster;
}

// 88 cards at 11 a row make 8 rows. The first screenshot shows rows 1–5, which are cards 0–54. The
// second is scrolled by 3 rows, so it shows rows 4–8, which are cards 33–87. Rows 4 and 5 appear
// in both, which is why the join below expects "2 rows shared".
TEST(ScanRosterCommand, ScansAndStitchesOverlappingScreenshots) {
    // Without the portrait folder, the test is skipped rather than failed.
    const auto data = raid::testing::raidDataFolder();
    if (!data) GTEST_SKIP() << "the champion portraits (raid-data/images/avatar; VQ_RAID_DATA) are not available";
    // The reference database comes from the repository's JSON file. The lambda reads the whole
    // file into one string.
    const auto references = raid::RosterScanReferenceDatabase::decodeFile([&] {
        std::ifstream in(fs::path(VQ_SOURCE_DIR) / "RaidCore" / "resources" / "roster_scan_references.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());
    const auto art = raid::testing::loadReferencePortraits(*data / "images" / "avatar", references);
    const auto roster = rosterOf(art, 88);
    TemporaryDirectory folder;
    // The same roster scrolled by three rows: the wide grid shows rows 1–5, then 4–8.
    write(folder / "top.jpg", raid::testing::drawRosterScreenshot(roster, art, {.seed = 11}).file());
    write(folder / "lower.png", raid::testing::drawRosterScreenshot(roster, art, {.seed = 12, .scrollRows = 3, .jpegQuality = 0}).file());
    const std::string files = (folder / "top.jpg").string() + " " + (folder / "lower.png").string();

    const ToolRun text = tool(files);
    EXPECT_EQ(text.exitCode, 0) << text.output;
    // Only the prefix "x 0.04" is checked. printCheck writes the grid position with up to 4
    // significant digits, and later digits depend on the drawn picture.
    EXPECT_NE(text.output.find("screenshot 1: " + (folder / "top.jpg").string() + "\n  Champion grid found: 5 full rows of 11 cards\n"
                               "  grid 11 columns, 5 rows at x 0.04"),
              std::string::npos)
        << text.output;
    EXPECT_NE(text.output.find("scanned 2 screenshots, skipped 0, 11 cards a row\n"), std::string::npos);
    // Page 2 begins at roster row 4, so its first card is index 3 × 11 = 33. The read names that
    // champion and then lists it again as the first candidate, with a distance starting "0.".
    EXPECT_NE(text.output.find("page 2 (screenshot 2)\n  row 1 card 1: confident " + roster[33].value() + " (" + roster[33].value() + " 0."),
              std::string::npos);
    // Stitched cards are listed by id, starting at 0 with the first roster card.
    EXPECT_NE(text.output.find("cards\n  0: confident " + roster[0].value() + "\n"), std::string::npos);
    EXPECT_NE(text.output.find("joins\n  screenshot 1 to 2: automatic, 2 rows shared\nduplicates\n"), std::string::npos);

    // The option may follow the file names.
    const ToolRun asJson = tool(files + " --json");
    EXPECT_EQ(asJson.exitCode, 0);
    const json::Object document = json::asObject(json::parse(asJson.output));
    EXPECT_EQ(json::requiredInt64(document, "screenshotCount"), 2);
    EXPECT_EQ(json::requiredInt64(document, "skippedScreenshots"), 0);
    EXPECT_EQ(json::requiredInt64(document, "columns"), 11);
    EXPECT_EQ(json::requiredArray(document, "screenshots").size(), 2u);
    EXPECT_EQ(json::requiredArray(document, "pages").size(), 2u);
    const json::Array& cards = json::requiredArray(document, "cards");
    // Stitching counts each shared card once: 55 + 55 − 22 shared = 88.
    ASSERT_EQ(cards.size(), 88u);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(json::requiredString(cards[i].object(), "championID"), roster[i]);
        EXPECT_EQ(json::requiredString(cards[i].object(), "status"), "confident");
    }
    // Card 40 lies in row 4, which holds cards 33–43. Both screenshots show row 4, so this card
    // has one read from each.
    EXPECT_EQ(json::requiredArray(cards[40].object(), "reads").size(), 2u);
    const json::Object& join = json::requiredArray(document, "joins").at(0).object();
    EXPECT_EQ(json::requiredString(join, "confidence"), "automatic");
    EXPECT_EQ(json::requiredInt64(join, "overlappingRows"), 2);
    EXPECT_TRUE(json::requiredArray(document, "duplicateGroups").empty());
    // A successful scan adds no "error" key.
    EXPECT_EQ(document.find("error"), nullptr);
}

// The 9-byte header that made stb_image write past its Huffman tables while only probing the
// size, and a whole picture whose table claims more than 256 codes; both only unreadable now.
std::vector<std::uint8_t> hostileFile(const std::string& name) {
    // A corpus file that cannot be opened yields an empty vector. The size assertion in the next
    // test catches that for the header file.
    std::ifstream in(fs::path(VQ_SOURCE_DIR) / "fuzz" / "screenshot_corpus" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ScanRosterCommand, SkipsScreenshotsWithoutTheGridAndScansTheRest) {
    TemporaryDirectory folder;
    // 20 synthetic portraits, with rosters of 70 cards drawn from them.
    const auto art = raid::testing::syntheticPortraits(20);
    // The expected output shows that this 1792 × 828 picture gives a grid of 11 cards a row.
    write(folder / "grid.jpg", raid::testing::drawRosterScreenshot(rosterOf(art, 70), art, {.width = 1792, .height = 828}).file());
    write(folder / "desktop.png", raid::testing::encodeImage(raid::blankImage(160, 90)));
    // Five bytes of text, which form no picture at all.
    write(folder / "notes.png", {'n', 'o', 't', 'e', 's'});
    write(folder / "header.jpg", hostileFile("huffman-counts-header.jpg"));
    write(folder / "tables.jpg", hostileFile("huffman-counts-tables.jpg"));
    // The test depends on the hostile header being exactly its 9 bytes, not a missing file.
    ASSERT_EQ(hostileFile("huffman-counts-header.jpg").size(), 9u);

    // Six files in this order: desktop, grid, notes, missing, header, tables. Only the second
    // shows the grid, and missing.png is never written.
    const std::string all = (folder / "desktop.png").string() + " " + (folder / "grid.jpg").string() + " " +
                            (folder / "notes.png").string() + " " + (folder / "missing.png").string() + " " +
                            (folder / "header.jpg").string() + " " + (folder / "tables.jpg").string();
    const ToolRun run = tool(all);
    // One scanned screenshot is enough for exit 0, however many are skipped.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("screenshot 1: " + (folder / "desktop.png").string() +
                              "\n  Screen size not supported yet: Roster scan reads phone screenshots taken in landscape. "
                              "This one will be skipped.\n  refused: unsupportedShape\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("grid.jpg\n  Champion grid found: "), std::string::npos);
    EXPECT_NE(run.output.find("notes.png\n  This screenshot could not be read.\n"), std::string::npos);
    // An unopened file's sentence quotes its path.
    EXPECT_NE(run.output.find("missing.png\" could not be opened."), std::string::npos);
    EXPECT_NE(run.output.find("header.jpg\n  This screenshot could not be read.\n"), std::string::npos);
    EXPECT_NE(run.output.find("tables.jpg\n  This screenshot could not be read.\n"), std::string::npos);
    // The scanned page is numbered by its place among all six files given, so page 1 is screenshot
    // 2.
    EXPECT_NE(run.output.find("scanned 1 screenshot, skipped 5, 11 cards a row\npage 1 (screenshot 2)\n"), std::string::npos);

    const ToolRun asJson = tool(all + " --json");
    EXPECT_EQ(asJson.exitCode, 0);
    const json::Object document = json::asObject(json::parse(asJson.output));
    EXPECT_EQ(json::requiredInt64(document, "screenshotCount"), 1);
    EXPECT_EQ(json::requiredInt64(document, "skippedScreenshots"), 5);
    EXPECT_EQ(json::requiredInt64(document, "columns"), 11);
    const json::Array& checks = json::requiredArray(document, "screenshots");
    // One entry for each file given, including the missing one.
    ASSERT_EQ(checks.size(), 6u);
    EXPECT_EQ(json::requiredString(json::requiredObject(checks[0].object(), "failure"), "kind"), "unsupportedShape");
    // checks[5] is tables.jpg. An unreadable file has only its file and error.
    EXPECT_EQ(json::requiredString(checks[5].object(), "error"), "This screenshot could not be read.");
    // Reads carry the screenshot's place among all given, skipped ones counted.
    const json::Object& firstRead = json::requiredArray(document, "pages").at(0).array().at(0).object();
    // grid.jpg is the second file given, so its zero-based place is 1. That index is reported
    // instead of the page's own index 0.
    EXPECT_EQ(json::requiredInt64(firstRead, "page"), 1);
}

// A scan that fails exits with 1. Arguments that are refused exit with 2.
TEST(ScanRosterCommand, AFailedScanIsAnErrorAndWithJsonADocument) {
    TemporaryDirectory folder;
    const auto art = raid::testing::syntheticPortraits(20);
    write(folder / "wide.jpg", raid::testing::drawRosterScreenshot(rosterOf(art, 70), art, {.width = 1792, .height = 828}).file());
    // A 2048 × 1536 picture with 110 cards, laid out in a different grid from wide.jpg.
    write(folder / "tall.jpg", raid::testing::drawRosterScreenshot(rosterOf(art, 110), art, {.width = 2048, .height = 1536}).file());
    write(folder / "desktop.png", raid::testing::encodeImage(raid::blankImage(160, 90)));
    const struct {
        const char* name;
        std::string files, sentence;
    } cases[] = {
        {"no screenshot shows the grid", (folder / "desktop.png").string(), "No valid champion grid was found."},
        {"two grid layouts", (folder / "wide.jpg").string() + " " + (folder / "tall.jpg").string(),
         "These screenshots use different champion grid layouts. Scan screenshots with the same number of cards across "
         "together, and import the other layout separately."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun text = tool(c.files);
        EXPECT_EQ(text.exitCode, 1);
        // The refusal is the last line on standard error. Standard output still carries each
        // screenshot's check, but no cards section.
        EXPECT_TRUE(text.said.ends_with(c.sentence + "\n")) << text.said;   // the refusal on standard error
        EXPECT_EQ(text.output.find(c.sentence), std::string::npos) << text.output;
        EXPECT_NE(text.output.find("screenshot 1: "), std::string::npos) << text.output;
        EXPECT_EQ(text.output.find("\ncards\n"), std::string::npos);

        const ToolRun asJson = tool(c.files + " --json");
        EXPECT_EQ(asJson.exitCode, 1);
        const json::Object document = json::asObject(json::parse(asJson.output));
        // In JSON the same sentence is the "error" value. The screenshot checks stay, and there
        // are no cards.
        EXPECT_EQ(json::requiredString(document, "error"), c.sentence);
        EXPECT_FALSE(json::requiredArray(document, "screenshots").empty());
        EXPECT_EQ(document.find("cards"), nullptr);
    }
    // No file at all, or an unknown option such as --csv, is a usage error with exit code 2.
    EXPECT_EQ(tool("").exitCode, 2);
    EXPECT_EQ(tool((folder / "wide.jpg").string() + " --csv").exitCode, 2);
}

// One scan reads what one import takes: at most 20 screenshots, and at most 200 megapixels
// together, counted from the headers before any picture is decoded.
TEST(ScanRosterCommand, TakesAtMostAnImportsScreenshotsAndPixels) {
    TemporaryDirectory folder;
    write(folder / "small.png", raid::testing::encodeImage(raid::blankImage(160, 90)));
    // 8000 × 5000 = 40 megapixels.
    raid::RgbaImage large = raid::blankImage(8000, 5000);   // 40 megapixels, inside every limit of one file
    write(folder / "large.png", raid::testing::encodeImage(large));
    // Frees the large picture once its file has been written.
    large = {};
    // Each name is followed by a space, so "--json" is appended below without a separator.
    const auto times = [](const fs::path& file, int count) {
        std::string files;
        for (int i = 0; i < count; ++i) files += file.string() + " ";
        return files;
    };
    // 20 files are accepted, and failing to find a grid gives 1. 21 files exceed the limit and
    // give the usage code 2.
    EXPECT_EQ(tool(times(folder / "small.png", 20)).exitCode, 1);   // none shows the grid
    EXPECT_EQ(tool(times(folder / "small.png", 21)).exitCode, 2);

    const std::string budget =
        "These screenshots hold more than 200 megapixels together, more than one scan reads. Scan fewer or smaller "
        "screenshots.\n";
    // 6 × 40 = 240 megapixels, over the 200 budget.
    const ToolRun over = tool(times(folder / "large.png", 6));   // 240 megapixels
    EXPECT_EQ(over.exitCode, 1);
    EXPECT_EQ(over.said, budget);
    // The headers are totaled before any check, so nothing reaches standard output.
    EXPECT_EQ(over.output, "");   // no screenshot was checked
    const ToolRun asJson = tool(times(folder / "large.png", 6) + "--json");
    EXPECT_EQ(asJson.exitCode, 1);
    // The JSON error is the same sentence as on standard error, without the newline.
    EXPECT_EQ(json::requiredString(json::asObject(json::parse(asJson.output)), "error") + "\n", budget);
}

}  // namespace scan_command_test
