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

namespace {

raid::RgbaImage page2560x1600() {
    const auto art = raid::testing::syntheticPortraits(60);
    std::vector<std::optional<std::string>> roster;
    for (int i = 0; i < 13 * 10; ++i) roster.push_back(std::next(art.begin(), i % 60)->first);
    return raid::testing::composeRosterPage(roster, art, {.width = 2560, .height = 1600, .seed = 5});
}

raid::RosterScanReferenceDatabase shippedReferences() {
    std::ifstream in(std::filesystem::path(VQ_RESOURCE_DIR) / "roster_scan_references.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return raid::RosterScanReferenceDatabase::decodeFile(text.str());
}

// Target: 50 ms for a 2560 × 1600 page.
void BM_GridFit(benchmark::State& state) {
    const raid::RgbaImage page = page2560x1600();
    const raid::RosterScanGrid grid = *raid::RosterGridTemplateCatalog::gridTemplate(1.6);
    for (auto _ : state) benchmark::DoNotOptimize(raid::RosterGridAligner::check(page, grid));
}
BENCHMARK(BM_GridFit)->Unit(benchmark::kMillisecond);

// Target: 300 ms for one page of 104 cards (the whole 13 × 8 grid), each cut out, described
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
