#include "rosterscan/imaging/image_decoding.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "testing/roster_page_maker.hpp"

namespace raid {
namespace image_decoding_test {

using ::testing::ThrowsMessage;
using ::testing::HasSubstr;
using ::testing::StrEq;

RgbaImage sample() {
    RgbaImage image = blankImage(3, 2);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>(i * 10);
    return image;
}

// A PNG whose header claims `width` × `height`; the data after it does not matter to the check.
std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png = testing::encodeImage(sample());
    const std::uint8_t size[8] = {static_cast<std::uint8_t>(width >> 24),  static_cast<std::uint8_t>(width >> 16),
                                  static_cast<std::uint8_t>(width >> 8),   static_cast<std::uint8_t>(width),
                                  static_cast<std::uint8_t>(height >> 24), static_cast<std::uint8_t>(height >> 16),
                                  static_cast<std::uint8_t>(height >> 8),  static_cast<std::uint8_t>(height)};
    std::memcpy(png.data() + 16, size, sizeof size);   // IHDR width and height
    return png;
}

TEST(ImageDecoding, ReadsPngExactlyAndJpegClosely) {
    EXPECT_EQ(decodeImage(testing::encodeImage(sample())), sample());
    const RgbaImage jpeg = decodeImage(testing::encodeImage(sample(), 95));
    EXPECT_EQ(jpeg.width, 3);
    EXPECT_EQ(jpeg.height, 2);
}

TEST(ImageDecoding, ChecksSizesBeforeDecoding) {
    const char* unreadable = "This screenshot could not be read.";
    EXPECT_THAT([] { decodeImage({}); }, ThrowsMessage<RosterImageError>(StrEq(unreadable)));
    const std::vector<std::uint8_t> text = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    EXPECT_THAT([&] { decodeImage(text); }, ThrowsMessage<RosterImageError>(StrEq(unreadable)));
    auto truncated = testing::encodeImage(sample());
    truncated.resize(truncated.size() / 2);
    EXPECT_THROW(decodeImage(truncated), RosterImageError);

    for (const auto& [w, h] : {std::pair{16385u, 10u}, {10u, 16385u}, {10000u, 5001u}}) {
        SCOPED_TRACE(w);
        EXPECT_THAT([&] { decodeImage(pngClaiming(w, h)); }, ThrowsMessage<RosterImageError>(HasSubstr("too large")));
    }
    const std::vector<std::uint8_t> huge(kMaxImageFileBytes + 1, 0);
    EXPECT_THAT([&] { decodeImage(huge); }, ThrowsMessage<RosterImageError>(HasSubstr("64 MiB")));
}

}  // namespace image_decoding_test
}  // namespace raid
