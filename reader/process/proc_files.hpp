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

}  // namespace raid::reader
