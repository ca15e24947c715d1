// The application's start-up: the first window painted on an empty store, and the root view
// ready with the shipped catalogue. Offscreen, so it runs without a display.
#include <chrono>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "shell/main_window.hpp"
#include "shell/root_view.hpp"
#include "shell/velquarine_app.hpp"
#include "testing/fake_services.hpp"
#include "testing/widget_testing.hpp"
#include "ui/fonts.hpp"
#include "ui/memory_roster_store.hpp"
#include "ui/interaction_rules.hpp"
#include "ui/styles.hpp"

#include "bench_runs.hpp"

namespace {

// The application on an empty in-memory store with the shipped catalogue, its main window shown.
struct StartedApp {
    vq::MemoryRosterStoreOpener opener;
    std::unique_ptr<vq::VelquarineApp> app;

    explicit StartedApp(vq::AppServices services) {
        auto deps = vq::desktopStartup(opener);
        deps.applicationFolder = [] { return std::filesystem::path("/unused"); };
        app = std::make_unique<vq::VelquarineApp>(std::move(deps), services);
        app->mainWindow().show();
    }
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Bar: at most 300 ms from creating the application to its first painted window.
void BM_FirstWindowPainted(benchmark::State& state) {
    vq::testing::FakeServices fakes;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        StartedApp started(fakes.services());
        benchmark::DoNotOptimize(started.app->mainWindow().grab());
        state.SetIterationTime(secondsSince(start));
        // The catalogue load still running belongs to this start; let it end untimed.
        vq::testing::waitUntil([&] { return !started.app->startup().isLoadingCatalogue(); });
    }
}
BENCHMARK(BM_FirstWindowPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchRuns(10));

// Bar: at most 500 ms from creating the application to the root view painted with the
// shipped catalogue.
void BM_RootViewReadyWithCatalogue(benchmark::State& state) {
    vq::testing::FakeServices fakes;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        StartedApp started(fakes.services());
        if (!vq::testing::waitUntil([&] { return started.app->mainWindow().rootView() != nullptr; })) {
            state.SkipWithError("the root view never became ready");
            break;
        }
        benchmark::DoNotOptimize(started.app->mainWindow().grab());
        state.SetIterationTime(secondsSince(start));
    }
}
BENCHMARK(BM_RootViewReadyWithCatalogue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchRuns(10));

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vq::style::applyApplicationStyle(app);
    vq::installInteractionRules(app);
    vq::registerDisplayFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
