// QR images: the code's modules at error correction level M, drawn black on white with a
// white margin of 4 modules, each module an 8 × 8 block of pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <QImage>

namespace vq {

struct QrModules {
    int size = 0;                      // modules per side
    std::vector<std::uint8_t> dark;    // size × size, row by row; 1 is a dark module

    bool isDark(int x, int y) const { return dark[std::size_t(y) * std::size_t(size) + std::size_t(x)] != 0; }
};

inline constexpr int kQrMargin = 4;
inline constexpr int kQrScale = 8;

// The message is the text's bytes exactly; nothing when it cannot be encoded (too long).
std::optional<QrModules> encodeQr(std::string_view text);

// (size + 8) · 8 pixels square.
QImage qrImage(const QrModules& modules);
std::optional<QImage> qrImage(std::string_view text);

}  // namespace vq
