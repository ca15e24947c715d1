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

namespace {

double secondsSinceStart(std::chrono::steady_clock::time_point start) {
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
        state.SetIterationTime(secondsSinceStart(start));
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
        state.SetIterationTime(secondsSinceStart(start));
    }
}
BENCHMARK(BM_TileGridScrollStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

raid::AccountChampion nineItemCopy() {
    raid::AccountChampion copy;
    copy.rank = 6;
    copy.level = 60;
    copy.stats = {45123.5, 3120, 2244, 187.6, 100, 212.5, 48, 250};
    copy.awakening = raid::AccountAwakening{3, std::nullopt};
    copy.empowerLevel = 2;
    copy.relics = std::vector<raid::AccountRelic>{{"r1", 4, 5, 10, {}}, {"r2", 9, 6, 20, {}}};
    copy.gear.emplace();
    for (const auto& [slot, raw] : raid::kGearSlotRaw.entries) {
        raid::AccountGear item;
        item.instanceID = std::string(raw);
        item.slot = slot;
        item.rank = 6;
        item.level = 16;
        item.rarity = raid::GearRarity::legendary;
        item.setName = "Speed";
        item.mainStat = raid::GearStat{"speed", 45, false, std::nullopt, std::nullopt};
        item.substats = {raid::GearStat{"criticalRate", 5.25, true, 2.0, 1.5}, raid::GearStat{"attack", 12, false, 0.0, 0.0},
                         raid::GearStat{"hp", 400, false, std::nullopt, 60.0}, raid::GearStat{"accuracy", 10, false, 8.0, std::nullopt}};
        copy.gear->push_back(item);
    }
    return copy;
}

// Bar: the build rows of a copy with nine gear items made and laid out in at most 2 ms.
void BM_BuildRowsLayout(benchmark::State& state) {
    const raid::AccountChampion copy = nineItemCopy();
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
        state.SetIterationTime(secondsSinceStart(start));
    }
}
BENCHMARK(BM_BuildRowsLayout)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
