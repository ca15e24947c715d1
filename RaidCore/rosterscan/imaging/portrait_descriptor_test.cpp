#include "rosterscan/imaging/portrait_descriptor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/sha256.hpp"
#include "rosterscan/roster_scan_matching.hpp"
#include "testing/roster_page_maker.hpp"

namespace raid {
namespace portrait_descriptor_test {

namespace D = PortraitDescriptor;

double distance(const RgbaImage& a, const RgbaImage& b) {
    return *RosterScanFeatureVector::distance(D::printBytes(D::describe(a)), D::printBytes(D::describe(b)), D::kElementCount);
}

RgbaImage adjusted(RgbaImage image, double gain, double offset) {
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        if (i % 4 != 3) image.pixels[i] = static_cast<std::uint8_t>(std::clamp(std::round(image.pixels[i] * gain + offset), 0.0, 255.0));
    return image;
}

TEST(PortraitDescriptor, PrintsAreBitIdenticalEverywhere) {
    // Pinned bytes: a change to the arithmetic must raise the revision and regenerate the references.
    const auto portraits = testing::syntheticPortraits(2);
    const auto print = D::printBytes(D::describe(portraits.begin()->second));
    ASSERT_EQ(print.size(), 4u * D::kElementCount);
    EXPECT_EQ(sha256Hex({reinterpret_cast<const char*>(print.data()), print.size()}), "533b17c11393c643c342e85454d46d36845c5954a94594bb188cd92833b9ae0b");
}

TEST(PortraitDescriptor, DistancesKeepTheResolutionThresholdsMeaning) {
    const auto portraits = testing::syntheticPortraits(2);
    const RgbaImage& a = portraits.begin()->second;
    const RgbaImage& b = std::next(portraits.begin())->second;
    EXPECT_EQ(distance(a, a), 0.0);
    // Another size, a brighter or darker screen: still the same portrait.
    EXPECT_LT(distance(a, *a.scaled(61, 80)), 0.3);
    EXPECT_LT(distance(a, adjusted(a, 0.85, 10)), 0.3);
    // Another portrait is beyond the match threshold; a flat card is past the empty-slot line.
    EXPECT_GT(distance(a, b), maximumMatchDistance);
    RgbaImage flat = blankImage(60, 50);
    std::fill(flat.pixels.begin(), flat.pixels.end(), 50);
    EXPECT_GE(distance(a, flat), 0.95 + 0.1);
    EXPECT_EQ(D::describe(RgbaImage{}), D::describe(blankImage(4, 4)));
}

}  // namespace portrait_descriptor_test
}  // namespace raid
