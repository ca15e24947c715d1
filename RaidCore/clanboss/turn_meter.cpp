/*
 * Converts SPD, buffs and percentages from 32.32 fixed point into exact meter units, and compares
 * or reports a meter without rounding its stored count. Each raw value already carries a 2^32
 * scale, so a product of two raw values carries 2^64, and only the 10^4 per percent must be added.
 */
#include "clanboss/turn_meter.hpp"

#include <cmath>

namespace raid::ClanBossRotation {

namespace {

// 100 as a 32.32 raw value, the base to which buff and bonus raw values are added.
constexpr std::int64_t kHundredRaw = 100 * Q32::kOneRaw;

}  // namespace

TurnMeter::Units TurnMeter::tickGain(Q32 speed, Q32 increase, Q32 decrease) {
    // The two raw factors multiply straight into units: SPD 100 with no buffs gives 100×2^32 ×
    // 100×2^32 × 7 = 70000 × 2^64, which is 7% of the meter. A negative factor is clamped, so a
    // large debuff gives no gain instead of draining the meter.
    const Units factor = Units{kHundredRaw} + increase.raw - decrease.raw;
    return Units{speed.raw} * (factor < 0 ? 0 : factor) * 7;
}

// The shift raises the raw 2^32 scale to 2^64; 25% becomes 250000 × 2^64.
TurnMeter::Units TurnMeter::percentUnits(Q32 percent) { return (Units{percent.raw} << 32) * 10000; }

TurnMeter::Units TurnMeter::boostedPercentUnits(Q32 percent, Q32 bonusPercent) {
    // Two raw factors already give 2^64, and × 100 turns the (100 + bonus) scale into 10^4: 25%
    // with a 10% bonus gives 25 × 110 × 100 = 275000 × 2^64, which is 27.5%.
    return Units{percent.raw} * (Units{kHundredRaw} + bonusPercent.raw) * 100;
}

std::strong_ordering TurnMeter::compareToPercent(double percent) const {
    // For zero or negative percentages, the meter counts as equal only when both are zero and as
    // greater otherwise.
    if (percent <= 0) return units_ == 0 && percent == 0 ? std::strong_ordering::equal : std::strong_ordering::greater;
    // percent = mantissa × 2^exponent exactly; the meter in units is compared with
    // mantissa × 10^4 × 2^(exponent + 64) without rounding either side.
    int exponent = 0;
    const double fraction = std::frexp(percent, &exponent);
    // frexp's fraction lies in [0.5, 1), so scaling it by 2^53 yields the whole mantissa as an
    // exact integer. For 0.5: mantissa 2^52, exponent 0, shift 11, threshold 10^4 × 2^63, half a
    // percent.
    const auto mantissa = static_cast<std::int64_t>(std::ldexp(fraction, 53));
    const int shift = exponent - 53 + 64;
    const Units scaled = Units{mantissa} * 10000;   // below 2^67
    if (shift >= 0) {
        if (shift > 56) return std::strong_ordering::less;   // beyond any meter the model reaches
        const Units threshold = scaled << shift;
        return units_ < threshold ? std::strong_ordering::less
               : units_ > threshold ? std::strong_ordering::greater
                                    : std::strong_ordering::equal;
    }
    // The threshold here is positive but below one unit, so any positive meter exceeds it;
    // shifting a 128-bit value by 127 or more would also be out of range.
    if (-shift >= 127) return units_ > 0 ? std::strong_ordering::greater : std::strong_ordering::less;
    const Units whole = scaled >> -shift;
    // A dropped fraction puts the true threshold just above whole, so a meter equal to whole is
    // still less.
    const bool remainder = (whole << -shift) != scaled;
    if (units_ < whole) return std::strong_ordering::less;
    if (units_ > whole) return std::strong_ordering::greater;
    return remainder ? std::strong_ordering::less : std::strong_ordering::equal;
}

double TurnMeter::percent() const {
    // High and low 64 bits apart, so that the long double sum keeps 64 significant bits.
    const auto high = static_cast<long double>(static_cast<std::int64_t>(units_ >> 64));
    const auto low = static_cast<long double>(static_cast<std::uint64_t>(units_));
    return static_cast<double>((high + std::ldexp(low, -64)) / 10000.0L);
}

// Ties round to the even neighbour.
Q32 toQ32(double value) { return Q32::fromDouble(value, RoundingRule::toNearestOrEven); }

}  // namespace raid::ClanBossRotation
