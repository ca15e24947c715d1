/*
 * Checks the QR drawing for scale, border and one colour per block. When zbarimg is installed, it
 * also scans the drawn image back and requires exactly the text given, surrounding white space
 * included. It also checks that only valid connection codes are drawn by the checked entry point.
 */
#include "pairing_qr_code.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "mac_connection.hpp"
#include "p256.hpp"
#include "sync_crypto.hpp"
#include "sync_error.hpp"
#include "testing/sync_error_kind.hpp"
#include "testing/testing.hpp"

namespace vqsync {
namespace pairing_qr_code_test {

// Each call makes a fresh key and token, so the code text differs from run to run.
std::string validCode() {
    return MacConnection::make("MacBook-Pro.local", 47167, P256PrivateKey::generate().publicKey().raw(),
                               SyncCrypto::makeToken(), true)
        .code();
}

// What zbarimg reads from the image, or nothing when the tool is missing.
std::optional<std::string> scan(const PairingQRImage& image, const std::filesystem::path& folder) {
    // Missing zbarimg yields nullopt, which the scan test turns into a skip rather than a failure.
    if (std::system("command -v zbarimg >/dev/null 2>&1") != 0) return std::nullopt;
    const auto file = folder / "code.pgm";
    {
        std::ofstream out(file, std::ios::binary);
        // The bytes are written as a binary greyscale PGM, whose header gives width, height and a
        // maximum value of 255, matching the 0/255 pixels.
        out << "P5\n" << image.width << ' ' << image.height << "\n255\n";
        out.write(reinterpret_cast<const char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    }
    // Raw output in binary mode returns the decoded bytes unchanged, so white space and newlines
    // can be compared exactly.
    const std::string command = "zbarimg --quiet --raw -Sbinary '" + file.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string output;
    char chunk[4096];
    for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
    // A non-zero exit from zbarimg means no symbol was read.
    EXPECT_EQ(pclose(pipe), 0) << "zbarimg found no code";
    return output;
}

TEST(PairingQRCode, ImageIsScaledWithAWhiteBorder) {
    const PairingQRImage image = PairingQRCode::image(validCode());
    ASSERT_GT(image.modules, 20);
    EXPECT_EQ(image.width, (image.modules + 8) * 8);
    EXPECT_EQ(image.height, image.width);
    EXPECT_EQ(image.width % 8, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // 32 pixels is the 4-module border at 8 pixels per module.
            const bool border = x < 32 || y < 32 || x >= image.width - 32 || y >= image.height - 32;
            if (border) {
                ASSERT_FALSE(image.isBlack(x, y)) << x << "," << y;
            }
            // Each module is one 8 x 8 block of a single colour.
            ASSERT_EQ(image.isBlack(x, y), image.isBlack(x / 8 * 8, y / 8 * 8)) << x << "," << y;
        }
    // Pixel (32, 32) is the top-left module of the symbol, which belongs to a finder pattern and
    // is always dark.
    EXPECT_TRUE(image.isBlack(32, 32)) << "finder pattern corner";
}

TEST(PairingQRCode, ScanYieldsExactlyTheCodeTextAsGiven_zbarimg) {
    raid::testing::TemporaryDirectory folder("vq-qr");
    const std::string code = validCode();
    // The padded variant shows that image encodes leading and trailing white space verbatim.
    for (const std::string& text : {code, "  " + code + " \n"}) {
        const auto scanned = scan(PairingQRCode::image(text), folder.path());
        if (!scanned) {
            GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
        }
        EXPECT_EQ(*scanned, text);
    }
}

TEST(PairingQRCode, DrawsOnlyConnectionCodes) {
    // The empty string, a web link and an incomplete connection link are all refused by the parser
    // before drawing.
    for (const char* text : {"", "https://example.com", "velquarine-sync://connect?v=1"})
        EXPECT_EQ(testing::syncErrorKind([&] { PairingQRCode::image(text); }), SyncError::Kind::invalidCode) << text;
}

}  // namespace pairing_qr_code_test
}  // namespace vqsync
