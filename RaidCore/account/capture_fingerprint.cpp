#include "account/capture_fingerprint.hpp"

#include <atomic>

#include "json/json.hpp"

namespace raid {

namespace {
std::atomic<std::uint64_t> fingerprintCount{0};
}  // namespace

std::string canonicalSHA256(const AccountSnapshot& snapshot, double now) {
    snapshot.validate(now);
    json::Writer out({.sortKeys = true, .pretty = false, .escapeSlash = true});
    encode(out, snapshot);
    fingerprintCount.fetch_add(1, std::memory_order_relaxed);
    return AccountDigest::sha256Hex(out.view());
}

std::uint64_t fingerprintsComputed() { return fingerprintCount.load(std::memory_order_relaxed); }

CheckedCapture CheckedCapture::check(const AccountSnapshot& snapshot, double now) {
    return CheckedCapture(snapshot, canonicalSHA256(snapshot, now));
}

}  // namespace raid
