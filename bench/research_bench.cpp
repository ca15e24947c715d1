// The Clan Boss research reports on generated accounts drawn from the shipped catalogue: the
// offline audit at its 20,000-combination cap within 1.5 s, a ranking stability review of the
// 16 diagnostic cases within 2.5 s, a benchmark report on 300 copies within 1 s and a study
// report of 500 runs within 150 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "recommendation/captured_roster.hpp"
#include "research/benchmark_run.hpp"
#include "research/offline_search_audit.hpp"
#include "research/ranking_stability.hpp"
#include "research/validation_study_report.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/research_fixtures.hpp"

#include "bench_runs.hpp"

namespace raid {
namespace {

// The capture fixtures' time, used as "now" by the benchmark report and the study so that both are
// timed against the same moment as the generated capture.
constexpr double kNow = testing::kCaptureNow;

// Built once on first call, as a function-local static, and shared by every benchmark below, so
// generating the 300-copy account is never inside a timed loop.
const AccountSnapshot& capture300() {
    static const AccountSnapshot snapshot = testing::researchCapture(300);
    return snapshot;
}

// The captured copies with complete stats, as the reviews take them.
const std::vector<Champion>& roster300() {
    // Also filtered only once. Copies are moved out of the temporary roster, and only those whose
    // equipped stats have all 8 values present are kept, so the result may hold fewer than 300.
    static const std::vector<Champion> roster = [] {
        std::vector<Champion> complete;
        for (Champion& c : researchRoster(capture300(), testing::shippedCatalogue()))
            if (c.equippedStats && c.equippedStats->presentValues().size() == 8) complete.push_back(std::move(c));
        return complete;
    }();
    return roster;
}

void BM_OfflineAuditAtCap(benchmark::State& state) {
    // Three locked copies and 200 free ones: 19,900 lineups, the most under the cap.
    std::vector<Champion> roster(roster300().begin(), roster300().begin() + benchSize(203, 13));
    // A std::set of ids, so a repeated id among the first three entries would lock fewer copies.
    const std::set<std::string> locked{roster[0].id, roster[1].id, roster[2].id};
    // Declared outside the loop so that the last run's comparedCompositions can label the result.
    ClanBossOfflineSearchAudit::Report report;
    for (auto _ : state)
        report = ClanBossOfflineSearchAudit::run(roster, ClanBossDifficulty::ultraNightmare, Affinity::force, locked,
                                                 {}, true);
    state.SetLabel(std::to_string(report.comparedCompositions) + " lineups");
}
BENCHMARK(BM_OfflineAuditAtCap)->Unit(benchmark::kMillisecond);

void BM_RankingStability16Cases(benchmark::State& state) {
    // Takes the first benchSize(...) copies of the filtered roster; the cast turns the size into a
    // signed iterator offset.
    const std::vector<Champion> roster(roster300().begin(),
                                       roster300().begin() + long(benchSize(roster300().size(), 20)));
    ClanBossRankingStability::Report report;
    // Runs with the diagnostic scoring assumptions. The label reports the report's
    // candidateCompositions together with the copy count.
    for (auto _ : state)
        report = ClanBossRankingStability::run(roster, ClanBossDifficulty::ultraNightmare, Affinity::force, {}, {},
                                               ClanBossScoringAssumptions::diagnostics(), false);
    state.SetLabel(std::to_string(report.candidateCompositions) + " candidates, " + std::to_string(roster.size()) +
                   " copies");
}
BENCHMARK(BM_RankingStability16Cases)->Unit(benchmark::kMillisecond);

void BM_BenchmarkReport300Copies(benchmark::State& state) {
    ClanBossBenchmark::Observation observation;
    // Five champion ids for the observed team, with 52,000,000 damage per key on ultra_nightmare
    // in full auto. These are passed to each run along with the 300-copy capture and the shipped
    // catalogue.
    observation.memberChampionIDs = {"vault_keeper_wixwell", "lady_mikage", "acrizia", "mad_hatter", "geomancer"};
    observation.damagePerKey = 52000000;
    observation.difficulty = "ultra_nightmare";
    observation.fullAuto = true;
    observation.evidence = "Clan Boss results screen.";
    for (auto _ : state)
        benchmark::DoNotOptimize(ClanBossBenchmark::run(capture300(), observation, testing::shippedCatalogue(),
                                                        TeamPlanningMode::readyNow, Affinity::force, kNow));
}
BENCHMARK(BM_BenchmarkReport300Copies)->Unit(benchmark::kMillisecond);

void BM_StudyReport500Runs(benchmark::State& state) {
    using Study = ClanBossValidationStudy;
    // The study is built from the capture for Ultra Nightmare, force affinity and the boss above
    // half, with both optional arguments left empty.
    Study study = Study::makeGnutReplacement(
        capture300(), {ClanBossDifficulty::ultraNightmare, Affinity::force, Study::BossPhase::aboveHalf}, std::nullopt,
        std::nullopt, kNow);
    // Every member of every team gets the same preset, holding the list a3, a2, a1, and each team
    // gets one evidence note.
    for (Study::Team& team : study.teams) {
        for (const std::string& member : team.memberInstanceIDs)
            team.presets[member] = {std::nullopt, {"a3", "a2", "a1"}, {}, {}, std::nullopt};
        team.presetEvidence = "Preset screen.";
    }
    // Alternates teams: even i is "current" and odd i is "gnut". i / 2 puts each pair in one
    // block, so runs 4 and 5 share block-2.
    for (int i = 0; i < 500; ++i) {
        const std::string team = i % 2 ? "gnut" : "current";
        // Each run carries its team's protocol hash and the value 4.0e7 + i. The last field is
        // false when i is divisible by 7, as for runs 0, 7 and 14.
        study.runs.push_back({"run-" + std::to_string(i), team, "block-" + std::to_string(i / 2),
                              study.protocolSHA256(team), kNow, Study::Outcome::completed, 4.0e7 + i, 300, false,
                              std::nullopt, "", "Results screen.", i % 7 != 0});
    }
    // Only the report is timed; the study and its 500 runs are built once, above.
    for (auto _ : state)
        benchmark::DoNotOptimize(ValidationStudyReport::report(study, testing::shippedCatalogue(), kNow));
}
BENCHMARK(BM_StudyReport500Runs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace raid
