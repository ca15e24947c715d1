/*
 * Builds hand-made roster scan results for tests. cellRead turns a named verdict into one read
 * with candidates, and pageOfReads and largeReview lay such reads out by page, row and column.
 * reviewOfReads passes the pages through RosterScanCardBuilder, gives every read a coloured crop,
 * and hands the assembled data to withRowCrops. gameLikePortraits loads the portrait art at most
 * once per process. writeGameLikeScreenshot draws a screenshot with that art, or with no art when
 * the data folder is absent, and writes it to disk.
 */
#include "import/testing/review_fixtures.hpp"

#include <fstream>

#include "rosterscan/imaging/rgba_image.hpp"
#include "testing/roster_page_maker.hpp"
#include "testing/roster_screenshot_maker.hpp"

namespace vq::testing {

namespace {

// A crop coloured from its position, so that two crops differ.
raid::RgbaImage fixtureCrop(const raid::RosterScanCellRead& read) {
    // The tone stays in 40..239. For example, page 0, row 1, column 2 gives (0 + 31 + 34) % 200 +
    // 40 = 105, so the pixels are red 105, green 150 and blue 120.
    raid::RgbaImage crop = raid::blankImage(48, 60);
    const auto tone = static_cast<std::uint8_t>(40 + (read.page * 53 + read.row * 31 + read.column * 17) % 200);
    // The step is 4 because the pixels are packed RGBA, one byte per channel.
    for (std::size_t i = 0; i < crop.pixels.size(); i += 4) {
        crop.pixels[i] = tone;
        crop.pixels[i + 1] = static_cast<std::uint8_t>(255 - tone);
        crop.pixels[i + 2] = 120;
        crop.pixels[i + 3] = 255;
    }
    return crop;
}

}  // namespace

raid::RosterScanCellRead cellRead(std::int64_t page, std::int64_t row, std::int64_t column,
                                  std::optional<std::string> champion, std::vector<std::string> alternatives,
                                  std::vector<raid::RosterScanCandidate> candidates) {
    using Resolution = raid::RosterScanCellResolver::Resolution;
    // The read starts out unmatched with the caller's candidates. It stays that way only when no
    // champion is named.
    raid::RosterScanCellRead read{page, row, column, Resolution::unmatched(), std::move(candidates)};
    if (!champion) {
        // An unmatched read with no candidates given gets a single near candidate at 0.9, so it
        // still has a nearest one to show.
        if (read.candidates.empty()) read.candidates = {{"unknown_near", 0.9}};
        return read;
    }
    // No alternatives makes a confident match. Any alternatives make an ambiguous one among them.
    read.resolution = alternatives.empty() ? Resolution::confident(*champion) : Resolution::ambiguous(*champion, alternatives);
    // Candidates are made up only when the caller passed none. The champion comes first at 0.3,
    // and each alternative comes 0.005 further than the last: with two alternatives they sit at
    // 0.315 and 0.32, because the += runs before the push.
    if (read.candidates.empty()) {
        read.candidates.push_back({*champion, 0.3});
        double distance = 0.31;
        for (const std::string& other : alternatives) read.candidates.push_back({other, distance += 0.005});
    }
    return read;
}

raid::RosterScanCellRead emptySlotRead(std::int64_t page, std::int64_t row, std::int64_t column) {
    // This differs from a default unknown read only in its lone candidate's distance: 1.4 here
    // against 0.9 there.
    return cellRead(page, row, column, std::nullopt, {}, {{"far_away", 1.4}});
}

RosterImportScanResult reviewOfReads(std::vector<std::vector<raid::RosterScanCellRead>> pages, std::int64_t columns,
                                     std::int64_t skipped) {
    raid::RosterImportReviewData data;
    data.id = "00000000-0000-4000-8000-000000000038";
    // Each inner vector counts as one screenshot.
    data.screenshotCount = static_cast<std::int64_t>(pages.size());
    data.skippedScreenshots = skipped;
    data.columns = columns;
    // The builder reads the pages before they are moved into data.reads below, so these steps must
    // stay in this order.
    raid::RosterScanCardResult built = raid::RosterScanCardBuilder::build(pages, columns, {});
    data.cards = std::move(built.cards);
    data.joins = std::move(built.joins);
    for (const auto& page : pages)
        for (const raid::RosterScanCellRead& read : page) data.cellImages.emplace(raid::RosterCellKey{read.page, read.row, read.column}, fixtureCrop(read));
    data.reads = std::move(pages);
    return withRowCrops(std::move(data));
}

std::vector<raid::RosterScanCellRead> pageOfReads(std::int64_t page, const std::vector<std::optional<std::string>>& champions,
                                                  std::int64_t columns) {
    std::vector<raid::RosterScanCellRead> reads;
    for (std::size_t i = 0; i < champions.size(); ++i) {
        // Index i fills the rows left to right. For example, with 4 columns, i = 9 lands at row 2,
        // column 1.
        const auto row = static_cast<std::int64_t>(i) / columns, column = static_cast<std::int64_t>(i) % columns;
        reads.push_back(champions[i] ? cellRead(page, row, column, champions[i]) : emptySlotRead(page, row, column));
    }
    return reads;
}

RosterImportScanResult largeReview(const raid::ChampionDataset& catalogue, std::int64_t cards) {
    // Eleven columns and five rows make a page of 55 reads.
    constexpr std::int64_t kColumns = 11, kRowsPerPage = 5;
    const auto& champions = catalogue.champions;
    // The roster in reading order, then cut into pages that repeat one row of the page before.
    std::vector<raid::RosterScanCellRead> roster;
    for (std::int64_t i = 0; i < cards; ++i) {
        const std::string id = champions[static_cast<std::size_t>(i) % champions.size()].id;
        const std::string other = champions[static_cast<std::size_t>(i + 7) % champions.size()].id;
        // The branches are tried in order. Every 23rd card from 5 is ambiguous with the champion 7
        // catalogue places on. Every 41st from 9 is unmatched, with its own champion as a 0.9
        // candidate. The last three are empty slots. Positions are zero here and are set at the
        // paging step.
        if (i % 23 == 5) roster.push_back(cellRead(0, 0, 0, id, {other}));
        else if (i % 41 == 9) roster.push_back(cellRead(0, 0, 0, std::nullopt, {}, {{id, 0.9}}));
        else if (i >= cards - 3) roster.push_back(emptySlotRead(0, 0, 0));
        else roster.push_back(cellRead(0, 0, 0, id));
    }
    std::vector<std::vector<raid::RosterScanCellRead>> pages;
    // Ceiling division: 100 cards make (100 + 10) / 11 = 10 rows.
    const std::int64_t rosterRows = (cards + kColumns - 1) / kColumns;
    // Each page advances 4 rows. For 10 rows the pages cover rows 0–4, 4–8 and 8–9, and the loop
    // stops once a page reaches the last row.
    for (std::int64_t firstRow = 0, page = 0; firstRow < rosterRows; ++page) {
        std::vector<raid::RosterScanCellRead> reads;
        for (std::int64_t r = 0; r < kRowsPerPage && firstRow + r < rosterRows; ++r)
            for (std::int64_t c = 0; c < kColumns; ++c) {
                const std::int64_t at = (firstRow + r) * kColumns + c;
                // Positions past the last card in the final row are padded with empty slots. For
                // example, with 100 cards, positions 100..109 are padded.
                raid::RosterScanCellRead read = at < cards ? roster[static_cast<std::size_t>(at)] : emptySlotRead(0, 0, 0);
                // The page, row and column become page-relative, so a repeated row appears as row
                // 4 on one page and row 0 on the next.
                read.page = page;
                read.row = r;
                read.column = c;
                reads.push_back(std::move(read));
            }
        pages.push_back(std::move(reads));
        if (firstRow + kRowsPerPage >= rosterRows) break;
        firstRow += kRowsPerPage - 1;   // the next page repeats this page's last row
    }
    return reviewOfReads(std::move(pages), kColumns);
}

const GameLikePortraits* gameLikePortraits() {
    // A function-local static is initialized once, even under concurrent first calls. A missing
    // folder is cached too, so later calls return null without looking again.
    static const std::optional<GameLikePortraits> loaded = []() -> std::optional<GameLikePortraits> {
        const auto folder = raid::testing::raidDataFolder();
        if (!folder) return std::nullopt;
        GameLikePortraits portraits;
        portraits.art = raid::testing::loadReferencePortraits(*folder / "images" / "avatar",
                                                              raid::RosterScanReferenceDatabase::loadBundled());
        // The ids follow the map's key order.
        for (const auto& [id, image] : portraits.art) portraits.ids.push_back(id);
        return portraits;
    }();
    // The pointer refers to the static and stays valid until the program ends.
    return loaded ? &*loaded : nullptr;
}

void writeGameLikeScreenshot(const std::filesystem::path& file, const std::vector<std::optional<std::string>>& roster,
                             std::int64_t width, std::int64_t height, double scrollRows, std::uint64_t seed) {
    const GameLikePortraits* portraits = gameLikePortraits();
    // This empty map is static so that the reference passed below has something lasting to point
    // to.
    static const std::map<std::string, raid::RgbaImage> none;
    const raid::testing::RosterScreenshotOptions options{
        .width = width, .height = height, .seed = seed, .scrollRows = scrollRows,
        .jpegQuality = file.extension() == ".png" ? 0 : 85};
    const std::vector<std::uint8_t> bytes =
        raid::testing::drawRosterScreenshot(roster, portraits ? portraits->art : none, options).file();
    // The temporary stream writes the bytes and closes at the end of this statement.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vq::testing
