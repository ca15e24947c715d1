#include "reader/process/linux_process_memory.hpp"

#include <poll.h>
// glibc 2.36 declares pidfd_open without C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}
#include <sys/uio.h>

#include <algorithm>
#include <climits>

#include <cerrno>
#include <string>
#include <system_error>

#include "reader/process/proc_files.hpp"
#include "reader/process/proc_maps.hpp"
#include "reader/reader_error.hpp"

namespace raid::reader {

namespace {

// A maps file of the largest accepted region count with long paths stays below this.
constexpr std::size_t kMapsByteLimit = 64 * 1024 * 1024;

std::vector<ProcessMemoryRegion> readRegions(pid_t pid) {
    return parseProcMaps(readProcFile("/proc/" + std::to_string(pid) + "/maps", kMapsByteLimit));
}

[[noreturn]] void throwOpenFailure(int error) {
    if (error == ESRCH || error == ENOENT) throw ReaderError::gameNotRunning();
    throw ReaderError::processAccess(error);
}

}  // namespace

LinuxProcessMemory::LinuxProcessMemory(pid_t pid, std::optional<std::uint64_t> expectedStartTime) : pid_(pid) {
    if (pid < 1) throw ReaderError::processAccess(EINVAL);
    pidfd_ = UniqueFd(::pidfd_open(pid, 0));
    if (!pidfd_) throwOpenFailure(errno);
    if (expectedStartTime) {
        const auto startTime = processStartTime(pid);
        confirmSameProcess();
        if (startTime != expectedStartTime) throw ReaderError::gameNotRunning();
    }
    std::vector<ProcessMemoryRegion> regions;
    try {
        regions = readRegions(pid);
    } catch (const std::system_error& error) {
        throwOpenFailure(error.code().value());
    }
    // Reading is allowed or refused for the whole process; a region that cannot be read
    // for another reason (device memory, a guard page) says nothing, so try the next.
    int lastError = EFAULT;
    for (const auto& region : regions) {
        if (!region.readable) continue;
        std::byte probe{};
        iovec local{&probe, 1};
        iovec remote{reinterpret_cast<void*>(region.address), 1};
        if (::process_vm_readv(pid, &local, 1, &remote, 1, 0) == 1) {
            confirmSameProcess();
            return;
        }
        lastError = errno;
        if (lastError == EPERM || lastError == EACCES) throw ReaderError::processAccess(lastError);
        if (lastError == ESRCH) throw ReaderError::gameNotRunning();
    }
    throw ReaderError::memoryRead(lastError);
}

void LinuxProcessMemory::confirmSameProcess() const {
    pollfd entry{pidfd_.get(), POLLIN, 0};
    const int ready = ::poll(&entry, 1, 0);
    // A pidfd becomes readable when its process exits.
    if (ready != 0) throw ReaderError::memoryRead(ESRCH);
}

std::vector<ProcessMemoryRegion> LinuxProcessMemory::regions() const {
    std::vector<ProcessMemoryRegion> regions;
    try {
        regions = readRegions(pid_);
    } catch (const std::system_error& error) {
        throw ReaderError::memoryRead(error.code().value());
    }
    confirmSameProcess();
    return regions;
}

void LinuxProcessMemory::readChecked(std::uint64_t address, std::span<std::byte> into) const {
    iovec local{into.data(), into.size()};
    iovec remote{reinterpret_cast<void*>(address), into.size()};
    const ssize_t n = ::process_vm_readv(pid_, &local, 1, &remote, 1, 0);
    if (n < 0) throw ReaderError::memoryRead(errno);
    if (static_cast<std::size_t>(n) != into.size()) throw ReaderError::invalidRead();
}

void LinuxProcessMemory::readEachChecked(std::span<const Range> ranges, std::vector<bool>& done) const {
    // The kernel takes at most IOV_MAX ranges a call, and stops at the first range it cannot
    // read whole: that one is left unread and the next call starts after it.
    std::vector<iovec> local, remote;
    for (std::size_t first = 0; first < ranges.size();) {
        const std::size_t count = std::min<std::size_t>(ranges.size() - first, IOV_MAX);
        local.resize(count);
        remote.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            local[i] = {ranges[first + i].into.data(), ranges[first + i].into.size()};
            remote[i] = {reinterpret_cast<void*>(ranges[first + i].address), ranges[first + i].into.size()};
        }
        const ssize_t n = ::process_vm_readv(pid_, local.data(), count, remote.data(), count, 0);
        if (n < 0) {
            if (errno != EFAULT) return;  // a refusal or a process gone: every later range fails too
            ++first;                      // the first range is unreadable
            continue;
        }
        std::size_t left = static_cast<std::size_t>(n), i = 0;
        for (; i < count && left >= local[i].iov_len; ++i) {
            done[first + i] = true;
            left -= local[i].iov_len;
        }
        // When the call stopped early, range i was cut short or not read at all.
        first += i == count ? count : i + 1;
    }
}

}  // namespace raid::reader
