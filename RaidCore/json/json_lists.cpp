#include "json/json_lists.hpp"

namespace json {

std::vector<std::string> decodeStrings(const Array& array, std::string_view what) {
    return view::decodeStrings(array, what);
}

std::vector<std::string> decodeStrings(const Object& object, std::string_view key) {
    return view::decodeStrings(object, key);
}

// view::decodeStrings(ArrayView, ...) lives beside the reader, which walks a parsed text's items
// in place.

std::vector<std::string> view::decodeStrings(const ObjectView& object, std::string_view key) {
    return decodeStrings(requiredArray(object, key), key);
}

Array encodeStrings(const std::vector<std::string>& strings) { return Array(strings.begin(), strings.end()); }

}  // namespace json
