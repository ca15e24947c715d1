// The game reader's hot paths at the sizes of the real game: a 64 MiB metadata file read
// from the page cache and parsed (about 100,000 types), a maps file of 5,000 regions, the
// class search through process_vm_readv, and a full capture of a 1,000-champion account.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "reader/class_search.hpp"
#include "reader/il2cpp/il2cpp_metadata.hpp"
#include "reader/il2cpp/il2cpp_runtime.hpp"
#include "reader/process/installed_raid_game.hpp"
#include "reader/process/linux_process_memory.hpp"
#include "reader/live_reader.hpp"
#include "reader/reader_error.hpp"
#include "reader/testing/fake_account.hpp"
#include "reader/testing/reader_fixtures.hpp"
#include "reader/testing/watched_connection.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "reader/testing/fake_game.hpp"
#include "reader/testing/fake_raid_process.hpp"
#include "reader/testing/metadata_writer.hpp"
#include "testing/testing.hpp"

#include "bench_runs.hpp"

namespace {

using namespace raid::reader;

constexpr std::uint64_t kMiB = 1048576;
constexpr std::uint64_t kMetadataSize = benchSize(64, 4) * kMiB;
constexpr std::uint32_t kMetadataTypes = benchSize(100000, 5000);

// About 100,000 types in 500 namespaces, each with a few fields; every tenth an
// enumeration whose members carry literal values. Padded to exactly 64 MiB.
const std::vector<std::uint8_t>& largeMetadata() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<fake::MetadataType> types;
        types.reserve(kMetadataTypes);
        for (std::uint32_t i = 0; i < kMetadataTypes; ++i) {
            fake::MetadataType type{"Game.Module" + std::to_string(i % 500), "Type" + std::to_string(i), i, 0, {}};
            if (i % 10 == 0) {
                for (int member = 0; member < 6; ++member)
                    type.fields.emplace_back("Member" + std::to_string(member), i,
                                             fake::compressedInt32(member * 1000 - 2500));
            } else {
                type.fields = {{"Id", 8}, {"Name", 14}, {"_items", 29}};
            }
            types.push_back(std::move(type));
        }
        const std::uint64_t unpadded = fake::writeMetadata(types).bytes.size();
        if (unpadded > kMetadataSize) throw std::logic_error("metadata over 64 MiB before padding");
        return fake::writeMetadata(types, {.paddingBytes = kMetadataSize - unpadded}).bytes;
    }();
    return bytes;
}

// The file in a temporary folder, already in the page cache.
struct CachedMetadataFile {
    CachedMetadataFile() {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(largeMetadata().data()), static_cast<std::streamsize>(largeMetadata().size()));
        benchmark::DoNotOptimize(InstalledRaidGame::readMetadataFile(path));
    }
    raid::testing::TemporaryDirectory folder;
    std::filesystem::path path = folder / "global-metadata.dat";
};

// The first capture's read: into memory the process never had.
void BM_ReadMetadataFileFromPageCache(benchmark::State& state) {
    const CachedMetadataFile file;
    for (auto _ : state) benchmark::DoNotOptimize(InstalledRaidGame::readMetadataFile(file.path));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMetadataSize));
}
BENCHMARK(BM_ReadMetadataFileFromPageCache)->Unit(benchmark::kMillisecond);

// Every later capture's read: into the buffer of the capture before.
void BM_ReadMetadataFileFromPageCacheIntoTheLastBuffer(benchmark::State& state) {
    const CachedMetadataFile file;
    std::vector<std::uint8_t> bytes = InstalledRaidGame::readMetadataFile(file.path);
    for (auto _ : state) {
        bytes = InstalledRaidGame::readMetadataFile(file.path, std::move(bytes));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMetadataSize));
}
BENCHMARK(BM_ReadMetadataFileFromPageCacheIntoTheLastBuffer)->Unit(benchmark::kMillisecond);

void BM_ParseMetadata(benchmark::State& state) {
    std::optional<IL2CPPMetadata> parsed;
    for (auto _ : state) {
        // The parser keeps the file it is given; the copy and the last parse's release are
        // not timed.
        state.PauseTiming();
        parsed.reset();
        std::vector<std::uint8_t> bytes = largeMetadata();
        state.ResumeTiming();
        parsed.emplace(std::move(bytes));
    }
    state.counters["types"] = static_cast<double>(parsed->types().size());
}
BENCHMARK(BM_ParseMetadata)->Unit(benchmark::kMillisecond);

// 5,000 mappings of this process, half of a file with spaces in its path, half anonymous,
// a page apart so the kernel lists each on its own.
void BM_ProcMapsOf5000Regions(benchmark::State& state) {
    raid::testing::TemporaryDirectory folder;
    const auto path = folder / "RAID Shadow Legends.app" / "global-metadata.dat";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(4096, 'm');
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    constexpr std::size_t kPage = 4096, kMappings = benchSize(5000, 500);
    // Room for them, given back before they are placed in it one page apart.
    char* area = static_cast<char*>(::mmap(nullptr, 2 * kPage * kMappings, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ::munmap(area, 2 * kPage * kMappings);
    for (std::size_t i = 0; i < kMappings; ++i) {
        char* at = area + 2 * kPage * i;
        void* mapped = i % 2 == 0 ? ::mmap(at, kPage, PROT_READ, MAP_PRIVATE | MAP_FIXED_NOREPLACE, fd, 0)
                                  : ::mmap(at, kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (mapped != at) {
            ::close(fd);
            state.SkipWithError("could not place the mappings");
            return;
        }
    }
    ::close(fd);
    const LinuxProcessMemory memory(::getpid());
    std::size_t regions = 0;
    for (auto _ : state) {
        const auto listed = memory.regions();
        regions = listed.size();
        benchmark::DoNotOptimize(listed.data());
    }
    state.counters["regions"] = static_cast<double>(regions);
    ::munmap(area, 2 * kPage * kMappings);
}
BENCHMARK(BM_ProcMapsOf5000Regions)->Unit(benchmark::kMillisecond);

// The fake game with 256 MiB of heap in which the class is nowhere: the search reads every
// byte of every read-write region of the process before it gives up.
void BM_ClassSearchThroughProcessVmReadv(benchmark::State& state) {
    raid::testing::TemporaryDirectory folder;
    fake::FakeGame game;
    game.defineMetadataType("Client.Model.AppModel", {});
    game.addFillerSegment(0x3f4000000000, 256 * kMiB, 0x5A);
    const fake::FakeImage image = game.build();
    fake::FakeRaidProcess fakeRaid(image, folder.path());
    const LinuxProcessMemory memory(fakeRaid.pid());
    const auto regions = memory.regions();
    std::uint64_t scanned = 0;
    for (const auto& region : regions)
        if (region.readable && region.writable && !region.executable) scanned += region.size;
    IL2CPPRuntime runtime(memory, std::make_shared<IL2CPPMetadata>(image.metadata), fake::kMetadataBase);
    for (auto _ : state) {
        try {
            findClass("Client.Model.AppModel", runtime, regions);
            state.SkipWithError("found a class that has no record");
        } catch (const ReaderError&) {
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * scanned));
}
BENCHMARK(BM_ClassSearchThroughProcessVmReadv)->Unit(benchmark::kMillisecond);

// 1,000 champions, each with nine artifacts of four substats, a relic, four skills and
// fifteen masteries, and 100,000 localisation texts.
constexpr std::size_t kLargeAccountChampions = benchSize(1000, 20);
const fake::FakeImage& largeAccountImage() {
    static const fake::FakeImage image =
        fake::buildAccount(fake::largeAccount(kLargeAccountChampions, benchSize(100000, 2000))).game.build();
    return image;
}

raid::ChampionDataset largeAccountCatalogue() {
    raid::ChampionDataset catalogue;
    catalogue.champions = raid::testing::syntheticChampions(50);
    return catalogue;
}

// What the live loop does every 15 seconds once the game's classes are known: the metadata
// read into the last capture's buffer, the memory regions, and the whole account twice.
void BM_CaptureAccountInProcess(benchmark::State& state) {
    auto connection = std::make_shared<fake::FakeGameConnection>(largeAccountImage());
    RaidLiveReader reader(fake::readerOptions(connection, largeAccountCatalogue()));
    reader.captureAccount();
    connection->memory().resetReadCount();
    for (auto _ : state) benchmark::DoNotOptimize(reader.captureAccount());
    state.counters["reads_per_hero"] =
        static_cast<double>(connection->memory().readCount()) / static_cast<double>(state.iterations()) /
        static_cast<double>(kLargeAccountChampions);
}
BENCHMARK(BM_CaptureAccountInProcess)->Unit(benchmark::kMillisecond);

// The same through fake_raid: discovery in /proc, the metadata file, process_vm_readv.
// Bar: at most 2 s for the whole capture. Run it through reader/testing/run_with_private_pids.sh
// so that another test run's fake game cannot be found instead.
void BM_CaptureAccountThroughFakeRaid(benchmark::State& state) {
    raid::testing::TemporaryDirectory folder;
    fake::FakeRaidProcess fakeRaid(largeAccountImage(), folder.path());
    auto connection = std::make_shared<fake::WatchedConnection>();
    RaidLiveReader reader(fake::readerOptions(connection, largeAccountCatalogue()));
    try {
        reader.captureAccount();
    } catch (const ReaderError& error) {
        state.SkipWithError(error.what());  // another game or fake on the machine, for instance
        return;
    }
    connection->reads = 0;
    for (auto _ : state) benchmark::DoNotOptimize(reader.captureAccount());
    state.counters["reads_per_hero"] =
        static_cast<double>(connection->reads) / static_cast<double>(state.iterations()) /
        static_cast<double>(kLargeAccountChampions);
}
BENCHMARK(BM_CaptureAccountThroughFakeRaid)->Unit(benchmark::kMillisecond);

// The first capture of a game process: the account and artifact classes searched for too.
void BM_FirstCaptureThroughFakeRaid(benchmark::State& state) {
    raid::testing::TemporaryDirectory folder;
    fake::FakeRaidProcess fakeRaid(largeAccountImage(), folder.path());
    for (auto _ : state) {
        RaidLiveReader reader(fake::readerOptions(std::make_shared<fake::WatchedConnection>(), largeAccountCatalogue()));
        try {
            benchmark::DoNotOptimize(reader.captureAccount());
        } catch (const ReaderError& error) {
            state.SkipWithError(error.what());
            return;
        }
    }
}
BENCHMARK(BM_FirstCaptureThroughFakeRaid)->Unit(benchmark::kMillisecond);

}  // namespace
