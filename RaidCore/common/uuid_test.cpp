#include "common/uuid.hpp"

#include <gtest/gtest.h>

namespace raid {
namespace uuid_test {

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
}

TEST(Uuid, RandomOnesAreFreshVersionFourWithTheStandardVariant) {
    const std::string a = randomUUID(), b = randomUUID();
    EXPECT_NE(a, b);
    ASSERT_EQ(a.size(), 36u);
    EXPECT_EQ(a[14], '4');
    EXPECT_NE(std::string("89AB").find(a[19]), std::string::npos);
    EXPECT_EQ(Uuid::parse(a)->text(), a);
}

}  // namespace uuid_test
}  // namespace raid
