/*
 * Tests LocalSyncClient's exchange and exchangeLine against an in-process Mac, reached through a
 * scripted connector rather than a socket. ScriptedConnector records the host, the port, how many
 * times it connected and every byte sent. Each Link it returns computes its whole reply from the
 * request's first line when send is called. It then hands that reply out in pieces of the
 * configured sizes, cycling through them and capping each by the receive limit, and reports a
 * close once the reply is used up.
 */
#include "local_sync_client.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sync_crypto.hpp"
#include "sync_error.hpp"
#include "sync_protocol.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/sync_error_kind.hpp"
#include "testing/in_process_mac.hpp"

namespace vqsync {
namespace local_sync_client_test {

using namespace std::chrono_literals;

// A connection whose Mac answers the request line with the bytes of `answer`, delivered in
// pieces of the given sizes (cycled), then closes its side.
struct ScriptedConnector : SyncConnector {
    // Gets the request with its newline cut off; returning an empty string makes the Mac close
    // without sending a byte.
    std::function<std::string(std::string_view line)> answer;
    // Sizes are cycled by a modulo of the vector's size, so it must never be empty.
    std::vector<std::size_t> pieces = {kClientReceiveChunk};
    // Runs before every receive, including the last one that reports the close; the cancellation
    // test uses it to request a stop in the middle of the exchange.
    std::function<void()> beforeReceive;
    // Counts calls to connect, so a test can show that a cancelled exchange never opened a link.
    int connects = 0;
    std::string host;
    std::uint16_t port = 0;
    std::string sent;

    struct Link : SyncLink {
        ScriptedConnector& owner;
        std::string reply;
        std::size_t offset = 0, piece = 0;
        explicit Link(ScriptedConnector& o) : owner(o) {}
        void send(std::string_view bytes) override {
            owner.sent += bytes;
            // Only the bytes before the first newline reach answer, while sent keeps everything,
            // so the test can count the newlines the client wrote.
            reply = owner.answer(bytes.substr(0, bytes.find('\n')));
        }
        bool receive(std::string& buffer, std::size_t limit) override {
            if (owner.beforeReceive) owner.beforeReceive();
            if (offset == reply.size()) return false;
            // With pieces {7, 300, 2} and a 400-byte reply, successive receives take 7, 300, 2, 7
            // and then 84, because the remaining 84 bytes cap the second 300.
            const std::size_t n = std::min({owner.pieces[piece++ % owner.pieces.size()], limit, reply.size() - offset});
            buffer.append(reply, offset, n);
            offset += n;
            return true;
        }
    };

    std::unique_ptr<SyncLink> connect(const std::string& h, std::uint16_t p, std::chrono::steady_clock::time_point,
                                      std::stop_token) override {
        ++connects;
        host = h;
        port = p;
        return std::make_unique<Link>(*this);
    }
};

// The Mac's answer: a reply line, or a closed connection when it refuses.
std::function<std::string(std::string_view)> answeredBy(const testing::InProcessMac& mac, std::string after = "") {
    // Captures the Mac by reference, so it must outlive the returned function; after is copied and
    // follows the reply line.
    return [&mac, after](std::string_view line) {
        try {
            // Any exception from respond, such as a refused token, becomes an empty reply, which
            // reads as the Mac closing at once.
            return mac.respond(line) + "\n" + after;
        } catch (const std::exception&) {
            return std::string();
        }
    };
}

TEST(LocalSyncClient, FetchesTheMailboxReply) {
    testing::InProcessMac mac;
    ScriptedConnector connector;
    connector.answer = answeredBy(mac);

    const SyncReply before = LocalSyncClient::exchange(mac.connection("MacBook.local", 47167), std::nullopt, 5s, connector);
    EXPECT_EQ(before.message, "The computer is connected. Start reading RAID in Velquarine to publish a capture.");
    EXPECT_FALSE(before.snapshot);
    EXPECT_EQ(connector.host, "MacBook.local");
    EXPECT_EQ(connector.port, 47167);
    // The client writes exactly one request line, and that line ends in a JSON object.
    EXPECT_EQ(std::count(connector.sent.begin(), connector.sent.end(), '\n'), 1);
    EXPECT_TRUE(connector.sent.ends_with("}\n"));

    SyncReply published;
    published.snapshot = ReplyCapture::make(raid::testing::smallCapture());
    mac.mailbox().publish(published);
    // Each exchange opens a new Link on the same connector; this one also carries a registration
    // id.
    EXPECT_EQ(LocalSyncClient::exchange(mac.connection(), Uuid::random(), 5s, connector), published);
}

TEST(LocalSyncClient, ReassemblesTheReplyLineHoweverItArrives) {
    testing::InProcessMac mac;
    const struct {
        const char* name;
        std::vector<std::size_t> pieces;
        std::string after;
    } cases[] = {
        {"one piece", {kClientReceiveChunk}, ""},
        {"byte by byte", {1}, ""},
        {"uneven pieces", {7, 300, 2}, ""},
        {"bytes after the newline in the same piece", {kClientReceiveChunk}, "trailing {\"x\":1}\n more"},
        {"bytes after the newline in later pieces", {5}, std::string(50, 'z')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedConnector connector;
        connector.answer = answeredBy(mac, c.after);
        connector.pieces = c.pieces;
        // Whatever the piece sizes and trailing bytes, only the text before the first newline is
        // decoded.
        EXPECT_EQ(LocalSyncClient::exchange(mac.connection(), std::nullopt, 5s, connector).message,
                  mac.mailbox().currentReply().message);
    }
}

TEST(LocalSyncClient, FailsOnEveryBrokenReply) {
    testing::InProcessMac mac, otherMac;
    // A request sealed apart from the client's, so its reply opens without a transport error but
    // belongs to the wrong request.
    const std::string otherLine = SyncCrypto::sealRequest(mac.connection(), std::nullopt).data;
    const struct {
        const char* name;
        MacConnection connection;
        std::function<std::string(std::string_view)> answer;
        bool cryptoError;
    } cases[] = {
        {"Mac refuses the token", otherMac.connection(), answeredBy(mac), false},
        {"Mac closes at once", mac.connection(), [](std::string_view) { return std::string(); }, false},
        {"no newline before the close",
         mac.connection(),
         [&](std::string_view line) { return mac.respond(line); },
         false},
        {"carriage return before the newline",
         mac.connection(),
         [&](std::string_view line) { return mac.respond(line) + "\r\n"; },
         false},
        {"not base64", mac.connection(), [](std::string_view) { return std::string("not base64!\n"); }, false},
        {"reply to another request",
         mac.connection(),
         [&](std::string_view) { return mac.respond(otherLine) + "\n"; },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedConnector connector;
        connector.answer = c.answer;
        const auto run = [&] { LocalSyncClient::exchange(c.connection, std::nullopt, 5s, connector); };
        if (c.cryptoError) {
            // A well-formed reply to another request surfaces as CryptoError, not as the generic
            // invalid-response SyncError.
            EXPECT_THROW(run(), CryptoError);
        } else {
            EXPECT_THAT(run, ::testing::ThrowsMessage<SyncError>(::testing::StrEq(
                                 "The computer sent an invalid sync response. Your roster was not changed.")));
        }
    }
}

TEST(LocalSyncClient, CancellationEndsTheExchange) {
    testing::InProcessMac mac;
    ScriptedConnector connector;
    connector.answer = answeredBy(mac);

    std::stop_source early;
    early.request_stop();
    // Stop requested before the call: the exchange is cancelled without connecting.
    EXPECT_THROW(LocalSyncClient::exchange(mac.connection(), std::nullopt, 5s, connector, early.get_token()),
                 SyncCancelled);
    EXPECT_EQ(connector.connects, 0) << "no connection is opened";

    std::stop_source waiting;
    // Ten-byte pieces keep the reply line from being complete after one receive, so the stop
    // raised in beforeReceive is seen mid-read.
    connector.pieces = {10};
    connector.beforeReceive = [&] { waiting.request_stop(); };
    EXPECT_THROW(LocalSyncClient::exchange(mac.connection(), std::nullopt, 5s, connector, waiting.get_token()),
                 SyncCancelled);
    EXPECT_EQ(connector.connects, 1);
}

TEST(LocalSyncClient, ReplyBufferLimitCountsTheNewline) {
    const std::size_t limit = kReplyLimit;   // 6 MiB
    const struct {
        const char* name;
        std::size_t lineLength;
        std::size_t piece;
        bool accepted;
    } cases[] = {
        {"line and newline fill the buffer", limit - 1, kClientReceiveChunk, true},
        {"newline one byte past the limit", limit, kClientReceiveChunk, false},
        // The piece that brings the newline also takes the buffer past the limit.
        {"newline inside a piece that overflows", limit - 500, 65000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedConnector connector;
        // A thousand bytes follow the newline, so the buffer also gets bytes beyond the line
        // itself.
        connector.answer = [&](std::string_view) { return std::string(c.lineLength, 'A') + "\n" + std::string(1000, 'B'); };
        connector.pieces = {c.piece};
        // The link is opened directly, so exchangeLine is tested on raw bytes without any sealing
        // or opening.
        auto link = connector.connect("localhost", 1, {}, {});
        if (c.accepted) {
            // A line of limit minus one bytes plus its newline fills the buffer exactly and is
            // accepted; one byte longer puts the newline past the limit.
            EXPECT_EQ(LocalSyncClient::exchangeLine(*link, "request").size(), c.lineLength);
        } else {
            EXPECT_EQ(testing::syncErrorKind([&] { LocalSyncClient::exchangeLine(*link, "request"); }), SyncError::Kind::invalidMessage);
        }
    }
}

}  // namespace local_sync_client_test
}  // namespace vqsync
