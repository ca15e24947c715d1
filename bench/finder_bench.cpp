// The Find section and the champion profile, offscreen (app_bench's main sets up the
// application): a finder query over the whole shipped catalogue, the result list of 200
// champions laid out, and a captured champion's profile sheet opened.
#include <chrono>

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include "champions/champion_profile_view.hpp"
#include "finder/finder_result_card.hpp"
#include "finder/finder_search.hpp"
#include "store/synced_copies_data.hpp"
#include "testing/champion_fixtures.hpp"
#include "testing/research_fixtures.hpp"
#include "testing/store_environment.hpp"

#include "bench_runs.hpp"

namespace {

double finderBenchSeconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Three abilities, any of them on an enemy, and two refinements: a search as the player builds it.
vq::FinderSearch threeAbilitiesTwoRefinements() {
    vq::FinderSearch search;
    search.scope = vq::FinderScope::all;
    search.query.effects = {raid::EffectKind::decreaseDef, raid::EffectKind::weaken, raid::EffectKind::decreaseSpeed};
    search.query.effectTarget = raid::ChampionFinderTarget::enemies;
    search.query.effectMatchMode = raid::ChampionFinderMatchMode::any;
    search.query.rarities = {raid::Rarity::epic, raid::Rarity::legendary};
    return search;
}

// Bar: at most 2 ms over the whole catalogue.
void BM_FinderQueryWholeCatalogue(benchmark::State& state) {
    const raid::ChampionDataset& catalogue = raid::testing::shippedCatalogue();
    const vq::FinderSearch search = threeAbilitiesTwoRefinements();
    std::size_t found = 0;
    for (auto _ : state) {
        const vq::FinderResults results(search, catalogue, {});
        found = results.size();
        benchmark::DoNotOptimize(results.list().data());
    }
    state.counters["results"] = double(found);
}
BENCHMARK(BM_FinderQueryWholeCatalogue)->Unit(benchmark::kMicrosecond);

// Bar: the list of 200 results laid out in a scroll area of the page's size in at most 50 ms.
void BM_FinderResultListLayout(benchmark::State& state) {
    vq::FinderSearch search;
    search.scope = vq::FinderScope::all;
    search.query.effects = {raid::EffectKind::decreaseDef, raid::EffectKind::stun, raid::EffectKind::heal,
                            raid::EffectKind::increaseAtk, raid::EffectKind::poison};
    search.query.effectMatchMode = raid::ChampionFinderMatchMode::any;
    const vq::FinderResults results(search, raid::testing::shippedCatalogue(), {});
    if (results.size() < 200) {
        state.SkipWithError("fewer than 200 results");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QScrollArea scroll;
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* list = new vq::FinderResultList({}, {});
        column->addWidget(list);
        scroll.setWidget(content);
        scroll.setWidgetResizable(true);
        scroll.resize(950, 800);
        std::vector<vq::FinderResultList::Entry> entries;
        for (std::size_t i = 0; i < 200; ++i) entries.push_back({&results.list()[i], i % 7 == 0});
        list->setEntries(std::move(entries));
        scroll.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(list->madeCards().size());
        state.SetIterationTime(finderBenchSeconds(start));
    }
}
BENCHMARK(BM_FinderResultListLayout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchRuns(20));

// Bar: the profile of a champion with two captured copies (nine gear items each), on the
// roster, opened and first painted in at most 50 ms.
void BM_ProfileSheetOpen(benchmark::State& state) {
    vq::testing::StoreEnvironment h;
    auto row = h.addRow("geomancer");
    row->setCopyCount(2, vq::BuildReadiness::notRated);
    row->syncedCopiesData =
        vq::encodeSyncedCopies({{0, vq::testing::fullyBuiltCopy(), true}, {1, vq::testing::fullyBuiltCopy(), true}});
    h.store().save();
    const raid::Champion& geomancer = *h.env.championDataset->champion("geomancer");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        vq::ChampionProfileView profile(geomancer, std::nullopt, h.env, nullptr);
        profile.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(profile.grab());
        state.SetIterationTime(finderBenchSeconds(start));
    }
}
BENCHMARK(BM_ProfileSheetOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchRuns(20));

}  // namespace
