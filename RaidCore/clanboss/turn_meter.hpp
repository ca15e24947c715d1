// A turn meter kept exactly: an integer count of 10^-4 × 2^-64 percent. SPD and percentages
// enter as their 32.32 fixed-point values, so one tick adds SPD × (100 + buffs) × 7 units with
// nothing rounded away, and two combatants that reach the same meter on the same tick are an
// exact tie (159 SPD for 10 ticks against 106 SPD for 15 ticks) as in the game. Accumulated
// doubles would break such ties. Doubles appear only when a meter is reported.
#pragma once

#include <compare>
#include <cstdint>

#include "account/q32.hpp"

namespace raid::ClanBossRotation {

class TurnMeter {
public:
    __extension__ typedef __int128 Units;

    TurnMeter() = default;

    // The growth of one ordinary tick: 7% of `speed` × (100 + increase − decrease) / 100, the
    // SPD buff and debuff in percent (the debuff at most 100 more than the buff).
    static Units tickGain(Q32 speed, Q32 increase, Q32 decrease);
    // `percent` of a full meter (not negative).
    static Units percentUnits(Q32 percent);
    // `percent` × (1 + `bonusPercent` / 100) of a full meter: a fill with the recipient's bonus.
    static Units boostedPercentUnits(Q32 percent, Q32 bonusPercent);

    void add(Units units) { units_ += units; }
    void reset() { units_ = 0; }

    bool isFull() const { return units_ >= kFull; }   // 100% or more
    // Compares with a percentage given as a double, exactly.
    std::strong_ordering compareToPercent(double percent) const;
    double percent() const;   // the nearest double, for reports

    friend bool operator==(const TurnMeter& a, const TurnMeter& b) { return a.units_ == b.units_; }
    friend bool operator<(const TurnMeter& a, const TurnMeter& b) { return a.units_ < b.units_; }
    friend bool operator>(const TurnMeter& a, const TurnMeter& b) { return a.units_ > b.units_; }

private:
    static constexpr Units kPercent = Units{10000} << 64;
    static constexpr Units kFull = kPercent * 100;

    Units units_ = 0;
};

// 32.32 value of a non-negative, finite double, rounded to nearest.
Q32 toQ32(double value);

}  // namespace raid::ClanBossRotation
