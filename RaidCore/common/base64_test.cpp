#include "common/base64.hpp"

#include <gtest/gtest.h>

namespace raid {
namespace base64_test {

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, KnownVectorsRoundTrip) {
    // RFC 4648, section 10.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(base64Encode(bytes(plain)), encoded);
        EXPECT_EQ(base64Decode(encoded), bytes(plain));
    }
    const std::vector<std::uint8_t> all = {0x00, 0xFF, 0xFB, 0xEF, 0x3E, 0x3F};
    EXPECT_EQ(base64Encode(all), "AP/77z4/");
    EXPECT_EQ(base64Decode("AP/77z4/"), all);
}

TEST(Base64, RefusesAnythingButCanonicalPaddedText) {
    for (const char* text : {"Zg=", "Zg", "Z===", "====", "Zh==", "Zm9=", "Zm 9v", " Zm9v", "Zm9v\n", "Zm9v\r", "Zg==Zg==",
                             "Zm-_", "=Zm9"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(base64Decode(text), std::nullopt);
        if (const auto size = base64DecodedSize(text)) {
            std::vector<std::uint8_t> out(*size);
            EXPECT_FALSE(base64DecodeInto(text, out));
        }
    }
}

}  // namespace base64_test
}  // namespace raid
