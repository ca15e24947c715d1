// Little-endian integers inside byte buffers read from the game.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

namespace raid::reader {

// The unsigned integer of `width` (1, 2, 4 or 8) bytes at `offset`; a width of another size
// or bytes outside the buffer fail with ReaderError::invalidRead.
std::uint64_t littleEndianInteger(std::int64_t offset, std::int64_t width, std::span<const std::uint8_t> bytes);

// Unchecked loads for records whose size was fixed by the read that filled them.
inline std::uint64_t loadU64(const std::uint8_t* at) {
    std::uint64_t value;
    std::memcpy(&value, at, 8);
    return value;
}
inline std::uint32_t loadU32(const std::uint8_t* at) {
    std::uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}
inline std::uint16_t loadU16(const std::uint8_t* at) {
    std::uint16_t value;
    std::memcpy(&value, at, 2);
    return value;
}

}  // namespace raid::reader
