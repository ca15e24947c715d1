#include "common/base64.hpp"

#include <array>

namespace raid {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> makeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table) entry = kInvalid;
    for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}

constexpr std::array<std::uint8_t, 256> kDecode = makeDecodeTable();

std::size_t paddingOf(std::string_view text) {
    if (text.empty() || text.back() != '=') return 0;
    return text[text.size() - 2] == '=' ? 2 : 1;
}

}  // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes) {
    std::string text((bytes.size() + 2) / 3 * 4, '=');
    char* out = text.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        *out++ = kAlphabet[n >> 18];
        *out++ = kAlphabet[(n >> 12) & 63];
        *out++ = kAlphabet[(n >> 6) & 63];
        *out++ = kAlphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (rest == 2 ? std::uint32_t{bytes[i + 1]} << 8 : 0);
        *out++ = kAlphabet[n >> 18];
        *out++ = kAlphabet[(n >> 12) & 63];
        if (rest == 2) *out = kAlphabet[(n >> 6) & 63];
    }
    return text;
}

std::optional<std::size_t> base64DecodedSize(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    return text.size() / 4 * 3 - paddingOf(text);
}

bool base64DecodeInto(std::string_view text, std::span<std::uint8_t> out) {
    const std::optional<std::size_t> size = base64DecodedSize(text);
    if (!size || *size != out.size()) return false;
    const std::size_t padding = paddingOf(text);
    const std::size_t groups = text.size() / 4;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t o = 0;
    for (std::size_t g = 0; g < groups; ++g, in += 4) {
        const bool last = g + 1 == groups;
        const std::uint8_t a = kDecode[in[0]], b = kDecode[in[1]];
        std::uint8_t c = kDecode[in[2]], d = kDecode[in[3]];
        if (last && padding == 2) c = d = 0;
        if (last && padding == 1) d = 0;
        if (((a | b | c | d) & 0xC0) != 0) return false;   // a character outside the alphabet
        const std::uint32_t n = (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) | (std::uint32_t{c} << 6) | d;
        if (last && padding > 0) {
            // Bits that the padding leaves over must be zero.
            if ((padding == 2 && (n & 0xFFFF) != 0) || (padding == 1 && (n & 0xFF) != 0)) return false;
            out[o++] = static_cast<std::uint8_t>(n >> 16);
            if (padding == 1) out[o++] = static_cast<std::uint8_t>(n >> 8);
        } else {
            out[o++] = static_cast<std::uint8_t>(n >> 16);
            out[o++] = static_cast<std::uint8_t>(n >> 8);
            out[o++] = static_cast<std::uint8_t>(n);
        }
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    const std::optional<std::size_t> size = base64DecodedSize(text);
    if (!size) return std::nullopt;
    std::vector<std::uint8_t> bytes(*size);
    if (!base64DecodeInto(text, bytes)) return std::nullopt;
    return bytes;
}

}  // namespace raid
