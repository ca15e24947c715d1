#include "file_output.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "common/uuid.hpp"
#include "reader/readers/atomic_file_writer.hpp"

namespace vqtool {

void writeFileReplacing(const std::string& bytes, const std::string& path) {
    const std::filesystem::path destination(path);
    raid::reader::writeFileAtomically(bytes, destination,
                                      "." + destination.filename().string() + "." + raid::randomUUID() + ".tmp");
}

FileChangeLock::FileChangeLock(const std::string& path) {
    const std::filesystem::path file(path);
    const std::filesystem::path lock = file.parent_path() / ("." + file.filename().string() + ".lock");
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ >= 0) {
        int status = 0;
        do status = ::flock(fd_, LOCK_EX);
        while (status != 0 && errno == EINTR);
        if (status == 0) return;
        ::close(fd_);
    }
    throw std::runtime_error("The file " + path + " could not be locked for changing.");
}

FileChangeLock::~FileChangeLock() { ::close(fd_); }   // releases the lock

}  // namespace vqtool
