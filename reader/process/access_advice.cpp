#include "reader/process/access_advice.hpp"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <system_error>

namespace raid::reader {

namespace fs = std::filesystem;

namespace {

constexpr const char* kReaderApplicationName = "velquarine";
constexpr const char* kReaderToolName = "velquarine-tool";

std::optional<fs::path> readerProgramAt(const fs::path& candidate) {
    std::error_code error;
    const fs::path real = fs::canonical(candidate, error);
    if (error || !fs::is_regular_file(real, error) || ::access(real.c_str(), X_OK) != 0) return std::nullopt;
    return real;
}

std::optional<fs::path> readerProgramOnPath(const std::string& searchPath, const char* name) {
    std::stringstream folders(searchPath);
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && fs::path(folder).is_absolute())
            if (auto found = readerProgramAt(fs::path(folder) / name)) return found;
    return std::nullopt;
}

// A program named `name`: beside `self`, at `buildTreeSibling` (relative to self's folder), or
// on the search path.
std::optional<fs::path> findReaderProgram(const fs::path& self, const char* name, const fs::path& buildTreeSibling,
                                    const std::string& searchPath) {
    if (self.filename() == name) return readerProgramAt(self);
    if (auto beside = readerProgramAt(self.parent_path() / name)) return beside;
    if (auto inBuildTree = readerProgramAt(self.parent_path() / buildTreeSibling)) return inBuildTree;
    return readerProgramOnPath(searchPath, name);
}

// One word for a POSIX shell: single quotes, a quote inside written as '\''.
std::string shellQuotedPath(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string capabilityCommandWord(const std::optional<fs::path>& program, const char* name) {
    return program ? shellQuotedPath(program->string()) : "\"$(command -v " + std::string(name) + ")\"";
}

}  // namespace

ReaderPrograms findReaderPrograms(const fs::path& self, const std::string& searchPath) {
    // The build tree keeps build/<type>/VelquarineRevarezuv/app/velquarine and
    // build/<type>/tools/velquarine-tool.
    return {findReaderProgram(self, kReaderApplicationName, fs::path("..") / "VelquarineRevarezuv" / "app" / kReaderApplicationName,
                        searchPath),
            findReaderProgram(self, kReaderToolName, fs::path("..") / ".." / "tools" / kReaderToolName, searchPath)};
}

ReaderPrograms installedReaderPrograms() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    const char* searchPath = std::getenv("PATH");
    return findReaderPrograms(error ? fs::path() : self, searchPath != nullptr ? searchPath : "");
}

std::string capabilityCommand(const ReaderPrograms& programs) {
    return "sudo setcap cap_sys_ptrace=ep " + capabilityCommandWord(programs.velquarine, kReaderApplicationName) + " " +
           capabilityCommandWord(programs.tool, kReaderToolName);
}

std::string readPermissionWays(const ReaderPrograms& programs) {
    return "let both programs read RAID with: " + capabilityCommand(programs) +
           " (again after every rebuild or update, which removes the capability), or let every program read others "
           "until the next restart with: sudo sysctl kernel.yama.ptrace_scope=0";
}

}  // namespace raid::reader
