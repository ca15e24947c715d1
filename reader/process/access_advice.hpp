// What a player runs when Linux refuses to let the reader read RAID: the exact command that
// gives the two reading programs the capability to read other programs, at their real paths.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace raid::reader {

// The two programs that read the game, as the command names them.
struct ReaderPrograms {
    std::optional<std::filesystem::path> velquarine;
    std::optional<std::filesystem::path> tool;  // velquarine-tool
};

// Where "velquarine" and "velquarine-tool" are, symbolic links resolved (setcap refuses a
// link): the running program itself when it is one of them, then beside it, then where the
// build tree puts the other (app/velquarine and tools/velquarine-tool), then along
// `searchPath` (a PATH value). A program found nowhere stays unknown.
ReaderPrograms findReaderPrograms(const std::filesystem::path& self, const std::string& searchPath);

// The programs as this process finds them (/proc/self/exe and $PATH).
ReaderPrograms installedReaderPrograms();

// "sudo setcap cap_sys_ptrace=ep '<velquarine>' '<velquarine-tool>'", each path quoted for
// the shell; a program that was not found is named by "$(command -v NAME)".
std::string capabilityCommand(const ReaderPrograms& programs);

// The two ways to let Velquarine read a RAID it did not start, as every sentence about refused
// access words them: "let both programs read RAID with: <the command above> (...), or let every
// program read others until the next restart with: sudo sysctl kernel.yama.ptrace_scope=0".
std::string readPermissionWays(const ReaderPrograms& programs);

}  // namespace raid::reader
