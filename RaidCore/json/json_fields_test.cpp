#include "json/json_fields.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace json_fields_test {

// Keys the table cannot prepare (a slash, a quote, one longer than the slot) among plain ones:
// in every mode the table's object must come out as the writer of documents lays it out.
constexpr json::Keys kMixedKeys{"zeta", "a/b", "a key much longer than the thirty-two byte slot", "alpha", "\"q", "n"};

void writeMixed(json::Writer& out) {
    json::writeFields<kMixedKeys>(out, 1, "x/y", 2.5, std::optional<int>(), true, std::vector<int>{1, 2});
}

TEST(JsonFields, KeyTableWritesAsTheWriterOfDocuments) {
    json::Writer tree(json::Writer::Tree{});
    writeMixed(tree);
    const json::Value document = tree.take();
    ASSERT_EQ(document.object().size(), 5u);   // the absent optional leaves its key out
    for (const bool sortKeys : {false, true})
        for (const bool pretty : {false, true})
            for (const bool escapeSlash : {false, true}) {
                const json::WriteOptions options{.sortKeys = sortKeys, .pretty = pretty, .escapeSlash = escapeSlash};
                SCOPED_TRACE(testing::Message() << sortKeys << pretty << escapeSlash);
                json::Writer text(options);
                writeMixed(text);
                EXPECT_EQ(text.text(), json::write(document, options));
            }
    EXPECT_EQ(json::write(document, {.sortKeys = true, .escapeSlash = true}),
              R"({"\"q":true,"a key much longer than the thirty-two byte slot":2.5,"a\/b":"x\/y","n":[1,2],"zeta":1})");
}

// Two keys of one length that differ only in their last byte, past the first eight.
constexpr json::Keys kReadKeys{"a", "bb", "longerThanEight1", "longerThanEight2", "d"};

std::vector<std::string> readEach(const json::ObjectView& object, bool byTable) {
    const auto outcome = [](auto read) -> std::string {
        try {
            return read();
        } catch (const json::DecodeError& e) {
            return std::string("refused: ") + e.what();
        }
    };
    const auto text = [](const auto& v) { return v ? std::to_string(*v) : std::string("none"); };
    if (byTable) {
        const json::view::Fields<kReadKeys> fields(object);
        return {outcome([&] { return std::to_string(fields.requiredInt64("a")); }),
                outcome([&] { return fields.optionalString("bb").value_or("none"); }),
                outcome([&] { return text(fields.optionalDouble("longerThanEight1")); }),
                outcome([&] { return text(fields.optionalInt64("longerThanEight2")); }),
                outcome([&] { return std::string(fields.requiredBool("d") ? "true" : "false"); })};
    }
    return {outcome([&] { return std::to_string(json::view::requiredInt64(object, "a")); }),
            outcome([&] { return json::view::optionalString(object, "bb").value_or("none"); }),
            outcome([&] { return text(json::view::optionalDouble(object, "longerThanEight1")); }),
            outcome([&] { return text(json::view::optionalInt64(object, "longerThanEight2")); }),
            outcome([&] { return std::string(json::view::requiredBool(object, "d") ? "true" : "false"); })};
}

// A record read by its key table must give what lookups by key give, value or sentence, however
// the members are laid out, whether the object lies in a parsed text or in a document tree.
TEST(JsonFields, TableReadsAsLookupsByKeyInAnyMemberOrder) {
    const char* objects[] = {
        R"({"a":1,"bb":"x","longerThanEight1":2.5,"longerThanEight2":3,"d":true})",
        R"({"d":false,"longerThanEight2":3,"longerThanEight1":2,"bb":"x","a":1})",
        R"({"other":0,"a":1,"longerThanEight3":7,"longerThanEight2":4,"x":{"a":2},"d":true})",
        R"({"longerThanEight2":null,"bb":null,"a":-1,"d":true,"longerThanEight1":null})",
        R"({"a":null,"d":true})",
        R"({"a":1,"bb":5,"d":true})",
        R"({"a":1.5,"d":"true"})",
        R"({"bb":"y","d":true})",
        R"({})",
    };
    for (const char* text : objects) {
        SCOPED_TRACE(text);
        const json::Document document(text);
        const json::ObjectView inPlace = json::view::asObject(document.root());
        const json::Value tree = json::parse(text);
        const std::vector<std::string> expected = readEach(inPlace, false);
        EXPECT_EQ(readEach(inPlace, true), expected);
        EXPECT_EQ(readEach(tree.object(), true), expected);
        EXPECT_EQ(readEach(tree.object(), false), expected);
    }
}

}  // namespace json_fields_test
