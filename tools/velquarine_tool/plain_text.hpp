// Text from outside the program (captures, the store, files, the command line) as the plain
// output prints it: shown to the reader, never obeyed by the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vqtool {

// The length of a valid UTF-8 sequence at the start of `text`, or 0.
std::size_t utf8SequenceAt(std::string_view text);

// `text` with every character a terminal could act on written out visibly: a line break as \n,
// a carriage return as \r, a tab as \t, every other control character (ESC, NUL, DEL) and each
// byte that is no part of valid UTF-8 as \x followed by two hexadecimal digits (\x1b, \x00,
// \xff), the C1 controls U+0080 to U+009F as \u0080 to \u009f, the line and paragraph
// separators U+2028 and U+2029 as \u2028 and \u2029, the bidirectional controls U+202A to
// U+202E and U+2066 to U+2069 as \u202a to \u2069, and a backslash as \\ so that none of these
// can be forged. Everything else, accented and other letters included, stays as it is. A name
// whose account holds "Evil<ESC>[31mRED" prints as "Evil\x1b[31mRED".
std::string visibleText(std::string_view text);

// `text` as a JSON document can carry it: each byte that is no part of valid UTF-8 becomes
// U+FFFD, the rest stays. A file name or a stored text may hold any bytes; JSON holds UTF-8.
std::string utf8Text(std::string_view text);

}  // namespace vqtool
