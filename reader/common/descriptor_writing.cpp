#include "reader/common/descriptor_writing.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace raid::reader {

int writeToDescriptor(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A descriptor shared with the shell may be non-blocking; its flags are the shell's
            // to keep, so the reader is waited for here instead.
            pollfd ready{.fd = fd, .events = POLLOUT, .revents = 0};
            while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {}
            continue;
        }
        if (n < 0) return errno;
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace raid::reader
