// The game's memory on Linux, read only: regions from /proc/<pid>/maps, bytes through
// process_vm_readv, many ranges in one call where several are known at once. The process is
// pinned with a pidfd while the object lives; the region list, and every reading step through
// confirmSameProcess(), is checked against it, so what a pid reused by another program would
// give is never used.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "reader/common/unique_fd.hpp"
#include "reader/process/process_memory.hpp"

namespace raid::reader {

class LinuxProcessMemory final : public ProcessMemory {
public:
    // Opens the process and proves that its memory can be read (a zero-length read would
    // succeed even where access is refused, so one real byte is read). A pid below 1 is
    // ReaderError::processAccess(EINVAL); a refusal is processAccess with errno; a process
    // that is gone, or whose start time differs from `expectedStartTime` (the pid now
    // belongs to another program), is ReaderError::gameNotRunning.
    explicit LinuxProcessMemory(pid_t pid, std::optional<std::uint64_t> expectedStartTime = std::nullopt);

    pid_t pid() const { return pid_; }

    // The mapped regions in ascending address order; ReaderError::memoryRead(ESRCH) once
    // the process has ended.
    std::vector<ProcessMemoryRegion> regions() const override;

    // Throws ReaderError::memoryRead(ESRCH) when the pinned process has ended, so what was
    // read before the check certainly came from it.
    void confirmSameProcess() const override;

protected:
    void readChecked(std::uint64_t address, std::span<std::byte> into) const override;
    void readEachChecked(std::span<const Range> ranges, std::vector<bool>& done) const override;

private:

    pid_t pid_;
    UniqueFd pidfd_;
};

}  // namespace raid::reader
