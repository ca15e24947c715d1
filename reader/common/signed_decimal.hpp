// Game ids written in the texts of captured records ("raid-skill:1011") read back as numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace raid::reader {

// A decimal of at most 18 digits with an optional sign and nothing else, or nothing.
std::optional<std::int64_t> signedDecimal(std::string_view text);

}  // namespace raid::reader
