/*
 * Makes a document fit for --json output: makeUtf8 walks the value tree and passes every string
 * and every object key through utf8Text, then jsonOutput writes the result with sorted keys and
 * indentation.
 */
#include "json_output.hpp"

#include <utility>

#include "plain_text.hpp"

namespace vqtool {

namespace {

void makeUtf8(json::Value& value) {
    switch (value.type()) {
        case json::Type::string:
            // A string is replaced only when utf8Text changed it, so valid text is left untouched.
            if (std::string valid = utf8Text(value.string()); valid != value.string()) value = json::Value(std::move(valid));
            break;
        case json::Type::array:
            for (json::Value& item : value.array()) makeUtf8(item);
            break;
        case json::Type::object:
            for (auto& [key, member] : value.object().members()) {
                // Keys are rewritten in place, so the key and its member stay paired after the
                // change.
                key = utf8Text(key);
                makeUtf8(member);
            }
            break;
        default:
            break;
    }
}

}  // namespace

std::string jsonOutput(json::Value document) {
    makeUtf8(document);
    return json::write(document, {.sortKeys = true, .pretty = true});
}

}  // namespace vqtool
