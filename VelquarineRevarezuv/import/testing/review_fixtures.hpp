// Scan results made by hand for the import screens' tests, the gallery and the benchmarks:
// card reads with the verdict and candidates a test names, built into cards by the scan core's
// own card builder, each with a small coloured crop.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/champion_dataset.hpp"
#include "import/roster_import_scan_run.hpp"

namespace vq::testing {

// One read card position. `champion` none: unmatched, with `candidates` as its nearest ones;
// `alternatives` non-empty: a close call among them.
raid::RosterScanCellRead cellRead(std::int64_t page, std::int64_t row, std::int64_t column,
                                  std::optional<std::string> champion, std::vector<std::string> alternatives = {},
                                  std::vector<raid::RosterScanCandidate> candidates = {});
// An empty slot: nothing near.
raid::RosterScanCellRead emptySlotRead(std::int64_t page, std::int64_t row, std::int64_t column);

// The pages of reads (each a list in cell order) as the scan would leave them: cards and joins
// from the card builder, a crop for every read.
RosterImportScanResult reviewOfReads(std::vector<std::vector<raid::RosterScanCellRead>> pages, std::int64_t columns,
                                     std::int64_t skipped = 0);
// One page of `champions` (none for an empty slot) in rows of `columns`.
std::vector<raid::RosterScanCellRead> pageOfReads(std::int64_t page, const std::vector<std::optional<std::string>>& champions,
                                                  std::int64_t columns);

// A scan of `cards` cards over several screenshots as a large roster gives it: mostly clean
// cards of catalogue champions, some close calls, a few unrecognized cards and empty slots,
// one join that matched a single row.
RosterImportScanResult largeReview(const raid::ChampionDataset& catalogue, std::int64_t cards);

// The champion portraits the shipped reference prints were made from (the public data folder,
// VQ_RAID_DATA), for drawing game-like screenshots; none when the folder is not there.
struct GameLikePortraits {
    std::map<std::string, raid::RgbaImage> art;
    std::vector<std::string> ids;   // in id order
};
const GameLikePortraits* gameLikePortraits();

// Writes a game-like screenshot (RaidCore/testing's roster_screenshot_maker, written apart from
// the reference prints' card model) of `roster` to `file`: a JPEG of quality 85, or a PNG when
// the name ends in ".png".
void writeGameLikeScreenshot(const std::filesystem::path& file, const std::vector<std::optional<std::string>>& roster,
                             std::int64_t width, std::int64_t height, double scrollRows, std::uint64_t seed);

}  // namespace vq::testing
