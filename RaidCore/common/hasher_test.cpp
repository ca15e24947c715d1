#include "common/hasher.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace raid {
namespace hasher_test {

TEST(Hasher, FieldBoundariesAndSignedZeroes) {
    EXPECT_NE(Hasher().addString("ab").addString("c").value(), Hasher().addString("a").addString("bc").value());
    EXPECT_EQ(Hasher().addDouble(0.0).value(), Hasher().addDouble(-0.0).value());
    EXPECT_NE(Hasher().addDouble(1.0).value(), Hasher().addDouble(2.0).value());
    auto feedInt = [](Hasher& h, std::int64_t v) { h.addInt(v); };
    EXPECT_NE(Hasher().addOptional(std::optional<std::int64_t>{}, feedInt).value(),
              Hasher().addOptional(std::optional<std::int64_t>{0}, feedInt).value());
}

}  // namespace hasher_test
}  // namespace raid
