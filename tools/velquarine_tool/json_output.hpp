// The documents the commands print for --json.
#pragma once

#include <string>

#include "json/json.hpp"

namespace vqtool {

// The document as JSON with sorted keys and indentation, every text and key in it UTF-8: a byte
// that is no part of valid UTF-8 (a file name's, a stored text's) is written as U+FFFD, as
// utf8Text does, so that every JSON reader takes the whole document.
std::string jsonOutput(json::Value document);

}  // namespace vqtool
