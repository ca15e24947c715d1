#include "file_output.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <system_error>
#include <stdexcept>

#include "common/user_facing_error.hpp"
#include "common/uuid.hpp"
#include "reader/common/descriptor_writing.hpp"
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

// A failure inside the replacement names a temporary file or a folder the user never gave: the
// sentence names the path given, with the system's reason.
raid::UserFacingError writeFailure(const std::string& path, const std::error_code& error) {
    return raid::UserFacingError("The file " + quotedOutputPath(path) + " could not be written: " + error.message() + ".");
}

raid::UserFacingError writeFailure(const std::string& path, int error) {
    return writeFailure(path, std::error_code(error, std::generic_category()));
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

std::optional<std::set<int>>& startingDescriptors() {
    static std::optional<std::set<int>> descriptors;
    return descriptors;
}

// This process's folder of descriptors as the kernel names it, followed through /proc/self and
// /proc/thread-self: "/proc/PID/fd", or "/proc/PID/task/TID/fd" of one of its threads, which
// share the descriptors.
bool isOwnDescriptorFolder(const std::filesystem::path& folder) {
    std::error_code error;
    const std::string real = std::filesystem::canonical(folder, error).string();
    if (error) return false;
    const std::string own = "/proc/" + std::to_string(::getpid());
    if (real == own + "/fd") return true;
    const std::string task = own + "/task/";
    if (!real.starts_with(task) || !real.ends_with("/fd")) return false;
    const std::string_view thread(real.data() + task.size(), real.size() - task.size() - 3);
    return !thread.empty() && thread.find_first_not_of("0123456789") == std::string_view::npos;
}

// The descriptor a path names when it is one of this process's own: /dev/stdout, /dev/fd/N,
// /proc/self/fd/N, or a link that leads to one. The links are followed by their text up to the
// descriptor's name and no further: what a descriptor's own entry leads to ("pipe:[…]", a file's
// name, "… (deleted)") is no path to write to. Another process's descriptors are entries like any
// other.
std::optional<int> ownDescriptorNamedBy(std::filesystem::path path) {
    for (int hops = 0; hops <= 40; ++hops) {   // the kernel's own limit on a chain of links
        const std::string name = path.filename().string();
        int fd = -1;
        const auto [end, parsed] = std::from_chars(name.data(), name.data() + name.size(), fd);
        if (parsed == std::errc() && name == std::to_string(fd) && fd >= 0 &&
            isOwnDescriptorFolder(path.has_parent_path() ? path.parent_path() : "."))
            return fd;
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) return std::nullopt;
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) return std::nullopt;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::nullopt;
}

// Into a descriptor this process holds, as a shell's `>&N` writes: at its own position, after
// whatever was written through it before, so that the lines around the document keep their
// order. Opening the file again (what following /proc/self/fd/N does) would start a second
// position at the file's beginning, and replacing the file behind it would drop those lines.
void writeIntoDescriptor(std::string_view bytes, int fd, const std::string& path) {
    // One the tool opened itself (a store, a catalogue, the game's memory) is no place the user
    // gave: to them it is a number nothing was open on.
    if (const auto& given = startingDescriptors(); given && !given->contains(fd)) throw writeFailure(path, EBADF);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) throw writeFailure(path, errno);
    if ((flags & O_ACCMODE) == O_RDONLY) throw writeFailure(path, EBADF);   // as a write to it would fail
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) throw writeFailure(path, errno);
    const bool standardOutput = fd == STDOUT_FILENO || isStandardOutput(opened);
    std::cout.flush();   // whatever the tool said before stays before
    if (const int error = raid::reader::writeToDescriptor(fd, bytes)) throw writeFailure(path, error);
    if (standardOutput) keepStandardOutputForTheDocument();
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
        throw writeFailure(path, errno);
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) throw writeFailure(path, errno);
    if (S_ISREG(opened.st_mode)) return false;
    if (!takesStreamedOutput(opened.st_mode)) throw notWritable(path);
    // A reader that is slow to take the bytes is waited for, as by any program writing to it.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) throw writeFailure(path, errno);
    if (const int error = raid::reader::writeToDescriptor(fd.get(), bytes)) throw writeFailure(path, error);
    if (fd.close() != 0) throw writeFailure(path, errno);
    return true;
}

}  // namespace

void noteStartingDescriptors() {
    std::set<int> open;
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(folder)) {
            int fd = -1;
            const std::string_view name = entry->d_name;
            if (std::from_chars(name.data(), name.data() + name.size(), fd).ec == std::errc() && fd != ::dirfd(folder))
                open.insert(fd);
        }
        ::closedir(folder);
        startingDescriptors() = std::move(open);
    }
}

void writeFileReplacing(std::string_view bytes, const std::string& path) {
    if (path.empty()) throw raid::UserFacingError("The output path is empty: name a file to write to.");
    // A stream (a descriptor, pipe or terminal) goes on after the document: it ends its last line
    // there, as the tool's own printing does, so that what a script writes next starts a line of
    // its own. A file holds the document's bytes alone.
    const std::string streamed = bytes.empty() || bytes.back() == '\n' ? std::string(bytes) : std::string(bytes) + '\n';
    if (const std::optional<int> fd = ownDescriptorNamedBy(path)) return writeIntoDescriptor(streamed, *fd, path);
    std::filesystem::path destination(path);
    // Only a regular file or a new name is replaced: renaming over a FIFO or a device node would
    // put a file in its place (run as root, even over /dev/null). Any other link is followed to
    // what it leads to, as a shell's redirection is.
    if (struct stat entry {}; ::lstat(path.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode)) {
        struct stat target = entry;
        const bool leadsSomewhere = !S_ISLNK(entry.st_mode) || ::stat(path.c_str(), &target) == 0;
        if (leadsSomewhere && takesStreamedOutput(target.st_mode)) {
            const bool standardOutput = isStandardOutput(target);
            if (standardOutput) std::cout.flush();   // whatever the tool said before stays before
            if (writeIntoStream(streamed, path, S_ISFIFO(target.st_mode))) {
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
            // Another process's descriptor (/proc/PID/fd/1) of a file no longer in any folder
            // names no place a new file could take.
            struct stat resolved {};
            if (leadsSomewhere && (::stat(destination.c_str(), &resolved) != 0 || resolved.st_dev != target.st_dev ||
                                   resolved.st_ino != target.st_ino))
                throw writeFailure(path, ENOENT);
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
