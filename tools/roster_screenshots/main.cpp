// make-roster-screenshots FOLDER [--skip FILE]: two game-like screenshots of one roster's
// champion grid (2400 × 1080, JPEG) as a player takes them for the import, roster-1.jpg and
// roster-2.jpg, the second scrolled so that they meet by one row. The roster is 87 champions
// of the shipped reference prints and an empty slot; champions listed in FILE (one id a line,
// the ones a test's roster already holds) are left out, so that every card is new to it.
// Drawn with the champions' portraits from the public data folder ($VQ_RAID_DATA, else
// shared/data/raid-data beside the sources); without it, says so and exits 77. --help prints
// the usage; a mistake in the command line is said on standard error, with exit code 2.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>

#include "reader/common/standard_output.hpp"
#include "rosterscan/roster_scan_reference.hpp"
#include "testing/roster_page_maker.hpp"
#include "testing/roster_screenshot_maker.hpp"

namespace {

constexpr const char* kUsage = "usage: make-roster-screenshots FOLDER [--skip FILE]\n";

// A mistake in the command line: what was wrong, then the usage, and the usage exit code.
int usageError(const std::string& sentence) {
    std::cerr << "make-roster-screenshots: " << sentence << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    raid::reader::StandardOutput output;
    if (const auto answered = raid::reader::answerHelp(output, argc, argv, kUsage)) return *answered;
    std::optional<std::filesystem::path> folder, skipFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--skip") {
            if (i + 1 >= argc) return usageError("--skip needs a file");
            skipFile = argv[++i];
        } else if (arg.starts_with('-')) {
            // Never taken for a folder: "--help" used to become a folder of that name.
            return usageError("unknown option " + arg);
        } else if (folder) {
            return usageError("more than one folder: " + arg);
        } else {
            folder = arg;
        }
    }
    if (!folder) return usageError("no folder given");
    std::set<std::string> skipped;
    if (skipFile) {
        std::ifstream list(*skipFile);
        if (!list) {
            std::cerr << "make-roster-screenshots: cannot read " << skipFile->string() << "\n";
            return 1;
        }
        for (std::string id; std::getline(list, id);)
            if (!id.empty()) skipped.insert(id);
    }
    const auto data = raid::testing::raidDataFolder();
    if (!data) {
        std::cerr << "make-roster-screenshots: the champion portraits (raid-data/images/avatar; VQ_RAID_DATA) are not "
                     "available\n";
        return 77;
    }
    const auto art = raid::testing::loadReferencePortraits(*data / "images" / "avatar",
                                                           raid::RosterScanReferenceDatabase::loadBundled());
    std::vector<std::optional<std::string>> roster;
    for (const auto& [id, portrait] : art) {
        if (roster.size() == 87) break;
        if (!skipped.contains(id)) roster.push_back(id);
    }
    if (roster.size() < 87) {
        std::cerr << "make-roster-screenshots: fewer than 87 champions are left to draw\n";
        return 1;
    }
    roster.push_back(std::nullopt);
    std::filesystem::create_directories(*folder);
    const struct {
        const char* name;
        double scrollRows;
        std::uint64_t seed;
    } pages[] = {{"roster-1.jpg", 0, 3}, {"roster-2.jpg", 4, 4}};
    for (const auto& page : pages) {
        const raid::testing::RosterScreenshotOptions options{
            .width = 2400, .height = 1080, .seed = page.seed, .scrollRows = page.scrollRows, .jpegQuality = 85};
        const auto bytes = raid::testing::drawRosterScreenshot(roster, art, options).file();
        std::ofstream out(*folder / page.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << "make-roster-screenshots: cannot write " << (*folder / page.name).string() << "\n";
            return 1;
        }
    }
    return 0;
}
