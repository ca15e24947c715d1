#include "reader/process/linux_process_memory.hpp"

#include <poll.h>
// glibc 2.36 declares pidfd_open without C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}
#include <sys/uio.h>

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
        requireAlive();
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
            requireAlive();
            return;
        }
        lastError = errno;
        if (lastError == EPERM || lastError == EACCES) throw ReaderError::processAccess(lastError);
        if (lastError == ESRCH) throw ReaderError::gameNotRunning();
    }
    throw ReaderError::memoryRead(lastError);
}

void LinuxProcessMemory::requireAlive() const {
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
    requireAlive();
    return regions;
}

void LinuxProcessMemory::readChecked(std::uint64_t address, std::span<std::byte> into) const {
    iovec local{into.data(), into.size()};
    iovec remote{reinterpret_cast<void*>(address), into.size()};
    const ssize_t n = ::process_vm_readv(pid_, &local, 1, &remote, 1, 0);
    if (n < 0) throw ReaderError::memoryRead(errno);
    requireAlive();
    if (static_cast<std::size_t>(n) != into.size()) throw ReaderError::invalidRead();
}

}  // namespace raid::reader
