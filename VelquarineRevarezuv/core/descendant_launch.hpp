// Starting a program so that it, and every process it starts, stays a descendant of this
// one: Linux's default ptrace scope (Yama 1) lets Velquarine read a game it opened this way
// with no setting changed. The program runs under velquarine-launch-helper, a child of ours
// that keeps what the program leaves behind (see its main.cpp); a thread of ours reaps the
// helper when it ends. No Qt here.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vq {

// The helper as shipped with the running program (libexec/velquarine installed, beside it in
// the build tree).
std::filesystem::path defaultLaunchHelper();

// Starts `arguments` (program first: a path, or a name looked up along `searchPath`) in
// `folder` (the current one when empty), with standard input and output on /dev/null, in a
// session of its own so that a terminal's Ctrl-C does not reach it. Returns the helper's pid
// once the program has started. Throws std::system_error with errno when the program is not
// found or cannot be started, or the helper cannot.
pid_t launchAsDescendant(const std::filesystem::path& helper, const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder, const std::string& searchPath);

}  // namespace vq
