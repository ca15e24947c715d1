// Encoding pictures into the files a player would hand the scan: PNG, or baseline JPEG with
// the 4:2:0 chroma subsampling that phones and screenshot tools write.
#pragma once

#include <cstdint>
#include <vector>

#include "rosterscan/imaging/rgba_image.hpp"

namespace raid::testing {

// The image as a PNG file, or a JPEG of that quality (1 to 100) when it is above 0.
std::vector<std::uint8_t> encodeImage(const RgbaImage& image, int jpegQuality = 0);

}  // namespace raid::testing
