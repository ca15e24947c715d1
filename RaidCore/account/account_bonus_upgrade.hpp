// One account-wide Great Hall bonus level of a capture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/raw_values.hpp"

namespace json {
class Object;
class ObjectView;
class Value;
class Writer;
}  // namespace json

namespace raid {

struct AccountBonusUpgrade {
    enum class System { greatHallAffinity, greatHallArea };

    System system = System::greatHallAffinity;
    std::int64_t scopeID = 0;   // the affinity or the area, according to the system
    std::int64_t statID = 0;    // the game's stat id
    std::int64_t level = 0;

    friend bool operator==(const AccountBonusUpgrade&, const AccountBonusUpgrade&) = default;
};

inline constexpr RawValues<AccountBonusUpgrade::System, 2> kBonusUpgradeSystemRaw{{{
    {AccountBonusUpgrade::System::greatHallAffinity, "greatHallAffinity"},
    {AccountBonusUpgrade::System::greatHallArea, "greatHallArea"},
}}};

std::size_t hashValue(AccountBonusUpgrade::System system);   // over the raw value text

AccountBonusUpgrade decodeAccountBonusUpgrade(json::ObjectView object);   // throws json::DecodeError
json::Value encode(const AccountBonusUpgrade& upgrade);
void encode(json::Writer& out, const AccountBonusUpgrade& upgrade);

}  // namespace raid
