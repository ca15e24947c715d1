/*
 * Reads, writes and hashes EquippedStats through one table of member pointers, kFields, kept in
 * step with the JSON key list kKeys. Index i names the same stat in presentValues, hashValue,
 * decoding and the calculator's stat order. encode passes the fields to writeFields in that same
 * order.
 */
#include "account/equipped_stats.hpp"

#include <functional>

#include "json/json.hpp"
#include "json/json_fields.hpp"

namespace raid {

namespace {

// Field order is the contract of presentValues, hashing and the calculator's stat order.
constexpr std::optional<double> EquippedStats::*kFields[] = {
    &EquippedStats::hp,           &EquippedStats::attack,         &EquippedStats::defense,
    &EquippedStats::speed,        &EquippedStats::criticalRate,   &EquippedStats::criticalDamage,
    &EquippedStats::resistance,   &EquippedStats::accuracy,
};
// Must list the keys in kFields order, because decoding pairs names[i] with kFields[i].
constexpr json::Keys kKeys{"hp",           "attack",         "defense",    "speed",
                           "criticalRate", "criticalDamage", "resistance", "accuracy"};

}  // namespace

std::vector<double> EquippedStats::presentValues() const {
    std::vector<double> values;
    values.reserve(8);
    for (auto field : kFields)
        if (const auto& v = this->*field) values.push_back(*v);
    return values;
}

std::size_t hashValue(const EquippedStats& stats) {
    std::size_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](std::size_t v) { h = (h ^ v) * 0x100000001b3ull; };
    for (auto field : kFields) {
        const auto& v = stats.*field;
        // Presence is mixed in first, so an absent field and a present one never feed the same
        // sequence.
        mix(v.has_value());
        // -0.0 compares equal to 0.0, so it is hashed as 0.0 to keep equal stats hashing alike.
        if (v) mix(std::hash<double>{}(*v == 0 ? 0.0 : *v));
    }
    return h;
}

EquippedStats decodeEquippedStats(json::ObjectView object) {
    EquippedStats stats;
    std::optional<json::ValueView> found[8];
    // found[i] is filled for kKeys.names[i], and then converted with that name for the error.
    json::detail::findFields(object, kKeys.names.data(), 8, found);
    for (std::size_t i = 0; i < 8; ++i) stats.*kFields[i] = json::detail::optionalDouble(found[i], kKeys.names[i]);
    return stats;
}

void encode(json::Writer& out, const EquippedStats& s) {
    json::writeFields<kKeys>(out, s.hp, s.attack, s.defense, s.speed, s.criticalRate, s.criticalDamage, s.resistance,
                             s.accuracy);
}

json::Value encode(const EquippedStats& stats) { return json::encodeTree(stats); }

}  // namespace raid
