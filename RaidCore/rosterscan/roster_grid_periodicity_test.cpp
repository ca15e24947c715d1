#include "rosterscan/roster_grid_periodicity.hpp"

#include <gtest/gtest.h>

namespace raid {
namespace roster_grid_periodicity_test {

namespace P = RosterGridPeriodicity;

// Spikes of `height` every `period` values from `first`, on a floor of 1.
std::vector<double> spikes(std::size_t n, std::size_t first, std::size_t period, double height = 10) {
    std::vector<double> profile(n, 1.0);
    for (std::size_t i = first; i < n; i += period) profile[i] = height;
    return profile;
}

TEST(RosterGridPeriodicity, AutocorrelationIsNormalisedAndZeroWithoutEnergy) {
    const auto a = P::autocorrelation(spikes(200, 3, 20), 40);
    ASSERT_EQ(a.size(), 41u);
    EXPECT_DOUBLE_EQ(a[0], 1.0);
    EXPECT_GT(a[20], 0.8);
    EXPECT_LT(a[10], 0.0);
    EXPECT_EQ(P::autocorrelation(std::vector<double>(50, 4.0), 5), std::vector<double>(6, 0.0));
    EXPECT_EQ(P::autocorrelation({1, 2}, -3).size(), 1u);
    EXPECT_EQ(P::autocorrelation({1, 2}, 4)[3], 0.0);   // lags beyond the profile
}

TEST(RosterGridPeriodicity, StrongestPeriodNearTheExpectedOne) {
    const auto found = P::strongestPeriod(spikes(400, 5, 20), 20.3, 0.03);
    ASSERT_TRUE(found);
    EXPECT_NEAR(found->period, 20.0, 0.051);
    EXPECT_GT(found->strength, 0.8);
    EXPECT_EQ(P::strongestPeriod(spikes(400, 5, 20), 1.0 / 0.97 - 0.001, 0.03), std::nullopt);
    EXPECT_NE(P::strongestPeriod(spikes(400, 5, 20), 1.0 / 0.97 + 0.001, 0.03), std::nullopt);
    EXPECT_EQ(P::strongestPeriod(spikes(21, 5, 20), 20, 0.03), std::nullopt);   // too short for the lags
}

TEST(RosterGridPeriodicity, PhaseFindsTheEdgeWithinThePeriod) {
    // Spikes at 105, 125, …: with the profile starting at pixel 100 the edge sits at 5 of 20.
    const auto at = P::phase(spikes(300, 5, 20), 100, 20, 2.5);
    ASSERT_TRUE(at);
    EXPECT_NEAR(*at, 5.25, 1e-9);   // the middle of the half-pixel bin
    EXPECT_EQ(P::phase(spikes(300, 5, 20), 0, 1.7, 2.5), std::nullopt);   // fewer than four bins
    EXPECT_NE(P::phase(spikes(300, 5, 20), 0, 1.75, 2.5), std::nullopt);
    EXPECT_EQ(P::phase(spikes(19, 5, 20), 0, 20, 2.5), std::nullopt);     // shorter than one period
}

TEST(RosterGridPeriodicity, CountsBoundariesWithPeaksOverTheirBackground) {
    const auto profile = spikes(200, 10, 40);   // edges at 10, 50, 90, 130, 170
    EXPECT_EQ(P::countBoundaries(profile, 0, {10, 50, 92, 130, 170}, 40), 5);   // ±3 pixels are enough
    EXPECT_EQ(P::countBoundaries(profile, 0, {10, 50, 95, 130}, 40), 3);        // 5 pixels off is not
    EXPECT_EQ(P::countBoundaries(profile, 0, {10, 204}, 40), 1);                // beyond the profile's end
    EXPECT_EQ(P::countBoundaries(profile, 100, {110, 150}, 40), 2);             // the profile starts at pixel 100
    EXPECT_EQ(P::countBoundaries(profile, 100, {10, 50}, 40), 0);
    EXPECT_EQ(P::countBoundaries(profile, 0, {}, 40), 0);
    EXPECT_EQ(P::countBoundaries(std::vector<double>(200, 0.0), 0, {10, 50}, 40), 0);   // no peak above zero
}

TEST(RosterGridPeriodicity, Median) {
    EXPECT_EQ(P::median({}), 0);
    EXPECT_EQ(P::median({3, 1, 2}), 2);
    EXPECT_EQ(P::median({4, 1, 3, 2}), 2.5);
}

}  // namespace roster_grid_periodicity_test
}  // namespace raid
