#include "account/account_coding.hpp"

#include <chrono>

#include "common/sha256.hpp"
#include "json/json.hpp"

namespace raid {

namespace {

constexpr const char* kTooLarge = "The account capture is too large.";

}  // namespace

double currentCaptureTime() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

namespace AccountCoding {

AccountSnapshot decode(std::string_view bytes, double now) {
    if (bytes.size() > kAccountCaptureSizeLimit) throw AccountSnapshotError(kTooLarge);
    const json::Document document(bytes);
    AccountSnapshot snapshot = decodeAccountSnapshot(json::view::asObject(document.root(), "account capture"));
    snapshot.validate(now);
    return snapshot;
}

std::string encode(const AccountSnapshot& snapshot, double now) {
    snapshot.validate(now);
    json::Writer out;
    raid::encode(out, snapshot);
    std::string bytes = out.text();
    if (bytes.size() > kAccountCaptureSizeLimit) throw AccountSnapshotError(kTooLarge);
    return bytes;
}

}  // namespace AccountCoding

namespace AccountDigest {

std::string sha256Hex(std::string_view bytes) { return raid::sha256Hex(bytes); }

}  // namespace AccountDigest

}  // namespace raid
