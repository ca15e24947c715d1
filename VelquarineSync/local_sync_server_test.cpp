#include "local_sync_server.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>

#include "base64.hpp"
#include "local_sync_client.hpp"
#include "sync_crypto.hpp"
#include "sync_error.hpp"
#include "sync_protocol.hpp"
#include "tcp_sync_connector.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/capture_generator.hpp"

namespace vqsync {
namespace local_sync_server_test {

using namespace std::chrono_literals;
constexpr double kNow = 1754000000;

// A Mac serving on a free loopback port, with its registry kept in memory and a clock the
// test moves.
struct Mac {
    explicit Mac(std::chrono::milliseconds deadline = 10s) {
        authority = std::make_shared<PairingAuthority>(token, std::nullopt, [this](std::string_view json) {
            const std::lock_guard guard(storedLock);
            stored = std::string(json);
        });
        LocalSyncServer::Options options;
        options.sessionDeadline = deadline;
        options.now = [this] { return clock.load(); };
        server = std::make_unique<LocalSyncServer>(key, token, mailbox, authority, options);
        server->onTransfer = [this] { ++transfers; };
        port = server->start(0);
    }

    MacConnection code(const SecretBytes& presented) const {
        return MacConnection::make("127.0.0.1", port, key.publicKey().raw(), presented, false);
    }
    SyncReply fetch(const SecretBytes& presented, std::optional<Uuid> registration = std::nullopt) const {
        TcpSyncConnector connector;
        return LocalSyncClient::exchange(code(presented), registration, 5s, connector);
    }
    PairedCredential pair() {
        return *fetch(authority->enrollmentToken(clock), Uuid::random()).pairingCredential;
    }
    std::vector<PairedDevice> storedRecords() {
        const std::lock_guard guard(storedLock);
        return decodePairedDevices(stored);
    }
    // A phone paired before the abuse starts, and the registry as it was then.
    struct Resident {
        PairedCredential phone;
        std::vector<PairedDevice> records;
    };
    Resident pairResident() {
        const PairedCredential phone = pair();
        return {phone, storedRecords()};
    }
    // After the abuse: that phone is still answered, and the registry, stored and in memory,
    // lost nothing and gained nothing.
    void expectIntact(const Resident& resident) {
        EXPECT_NO_THROW(fetch(resident.phone.token)) << "a paired phone is still answered";
        EXPECT_EQ(storedRecords(), resident.records);
        EXPECT_EQ(authority->pairedDevices(), resident.records);
    }
    void publish(raid::AccountSnapshot snapshot) {
        SyncReply reply;
        reply.snapshot = ReplyCapture::make(std::move(snapshot));
        mailbox->publish(reply);
    }
    // Waits (briefly) until the listener has taken or closed connections.
    void awaitOpenSessions(std::size_t count) const {
        for (int i = 0; i < 500 && server->openSessions() != count; ++i) std::this_thread::sleep_for(2ms);
        ASSERT_EQ(server->openSessions(), count);
    }

    P256PrivateKey key = P256PrivateKey::generate();
    SecretBytes token = SyncCrypto::makeToken();
    std::shared_ptr<SnapshotMailbox> mailbox = std::make_shared<SnapshotMailbox>();
    std::shared_ptr<PairingAuthority> authority;
    std::mutex storedLock;
    std::string stored = "[]";
    std::atomic<double> clock = kNow;
    std::atomic<int> transfers = 0;
    std::unique_ptr<LocalSyncServer> server;
    std::uint16_t port = 0;
};

bool fails(const std::function<void()>& call) {
    try {
        call();
        return false;
    } catch (const std::exception&) {
        return true;
    }
}

// A raw connection: sends the bytes, then reads until the server closes (a reset counts as a
// close) and returns what came back.
struct RawClient {
    std::unique_ptr<SyncLink> link;
    explicit RawClient(std::uint16_t port, std::chrono::milliseconds limit = 5s) {
        TcpSyncConnector connector;
        link = connector.connect("127.0.0.1", port, std::chrono::steady_clock::now() + limit, {});
    }
    void send(std::string_view bytes) { link->send(bytes); }
    std::string readToClose() {
        std::string received;
        try {
            while (link->receive(received, 65536)) {
            }
        } catch (const std::system_error&) {
        }
        return received;
    }
};

// A connection from an address of this machine's loopback (127.0.0.2 and on), as another
// computer on the network would come; it sends and reads only what the test asks.
struct ConnectionFrom {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ConnectionFrom(const char* source, std::uint16_t port) {
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, source, &from.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    }
    ~ConnectionFrom() { ::close(fd); }
    ConnectionFrom(const ConnectionFrom&) = delete;
    ConnectionFrom& operator=(const ConnectionFrom&) = delete;

    bool send(std::string_view bytes) {
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Reads until the server ends its side (or resets) and returns what came, or nothing when
    // the server still holds the connection open after the limit.
    std::optional<std::string> readToEnd(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        std::string received;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left <= 0ms) return std::nullopt;
            pollfd readable{fd, POLLIN, 0};
            if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[4096];
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return received;
            received.append(chunk, static_cast<std::size_t>(n));
        }
    }
};

std::string loopbackPeer(int machine) { return "127.0.0." + std::to_string(2 + machine); }

// Whether something listens on the loopback port.
bool somethingListensOn(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    ::close(fd);
    return connected;
}

// Destroys the server on a thread of its own and says whether that ended within the limit (a
// server whose destructor waits for ever is left behind on that thread).
bool destroyedWithin(std::unique_ptr<LocalSyncServer> server, std::chrono::milliseconds limit) {
    auto done = std::make_shared<std::promise<void>>();
    auto ended = done->get_future();
    std::thread([server = std::move(server), done]() mutable {
        server.reset();
        done->set_value();
    }).detach();
    return ended.wait_for(limit) == std::future_status::ready;
}

std::string exchangeRaw(std::uint16_t port, std::string_view bytes) {
    RawClient client(port);
    client.send(bytes);
    return client.readToClose();
}

TEST(LocalSyncServerOnLoopback, PairsFetchesRevokesAndServesTheNewestCapture) {
    Mac mac;
    const Uuid phoneA = Uuid::random();
    const SyncReply first = mac.fetch(mac.authority->enrollmentToken(kNow), phoneA);
    ASSERT_TRUE(first.pairingCredential);
    EXPECT_EQ(first.pairingCredential->deviceID, phoneA);
    EXPECT_FALSE(first.snapshot);
    EXPECT_EQ(first.message, "The computer is connected. Start reading RAID in Velquarine to publish a capture.");

    raid::AccountSnapshot older = raid::testing::smallCapture(), newer = raid::testing::smallCapture();
    newer.revision = Uuid::random().text();
    newer.capturedAt = older.capturedAt + 15;
    mac.publish(older);
    mac.publish(newer);
    const SyncReply reused = mac.fetch(first.pairingCredential->token);
    EXPECT_FALSE(reused.pairingCredential);
    ASSERT_TRUE(reused.snapshot);
    EXPECT_EQ(reused.snapshot->snapshot(), newer);

    const PairedCredential phoneB = mac.pair();
    EXPECT_NE(phoneB.token, first.pairingCredential->token);
    EXPECT_TRUE(fails([&] { mac.fetch(SyncCrypto::makeToken()); })) << "a wrong token gets no reply";

    mac.authority->revoke(phoneA);
    EXPECT_TRUE(fails([&] { mac.fetch(first.pairingCredential->token); }));
    EXPECT_TRUE(mac.fetch(phoneB.token).snapshot);
    ASSERT_EQ(mac.storedRecords().size(), 1u);
    EXPECT_EQ(mac.storedRecords()[0].id, phoneB.deviceID);
    EXPECT_EQ(mac.transfers, 4) << "one per reply produced";
}

TEST(LocalSyncServerOnLoopback, AnswersOnlyWholeRequestsWithinTheBuffer) {
    Mac mac;
    const MacConnection code = mac.code(mac.token);
    const auto opens = [&](const std::string& reply, const SyncCrypto::PendingRequest& pending) {
        if (reply.empty() || reply.back() != '\n') return false;
        const auto box = base64Decode<Bytes>(std::string_view(reply).substr(0, reply.size() - 1));
        return box && !fails([&] { SyncCrypto::openResponse(*box, pending); });
    };

    // The envelope padded with JSON whitespace to the exact length.
    const auto padded = [&](std::size_t length) {
        SyncCrypto::PendingRequest pending = SyncCrypto::sealRequest(code, std::nullopt);
        pending.data.resize(length, ' ');
        return pending;
    };
    const auto longest = padded(kRequestLineLimit - 1);   // with its newline: the whole buffer
    EXPECT_TRUE(opens(exchangeRaw(mac.port, longest.data + "\n"), longest));
    const auto tooLong = padded(kRequestLineLimit);
    EXPECT_EQ(exchangeRaw(mac.port, tooLong.data + "\n"), "");

    const auto pending = SyncCrypto::sealRequest(code, std::nullopt);
    EXPECT_TRUE(opens(exchangeRaw(mac.port, pending.data + "\n{\"more\":1}\n" + std::string(5000, 'x')), pending))
        << "bytes after the line are ignored";
    const std::string replayed = exchangeRaw(mac.port, pending.data + "\n");
    EXPECT_TRUE(opens(replayed, pending)) << "a replayed request gets a reply that only the phone's key opens";
    EXPECT_FALSE(opens(replayed, SyncCrypto::sealRequest(code, std::nullopt)));

    RequestEnvelope offCurve = parseRequestEnvelope(pending.data);
    offCurve.encapsulatedKey[64] ^= 1;
    const struct {
        const char* name;
        std::string bytes;
    } refused[] = {
        {"garbage", "hello\n"},
        {"an encapsulated key off the curve", toJson(offCurve) + "\n"},
        {"a line without newline before the close", pending.data},
        {"a ciphertext with a flipped byte", [&] {
             RequestEnvelope flipped = parseRequestEnvelope(pending.data);
             flipped.ciphertext[3] ^= 1;
             return toJson(flipped) + "\n";
         }()},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        RawClient client(mac.port);
        client.send(c.bytes);
        if (c.bytes.back() != '\n') {
            client.link.reset();   // the phone closes its side
            continue;
        }
        EXPECT_EQ(client.readToClose(), "");
    }
    EXPECT_EQ(mac.fetch(mac.token).message, mac.mailbox->currentReply().message) << "still serving";
}

TEST(LocalSyncServerOnLoopback, ALargeReplySurvivesInputLeftUnread) {
    Mac mac;
    mac.publish(raid::testing::generateCapture({.seed = 3, .copyCount = 200, .targetBytes = 2'000'000}));
    const auto pending = SyncCrypto::sealRequest(mac.code(mac.token), std::nullopt);
    // Bytes that follow the line once the server has read it stay unread: it asks for no more.
    RawClient client(mac.port);
    client.send(pending.data + "\n");
    std::this_thread::sleep_for(50ms);
    client.send(std::string(20'000, 'x'));
    const std::string reply = client.readToClose();
    ASSERT_GT(reply.size(), 2'000'000u);
    const auto box = base64Decode<Bytes>(std::string_view(reply).substr(0, reply.size() - 1));
    ASSERT_TRUE(box);
    EXPECT_TRUE(SyncCrypto::openResponse(*box, pending).snapshot);
}

// Sixteen connections that sent their request and still hold the connection open (a phone
// that has its reply but has not hung up) keep every place: the seventeenth is refused at
// once, and taken as soon as one of them goes.
TEST(LocalSyncServerUnderLoad, SixteenAnsweredSessionsAtOnceAndTheSeventeenthRefused) {
    Mac mac;
    const auto resident = mac.pairResident();
    const std::string request = SyncCrypto::sealRequest(mac.code(mac.token), std::nullopt).data + "\n";
    // Four machines with four connections each: as many as one machine may hold.
    std::vector<std::unique_ptr<ConnectionFrom>> answered;
    for (int i = 0; i < 16; ++i) {
        answered.push_back(std::make_unique<ConnectionFrom>(loopbackPeer(i / 4).c_str(), mac.port));
        ASSERT_TRUE(answered.back()->send(request));
        const auto reply = answered.back()->readToEnd(5s);
        ASSERT_TRUE(reply && !reply->empty()) << i << ": answered";
    }
    mac.awaitOpenSessions(16);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(exchangeRaw(mac.port, request), "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1500ms) << "refused at once, not at a deadline";

    answered.pop_back();   // one phone hangs up
    mac.awaitOpenSessions(15);
    mac.expectIntact(resident);
}

// Four machines hold four connections each that send nothing, every place there is: a phone
// still pairs and fetches at once, each of its connections taking the place of the oldest
// one that has sent no request.
TEST(LocalSyncServerUnderLoad, IdleConnectionsGiveTheirPlacesToAPhone) {
    Mac mac;
    const auto resident = mac.pairResident();
    std::vector<std::unique_ptr<ConnectionFrom>> idle;
    for (int i = 0; i < 16; ++i) idle.push_back(std::make_unique<ConnectionFrom>(loopbackPeer(i / 4).c_str(), mac.port));
    mac.awaitOpenSessions(16);

    const auto started = std::chrono::steady_clock::now();
    const PairedCredential phone = mac.pair();   // the phone comes from 127.0.0.1
    EXPECT_NO_THROW(mac.fetch(phone.token));
    EXPECT_NO_THROW(mac.fetch(resident.phone.token));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1500ms) << "at once, not after the idle ones were cut";
    EXPECT_EQ(idle.front()->readToEnd(100ms), "") << "the oldest idle connection made room";
}

// A connection that has not sent a whole request line two seconds after it opened is closed,
// whether it sends nothing or a byte now and then.
TEST(LocalSyncServerRealTime, NoRequestLineWithinTwoSecondsClosesTheConnection) {
    Mac mac;
    for (const bool trickles : {false, true}) {
        SCOPED_TRACE(trickles ? "a byte every 300 ms" : "nothing sent");
        ConnectionFrom peer(loopbackPeer(0).c_str(), mac.port);
        const auto started = std::chrono::steady_clock::now();
        std::atomic<bool> done = false;
        std::thread trickle([&] {
            while (trickles && !done && peer.send("{")) std::this_thread::sleep_for(300ms);
        });
        const auto received = peer.readToEnd(5s);
        done = true;
        trickle.join();
        const auto elapsed = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(received, "") << "closed without a byte";
        EXPECT_GE(elapsed, 1900ms);
        EXPECT_LT(elapsed, 3s);
    }
    mac.awaitOpenSessions(0);
}
// One machine that opens connections and leaves them idle holds at most 4 of the 16 places,
// so a phone can still sync.
TEST(LocalSyncServerUnderLoad, OneMachineHoldsAtMostFourSessions) {
    Mac mac;
    const auto resident = mac.pairResident();
    std::vector<std::unique_ptr<ConnectionFrom>> idle;
    for (int i = 0; i < 16; ++i) idle.push_back(std::make_unique<ConnectionFrom>("127.0.0.2", mac.port));
    mac.awaitOpenSessions(4);
    const auto started = std::chrono::steady_clock::now();
    mac.expectIntact(resident);   // the phone comes from 127.0.0.1
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << "answered at once, not after the idle ones' deadline";
    idle.clear();
    mac.awaitOpenSessions(0);
    ConnectionFrom again("127.0.0.2", mac.port);
    mac.awaitOpenSessions(1);   // the machine's places came back when it closed its connections
}

TEST(LocalSyncServerUnderLoad, OneHostGetsOneHundredTwentyConnectionsPerMinute) {
    Mac mac;
    const auto resident = mac.pairResident();   // the first connection of the window
    for (int i = 1; i < 119; ++i) ASSERT_EQ(exchangeRaw(mac.port, "x\n"), "") << i;
    EXPECT_NO_THROW(mac.fetch(mac.token)) << "the 120th";
    mac.clock = kNow + 59;
    EXPECT_TRUE(fails([&] { mac.fetch(resident.phone.token); })) << "the 121st within the window";
    mac.clock = kNow + 60;
    mac.expectIntact(resident);   // a new window
}

TEST(LocalSyncServerUnderLoad, ASlowSenderIsCutAtTheDeadlineCountedFromItsStart) {
    Mac mac(300ms);
    const auto resident = mac.pairResident();
    const auto started = std::chrono::steady_clock::now();
    RawClient slow(mac.port);
    bool closed = false;
    for (int i = 0; i < 20 && !closed; ++i) {
        try {
            slow.send("{");
            std::this_thread::sleep_for(100ms);
        } catch (const std::system_error&) {
            closed = true;
        }
        if (!closed && mac.server->openSessions() == 0) closed = true;
    }
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(closed);
    EXPECT_GE(elapsed, 300ms) << "the deadline is not reset by traffic, nor reached early";
    EXPECT_LT(elapsed, 1500ms);
    mac.expectIntact(resident);
}

TEST(LocalSyncServerUnderLoad, ALineWithoutEndIsCutAsSoonAsItOverflows) {
    Mac mac;
    const auto resident = mac.pairResident();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(exchangeRaw(mac.port, std::string(40 * 1024, 'a')), "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s) << "cut for its size, not at the deadline";
    mac.expectIntact(resident);
}

TEST(LocalSyncServerUnderLoad, SixtyFourPhonesPairAndTheSixtyFifthIsTurnedAway) {
    Mac mac;
    std::vector<PairedCredential> phones;
    for (int i = 0; i < 64; ++i) {
        phones.push_back(mac.pair());
        ASSERT_EQ(mac.storedRecords().size(), phones.size()) << "every pairing is stored at once";
    }
    EXPECT_TRUE(fails([&] { mac.fetch(mac.authority->enrollmentToken(kNow), Uuid::random()); }));
    const auto records = mac.storedRecords();
    ASSERT_EQ(records.size(), 64u);
    for (std::size_t i = 0; i < phones.size(); ++i) EXPECT_EQ(records[i].id, phones[i].deviceID);
    EXPECT_NO_THROW(mac.fetch(phones.front().token));
    EXPECT_NO_THROW(mac.fetch(phones.back().token));
}

TEST(LocalSyncServerLifecycle, StopFreesThePortAtOnceAndDropsRepliesInFlight) {
    std::promise<void> replyReady, release;
    auto released = release.get_future().share();
    auto mac = std::make_unique<Mac>();   // after the promises: its workers use them until it is gone
    mac->server->stop();
    mac->server = std::make_unique<LocalSyncServer>(mac->key, mac->token, mac->mailbox, mac->authority);
    std::atomic<bool> first = true;
    mac->server->onTransfer = [&] {
        if (!first.exchange(false)) return;
        replyReady.set_value();
        released.wait();
    };
    ASSERT_EQ(mac->server->start(mac->port), mac->port) << "the port stopped a moment ago binds again";
    EXPECT_THROW(LocalSyncServer(mac->key, mac->token, mac->mailbox, nullptr).start(mac->port), std::system_error)
        << "while it is in use, it does not";

    std::future<std::string> reply = std::async(std::launch::async, [&] {
        return exchangeRaw(mac->port, SyncCrypto::sealRequest(mac->code(mac->token), std::nullopt).data + "\n");
    });
    replyReady.get_future().wait();
    mac->server->stop();
    release.set_value();
    EXPECT_EQ(reply.get(), "") << "the connection closed without its reply";
    mac->server->stop();   // again: nothing happens
}

std::unique_ptr<LocalSyncServer> unstartedServer() {
    return std::make_unique<LocalSyncServer>(P256PrivateKey::generate(), SyncCrypto::makeToken(),
                                             std::make_shared<SnapshotMailbox>(), nullptr);
}

// A server stopped before it started stays stopped: its start fails as cancelled and leaves
// no listener behind, and it goes away at once.
TEST(LocalSyncServerLifecycle, StopBeforeStartLeavesNothingListening) {
    auto server = unstartedServer();
    server->stop();
    try {
        const std::uint16_t port = server->start(0);
        ADD_FAILURE() << "a stopped server started";
        server->stop();
        EXPECT_FALSE(somethingListensOn(port)) << "a later stop left the listener running";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::operation_canceled);
    }
    EXPECT_TRUE(destroyedWithin(std::move(server), 5s));
}

// Stop from one thread while another starts: whichever comes first, no listener outlives the
// stop and the server goes away at once.
TEST(LocalSyncServerLifecycle, StopDuringStartNeverLeavesAListenerBehind) {
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        auto server = unstartedServer();
        std::atomic<int> port = -1;
        std::thread starter([&] {
            try {
                port = server->start(0);
            } catch (const std::system_error&) {
            }
        });
        server->stop();
        starter.join();
        server->stop();
        if (port >= 0) {
            EXPECT_FALSE(somethingListensOn(static_cast<std::uint16_t>(port.load())));
        }
        ASSERT_TRUE(destroyedWithin(std::move(server), 5s));
    }
}

// Real time: the one test that waits for the full ten-second session deadline. A phone that
// sent its request in time and keeps the connection after its reply is let go at ten
// seconds from the start, not at the first-line deadline.
TEST(LocalSyncServerRealTime, APhoneThatKeepsTheConnectionAfterItsReplyIsCutAtTenSeconds) {
    Mac mac;
    const auto resident = mac.pairResident();
    const auto started = std::chrono::steady_clock::now();
    ConnectionFrom phone("127.0.0.1", mac.port);
    ASSERT_TRUE(phone.send(SyncCrypto::sealRequest(mac.code(resident.phone.token), std::nullopt).data + "\n"));
    const auto reply = phone.readToEnd(5s);
    ASSERT_TRUE(reply && !reply->empty());
    while (mac.server->openSessions() != 0 && std::chrono::steady_clock::now() - started < 15s)
        std::this_thread::sleep_for(20ms);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_GE(elapsed, 9900ms);
    EXPECT_LT(elapsed, 11500ms);
    mac.expectIntact(resident);
}

}  // namespace local_sync_server_test
}  // namespace vqsync
