#include "tcp_sync_connector.hpp"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

#include "sync_crypto.hpp"
#include "sync_error.hpp"
#include "testing/sync_error_kind.hpp"

namespace vqsync {
namespace tcp_sync_connector_test {

using namespace std::chrono_literals;

// A loopback port whose connections complete in the kernel's backlog but are never served.
struct SilentListener {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    std::uint16_t port = 0;
    explicit SilentListener(bool listening = true) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port = ntohs(address.sin_port);
        if (listening) {
            EXPECT_EQ(::listen(fd, 4), 0);
        }
    }
    ~SilentListener() { ::close(fd); }
};

MacConnection codeFor(std::uint16_t port) {
    return MacConnection::make("127.0.0.1", port, P256PrivateKey::generate().publicKey().raw(), SyncCrypto::makeToken(),
                               false);
}

TEST(TcpSyncConnector, AMacThatNeverAnswersEndsTheExchangeAtItsTimeout) {
    SilentListener mac;
    TcpSyncConnector connector;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(testing::syncErrorKind([&] { LocalSyncClient::exchange(codeFor(mac.port), std::nullopt, 300ms, connector); }),
              SyncError::Kind::timeout);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_GE(elapsed, 300ms);
    EXPECT_LT(elapsed, 2s);
}

TEST(TcpSyncConnector, CancellingWhileWaitingEndsTheExchangeAtOnce) {
    SilentListener mac;
    TcpSyncConnector connector;
    std::stop_source stop;
    std::thread canceller([&] {
        std::this_thread::sleep_for(100ms);
        stop.request_stop();
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(LocalSyncClient::exchange(codeFor(mac.port), std::nullopt, 10s, connector, stop.get_token()),
                 SyncCancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    canceller.join();
}

TEST(TcpSyncConnector, AClosedPortIsTheConnectionsOwnError) {
    SilentListener closed(false);   // bound, not listening: connections are refused
    TcpSyncConnector connector;
    try {
        LocalSyncClient::exchange(codeFor(closed.port), std::nullopt, 5s, connector);
        ADD_FAILURE() << "connected";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::connection_refused);
    }
}

}  // namespace tcp_sync_connector_test
}  // namespace vqsync
