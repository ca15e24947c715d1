// The Build section's work on the GUI thread with a roster of 300 synced champions on the
// shipped catalogue: the refresh key (bar 1 ms), the recommendation request from the store
// (bar 5 ms), a completed run applied to the screen state (bar 10 ms), and the longest stall
// of the event loop while a Clan Boss run works in the background (bar 30 ms).
#include <algorithm>
#include <chrono>

#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "recommendations/recommendation_run.hpp"
#include "recommendations/recommendation_screen_state.hpp"
#include "recommendations/recommendation_view.hpp"
#include "store/capture_importer.hpp"
#include "testing/capture_generator.hpp"
#include "testing/fake_services.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/widget_testing.hpp"

namespace {

// 300 rows, one per champion, each holding the generator's captured build of its copy.
struct Roster300 {
    vq::testing::StoreFolder folder;
    std::shared_ptr<const raid::ChampionDataset> catalogue = vq::testing::shippedCatalogue();
    vq::CatalogueIndex index{*catalogue};

    Roster300() {
        raid::AccountSnapshot capture = raid::testing::generateCapture(
            {.seed = 11, .copyCount = 300, .targetBytes = 300 * 4096, .capturedAt = 1754000000});
        for (std::size_t i = 0; i < capture.champions.size(); ++i)
            capture.champions[i].championID = catalogue->champions.at(i).id;
        vq::importCapturedRoster(capture, folder.store, *catalogue, true, 1754000100);
    }
};

Roster300& roster300() {
    static Roster300 roster;
    return roster;
}

void BM_RefreshKey300(benchmark::State& state) {
    Roster300& r = roster300();
    const auto owned = r.folder.store.fetch<vq::OwnedChampion>();
    const auto feedback = r.folder.store.fetch<vq::TeamFeedback>();
    for (auto _ : state)
        benchmark::DoNotOptimize(vq::refreshKey(raid::GameContent::clanBoss, {}, std::nullopt, owned, {}, {}, feedback));
    state.counters["rows"] = double(owned.size());
}
BENCHMARK(BM_RefreshKey300)->Unit(benchmark::kMicrosecond);

void BM_RequestFrom300Rows(benchmark::State& state) {
    Roster300& r = roster300();
    for (auto _ : state)
        benchmark::DoNotOptimize(vq::makeRecommendationRequest(raid::GameContent::clanBoss,
                                                               r.folder.store.fetch<vq::OwnedChampion>(), r.index,
                                                               r.folder.store.fetch<vq::TeamFeedback>(), {}, {}));
}
BENCHMARK(BM_RequestFrom300Rows)->Unit(benchmark::kMillisecond);

// The run's output is made once; each iteration applies it to a fresh copy of the state, as
// a completed run does.
void BM_ApplyCompletedRun(benchmark::State& state) {
    Roster300& r = roster300();
    const vq::RecommendationRequest request = vq::makeRecommendationRequest(
        raid::GameContent::clanBoss, r.folder.store.fetch<vq::OwnedChampion>(), r.index, {}, {}, {});
    const vq::RecommendationRunOutput output = vq::runRecommendation(request, r.index, std::nullopt, {});
    vq::RecommendationRunState previous;
    previous.result = output.result;
    previous.activeRequest = request;
    for (auto _ : state) {
        state.PauseTiming();
        vq::RecommendationRunState screen = previous;
        vq::CompletedRun run{"key", request, std::nullopt, {}, output};
        state.ResumeTiming();
        vq::applyCompletedRun(screen, std::move(run));
        benchmark::DoNotOptimize(screen);
        state.PauseTiming();
        screen = {};   // freeing the old values is not the apply's work
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ApplyCompletedRun)->Unit(benchmark::kMillisecond);

// The Clan Boss screen on the 300 rows, shown with its first result.
struct ShownScreen {
    vq::testing::FakeServices fakes;
    vq::AppEnvironment env;
    vq::RecommendationView view;
    bool ready = false;

    explicit ShownScreen(Roster300& r)
        : env{r.catalogue, r.folder.context, fakes.services()}, view(raid::GameContent::clanBoss, env) {
        view.resize(950, 820);
        view.show();
        ready = vq::testing::waitUntil([&] { return view.state().run().result && !view.state().isCalculating(); });
    }
};

// The list laid out again for a result of three teams and its notes.
void BM_ListShowsResult(benchmark::State& state) {
    ShownScreen screen(roster300());
    if (!screen.ready) {
        state.SkipWithError("no result");
        return;
    }
    for (auto _ : state) screen.view.rebuildList();
}
BENCHMARK(BM_ListShowsResult)->Unit(benchmark::kMillisecond);

// Each iteration starts one Clan Boss run (a new boss affinity) and records the longest time
// between two ticks of a 1 ms timer until its result is on screen.
void BM_GuiStallDuringClanBossRun(benchmark::State& state) {
    ShownScreen screen(roster300());
    vq::RecommendationView& view = screen.view;
    const raid::Affinity affinities[] = {raid::Affinity::magic, raid::Affinity::spirit, raid::Affinity::force,
                                         raid::Affinity::void_};
    std::size_t next = 0;
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 last = 0, longest = 0;
        QTimer ticks;
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        clock.start();
        ticks.start();
        view.state().setBossAffinity(affinities[next++ % 4]);   // builds the request, starts the run
        vq::testing::waitUntil([&] { return !view.state().isCalculating(); }, std::chrono::minutes(5));
        vq::testing::waitUntil([] { return false; }, std::chrono::milliseconds(5));
        longest = std::max(longest, clock.nsecsElapsed() - last);
        ticks.stop();
        const double stall = double(longest) / 1e9;
        worst = std::max(worst, stall);
        state.SetIterationTime(stall);
    }
    state.counters["worstStallMs"] = worst * 1000;
}
BENCHMARK(BM_GuiStallDuringClanBossRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
