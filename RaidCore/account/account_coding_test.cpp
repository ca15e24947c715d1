#include "account/account_coding.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "json/json.hpp"
#include "testing/capture_fixtures.hpp"

namespace raid {
namespace account_coding_test {

using ::testing::MatchesRegex;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using testing::kCaptureNow;

constexpr const char* kTooLarge = "The account capture is too large.";

TEST(AccountCoding, SizeLimitIsCheckedBeforeParsing) {
    std::string document = testing::readFile(testing::testDataPath("capture_small.json"));
    document.resize(kAccountCaptureSizeLimit, ' ');   // trailing white space is still one JSON text
    EXPECT_EQ(AccountCoding::decode(document, kCaptureNow), testing::smallCapture());

    document.push_back(' ');
    EXPECT_THAT([&] { AccountCoding::decode(document, kCaptureNow); },
                ThrowsMessage<AccountSnapshotError>(StrEq(kTooLarge)));
    // Not even looked at: bytes that are no JSON at all give the same sentence.
    const std::string garbage(kAccountCaptureSizeLimit + 1, '\xff');
    EXPECT_THAT([&] { AccountCoding::decode(garbage, kCaptureNow); },
                ThrowsMessage<AccountSnapshotError>(StrEq(kTooLarge)));
}

TEST(AccountCoding, EncodeThenDecodeGivesAnEqualSnapshot) {
    const AccountSnapshot snapshot = testing::smallCapture();
    const std::string bytes = AccountCoding::encode(snapshot, kCaptureNow);
    EXPECT_EQ(AccountCoding::decode(bytes, kCaptureNow), snapshot);
    // Compact, fields in declaration order, and absent optionals left out rather than null.
    EXPECT_THAT(bytes, MatchesRegex(R"(\{"schemaVersion":1,"accountID":.*)"));
    EXPECT_EQ(bytes.find('\n'), std::string::npos);
    EXPECT_EQ(bytes.find("null"), std::string::npos);
    EXPECT_NE(bytes.find(R"({"instanceID":"raid-hero:1377","championID":"geomancer","rank":5,"level":50,)"
                         R"("stats":{"hp":30120.5,"speed":180},"equipmentSets":[],"skillLevels":{},"masteries":[]})"),
              std::string::npos);
}

TEST(AccountCoding, EncodeRefusesInvalidAndOversizedCaptures) {
    AccountSnapshot snapshot = testing::smallCapture();
    snapshot.capturedAt = kCaptureNow + 301;
    EXPECT_THAT([&] { AccountCoding::encode(snapshot, kCaptureNow); },
                ThrowsMessage<AccountSnapshotError>(
                    StrEq("The account capture has invalid identity or date information.")));

    // 200 copies with 100 masteries of 250 bytes each come to about 5 MB: valid, but too large.
    snapshot = testing::smallCapture();
    AccountChampion copy = snapshot.champions[1];
    copy.masteries.assign(100, std::string(250, 'm'));
    for (int i = 0; i < 200; ++i) {
        copy.instanceID = "raid-hero:" + std::to_string(i);
        snapshot.champions.push_back(copy);
    }
    EXPECT_NO_THROW(snapshot.validate(kCaptureNow));
    EXPECT_THAT([&] { AccountCoding::encode(snapshot, kCaptureNow); },
                ThrowsMessage<AccountSnapshotError>(StrEq(kTooLarge)));
}

// Every unreadable document fails with the JSON reader's error, never a capture refusal and
// never a crash.
TEST(AccountCoding, UnreadableDocumentsGiveTheReadersError) {
    const std::string valid = AccountCoding::encode(testing::smallCapture(), kCaptureNow);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = valid;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"not an object", "[1,2]"},
        {"invalid UTF-8", replaced("Kelvar", "Kel\xc3\x28var")},
        {"lone surrogate escape", replaced("Kelvar", "Kel\\ud800var")},
        {"deep nesting", replaced("\"isSample\":false", "\"isSample\":" + std::string(100000, '['))},
        {"duplicate key", replaced("\"isSample\":false", "\"isSample\":false,\"isSample\":true")},
        {"missing required key", replaced("\"accountName\":\"Kelvar\",", "")},
        {"null required key", replaced("\"accountName\":\"Kelvar\"", "\"accountName\":null")},
        {"string for integer", replaced("\"schemaVersion\":1", "\"schemaVersion\":\"1\"")},
        {"fractional rank", replaced("\"rank\":6", "\"rank\":5.5")},
        {"integral number with fraction", replaced("\"rank\":6", "\"rank\":6.0")},
        {"integer above 64 bits", replaced("\"rank\":6", "\"rank\":9223372036854775808")},
        {"integer far beyond 64 bits", replaced("\"setID\":5", "\"setID\":-123456789012345678901234567890")},
        {"belt slot", replaced("\"slot\":\"weapon\"", "\"slot\":\"belt\"")},
        {"capitalised rarity", replaced("\"rarity\":\"legendary\"", "\"rarity\":\"Legendary\"")},
        {"gear without substats", replaced(",\"substats\":[]", "")},
        {"number as flag", replaced("\"isComplete\":true", "\"isComplete\":1")},
        {"skill level as text", replaced("\"raid-skill:69602\":4", "\"raid-skill:69602\":\"4\"")},
        {"unknown bonus system", replaced("greatHallArea", "greatHallTower")},
        {"copy that is not an object", replaced("\"champions\":[", "\"champions\":[7,")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(AccountCoding::decode(c.text, kCaptureNow), json::DecodeError);
    }
}

TEST(AccountCoding, ValidationRunsAfterReading) {
    const std::string future = AccountCoding::encode(testing::smallCapture(), kCaptureNow);
    EXPECT_THAT([&] { AccountCoding::decode(future, testing::smallCapture().capturedAt - 301); },
                ThrowsMessage<AccountSnapshotError>(
                    StrEq("The account capture has invalid identity or date information.")));
}

TEST(AccountDigest, IsSixtyFourLowercaseHexDigits) {
    EXPECT_EQ(AccountDigest::sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    for (std::size_t length : {1u, 55u, 56u, 64u, 1000u})
        EXPECT_THAT(AccountDigest::sha256Hex(std::string(length, 'x')), MatchesRegex("[0-9a-f]{64}")) << length;
}

}  // namespace account_coding_test
}  // namespace raid
