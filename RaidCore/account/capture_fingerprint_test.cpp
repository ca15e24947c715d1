#include "account/capture_fingerprint.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "json/json.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/capture_generator.hpp"

namespace raid {
namespace capture_fingerprint_test {

using ::testing::MatchesRegex;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using testing::kCaptureNow;

// The fixture file's exact bytes and the fingerprint of the capture it holds. The expected
// fingerprint was computed outside this code base from the canonical text (sorted keys,
// compact, "/" escaped); a change here breaks every stored research record.
TEST(CaptureFingerprint, GoldenDigestAndFingerprint) {
    const std::string bytes = testing::readFile(testing::testDataPath("capture_small.json"));
    EXPECT_EQ(AccountDigest::sha256Hex(bytes), "39f2f244e1143b0204a603093d80698a8c5075b7cd1dc8a4f2e7905cf1261c6b");
    const AccountSnapshot snapshot = AccountCoding::decode(bytes, kCaptureNow);
    EXPECT_EQ(canonicalSHA256(snapshot, kCaptureNow), "6f8ec7512440888d9fd8b4400853141eab435dc28df0afc627460eefdb94185d");
}

TEST(CaptureFingerprint, IgnoresKeyOrderWhitespaceAndSlashEscaping) {
    const std::string original = testing::readFile(testing::testDataPath("capture_small.json"));
    const json::Value document = json::parse(original);
    const std::string fingerprint = canonicalSHA256(AccountCoding::decode(original, kCaptureNow), kCaptureNow);
    for (const json::WriteOptions options : {json::WriteOptions{.sortKeys = true},
                                             json::WriteOptions{.pretty = true, .escapeSlash = true}}) {
        const std::string variant = json::write(document, options);
        ASSERT_NE(variant, original);
        EXPECT_EQ(canonicalSHA256(AccountCoding::decode(variant, kCaptureNow), kCaptureNow), fingerprint);
    }
    // Same capture, another time of call.
    EXPECT_EQ(canonicalSHA256(testing::smallCapture(), kCaptureNow + 86400), fingerprint);
}

TEST(CaptureFingerprint, ChangesWithAnyContent) {
    const std::string base = canonicalSHA256(testing::smallCapture(), kCaptureNow);
    EXPECT_THAT(base, MatchesRegex("[0-9a-f]{64}"));
    const struct {
        const char* name;
        void (*change)(AccountSnapshot&);
    } changes[] = {
        {"copies swapped", [](AccountSnapshot& s) { std::swap(s.champions[0], s.champions[1]); }},
        {"no bonus list instead of an empty one", [](AccountSnapshot& s) { s.bonusUpgrades.reset(); }},
        {"empty bonus list", [](AccountSnapshot& s) { s.bonusUpgrades->clear(); }},
        {"date by a millisecond", [](AccountSnapshot& s) { s.capturedAt += 0.001; }},
        {"a substat value", [](AccountSnapshot& s) { (*s.champions[0].gear)[0].substats[1].value = 18.25; }},
        {"sample flag", [](AccountSnapshot& s) { s.isSample = true; }},
    };
    for (const auto& c : changes) {
        AccountSnapshot snapshot = testing::smallCapture();
        c.change(snapshot);
        EXPECT_NE(canonicalSHA256(snapshot, kCaptureNow), base) << c.name;
    }
}

// The capture writer and the fingerprint write records as they go; their text must be the
// text of the capture's document, for every kind of record a full capture holds.
TEST(CaptureFingerprint, StreamedTextsAreThoseOfTheCaptureDocument) {
    const AccountSnapshot snapshot = testing::generateCapture({.seed = 5, .copyCount = 3, .capturedAt = kCaptureNow});
    ASSERT_TRUE(snapshot.champions[0].statInputs && snapshot.champions[0].relics && snapshot.bonusUpgrades);
    const json::Value document = encode(snapshot);
    EXPECT_EQ(AccountCoding::encode(snapshot, kCaptureNow), json::write(document));
    EXPECT_EQ(canonicalSHA256(snapshot, kCaptureNow),
              AccountDigest::sha256Hex(json::write(document, {.sortKeys = true, .escapeSlash = true})));
}

TEST(CaptureFingerprint, InvalidCaptureHasNone) {
    AccountSnapshot snapshot = testing::smallCapture();
    snapshot.capturedAt = kCaptureNow + 301;
    EXPECT_THAT([&] { canonicalSHA256(snapshot, kCaptureNow); },
                ThrowsMessage<AccountSnapshotError>(
                    StrEq("The account capture has invalid identity or date information.")));
}

}  // namespace capture_fingerprint_test
}  // namespace raid
