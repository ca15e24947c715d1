// The eight equipped stat totals of a copy, any of which may be unknown. Also the shape of
// the catalogue's build stats and of every stat calculator result.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace json {
class Object;
class ObjectView;
class Value;
class Writer;
}  // namespace json

namespace raid {

struct EquippedStats {
    std::optional<double> hp;
    std::optional<double> attack;
    std::optional<double> defense;
    std::optional<double> speed;
    std::optional<double> criticalRate;     // percent points: 15 means 15 %
    std::optional<double> criticalDamage;   // percent points
    std::optional<double> resistance;
    std::optional<double> accuracy;

    // The present values in field order; a list of eight means complete stats.
    std::vector<double> presentValues() const;

    friend bool operator==(const EquippedStats&, const EquippedStats&) = default;
};

// Over the eight fields in order, presence then value; 0 and -0 hash alike.
std::size_t hashValue(const EquippedStats& stats);

EquippedStats decodeEquippedStats(json::ObjectView object);   // throws json::DecodeError
json::Value encode(const EquippedStats& stats);
void encode(json::Writer& out, const EquippedStats& stats);

}  // namespace raid
