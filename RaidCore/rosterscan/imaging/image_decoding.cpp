#include "rosterscan/imaging/image_decoding.hpp"

#include <algorithm>
#include <csetjmp>
#include <initializer_list>

#include <jpeglib.h>
#include <png.h>

#ifndef JCS_EXTENSIONS
#error "screenshots are decoded with libjpeg-turbo, whose RGBA output this file relies on"
#endif

namespace raid {

RosterImageError RosterImageError::unreadable() { return RosterImageError("This screenshot could not be read."); }

RosterImageError RosterImageError::tooLarge() {
    return RosterImageError(
        "This screenshot is too large to read: pictures of at most 64 MiB, 16,384 pixels a side and 50 megapixels can be scanned.");
}

namespace {

bool withinImageLimits(std::uint64_t width, std::uint64_t height) {
    return width <= static_cast<std::uint64_t>(kMaxImageSide) && height <= static_cast<std::uint64_t>(kMaxImageSide) &&
           width * height <= static_cast<std::uint64_t>(kMaxImagePixels);
}

// A progressive picture may repeat its scans over the whole image; past this many a small file
// could keep the decoder busy for minutes. Real encoders write about a dozen.
constexpr int kMaxJpegScans = 500;

enum class JpegOutcome { decoded, unreadable, tooLarge };

// libjpeg reports errors by calling back; the callback jumps to the setjmp of readJpeg. Every
// object that must survive the jump lives here, in the caller's frame, so the jump skips only
// libjpeg's own C frames and no C++ destructor.
struct JpegReading {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf failed{};
    bool created = false;
    RgbaImage image;

    ~JpegReading() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

JpegReading& jpegReadingOf(j_common_ptr info) { return *static_cast<JpegReading*>(info->client_data); }

[[noreturn]] void jpegFailed(j_common_ptr info) { std::longjmp(jpegReadingOf(info).failed, 1); }

// Level −1 is a warning about corrupt data: a damaged screenshot is refused rather than read
// with grey where its data broke off. Trace messages (level ≥ 0) are ignored.
void jpegMessage(j_common_ptr info, int level) {
    if (level < 0) std::longjmp(jpegReadingOf(info).failed, 1);
}

void jpegProgress(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxJpegScans) std::longjmp(jpegReadingOf(info).failed, 1);
}

JpegOutcome readJpeg(std::span<const std::uint8_t> bytes, JpegReading& r) {
    r.info.err = jpeg_std_error(&r.errors);
    r.errors.error_exit = jpegFailed;
    r.errors.emit_message = jpegMessage;
    r.info.client_data = &r;
    if (setjmp(r.failed)) return JpegOutcome::unreadable;
    jpeg_create_decompress(&r.info);
    r.created = true;
    r.progress.progress_monitor = jpegProgress;
    r.info.progress = &r.progress;
    jpeg_mem_src(&r.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&r.info, TRUE) != JPEG_HEADER_OK) return JpegOutcome::unreadable;
    // The size comes from the frame header; nothing is decoded before it is checked.
    if (r.info.image_width < 1 || r.info.image_height < 1) return JpegOutcome::unreadable;
    if (!withinImageLimits(r.info.image_width, r.info.image_height)) return JpegOutcome::tooLarge;
    r.info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&r.info);
    if (r.info.output_width != r.info.image_width || r.info.output_height != r.info.image_height ||
        r.info.output_components != 4)
        return JpegOutcome::unreadable;
    r.image = blankImage(r.info.output_width, r.info.output_height);
    const std::size_t rowBytes = 4 * static_cast<std::size_t>(r.info.output_width);
    while (r.info.output_scanline < r.info.output_height) {
        JSAMPROW row = r.image.pixels.data() + r.info.output_scanline * rowBytes;
        if (jpeg_read_scanlines(&r.info, &row, 1) != 1) return JpegOutcome::unreadable;
    }
    jpeg_finish_decompress(&r.info);
    return JpegOutcome::decoded;
}

RgbaImage decodeJpeg(std::span<const std::uint8_t> bytes) {
    JpegReading reading;
    switch (readJpeg(bytes, reading)) {
        case JpegOutcome::decoded: return std::move(reading.image);
        case JpegOutcome::tooLarge: throw RosterImageError::tooLarge();
        case JpegOutcome::unreadable: break;
    }
    throw RosterImageError::unreadable();
}

// libpng's simplified reader keeps its own error recovery inside the library: a failure
// returns 0 and frees what it had allocated.
struct PngReading {
    png_image image{};
    ~PngReading() { png_image_free(&image); }
};

RgbaImage decodePng(std::span<const std::uint8_t> bytes) {
    PngReading reading;
    reading.image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&reading.image, bytes.data(), bytes.size())) throw RosterImageError::unreadable();
    // The size comes from the IHDR chunk; nothing is inflated before it is checked.
    if (reading.image.width < 1 || reading.image.height < 1) throw RosterImageError::unreadable();
    if (!withinImageLimits(reading.image.width, reading.image.height)) throw RosterImageError::tooLarge();
    reading.image.format = PNG_FORMAT_RGBA;
    RgbaImage out = blankImage(reading.image.width, reading.image.height);
    if (PNG_IMAGE_SIZE(reading.image) != out.pixels.size() ||
        !png_image_finish_read(&reading.image, nullptr, out.pixels.data(), 0, nullptr))
        throw RosterImageError::unreadable();
    return out;
}

bool imageStartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

bool isPng(std::span<const std::uint8_t> bytes) { return imageStartsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}); }
bool isJpeg(std::span<const std::uint8_t> bytes) { return imageStartsWith(bytes, {0xFF, 0xD8, 0xFF}); }

// The frame header read as decoding would read it; the jump target lives in this frame.
bool readJpegSize(std::span<const std::uint8_t> bytes, JpegReading& r) {
    r.info.err = jpeg_std_error(&r.errors);
    r.errors.error_exit = jpegFailed;
    r.errors.emit_message = jpegMessage;
    r.info.client_data = &r;
    if (setjmp(r.failed)) return false;
    jpeg_create_decompress(&r.info);
    r.created = true;
    jpeg_mem_src(&r.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    return jpeg_read_header(&r.info, TRUE) == JPEG_HEADER_OK;
}

}  // namespace

std::optional<ImageSize> imageSize(std::span<const std::uint8_t> bytes) {
    if (isPng(bytes)) {
        PngReading reading;
        reading.image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&reading.image, bytes.data(), bytes.size())) return std::nullopt;
        return ImageSize{reading.image.width, reading.image.height};
    }
    if (isJpeg(bytes)) {
        JpegReading reading;
        if (!readJpegSize(bytes, reading)) return std::nullopt;
        return ImageSize{reading.info.image_width, reading.info.image_height};
    }
    return std::nullopt;
}

RgbaImage decodeImage(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxImageFileBytes) throw RosterImageError::tooLarge();
    if (isPng(bytes)) return decodePng(bytes);
    if (isJpeg(bytes)) return decodeJpeg(bytes);
    throw RosterImageError::unreadable();
}

}  // namespace raid
