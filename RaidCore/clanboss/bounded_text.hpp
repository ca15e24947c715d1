// Free text that a record bounds: not empty once white space and line breaks are trimmed from
// both ends, and at most a number of UTF-8 bytes untrimmed.
#pragma once

#include <cstddef>
#include <string_view>

namespace raid {

// Trims the Unicode white space and line breaks (separators Zs, Zl, Zp, tab, U+000A to U+000D,
// U+0085) from both ends. Bytes that are not well-formed UTF-8 end the trim.
std::string_view trimWhiteSpaceAndLineBreaks(std::string_view text);

bool isBoundedText(std::string_view text, std::size_t maxBytes);

}  // namespace raid
