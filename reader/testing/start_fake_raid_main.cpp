// start-fake-raid: writes the fake game's files (the bundle with its Info.plist and metadata,
// the fake_raid program, its memory image) into a folder and starts it as the running game,
// with the sample account the tests read. Velquarine's live reading and velquarine-tool's
// reader commands then find it as they would find RAID. It runs until Ctrl-C or SIGTERM,
// then ends the fake; a folder it made itself is removed again.
// Usage: start-fake-raid [FOLDER]; --help or -h prints it and starts nothing.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "reader/common/standard_output.hpp"
#include "reader/testing/fake_raid_process.hpp"
#include "reader/testing/reader_fixtures.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    raid::reader::StandardOutput output;
    if (const auto answered = raid::reader::answerHelp(output, argc, argv, "usage: start-fake-raid [FOLDER]\n"))
        return *answered;
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: start-fake-raid [FOLDER]\n");
        return 2;
    }
    fs::path folder;
    bool made = false;
    if (argc == 2) {
        folder = fs::absolute(argv[1]);
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) {
            std::fprintf(stderr, "start-fake-raid: %s: %s\n", folder.c_str(), error.message().c_str());
            return 1;
        }
    } else {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velquarine-fake-raid-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("start-fake-raid: mkdtemp");
            return 1;
        }
        folder = pattern;
        made = true;
    }

    int status = 0;
    try {
        const raid::reader::fake::Account account = raid::reader::fake::sampleAccount();
        const raid::reader::fake::SampleGame game(account);
        raid::reader::fake::FakeRaidProcess raid(game.image, folder);
        // Blocked only now, so the fake itself still ends on the terminal's Ctrl-C.
        sigset_t stopping;
        sigemptyset(&stopping);
        sigaddset(&stopping, SIGINT);
        sigaddset(&stopping, SIGTERM);
        sigaddset(&stopping, SIGHUP);
        pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
        std::printf("start-fake-raid: the fake RAID runs as process %d from %s\n", static_cast<int>(raid.pid()),
                    raid.executablePath().c_str());
        std::printf("start-fake-raid: open Account & Sync in Velquarine and choose Start reading RAID account "
                    "(account \"%s\"). Stop with Ctrl-C.\n",
                    account.name.c_str());
        // The lines tell where the running game is; a fake that no one was told of is stopped at once.
        if (const auto failure = output.finish()) {
            std::fprintf(stderr, "%s\n", failure->c_str());
            status = 1;
        } else {
            int received = 0;
            sigwait(&stopping, &received);
        }
        raid.stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "start-fake-raid: %s\n", e.what());
        status = 1;
    }
    if (made) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    if (status != 0) return status;
    std::printf("start-fake-raid: stopped\n");
    if (const auto failure = output.finish()) {
        std::fprintf(stderr, "%s\n", failure->c_str());
        return 1;
    }
    return 0;
}
