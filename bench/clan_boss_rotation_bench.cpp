// The Clan Boss turn model: a timing run of 200 boss turns with its events must stay within
// 5 ms; the input check of an input with every list at its limit within 1 ms.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "clanboss/rotation_coding.hpp"
#include "clanboss/rotation_simulation.hpp"
#include "testing/rotation_fixtures.hpp"
#include "testing/testing.hpp"

namespace raid::ClanBossRotation {
namespace {

// The sample team of the README, played for 200 boss turns.
Input sampleFor200BossTurns() {
    std::ifstream file(testing::sourceDir() + "/samples/clan_boss_rotation.json");
    std::stringstream text;
    text << file.rdbuf();
    Input input = decodeInput(json::parse(text.str()).object());
    input.bossTurns = 200;
    for (std::int64_t t = 8; t <= 200; t += 3) (*input.magicAccuracyDropTargetsByBossTurn)[t] = {"copy-104"};
    return input;
}

void BM_RotationTimingRun200BossTurns(benchmark::State& state) {
    const Input input = sampleFor200BossTurns();
    const Report check = simulate(input);
    if (!check.horizonReached) throw std::logic_error("the sample must reach 200 boss turns");
    state.counters["events"] = static_cast<double>(check.events.size());
    for (auto _ : state) benchmark::DoNotOptimize(simulate(input));
}
BENCHMARK(BM_RotationTimingRun200BossTurns)->Unit(benchmark::kMillisecond);

void BM_RotationInputCheckAtLimits(benchmark::State& state) {
    const Input input = testing::rotation::inputAtLimits();
    for (auto _ : state) input.validate();
}
BENCHMARK(BM_RotationInputCheckAtLimits)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace raid::ClanBossRotation
