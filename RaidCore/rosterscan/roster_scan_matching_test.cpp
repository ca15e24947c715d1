#include "rosterscan/roster_scan_matching.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <set>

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

// The nearest champions as the matching rules state them, comparison by comparison: every
// reference's distance, a stable sort by distance and then champion id, one per champion.
std::vector<RosterScanMatch> plainNearest(const RosterScanReferenceDatabase& db, std::span<const std::uint8_t> print, std::int64_t limit) {
    std::vector<RosterScanMatch> all;
    for (const auto& reference : db.references)
        if (auto d = RosterScanFeatureVector::distance(print, reference.featurePrint, reference.elementCount)) all.push_back({reference, *d});
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.reference.championID < b.reference.championID;
    });
    std::vector<RosterScanMatch> kept;
    std::set<std::string> seen;
    for (const auto& m : all)
        if (static_cast<std::int64_t>(kept.size()) < limit && seen.insert(m.reference.championID).second) kept.push_back(m);
    return kept;
}

// The quick single-precision screen and the batches leave the matches exactly as the plain
// comparison gives them: the same references, distances to the bit, the same order.
TEST(RosterScanMatcher, MatchesThePlainComparisonExactly) {
    std::mt19937_64 random(2024);   // its raw numbers are the same everywhere
    auto coarse = [&] { return static_cast<float>(static_cast<int>(random() % 9) - 4) * 0.25f; };   // ties are common
    RosterScanReferenceDatabase db;
    for (int c = 0; c < 60; ++c)
        for (int v = 0; v < 7; ++v) {
            std::vector<float> print(24);
            for (float& x : print) x = coarse();
            db.references.push_back(reference("c" + std::to_string(c % 45), std::to_string(v), print));
        }
    db.references.push_back(reference("short", "a", {1, 2, 3}));   // another length
    std::vector<std::vector<std::uint8_t>> prints;
    for (int q = 0; q < 19; ++q) {
        // Some queries lie on a reference, some between, one is not a number.
        std::vector<float> print(24);
        for (float& x : print) x = coarse();
        if (q % 3 == 0) print = std::vector<float>(print.size(), 0.25f);
        prints.push_back(bytesOf(print));
    }
    prints.push_back(db.references[100].featurePrint);
    prints.push_back(bytesOf(std::vector<float>(24, std::nanf(""))));
    prints.push_back(bytesOf({1, 2, 3}));
    prints.push_back({1, 2});
    const std::vector<std::span<const std::uint8_t>> views(prints.begin(), prints.end());
    const RosterScanMatcher matcher(db);
    for (const std::int64_t limit : {1, 3, 10, 50, 100}) {
        SCOPED_TRACE(limit);
        const auto batch = matcher.nearestMatches(views, limit);
        ASSERT_EQ(batch.size(), prints.size());
        for (std::size_t q = 0; q < prints.size(); ++q) {
            SCOPED_TRACE(q);
            const auto plain = plainNearest(db, prints[q], limit);
            EXPECT_EQ(batch[q], plain);
            EXPECT_EQ(matcher.nearestMatches(prints[q], limit), plain);
        }
    }
}

// The matcher's two forms of the exact sums, the portable one and the one this processor runs,
// each give every reference's sum as the plain comparison takes it, to the bit: the difference
// in single precision, its square and the running sum in double, element by element.
TEST(RosterScanMatcherKernels, BothFormsSumAsThePlainComparisonDoes) {
    std::mt19937_64 random(7);
    auto value = [&] { return std::ldexp(static_cast<float>(random() % 20001) / 10000.0f - 1.0f, static_cast<int>(random() % 40) - 20); };
    constexpr std::size_t kElements = 37, kLanes = RosterScanMatcher::kLanes;
    std::vector<float> blocks(2 * kElements * kLanes), query(kElements);
    for (float& v : blocks) v = value();
    for (float& v : query) v = value();
    for (const auto kernel : {RosterScanMatcherKernels::portableSums, RosterScanMatcherKernels::fastestSums}) {
        double sums[2 * kLanes];
        kernel(blocks.data(), blocks.data() + kElements * kLanes, query.data(), kElements, sums);
        for (std::size_t lane = 0; lane < 2 * kLanes; ++lane) {
            SCOPED_TRACE(lane);
            const float* reference = blocks.data() + (lane / kLanes) * kElements * kLanes + lane % kLanes;
            double sum = 0;
            for (std::size_t k = 0; k < kElements; ++k) {
                const float difference = query[k] - reference[k * kLanes];
                sum += static_cast<double>(difference) * static_cast<double>(difference);
            }
            EXPECT_EQ(sums[lane], sum);
        }
    }
}

}  // namespace roster_scan_matching_test
}  // namespace raid
