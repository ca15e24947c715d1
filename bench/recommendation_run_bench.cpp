// A whole recommendation as the screen asks for it, on a captured roster of 300 copies drawn
// from the shipped catalogue: a Dragon run within 60 ms, an arena-offense run within 100 ms, a
// Clan Boss run within 500 ms and a three-team Hydra run within 600 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "account/account_snapshot.hpp"
#include "catalogue/champion_dataset.hpp"
#include "recommendation/captured_roster.hpp"
#include "recommendation/recommendation_engine.hpp"
#include "recommendation/recommendation_result.hpp"
#include "testing/capture_generator.hpp"

namespace raid {
namespace {

// 300 captured copies, each the generator's build on a champion drawn from the catalogue
// (some drawn twice), turned into the engine's roster as the application does.
const std::vector<Champion>& capturedRosterOf300() {
    static const std::vector<Champion> roster = [] {
        const ChampionDataset catalogue = ChampionDataset::load(VQ_RESOURCE_DIR "/champions.json");
        AccountSnapshot snapshot = testing::generateCapture({.seed = 7, .copyCount = 300, .targetBytes = 300 * 4096});
        std::uint64_t state = 0x9e3779b97f4a7c15ull;
        for (AccountChampion& copy : snapshot.champions) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            copy.championID = catalogue.champions[(state >> 33) % catalogue.champions.size()].id;
        }
        return capturedRoster(snapshot, catalogue);
    }();
    return roster;
}

void BM_Recommend(benchmark::State& state) {
    const auto content = static_cast<GameContent>(state.range(0));
    const std::vector<Champion>& roster = capturedRosterOf300();
    // The recommendation screen's engine in its default planning mode (ready now).
    const RecommendationEngine engine(ClanBossDifficulty::ultraNightmare, true, true, DungeonDifficulty::normal,
                                      ArenaStrategy::speed, EncounterContext{}, true, {});
    for (auto _ : state)
        benchmark::DoNotOptimize(
            engine.recommendWithProvenLineup(roster, content, std::nullopt, 3, {}, {}, {}, {}, std::nullopt));
    state.SetLabel(std::string(rawValue(content)) + ", " + std::to_string(roster.size()) + " copies");
}
BENCHMARK(BM_Recommend)
    ->Arg(static_cast<int>(GameContent::dragon))
    ->Arg(static_cast<int>(GameContent::arenaOffense))
    ->Arg(static_cast<int>(GameContent::clanBoss))
    ->Arg(static_cast<int>(GameContent::hydra))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace raid
