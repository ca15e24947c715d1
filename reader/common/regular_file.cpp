/*
 * Opens a named file without blocking and checks, through fstat on the open descriptor, that it is
 * a regular file. It then switches the descriptor back to blocking reads. readUpTo reads from the
 * start, sized by that fstat and capped at the caller's limit plus one byte. Open and read
 * failures become FileReadError with a sentence that names the file.
 */
#include "reader/common/regular_file.hpp"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "reader/common/read_up_to.hpp"

namespace raid::reader {

namespace {

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

FileReadError readFailure(const std::filesystem::path& path) {
    return FileReadError(FileReadError::Kind::failed, "The file " + quoted(path) + " could not be read.");
}

}  // namespace

RegularFile RegularFile::open(const std::filesystem::path& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd) {
        // errno is judged before the message strings are built, since building them could change
        // it.
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        throw FileReadError(missing ? FileReadError::Kind::missing : FileReadError::Kind::failed,
                            "The file " + quoted(path) + " could not be opened.");
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) throw readFailure(path);
    if (!S_ISREG(status.st_mode))
        throw FileReadError(FileReadError::Kind::notRegular,
                            "The file " + quoted(path) + " is not a regular file: folders, pipes and devices are not read.");
    // A regular file reads the same either way; blocking reads keep read(2)'s usual meaning.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) throw readFailure(path);
    return RegularFile(std::move(fd), status, path);
}

void RegularFile::readUpTo(std::string& bytes, std::size_t limit) {
    // A negative size from fstat counts as zero.
    const auto seen = static_cast<std::size_t>(std::max<off_t>(status_.st_size, 0));
    if (::lseek(fd_.get(), 0, SEEK_SET) != 0) throw readFailure(path_);
    try {
        // The buffer is one byte past the smaller of size and limit: with size 10 and limit 100 it
        // holds 11, and getting all 11 back shows the file grew.
        bytes.resize(std::min(seen, limit) + 1);
        std::size_t used = raid::reader::readUpTo(fd_.get(), bytes.data(), bytes.size(), path_);
        // Growth within the limit reads on to limit + 1 bytes at most. For example, with size 10
        // and limit 100, 11 bytes back lead to a second read filling up to 101.
        if (used > seen && used <= limit) {
            bytes.resize(limit + 1);
            used += raid::reader::readUpTo(fd_.get(), bytes.data() + used, bytes.size() - used, path_);
        }
        bytes.resize(used);
    } catch (const std::system_error&) {
        // A failure from the lower readUpTo becomes the same sentence as any other read failure.
        throw readFailure(path_);
    }
}

std::string readRegularFileUpTo(const std::filesystem::path& path, std::size_t limit) {
    RegularFile file = RegularFile::open(path);
    std::string bytes;
    file.readUpTo(bytes, limit);
    return bytes;
}

}  // namespace raid::reader
