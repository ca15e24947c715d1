// The roster store: captures imported into a store on disk, and synced-build cache hits.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "account/account_coding.hpp"
#include "store/capture_importer.hpp"
#include "store/roster_store.hpp"
#include "store/sqlite_connection.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/capture_generator.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/testing.hpp"

#include "bench_runs.hpp"

namespace {

constexpr double kNow = 1754000000;

raid::ChampionDataset catalogue(std::size_t champions) {
    raid::ChampionDataset dataset;
    dataset.champions = raid::testing::syntheticChampions(static_cast<int>(champions));
    return dataset;
}

// Two captures of the same copies (same instance ids, same champions) whose contents all
// differ: importing one after the other rewrites every copy of every row.
struct Captures {
    raid::AccountSnapshot first, second;
};

Captures captures(std::size_t copies, std::size_t champions, std::size_t targetBytes) {
    Captures c{raid::testing::generateCapture({.seed = 1, .copyCount = copies, .targetBytes = targetBytes, .capturedAt = kNow}),
               raid::testing::generateCapture({.seed = 2, .copyCount = copies, .targetBytes = targetBytes, .capturedAt = kNow})};
    for (auto* snapshot : {&c.first, &c.second}) {
        snapshot->accountID = c.first.accountID;
        snapshot->accountName = c.first.accountName;
        for (std::size_t i = 0; i < copies; ++i) snapshot->champions[i].championID = "champion_" + std::to_string(i % champions);
    }
    return c;
}

// A store that already holds the first capture.
struct ImportedStore {
    raid::testing::TemporaryDirectory folder{"vq-bench"};
    std::unique_ptr<vq::RosterStore> store = vq::RosterStore::openInFolder(folder.path());
    raid::ChampionDataset dataset;
    double clock = kNow;

    ImportedStore(raid::AccountSnapshot& capture, std::size_t champions) : dataset(catalogue(champions)) {
        next(capture);
    }
    // Imports the capture as a newer revision of itself.
    bool next(raid::AccountSnapshot& capture) {
        clock += 1;
        capture.capturedAt = clock;
        capture.revision = "rev-" + std::to_string(static_cast<long long>(clock));
        return vq::importCapturedRoster(capture, *store, dataset, true, clock + 1);
    }
};

void reportSize(benchmark::State& state, const raid::AccountSnapshot& capture) {
    state.counters["captureBytes"] = static_cast<double>(raid::testing::encodedCaptureSize(capture));
}

// Bar: 300 copies into 300 rows, 20 ms when nothing changed.
void BM_ImportUnchanged(benchmark::State& state) {
    const auto copies = static_cast<std::size_t>(state.range(0));
    Captures c = captures(copies, copies, 0);
    ImportedStore s(c.first, copies);
    for (auto _ : state) benchmark::DoNotOptimize(s.next(c.first));
    reportSize(state, c.first);
}
BENCHMARK(BM_ImportUnchanged)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bar: 300 copies into 300 rows, 100 ms when everything changed.
void BM_ImportAllChanged(benchmark::State& state) {
    const auto copies = static_cast<std::size_t>(state.range(0));
    Captures c = captures(copies, copies, 0);
    ImportedStore s(c.first, copies);
    bool second = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.next(second ? c.second : c.first));
        second = !second;
    }
    reportSize(state, c.first);
}
BENCHMARK(BM_ImportAllChanged)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bar: a 10,000-copy capture (as large as a capture may be) into 1,000 rows, 250 ms.
void BM_ImportLargeCapture(benchmark::State& state) {
    Captures c = captures(benchSize(10000, 300), benchSize(1000, 100), benchSize(raid::kAccountCaptureSizeLimit, 300 * 4096));
    ImportedStore s(c.first, benchSize(1000, 100));
    bool second = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.next(second ? c.second : c.first));
        second = !second;
    }
    reportSize(state, c.first);
}
BENCHMARK(BM_ImportLargeCapture)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bar: the application taking in another program's import of a 10,000-copy capture into
// 1,000 rows (every row changed), as its 2-second store check does on the GUI thread, 50 ms.
void BM_RefreshAfterAnotherProgramsImport(benchmark::State& state) {
    Captures c = captures(benchSize(10000, 300), benchSize(1000, 100), benchSize(raid::kAccountCaptureSizeLimit, 300 * 4096));
    ImportedStore s(c.first, benchSize(1000, 100));
    const auto application = vq::RosterStore::openInFolder(s.folder.path());
    bool second = true;
    for (auto _ : state) {
        state.PauseTiming();
        s.next(second ? c.second : c.first);
        second = !second;
        state.ResumeTiming();
        benchmark::DoNotOptimize(application->refresh());
    }
}
BENCHMARK(BM_RefreshAfterAnotherProgramsImport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bar: opening a store that holds a 10,000-copy capture in 1,000 rows, as the window does at
// start, 50 ms. Captured copies are decoded when a screen asks for them, not here.
void BM_OpenLargeStore(benchmark::State& state) {
    Captures c = captures(benchSize(10000, 300), benchSize(1000, 100), benchSize(raid::kAccountCaptureSizeLimit, 300 * 4096));
    ImportedStore s(c.first, benchSize(1000, 100));
    for (auto _ : state) benchmark::DoNotOptimize(vq::RosterStore::openInFolder(s.folder.path()));
}
BENCHMARK(BM_OpenLargeStore)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bar: opening a 50-champion store one of whose rows holds 200 MB of captured copies and
// another a 200 MB rating, as the window does at start, 500 ms: neither value is loaded (SQLite
// still walks the rating's overflow pages to reach the columns after it).
void BM_OpenStoreWithHugeColumns(benchmark::State& state) {
    Captures c = captures(50, 50, 0);
    ImportedStore s(c.first, 50);
    const std::size_t bytes = benchSize(200000000, 20000000);
    vq::sqlite::Connection::open(s.folder / "roster.store", 1000)
        .execute(("UPDATE OwnedChampion SET syncedCopiesData = zeroblob(" + std::to_string(bytes) +
                  ") WHERE rowid = 1; UPDATE OwnedChampion SET readinessRawValue = replace(hex(zeroblob(" +
                  std::to_string(bytes / 2) + ")), '0', 'x') WHERE rowid = 2;")
                     .c_str());
    for (auto _ : state) benchmark::DoNotOptimize(vq::RosterStore::openInFolder(s.folder.path()));
}
BENCHMARK(BM_OpenStoreWithHugeColumns)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bar: the same with values of another kind than their columns', as a file edited by hand may
// hold them: 200 MB of text (a NUL at its second byte) as captured copies, and 200 MB of text as
// a rank, 2 s. Neither is loaded; SQLite walks the rank's overflow pages to reach every column
// after it, once for the row and once for each column read by a query or handle of its own.
void BM_OpenStoreWithHugeValuesOfAnotherKind(benchmark::State& state) {
    Captures c = captures(50, 50, 0);
    ImportedStore s(c.first, 50);
    const std::size_t bytes = benchSize(200000000, 20000000);
    const auto file = s.folder / "roster.store";
    std::string schema;
    {
        auto db = vq::sqlite::Connection::open(file, 1000);
        auto query = db.prepare("SELECT sql FROM sqlite_schema WHERE name = 'OwnedChampion'");
        query.step();
        schema = query.columnText(0);
    }
    // The table's types lifted for the edit, then put back.
    const auto setSchema = [&](const std::string& sql) {
        auto db = vq::sqlite::Connection::open(file, 1000);
        db.execute("PRAGMA writable_schema = ON");
        db.prepare("UPDATE sqlite_schema SET sql = ?1 WHERE name = 'OwnedChampion'").bindText(1, sql).step();
    };
    std::string lifted = schema;
    for (const std::string word : {" TEXT", " INTEGER", " REAL", " BLOB", " NOT NULL", " STRICT"})
        for (std::size_t at; (at = lifted.find(word)) != std::string::npos;) lifted.erase(at, word.size());
    setSchema(lifted);
    vq::sqlite::Connection::open(file, 1000)
        .execute(("UPDATE OwnedChampion SET syncedCopiesData = CAST(X'5B00' || zeroblob(" + std::to_string(bytes - 2) +
                  ") AS TEXT) WHERE rowid = 1; UPDATE OwnedChampion SET rank = replace(hex(zeroblob(" +
                  std::to_string(bytes / 2) + ")), '0', 'x') WHERE rowid = 2;")
                     .c_str());
    setSchema(schema);
    for (auto _ : state) benchmark::DoNotOptimize(vq::RosterStore::openInFolder(s.folder.path()));
}
BENCHMARK(BM_OpenStoreWithHugeValuesOfAnotherKind)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bar: asking every one of 1,000 rows for its synced builds, all cached, 1 ms.
void BM_SyncedBuildCacheHits(benchmark::State& state) {
    Captures c = captures(benchSize(1000, 100), benchSize(1000, 100), 0);
    ImportedStore s(c.first, benchSize(1000, 100));
    const auto rows = s.store->fetch<vq::OwnedChampion>();
    for (const auto& row : rows) benchmark::DoNotOptimize(row->syncedBuilds());
    for (auto _ : state)
        for (const auto& row : rows) benchmark::DoNotOptimize(row->isSyncedCopyPresent(0));
}
BENCHMARK(BM_SyncedBuildCacheHits)->Unit(benchmark::kMicrosecond);

}  // namespace
