// Reading a whole file that someone else names (an argument, a picked screenshot, the watched
// capture). The open never blocks, so a FIFO or a device cannot hang it; the open descriptor is
// judged, so a link cannot lead elsewhere between a check by name and the read; and only a
// regular file is read, as far as its size and never more than one byte past the caller's limit.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "common/user_facing_error.hpp"
#include "reader/common/unique_fd.hpp"

namespace raid::reader {

// what() is the sentence to show; it names the file.
class FileReadError : public UserFacingError {
public:
    enum class Kind {
        missing,      // nothing at the path (or a folder on the way is missing)
        notRegular,   // a folder, FIFO, device or socket
        failed,       // no permission, an I/O error
    };
    FileReadError(Kind kind, std::string sentence) : UserFacingError(std::move(sentence)), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

class RegularFile {
public:
    // Opens for reading without blocking and without taking a controlling terminal, then reads
    // block as usual. Throws FileReadError.
    static RegularFile open(const std::filesystem::path& path);

    // As fstat saw it when the file was opened.
    const struct stat& status() const { return status_; }

    // Reads from the start into `bytes` (resized to what was read): the size fstat saw and one
    // byte more, so growth shows; a file that grew is read on to `limit` + 1 bytes at most. More
    // than `limit` bytes back means too large, for the caller to refuse. Throws FileReadError.
    void readUpTo(std::string& bytes, std::size_t limit);

private:
    RegularFile(UniqueFd fd, const struct stat& status, std::filesystem::path path)
        : fd_(std::move(fd)), status_(status), path_(std::move(path)) {}
    UniqueFd fd_;
    struct stat status_ {};
    std::filesystem::path path_;
};

// The file's bytes, at most `limit` + 1 of them (more than `limit`: too large). Throws FileReadError.
std::string readRegularFileUpTo(const std::filesystem::path& path, std::size_t limit);

}  // namespace raid::reader
