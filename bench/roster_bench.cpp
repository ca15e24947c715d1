// The Roster section, offscreen (app_bench's main sets up the application): the roster page of
// 1,000 champions listed, one search keystroke over the catalogue, the first-run roster entry's
// keystroke and tap, and the champion detail of a champion with ten captured copies opened.
#include <chrono>

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include "roster/roster_browser.hpp"
#include "roster/roster_browser_view.hpp"
#include "roster/roster_champion_detail_view.hpp"
#include "roster/roster_entry_view.hpp"
#include "roster/roster_row_list.hpp"
#include "store/synced_copies_data.hpp"
#include "testing/champion_fixtures.hpp"
#include "testing/research_fixtures.hpp"
#include "testing/store_environment.hpp"

#include "bench_runs.hpp"

namespace {

double rosterBenchSeconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The shipped catalogue grown to 1,000 champions: the later ones are copies of the first under
// ids of their own, so that a roster can own 1,000 different champions.
std::shared_ptr<const raid::ChampionDataset> thousandChampionCatalogue() {
    static const auto catalogue = [] {
        auto grown = std::make_shared<raid::ChampionDataset>(raid::testing::shippedCatalogue());
        const std::size_t shipped = grown->champions.size();
        for (std::size_t i = 0; grown->champions.size() < benchSize(1000, 100); ++i) {
            raid::Champion copy = grown->champions[i % shipped];
            copy.id += "_" + std::to_string(i);
            copy.name += " " + std::to_string(i);
            grown->champions.push_back(std::move(copy));
        }
        return std::shared_ptr<const raid::ChampionDataset>(std::move(grown));
    }();
    return catalogue;
}

// A roster owning every champion of the catalogue, with copies, ratings, locks and preferences
// spread over it.
std::unique_ptr<vq::testing::StoreEnvironment> thousandChampionRoster() {
    auto h = std::make_unique<vq::testing::StoreEnvironment>(vq::RosterStore::Options{}, thousandChampionCatalogue());
    const auto& champions = h->env.championDataset->champions;
    for (std::size_t i = 0; i < champions.size(); ++i) {
        auto row = std::make_shared<vq::OwnedChampion>(vq::OwnedChampion::make(
            champions[i].id, 6, 60, 1754000000 + double(i), i % 9 == 0,
            i % 13 == 0 ? std::vector<raid::GameContent>{raid::GameContent::hydra} : std::vector<raid::GameContent>{},
            1 + std::int64_t(i % 3), i % 5 == 0 ? vq::BuildReadiness::notRated : vq::BuildReadiness::usable));
        h->store().insert(row);
    }
    h->store().save();
    return h;
}

// Bar: the page of a 1,000-champion roster made, shown and first painted in at most 150 ms.
void BM_RosterBrowserThousandChampions(benchmark::State& state) {
    const auto h = thousandChampionRoster();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        vq::RosterBrowserView page(h->env);
        page.resize(950, 820);
        page.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(page.grab());
        state.SetIterationTime(rosterBenchSeconds(start));
        state.counters["rows"] = double(page.list()->rowCount());
        state.counters["made"] = double(page.list()->madeRows().size());
    }
}
BENCHMARK(BM_RosterBrowserThousandChampions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchRuns(10));

// Bar: one keystroke of a name search over the catalogue, the list redone and painted, in at most
// 5 ms; the roster holds 1,000 champions.
void BM_RosterSearchKeystroke(benchmark::State& state) {
    const auto h = thousandChampionRoster();
    vq::RosterBrowserView page(h->env);
    page.resize(950, 820);
    page.show();
    QApplication::processEvents();
    const QString typed[] = {QStringLiteral("k"), QStringLiteral("ka"), QStringLiteral("kae"), QStringLiteral("kael")};
    std::size_t next = 0;
    for (auto _ : state) {
        const QString text = typed[next++ % 4];
        const auto start = std::chrono::steady_clock::now();
        page.setSearchText(text);
        QApplication::processEvents();
        benchmark::DoNotOptimize(page.grab());
        state.SetIterationTime(rosterBenchSeconds(start));
    }
}
BENCHMARK(BM_RosterSearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchRuns(40));

// The same keystrokes without the page: the catalogue searched by name and the rows worked out
// against the 1,000-champion roster (the part of a keystroke the bar above is about before any
// widget is made or painted).
void BM_RosterSearchRows(benchmark::State& state) {
    const auto h = thousandChampionRoster();
    const auto owned = vq::rosterNewestFirst(h->store().fetch<vq::OwnedChampion>());
    const char* const typed[] = {"k", "ka", "kae", "kael"};
    std::size_t next = 0;
    for (auto _ : state) {
        const auto rows = vq::rosterBrowserRows(*h->env.championDataset, owned, typed[next++ % 4]);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_RosterSearchRows)->Unit(benchmark::kMicrosecond);

// The first-run roster entry on the shipped catalogue and an empty roster, shown and settled.
std::unique_ptr<vq::RosterEntryView> rosterEntryPage(vq::testing::StoreEnvironment& h) {
    auto page = std::make_unique<vq::RosterEntryView>(raid::GameContent::clanBoss, 0, 5, h.env);
    page->resize(700, 820);
    page->show();
    QApplication::processEvents();
    return page;
}

// Bar: one keystroke on the first-run roster entry, the search redone over the whole catalogue
// and the page painted, in at most 16 ms. The keystrokes go from the suggestions to a search
// matching most of the catalogue and back.
void BM_RosterEntryKeystroke(benchmark::State& state) {
    vq::testing::StoreEnvironment h;
    const auto page = rosterEntryPage(h);
    const QString typed[] = {QStringLiteral("a"), QStringLiteral("ar"), QStringLiteral("a"), QString()};
    std::size_t next = 0;
    for (auto _ : state) {
        const QString text = typed[next++ % 4];
        const auto start = std::chrono::steady_clock::now();
        page->searchField()->setText(text);
        QApplication::processEvents();
        benchmark::DoNotOptimize(page->grab());
        state.SetIterationTime(rosterBenchSeconds(start));
    }
}
BENCHMARK(BM_RosterEntryKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchRuns(40));

// Bar: one tap on a suggestion of the first-run roster entry, the champion added to (or removed
// from) roster.store, and the page painted, in at most 16 ms.
void BM_RosterEntryTap(benchmark::State& state) {
    vq::testing::StoreEnvironment h;
    const auto page = rosterEntryPage(h);
    const QWidget* first = page->findChild<vq::ChampionRow*>();
    const QString name = first ? first->objectName() : QString();
    for (auto _ : state) {
        auto* row = page->findChild<vq::ChampionRow*>(name);
        if (!row) {
            state.SkipWithError("the first suggestion's row is gone");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        row->click();
        QApplication::processEvents();
        benchmark::DoNotOptimize(page->grab());
        state.SetIterationTime(rosterBenchSeconds(start));
    }
}
BENCHMARK(BM_RosterEntryTap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchRuns(40));

// Bar: the detail of a champion with ten captured copies (nine gear items each) opened and first
// painted in at most 50 ms.
void BM_RosterDetailTenCopies(benchmark::State& state) {
    vq::testing::StoreEnvironment h;
    auto row = h.addRow("geomancer");
    row->setCopyCount(10, vq::BuildReadiness::notRated);
    std::vector<raid::SyncedCopy> copies;
    for (std::int64_t i = 0; i < 10; ++i) copies.push_back({i, vq::testing::fullyBuiltCopy(), true});
    row->syncedCopiesData = vq::encodeSyncedCopies(copies);
    row->syncAccountID = "raid:bench";
    h.store().save();
    const raid::Champion& geomancer = *h.env.championDataset->champion("geomancer");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        vq::RosterChampionDetailView detail(geomancer, row, h.env, nullptr);
        detail.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(detail.grab());
        state.SetIterationTime(rosterBenchSeconds(start));
    }
}
BENCHMARK(BM_RosterDetailTenCopies)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchRuns(20));

}  // namespace
