// velquarine-launch-helper: starts one program for Velquarine and stays its parent, so that
// the program and everything it starts remain Velquarine's descendants. Linux's default ptrace
// scope (Yama 1) lets a program read only its descendants' memory: a game opened this way can
// be read with no setting changed, even after the launcher that started it (Plarium Play,
// Wine's start.exe) has exited, because this helper is a child subreaper: what the program
// leaves behind is handed to it instead of to init, and it reaps all of it. It ends once
// nothing of the program is left.
//
// Usage (from Velquarine only): velquarine-launch-helper STATUS_FD FOLDER PROGRAM [ARGUMENT...]
// PROGRAM is a path; FOLDER, when not empty, is where it starts. If it cannot be started, its
// errno is written to STATUS_FD as four bytes; a start closes STATUS_FD without a byte.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    char* end = nullptr;
    const long status = std::strtol(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || status < 3 || status > 1024) return 2;
    const int statusFd = static_cast<int>(status);
    const char* folder = argv[2];

    // Nothing of Velquarine's but the status pipe goes on to the program.
    ::close_range(static_cast<unsigned>(statusFd) + 1, ~0U, 0);
    if (statusFd > 3) ::close_range(3, static_cast<unsigned>(statusFd) - 1, 0);
    ::fcntl(statusFd, F_SETFD, FD_CLOEXEC);
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        const int error = errno;
        (void)!::write(statusFd, &error, sizeof error);
        return 1;
    }

    const pid_t program = ::fork();
    if (program < 0) {
        const int error = errno;
        (void)!::write(statusFd, &error, sizeof error);
        return 1;
    }
    if (program == 0) {
        if (folder[0] == '\0' || ::chdir(folder) == 0) ::execv(argv[3], argv + 3);
        const int error = errno;
        (void)!::write(statusFd, &error, sizeof error);
        ::_exit(127);
    }
    ::close(statusFd);
    // Every process the program leaves behind becomes ours; reap them until none is left.
    for (;;) {
        if (::waitpid(-1, nullptr, 0) < 0 && errno == ECHILD) return 0;
    }
}
