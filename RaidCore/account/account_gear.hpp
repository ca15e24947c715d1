// One equipped gear item of a captured copy: where it is worn, its progression, its set and
// its stat lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "account/gear_stat.hpp"
#include "common/raw_values.hpp"

namespace raid {

enum class GearSlot { weapon, helmet, shield, gloves, chest, boots, ring, amulet, banner };

// Also the list of all slots, in their fixed order.
inline constexpr RawValues<GearSlot, 9> kGearSlotRaw{{{
    {GearSlot::weapon, "weapon"},
    {GearSlot::helmet, "helmet"},
    {GearSlot::shield, "shield"},
    {GearSlot::gloves, "gloves"},
    {GearSlot::chest, "chest"},
    {GearSlot::boots, "boots"},
    {GearSlot::ring, "ring"},
    {GearSlot::amulet, "amulet"},
    {GearSlot::banner, "banner"},
}}};

// The raw value with its first letter in upper case: "Weapon".
std::string displayName(GearSlot slot);
// Ring, amulet and banner; the other six slots are the main gear.
bool isAccessory(GearSlot slot);
std::size_t hashValue(GearSlot slot);   // over the raw value text

enum class GearRarity { common, uncommon, rare, epic, legendary, mythical };

inline constexpr RawValues<GearRarity, 6> kGearRarityRaw{{{
    {GearRarity::common, "common"},
    {GearRarity::uncommon, "uncommon"},
    {GearRarity::rare, "rare"},
    {GearRarity::epic, "epic"},
    {GearRarity::legendary, "legendary"},
    {GearRarity::mythical, "mythical"},
}}};

std::size_t hashValue(GearRarity rarity);   // over the raw value text

struct AccountGear {
    std::string instanceID;   // unique across every copy of a capture
    GearSlot slot = GearSlot::weapon;
    std::int64_t rank = 0;    // stars
    std::int64_t level = 0;   // enhancement, shown as +N
    GearRarity rarity = GearRarity::common;
    std::int64_t setID = 0;   // 0 for an item of no set
    std::optional<std::string> setName;
    std::optional<std::int64_t> ascensionLevel;
    std::optional<GearStat> mainStat;
    std::vector<GearStat> substats;
    std::optional<GearStat> ascensionBonus;

    friend bool operator==(const AccountGear&, const AccountGear&) = default;
};

AccountGear decodeAccountGear(json::ObjectView object);   // throws json::DecodeError
json::Value encode(const AccountGear& gear);
void encode(json::Writer& out, const AccountGear& gear);

}  // namespace raid
