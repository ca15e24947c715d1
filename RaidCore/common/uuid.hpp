// UUIDs in their usual text form: 36 characters, five groups of hexadecimal digits, read in
// either case and written in upper case as the platform writes them:
// "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace raid {

struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    // Version 4, from the system's cryptographic random source; throws std::runtime_error when
    // that fails.
    static Uuid random();
    static std::optional<Uuid> parse(std::string_view text);
    std::string text() const;

    friend bool operator==(const Uuid&, const Uuid&) = default;
};

// Uuid::random() as text.
std::string randomUUID();

}  // namespace raid
