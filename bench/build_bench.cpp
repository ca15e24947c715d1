// The Build section's work on the GUI thread with a roster of 300 synced champions on the
// shipped catalogue: the refresh key (bar 1 ms), the recommendation request from the store
// (bar 5 ms), a completed run applied to the screen state (bar 10 ms), the longest stall of
// the event loop while a Clan Boss run works in the background (bar 30 ms), a 3-team result
// laid out as cards (bar 30 ms), and the swap search for one member of a Clan Boss team
// (bar 500 ms) with the event loop's longest stall while the swap sheet waits for it (30 ms),
// and the event loop's longest stall after a switch of the planning mode (bar 30 ms, its figure
// taken on one core: taskset -c N, on the real window: QT_QPA_PLATFORM=xcb).
#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>

#include "bench_runs.hpp"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

#include "recommendations/encounter_controls_view.hpp"
#include "recommendations/recommendation_run.hpp"
#include "recommendations/recommendation_screen_state.hpp"
#include "recommendations/recommendation_view.hpp"
#include "recommendations/swap/swap_sheet.hpp"
#include "store/capture_importer.hpp"
#include "testing/capture_generator.hpp"
#include "testing/fake_services.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/widget_testing.hpp"

#include "gui_stall_meter.hpp"

namespace {

// 300 rows, one per champion, each holding the generator's captured build of its copy.
constexpr std::size_t kRosterRows = benchSize(300, 100);
struct Roster300 {
    vq::testing::StoreFolder folder;
    std::shared_ptr<const raid::ChampionDataset> catalogue = vq::testing::shippedCatalogue();
    vq::CatalogueIndex index{*catalogue};

    Roster300() {
        raid::AccountSnapshot capture = raid::testing::generateCapture(
            {.seed = 11, .copyCount = kRosterRows, .targetBytes = kRosterRows * 4096, .capturedAt = 1754000000});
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
        ready = vq::testing::waitUntil(
            [&] { return view.state().run().result && !view.state().isCalculating() && !view.isListPending(); });
    }
};

// The list made again for a result of three teams, as cards with their notes, and laid out
// and shown (the old rows deleted) before the clock stops.
void BM_ThreeTeamCardsLaidOut(benchmark::State& state) {
    ShownScreen screen(roster300());
    if (!screen.ready || screen.view.state().run().result->teams.size() != 3) {
        state.SkipWithError("no result of three teams");
        return;
    }
    for (auto _ : state) {
        screen.view.rebuildList();
        while (screen.view.isListPending()) QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_ThreeTeamCardsLaidOut)->Unit(benchmark::kMillisecond);

// The swap search for the top pick's second member, as the sheet runs it off the GUI thread.
void BM_SwapSearchClanBoss300(benchmark::State& state) {
    ShownScreen screen(roster300());
    vq::RecommendationScreenState& screenState = screen.view.state();
    const raid::TeamRecommendation top = screenState.run().result->teams.at(0);
    screenState.beginSwap(top.members.at(1), 0, top, false);
    if (!screenState.swapping()) {
        state.SkipWithError("no swap request");
        return;
    }
    const vq::SwapRequest request = *screenState.swapping();
    screenState.closeSwap();
    std::size_t options = 0;
    for (auto _ : state) options = vq::searchSwapOptions(request).size();
    state.counters["options"] = double(options);
}
BENCHMARK(BM_SwapSearchClanBoss300)->Unit(benchmark::kMillisecond)->Iterations(benchRuns(5));

// Each iteration opens the swap sheet of a member and records the event loop's longest stall
// until its candidates are shown.
void BM_GuiStallDuringSwapSearch(benchmark::State& state) {
    ShownScreen screen(roster300());
    vq::RecommendationScreenState& screenState = screen.view.state();
    const raid::TeamRecommendation top = screenState.run().result->teams.at(0);
    std::size_t next = 0;
    double worst = 0;
    for (auto _ : state) {
        GuiStallMeter meter;
        screenState.beginSwap(top.members.at(next++ % top.members.size()), 0, top, false);
        vq::testing::waitUntil([&] { return screen.view.swapSheet() && screen.view.swapSheet()->options(); },
                               std::chrono::minutes(5));
        vq::testing::waitUntil([] { return false; }, std::chrono::milliseconds(5));
        const double stall = double(meter.stop()) / 1e9;
        screenState.closeSwap();
        worst = std::max(worst, stall);
        state.SetIterationTime(stall);
    }
    state.counters["worstStallMs"] = worst * 1000;
}
BENCHMARK(BM_GuiStallDuringSwapSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchRuns(5));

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
        GuiStallMeter meter;
        view.state().setBossAffinity(affinities[next++ % 4]);   // builds the request, starts the run
        vq::testing::waitUntil([&] { return !view.state().isCalculating(); }, std::chrono::minutes(5));
        vq::testing::waitUntil([] { return false; }, std::chrono::milliseconds(5));
        const double stall = double(meter.stop()) / 1e9;
        worst = std::max(worst, stall);
        state.SetIterationTime(stall);
    }
    state.counters["worstStallMs"] = worst * 1000;
}
BENCHMARK(BM_GuiStallDuringClanBossRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchRuns(8));

// The first time, after its start, that a caption label opening with the given words is painted.
class CaptionPaintWatch : public QObject {
public:
    CaptionPaintWatch(const GuiStallMeter& meter, QString opening) : meter_(meter), opening_(std::move(opening)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    // In nanoseconds from the meter's start; -1 until painted.
    qint64 painted() const { return painted_; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (painted_ < 0 && event->type() == QEvent::Paint && watched->objectName() == QStringLiteral("planningModeCaption"))
            if (const auto* label = qobject_cast<const QLabel*>(watched); label && label->text().startsWith(opening_))
                painted_ = meter_.elapsed();
        return false;
    }

private:
    const GuiStallMeter& meter_;
    QString opening_;
    qint64 painted_ = -1;
};

// Each iteration clicks the other segment of "Teams for" ("Ready now", "Plan upgrades", in
// turn) and records the event loop's longest stall until the new mode's teams are on screen;
// captionMs is the longest time until the planning caption was painted with the clicked mode's
// words.
void BM_GuiStallAfterPlanningModeSwitch(benchmark::State& state) {
    ShownScreen screen(roster300());
    vq::RecommendationView& view = screen.view;
    // The picker and caption the list shows now: replaced rows stay, hidden, until deleted.
    const auto picker = [&]() -> vq::SegmentedPicker* {
        for (auto* shown : view.findChildren<vq::SegmentedPicker*>(QStringLiteral("teamPlanningMode")))
            if (shown->isVisible()) return shown;
        return nullptr;
    };
    if (!screen.ready || !picker()) {
        state.SkipWithError("no planning mode card: the roster has no copy rated Unbuilt");
        return;
    }
    double worst = 0, captionWorst = 0;
    for (auto _ : state) {
        const int chosen = 1 - picker()->selected();
        // The caption of each mode opens with its own words; Ready now's counts come with its plan.
        const QString opening = chosen == 0 ? QStringLiteral("Leaves out") : QStringLiteral("Counts Unbuilt");
        GuiStallMeter meter;
        const CaptionPaintWatch caption(meter, opening);
        picker()->segment(chosen)->click();
        vq::testing::waitUntil(
            [&] { return caption.painted() >= 0 && !view.state().isCalculating() && !view.isListPending(); },
            std::chrono::minutes(5));
        vq::testing::waitUntil([] { return false; }, std::chrono::milliseconds(5));
        const double stall = double(meter.stop()) / 1e9;
        worst = std::max(worst, stall);
        captionWorst = std::max(captionWorst, double(caption.painted()) / 1e6);
        state.SetIterationTime(stall);
    }
    state.counters["worstStallMs"] = worst * 1000;
    state.counters["captionMs"] = captionWorst;
}
BENCHMARK(BM_GuiStallAfterPlanningModeSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchRuns(8));

}  // namespace
