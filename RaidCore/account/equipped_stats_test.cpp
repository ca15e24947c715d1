/*
 * Tests EquippedStats on three points. presentValues returns the set fields in field order. An
 * absent field is not equal to a zero one, and the sign of a zero does not change the hash. JSON
 * drops absent values, reads null and unknown keys quietly, and rejects a wrong type.
 */
#include "account/equipped_stats.hpp"

#include <gtest/gtest.h>

#include "json/json.hpp"

namespace raid {
namespace equipped_stats_test {

TEST(EquippedStats, PresentValuesKeepFieldOrder) {
    EquippedStats stats;
    // speed is set before hp, yet hp comes first in the result: the order follows the fields, not
    // the assignments.
    stats.speed = 210;
    stats.hp = 40000;
    EXPECT_EQ(stats.presentValues(), (std::vector<double>{40000, 210}));
}

TEST(EquippedStats, AbsentDiffersFromPresentAndZeroSignsHashAlike) {
    EquippedStats a, b;
    a.hp = 1;
    b.hp = 1;
    b.accuracy = 0.0;
    EXPECT_NE(a, b);
    EquippedStats c = b;
    c.accuracy = -0.0;
    EXPECT_EQ(hashValue(b), hashValue(c));
    EXPECT_NE(hashValue(a), hashValue(b));
}

TEST(EquippedStats, JsonLeavesAbsentValuesOut) {
    EquippedStats stats;
    stats.criticalRate = 15;
    EXPECT_EQ(json::write(encode(stats)), R"({"criticalRate":15})");
    // A null hp counts as absent and the unknown "extra" is ignored, so this decodes equal to
    // stats.
    EXPECT_EQ(decodeEquippedStats(json::parse(R"({"criticalRate":15,"hp":null,"extra":1})").object()), stats);
    EXPECT_THROW(decodeEquippedStats(json::parse(R"({"hp":"many"})").object()), json::DecodeError);
}

}  // namespace equipped_stats_test
}  // namespace raid
