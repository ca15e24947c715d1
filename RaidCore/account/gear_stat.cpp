/*
 * Gives gear stat lines a display label and converts them to and from JSON. decodeGearStat reads
 * the keys in kGearStatKeys through a field view. It requires the stat name, value and percentage
 * flag and leaves the glyph and rarity bonus optional. The writer overload emits the same key
 * list, and the Value overload is built by json::encodeTree from the stat.
 */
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
    // A linear scan over the eighteen entries. A key must match exactly, so "Attack" or "attack "
    // does not match "attack".
    for (const auto& [key, label] : kLabels)
        if (key == stat) return label;
    // Any key absent from the table lands here, including the "raid-stat:" kind.
    return "Other bonus";
}

namespace {
// The one key list that both decoding and writing use, so the names are kept in a single place.
constexpr json::Keys kGearStatKeys{"stat", "value", "isPercentage", "glyphValue", "rarityBonusValue"};
}  // namespace

GearStat decodeGearStat(json::ObjectView object) {
    const json::view::Fields<kGearStatKeys> fields(object);
    GearStat stat;
    // The three required keys throw json::DecodeError when missing or of the wrong type, per the
    // header.
    stat.stat = fields.requiredString("stat");
    stat.value = fields.requiredDouble("value");
    stat.isPercentage = fields.requiredBool("isPercentage");
    // A missing glyph or rarity bonus stays an empty optional rather than becoming zero.
    stat.glyphValue = fields.optionalDouble("glyphValue");
    stat.rarityBonusValue = fields.optionalDouble("rarityBonusValue");
    return stat;
}

void encode(json::Writer& out, const GearStat& stat) {
    // The values are matched to kGearStatKeys by position. A new key needs its value added here at
    // the same place, or every later key is written with the wrong value.
    json::writeFields<kGearStatKeys>(out, stat.stat, stat.value, stat.isPercentage, stat.glyphValue,
                                     stat.rarityBonusValue);
}

json::Value encode(const GearStat& stat) { return json::encodeTree(stat); }

}  // namespace raid
