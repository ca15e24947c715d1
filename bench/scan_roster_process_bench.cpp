// velquarine-tool scan-roster as a whole process on one 2560 × 1600 screenshot: start-up,
// reading and decoding the file, the grid check, loading the references, the scan and the
// report. Target: 0.3 s.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>

#include "rosterscan/roster_scan_reference.hpp"
#include "testing/roster_page_maker.hpp"
#include "testing/roster_screenshot_maker.hpp"
#include "testing/testing.hpp"

extern char** environ;

namespace {

void BM_ScanRosterProcess(benchmark::State& state) {
    std::map<std::string, raid::RgbaImage> art;
    if (const auto folder = raid::testing::raidDataFolder()) {
        std::ifstream in(std::filesystem::path(VQ_RESOURCE_DIR) / "roster_scan_references.json", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        art = raid::testing::loadReferencePortraits(*folder / "images" / "avatar", raid::RosterScanReferenceDatabase::decodeFile(text));
    } else {
        art = raid::testing::syntheticPortraits(60);
    }
    std::vector<std::optional<std::string>> roster;
    for (auto it = art.begin(); roster.size() < 13 * 10; ++it) roster.push_back(it == art.end() ? std::nullopt : std::optional(it->first));
    raid::testing::TemporaryDirectory folder;
    const std::string page = (folder / "page.jpg").string();
    const auto bytes = raid::testing::drawRosterScreenshot(roster, art, {.width = 2560, .height = 1600, .seed = 5, .jpegQuality = 85}).file();
    std::ofstream(page, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    ::setenv("VELQUARINE_RESOURCES", VQ_RESOURCE_DIR, 1);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    std::string tool = VQ_TOOL, command = "scan-roster";
    char* argv[] = {tool.data(), command.data(), const_cast<char*>(page.c_str()), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, tool.c_str(), &quiet, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("scan-roster did not scan the page");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
}
BENCHMARK(BM_ScanRosterProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
