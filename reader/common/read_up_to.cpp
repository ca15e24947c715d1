/*
 * Fills a buffer with repeated read(2) calls until it is full or the file ends, retrying reads
 * that a signal interrupted.
 */
#include "reader/common/read_up_to.hpp"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace raid::reader {

std::size_t readUpTo(int fd, void* into, std::size_t count, const std::filesystem::path& path) {
    auto* bytes = static_cast<char*>(into);
    std::size_t used = 0;
    while (used < count) {
        const ssize_t n = ::read(fd, bytes + used, count - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), path.string());
        }
        // A zero return is end of file, so a short file gives fewer bytes without an error.
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    return used;
}

}  // namespace raid::reader
