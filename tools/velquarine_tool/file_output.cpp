#include "file_output.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "common/user_facing_error.hpp"
#include "common/uuid.hpp"
#include "reader/common/unique_fd.hpp"
#include "reader/readers/atomic_file_writer.hpp"

namespace vqtool {

namespace {

// Output that goes on as it is written instead of being kept: a pipe, a terminal, /dev/null.
bool takesStreamedOutput(mode_t mode) { return S_ISFIFO(mode) || S_ISCHR(mode); }

std::string quotedOutputPath(const std::string& path) { return "\"" + path + "\""; }

raid::UserFacingError notWritable(const std::string& path) {
    return raid::UserFacingError("The path " + quotedOutputPath(path) +
                                 " is not a file, a pipe or a character device: nothing was written to it.");
}

raid::UserFacingError writeFailure(const std::string& path) {
    return raid::UserFacingError("The file " + quotedOutputPath(path) + " could not be written.");
}

// Writes into the pipe or device at `path`. False when a regular file is found there after all
// (put in its place since it was looked at), for the caller to replace as any file.
bool writeIntoStream(std::string_view bytes, const std::string& path, bool pipe) {
    // Opening a pipe's writing end without O_NONBLOCK waits for a reader, for ever if none comes.
    raid::reader::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        if (pipe && errno == ENXIO)
            throw raid::UserFacingError("No program is reading the pipe " + quotedOutputPath(path) +
                                        ": nothing was written to it.");
        throw writeFailure(path);
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) throw writeFailure(path);
    if (S_ISREG(opened.st_mode)) return false;
    if (!takesStreamedOutput(opened.st_mode)) throw notWritable(path);
    // A reader that is slow to take the bytes is waited for, as by any program writing to it.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) throw writeFailure(path);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd.get(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw writeFailure(path);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (fd.close() != 0) throw writeFailure(path);
    return true;
}

}  // namespace

void writeFileReplacing(std::string_view bytes, const std::string& path) {
    // Only a regular file or a new name is replaced: renaming over a FIFO or a device node would
    // put a file in its place (run as root, even over /dev/null). A link is judged by what it
    // leads to only where that is a pipe or device (/dev/stdout); any other link is replaced.
    if (struct stat entry {}; ::lstat(path.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode)) {
        const bool link = S_ISLNK(entry.st_mode);
        struct stat target = entry;
        if ((!link || ::stat(path.c_str(), &target) == 0) && takesStreamedOutput(target.st_mode)) {
            if (writeIntoStream(bytes, path, S_ISFIFO(target.st_mode))) return;
        } else if (!link) {
            throw notWritable(path);
        }
    }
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
