/*
 * Checks that secret storage decodes as strictly as plain bytes, and that constantTimeEquals
 * compares lengths before bytes.
 */
#include "base64.hpp"

#include <gtest/gtest.h>

#include <string>


namespace vqsync {
namespace base64_test {

TEST(SecretBase64, SecretsReadIntoWipingStorageAsStrictlyAsAnyBytes) {
    const auto secret = base64Decode<SecretBytes>("+//+");
    ASSERT_TRUE(secret);
    EXPECT_EQ(Bytes(secret->begin(), secret->end()), (Bytes{0xfb, 0xff, 0xfe}));
    // Short padding, nonzero leftover bits, text after the padding and the URL-safe alphabet are
    // all refused.
    for (const char* text : {"Zg=", "Zh==", "Zg==Zm9v", "-_-_"}) EXPECT_FALSE(base64Decode<SecretBytes>(text)) << text;
}

TEST(ConstantTimeEquals, ComparesLengthsThenBytes) {
    EXPECT_TRUE(constantTimeEquals({}, {}));
    EXPECT_FALSE(constantTimeEquals(Bytes(31, 7), Bytes(32, 7)));
    EXPECT_TRUE(constantTimeEquals(Bytes(32, 7), Bytes(32, 7)));
    Bytes last(32, 7);
    last.back() = 8;
    EXPECT_FALSE(constantTimeEquals(Bytes(32, 7), last));
}

}  // namespace base64_test
}  // namespace vqsync
