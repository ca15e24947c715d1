#include "rosterscan/imaging/image_decoding.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "testing/image_files.hpp"
#include "testing/testing.hpp"

namespace raid {
namespace image_decoding_test {

using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

constexpr const char* kUnreadable = "This screenshot could not be read.";

RgbaImage sample() {
    RgbaImage image = blankImage(3, 2);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : i * 10);
    return image;
}

std::vector<std::uint8_t> corpusFile(const std::string& name) {
    std::ifstream in(std::filesystem::path(testing::sourceDir()) / "fuzz" / "screenshot_corpus" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int k = 0; k < width; ++k) bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - k)));
}

// The PNG chunk checksum (CRC-32, reflected polynomial 0xEDB88320).
std::uint32_t pngCrc(const std::uint8_t* bytes, std::size_t count) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A file whose header claims `width` × `height`; the data after it does not matter to the check.
std::vector<std::uint8_t> claiming(std::uint32_t width, std::uint32_t height, bool jpeg) {
    std::vector<std::uint8_t> file = testing::encodeImage(blankImage(16, 16), jpeg ? 90 : 0);
    if (!jpeg) {
        putBigEndian(file, 16, width, 4);   // IHDR width and height, and the chunk's checksum
        putBigEndian(file, 20, height, 4);
        putBigEndian(file, 29, pngCrc(file.data() + 12, 17), 4);
        return file;
    }
    for (std::size_t i = 2; i + 9 < file.size(); i += 2 + (std::size_t{file[i + 2]} << 8 | file[i + 3])) {
        if (file[i + 1] != 0xC0) continue;   // the baseline frame header: precision, height, width
        putBigEndian(file, i + 5, height, 2);
        putBigEndian(file, i + 7, width, 2);
        return file;
    }
    ADD_FAILURE() << "no frame header";
    return file;
}

TEST(ImageDecoding, ReadsPngExactlyAndJpegClosely) {
    EXPECT_EQ(decodeImage(testing::encodeImage(sample())), sample());
    const RgbaImage gray = blankImage(40, 24);
    const RgbaImage jpeg = decodeImage(testing::encodeImage(gray, 90));
    ASSERT_EQ(jpeg.width, 40);
    ASSERT_EQ(jpeg.height, 24);
    EXPECT_EQ(jpeg.pixel(20, 10)[3], 255);
    EXPECT_LE(jpeg.pixel(20, 10)[0], 2);
    // Grey, palette, 16-bit and progressive files come out as 8-bit RGBA of their own size.
    const struct {
        const char* file;
        std::int64_t width, height;
    } files[] = {{"wide-grid-gray.jpg", 110, 50}, {"tall-grid-progressive.jpg", 80, 60},
                 {"tall-grid-palette.png", 80, 60}, {"wide-grid-16bit.png", 110, 50}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const RgbaImage image = decodeImage(corpusFile(f.file));
        EXPECT_EQ(image.width, f.width);
        EXPECT_EQ(image.height, f.height);
        EXPECT_TRUE(image.isValid());
    }
}

TEST(ImageDecoding, ChecksSizesFromTheHeaderBeforeDecoding) {
    for (const bool jpeg : {false, true})
        for (const auto& [w, h] : {std::pair{16385u, 10u}, {10u, 16385u}, {10000u, 5001u}}) {
            SCOPED_TRACE(std::to_string(w) + (jpeg ? " JPEG" : " PNG"));
            EXPECT_THAT([&] { decodeImage(claiming(w, h, jpeg)); }, ThrowsMessage<RosterImageError>(HasSubstr("too large")));
        }
    const std::vector<std::uint8_t> huge(kMaxImageFileBytes + 1, 0);
    EXPECT_THAT([&] { decodeImage(huge); }, ThrowsMessage<RosterImageError>(HasSubstr("64 MiB")));
}

// What cannot be read is refused with the one sentence; among it the two pictures that broke
// the decoder used before (stb_image 2.27, which did not check a Huffman table's code counts
// against 256): its 9-byte header probe, and a whole picture whose table claims 300 codes.
TEST(ImageDecoding, RefusesWhatItCannotRead) {
    auto truncated = [](std::vector<std::uint8_t> file) {
        file.resize(file.size() / 2);
        return file;
    };
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}},
        {"PNG cut short", truncated(testing::encodeImage(sample()))},
        {"JPEG cut short", truncated(corpusFile("wide-grid.jpg"))},
        {"JPEG of no pixels", claiming(0, 16, true)},
        {"Huffman code counts past 256 in the header", corpusFile("huffman-counts-header.jpg")},
        {"Huffman code counts past 256 in a whole picture", corpusFile("huffman-counts-tables.jpg")},
    };
    ASSERT_EQ(cases[5].bytes.size(), 9u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT([&] { decodeImage(c.bytes); }, ThrowsMessage<RosterImageError>(StrEq(kUnreadable)));
    }
}

}  // namespace image_decoding_test
}  // namespace raid
