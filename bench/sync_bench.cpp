#include <benchmark/benchmark.h>

#include <string>

#include "account/account_coding.hpp"
#include "base64.hpp"
#include "mac_connection.hpp"
#include "pairing_qr_code.hpp"
#include "snapshot_mailbox.hpp"
#include "sync_crypto.hpp"
#include "sync_protocol.hpp"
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

void BM_PairingQRImage(benchmark::State& state) {
    const std::string code = Mac().connection.code();
    for (auto _ : state) benchmark::DoNotOptimize(PairingQRCode::image(code));
}
BENCHMARK(BM_PairingQRImage)->Unit(benchmark::kMicrosecond);

}  // namespace
