// Standard base64 (RFC 4648 alphabet with "+" and "/", padded, no line breaks): the form of
// binary fields in the program's JSON and of every byte field the phone sync carries.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace raid {

std::string base64Encode(std::span<const std::uint8_t> bytes);

// Reading is strict, so each byte string has exactly one text: length a multiple of four, only
// the alphabet, "=" only as the final padding, no whitespace, and no stray bits in the last group.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

// The same reading into storage the caller chose (secrets go to wiping storage): the byte count
// the text's shape gives, or nothing when its length or padding is wrong; then the bytes, false
// when the text is not canonical. `out` holds exactly base64DecodedSize(text) bytes.
std::optional<std::size_t> base64DecodedSize(std::string_view text);
bool base64DecodeInto(std::string_view text, std::span<std::uint8_t> out);

}  // namespace raid
