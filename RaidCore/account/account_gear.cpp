#include "account/account_gear.hpp"

#include <functional>
#include <string_view>

#include "json/json.hpp"
#include "json/json_fields.hpp"
#include "json/json_lists.hpp"

namespace raid {

std::string displayName(GearSlot slot) {
    std::string name(kGearSlotRaw.raw(slot));
    if (!name.empty()) name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

bool isAccessory(GearSlot slot) {
    return slot == GearSlot::ring || slot == GearSlot::amulet || slot == GearSlot::banner;
}

std::size_t hashValue(GearSlot slot) { return std::hash<std::string_view>{}(kGearSlotRaw.raw(slot)); }
std::size_t hashValue(GearRarity rarity) { return std::hash<std::string_view>{}(kGearRarityRaw.raw(rarity)); }

AccountGear decodeAccountGear(json::ObjectView object) {
    AccountGear gear;
    gear.instanceID = json::view::requiredString(object, "instanceID");
    gear.slot = decodeRaw(kGearSlotRaw, json::view::requiredString(object, "slot"), "slot");
    gear.rank = json::view::requiredInt64(object, "rank");
    gear.level = json::view::requiredInt64(object, "level");
    gear.rarity = decodeRaw(kGearRarityRaw, json::view::requiredString(object, "rarity"), "rarity");
    gear.setID = json::view::requiredInt64(object, "setID");
    gear.setName = json::view::optionalString(object, "setName");
    gear.ascensionLevel = json::view::optionalInt64(object, "ascensionLevel");
    if (const auto line = json::view::optionalObject(object, "mainStat")) gear.mainStat = decodeGearStat(*line);
    gear.substats = json::view::decodeObjects(object, "substats", decodeGearStat);
    if (const auto line = json::view::optionalObject(object, "ascensionBonus")) gear.ascensionBonus = decodeGearStat(*line);
    return gear;
}

namespace {
constexpr json::Keys kGearKeys{"instanceID", "slot",    "rank",           "level",    "rarity",        "setID",
                               "setName",    "ascensionLevel", "mainStat", "substats", "ascensionBonus"};
}  // namespace

void encode(json::Writer& out, const AccountGear& gear) {
    json::writeFields<kGearKeys>(out, gear.instanceID, kGearSlotRaw.raw(gear.slot), gear.rank, gear.level,
                                 kGearRarityRaw.raw(gear.rarity), gear.setID, gear.setName, gear.ascensionLevel,
                                 gear.mainStat, gear.substats, gear.ascensionBonus);
}

json::Value encode(const AccountGear& gear) { return json::encodeTree(gear); }

}  // namespace raid
