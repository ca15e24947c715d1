#include "account/q32.hpp"

#include <cmath>

#include "account/account_snapshot_error.hpp"

namespace raid {

namespace {

__extension__ typedef unsigned __int128 u128;   // exact products of two raw values

constexpr double kTwoTo32 = 4294967296.0;
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr u128 kTwoTo63Int = u128{1} << 63;

// Written out rather than left to the floating-point environment's current mode.
double roundIntegral(double x, RoundingRule rule) {
    switch (rule) {
    case RoundingRule::toNearestOrAwayFromZero: return std::round(x);
    case RoundingRule::toNearestOrEven: {
        const double floor = std::floor(x);
        const double fraction = x - floor;   // exact for every finite double
        if (fraction != 0.5) return fraction > 0.5 ? floor + 1 : floor;
        return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;   // exact ties only: fmod is slow
    }
    case RoundingRule::up: return std::ceil(x);
    case RoundingRule::down: return std::floor(x);
    case RoundingRule::towardZero: return std::trunc(x);
    case RoundingRule::awayFromZero: return x < 0 ? std::floor(x) : std::ceil(x);
    }
    return std::trunc(x);
}

}  // namespace

Q32 Q32::fromDouble(double value, RoundingRule rounding) {
    if (!std::isfinite(value)) throw AccountSnapshotError("Invalid stat amount.");
    // Scaling by a power of two is exact; an overflow becomes infinity and fails below.
    const double rounded = roundIntegral(value * kTwoTo32, rounding);
    if (!(rounded >= 0) || !(rounded < kTwoTo63)) throw AccountSnapshotError("Invalid stat amount.");
    return {static_cast<std::int64_t>(rounded)};
}

void Q32::failNegative() { throw AccountSnapshotError("Negative stat amount."); }

void Q32::failOverflow() { throw AccountSnapshotError("Stat arithmetic overflow."); }

Q32 Q32::divide(Q32 dividend, Q32 divisor) {
    if (dividend.raw < 0 || divisor.raw < 1) throw AccountSnapshotError("Invalid stat divisor.");
    if ((dividend.raw >> 32) >= divisor.raw) throw AccountSnapshotError("Stat arithmetic overflow.");
    const u128 quotient = (static_cast<u128>(dividend.raw) << 32) / static_cast<u128>(divisor.raw);
    if (quotient >= kTwoTo63Int) throw AccountSnapshotError("Stat arithmetic overflow.");
    return {static_cast<std::int64_t>(quotient)};
}

}  // namespace raid
