// A record's fields written in one call, from a table of its keys: in the table's order, or, when
// the writer sorts keys, in key order worked out when the program is compiled, so that sorted
// output (fingerprints) costs no more than plain output. For the record codec sources.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "json/json.hpp"

namespace json {

// The keys of a record in the order its fields are written, and the same keys in byte order.
template <std::size_t N>
struct Keys {
    std::array<std::string_view, N> names;
    std::array<std::size_t, N> order{};   // order[k]: the field whose key comes k-th

    template <class... Names>
    consteval Keys(Names... keys) : names{std::string_view(keys)...} {
        for (std::size_t i = 0; i < N; ++i) {
            std::size_t j = i;
            for (; j > 0 && names[i] < names[order[j - 1]]; --j) order[j] = order[j - 1];
            order[j] = i;
        }
        for (std::size_t k = 1; k < N; ++k)
            if (!(names[order[k - 1]] < names[order[k]])) throw "a record names one key twice";
    }
};

template <class... Names>
Keys(Names...) -> Keys<sizeof...(Names)>;

template <class T>
void writeValue(Writer& out, const T& value);

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// An absent optional leaves its key out.
template <class T>
void writeMember(Writer& out, std::string_view key, const T& value) {
    if constexpr (IsOptional<T>::value) {
        if (value) writeMember(out, key, *value);
    } else {
        out.key(key);
        writeValue(out, value);
    }
}

template <const auto& keys, bool sorted, class Values, std::size_t... K>
void writeMembers(Writer& out, const Values& values, std::index_sequence<K...>) {
    constexpr auto field = [](std::size_t k) { return sorted ? keys.order[k] : k; };
    (writeMember(out, keys.names[field(K)], std::get<field(K)>(values)), ...);
}

}  // namespace detail

// Scalars and texts as they are; lists as arrays; maps with text keys, which std::map keeps in
// byte order, as objects; records through their own `encode(Writer&, const Record&)`.
template <class T>
void writeValue(Writer& out, const T& value) {
    if constexpr (std::is_arithmetic_v<T> || std::is_convertible_v<const T&, std::string_view>) {
        out.value(value);
    } else if constexpr (requires { typename T::key_type; typename T::mapped_type; }) {
        static_assert(std::is_same_v<T, std::map<std::string, typename T::mapped_type>>);
        out.beginObjectInKeyOrder();
        for (const auto& [key, item] : value) {
            out.key(key);
            writeValue(out, item);
        }
        out.endObject();
    } else if constexpr (requires { typename T::value_type; value.begin(); }) {
        out.beginArray();
        for (const auto& item : value) writeValue(out, item);
        out.endArray();
    } else {
        encode(out, value);
    }
}

// One object: `values` are the fields in the order of `keys.names`.
template <const auto& keys, class... Values>
void writeFields(Writer& out, const Values&... values) {
    static_assert(sizeof...(Values) == keys.names.size(), "one value for each key");
    const std::tuple<const Values&...> fields(values...);
    constexpr auto indices = std::make_index_sequence<sizeof...(Values)>();
    out.beginObjectInKeyOrder();
    if (out.sortsKeys()) detail::writeMembers<keys, true>(out, fields, indices);
    else detail::writeMembers<keys, false>(out, fields, indices);
    out.endObject();
}

}  // namespace json
