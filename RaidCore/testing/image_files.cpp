/*
 * Turns an RGBA image into the bytes of a PNG or JPEG file in memory. encodeImage rejects an
 * invalid image, then picks JPEG when the quality is above 0 and PNG otherwise. The JPEG path
 * keeps every libjpeg resource in a JpegWriting owned by encodeImage's frame. Its destructor
 * therefore releases the compressor and the output buffer both after success and after libjpeg
 * jumps out on an error.
 */
#include "testing/image_files.hpp"

#include <csetjmp>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

namespace raid::testing {

namespace {

// libjpeg reports a failure by calling back; the callback jumps back to writeJpeg's setjmp,
// over libjpeg's C frames only. What outlives the jump is kept in the caller's frame.
struct JpegWriting {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf failed{};
    // libjpeg fills and grows this through jpeg_mem_dest. It is released with std::free whether or
    // not encoding finished.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Set only after jpeg_create_compress, so the destructor never destroys a compressor that was
    // never made.
    bool created = false;

    ~JpegWriting() {
        if (created) jpeg_destroy_compress(&info);
        std::free(buffer);
    }
};

[[noreturn]] void jpegWriteFailed(j_common_ptr info) {
    std::longjmp(static_cast<JpegWriting*>(info->client_data)->failed, 1);
}

bool writeJpeg(const RgbaImage& image, int quality, JpegWriting& w) {
    w.info.err = jpeg_std_error(&w.errors);
    w.errors.error_exit = jpegWriteFailed;
    w.info.client_data = &w;
    // setjmp returns 0 on the direct call. After jpegWriteFailed jumps back it returns 1, and
    // writing reports false.
    if (setjmp(w.failed)) return false;
    jpeg_create_compress(&w.info);
    w.created = true;
    jpeg_mem_dest(&w.info, &w.buffer, &w.size);
    w.info.image_width = static_cast<JDIMENSION>(image.width);
    w.info.image_height = static_cast<JDIMENSION>(image.height);
    w.info.input_components = 4;
    // Set before jpeg_set_defaults, which chooses the output colour space from it.
    w.info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&w.info);
    // TRUE limits the quantization tables to baseline values.
    jpeg_set_quality(&w.info, quality, TRUE);
    // Luma at full resolution, both chroma planes at half in each direction (4:2:0).
    w.info.comp_info[0].h_samp_factor = 2;
    w.info.comp_info[0].v_samp_factor = 2;
    for (int c = 1; c < 3; ++c) w.info.comp_info[c].h_samp_factor = w.info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&w.info, TRUE);
    // Rows are packed at 4 bytes a pixel: at width 100 a row is 400 bytes, and row 5 starts at
    // byte 2000.
    const std::size_t rowBytes = 4 * static_cast<std::size_t>(image.width);
    while (w.info.next_scanline < w.info.image_height) {
        // libjpeg takes rows as non-const pointers but only reads them.
        auto* row = const_cast<JSAMPLE*>(image.pixels.data() + w.info.next_scanline * rowBytes);
        jpeg_write_scanlines(&w.info, &row, 1);
    }
    jpeg_finish_compress(&w.info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> encodeImage(const RgbaImage& image, int jpegQuality) {
    if (!image.isValid()) throw std::invalid_argument("an invalid image cannot be encoded");
    if (jpegQuality > 0) {
        JpegWriting writing;
        if (!writeJpeg(image, jpegQuality, writing)) throw std::runtime_error("the JPEG could not be encoded");
        // The bytes are copied out before the destructor of writing frees the buffer.
        return {writing.buffer, writing.buffer + writing.size};
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // A first call with no buffer only measures the file into size. The second call writes into a
    // vector of that size. A row stride of 0 lets libpng derive it from the width and format.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr))
        throw std::runtime_error("the PNG could not be encoded");
    std::vector<std::uint8_t> file(size);
    if (!png_image_write_to_memory(&png, file.data(), &size, 0, image.pixels.data(), 0, nullptr))
        throw std::runtime_error("the PNG could not be encoded");
    // Keeps just the bytes the second call actually wrote.
    file.resize(size);
    return file;
}

}  // namespace raid::testing
