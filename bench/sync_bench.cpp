#include <benchmark/benchmark.h>

#include <string>

#include "account/account_coding.hpp"
#include "base64.hpp"
#include "local_sync_client.hpp"
#include "local_sync_server.hpp"
#include "mac_connection.hpp"
#include "pairing_authority.hpp"
#include "pairing_qr_code.hpp"
#include "snapshot_mailbox.hpp"
#include "sync_crypto.hpp"
#include "sync_protocol.hpp"
#include "tcp_sync_connector.hpp"
#include "testing/capture_generator.hpp"

namespace {

using namespace vqsync;

struct Mac {
    P256PrivateKey key = P256PrivateKey::generate();
    MacConnection connection =
        MacConnection::make("MacBook-Pro.local", kSyncPort, key.publicKey().raw(), SyncCrypto::makeToken(), true);
};

// The Mac's side of one request line of 1 KiB: one key agreement, the key schedule and
// the opening of a few hundred bytes.
void BM_OpenRequest1KiB(benchmark::State& state) {
    const Mac mac;
    std::string line = SyncCrypto::sealRequest(mac.connection, Uuid::random()).data;
    line.resize(1024, ' ');   // whitespace after the envelope: the same JSON
    for (auto _ : state) benchmark::DoNotOptimize(SyncCrypto::openRequest(line, mac.key));
}
BENCHMARK(BM_OpenRequest1KiB)->Unit(benchmark::kMicrosecond);

// The Mac's reply line for a published capture whose Response JSON is about 4 MiB: the
// Response around the capture's JSON (written once, when it was published), AES-256-GCM and
// base64.
void BM_SealReply4MiB(benchmark::State& state) {
    const Mac mac;
    SnapshotMailbox mailbox;
    SyncReply published;
    published.snapshot = ReplyCapture::make(raid::testing::generateCapture(
        {.seed = 11, .copyCount = 2000, .targetBytes = kResponseJsonLimit - 256, .capturedAt = 1754000000}));
    mailbox.publish(published);
    const SecretBytes key = SyncCrypto::makeToken();
    const Uuid nonce = Uuid::random();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string line = base64Encode(SyncCrypto::sealResponse(mailbox.currentReply(), nonce, key));
        bytes = line.size();
        benchmark::DoNotOptimize(line.data());
    }
    state.counters["line_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SealReply4MiB)->Unit(benchmark::kMillisecond);

// One authorisation with 64 phones paired: the phone's token is hashed once and compared with
// every stored digest. Argument 0: the last paired phone's credential; 1: a registered phone
// presenting the setup token again, which also makes its credential.
void BM_Authorize64Phones(benchmark::State& state) {
    constexpr double now = 1754000000;
    PairingAuthority authority(SyncCrypto::makeToken(), std::nullopt, [](std::string_view) {});
    const SecretBytes setup = authority.enrollmentToken(now);
    PairedCredential last;
    for (int i = 0; i < 64; ++i) last = *authority.authorize(setup, Uuid::random(), now).credential;
    const bool viaSetup = state.range(0) == 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(viaSetup ? authority.authorize(setup, last.deviceID, now)
                                          : authority.authorize(last.token, std::nullopt, now));
    }
}
BENCHMARK(BM_Authorize64Phones)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A Mac on loopback serving a published capture whose Response JSON is about 4 MiB (its JSON
// written once, when it was published), to a phone presenting the Mac's token.
struct LoopbackMac {
    Mac mac;
    double clock = 0;
    std::shared_ptr<SnapshotMailbox> mailbox = std::make_shared<SnapshotMailbox>();
    std::unique_ptr<LocalSyncServer> server;
    MacConnection connection;

    LoopbackMac() {
        SyncReply published;
        published.snapshot = ReplyCapture::make(raid::testing::generateCapture(
            {.seed = 11, .copyCount = 2000, .targetBytes = kResponseJsonLimit - 256, .capturedAt = 1754000000}));
        mailbox->publish(published);
        LocalSyncServer::Options options;
        // Each connection opens a new attempt window: a benchmark connects far more often
        // than 120 times a minute.
        options.now = [this] { return clock += 61; };
        server = std::make_unique<LocalSyncServer>(mac.key, mac.connection.token, mailbox, nullptr, options);
        connection = MacConnection::make("127.0.0.1", server->start(0), mac.key.publicKey().raw(), mac.connection.token,
                                         false);
    }
};

// The whole exchange: the phone seals and connects; the Mac opens, authorises and seals; the
// phone reads the 5.6 MB line, opens it, and decodes and validates the capture.
void BM_Exchange4MiBOnLoopback(benchmark::State& state) {
    LoopbackMac loopback;
    TcpSyncConnector connector;
    for (auto _ : state) {
        const SyncReply reply =
            LocalSyncClient::exchange(loopback.connection, std::nullopt, std::chrono::seconds(10), connector);
        if (!reply.snapshot) state.SkipWithError("no capture in the reply");
    }
}
BENCHMARK(BM_Exchange4MiBOnLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same exchange up to the phone holding the sealed reply: everything but the phone's
// decoding of the capture.
void BM_ExchangeReplyLine4MiBOnLoopback(benchmark::State& state) {
    LoopbackMac loopback;
    TcpSyncConnector connector;
    for (auto _ : state) {
        const auto pending = SyncCrypto::sealRequest(loopback.connection, std::nullopt);
        const auto link = connector.connect(loopback.connection.host, loopback.connection.port,
                                            std::chrono::steady_clock::now() + std::chrono::seconds(10), {});
        const auto box = base64Decode<Bytes>(LocalSyncClient::exchangeLine(*link, pending.data));
        if (!box || box->size() < kResponseJsonLimit / 2) state.SkipWithError("no reply");
    }
}
BENCHMARK(BM_ExchangeReplyLine4MiBOnLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PairingQRImage(benchmark::State& state) {
    const std::string code = Mac().connection.code();
    for (auto _ : state) benchmark::DoNotOptimize(PairingQRCode::image(code));
}
BENCHMARK(BM_PairingQRImage)->Unit(benchmark::kMicrosecond);

}  // namespace
