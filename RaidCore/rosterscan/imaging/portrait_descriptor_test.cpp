#include "rosterscan/imaging/portrait_descriptor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/sha256.hpp"
#include "rosterscan/roster_scan_card_builder.hpp"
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

// The picture with `margin` columns of noise added on either side.
RgbaImage widened(const RgbaImage& image, std::int64_t margin) {
    RgbaImage wide = blankImage(image.width + 2 * margin, image.height);
    for (std::int64_t y = 0; y < wide.height; ++y)
        for (std::int64_t x = 0; x < wide.width; ++x) {
            std::uint8_t* p = wide.pixel(x, y);
            if (x >= margin && x < margin + image.width) std::copy_n(image.pixel(x - margin, y), 4, p);
            else p[0] = p[1] = p[2] = static_cast<std::uint8_t>((x * 7919 + y * 104729) % 251), p[3] = 255;
        }
    return wide;
}

TEST(PortraitDescriptor, PrintsAreBitIdenticalEverywhere) {
    // Pinned bytes: a change to the arithmetic must raise the revision and regenerate the references.
    const auto portraits = testing::syntheticPortraits(2);
    const auto print = D::printBytes(D::describe(portraits.begin()->second));
    ASSERT_EQ(print.size(), 4u * D::kElementCount);
    EXPECT_EQ(sha256Hex({reinterpret_cast<const char*>(print.data()), print.size()}), "d13d1b6150c2ad0988ac07a759609631e50ff42a27edf114987ab3201fab0ad8");
}

TEST(PortraitDescriptor, DistancesKeepTheResolutionThresholdsMeaning) {
    const auto portraits = testing::syntheticPortraits(2);
    const RgbaImage& a = portraits.begin()->second;
    const RgbaImage& b = std::next(portraits.begin())->second;
    EXPECT_EQ(distance(a, a), 0.0);
    // Another size, a brighter or darker screen: still the same portrait.
    EXPECT_LT(distance(a, *a.scaled(61, 80)), 0.3);
    EXPECT_LT(distance(a, adjusted(a, 0.9, 8)), 0.3);
    // Another portrait is beyond the match threshold; a flat card is past the empty-slot line.
    EXPECT_GT(distance(a, b), maximumMatchDistance);
    RgbaImage flat = blankImage(60, 50);
    std::fill(flat.pixels.begin(), flat.pixels.end(), 50);
    EXPECT_GE(distance(a, flat), RosterScanCardBuilder::kEmptySlotDistance + 0.1);
    EXPECT_EQ(D::describe(RgbaImage{}), D::describe(blankImage(4, 4)));
}

// Only the square in the middle is printed: a portrait window that a wider screen shape
// widens prints as the same card.
TEST(PortraitDescriptor, PrintsTheCentreSquare) {
    const RgbaImage square = *testing::syntheticPortraits(1).begin()->second.scaled(90, 90);
    EXPECT_EQ(D::describe(widened(square, 30)), D::describe(square));
}

}  // namespace portrait_descriptor_test
}  // namespace raid
