// A program that a test runs as a process of its own, as a player or another program would:
// started at once, its output caught in files, waited for or killed at a moment the test picks.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace raid::testing {

class ChildProcess {
public:
    // Starts `program` with `args`; `environment` holds NAME=VALUE entries put before this
    // process's own (so they win). Standard output and error go to fresh files in
    // `outputFolder`. Throws std::runtime_error when the program cannot be started.
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& environment, const std::filesystem::path& outputFolder);
    // A child still running is killed (SIGKILL) and reaped.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Waits for the end: the exit code, or 128 plus the number of the signal that ended it.
    int wait();
    // Sends the signal; wait() then reaps the child.
    void kill(int signal);
    std::string out() const;
    std::string err() const;

private:
    pid_t pid_ = -1;
    int status_ = -1;   // the exit code once reaped
    std::filesystem::path out_, err_;
};

struct ProcessRun {
    int exit = -1;
    std::string out, err;
};

// Runs the program to its end.
ProcessRun runProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment, const std::filesystem::path& outputFolder);

}  // namespace raid::testing
