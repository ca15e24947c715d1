#include "file_output.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <system_error>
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

// A failure inside the replacement names a temporary file or a folder the user never gave.
raid::UserFacingError writeFailure(const std::string& path, const std::error_code& error) {
    return raid::UserFacingError("The file " + quotedOutputPath(path) + " could not be written: " + error.message() + ".");
}

// Same file as this process's standard output: then the tool's own lines must not follow the
// document there.
bool isStandardOutput(const struct stat& target) {
    struct stat out {};
    return ::fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == target.st_dev && out.st_ino == target.st_ino;
}

// From here on the tool's lines go to standard error, so the document stays alone.
void keepStandardOutputForTheDocument() {
    std::cout.flush();
    std::cout.rdbuf(std::cerr.rdbuf());
}

// Where a chain of links ends, also when it ends at a name nothing holds yet (a new file is made
// there, as a shell's redirection makes one).
std::filesystem::path linkDestination(std::filesystem::path path, std::error_code& error) {
    for (int hops = 0; hops < 40; ++hops) {   // the kernel's own limit on a chain of links
        if (struct stat entry {}; ::lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode))
            return std::filesystem::weakly_canonical(path, error);
        std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) return path;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return path;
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
    if (path.empty()) throw raid::UserFacingError("The output path is empty: name a file to write to.");
    std::filesystem::path destination(path);
    // Only a regular file or a new name is replaced: renaming over a FIFO or a device node would
    // put a file in its place (run as root, even over /dev/null). A link is followed to what it
    // leads to, as a shell's redirection is: /dev/stdout reaches the file or pipe behind it.
    if (struct stat entry {}; ::lstat(path.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode)) {
        struct stat target = entry;
        const bool leadsSomewhere = !S_ISLNK(entry.st_mode) || ::stat(path.c_str(), &target) == 0;
        if (leadsSomewhere && takesStreamedOutput(target.st_mode)) {
            const bool standardOutput = isStandardOutput(target);
            if (standardOutput) std::cout.flush();   // whatever the tool said before stays before
            if (writeIntoStream(bytes, path, S_ISFIFO(target.st_mode))) {
                if (standardOutput) keepStandardOutputForTheDocument();
                return;
            }
        } else if (leadsSomewhere && !S_ISREG(target.st_mode)) {
            throw notWritable(path);
        }
        if (S_ISLNK(entry.st_mode)) {
            std::error_code error;
            destination = linkDestination(destination, error);
            if (error) throw writeFailure(path, error);
            // A descriptor's link (/proc/self/fd/1) to a file no longer in any folder names no
            // place a new file could take.
            struct stat resolved {};
            if (leadsSomewhere && (::stat(destination.c_str(), &resolved) != 0 || resolved.st_dev != target.st_dev ||
                                   resolved.st_ino != target.st_ino))
                throw writeFailure(path);
        }
    }
    struct stat replaced {};
    const bool standardOutput = ::stat(destination.c_str(), &replaced) == 0 && isStandardOutput(replaced);
    try {
        raid::reader::writeFileAtomically(bytes, destination,
                                          "." + destination.filename().string() + "." + raid::randomUUID() + ".tmp");
    } catch (const std::system_error& e) {   // std::filesystem::filesystem_error too
        throw writeFailure(path, e.code());
    }
    if (standardOutput) keepStandardOutputForTheDocument();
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
