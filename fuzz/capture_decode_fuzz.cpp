// Capture decoding on arbitrary bytes: it may refuse, never crash; and whatever it accepts
// must write, read back equal and keep its fingerprint.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "account/account_coding.hpp"
#include "account/capture_fingerprint.hpp"
#include "json/json.hpp"

namespace {

// A fixed clock keeps runs reproducible; captures dated up to it are judged valid.
constexpr double kNow = 1754000100;

// A decoding's capture, or the sentence it refused with.
struct Outcome {
    std::optional<raid::AccountSnapshot> snapshot;
    std::string refusal;
};

template <class Decode>
Outcome outcomeOf(Decode decode) {
    try {
        return {decode(), {}};
    } catch (const raid::AccountSnapshotError& e) {
        return {std::nullopt, e.what()};
    } catch (const json::DecodeError& e) {
        return {std::nullopt, e.what()};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The decoder reads the parser's output in place; over the parsed document the same record
    // code must decide alike, to the capture or to the sentence.
    const Outcome inPlace = outcomeOf([&] { return raid::AccountCoding::decode(bytes, kNow); });
    const Outcome fromTree = outcomeOf([&] {
        const json::Value document = json::parse(bytes);
        raid::AccountSnapshot decoded = raid::decodeAccountSnapshot(json::asObject(document, "account capture"));
        decoded.validate(kNow);
        return decoded;
    });
    if (inPlace.snapshot != fromTree.snapshot || inPlace.refusal != fromTree.refusal) std::abort();
    if (!inPlace.snapshot) return 0;
    const raid::AccountSnapshot& snapshot = *inPlace.snapshot;
    const std::string fingerprint = raid::canonicalSHA256(snapshot, kNow);
    std::string written;
    try {
        written = raid::AccountCoding::encode(snapshot, kNow);
    } catch (const raid::AccountSnapshotError&) {
        // Only the size limit may refuse a capture that decoded: the writer may spend more
        // bytes than the reader was given (escapes, number forms).
        return 0;
    }
    const raid::AccountSnapshot again = raid::AccountCoding::decode(written, kNow);
    if (!(again == snapshot) || raid::canonicalSHA256(again, kNow) != fingerprint ||
        raid::AccountCoding::encode(again, kNow) != written)
        std::abort();
    // The writer and the fingerprint write as they go; the capture's document written as a
    // whole must give the same text.
    const json::Value document = raid::encode(snapshot);
    if (json::write(document) != written ||
        raid::AccountDigest::sha256Hex(json::write(document, {.sortKeys = true, .escapeSlash = true})) != fingerprint)
        std::abort();
    return 0;
}
