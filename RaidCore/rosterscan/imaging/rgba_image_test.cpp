/*
 * Checks cropping and area-averaging scaling of RgbaImage on small gray images built by `gray`,
 * comparing only the red byte of each pixel, which `reds` collects.
 */
#include "rosterscan/imaging/rgba_image.hpp"

#include <gtest/gtest.h>

namespace raid {
namespace rgba_image_test {

// One channel value per pixel, copied to red, green and blue, alpha 255.
RgbaImage gray(std::int64_t width, std::int64_t height, const std::vector<int>& values) {
    RgbaImage image = blankImage(width, height);
    // Values fill pixels in row order, so value i lands at (i mod width, i / width); pixels past
    // the end of `values` stay transparent black.
    for (std::size_t i = 0; i < values.size(); ++i)
        for (int c = 0; c < 4; ++c) image.pixels[i * 4 + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c == 3 ? 255 : values[i]);
    return image;
}

std::vector<int> reds(const RgbaImage& image) {
    std::vector<int> values;
    // Stepping by 4 from byte 0 reads only the red channel of each pixel.
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) values.push_back(image.pixels[i]);
    return values;
}

TEST(RgbaImage, CropsOnlyRectanglesWhollyInside) {
    const RgbaImage image = gray(3, 2, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(reds(*image.cropped({1, 0, 2, 2})), (std::vector{2, 3, 5, 6}));
    // The INT64_MAX cases are refused without overflow because `cropped` compares x with width −
    // rect.width instead of adding x and rect.width.
    for (const RosterScanPixelRect rect : {RosterScanPixelRect{2, 0, 2, 1}, {0, 1, 1, 2}, {-1, 0, 1, 1}, {0, 0, 0, 1},
                                           {0, 0, 1, 0}, {INT64_MAX, 0, 1, 1}, {1, 1, INT64_MAX, 1}}) {
        SCOPED_TRACE(rect.x);
        EXPECT_EQ(image.cropped(rect), std::nullopt);
    }
    RgbaImage broken = image;
    // One byte short of 4 × 3 × 2 makes the buffer size check in isValid fail.
    broken.pixels.pop_back();
    EXPECT_FALSE(broken.isValid());
    EXPECT_EQ(broken.cropped({0, 0, 1, 1}), std::nullopt);
}

TEST(RgbaImage, ScalingAveragesTheCoveredArea) {
    // Three pixels into two: each output covers one and a half inputs.
    EXPECT_EQ(reds(*gray(3, 1, {0, 90, 200}).scaled(2, 1)), (std::vector{30, 163}));   // (0+45)/1.5, (45+200)/1.5 rounded
    // The single output cell covers all four inputs: 10 + 20 + 30 + 41 = 101, and (101 + 2) / 4 =
    // 25.
    EXPECT_EQ(reds(*gray(2, 2, {10, 20, 30, 41}).scaled(1, 1)), (std::vector{25}));     // 101/4 rounds to 25
    // Upscaling makes each output cell cover half of one input pixel, so each output pixel copies
    // its input exactly.
    EXPECT_EQ(reds(*gray(2, 1, {10, 20}).scaled(4, 2)), (std::vector{10, 10, 20, 20, 10, 10, 20, 20}));
    EXPECT_EQ(gray(2, 1, {10, 20}).scaled(0, 1), std::nullopt);
}

}  // namespace rgba_image_test
}  // namespace raid
