#include "base64.hpp"

#include <gtest/gtest.h>

#include <string>

#include "uuid.hpp"

namespace vqsync {
namespace {

TEST(Base64, EncodesAndReadsBackEveryTailLength) {
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xfb\xff\xfe", "+//+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base64Encode(asBytes(c.bytes)), c.text);
        const auto decoded = base64Decode(c.text);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(asText(*decoded), c.bytes);
    }
}

TEST(Base64, ReadingIsStrict) {
    const char* refused[] = {
        "Zg",         // padding left out
        "Zg=",        // padding short
        "Zm9v\n",     // line break
        " Zm9v",      // leading space
        "Zm 9v",      // space inside
        "-_-_",       // URL alphabet
        "Zh==",       // bits past the last byte set
        "Zm9=",       // the same with one padding character
        "Zg==Zm9v",   // padding before the end
        "Z===",       // one character cannot hold a byte
        "====",
        "Zm9v\r",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(base64Decode(text));
        EXPECT_FALSE(base64Decode<SecretBytes>(text));
    }
}

TEST(Uuid, ReadsEitherCaseAndWritesUpperCase) {
    const auto lower = Uuid::parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->text(), "0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(Uuid::parse(lower->text()), lower);
    const char* refused[] = {
        "0F8FAD5BD9CB469FA16570867728950E",        // no hyphens
        "{0F8FAD5B-D9CB-469F-A165-70867728950E}",  // braces
        "0F8FAD5B-D9CB-469F-A165-70867728950",     // short
        "0F8FAD5B-D9CB-469F-A165-70867728950G",    // not hexadecimal
        "0F8FAD5BD-9CB-469F-A165-70867728950E",    // hyphen misplaced
    };
    for (const char* text : refused) EXPECT_FALSE(Uuid::parse(text)) << text;

    const Uuid a = Uuid::random(), b = Uuid::random();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.text()[14], '4') << "version 4";
}

TEST(ConstantTimeEquals, ComparesLengthsThenBytes) {
    EXPECT_TRUE(constantTimeEquals({}, {}));
    EXPECT_FALSE(constantTimeEquals(Bytes(31, 7), Bytes(32, 7)));
    EXPECT_TRUE(constantTimeEquals(Bytes(32, 7), Bytes(32, 7)));
    Bytes last(32, 7);
    last.back() = 8;
    EXPECT_FALSE(constantTimeEquals(Bytes(32, 7), last));
}

}  // namespace
}  // namespace vqsync
