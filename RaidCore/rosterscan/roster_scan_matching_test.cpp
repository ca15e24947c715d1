#include "rosterscan/roster_scan_matching.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace raid {
namespace roster_scan_matching_test {

std::vector<std::uint8_t> bytesOf(const std::vector<float>& values) {
    std::vector<std::uint8_t> bytes;
    for (float v : values) {
        const auto bits = std::bit_cast<std::uint32_t>(v);
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * k)));
    }
    return bytes;
}

RosterScanReference reference(std::string champion, std::string variant, const std::vector<float>& print) {
    return {std::move(champion), std::move(variant), bytesOf(print), static_cast<std::int64_t>(print.size())};
}

std::vector<std::string> ids(const std::vector<RosterScanMatch>& matches) {
    std::vector<std::string> result;
    for (const auto& m : matches) result.push_back(m.id());
    return result;
}

TEST(RosterScanFeatureVector, EuclideanOverSinglePrecisionDifferences) {
    const auto a = bytesOf({1.0f, 2.0f}), b = bytesOf({4.0f, 6.0f});
    EXPECT_EQ(RosterScanFeatureVector::distance(a, b, 2), 5.0);
    EXPECT_EQ(RosterScanFeatureVector::distance(a, a, 2), 0.0);
    // The difference is rounded to single precision before it is squared in double.
    const auto c = bytesOf({1.0f}), d = bytesOf({1.0f + 0x1.0p-23f});
    EXPECT_EQ(RosterScanFeatureVector::distance(c, d, 1), 0x1.0p-23);

    const struct {
        const char* name;
        std::vector<std::uint8_t> query, reference;
        std::int64_t count;
    } absent[] = {
        {"no elements", {}, {}, 0},
        {"query of another length", bytesOf({1, 2}), bytesOf({1, 2}), 3},
        {"reference of another length", bytesOf({1, 2}), bytesOf({1, 2, 3}), 2},
        {"not a number", bytesOf({std::nanf("")}), bytesOf({1}), 1},
        {"overflow to infinity", bytesOf({3e38f}), bytesOf({-3e38f}), 1},
        {"a huge count", bytesOf({1}), bytesOf({1}), std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : absent) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RosterScanFeatureVector::distance(c.query, c.reference, c.count), std::nullopt);
    }
}

TEST(RosterScanReferenceDatabase, NearestMatchesOnePerChampionInOrder) {
    RosterScanReferenceDatabase db;
    db.references = {
        reference("b", "1", {1, 0}),  reference("a", "1", {1, 0}),    // equal distance: a before b
        reference("c", "far", {0.5f, 0}), reference("c", "near", {0.2f, 0}),
        reference("d", "three", {0, 0, 0}),                            // another length: never compared
        {"e", "short", bytesOf({0, 0}), 4},                            // elementCount does not fit its bytes
    };
    const auto query = bytesOf({0, 0});
    EXPECT_EQ(ids(db.nearestMatches(query, 10)), (std::vector<std::string>{"c#near", "a#1", "b#1"}));
    EXPECT_EQ(db.nearestMatches(query, 10)[0].distance, static_cast<double>(0.2f));
    EXPECT_EQ(ids(db.nearestMatches(query, 2)), (std::vector<std::string>{"c#near", "a#1"}));
    EXPECT_TRUE(db.nearestMatches(query, 0).empty());
    EXPECT_TRUE(db.nearestMatches({}, 10).empty());
    EXPECT_TRUE(db.nearestMatches(bytesOf({std::nanf(""), 0}), 10).empty());
    EXPECT_TRUE(RosterScanReferenceDatabase{}.nearestMatches(query, 10).empty());
}

TEST(RosterScanReferenceDatabase, TheLimitKeepsTheNearestChampions) {
    RosterScanReferenceDatabase db;
    for (int i = 14; i >= 0; --i) db.references.push_back(reference("c" + std::to_string(100 + i), "v", {static_cast<float>(i)}));
    const auto matches = db.nearestMatches(bytesOf({0}), 10);
    ASSERT_EQ(matches.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(matches[static_cast<std::size_t>(i)].reference.championID, "c" + std::to_string(100 + i));
}

}  // namespace roster_scan_matching_test
}  // namespace raid
