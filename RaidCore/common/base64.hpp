// Standard base64 (RFC 4648 alphabet, padded, no line breaks), the form of binary fields in
// the program's JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace raid {

std::string base64Encode(std::span<const std::uint8_t> bytes);

// Nothing unless the text is canonical padded base64: length a multiple of four, only the
// alphabet, "=" only as the final padding, and no stray bits in the last group.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace raid
