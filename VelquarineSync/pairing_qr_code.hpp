// The connection code as a QR image for a phone to scan: black modules on white, a white
// border of four modules, every module eight pixels square.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vqsync {

struct PairingQRImage {
    static constexpr int kBorderModules = 4;
    static constexpr int kPixelsPerModule = 8;

    int modules = 0;                    // modules per side of the symbol itself
    int width = 0;                      // pixels: (modules + 8) × 8
    int height = 0;
    std::vector<std::uint8_t> pixels;   // rows top to bottom, 0 black, 255 white

    bool isBlack(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] == 0; }

    friend bool operator==(const PairingQRImage&, const PairingQRImage&) = default;
};

namespace PairingQRCode {

// Only a valid connection code is drawn: others fail with the parser's SyncError::invalidCode.
// The QR message is the text's bytes exactly as given (8-bit mode, correction level M), white
// space included. Fails with SyncError::invalidMessage when no symbol can hold the text.
PairingQRImage image(std::string_view code);
// The same drawing for any text (the application's store link among them), unchecked. Fails
// with SyncError::invalidMessage when no symbol can hold the text.
PairingQRImage imageOfText(std::string_view text);

}  // namespace PairingQRCode

}  // namespace vqsync
