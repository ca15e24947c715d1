// The lists of records: arrays of objects decoded one by one, items encoded one by one through
// their record's `encode`, and arrays of strings. Small templates, for the codec sources.
#pragma once

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "json/json.hpp"

namespace json {

namespace detail {
// Turns into what `make` gives: a list built with emplace_back(InPlace{...}) gets each record
// decoded straight into its place, where push_back(decode(...)) would move every one there.
template <class Make>
struct InPlace {
    Make make;
    operator std::invoke_result_t<Make&>() { return make(); }
};
template <class Make>
InPlace(Make) -> InPlace<Make>;

// Room set aside for a list's records before any is decoded: an array claims its length in
// items of a few bytes each, but a record may take hundreds of bytes, so a long array of
// anything gets at most 256 KiB up front and then grows with the records actually decoded.
template <class Record>
std::size_t roomUpFront(std::size_t items) {
    return std::min(items, std::max<std::size_t>(1, (std::size_t{1} << 18) / sizeof(Record)));
}
}  // namespace detail

// Every element must be an object; `what` names the list in a failure.
template <class Decode>
auto decodeObjects(const Array& array, std::string_view what, Decode&& decode) {
    using Record = std::decay_t<std::invoke_result_t<Decode&, const Object&>>;
    std::vector<Record> items;
    items.reserve(detail::roomUpFront<Record>(array.size()));
    for (const Value& item : array) items.emplace_back(detail::InPlace{[&] { return decode(asObject(item, what)); }});
    return items;
}

// The required array `key` of `object`, decoded as above.
template <class Decode>
auto decodeObjects(const Object& object, std::string_view key, Decode&& decode) {
    return decodeObjects(requiredArray(object, key), key, decode);
}

template <class Range>
Array encodeEach(const Range& items) {
    Array array;
    array.reserve(std::size(items));
    for (const auto& item : items) array.push_back(encode(item));
    return array;
}

// The items as one array, each through its record's `encode(Writer&, const Item&)`.
template <class Range>
void writeEach(Writer& out, const Range& items) {
    out.beginArray();
    for (const auto& item : items) encode(out, item);
    out.endArray();
}

template <class Range>
void writeStrings(Writer& out, const Range& strings) {
    out.beginArray();
    for (const auto& s : strings) out.value(std::string_view(s));
    out.endArray();
}

std::vector<std::string> decodeStrings(const Array& array, std::string_view what);
// The required array `key` of `object`.
std::vector<std::string> decodeStrings(const Object& object, std::string_view key);
Array encodeStrings(const std::vector<std::string>& strings);

// The same lists read through views, for decoders written against them.
namespace view {

template <class Decode>
auto decodeObjects(ArrayView array, std::string_view what, Decode&& decode) {
    using Record = std::decay_t<std::invoke_result_t<Decode&, ObjectView>>;
    std::vector<Record> items;
    items.reserve(detail::roomUpFront<Record>(array.size()));
    for (const ValueView item : array) items.emplace_back(detail::InPlace{[&] { return decode(asObject(item, what)); }});
    return items;
}

template <class Decode>
auto decodeObjects(const ObjectView& object, std::string_view key, Decode&& decode) {
    return decodeObjects(requiredArray(object, key), key, decode);
}

std::vector<std::string> decodeStrings(ArrayView array, std::string_view what);
std::vector<std::string> decodeStrings(const ObjectView& object, std::string_view key);

struct ItemLimits {
    std::size_t maxItems;
    std::size_t maxItemBytes;
    ParseLimits parse;   // the whole text's values are counted against parse.maxValues first
};

// The objects of the array that `text` is, each item parsed on its own: the memory a parse
// takes follows the largest item, not the whole text, which matters where the text is large
// and each record small. A list of more than `maxItems` items, an item longer than
// `maxItemBytes` and a text that is no array fail with DecodeError before anything is parsed
// for them; `what` names the list in a failure.
template <class Decode>
auto decodeEachObject(std::string_view text, std::string_view what, const ItemLimits& limits, Decode&& decode) {
    using Record = std::decay_t<std::invoke_result_t<Decode&, ObjectView>>;
    if (limits.parse.maxValues != std::numeric_limits<std::size_t>::max() &&
        holdsMoreValues(text, limits.parse.maxValues))
        throw DecodeError("The JSON text holds more than " + std::to_string(limits.parse.maxValues) + " values.");
    if (holdsMoreItems(text, limits.maxItems))
        throw DecodeError("\"" + std::string(what) + "\" holds more than " + std::to_string(limits.maxItems) +
                          " items.");
    std::vector<Record> items;
    const bool whole = forEachArrayItem(text, [&](std::string_view item) {
        if (item.size() > limits.maxItemBytes)
            throw DecodeError("An item of \"" + std::string(what) + "\" is longer than " +
                              std::to_string(limits.maxItemBytes) + " bytes.");
        const Document document(item, limits.parse);
        items.emplace_back(detail::InPlace{[&] { return decode(asObject(document.root(), what)); }});
        return true;
    });
    if (!whole) throw DecodeError("\"" + std::string(what) + "\" must be an array that closes.");
    return items;
}

}  // namespace view

}  // namespace json
