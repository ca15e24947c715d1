// Speed of the roster screenshot scan: the grid fit of a page, reading every card of a page
// against all references, and loading the reference file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "rosterscan/roster_grid_aligner.hpp"
#include "rosterscan/roster_grid_template.hpp"
#include "rosterscan/roster_scan_reference.hpp"
#include "rosterscan/roster_scan_service.hpp"
#include "testing/roster_page_maker.hpp"
#include "testing/roster_screenshot_maker.hpp"

namespace {

raid::RosterScanReferenceDatabase shippedReferences() {
    std::ifstream in(std::filesystem::path(VQ_RESOURCE_DIR) / "roster_scan_references.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return raid::RosterScanReferenceDatabase::decodeFile(text.str());
}

// A 2560 × 1600 page of the 13 × 8 grid drawn the way the game draws it, of real champions
// when their portraits are at hand (matching cost depends on how near the references lie),
// else of stand-in pictures.
raid::RgbaImage page2560x1600() {
    std::map<std::string, raid::RgbaImage> art;
    if (const auto folder = raid::testing::raidDataFolder())
        art = raid::testing::loadReferencePortraits(*folder / "images" / "avatar", shippedReferences());
    else
        art = raid::testing::syntheticPortraits(60);
    std::vector<std::optional<std::string>> roster;
    for (auto it = art.begin(); roster.size() < 13 * 10; ++it) roster.push_back(it == art.end() ? std::nullopt : std::optional(it->first));
    return raid::testing::drawRosterScreenshot(roster, art, {.width = 2560, .height = 1600, .seed = 5}).picture;
}

// Target: 50 ms for a 2560 × 1600 page.
void BM_GridFit(benchmark::State& state) {
    const raid::RgbaImage page = page2560x1600();
    const raid::RosterScanGrid grid = *raid::RosterGridTemplateCatalog::gridTemplate(1.6);
    for (auto _ : state) benchmark::DoNotOptimize(raid::RosterGridAligner::check(page, grid));
}
BENCHMARK(BM_GridFit)->Unit(benchmark::kMillisecond);

// Target: 100 ms for one page of 104 cards (the whole 13 × 8 grid), each cut out, described
// and matched against every shipped reference print.
void BM_ScanPage(benchmark::State& state) {
    const raid::RgbaImage page = page2560x1600();
    const raid::RosterScanGrid grid = *raid::RosterGridTemplateCatalog::gridTemplate(1.6);
    const raid::RosterScanReferenceDatabase references = shippedReferences();
    state.counters["references"] = static_cast<double>(references.references.size());
    for (auto _ : state) benchmark::DoNotOptimize(raid::RosterScanService::scan(page, grid, references));
}
BENCHMARK(BM_ScanPage)->Unit(benchmark::kMillisecond);

// Target: 50 ms to read and decode the shipped reference file.
void BM_LoadReferences(benchmark::State& state) {
    ::setenv("VELQUARINE_RESOURCES", VQ_RESOURCE_DIR, 1);
    for (auto _ : state) benchmark::DoNotOptimize(raid::RosterScanReferenceDatabase::loadBundled());
}
BENCHMARK(BM_LoadReferences)->Unit(benchmark::kMillisecond);

}  // namespace
