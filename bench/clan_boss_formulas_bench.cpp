// Speed of loading the Clan Boss damage formula table.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "clanboss/clan_boss_formulas.hpp"

namespace {

// Target: 50 ms to read and decode the shipped table.
void BM_FormulaTableLoad(benchmark::State& state) {
    const std::filesystem::path file = std::filesystem::path(VQ_RESOURCE_DIR) / "clan_boss_formulas.json";
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    for (auto _ : state) {
        auto table = raid::ClanBossFormulas::load(file);
        if (!table) state.SkipWithError("the shipped formula table does not load");
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_FormulaTableLoad)->Unit(benchmark::kMillisecond);

// The same bar on a table where every one of `range` champions has four complete skills with
// two hit groups, a shield, notes and rules: what a fully covered roster of the game would ship.
std::string fullTable(int champions) {
    std::string text = R"({"format": "velquarine_clan_boss_formulas", "schemaVersion": 1, "gameVersion": "bench", "champions": {)";
    for (int c = 0; c < champions; ++c) {
        const std::string type = std::to_string(1000 + c * 10);
        text += (c ? ",\n" : "\n") + std::string("\"champion_") + std::to_string(c) + "\": {\"skillIDs\": [" + type + "1, " +
                type + "2, " + type + "3], \"passiveIDs\": [" + type + "4], \"skills\": {";
        for (int s = 1; s <= 4; ++s)
            text += (s > 1 ? ", " : "") + std::string("\"") + type + std::to_string(s) +
                    R"(": {"hits": [{"attack": 3.4, "targetMaxHP": 0.02, "count": 2}, {"defense": 1.25}], "destroyDefense": 0.05,
                    "lifesteal": 0.1, "shield": {"stat": "maxHP", "multiplier": 0.15}, "removeBuffChance": 0.5,
                    "notes": ["A conditional part of the damage is not modelled."]})";
        text += R"(}, "rules": {"aoeDamageTakenMultiplier": 0.85, "critShield": {"action": "a2", "maxHPPerCriticalHit": 0.05}}})";
    }
    return text + "}}";
}

void BM_FormulaTableLoadFull(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("vq_bench_clan_boss_formulas_" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(file, std::ios::binary);
        out << fullTable(static_cast<int>(state.range(0)));
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    for (auto _ : state) {
        auto table = raid::ClanBossFormulas::load(file);
        if (!table) state.SkipWithError("the synthetic formula table does not load");
        benchmark::DoNotOptimize(table);
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_FormulaTableLoadFull)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
