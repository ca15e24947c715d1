/*
 * Tests TcpSyncConnector through LocalSyncClient::exchange against sockets the test controls. A
 * loopback listener whose connections sit unaccepted shows the exchange ending at its timeout, or
 * promptly when cancelled. A bound socket that does not listen shows a refused connection
 * surfacing as std::system_error with connection_refused. Two tests run in a forked child with
 * private network and mount namespaces whose only name server never answers, so a hanging lookup
 * must still give way to the deadline or the stop token. The child reports through its exit
 * status, and the test is skipped where such namespaces cannot be made.
 */
#include "tcp_sync_connector.hpp"

#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <thread>

#include "sync_crypto.hpp"
#include "sync_error.hpp"
#include "testing/private_namespaces.hpp"
#include "testing/sync_error_kind.hpp"
#include "testing/testing.hpp"

namespace vqsync {
namespace tcp_sync_connector_test {

using namespace std::chrono_literals;

// A loopback port whose connections complete in the kernel's backlog but are never served.
struct SilentListener {
    // Created as a member initializer, so the socket exists before the constructor binds it.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    std::uint16_t port = 0;
    explicit SilentListener(bool listening = true) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Port 0 in the value-initialized address lets the kernel pick a free loopback port, read
        // back with getsockname.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port = ntohs(address.sin_port);
        if (listening) {
            // A backlog of 4 lets the client's connection complete with no accept, so it then
            // waits for a reply that never comes.
            EXPECT_EQ(::listen(fd, 4), 0);
        }
    }
    ~SilentListener() { ::close(fd); }
};

// A fresh key and token for a loopback port; only the listener's behaviour matters to these tests.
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
    // The timeout must not fire early, and ending before 2 s shows no wait outlasts the deadline
    // by much.
    EXPECT_GE(elapsed, 300ms);
    EXPECT_LT(elapsed, 2s);
}

TEST(TcpSyncConnector, CancellingWhileWaitingEndsTheExchangeAtOnce) {
    SilentListener mac;
    TcpSyncConnector connector;
    std::stop_source stop;
    // Stops after 100 ms while the exchange waits; the 10 s timeout is far off, so only
    // cancellation can end it within 2 s.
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
        // The refusal keeps its errno as the error code rather than becoming a SyncError.
        EXPECT_EQ(error.code(), std::errc::connection_refused);
    }
}

// Runs `scenario` in a child with a network and a mount namespace of its own, where the only
// name server is one on loopback that takes queries and never answers (/etc/resolv.conf and
// /etc/nsswitch.conf are bind-mounted there): a lookup of a name waits for the resolver's
// own time-outs, 5 s a try. The scenario's result is the child's exit status.
void withSilentNameServer(const std::function<int()>& scenario) {
    raid::testing::TemporaryDirectory folder;
    // Two tries of 5 s each, so an unstopped lookup would take about 10 s, longer than any limit
    // these tests allow.
    std::ofstream(folder / "resolv.conf") << "nameserver 127.0.0.1\noptions timeout:5 attempts:2\n";
    // Names are resolved only by DNS, so no hosts file can answer the test name.
    std::ofstream(folder / "nsswitch.conf") << "hosts: dns\n";
    const std::string resolv = (folder / "resolv.conf").string(), nsswitch = (folder / "nsswitch.conf").string();
    const raid::testing::NamespaceUserMaps maps = raid::testing::currentUserMaps();
    const pid_t child = ::fork();
    if (child == 0) {
        // A child that cannot enter the namespaces exits with the skip status rather than failing.
        if (!raid::testing::enterPrivateNamespaces(CLONE_NEWNS | CLONE_NEWNET, maps)) ::_exit(raid::testing::kNoPrivateNamespaces);
        // A new network namespace has its loopback down.
        const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq loopback{};
        std::strcpy(loopback.ifr_name, "lo");
        loopback.ifr_flags = IFF_UP | IFF_LOOPBACK | IFF_RUNNING;
        // A UDP socket bound to loopback port 53 receives queries but is never read, so every
        // lookup goes unanswered.
        const int silent = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in dns{};
        dns.sin_family = AF_INET;
        dns.sin_port = htons(53);
        dns.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Any failure in raising loopback, binding the silent server or bind-mounting the two
        // files also exits with the skip status.
        if (::ioctl(control, SIOCSIFFLAGS, &loopback) != 0 ||
            ::bind(silent, reinterpret_cast<sockaddr*>(&dns), sizeof dns) != 0 ||
            ::mount(resolv.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nsswitch.c_str(), "/etc/nsswitch.conf", nullptr, MS_BIND, nullptr) != 0)
            ::_exit(raid::testing::kNoPrivateNamespaces);
        ::_exit(scenario());
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Only that exact exit status skips; any other nonzero status or a death by signal fails the
    // test.
    if (WIFEXITED(status) && WEXITSTATUS(status) == raid::testing::kNoPrivateNamespaces)
        GTEST_SKIP() << "needs a private network and mount namespace (root, or unprivileged user namespaces)";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child reported failures on standard error";
}

// A name only DNS could answer here, so resolving it goes through the silent name server.
MacConnection localNameCode() {
    return MacConnection::make("velquarine-test-mac.local", 47167, P256PrivateKey::generate().publicKey().raw(),
                               SyncCrypto::makeToken(), false);
}

// How an exchange in the child ended: 0 when it failed as `expected` within `limit`.
int endedAs(const char* expected, std::chrono::steady_clock::duration limit, const std::function<void()>& exchange) {
    const auto started = std::chrono::steady_clock::now();
    std::string outcome = "no failure";
    try {
        exchange();
    } catch (const SyncCancelled&) {
        outcome = "cancelled";
    } catch (const SyncError& error) {
        // A SyncError of any other kind is named by its message, so it shows in the report and
        // never equals the expected word.
        outcome = error.kind() == SyncError::Kind::timeout ? "timeout" : error.what();
    } catch (const std::exception& error) {
        outcome = error.what();
    }
    const auto elapsed = std::chrono::steady_clock::now() - started;
    // Both the kind of failure and the time must match; otherwise the details go to standard
    // error, where the parent's message points.
    if (outcome == expected && elapsed < limit) return 0;
    std::cerr << "expected " << expected << ", got " << outcome << " after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << " ms\n";
    return 1;
}

// A 400 ms timeout against a lookup that would hang for seconds must end as a timeout within 3 s,
// so the exchange cannot be waiting on the resolver itself.
TEST(TcpSyncConnector, ANameLookupThatHangsEndsAtTheExchangesTimeout) {
    withSilentNameServer([] {
        TcpSyncConnector connector;
        return endedAs("timeout", 3s, [&] { LocalSyncClient::exchange(localNameCode(), std::nullopt, 400ms, connector); });
    });
}

// A stop after 150 ms, with a 30 s timeout, must end the hanging lookup as cancelled within 3 s.
TEST(TcpSyncConnector, ANameLookupThatHangsEndsWhenTheExchangeIsCancelled) {
    withSilentNameServer([] {
        TcpSyncConnector connector;
        std::stop_source stop;
        std::thread canceller([&] {
            std::this_thread::sleep_for(150ms);
            stop.request_stop();
        });
        const int result = endedAs("cancelled", 3s, [&] {
            LocalSyncClient::exchange(localNameCode(), std::nullopt, 30s, connector, stop.get_token());
        });
        canceller.join();
        return result;
    });
}

}  // namespace tcp_sync_connector_test
}  // namespace vqsync
