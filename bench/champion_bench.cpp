// The shared champion pieces, offscreen (app_bench's main sets up the application): 600 tiles
// in a scrolling grid, painted first and then step by step, and the build rows of a captured
// copy with nine gear items laid out.
#include <chrono>

#include <QApplication>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include "champions/champion_tile.hpp"
#include "champions/synced_build_rows.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/champion_fixtures.hpp"

namespace {

double championBenchSeconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr int kGridTiles = 600;
constexpr int kGridColumns = 12;
constexpr qreal kGridTileSide = 64;

// A roster-sized grid of tiles in a scroll area the size of the main window's detail column.
struct TileGrid {
    QScrollArea scroll;
    explicit TileGrid(const std::vector<raid::Champion>& champions) {
        auto* content = new QWidget;
        auto* layout = new QGridLayout(content);
        layout->setSpacing(12);
        for (int i = 0; i < kGridTiles; ++i)
            layout->addWidget(new vq::ChampionTileView(champions[std::size_t(i) % champions.size()], kGridTileSide),
                              i / kGridColumns, i % kGridColumns);
        scroll.setWidget(content);
        scroll.resize(950, 800);
    }
};

// The catalogue's variety of kits, rarities and affinities: most tiles get artwork, some not.
const std::vector<raid::Champion>& gridChampions() {
    static const std::vector<raid::Champion> champions = raid::testing::syntheticChampions(kGridTiles);
    return champions;
}

// Bar: the first paint of 600 tiles in a scrolling grid at most 150 ms (images read once per
// process, before the first iteration).
void BM_TileGridFirstPaint(benchmark::State& state) {
    benchmark::DoNotOptimize(&vq::TileImages::shared());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TileGrid grid(gridChampions());
        grid.scroll.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(grid.scroll.grab());
        state.SetIterationTime(championBenchSeconds(start));
    }
}
BENCHMARK(BM_TileGridFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Bar: each scroll step (one wheel notch) painted in at most 8 ms, median.
void BM_TileGridScrollStep(benchmark::State& state) {
    TileGrid grid(gridChampions());
    grid.scroll.show();
    QApplication::processEvents();
    QScrollBar* bar = grid.scroll.verticalScrollBar();
    const int step = 3 * bar->singleStep();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bar->setValue(bar->value() + step >= bar->maximum() ? 0 : bar->value() + step);
        grid.scroll.viewport()->repaint();
        state.SetIterationTime(championBenchSeconds(start));
    }
}
BENCHMARK(BM_TileGridScrollStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Bar: the build rows of a copy with nine gear items made and laid out in at most 2 ms.
void BM_BuildRowsLayout(benchmark::State& state) {
    const raid::AccountChampion copy = vq::testing::fullyBuiltCopy();
    const raid::EquippedStats displayed = copy.stats;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        column->addWidget(new vq::SyncedProgressionRows(copy));
        column->addWidget(new vq::SyncedStatsRows(copy.stats, displayed));
        column->addWidget(new vq::SyncedGearRows(*copy.gear));
        host.resize(700, host.sizeHint().height());
        column->activate();
        benchmark::DoNotOptimize(host.sizeHint());
        state.SetIterationTime(championBenchSeconds(start));
    }
}
BENCHMARK(BM_BuildRowsLayout)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
