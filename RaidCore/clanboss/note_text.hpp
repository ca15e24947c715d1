// Text pieces of the Clan Boss model's notes and messages.
#pragma once

#include <string>
#include <string_view>

namespace raid {

// The shortest text that reads back as the same double, whole values with ".0" (50 reads
// "50.0"): plain decimals from 1e-4 up to 2^53, exponent form ("1e+16", "1e-05") outside.
std::string decimalText(double value);

// ASCII letters in upper case ("aoe1" → "AOE1"); other bytes unchanged.
std::string upperCaseText(std::string_view text);

}  // namespace raid
