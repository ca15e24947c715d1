// The screenshot import, offscreen (app_bench's main sets up the application): 20 screenshots
// of 2560 × 1600 checked on the import page while the GUI thread keeps answering, the memory
// of 20 refused 50-megapixel pictures held, and the review of a 300-card scan laid out.
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include "import/roster_import_review_view.hpp"
#include "import/roster_import_view.hpp"
#include "import/testing/review_fixtures.hpp"
#include "testing/image_files.hpp"
#include "testing/roster_page_maker.hpp"
#include "testing/roster_screenshot_maker.hpp"
#include "testing/store_environment.hpp"
#include "testing/widget_testing.hpp"
#include "ui/work_pool.hpp"

#include "bench_runs.hpp"
#include "gui_stall_meter.hpp"

namespace {

// 20 game-like PNG screenshots of a tablet's 2560 × 1600 grid, each of another part of one
// roster (stand-in portraits: the check looks for the grid, not for who is on it).
struct TabletScreenshots {
    QTemporaryDir folder;
    std::vector<QString> files;
    TabletScreenshots() {
        const auto art = raid::testing::syntheticPortraits(120);
        std::vector<std::optional<std::string>> roster;
        for (const auto& [id, picture] : art) roster.push_back(id);
        for (int i = 0; i < int(benchSize(20, 2)); ++i) {
            const raid::testing::RosterScreenshotOptions options{
                .width = 2560, .height = 1600, .seed = std::uint64_t(i + 1), .scrollRows = double(i % 4), .jpegQuality = 0};
            const auto bytes = raid::testing::drawRosterScreenshot(roster, art, options).file();
            const QString file = folder.filePath(QStringLiteral("tablet-%1.png").arg(i + 1));
            std::ofstream(file.toStdString(), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            files.push_back(file);
        }
    }
};

// Bars: the 20 checked in at most 1.5 s (its figure taken on one core: taskset -c N), and no
// stall of the GUI thread over 30 ms meanwhile (the longest gap between ticks of a 1 ms timer).
void BM_CheckTwentyTabletScreenshots(benchmark::State& state) {
    static const TabletScreenshots shots;
    vq::testing::StoreEnvironment h;
    double worstStall = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        vq::RosterImportView page(h.env);
        page.resize(700, 820);
        page.show();
        // The page's first layout and paint are over before the meter starts.
        vq::testing::waitUntil([] { return false; }, std::chrono::milliseconds(50));
        GuiStallMeter meter;
        page.appendScreenshots(shots.files);
        vq::testing::waitUntil([&] { return !page.isLoading(); }, std::chrono::minutes(5));
        const qint64 elapsed = meter.elapsed();
        const qint64 longest = meter.stop();
        worstStall = std::max(worstStall, double(longest) / 1e6);
        found = page.captures().size();
        state.SetIterationTime(double(elapsed) / 1e9);
    }
    vq::workPool().waitForDone();
    state.counters["worstStallMs"] = worstStall;
    state.counters["screenshots"] = double(found);
}
BENCHMARK(BM_CheckTwentyTabletScreenshots)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchRuns(5));

// 20 PNG files of 10000 × 5000 plain pixels, each about 150 KB: inside every limit, and refused
// by the grid check. The sanitizer tree's single run takes two, to prove the benchmark runs.
constexpr int kLargeScreenshots = int(benchSize(20, 2));

struct LargeRefusedScreenshots {
    QTemporaryDir folder;
    std::vector<QString> files;
    LargeRefusedScreenshots() {
        raid::RgbaImage picture = raid::blankImage(10000, 5000);
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = (i % 4 == 3) ? 255 : 90;
        const auto bytes = raid::testing::encodeImage(picture);
        for (int i = 0; i < kLargeScreenshots; ++i) {
            const QString file = folder.filePath(QStringLiteral("large-%1.png").arg(i + 1));
            std::ofstream(file.toStdString(), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            files.push_back(file);
        }
    }
};

// The process's resident memory now and at its peak since the last reset, in MiB.
struct ResidentMemory {
    double now = 0;
    double peak = 0;
};

ResidentMemory residentMemory() {
    std::ifstream status("/proc/self/status");
    ResidentMemory memory;
    for (std::string line; std::getline(status, line);) {
        std::istringstream fields(line);
        std::string key;
        double kib = 0;
        fields >> key >> kib;
        if (key == "VmRSS:") memory.now = kib / 1024;
        if (key == "VmHWM:") memory.peak = kib / 1024;
    }
    return memory;
}

// Starts a new peak from the memory resident now (Linux 4.0 on).
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Bar: the import page holding 20 refused 50-megapixel pictures, from the first read to the
// last check, raises the process's peak resident memory by at most 400 MiB (peakMiB); heldMiB
// is what the page keeps once all are checked.
void BM_TwentyRefusedLargeScreenshotsHeld(benchmark::State& state) {
    static const LargeRefusedScreenshots shots;
    vq::testing::StoreEnvironment h;
    double peak = 0, held = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        resetPeakMemory();
        const ResidentMemory before = residentMemory();
        vq::RosterImportView page(h.env);
        page.appendScreenshots(shots.files);
        vq::testing::waitUntil([&] { return !page.isLoading(); }, std::chrono::minutes(10));
        vq::workPool().waitForDone();
        const ResidentMemory after = residentMemory();
        peak = std::max(peak, after.peak - before.now);
        held = std::max(held, after.now - before.now);
        found = page.captures().size();
    }
    state.counters["peakMiB"] = peak;
    state.counters["heldMiB"] = held;
    state.counters["screenshots"] = double(found);
}
BENCHMARK(BM_TwentyRefusedLargeScreenshotsHeld)->Unit(benchmark::kMillisecond)->Iterations(benchRuns(3));

// Bar: the review of a 300-card scan built and laid out, shown, in at most 100 ms.
void BM_ReviewOf300CardsLaidOut(benchmark::State& state) {
    vq::testing::StoreEnvironment h;
    const vq::RosterImportScanResult scan = vq::testing::largeReview(*h.env.championDataset, std::int64_t(benchSize(300, 30)));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        vq::RosterImportReviewView review(scan, h.env, {});
        review.resize(640, 760);
        review.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(review.addButton()->text());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["cards"] = double(scan.data->cards.size());
}
BENCHMARK(BM_ReviewOf300CardsLaidOut)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchRuns(10));

}  // namespace
