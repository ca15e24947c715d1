/*
 * Draws a connection code, or with imageOfText any text, as a QR symbol. libqrencode encodes the
 * text's bytes at correction level M. Each module becomes a square block of pixels inside a white
 * border. Pixels are built row by row: the dark modules of a module row are painted into its first
 * pixel row, which is then copied to the block's remaining rows.
 */
#include "pairing_qr_code.hpp"

#include <qrencode.h>

#include <algorithm>
#include <memory>

#include "mac_connection.hpp"
#include "sync_error.hpp"

namespace vqsync::PairingQRCode {

PairingQRImage image(std::string_view code) {
    // The parse serves only to validate: its result is discarded, and an invalid code throws
    // before anything is drawn.
    MacConnection::parse(code);
    return imageOfText(code);
}

PairingQRImage imageOfText(std::string_view code) {
    // Version 0 lets libqrencode pick the smallest symbol that holds the data; the text is taken
    // as raw 8-bit bytes.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> symbol(
        QRcode_encodeData(static_cast<int>(code.size()), reinterpret_cast<const unsigned char*>(code.data()), 0,
                          QR_ECLEVEL_M),
        QRcode_free);
    if (!symbol || symbol->width <= 0) throw SyncError::invalidMessage();

    constexpr int kScale = PairingQRImage::kPixelsPerModule;
    PairingQRImage image;
    image.modules = symbol->width;
    // For example a 25-module symbol gives (25 + 2 × 4) × 8 = 264 pixels per side.
    image.width = image.height = (symbol->width + 2 * PairingQRImage::kBorderModules) * kScale;
    // Every pixel starts white, so border and light modules need no drawing.
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 255);

    const int origin = PairingQRImage::kBorderModules * kScale;
    for (int row = 0; row < symbol->width; ++row) {
        // Draw one pixel row of the module row, then copy it to the module's other rows.
        std::uint8_t* first = image.pixels.data() + static_cast<std::size_t>(origin + row * kScale) * image.width;
        for (int column = 0; column < symbol->width; ++column)
            if (symbol->data[row * symbol->width + column] & 1)
                std::fill_n(first + origin + column * kScale, kScale, std::uint8_t{0});
        for (int copy = 1; copy < kScale; ++copy) std::copy_n(first, image.width, first + copy * image.width);
    }
    return image;
}

}  // namespace vqsync::PairingQRCode
