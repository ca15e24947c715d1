// Screenshots and portraits decoded from bytes in memory (PNG or JPEG). The size of the
// encoded data and the picture's dimensions are checked before any pixel is decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "common/user_facing_error.hpp"
#include "rosterscan/imaging/rgba_image.hpp"

namespace raid {

inline constexpr std::size_t kMaxImageFileBytes = std::size_t{64} << 20;
inline constexpr std::int64_t kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImagePixels = 50'000'000;

// A picture that cannot be read; what() is the sentence shown.
class RosterImageError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
    static RosterImageError unreadable();   // "This screenshot could not be read."
    static RosterImageError tooLarge();
};

struct ImageSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// The picture's size as its header gives it (PNG or JPEG), before and without decoding any
// pixel; nothing when the bytes are no picture. Never throws.
std::optional<ImageSize> imageSize(std::span<const std::uint8_t> bytes);

// Fails with RosterImageError when the data is over kMaxImageFileBytes, its header names
// more than kMaxImageSide pixels a side or kMaxImagePixels in all, or it is not a picture.
RgbaImage decodeImage(std::span<const std::uint8_t> bytes);

}  // namespace raid
