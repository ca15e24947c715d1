#include "account/gear_stat.hpp"

#include <utility>

#include "json/json.hpp"
#include "json/json_fields.hpp"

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

GearStat decodeGearStat(json::ObjectView object) {
    GearStat stat;
    stat.stat = json::view::requiredString(object, "stat");
    stat.value = json::view::requiredDouble(object, "value");
    stat.isPercentage = json::view::requiredBool(object, "isPercentage");
    stat.glyphValue = json::view::optionalDouble(object, "glyphValue");
    stat.rarityBonusValue = json::view::optionalDouble(object, "rarityBonusValue");
    return stat;
}

namespace {
constexpr json::Keys kGearStatKeys{"stat", "value", "isPercentage", "glyphValue", "rarityBonusValue"};
}  // namespace

void encode(json::Writer& out, const GearStat& stat) {
    json::writeFields<kGearStatKeys>(out, stat.stat, stat.value, stat.isPercentage, stat.glyphValue,
                                     stat.rarityBonusValue);
}

json::Value encode(const GearStat& stat) { return json::encodeTree(stat); }

}  // namespace raid
