// The application core's hot paths: the capture-file watch's check of an unchanged file and
// of a file rewritten with content already seen, and the game-running check over a process
// table of 500 processes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

#include "account/account_coding.hpp"
#include "core/mac_capture_file_monitor.hpp"
#include "core/mac_game_launcher.hpp"
#include "testing/capture_generator.hpp"
#include "testing/testing.hpp"

namespace {

namespace fs = std::filesystem;

// A capture file of 4 MiB, and a monitor that has read it once.
struct WatchedFile {
    raid::testing::TemporaryDirectory folder;
    fs::path file = folder / "account.json";
    vq::MacCaptureFileMonitor monitor{[] { return raid::currentCaptureTime(); }};

    WatchedFile() {
        raid::testing::CaptureGeneratorOptions options;
        options.copyCount = 2000;
        options.targetBytes = raid::kAccountCaptureSizeLimit;   // exactly 4 MiB
        std::ofstream(file, std::ios::binary) << raid::AccountCoding::encode(raid::testing::generateCapture(options));
        if (!monitor.read(file)) throw std::runtime_error("the generated capture was not read");
    }
};

void BM_UnchangedCaptureFile(benchmark::State& state) {
    WatchedFile watched;
    for (auto _ : state) benchmark::DoNotOptimize(watched.monitor.read(watched.file));
}
BENCHMARK(BM_UnchangedCaptureFile)->Unit(benchmark::kMicrosecond);

// Each pass finds a new modification time, so the file is read and hashed but not decoded.
void BM_ChangedCaptureFileSeenContent(benchmark::State& state) {
    WatchedFile watched;
    std::int64_t nanoseconds = 0;
    state.counters["bytes"] = static_cast<double>(fs::file_size(watched.file));
    for (auto _ : state) {
        state.PauseTiming();
        const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, ++nanoseconds}};
        ::utimensat(AT_FDCWD, watched.file.c_str(), times, 0);
        state.ResumeTiming();
        if (watched.monitor.read(watched.file)) state.SkipWithError("decoded content it had seen");
    }
}
BENCHMARK(BM_ChangedCaptureFileSeenContent)->Unit(benchmark::kMillisecond);

// 500 processes as /proc shows them to the finder: a start time, an executable, a name.
struct ProcessTable {
    raid::testing::TemporaryDirectory root;
    ProcessTable() {
        for (int pid = 1000; pid < 1500; ++pid) {
            const fs::path process = root / std::to_string(pid);
            fs::create_directories(process);
            std::ofstream(process / "stat") << pid << " (bash) S 1 1 1 0 -1 4194560 100 0 0 0 0 0 0 0 20 0 1 0 "
                                            << 5000 + pid << " 1000 100 18446744073709551615 0 0 0 0 0 0 0 0 0 0 0 0 17 0\n";
            std::ofstream(process / "comm") << "bash\n";
            fs::create_symlink("/usr/bin/bash", process / "exe");
        }
    }
};

void BM_GameRunningCheck500Processes(benchmark::State& state) {
    ProcessTable table;
    const vq::MacGameLauncher launcher(vq::MacGameLauncher::Options{table.root.path(), raid::processEnvironment});
    for (auto _ : state) benchmark::DoNotOptimize(launcher.isRAIDRunning());
}
BENCHMARK(BM_GameRunningCheck500Processes)->Unit(benchmark::kMillisecond);

// For reference: this machine's own process table, whatever its size.
void BM_GameRunningCheckThisMachine(benchmark::State& state) {
    const vq::MacGameLauncher launcher;
    for (auto _ : state) benchmark::DoNotOptimize(launcher.isRAIDRunning());
}
BENCHMARK(BM_GameRunningCheckThisMachine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
