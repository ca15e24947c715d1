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
    std::array<PreparedKey, N> prepared{};

    template <class... Names>
    consteval Keys(Names... keys) : names{std::string_view(keys)...} {
        for (std::size_t i = 0; i < N; ++i) prepared[i] = prepare(names[i]);
        for (std::size_t i = 0; i < N; ++i) {
            std::size_t j = i;
            for (; j > 0 && names[i] < names[order[j - 1]]; --j) order[j] = order[j - 1];
            order[j] = i;
        }
        for (std::size_t k = 1; k < N; ++k)
            if (!(names[order[k - 1]] < names[order[k]])) throw "a record names one key twice";
    }

private:
    // Keys that would need an escape, or are too long for the slot, are left to the writer.
    static consteval PreparedKey prepare(std::string_view key) {
        PreparedKey result;
        if (key.size() + 3 > result.text.size()) return result;
        for (const char c : key)
            if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\' || c == '/') return result;
        result.text[0] = '"';
        for (std::size_t i = 0; i < key.size(); ++i) result.text[i + 1] = key[i];
        result.text[key.size() + 1] = '"';
        result.text[key.size() + 2] = ':';
        result.length = key.size() + 3;
        return result;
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
void writeMember(Writer& out, std::string_view key, const PreparedKey& prepared, const T& value) {
    if constexpr (IsOptional<T>::value) {
        if (value) writeMember(out, key, prepared, *value);
    } else {
        out.key(key, prepared);
        writeValue(out, value);
    }
}

template <const auto& keys, bool sorted, class Values, std::size_t... K>
void writeMembers(Writer& out, const Values& values, std::index_sequence<K...>) {
    constexpr auto field = [](std::size_t k) { return sorted ? keys.order[k] : k; };
    (writeMember(out, keys.names[field(K)], keys.prepared[field(K)], std::get<field(K)>(values)), ...);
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

namespace json {

namespace detail {
// Each of `keys` among the object's members in one pass: found[i] is the value of keys[i], or
// empty when the object has no such member. A tree object is looked up key by key.
void findFields(const ObjectView& object, const std::string_view* keys, std::size_t count,
                std::optional<ValueView>* found);

// A found member read by the rules of the accessors above, in one call: `key` names it in a
// failure; a required one that is empty or null fails as missing.
ObjectView requiredObject(const std::optional<ValueView>& found, std::string_view key);
ArrayView requiredArray(const std::optional<ValueView>& found, std::string_view key);
std::string_view requiredString(const std::optional<ValueView>& found, std::string_view key);
std::int64_t requiredInt64(const std::optional<ValueView>& found, std::string_view key);
double requiredDouble(const std::optional<ValueView>& found, std::string_view key);
bool requiredBool(const std::optional<ValueView>& found, std::string_view key);
std::optional<ObjectView> optionalObject(const std::optional<ValueView>& found, std::string_view key);
std::optional<ArrayView> optionalArray(const std::optional<ValueView>& found, std::string_view key);
std::optional<std::string> optionalString(const std::optional<ValueView>& found, std::string_view key);
std::optional<std::int64_t> optionalInt64(const std::optional<ValueView>& found, std::string_view key);
std::optional<double> optionalDouble(const std::optional<ValueView>& found, std::string_view key);
}  // namespace detail

namespace view {

// A record's fields read by its key table: the object's members are matched to the table once,
// so each field is then read without a lookup, and an absent optional field costs nothing. The
// accessors follow the rules of the ones above (same checks, same sentences); a key names its
// field and must be in the table, which the compiler checks.
template <const auto& keys>
class Fields {
public:
    // A key of the table, found when compiling.
    struct Name {
        std::size_t index;
        template <std::size_t L>
        consteval Name(const char (&key)[L]) : index(indexOf(std::string_view(key, L - 1))) {}
        std::string_view text() const { return keys.names[index]; }
    };

    explicit Fields(const ObjectView& object) {
        detail::findFields(object, keys.names.data(), keys.names.size(), found_.data());
    }

    ObjectView requiredObject(Name n) const { return detail::requiredObject(found_[n.index], n.text()); }
    ArrayView requiredArray(Name n) const { return detail::requiredArray(found_[n.index], n.text()); }
    std::string_view requiredString(Name n) const { return detail::requiredString(found_[n.index], n.text()); }
    std::int64_t requiredInt64(Name n) const { return detail::requiredInt64(found_[n.index], n.text()); }
    double requiredDouble(Name n) const { return detail::requiredDouble(found_[n.index], n.text()); }
    bool requiredBool(Name n) const { return detail::requiredBool(found_[n.index], n.text()); }

    std::optional<ObjectView> optionalObject(Name n) const { return detail::optionalObject(found_[n.index], n.text()); }
    std::optional<ArrayView> optionalArray(Name n) const { return detail::optionalArray(found_[n.index], n.text()); }
    std::optional<std::string> optionalString(Name n) const { return detail::optionalString(found_[n.index], n.text()); }
    std::optional<std::int64_t> optionalInt64(Name n) const { return detail::optionalInt64(found_[n.index], n.text()); }
    std::optional<double> optionalDouble(Name n) const { return detail::optionalDouble(found_[n.index], n.text()); }

private:
    static consteval std::size_t indexOf(std::string_view key) {
        for (std::size_t i = 0; i < keys.names.size(); ++i)
            if (keys.names[i] == key) return i;
        throw "the key is not in the record's table";
    }

    std::array<std::optional<ValueView>, keys.names.size()> found_;
};

}  // namespace view

}  // namespace json
