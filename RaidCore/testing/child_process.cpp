/*
 * Starts a program with posix_spawn, sending its standard output and error into two files named
 * from this process's id and a per-process counter, then lets a test wait for it, signal it and
 * read those files back. The object holds the child's pid and its status. status_ stays negative
 * until wait() has run; kill() and the destructor check it so that a reaped pid is never
 * signalled. runProcess makes the calls in the order they need: construct, wait, then read both
 * files once the child has ended.
 */
#include "testing/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace raid::testing {

namespace {

std::string childOutput(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& environment, const std::filesystem::path& outputFolder) {
    // The counter and the pid together keep file names distinct. Two children of one process
    // differ by the counter (child-4242-0, child-4242-1), and test processes running side by side
    // differ by the pid.
    static std::atomic<int> children{0};
    const std::string name = "child-" + std::to_string(::getpid()) + "-" + std::to_string(children++);
    out_ = outputFolder / (name + ".out");
    err_ = outputFolder / (name + ".err");

    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    // argv and envp point into the strings of words and variables, so those vectors must stay
    // alive and unresized until posix_spawn returns. Each list ends with the null pointer that
    // exec expects.
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // The given NAME=VALUE entries come first, followed by every entry of this process's
    // environment.
    std::vector<std::string> variables(environment);
    for (char** e = environ; *e != nullptr; ++e) variables.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 are opened in the child only: created if needed, emptied, and readable
    // by the owner only.
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // posix_spawn does not search PATH, so program must name the file itself. It returns an error
    // number rather than setting errno.
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("could not start " + program.string());
}

ChildProcess::~ChildProcess() {
    // Already reaped: there is nothing to kill or collect.
    if (status_ >= 0) return;
    kill(SIGKILL);
    wait();
}

int ChildProcess::wait() {
    if (status_ >= 0) return status_;
    int status = 0;
    // Retried only while a signal interrupts the wait.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // For example, exit(3) gives 3, and a child ended by SIGKILL (9) gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
}

void ChildProcess::kill(int signal) {
    if (status_ < 0) ::kill(pid_, signal);
}

std::string ChildProcess::out() const { return childOutput(out_); }

std::string ChildProcess::err() const { return childOutput(err_); }

ProcessRun runProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment, const std::filesystem::path& outputFolder) {
    ChildProcess child(program, args, environment, outputFolder);
    ProcessRun run;
    // Waiting first means both files are complete when they are read.
    run.exit = child.wait();
    run.out = child.out();
    run.err = child.err();
    return run;
}

}  // namespace raid::testing
