/*
 * Reads an unsigned little-endian integer of 1, 2, 4 or 8 bytes from a byte span, checking the
 * width and the bounds before any byte is touched.
 */
#include "reader/il2cpp/little_endian.hpp"

#include "reader/reader_error.hpp"

namespace raid::reader {

std::uint64_t littleEndianInteger(std::int64_t offset, std::int64_t width, std::span<const std::uint8_t> bytes) {
    // The offset is checked against the size before the subtraction, so size minus offset cannot
    // wrap. For example, offset 6 and width 4 in an 8-byte span fail because 4 > 2.
    if ((width != 1 && width != 2 && width != 4 && width != 8) || offset < 0 ||
        static_cast<std::uint64_t>(offset) > bytes.size() ||
        static_cast<std::uint64_t>(width) > bytes.size() - static_cast<std::uint64_t>(offset))
        throw ReaderError::invalidRead();
    std::uint64_t value = 0;
    // Byte i fills bits 8i to 8i+7, so the bytes 01 02 give 0x0201.
    for (std::int64_t i = 0; i < width; ++i) value |= std::uint64_t{bytes[static_cast<std::size_t>(offset + i)]} << (8 * i);
    return value;
}

}  // namespace raid::reader
