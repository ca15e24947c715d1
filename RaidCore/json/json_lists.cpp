#include "json/json_lists.hpp"

namespace json {

std::vector<std::string> decodeStrings(const Array& array, std::string_view what) {
    return view::decodeStrings(array, what);
}

std::vector<std::string> decodeStrings(const Object& object, std::string_view key) {
    return view::decodeStrings(object, key);
}

std::vector<std::string> view::decodeStrings(ArrayView array, std::string_view what) {
    std::vector<std::string> strings;
    strings.reserve(array.size());
    for (const ValueView item : array) strings.emplace_back(asString(item, what));
    return strings;
}

std::vector<std::string> view::decodeStrings(const ObjectView& object, std::string_view key) {
    return decodeStrings(requiredArray(object, key), key);
}

Array encodeStrings(const std::vector<std::string>& strings) { return Array(strings.begin(), strings.end()); }

}  // namespace json
