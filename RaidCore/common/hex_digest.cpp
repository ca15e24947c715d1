#include "common/hex_digest.hpp"

namespace raid {

std::vector<std::string> hexByteStrings(const std::array<std::uint8_t, 32>& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::vector<std::string> pieces;
    pieces.reserve(digest.size());
    for (std::uint8_t byte : digest) pieces.push_back({kDigits[byte >> 4], kDigits[byte & 0x0f]});
    return pieces;
}

}  // namespace raid
