// Small pieces the rotation and forecast codec sources share; not for other callers.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "common/raw_values.hpp"
#include "json/json.hpp"

namespace raid::ClanBossRotation::coding {

// The required enumeration `key`, matched exactly against its raw values.
template <class E, std::size_t N>
E decodeEnum(const RawValues<E, N>& table, const json::Object& object, std::string_view key) {
    return decodeRaw(table, json::requiredString(object, key), key);
}

// A map keyed by text, with integer or number values.
template <class Map>
json::Value encodeMap(const Map& map) {
    json::Object o;
    o.reserve(map.size());
    for (const auto& [key, value] : map) o.add(key, value);
    return o;
}

inline std::map<std::string, std::int64_t> decodeIntegerMap(const json::Object& object, std::string_view key) {
    std::map<std::string, std::int64_t> map;
    for (const auto& [k, v] : json::requiredObject(object, key).members()) map.emplace(k, json::asInt64(v, key));
    return map;
}

inline std::map<std::string, double> decodeNumberMap(const json::Object& map, std::string_view what) {
    std::map<std::string, double> result;
    for (const auto& [k, v] : map.members()) result.emplace(k, json::asDouble(v, what));
    return result;
}

}  // namespace raid::ClanBossRotation::coding
