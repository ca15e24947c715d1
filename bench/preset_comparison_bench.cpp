// The preset comparison: one screening of a variant must stay within 1 ms, a whole comparison
// of 900 variants within 5 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

#include "catalogue/champion_dataset.hpp"
#include "clanboss/preset_comparison.hpp"
#include "clanboss/rotation_experiment.hpp"
#include "testing/rotation_capture_fixtures.hpp"
#include "testing/rotation_fixtures.hpp"

#include "bench_runs.hpp"

namespace raid::ClanBossPresetComparison {
namespace {

namespace fx = testing::rotation;

// The reviewed team as the input builder makes it from the sample capture, at the longest
// compared horizon.
Search reviewedTeamSearch(Affinity affinity) {
    const AccountSnapshot snapshot = fx::reviewedTeamCapture();
    const ClanBossRotationSetup setup = fx::reviewedTeamSetup(snapshot);
    const auto champions =
        ChampionDataset::load(std::filesystem::path(VQ_RESOURCE_DIR) / "champions.json").champions;
    Search search;
    search.input = setup.makeInput(snapshot, champions, fx::kCaptureTime);
    search.input.bossTurns = 12;
    search.input.affinity = affinity;
    return search;
}

void screenDefaultAuto(benchmark::State& state, Affinity affinity) {
    const Search search = reviewedTeamSearch(affinity);
    Variant variant;
    for (const auto& m : search.input.members) variant.presets.push_back(defaultAutoPreset(m));
    state.counters["scenarios"] = static_cast<double>(search.evaluate(variant, false).scenarios);
    for (auto _ : state) benchmark::DoNotOptimize(search.evaluate(variant, false));
}

void BM_PresetScreeningVoidBoss(benchmark::State& state) { screenDefaultAuto(state, Affinity::void_); }
BENCHMARK(BM_PresetScreeningVoidBoss)->Unit(benchmark::kMicrosecond);

void BM_PresetScreeningSpiritBoss(benchmark::State& state) { screenDefaultAuto(state, Affinity::spirit); }
BENCHMARK(BM_PresetScreeningSpiritBoss)->Unit(benchmark::kMicrosecond);

// Five members with four timing support skills each: enough options to fill the 900 variants.
ClanBossRotation::Input manyOptions() {
    using fx::skill;
    std::vector<ClanBossRotation::Member> members;
    for (int i = 1; i <= 5; ++i) {
        members.push_back(fx::member(
            "m" + std::to_string(i), 150 + 7 * i,
            {skill("a1"),
             skill("a2", 3, {fx::place(fx::Target::allAllies, fx::status(fx::StatusKind::shield, 2))}),
             skill("a3", 4, {fx::effect(fx::Operation::fillTurnMeter, fx::Target::allAllies, 15)}),
             skill("a4", 4, {fx::place(fx::Target::allAllies, fx::status(fx::StatusKind::blockDebuffs, 2))}),
             skill("a5", 5, {fx::effect(fx::Operation::extendBuffs, fx::Target::allAllies, 1)})}));
    }
    ClanBossRotation::Input in = fx::input(std::move(members), 12, 190);
    in.affinity = Affinity::spirit;
    in.stunTargetID = "m1";
    return in;
}

void BM_PresetComparison900Variants(benchmark::State& state) {
    for (auto _ : state) {
        Search search{manyOptions(), {"m2"}};
        const Report report = search.compare("fingerprint", "m1", {}, int(benchSize(12, 3)));
        if (report.screenedPresets != 900) throw std::logic_error("the comparison must reach 900 variants");
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(BM_PresetComparison900Variants)->Unit(benchmark::kMillisecond)->Iterations(benchRuns(1))->Repetitions(benchRuns(3));

}  // namespace
}  // namespace raid::ClanBossPresetComparison
