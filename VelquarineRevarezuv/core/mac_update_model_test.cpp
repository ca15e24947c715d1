/*
 * Tests MacUpdateModel's scheduling with a HeldLoader that parks each request until the test
 * answers it, and a clock the test moves by hand. It then runs feedLoader and fetchRelease against
 * a local HTTPS server whose certificate authority is made with openssl. Those tests cover
 * accepted manifests, refused answers, size and time limits, and non-https or missing feed
 * addresses. manifestOf builds the manifest bodies the server sends, optionally padded with spaces
 * to an exact size.
 */
#include "core/mac_update_model.hpp"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include "core/testing/core_testing.hpp"
#include "core/testing/https_test_server.hpp"
#include "core/update_feed.hpp"
#include "testing/testing.hpp"

namespace vq {
namespace mac_update_model_test {

using Status = MacUpdateModel::Status;

// A loader that keeps each request until the test answers it.
struct HeldLoader {
    // Callbacks in the order the model asked for them. answer() resolves the oldest first.
    std::vector<std::function<void(MacUpdateModel::LoaderResult)>> pending;
    MacUpdateModel::Loader loader() {
        // Captures this, so the HeldLoader must outlive any model using it.
        return [this](auto done) { pending.push_back(std::move(done)); };
    }
    void answer(MacUpdateModel::LoaderResult result) {
        // The callback is taken off the queue before it runs, so a callback that starts another
        // check adds to a queue without it.
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        done(std::move(result));
    }
};

struct UpdateModelTest : ::testing::Test {
    // Returned by value through guaranteed copy elision, since a QObject can be neither copied nor
    // moved.
    MacUpdateModel make(const std::string& version = "1.2.3", const std::string& build = "11") {
        return MacUpdateModel({held.loader(), [this] { return now; }, version, build});
    }
    HeldLoader held;
    double now = 1000000;
};

// The check at +600 s is skipped. At exactly 86400 s after the first attempt it runs, because the
// interval test is strictly less-than.
TEST_F(UpdateModelTest, AutomaticChecksGoAheadOncePerDayUnlessTheClockWentBack) {
    auto model = make();
    model.check(false);
    EXPECT_EQ(model.status(), Status::checking);
    EXPECT_FALSE(model.showsResult());
    held.answer(std::optional<MacUpdateRelease>(MacUpdateRelease{"1.2.3", "11"}));
    EXPECT_EQ(model.status(), Status::current);

    now += 600;
    model.check(false);   // ten minutes later: nothing
    EXPECT_TRUE(held.pending.empty());
    now += 86400 - 600;
    model.check(false);   // a day after the last attempt
    ASSERT_EQ(held.pending.size(), 1u);
    held.answer(std::optional<MacUpdateRelease>(MacUpdateRelease{"1.2.3", "12"}));
    EXPECT_EQ(model.status(), Status::available);

    now -= 3600;   // the clock went back
    // An hour before the last attempt counts as a clock set back, so the check goes ahead and one
    // request is pending.
    model.check(false);
    EXPECT_EQ(held.pending.size(), 1u);
}

TEST_F(UpdateModelTest, AUserCheckAlwaysGoesAheadRaisesTheSheetAndPostponesTheNextAutomaticOne) {
    auto model = make();
    model.check(false);
    held.answer(std::optional<MacUpdateRelease>());
    EXPECT_EQ(model.status(), Status::unavailable);

    now += 600;
    // Recorded as the last attempt at 1000600. The automatic check at 1086999 is then only 86399 s
    // later and is skipped.
    model.check(true);
    EXPECT_TRUE(model.showsResult());
    ASSERT_EQ(held.pending.size(), 1u);
    model.setShowsResult(false);
    // Skipped, so it does not become the last attempt.
    model.check(true);   // while checking: only the sheet
    EXPECT_TRUE(model.showsResult());
    EXPECT_EQ(held.pending.size(), 1u);
    held.answer(std::optional<MacUpdateRelease>());

    now += 86400 - 1;   // a day after the first, not after the user's
    model.check(false);
    EXPECT_TRUE(held.pending.empty());
}

TEST_F(UpdateModelTest, AFailedCheckKeepsAnAnnouncedRelease) {
    auto model = make();
    const MacUpdateRelease release{"1.10.0", "1"};
    model.check(true);
    held.answer(std::optional<MacUpdateRelease>(release));
    EXPECT_EQ(model.status(), Status::available);
    model.check(true);
    held.answer(std::string("offline"));
    EXPECT_EQ(model.status(), Status::error);
    EXPECT_EQ(model.availableRelease(), release);

    model.check(true);
    held.answer(std::optional<MacUpdateRelease>(MacUpdateRelease{"1.2.2", "99"}));
    EXPECT_EQ(model.status(), Status::current);
    EXPECT_FALSE(model.availableRelease());
}

// The installed version has only two numbers, so comparing it with a published release fails.
TEST_F(UpdateModelTest, AnInstalledVersionThatIsNotThreeNumbersIsAnError) {
    auto model = make("1.2", "1");
    model.check(true);
    held.answer(std::optional<MacUpdateRelease>(MacUpdateRelease{"1.2.3", "1"}));
    EXPECT_EQ(model.status(), Status::error);
}

// The padding counts the closing quote and brace, hence the +2. A body of 150 bytes with padTo 200
// gets 48 spaces: 150 + 48 + 2 = 200. A padTo no larger than body plus 2 adds no spaces.
std::string manifestOf(const std::string& version, const std::string& build, std::size_t padTo = 0) {
    std::string body = "{\"schemaVersion\":1,\"publicationAllowed\":true,\"platform\":\"" + releasePlatform() +
                       "\",\"channel\":\"stable\",\"version\":\"" + version + "\",\"build\":\"" + build + "\",\"pad\":\"";
    const std::size_t rest = body.size() + 2 < padTo ? padTo - body.size() - 2 : 0;
    return body + std::string(rest, ' ') + "\"}";
}

// Needs openssl for the test's certificate authority.
class UpdateFeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        certificates = testing::TestCertificates::make(folder.path());
        // Skipping in SetUp also skips the body, so server is only left null in tests that never
        // run.
        if (!certificates) GTEST_SKIP() << "openssl is needed to make the test certificate authority";
        server = std::make_unique<testing::HttpsTestServer>(*certificates);
    }

    // Runs the feed loader against the test server and waits up to 15 s. A missing answer becomes
    // the string "no answer", so callers still get the failure alternative.
    MacUpdateModel::LoaderResult fetch(const std::string& path, std::chrono::milliseconds limit = std::chrono::milliseconds(8000),
                                       bool trusted = true) {
        std::optional<MacUpdateModel::LoaderResult> result;
        UpdateFeedOptions options{server->url(path), limit, {}};
        if (trusted) options.trustedAuthorities = {certificates->authority};
        MacUpdateModel::feedLoader(options)([&](MacUpdateModel::LoaderResult r) { result = std::move(r); });
        EXPECT_TRUE(testing::waitUntil([&] { return result.has_value(); }, 15000));
        return result ? *result : MacUpdateModel::LoaderResult(std::string("no answer"));
    }

    static bool failed(const MacUpdateModel::LoaderResult& result) { return std::holds_alternative<std::string>(result); }

    raid::testing::TemporaryDirectory folder;
    std::optional<testing::TestCertificates> certificates;
    std::unique_ptr<testing::HttpsTestServer> server;
};

// Accepted: a normal manifest, one padded to exactly kReleaseManifestLimit and sent without an
// announced length, and a withdrawn manifest, which means no release.
TEST_F(UpdateFeedTest, ReadsAPublishedReleaseUpToTheLimit) {
    server->answer("/releases/mac.json", testing::okAnswer(manifestOf("1.4.0", "212")));
    EXPECT_EQ(std::get<0>(fetch("/releases/mac.json")), (MacUpdateRelease{"1.4.0", "212"}));

    const std::string exact = manifestOf("1.4.0", "212", kReleaseManifestLimit);
    ASSERT_EQ(exact.size(), kReleaseManifestLimit);
    server->answer("/exact", testing::okAnswer(exact, false));
    EXPECT_EQ(std::get<0>(fetch("/exact")), (MacUpdateRelease{"1.4.0", "212"}));

    server->answer("/withdrawn", testing::okAnswer(R"({"schemaVersion":1,"publicationAllowed":false})"));
    EXPECT_EQ(std::get<0>(fetch("/withdrawn")), std::nullopt);
}

// Refused: a redirect, a 304, oversize bodies with or without an announced length, a body one byte
// over the limit, and an incomplete manifest.
TEST_F(UpdateFeedTest, RefusesEveryOtherAnswer) {
    const std::string large = manifestOf("1.4.0", "212", 40000);
    server->answer("/moved", {"HTTP/1.1 301 Moved Permanently\r\nLocation: /ok\r\nContent-Length: 0", {}});
    server->answer("/ok", testing::okAnswer(manifestOf("1.4.0", "1")));
    server->answer("/not-modified", {"HTTP/1.1 304 Not Modified", {}});
    server->answer("/large", testing::okAnswer(large));
    server->answer("/large-unannounced", testing::okAnswer(large, false));
    server->answer("/one-over", testing::okAnswer(manifestOf("1.4.0", "212", kReleaseManifestLimit + 1), false));
    server->answer("/bad", testing::okAnswer(R"({"schemaVersion":1,"publicationAllowed":true,"platform":"macos-arm64"})"));
    for (const char* path : {"/moved", "/not-modified", "/large", "/large-unannounced", "/one-over", "/bad"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(failed(fetch(path)));
    }
    EXPECT_EQ(server->requests(), 6);   // the redirect was not followed
    // Trusted only by the test: without its authority the same feed fails.
    EXPECT_TRUE(failed(fetch("/ok", std::chrono::milliseconds(8000), false)));
}

// drip sends the body slowly. The 400 ms limit must end the fetch well within 5 s.
TEST_F(UpdateFeedTest, ABodyThatDripsPastTheLimitIsCutOff) {
    auto drip = testing::okAnswer(manifestOf("1.4.0", "212"));
    drip.drip = true;
    server->answer("/drip", drip);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(failed(fetch("/drip", std::chrono::milliseconds(400))));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// Each of the three limits on the manifest's size holds on its own: the announced length ends
// the transfer before any body is waited for, the count while streaming as soon as the body
// passes the limit (and the decoder refuses what got past both: UpdateManifest's test). Both
// answers here keep the connection open, so without its own limit each would run to the
// transfer's time limit instead.
TEST_F(UpdateFeedTest, EachSizeLimitEndsTheTransferOnItsOwn) {
    auto announced = testing::okAnswer(manifestOf("1.4.0", "212"), false);
    // The real body is small, but the announced length of 40000 is over the limit.
    announced.head += "\r\nContent-Length: 40000";
    announced.holdOpen = true;
    server->answer("/announced", announced);
    auto streamed = testing::okAnswer(manifestOf("1.4.0", "212", 40000), false);
    streamed.holdOpen = true;
    server->answer("/streamed", streamed);
    const std::chrono::milliseconds limit(4000);
    const struct {
        const char* path;
        const char* why;
    } cases[] = {
        {"/announced", "the release feed gave an answer other than a manifest"},
        {"/streamed", "the release manifest is too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto started = std::chrono::steady_clock::now();
        const auto result = fetch(c.path, limit);
        ASSERT_TRUE(failed(result));
        EXPECT_EQ(std::get<std::string>(result), c.why);
        // Finishing within the 4 s transfer limit shows that the size check, not the timeout,
        // ended the fetch.
        EXPECT_LT(std::chrono::steady_clock::now() - started, limit);
    }
}

// A plain HTTP server that would serve a valid manifest: the fetch must not even connect.
TEST(UpdateFeed, AnAddressOtherThanHttpsIsRefusedWithoutConnecting) {
    // Listens on a free local port and counts every connection it accepts.
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost, 0));
    int connections = 0;
    QObject::connect(&plain, &QTcpServer::newConnection, &plain, [&] {
        while (QTcpSocket* socket = plain.nextPendingConnection()) {
            ++connections;
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                const std::string body = manifestOf("9.0.0", "1");
                socket->write(QByteArray::fromStdString("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                                        "\r\nConnection: close\r\n\r\n" + body));
                socket->disconnectFromHost();
            });
        }
    });
    const QUrl feed(QStringLiteral("http://127.0.0.1:%1/releases/mac.json").arg(plain.serverPort()));
    std::optional<UpdateFetchResult> result;
    fetchRelease(UpdateFeedOptions{feed, std::chrono::milliseconds(4000), {}}, [&](UpdateFetchResult r) { result = std::move(r); });
    ASSERT_TRUE(testing::waitUntil([&] { return result.has_value(); }, 10000));
    const auto* failure = std::get_if<UpdateFetchFailure>(&*result);
    ASSERT_NE(failure, nullptr) << "an http feed was fetched";
    EXPECT_EQ(failure->why, "the release feed is not an https address");
    testing::waitUntil([] { return false; }, 200);   // a connection would have arrived by now
    EXPECT_EQ(connections, 0);
}

// Default options have no feed address. The fetch reports no release rather than a failure.
TEST(UpdateFeed, WithoutAFeedNothingIsPublished) {
    std::optional<UpdateFetchResult> result;
    fetchRelease(UpdateFeedOptions{}, [&](UpdateFetchResult r) { result = std::move(r); });
    ASSERT_TRUE(testing::waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(std::get<0>(*result), std::nullopt);
}

}  // namespace mac_update_model_test
}  // namespace vq
