// Screenshot decoding and the grid check on arbitrary bytes: a picture may be refused, never
// read out of bounds; whatever decodes is a whole picture of the size its header gave, and goes
// through the check the import page runs on every screenshot. Seeds: fuzz/screenshot_corpus
// (small JPEG and PNG files, and the two pictures that broke the decoder used before).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "rosterscan/imaging/image_decoding.hpp"
#include "rosterscan/roster_import_scan.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    raid::RgbaImage image;
    try {
        image = raid::decodeImage(std::span(data, size));
    } catch (const raid::RosterImageError&) {
        return 0;
    }
    if (!image.isValid() || image.width > raid::kMaxImageSide || image.height > raid::kMaxImageSide ||
        image.width * image.height > raid::kMaxImagePixels)
        std::abort();
    (void)raid::RosterImportScan::checkScreenshot(std::move(image));
    return 0;
}
