// velquarine-tool scan-roster as a whole process on one screenshot: start-up, reading and
// decoding the file, the grid check, loading the references, the scan and the report. A phone
// page (2400 × 1080, the 11 × 5 grid) and a tablet page (2560 × 1600, 13 × 8), each as a
// JPEG, five runs each (read the medians; pin the bench to one core with taskset, which the
// process inherits). Targets: 0.4 s wall, 60 MiB peak resident memory (peak_MiB, the largest of
// a repetition's runs as /usr/bin/time reports it); user_s and system_s are the process's CPU
// times. Without /usr/bin/time only the wall time is reported.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>

#include "bench_runs.hpp"
#include "rosterscan/roster_scan_reference.hpp"
#include "testing/roster_page_maker.hpp"
#include "testing/roster_screenshot_maker.hpp"
#include "testing/testing.hpp"

extern char** environ;

namespace {

const std::map<std::string, raid::RgbaImage>& portraits() {
    static const auto art = [] {
        if (const auto folder = raid::testing::raidDataFolder()) {
            std::ifstream in(std::filesystem::path(VQ_RESOURCE_DIR) / "roster_scan_references.json", std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            return raid::testing::loadReferencePortraits(*folder / "images" / "avatar",
                                                         raid::RosterScanReferenceDatabase::decodeFile(text));
        }
        return raid::testing::syntheticPortraits(60);
    }();
    return art;
}

void BM_ScanRosterProcess(benchmark::State& state) {
    const auto& art = portraits();
    const std::int64_t width = state.range(0), height = state.range(1);
    std::vector<std::optional<std::string>> roster;
    for (auto it = art.begin(); roster.size() < 13 * 10; ++it) roster.push_back(it == art.end() ? std::nullopt : std::optional(it->first));
    raid::testing::TemporaryDirectory folder;
    const std::string page = (folder / "page.jpg").string();
    const auto bytes = raid::testing::drawRosterScreenshot(roster, art, {.width = width, .height = height, .seed = 5, .jpegQuality = 85}).file();
    std::ofstream(page, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    ::setenv("VELQUARINE_RESOURCES", VQ_RESOURCE_DIR, 1);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    // The tool runs under /usr/bin/time, whose report is the process's own: a child spawned
    // from this one would count this process's memory, pictures and all, in its peak.
    const std::string timeProgram = "/usr/bin/time", report = (folder / "time.txt").string();
    const bool timed = ::access(timeProgram.c_str(), X_OK) == 0;
    std::vector<std::string> words = {VQ_TOOL, "scan-roster", page};
    if (timed) words.insert(words.begin(), {timeProgram, "-f", "%M %U %S", "-o", report});
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<double> peaks;
    double user = 0, system = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("scan-roster did not scan the page");
            break;
        }
        if (!timed) continue;
        double kib = 0, u = 0, s = 0;
        std::ifstream(report) >> kib >> u >> s;
        peaks.push_back(kib / 1024);
        user += u, system += s;
    }
    posix_spawn_file_actions_destroy(&quiet);
    if (!peaks.empty()) {
        const double runs = static_cast<double>(peaks.size());
        state.counters["peak_MiB"] = *std::max_element(peaks.begin(), peaks.end());
        state.counters["user_s"] = user / runs;
        state.counters["system_s"] = system / runs;
    }
}
BENCHMARK(BM_ScanRosterProcess)
    ->Args({2400, 1080})
    ->Args({2560, 1600})
    ->Iterations(1)
    ->Repetitions(benchRuns(5))
    ->ReportAggregatesOnly(benchRuns(5) > 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
