// Small reads of the kernel's per-process files under /proc.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace raid::reader {

// The whole file, read with read(2) up to `limit` bytes. A failure to open or read throws
// std::system_error with errno; a longer file fails with ReaderError::invalidRead.
std::string readProcFile(const std::filesystem::path& path, std::size_t limit);

// The process's start time in clock ticks since boot (field 22 of /proc/<pid>/stat): with
// the pid it names one process for the life of the machine. Nothing when the process is
// gone or the file cannot be read.
std::optional<std::uint64_t> processStartTime(pid_t pid, const std::filesystem::path& procRoot = "/proc");

// The start time field of a /proc/<pid>/stat text; nothing when it is malformed.
std::optional<std::uint64_t> startTimeOfStat(const std::string& statText);

// What a look over every process needs of one: its start time and its command name (the
// name /proc/<pid>/comm gives), both from the one stat file.
struct ProcessStat {
    std::uint64_t startTime = 0;
    std::string name;
};

// Nothing when the process is gone or its stat file cannot be read or is malformed.
std::optional<ProcessStat> processStat(pid_t pid, const std::filesystem::path& procRoot = "/proc");

// The command name and start time of a /proc/<pid>/stat text; nothing when it is malformed.
std::optional<ProcessStat> parseProcessStat(const std::string& statText);

}  // namespace raid::reader
