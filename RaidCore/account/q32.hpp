// 32.32 fixed point in a 64-bit signed integer: the number the stat calculator computes on
// so that its totals match the game's to the unit. Every failure is an AccountSnapshotError.
#pragma once

#include <compare>
#include <cstdint>

namespace raid {

// The rounding rules of a double's conversion (the usual floating-point set).
enum class RoundingRule { toNearestOrAwayFromZero, toNearestOrEven, up, down, towardZero, awayFromZero };

struct Q32 {
    static constexpr std::int64_t kOneRaw = std::int64_t{1} << 32;

    std::int64_t raw = 0;   // the amount × 2^32; one raw unit is 2^-32

    static constexpr Q32 whole(std::int64_t amount) { return {amount * kOneRaw}; }

    // Fails with "Invalid stat amount." for a non-finite value, or one that rounds below
    // zero or to 2^63 raw units or more. A negative value that rounds to 0 gives 0.
    static Q32 fromDouble(double value, RoundingRule rounding);

    // The exact product with the remainder below one raw unit dropped. Fails with
    // "Negative stat amount." or "Stat arithmetic overflow.".
    // Inline: the calculator multiplies once per percentage bonus, up to thousands a copy.
    static Q32 multiply(Q32 a, Q32 b) {
        if (a.raw < 0 || b.raw < 0) failNegative();
        __extension__ const unsigned __int128 product =
            static_cast<unsigned __int128>(a.raw) * static_cast<unsigned __int128>(b.raw);
        if ((product >> 95) != 0) failOverflow();
        return {static_cast<std::int64_t>(product >> 32)};
    }

    // The quotient with the remainder dropped. Fails with "Invalid stat divisor." or
    // "Stat arithmetic overflow.".
    static Q32 divide(Q32 dividend, Q32 divisor);

    // raw / 2^32 as the nearest double (exact up to 53 significant bits).
    double toDouble() const { return static_cast<double>(raw) / 4294967296.0; }

    friend constexpr auto operator<=>(const Q32&, const Q32&) = default;

private:
    [[noreturn, gnu::cold]] static void failNegative();
    [[noreturn, gnu::cold]] static void failOverflow();
};

}  // namespace raid
