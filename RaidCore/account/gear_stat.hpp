// One stat line of a gear item as the game reports it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace json {
class Object;
class ObjectView;
class Value;
class Writer;
}  // namespace json

namespace raid {

struct GearStat {
    std::string stat;   // a named key such as "attack", or "raid-stat:" n for any other kind
    double value = 0;   // a percentage line is in percent points: 15 means 15 %
    bool isPercentage = false;
    std::optional<double> glyphValue;         // added by a glyph
    std::optional<double> rarityBonusValue;   // added by the rarity-based power-up

    // The label of the stat key by exact comparison; "Other bonus" for anything unnamed.
    std::string_view displayName() const;

    friend bool operator==(const GearStat&, const GearStat&) = default;
};

GearStat decodeGearStat(json::ObjectView object);   // throws json::DecodeError
json::Value encode(const GearStat& stat);
void encode(json::Writer& out, const GearStat& stat);

}  // namespace raid
