// UTF-8 checks and conversions for text that comes from the game or the kernel.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace raid::reader {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// Length of the well-formed sequence starting at bytes[0], or 0 when it is malformed.
std::size_t utf8SequenceLength(std::string_view bytes);

// The bytes with each malformed sequence replaced by U+FFFD.
std::string utf8WithReplacements(std::string_view bytes);

// A code point of at most U+10FFFF appended as UTF-8.
void appendUtf8(std::string& out, std::uint32_t code);

// UTF-16 little-endian code units as UTF-8; nothing when a surrogate is unpaired.
std::optional<std::string> utf8FromUtf16(std::span<const std::uint8_t> littleEndianUnits);

}  // namespace raid::reader
