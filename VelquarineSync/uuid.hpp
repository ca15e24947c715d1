// A UUID as the sync records carry it: 36 characters, five groups of hexadecimal digits.
// Read in either case, written in upper case.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vqsync {

struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    static Uuid random();   // version 4
    static std::optional<Uuid> parse(std::string_view text);
    std::string text() const;

    friend bool operator==(const Uuid&, const Uuid&) = default;
};

}  // namespace vqsync
