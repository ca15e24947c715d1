#include "tcp_sync_connector.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "sync_error.hpp"

namespace vqsync {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

[[noreturn]] void failWithErrno(const char* what, int error = errno) {
    throw std::system_error(error, std::generic_category(), what);
}

// Wakes every wait of one exchange when its stop token is triggered.
class StopSignal {
public:
    explicit StopSignal(std::stop_token stop)
        : event_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), stop_(std::move(stop)), callback_(stop_, [this] {
              const std::uint64_t one = 1;
              [[maybe_unused]] const auto written = ::write(event_.get(), &one, sizeof one);
          }) {
        if (event_.get() < 0) failWithErrno("eventfd");
    }
    bool requested() const { return stop_.stop_requested(); }
    const std::stop_token& token() const { return stop_; }
    int fd() const { return event_.get(); }

private:
    FileDescriptor event_;
    std::stop_token stop_;
    std::stop_callback<std::function<void()>> callback_;
};

// Waits until `socket` is ready for `events`; throws at the deadline or when stopped.
void waitFor(int socket, short events, std::chrono::steady_clock::time_point deadline, const StopSignal& stop) {
    for (;;) {
        if (stop.requested()) throw SyncCancelled();
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) throw SyncError::timeout();
        pollfd fds[2] = {{socket, events, 0}, {stop.fd(), POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(std::min<std::int64_t>(left.count(), 60000)));
        if (ready < 0 && errno != EINTR) failWithErrno("poll");
        if (ready > 0 && fds[1].revents != 0) throw SyncCancelled();
        if (ready > 0 && fds[0].revents != 0) return;
    }
}

using MacAddresses = std::unique_ptr<addrinfo, decltype(&freeaddrinfo)>;

// One name lookup, shared by the thread that asks the resolver and the exchange that waits
// for it. getaddrinfo cannot be interrupted: an exchange that stops waiting leaves the
// lookup to end on its own, and whichever side is last frees what it found.
struct MacNameLookup {
    std::mutex lock;
    std::condition_variable changed;
    bool finished = false;
    bool abandoned = false;
    int error = 0;
    addrinfo* found = nullptr;
};

// The addresses of `host` for `port`, found within the deadline and given up at once when the
// exchange stops. Address literals are read without a lookup.
MacAddresses resolveMacHost(const std::string& host, std::uint16_t port, std::chrono::steady_clock::time_point deadline,
                    const StopSignal& stop) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_NUMERICHOST;
    const std::string service = std::to_string(port);
    addrinfo* found = nullptr;
    // "localhost" is this computer's loopback by definition, so it is read as one rather than
    // looked up: a system without a hosts file (a minimal Debian root) cannot look it up.
    const std::string literal = host == "localhost" ? std::string("127.0.0.1") : host;
    if (getaddrinfo(literal.c_str(), service.c_str(), &hints, &found) == 0) return MacAddresses(found, freeaddrinfo);

    auto lookup = std::make_shared<MacNameLookup>();
    hints.ai_flags = AI_NUMERICSERV;
    std::thread([lookup, host, service, hints] {
        addrinfo* result = nullptr;
        const int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &result);
        const std::lock_guard guard(lookup->lock);
        if (lookup->abandoned) {
            if (error == 0) freeaddrinfo(result);
            return;
        }
        lookup->finished = true;
        lookup->error = error;
        lookup->found = error == 0 ? result : nullptr;
        lookup->changed.notify_all();
    }).detach();

    // Registered before the lock is taken and dropped after it is released: the callback
    // takes the lock itself, and may run at once or on the thread that stops the exchange.
    const std::stop_callback wake(stop.token(), [&lookup] {
        const std::lock_guard inner(lookup->lock);
        lookup->changed.notify_all();
    });
    std::unique_lock guard(lookup->lock);
    lookup->changed.wait_until(guard, deadline, [&] { return lookup->finished || stop.requested(); });
    if (!lookup->finished) {
        lookup->abandoned = true;
        if (stop.requested()) throw SyncCancelled();
        throw SyncError::timeout();
    }
    if (lookup->error != 0)
        throw std::system_error(std::make_error_code(std::errc::host_unreachable),
                                "Could not find " + host + ": " + gai_strerror(lookup->error));
    return MacAddresses(std::exchange(lookup->found, nullptr), freeaddrinfo);
}

class TcpLink : public SyncLink {
public:
    TcpLink(FileDescriptor socket, std::chrono::steady_clock::time_point deadline, std::unique_ptr<StopSignal> stop)
        : socket_(std::move(socket)), deadline_(deadline), stop_(std::move(stop)) {}

    void send(std::string_view bytes) override {
        while (!bytes.empty()) {
            waitFor(socket_.get(), POLLOUT, deadline_, *stop_);
            const ssize_t sent = ::send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent < 0) {
                if (errno == EAGAIN || errno == EINTR) continue;
                failWithErrno("send");
            }
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
    }

    bool receive(std::string& buffer, std::size_t limit) override {
        for (;;) {
            waitFor(socket_.get(), POLLIN, deadline_, *stop_);
            const std::size_t old = buffer.size();
            buffer.resize(old + limit);
            const ssize_t n = ::recv(socket_.get(), buffer.data() + old, limit, 0);
            buffer.resize(old + (n > 0 ? static_cast<std::size_t>(n) : 0));
            if (n > 0) return true;
            if (n == 0) return false;
            if (errno != EAGAIN && errno != EINTR) failWithErrno("recv");
        }
    }

private:
    FileDescriptor socket_;
    std::chrono::steady_clock::time_point deadline_;
    std::unique_ptr<StopSignal> stop_;
};

}  // namespace

std::unique_ptr<SyncLink> TcpSyncConnector::connect(const std::string& host, std::uint16_t port,
                                                    std::chrono::steady_clock::time_point deadline,
                                                    std::stop_token stop) {
    auto signal = std::make_unique<StopSignal>(std::move(stop));
    if (signal->requested()) throw SyncCancelled();

    const MacAddresses addresses = resolveMacHost(host, port, deadline, *signal);

    int lastError = EHOSTUNREACH;
    for (const addrinfo* address = addresses.get(); address != nullptr; address = address->ai_next) {
        FileDescriptor socket(::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                       address->ai_protocol));
        if (socket.get() < 0) {
            lastError = errno;
            continue;
        }
        if (::connect(socket.get(), address->ai_addr, address->ai_addrlen) != 0) {
            if (errno != EINPROGRESS) {
                lastError = errno;
                continue;
            }
            waitFor(socket.get(), POLLOUT, deadline, *signal);
            int error = 0;
            socklen_t length = sizeof error;
            if (getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
            if (error != 0) {
                lastError = error;
                continue;
            }
        }
        return std::make_unique<TcpLink>(std::move(socket), deadline, std::move(signal));
    }
    failWithErrno(("Could not connect to " + host).c_str(), lastError);
}

}  // namespace vqsync
