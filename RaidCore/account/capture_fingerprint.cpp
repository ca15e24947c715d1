#include "account/capture_fingerprint.hpp"

#include "json/json.hpp"

namespace raid {

std::string canonicalSHA256(const AccountSnapshot& snapshot, double now) {
    snapshot.validate(now);
    json::Writer out({.sortKeys = true, .pretty = false, .escapeSlash = true});
    encode(out, snapshot);
    return AccountDigest::sha256Hex(out.view());
}

}  // namespace raid
