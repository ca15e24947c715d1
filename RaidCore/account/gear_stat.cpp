#include "account/gear_stat.hpp"

#include <utility>

#include "json/json.hpp"

namespace raid {

std::string_view GearStat::displayName() const {
    static constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
        {"hp", "HP"},
        {"attack", "Attack"},
        {"defense", "Defense"},
        {"speed", "Speed"},
        {"resistance", "Resistance"},
        {"accuracy", "Accuracy"},
        {"criticalRate", "Critical rate"},
        {"criticalDamage", "Critical damage"},
        {"criticalHeal", "Critical heal"},
        {"ignoreDefense", "Ignore defense"},
        {"damageDealtPve", "PvE damage dealt"},
        {"damageDealtPvp", "PvP damage dealt"},
        {"damageDealtBoss", "Boss damage dealt"},
        {"damageDealtDungeons", "Dungeon damage dealt"},
        {"damageTakenPve", "PvE damage taken"},
        {"damageTakenPvp", "PvP damage taken"},
        {"damageTakenBoss", "Boss damage taken"},
        {"damageTakenDungeons", "Dungeon damage taken"},
    };
    for (const auto& [key, label] : kLabels)
        if (key == stat) return label;
    return "Other bonus";
}

GearStat decodeGearStat(const json::Object& object) {
    GearStat stat;
    stat.stat = json::requiredString(object, "stat");
    stat.value = json::requiredDouble(object, "value");
    stat.isPercentage = json::requiredBool(object, "isPercentage");
    stat.glyphValue = json::optionalDouble(object, "glyphValue");
    stat.rarityBonusValue = json::optionalDouble(object, "rarityBonusValue");
    return stat;
}

void encode(json::Writer& out, const GearStat& stat) {
    out.beginObject();
    out.field("stat", stat.stat);
    out.field("value", stat.value);
    out.field("isPercentage", stat.isPercentage);
    out.optionalField("glyphValue", stat.glyphValue);
    out.optionalField("rarityBonusValue", stat.rarityBonusValue);
    out.endObject();
}

json::Value encode(const GearStat& stat) { return json::encodeTree(stat); }

}  // namespace raid
