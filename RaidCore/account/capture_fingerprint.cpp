#include "account/capture_fingerprint.hpp"

#include "json/json.hpp"

namespace raid {

std::string canonicalSHA256(const AccountSnapshot& snapshot, double now) {
    snapshot.validate(now);
    const std::string canonical =
        json::write(encode(snapshot), {.sortKeys = true, .pretty = false, .escapeSlash = true});
    return AccountDigest::sha256Hex(canonical);
}

}  // namespace raid
