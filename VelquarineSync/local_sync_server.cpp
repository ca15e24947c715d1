#include "local_sync_server.hpp"

#include <asio.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "accept_policy.hpp"
#include "account/account_coding.hpp"
#include "base64.hpp"
#include "sync_protocol.hpp"

namespace vqsync {

namespace {

using asio::ip::tcp;

// One receive takes at most one byte more than the request buffer holds, so a single
// receive can show that a peer sent too much.
constexpr std::size_t kReceiveChunk = kRequestLineLimit + 1;

Bytes addressBytes(const asio::ip::address& address) {
    if (address.is_v4()) {
        const auto bytes = address.to_v4().to_bytes();
        return Bytes(bytes.begin(), bytes.end());
    }
    const auto bytes = address.to_v6().to_bytes();
    return Bytes(bytes.begin(), bytes.end());
}

}  // namespace

struct LocalSyncServer::Impl {
    struct Session;

    Impl(P256PrivateKey key, SecretBytes legacyToken, std::shared_ptr<SnapshotMailbox> box,
         std::shared_ptr<PairingAuthority> registry, Options opts)
        : privateKey(std::move(key)),
          token(std::move(legacyToken)),
          mailbox(std::move(box)),
          authority(std::move(registry)),
          options(std::move(opts)),
          pool(options.workers == 0 ? 1 : options.workers),
          policy(options.interfaces) {
        if (!options.now) options.now = [] { return raid::currentCaptureTime(); };
    }

    // Fixed at construction, read by the workers.
    const P256PrivateKey privateKey;
    const SecretBytes token;
    const std::shared_ptr<SnapshotMailbox> mailbox;
    const std::shared_ptr<PairingAuthority> authority;
    Options options;
    std::function<void()> onTransfer;   // copied at start

    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
    asio::thread_pool pool;
    std::thread ioThread;
    // start and stop may come from two threads at once: the one that holds this runs its
    // whole step, so a stop either finds nothing started (and start then refuses) or a
    // listener it can shut down.
    std::mutex lifecycle;
    bool started = false;   // under `lifecycle`
    bool stopped = false;   // under `lifecycle`
    std::atomic<std::size_t> sessionCount = 0;

    // Touched on the io thread only.
    tcp::acceptor acceptor{io};
    asio::steady_timer acceptRetry{io};
    AcceptPolicy policy;
    std::map<std::uint64_t, std::shared_ptr<Session>> sessions;
    std::uint64_t nextSession = 0;

    void accept();
    // The oldest open session that has not sent its request line yet, or null.
    std::shared_ptr<Session> oldestWithoutRequest() const;
    void admit(tcp::socket socket);
    // Sessions open from one peer address, so one machine cannot hold every place.
    std::size_t sessionsFrom(const asio::ip::address& peer) const;
    void sessionClosed(std::uint64_t id) {
        sessions.erase(id);
        sessionCount = sessions.size();
    }
    void shutdown();
};

// One accepted connection: the bytes received so far, a deadline from its start, and the
// reply once the workers have made it. Everything here runs on the io thread except the
// reply's computation.
struct LocalSyncServer::Impl::Session : std::enable_shared_from_this<Session> {
    Session(Impl& owner, tcp::socket s, std::uint64_t number, asio::ip::address from)
        : server(owner), socket(std::move(s)), peer(from), deadline(owner.io), id(number) {}

    Impl& server;
    tcp::socket socket;
    asio::ip::address peer;   // as the accept policy keys it (IPv4-mapped addresses unmapped)
    asio::steady_timer deadline;
    std::uint64_t id;
    std::string buffer;
    std::string reply;
    std::array<char, 1024> drained{};
    std::chrono::steady_clock::time_point started;
    bool requested = false;   // the request line is complete
    bool closed = false;

    // Until the request line is complete the session runs to the shorter first-line deadline,
    // then to the session deadline, both counted from its start.
    void start() {
        started = std::chrono::steady_clock::now();
        closeAt(started + std::min(server.options.firstLineDeadline, server.options.sessionDeadline));
        receive();
    }

    void closeAt(std::chrono::steady_clock::time_point when) {
        deadline.expires_at(when);   // cancels a wait already set
        deadline.async_wait([weak = weak_from_this()](const asio::error_code& error) {
            if (error) return;
            if (const auto self = weak.lock()) self->close();
        });
    }

    void receive() {
        const std::size_t old = buffer.size();
        buffer.resize(old + kReceiveChunk);
        socket.async_read_some(asio::buffer(buffer.data() + old, kReceiveChunk),
                               [self = shared_from_this(), old](const asio::error_code& error, std::size_t n) {
                                   self->received(old, error, n);
                               });
    }

    void received(std::size_t old, const asio::error_code& error, std::size_t n) {
        buffer.resize(old + n);
        if (closed) return;
        if (buffer.size() > kRequestLineLimit) return close();   // even with a newline among the bytes
        if (const std::size_t end = buffer.find(kLineTerminator, old); end != std::string::npos) {
            buffer.resize(end);   // bytes after the first newline are ignored
            requested = true;
            closeAt(started + server.options.sessionDeadline);
            return respond();
        }
        if (!error) return receive();
        close();   // the peer ended without a newline, or the connection failed
    }

    void respond() {
        asio::post(server.pool, [self = shared_from_this()] {
            std::optional<std::string> line;
            Impl& s = self->server;
            try {
                const Bytes box = LocalSyncServer::respond(self->buffer, s.privateKey, s.token, s.authority.get(),
                                                           *s.mailbox, s.options.now());
                if (s.onTransfer) s.onTransfer();
                line = base64Encode(box);
            } catch (...) {
                // Every failure closes the connection without a reply; the phone is told nothing.
            }
            asio::post(s.io, [self, line = std::move(line)]() mutable {
                if (line) self->send(std::move(*line));
                else self->close();
            });
        });
    }

    void send(std::string line) {
        if (closed) return;
        if (line.size() >= kReplyLimit) return close();
        reply = std::move(line);
        static constexpr char kNewline = kLineTerminator;
        const std::array<asio::const_buffer, 2> message{asio::buffer(reply), asio::buffer(&kNewline, 1)};
        asio::async_write(socket, message, [self = shared_from_this()](const asio::error_code& error, std::size_t) {
            self->sent(error);
        });
    }

    // Closing a socket that still holds unread input resets the connection, and a reset can
    // destroy the reply before the phone has read it: end our side first, then read until
    // the phone closes or the deadline comes, and only then close.
    void sent(const asio::error_code& error) {
        if (closed) return;
        std::string().swap(reply);
        if (error) return close();
        asio::error_code ignored;
        socket.shutdown(tcp::socket::shutdown_send, ignored);
        drain();
    }

    void drain() {
        socket.async_read_some(asio::buffer(drained), [self = shared_from_this()](const asio::error_code& error, std::size_t) {
            if (self->closed) return;
            if (error) return self->close();
            self->drain();
        });
    }

    void close() {
        if (closed) return;
        closed = true;
        deadline.cancel();
        asio::error_code ignored;
        socket.close(ignored);
        server.sessionClosed(id);
    }
};

void LocalSyncServer::Impl::accept() {
    acceptor.async_accept([this](const asio::error_code& error, tcp::socket socket) {
        if (!acceptor.is_open()) return;
        if (error) {
            // Out of descriptors, for one: try again shortly instead of spinning.
            acceptRetry.expires_after(std::chrono::milliseconds(50));
            acceptRetry.async_wait([this](const asio::error_code& cancelled) {
                if (!cancelled) accept();
            });
            return;
        }
        admit(std::move(socket));
        accept();
    });
}

std::shared_ptr<LocalSyncServer::Impl::Session> LocalSyncServer::Impl::oldestWithoutRequest() const {
    // Sessions are numbered as they open, so the map's order is their age.
    for (const auto& [id, session] : sessions)
        if (!session->requested) return session;
    return nullptr;
}

std::size_t LocalSyncServer::Impl::sessionsFrom(const asio::ip::address& peer) const {
    std::size_t count = 0;
    for (const auto& [id, session] : sessions) count += session->peer == peer ? 1 : 0;
    return count;
}

void LocalSyncServer::Impl::admit(tcp::socket socket) {
    asio::error_code error;
    const tcp::endpoint remote = socket.remote_endpoint(error);
    if (error) return;
    // One host, whether it arrives as IPv4 or IPv4-mapped, holds one share of the sessions.
    asio::ip::address peer = remote.address();
    if (peer.is_v6() && peer.to_v6().is_v4_mapped()) peer = asio::ip::make_address_v4(asio::ip::v4_mapped, peer.to_v6());
    // With every place taken, the oldest session still without a request line makes room, but
    // only for a connection the policy takes otherwise.
    const auto evicted = sessions.size() >= kMaxSyncSessions ? oldestWithoutRequest() : nullptr;
    const std::size_t open = sessions.size() - (evicted ? 1 : 0);
    // A refused connection is closed (by the socket's destructor) without a byte.
    if (!policy.admit(addressBytes(remote.address()), open, sessionsFrom(peer), options.now())) return;
    if (evicted) evicted->close();
    const auto session = std::make_shared<Session>(*this, std::move(socket), nextSession++, peer);
    sessions.emplace(session->id, session);
    sessionCount = sessions.size();
    session->start();
}

void LocalSyncServer::Impl::shutdown() {
    asio::error_code ignored;
    acceptRetry.cancel();
    acceptor.close(ignored);
    const auto open = std::move(sessions);
    sessions.clear();
    for (const auto& [id, session] : open) session->close();
    sessionCount = 0;
}

LocalSyncServer::LocalSyncServer(P256PrivateKey privateKey, SecretBytes token, std::shared_ptr<SnapshotMailbox> mailbox,
                                 std::shared_ptr<PairingAuthority> authority, Options options)
    : impl_(std::make_shared<Impl>(std::move(privateKey), std::move(token), std::move(mailbox), std::move(authority),
                                   std::move(options))) {}

LocalSyncServer::LocalSyncServer(P256PrivateKey privateKey, SecretBytes token, std::shared_ptr<SnapshotMailbox> mailbox,
                                 std::shared_ptr<PairingAuthority> authority)
    : LocalSyncServer(std::move(privateKey), std::move(token), std::move(mailbox), std::move(authority), Options{}) {}

LocalSyncServer::~LocalSyncServer() {
    stop();
    // Replies still being computed hand their outcome to the io thread, which runs until
    // nothing is left for it.
    impl_->pool.join();
    impl_->work.reset();
    if (impl_->ioThread.joinable()) impl_->ioThread.join();
}

std::uint16_t LocalSyncServer::start(std::uint16_t port) {
    Impl& s = *impl_;
    const std::lock_guard guard(s.lifecycle);
    // A server is started once; one stopped before it started stays stopped.
    if (s.stopped || s.started)
        throw std::system_error(std::make_error_code(std::errc::operation_canceled), "the sync server was stopped");
    s.onTransfer = onTransfer;
    tcp::endpoint endpoint(asio::ip::address_v6::any(), port);
    asio::error_code noIPv6;
    s.acceptor.open(tcp::v6(), noIPv6);
    if (noIPv6) {
        endpoint = tcp::endpoint(asio::ip::address_v4::any(), port);
        s.acceptor.open(tcp::v4());
    } else {
        s.acceptor.set_option(asio::ip::v6_only(false));   // IPv4 phones arrive as mapped addresses
    }
    try {
        s.acceptor.set_option(tcp::acceptor::reuse_address(true));
        s.acceptor.bind(endpoint);
        s.acceptor.listen();
    } catch (...) {
        asio::error_code ignored;
        s.acceptor.close(ignored);
        throw;
    }
    const std::uint16_t bound = s.acceptor.local_endpoint().port();
    s.started = true;
    s.accept();
    s.ioThread = std::thread([&s] {
        for (;;) {
            try {
                s.io.run();
                return;
            } catch (...) {
                // A handler that threw loses its own connection only; keep serving.
            }
        }
    });
    return bound;
}

void LocalSyncServer::stop() {
    Impl& s = *impl_;
    const std::lock_guard guard(s.lifecycle);
    if (std::exchange(s.stopped, true) || !s.started) return;
    // The listener is closed before stop returns, so a new server can bind the port at once.
    std::promise<void> done;
    asio::post(s.io, [&] {
        s.shutdown();
        done.set_value();
    });
    done.get_future().wait();
}

std::size_t LocalSyncServer::openSessions() const { return impl_->sessionCount; }

}  // namespace vqsync
