// Equipment of a captured copy that changes battle timing: relic stones that add received
// Turn Meter fill, and the Merciless set, which changes cooldown behaviour.
#pragma once

#include <string>
#include <vector>

namespace raid {

struct AccountChampion;

namespace EquippedTimingModifiers {

struct TurnMeterFill {
    double bonusPercent = 0;            // 10 per qualifying stone
    std::vector<std::string> sources;   // one line per stone, relic then socket order

    friend bool operator==(const TurnMeterFill&, const TurnMeterFill&) = default;
};

TurnMeterFill turnMeterFill(const AccountChampion& copy);

// Four or more gear items of the Merciless set.
bool hasMercilessSet(const AccountChampion& copy);

}  // namespace EquippedTimingModifiers
}  // namespace raid
