#include "core/descendant_launch.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <sstream>
#include <system_error>
#include <thread>

#include "common/resources.hpp"

extern char** environ;

namespace vq {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLaunchHelperName = "velquarine-launch-helper";
// execvp's own choice when PATH is not set.
constexpr const char* kLaunchSearchPath = "/usr/local/bin:/usr/bin:/bin";

[[noreturn]] void throwLaunchFailure(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

fs::path launchProgramPath(const std::string& program, const std::string& searchPath) {
    if (program.find('/') != std::string::npos) return program;
    std::stringstream folders(searchPath.empty() ? kLaunchSearchPath : searchPath);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    throwLaunchFailure(ENOENT, program);
}

class HelperSpawnActions {
public:
    HelperSpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~HelperSpawnActions() { posix_spawn_file_actions_destroy(&actions); }
    posix_spawn_file_actions_t actions;
};

class HelperSpawnAttributes {
public:
    HelperSpawnAttributes() { posix_spawnattr_init(&attributes); }
    ~HelperSpawnAttributes() { posix_spawnattr_destroy(&attributes); }
    posix_spawnattr_t attributes;
};

}  // namespace

fs::path defaultLaunchHelper() { return raid::helperProgram(kLaunchHelperName); }

pid_t launchAsDescendant(const fs::path& helper, const std::vector<std::string>& arguments, const fs::path& folder,
                         const std::string& searchPath) {
    if (arguments.empty()) throwLaunchFailure(EINVAL, "no program");
    const fs::path program = launchProgramPath(arguments.front(), searchPath);
    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0) throwLaunchFailure(errno, "pipe");
    // The helper's end of the status pipe, the first descriptor after the standard three
    // (a duplicate onto itself would keep its close-on-exec flag).
    const int helperStatus = status[1] == 3 ? 4 : 3;
    std::vector<std::string> words{helper.string(), std::to_string(helperStatus), folder.string(), program.string()};
    words.insert(words.end(), arguments.begin() + 1, arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    HelperSpawnActions files;
    posix_spawn_file_actions_addopen(&files.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files.actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files.actions, status[1], helperStatus);
    // Default signal handling and none blocked, whatever this program's threads changed; a
    // session of its own, away from the terminal Velquarine may have been started from.
    HelperSpawnAttributes spawn;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&spawn.attributes, &none);
    posix_spawnattr_setsigdefault(&spawn.attributes, &all);
    posix_spawnattr_setflags(&spawn.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &files.actions, &spawn.attributes, argv.data(), environ);
    ::close(status[1]);
    if (spawned != 0) {
        ::close(status[0]);
        throwLaunchFailure(spawned, helper.string());
    }
    int error = 0;
    ssize_t got = 0;
    do got = ::read(status[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    ::close(status[0]);
    if (got != 0) {
        // The program did not start; the helper ends at once, having nothing left to keep.
        ::waitpid(pid, nullptr, 0);
        throwLaunchFailure(got == sizeof error ? error : EIO, words[3]);
    }
    // The helper lives as long as the game: reap it whenever that is, without holding anyone.
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return pid;
}

}  // namespace vq
