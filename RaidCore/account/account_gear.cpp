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

namespace {
constexpr json::Keys kGearKeys{"instanceID", "slot",    "rank",           "level",    "rarity",        "setID",
                               "setName",    "ascensionLevel", "mainStat", "substats", "ascensionBonus"};
}  // namespace

AccountGear decodeAccountGear(json::ObjectView object) {
    const json::view::Fields<kGearKeys> fields(object);
    AccountGear gear;
    gear.instanceID = fields.requiredString("instanceID");
    gear.slot = decodeRaw(kGearSlotRaw, fields.requiredString("slot"), "slot");
    gear.rank = fields.requiredInt64("rank");
    gear.level = fields.requiredInt64("level");
    gear.rarity = decodeRaw(kGearRarityRaw, fields.requiredString("rarity"), "rarity");
    gear.setID = fields.requiredInt64("setID");
    gear.setName = fields.optionalString("setName");
    gear.ascensionLevel = fields.optionalInt64("ascensionLevel");
    if (const auto line = fields.optionalObject("mainStat")) gear.mainStat = decodeGearStat(*line);
    gear.substats = json::view::decodeObjects(fields.requiredArray("substats"), "substats", decodeGearStat);
    if (const auto line = fields.optionalObject("ascensionBonus")) gear.ascensionBonus = decodeGearStat(*line);
    return gear;
}

void encode(json::Writer& out, const AccountGear& gear) {
    json::writeFields<kGearKeys>(out, gear.instanceID, kGearSlotRaw.raw(gear.slot), gear.rank, gear.level,
                                 kGearRarityRaw.raw(gear.rarity), gear.setID, gear.setName, gear.ascensionLevel,
                                 gear.mainStat, gear.substats, gear.ascensionBonus);
}

json::Value encode(const AccountGear& gear) { return json::encodeTree(gear); }

}  // namespace raid
