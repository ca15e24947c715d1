#include "account/account_gear.hpp"

#include <functional>
#include <string_view>

#include "json/json.hpp"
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

AccountGear decodeAccountGear(const json::Object& object) {
    AccountGear gear;
    gear.instanceID = json::requiredString(object, "instanceID");
    gear.slot = decodeRaw(kGearSlotRaw, json::requiredString(object, "slot"), "slot");
    gear.rank = json::requiredInt64(object, "rank");
    gear.level = json::requiredInt64(object, "level");
    gear.rarity = decodeRaw(kGearRarityRaw, json::requiredString(object, "rarity"), "rarity");
    gear.setID = json::requiredInt64(object, "setID");
    gear.setName = json::optionalString(object, "setName");
    gear.ascensionLevel = json::optionalInt64(object, "ascensionLevel");
    if (const auto* line = json::optionalObject(object, "mainStat")) gear.mainStat = decodeGearStat(*line);
    gear.substats = json::decodeObjects(object, "substats", decodeGearStat);
    if (const auto* line = json::optionalObject(object, "ascensionBonus")) gear.ascensionBonus = decodeGearStat(*line);
    return gear;
}

void encode(json::Writer& out, const AccountGear& gear) {
    out.beginObject();
    out.field("instanceID", gear.instanceID);
    out.field("slot", kGearSlotRaw.raw(gear.slot));
    out.field("rank", gear.rank);
    out.field("level", gear.level);
    out.field("rarity", kGearRarityRaw.raw(gear.rarity));
    out.field("setID", gear.setID);
    out.optionalField("setName", gear.setName);
    out.optionalField("ascensionLevel", gear.ascensionLevel);
    if (gear.mainStat) {
        out.key("mainStat");
        encode(out, *gear.mainStat);
    }
    out.key("substats");
    json::writeEach(out, gear.substats);
    if (gear.ascensionBonus) {
        out.key("ascensionBonus");
        encode(out, *gear.ascensionBonus);
    }
    out.endObject();
}

json::Value encode(const AccountGear& gear) { return json::encodeTree(gear); }

}  // namespace raid
