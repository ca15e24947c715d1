// The outcome forecast: one seeded fight of the README's sample team with plain damage builds
// must stay within 100 µs (median); 512 fights with their statistics within 80 ms. The
// experimental shortlist of a 300-copy capture, 30 lineups of 512 fights each, within 4 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "clanboss/outcome_forecast.hpp"
#include "clanboss/rotation_coding.hpp"
#include "clanboss/rotation_experiment.hpp"
#include "research/clan_boss_shortlist.hpp"
#include "testing/research_fixtures.hpp"
#include "testing/rotation_capture_fixtures.hpp"
#include "testing/testing.hpp"

#include "bench_runs.hpp"

namespace raid::ClanBossOutcome {
namespace {

// The sample team against the Magic boss, each member with a build whose skills all hit.
PreparedFights sampleTeam() {
    std::ifstream file(testing::sourceDir() + "/samples/clan_boss_rotation.json");
    std::stringstream text;
    text << file.rdbuf();
    PreparedFights p;
    p.input = ClanBossRotation::decodeInput(json::parse(text.str()).object());
    p.input.affinity = Affinity::magic;
    p.input.stunTargetID.reset();
    p.input.magicAccuracyDropTargetsByBossTurn.reset();
    p.input.procs.clear();
    std::int64_t skillID = 1000;
    for (const ClanBossRotation::Member& m : p.input.members) {
        Build b;
        b.stats = {45000, 4000, 2500, m.speed, 100, m.criticalDamage, 100, 250};
        b.affinity = Affinity::force;
        for (std::size_t k = 0; k < m.actions.size(); ++k) {
            b.skillIDs.push_back(++skillID);
            ClanBossFormulas::Skill s;
            s.hits = {{k == 0 ? 3.5 : 4.2, 0, 0, 0, k == 0 ? 1 : 2}};
            if (k == 1) s.destroyDefense = 0.05;
            b.skills.push_back(s);
        }
        b.warmaster = true;
        b.damageBonus = 0.14;
        p.builds.push_back(b);
    }
    return p;
}

void BM_ForecastOneFight(benchmark::State& state) {
    const PreparedFights p = sampleTeam();
    std::uint64_t seed = 1;
    std::int64_t bossTurns = 0;
    for (auto _ : state) {
        const auto fights = ClanBossRotation::forecastFights(p.input, p.builds, {seed++});
        bossTurns += fights[0].bossTurns;
    }
    state.counters["bossTurns"] = benchmark::Counter(static_cast<double>(bossTurns), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ForecastOneFight)->Unit(benchmark::kMicrosecond)->Repetitions(benchRuns(5))->ReportAggregatesOnly(true);

void BM_Forecast512Fights(benchmark::State& state) {
    const PreparedFights p = sampleTeam();
    for (auto _ : state)
        benchmark::DoNotOptimize(playForecast(p, int(benchSize(512, 8)), 20261214, defaultModelErrorFraction));
}
BENCHMARK(BM_Forecast512Fights)->Unit(benchmark::kMillisecond);

// The capture's validation and fingerprint, the eligibility pass and the engine run once; then
// one forecast per five-member lineup the engine proposes.
void BM_Shortlist300Copies512Fights(benchmark::State& state) {
    setenv("VELQUARINE_RESOURCES", VQ_RESOURCE_DIR, 0);   // the formula table
    const double now = testing::rotation::kCaptureTime;
    const AccountSnapshot capture = testing::rotation::forecastCapture(benchSize(300, 20));
    const ClanBossRotationExperiment experiment = testing::rotation::firstFiveExperiment(capture);
    const ChampionDataset& catalogue = testing::shippedCatalogue();
    std::size_t lineups = 0;
    std::size_t forecasts = 0;
    for (auto _ : state) {
        const std::vector<ShortlistEntry> entries = shortlist(experiment, catalogue, int(benchSize(512, 4)), 20261214, {}, 0.2, now);
        lineups = entries.size();
        forecasts = static_cast<std::size_t>(
            std::count_if(entries.begin(), entries.end(), [](const ShortlistEntry& e) { return e.meanDamage.has_value(); }));
    }
    state.counters["lineups"] = static_cast<double>(lineups);
    state.counters["forecasts"] = static_cast<double>(forecasts);
}
BENCHMARK(BM_Shortlist300Copies512Fights)->Unit(benchmark::kSecond)->Iterations(benchRuns(1))->Repetitions(benchRuns(3));

}  // namespace
}  // namespace raid::ClanBossOutcome
