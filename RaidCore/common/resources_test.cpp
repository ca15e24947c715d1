#include "common/resources.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "testing/testing.hpp"

namespace raid {
namespace resources_test {

TEST(ReadFileAtMost, ReadsUpToTheLimitAndRefusesTheRest) {
    testing::TemporaryDirectory folder;
    std::ofstream(folder / "ten.txt", std::ios::binary) << "0123456789";
    std::ofstream(folder / "empty.txt", std::ios::binary) << "";
    EXPECT_EQ(readFileAtMost(folder / "ten.txt", 10), "0123456789");
    EXPECT_EQ(readFileAtMost(folder / "ten.txt", 9), std::nullopt);
    EXPECT_EQ(readFileAtMost(folder / "empty.txt", 0), "");
    EXPECT_EQ(readFileAtMost(folder / "missing.txt", 10), std::nullopt);
    EXPECT_EQ(readFileAtMost(folder.path(), 1 << 20), std::nullopt);   // a folder is no file
}

}  // namespace resources_test
}  // namespace raid
