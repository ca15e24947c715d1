// The one hexadecimal text form of a SHA-256 digest used across the system.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace raid {

// One "%02x" text per digest byte, in digest order; callers join them with "".
std::vector<std::string> hexByteStrings(const std::array<std::uint8_t, 32>& digest);

}  // namespace raid
