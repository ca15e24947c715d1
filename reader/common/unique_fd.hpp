// A file descriptor with one owner, closed exactly once.
#pragma once

#include <unistd.h>

#include <utility>

namespace raid::reader {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

    // Closes now and reports close(2)'s result (0 or -1 with errno). The descriptor is
    // given up whatever close says: on Linux it is released even when close fails, and
    // closing it again could close a file another thread has opened since.
    int close() { return fd_ < 0 ? 0 : ::close(std::exchange(fd_, -1)); }

    void reset() { (void)close(); }

private:
    int fd_ = -1;
};

}  // namespace raid::reader
