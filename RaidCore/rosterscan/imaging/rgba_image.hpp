// A decoded picture in memory: 8-bit red, green, blue and alpha per pixel (straight alpha),
// rows top to bottom without padding. Crops are bounds-checked; scaling averages areas.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "rosterscan/roster_scan_grid.hpp"

namespace raid {

struct RgbaImage {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::vector<std::uint8_t> pixels;   // 4 × width × height bytes

    // Positive size and a buffer of exactly that many pixels.
    bool isValid() const;

    const std::uint8_t* pixel(std::int64_t x, std::int64_t y) const {
        return pixels.data() + 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
    }
    std::uint8_t* pixel(std::int64_t x, std::int64_t y) {
        return pixels.data() + 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
    }

    // The pixels of `rect`; nothing unless the rectangle is non-empty and wholly inside.
    std::optional<RgbaImage> cropped(const RosterScanPixelRect& rect) const;

    // Every output pixel is the exact area-weighted mean of the input pixels it covers
    // (channels averaged independently, rounded to nearest). Nothing for a size below 1 or an
    // invalid image.
    std::optional<RgbaImage> scaled(std::int64_t newWidth, std::int64_t newHeight) const;

    friend bool operator==(const RgbaImage&, const RgbaImage&) = default;
};

// One blank (transparent black) image of that size.
RgbaImage blankImage(std::int64_t width, std::int64_t height);

}  // namespace raid
