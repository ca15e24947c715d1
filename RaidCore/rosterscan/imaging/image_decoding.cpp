#include "rosterscan/imaging/image_decoding.hpp"

#include <climits>
#include <cstring>
#include <memory>

// The decoder's implementation lives in this one file, private to it. Only the formats that
// screenshots and portraits come in are compiled, and nothing reads files.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_FAILURE_STRINGS
#include <stb/stb_image.h>

namespace raid {

RosterImageError RosterImageError::unreadable() { return RosterImageError("This screenshot could not be read."); }

RosterImageError RosterImageError::tooLarge() {
    return RosterImageError(
        "This screenshot is too large to read: pictures of at most 64 MiB, 16,384 pixels a side and 50 megapixels can be scanned.");
}

RgbaImage decodeImage(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxImageFileBytes) throw RosterImageError::tooLarge();
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) throw RosterImageError::unreadable();
    const auto length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) || width < 1 || height < 1)
        throw RosterImageError::unreadable();
    if (width > kMaxImageSide || height > kMaxImageSide ||
        static_cast<std::int64_t>(width) * height > kMaxImagePixels)
        throw RosterImageError::tooLarge();

    std::unique_ptr<stbi_uc, void (*)(void*)> data(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4), stbi_image_free);
    // The header was checked above; a decoder that then reports another size is not trusted.
    if (!data || width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
        static_cast<std::int64_t>(width) * height > kMaxImagePixels)
        throw RosterImageError::unreadable();
    RgbaImage image = blankImage(width, height);
    std::memcpy(image.pixels.data(), data.get(), image.pixels.size());
    return image;
}

}  // namespace raid
