/*
 * Tests of the JSON reader, writer, views and list decoders, written with GoogleTest. Most tests
 * check one path against another on the same input: parse against Document, tree accessors against
 * view accessors, a streamed Writer against json::write of the same document, and an
 * item-at-a-time list against the same list parsed whole. Value and item limits are checked at
 * their exact bound and one below it, and the refusals are matched by their sentence. The
 * ValueLimitDocuments generator and a byte-by-byte reference counter give the expected value
 * counts for random texts.
 */
#include "json/json.hpp"
#include "json/json_lists.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

namespace json_test {

using ::testing::HasSubstr;

TEST(JsonParse, RefusesMalformedAndAmbiguousDocuments) {
    // The name only labels the case in SCOPED_TRACE, so a failing text can be told apart from the
    // others.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"truncated", R"({"a":1)"},
        {"trailing garbage", R"({"a":1} x)"},
        {"duplicate key", R"({"a":1,"a":2})"},
        {"duplicate empty key", R"({"":1,"b":2,"":3})"},
        {"duplicate key in a nested object", R"([{"a":{"b":1,"b":1}}])"},
        {"duplicate key in a large object",
         [] {
             // Forty distinct keys k0..k39 and then k7 again, so the duplicate comes far from its
             // first use, in an object of 41 members.
             std::string s = "{";
             for (int i = 0; i < 40; ++i) s += "\"k" + std::to_string(i) + "\":0,";
             return s + "\"k7\":1}";
         }()},
        {"invalid UTF-8", "[\"\xff\xfe\"]"},
        {"overlong UTF-8", "[\"\xc0\xaf\"]"},
        {"comment", "[1 /* no */]"},
        {"unescaped control character", "[\"a\tb\"]"},
        {"lone low surrogate", R"(["\udc00"])"},
        {"high surrogate without its pair", R"(["\ud800x"])"},
        {"integer with a leading zero", "[01]"},
        {"number beyond the double range", "[1e400]"},
        {"integer beyond the double range", "[1" + std::string(400, '0') + "]"},
        {"trailing comma", "[1,]"},
        {"text after a NUL byte", std::string("[1]\0[2]", 7)},
        {"empty", ""},
        {"too deep", std::string(200, '[') + std::string(200, ']')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case, whatever its fault, must surface as json::DecodeError and not as some other
        // exception or a crash.
        EXPECT_THROW(json::parse(c.text), json::DecodeError);
    }
}

// The reader and the writer keep their buffers per thread; a thread's first document may be
// the empty one.
TEST(JsonParse, FirstDocumentsOfAFreshThread) {
    // A new thread starts with empty per-thread buffers. The lambda runs to completion inside
    // join(), so its EXPECTs are reported within this test.
    std::thread([] {
        EXPECT_THROW(json::parse(""), json::DecodeError);
        EXPECT_EQ(json::write(json::Value("")), "\"\"");
        EXPECT_EQ(json::parse("[]"), json::Value(json::Array{}));
    }).join();
}

TEST(JsonParse, DepthLimitIsInclusive) {
    // Each bracket adds one level: 128 nested arrays are accepted and 129 are refused, so the
    // bound of 128 is itself allowed.
    EXPECT_NO_THROW(json::parse(std::string(128, '[') + std::string(128, ']')));
    EXPECT_THROW(json::parse(std::string(129, '[') + std::string(129, ']')), json::DecodeError);
}

// A bound on the values is exact: texts holding just that many parse, in both forms, and one
// more is refused. Brackets, commas and quotes inside strings are no values.
TEST(JsonParse, ValueLimitIsInclusive) {
    // `values` counts the root, every container and every scalar once. For example, "[0,1,2]" is
    // the array plus three numbers, giving 4, and the object with "c":[[0]] counts the object, [],
    // {}, both arrays and 0, giving 6. A leading byte-order mark adds nothing.
    const struct {
        const char* text;
        std::size_t values;
    } cases[] = {
        {"0", 1},
        {"[]", 1},
        {" [ ] ", 1},
        {"{}", 1},
        {"[0,1,2]", 4},
        {R"({"a":[],"b":{ },"c":[[0]]})", 6},
        {R"(["[,{", "\"],", {"k,[": "\\"}])", 5},
        {"\xEF\xBB\xBF[1, 2]", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NO_THROW(json::parse(c.text, {.maxValues = c.values}));
        EXPECT_NO_THROW(json::Document(c.text, {.maxValues = c.values}));
        // Every case holds at least one value, so values - 1 never wraps. The message must equal
        // the sentence exactly, with the bound that was passed.
        EXPECT_THAT([&] { json::parse(c.text, {.maxValues = c.values - 1}); },
                    ::testing::ThrowsMessage<json::DecodeError>(
                        ::testing::StrEq("The JSON text holds more than " + std::to_string(c.values - 1) + " values.")));
    }
}

// An array's items are counted as exactly: those of nested containers and commas, brackets
// and quotes inside strings are not its items, and a text that is no array holds none.
TEST(JsonItems, ItemLimitIsInclusive) {
    // Only the root array's own elements count. In the fifth case the two nested containers are 2
    // items, and an object or scalar root holds 0.
    const struct {
        const char* text;
        std::size_t items;
    } cases[] = {
        {"[]", 0},
        {" [ ] ", 0},
        {"[0]", 1},
        {"[0,1,2]", 3},
        {R"([[0,1],{"a":[2,3],"b":4}])", 2},
        {R"(["[,{", "\"],\\", {"k,[": "\\"}, ",,"])", 4},
        {"\xEF\xBB\xBF[1, 2]", 2},
        {R"({"a":1,"b":2})", 0},
        {"7", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // At its exact count a text never holds more. The count - 1 check is skipped for 0 items
        // because size_t subtraction would wrap to the largest value.
        EXPECT_FALSE(json::holdsMoreItems(c.text, c.items));
        if (c.items > 0) {
            EXPECT_TRUE(json::holdsMoreItems(c.text, c.items - 1));
        }
    }
}

// A list read an item at a time reads as the same list parsed whole; what the whole parse
// refuses it refuses too, and an item past the item limits is refused before it is parsed.
TEST(JsonItems, ListsDecodedAnItemAtATime) {
    // Limits of 3 items, 32 bytes per item and 10 values over the whole text. Each item's "n" is
    // read as the record.
    const auto names = [](std::string_view text) {
        return json::view::decodeEachObject(
            text, "list", {.maxItems = 3, .maxItemBytes = 32, .parse = {.maxValues = 10}},
            [](const json::ObjectView& o) { return std::string(json::view::requiredString(o, "n")); });
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(" [ ]\n"), Names{});
    // Commas, brackets and an escaped quote inside the strings must not split or end items.
    EXPECT_EQ(names(R"( [ {"n":"a,]"} , {"n":"[b}\""} ] )"), (Names{"a,]", "[b}\""}));
    EXPECT_EQ(names("\xEF\xBB\xBF[{\"n\":\"a\"}]"), Names{"a"});
    // Matched by substring. The 26-letter item is 34 bytes, over 32. The last text holds 11
    // values: array, object, string, inner array and seven zeros, which is over 10.
    const struct {
        const char* text;
        const char* failure;
    } refused[] = {
        {R"([{"n":"a"},])", "could not be read"},
        {R"([{"n":"a"} {"n":"b"}])", "could not be read"},
        {R"([{"n":"a"})", "\"list\" must be an array that closes."},
        {R"([{"n":"a"}} )", "\"list\" must be an array that closes."},
        {R"([{"n":"a"}] x)", "\"list\" must be an array that closes."},
        {R"({"n":"a"})", "\"list\" must be an array that closes."},
        {"[1]", "\"list\" must be an object."},
        {R"([{"n":"a"},{"n":"b"},{"n":"c"},{"n":"d"}])", "\"list\" holds more than 3 items."},
        {R"([{"n":"a"},{"n":"abcdefghijklmnopqrstuvwxyz"}])", "An item of \"list\" is longer than 32 bytes."},
        {R"([{"n":"a","m":[0,0,0,0,0,0,0]}])", "The JSON text holds more than 10 values."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        // HasSubstr lets a sentence carry more text around the expected part, such as the "could
        // not be read" failures of the item parser.
        EXPECT_THAT([&] { names(c.text); }, ::testing::ThrowsMessage<json::DecodeError>(HasSubstr(c.failure)));
    }
}

// The exact sentence the value limit throws with, built the same way for the comparisons below.
std::string valueLimitSentence(std::size_t limit) {
    return "The JSON text holds more than " + std::to_string(limit) + " values.";
}

// Random documents that count their own values, laid out with every kind of space (also inside
// empty containers) and strings full of quotes, runs of backslashes, brackets and commas, so that
// each of these falls on every place of the reader's 64-byte blocks and across their edges.
class ValueLimitDocuments {
public:
    // A seeded engine, so each seed yields the same document on every run.
    explicit ValueLimitDocuments(std::uint64_t seed) : random_(seed) {}

    // Clears the text and counter, builds one root value at depth 0 with trailing space, and
    // reports its value count through `values`.
    std::string next(std::size_t& values) {
        text_.clear();
        values_ = 0;
        value(0);
        space();
        values = values_;
        return text_;
    }

private:
    // Uniform in [0, n - 1]. Every call passes a positive constant, so n - 1 cannot wrap.
    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

    // Zero to three characters, each a space, tab, carriage return or line feed.
    void space() {
        for (std::size_t n = below(4); n > 0; --n) text_ += " \t\r\n"[below(4)];
    }

    void string() {
        text_ += '"';
        for (std::size_t n = below(12); n > 0; --n) {
            switch (below(6)) {
                case 0: text_ += "\\\""; break;
                case 1: text_.append(2 * (1 + below(4)), '\\'); break;
                case 2: text_ += "\\u005c"; break;
                default: text_ += "ab[]{},: "[below(9)];
            }
        }
        text_ += '"';
    }

    void value(int depth) {
        // Counted before anything is written, so containers count once just as scalars do,
        // matching the parser's rule.
        ++values_;
        space();
        // Below depth 6, kinds 0 to 5: 0 is an object, 1 and 2 are arrays, 3 a string, 4 a number
        // and 5 null. From depth 6 on only scalars appear, so nesting stays far below the 128
        // limit.
        const std::size_t kind = depth < 6 ? below(6) : 3 + below(3);
        if (kind < 3) {
            const bool object = kind == 0;
            text_ += object ? '{' : '[';
            // Zero to four members. Keys k0, k1... are distinct within an object, so no
            // duplicate-key refusal can hide a count mistake.
            const std::size_t items = below(5);
            for (std::size_t i = 0; i < items; ++i) {
                if (i > 0) text_ += ',';
                if (object) {
                    space();
                    text_ += "\"k" + std::to_string(i) + '"';
                    space();
                    text_ += ':';
                }
                value(depth + 1);
            }
            // Space before the closing bracket also lands inside empty containers, which must
            // still count as one value.
            space();
            text_ += object ? '}' : ']';
        } else if (kind == 3) {
            string();
        } else {
            text_ += kind == 4 ? "-12.5e3" : "null";
        }
        space();
    }

    std::mt19937_64 random_;
    std::string text_;
    std::size_t values_ = 0;
};

TEST(JsonParse, ValueLimitCountsEveryValueOfGeneratedDocuments) {
    // Each seed gives one document, and values is at least 1 because the root always counts, so
    // values - 1 does not wrap.
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        ValueLimitDocuments documents(seed);
        std::size_t values = 0;
        const std::string text = documents.next(values);
        SCOPED_TRACE(text);
        EXPECT_NO_THROW(json::parse(text, {.maxValues = values}));
        EXPECT_THAT([&] { json::parse(text, {.maxValues = values - 1}); },
                    ::testing::ThrowsMessage<json::DecodeError>(::testing::StrEq(valueLimitSentence(values - 1))));
    }
}

// A text that is not JSON is counted as reading it byte by byte counts it, also where a
// backslash stands outside a string, so that it is refused with the same sentence as before.
TEST(JsonParse, ValueLimitCountsMalformedTextsAsReadByteByByte) {
    // The reference count starts at 1 for the root. Strings are skipped, stepping over the byte
    // after each backslash, and an unclosed string runs to the end. Each comma adds one. An
    // opening bracket adds one unless the next non-space byte closes it, or adds one when nothing
    // follows. "[0,1,2]" gives 1 + 1 + 2 = 4.
    const auto byteByByte = [](std::string_view text) {
        std::size_t values = 1;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '"') {
                for (++i; i < text.size() && text[i] != '"'; ++i)
                    if (text[i] == '\\') ++i;
            } else if (text[i] == ',') {
                ++values;
            } else if (text[i] == '[' || text[i] == '{') {
                const std::size_t next = text.find_first_not_of(" \t\r\n", i + 1);
                if (next == std::string_view::npos || (text[next] != ']' && text[next] != '}')) ++values;
            }
        }
        return values;
    };
    // A fixed seed makes the 3000 texts the same on every run.
    std::mt19937_64 random(20261215);
    // The first alphabet mixes structure with a digit, a letter, a control byte and a high byte.
    // The other two hold only structure, quotes, backslashes and spaces, so string and escape
    // edges come up densely.
    const std::string_view alphabets[] = {"\"\\,[]{} \t\r\n0a\x01\xff", " [],\"\\", "\"\\[] "};
    for (int i = 0; i < 3000; ++i) {
        const std::string_view alphabet = alphabets[i % 3];
        // The length is 0 to 299 bytes. An empty text still counts one value by the reference.
        std::string text(random() % 300, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        const std::size_t values = byteByByte(text);
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_THAT([&] { json::parse(text, {.maxValues = values - 1}); },
                    ::testing::ThrowsMessage<json::DecodeError>(::testing::StrEq(valueLimitSentence(values - 1))));
        // At the exact count the text may still fail as malformed, but never with the limit
        // sentence for that same count.
        try {
            json::parse(text, {.maxValues = values});
        } catch (const json::DecodeError& error) {
            EXPECT_NE(error.what(), valueLimitSentence(values));
        }
    }
}

TEST(JsonParse, IntegersAreExactAndBounded) {
    const json::Object o = json::parse(R"({"max":9223372036854775807,"min":-9223372036854775808,
        "over":9223372036854775808,"huge":123456789012345678901234567890,"frac":5.5,"whole":5.0,"exp":1e3})")
                               .object();
    // Both ends of the int64 range must come back exactly, not through a double.
    EXPECT_EQ(json::requiredInt64(o, "max"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(json::requiredInt64(o, "min"), std::numeric_limits<std::int64_t>::min());
    // Each key is a number no int64 can hold as written: one past the maximum, beyond 64 bits, a
    // fraction, a whole number with a point, or an exponent. All of them still read as doubles.
    for (const char* key : {"over", "huge", "frac", "whole", "exp"}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(json::requiredInt64(o, key), json::DecodeError);
        EXPECT_NO_THROW(json::requiredDouble(o, key));
    }
    EXPECT_THAT([&] { json::requiredInt64(o, "huge"); },
                ::testing::ThrowsMessage<json::DecodeError>(HasSubstr("64 bits")));
}

// Literals beyond 64 bits take a slower path; each must come back in its own place, with the
// numbers, strings and keys around it untouched.
TEST(JsonParse, OversizedIntegersKeepTheirPlaceAmongOtherNumbers) {
    // Starts with a byte-order mark and has a key with an escaped quote. Negative, positive and
    // just-past-uint64 literals sit between ordinary numbers, next to a digit string that must
    // stay a string.
    const json::Value v = json::parse(
        "\xEF\xBB\xBF" R"({"a\"1":[1, 123456789012345678901234567890,2.5,-99999999999999999999],
            "b":"12345678901234567890123","c":[-7,18446744073709551616]})");
    const json::Object& o = v.object();
    const json::Array& a = json::requiredArray(o, "a\"1");
    EXPECT_EQ(json::asInt64(a[0]), 1);
    EXPECT_TRUE(a[1].isOversizedInteger());
    EXPECT_EQ(json::asDouble(a[1]), 123456789012345678901234567890.0);
    EXPECT_EQ(a[2], json::Value(2.5));
    EXPECT_TRUE(a[3].isOversizedInteger());
    EXPECT_EQ(json::asDouble(a[3]), -99999999999999999999.0);
    EXPECT_EQ(json::requiredString(o, "b"), "12345678901234567890123");
    const json::Array& c = json::requiredArray(o, "c");
    EXPECT_EQ(json::asInt64(c[0]), -7);
    EXPECT_TRUE(c[1].isOversizedInteger());
}

TEST(JsonParse, UnsignedIntegersAreExactOverTheWholeRange) {
    const struct {
        const char* text;
        std::uint64_t value;
    } accepted[] = {
        {"0", 0},
        {"9223372036854775807", 9223372036854775807u},
        {"9223372036854775808", 9223372036854775808u},
        {"16294208416658607535", 0xE220A8397B1DCDAFu},
        {"18446744073709551615", std::numeric_limits<std::uint64_t>::max()},
    };
    // Each accepted text must read exactly as a uint64, write back to the same digits and equal a
    // Value built from that uint64.
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.text);
        const json::Value v = json::parse(c.text);
        EXPECT_EQ(json::asUInt64(v), c.value);
        EXPECT_EQ(json::write(v), c.text);
        EXPECT_EQ(v, json::Value(c.value));
    }
    // One refusal per rule: a negative number, past 64 bits, a point, an exponent, and a string
    // holding digits.
    const struct {
        const char* text;
        const char* message;
    } refused[] = {
        {"-1", "at least 0"},
        {"18446744073709551616", "64 bits"},
        {"1.0", "an integer"},
        {"1e3", "an integer"},
        {R"("7")", "an integer"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        EXPECT_THAT([&] { json::asUInt64(json::parse(c.text)); },
                    ::testing::ThrowsMessage<json::DecodeError>(HasSubstr(c.message)));
    }
    // One past the int64 maximum reads as a uint64 above but is refused as an int64.
    EXPECT_THROW(json::asInt64(json::parse("9223372036854775808")), json::DecodeError);
}

TEST(JsonWrite, UnsignedValuesAboveTheSignedRangeAreNotNegative) {
    json::Object o;
    o.add("seed", std::uint64_t{0xE220A8397B1DCDAF});
    o.add("max", std::numeric_limits<std::uint64_t>::max());
    // Values above the int64 maximum are written as unsigned digits and read back exactly through
    // the required and optional uint64 accessors.
    EXPECT_EQ(json::write(json::Value(o)), R"({"seed":16294208416658607535,"max":18446744073709551615})");
    const json::Object back = json::parse(json::write(json::Value(o))).object();
    EXPECT_EQ(json::requiredUInt64(back, "seed"), 0xE220A8397B1DCDAFu);
    EXPECT_EQ(json::optionalUInt64(back, "max"), std::numeric_limits<std::uint64_t>::max());
    // A missing key gives an empty optional, not a refusal.
    EXPECT_FALSE(json::optionalUInt64(back, "missing"));
}

TEST(JsonIntegerKeys, OnlyTheCanonicalDecimalFormIsAccepted) {
    const struct {
        const char* key;
        std::int64_t value;
    } accepted[] = {{"0", 0}, {"2", 2}, {"-2", -2}, {"9223372036854775807", INT64_MAX}, {"-9223372036854775808", INT64_MIN}};
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.key);
        // The second argument names the map in a failure, which the refusals below check for.
        EXPECT_EQ(json::asIntegerKey(c.key, "turns"), c.value);
    }
    // Refused: leading zeros, signs other than a lone minus, spaces, "-0", empty or bare minus,
    // past int64, exponent, hex and a point.
    for (const char* key : {"02", "+2", " 2", "2 ", "-0", "-02", "", "-", "9223372036854775808", "1e2", "0x1", "2.0"}) {
        SCOPED_TRACE(key);
        EXPECT_THAT([&] { json::asIntegerKey(key, "turns"); },
                    ::testing::ThrowsMessage<json::DecodeError>(HasSubstr("turns")));
    }
}

TEST(JsonAccessors, RequiredOptionalAndNullRules) {
    const json::Object o = json::parse(R"({"s":"x","n":null,"i":3,"b":true})").object();
    EXPECT_EQ(json::requiredString(o, "s"), "x");
    // Required accessors refuse null, a missing key and a wrong type alike.
    EXPECT_THROW(json::requiredString(o, "n"), json::DecodeError);
    EXPECT_THROW(json::requiredString(o, "missing"), json::DecodeError);
    EXPECT_THROW(json::requiredString(o, "i"), json::DecodeError);
    // Optional accessors give empty for null and for a missing key, but still refuse a present
    // value of the wrong type.
    EXPECT_FALSE(json::optionalString(o, "n"));
    EXPECT_FALSE(json::optionalString(o, "missing"));
    EXPECT_THROW(json::optionalString(o, "b"), json::DecodeError);
    EXPECT_EQ(json::optionalBool(o, "b"), true);
}

// What an accessor gave, as text: containers by their size, absent optionals as "none".
template <class T>
std::string shown(const T& v) {
    // A pointer result shows its size, or "none" when null. Optionals recurse on their value.
    // Containers show their size, and strings are left to PrintToString so their text is compared.
    if constexpr (std::is_pointer_v<T>) {
        return v ? "size " + std::to_string(v->size()) : "none";
    } else if constexpr (requires { v.has_value(); }) {
        return v ? shown(*v) : "none";
    } else if constexpr (requires { v.size(); } && !std::is_convertible_v<T, std::string_view>) {
        return "size " + std::to_string(v.size());
    } else {
        return testing::PrintToString(v);
    }
}

// Capture decoders read the parser's output in place through views; every accessor must give
// there what it gives over the parsed document, value for value and refusal for refusal. The
// second text holds a literal beyond 64 bits, which a document keeps as a tree.
TEST(JsonDocument, ViewsReadAsTheAccessorsOfTheParsedDocument) {
    using TreeRead = std::string (*)(const json::Object&, std::string_view);
    using ViewRead = std::string (*)(const json::ObjectView&, std::string_view);
// One table row: the accessor's name, then a tree lambda and a view lambda calling it, both turned
// into text by shown. Being captureless, they convert to the function pointer types above.
#define VQ_BOTH(name)                                                                              \
    {#name, [](const json::Object& o, std::string_view k) { return shown(json::name(o, k)); },         \
     [](const json::ObjectView& o, std::string_view k) { return shown(json::view::name(o, k)); }}
    const struct {
        const char* name;
        TreeRead tree;
        ViewRead view;
    } accessors[] = {
        VQ_BOTH(requiredString), VQ_BOTH(requiredInt64),  VQ_BOTH(requiredUInt64), VQ_BOTH(requiredDouble),
        VQ_BOTH(requiredBool),   VQ_BOTH(requiredObject), VQ_BOTH(requiredArray),  VQ_BOTH(optionalString),
        VQ_BOTH(optionalInt64),  VQ_BOTH(optionalUInt64), VQ_BOTH(optionalDouble), VQ_BOTH(optionalBool),
        VQ_BOTH(optionalObject), VQ_BOTH(optionalArray),
    };
#undef VQ_BOTH
    // The value's text, or "refused: " and the message, so refusals must match sentence for
    // sentence.
    const auto outcome = [](auto read) {
        try {
            return read();
        } catch (const json::DecodeError& e) {
            return std::string("refused: ") + e.what();
        }
    };
    // One member of every kind the accessors tell apart: escapes, null, a negative int, int64 max
    // + 1, uint64 max, a fraction, a whole double, an exponent, both bools, a mixed array, a
    // nested object and the empty key.
    const std::string members = R"("s":"x\u00e9\/","n":null,"i":-3,"big":9223372036854775808,
        "max":18446744073709551615,"f":5.5,"w":5.0,"e":1e3,"t":true,"no":false,"a":[1,"2",[3],{}],
        "o":{"k":1,"j":[]},"":0)";
    for (const std::string& text : {"{" + members + "}", "{" + members + R"(,"huge":123456789012345678901234567890})"}) {
        SCOPED_TRACE(text);
        const json::Document document(text);
        // Parsed while the document holds this thread's parser.
        const json::Value tree = json::parse(text);
        const json::Object& object = tree.object();
        const json::ObjectView inPlace = json::view::asObject(document.root());
        // Sizes and each member's type must match the tree's before the accessors are compared.
        ASSERT_EQ(inPlace.size(), object.size());
        std::vector<std::string> keys;
        for (const auto [key, value] : inPlace) {
            keys.emplace_back(key);
            EXPECT_EQ(value.type(), object.find(key)->type()) << key;
        }
        ASSERT_EQ(keys.size(), object.size());
        // Forward, then backward so that each lookup starts past the key it wants; then a key
        // that is not there.
        std::vector<std::string> lookups = keys;
        // Every key is looked up forward, then in reverse, then a key that is absent, each with
        // all fourteen accessors.
        lookups.insert(lookups.end(), keys.rbegin(), keys.rend());
        lookups.push_back("missing");
        for (const std::string& key : lookups)
            for (const auto& a : accessors) {
                SCOPED_TRACE(std::string(a.name) + " \"" + key + "\"");
                EXPECT_EQ(outcome([&] { return a.view(inPlace, key); }), outcome([&] { return a.tree(object, key); }));
            }
        const json::ArrayView array = json::view::requiredArray(inPlace, "a");
        std::vector<json::Type> types;
        for (const json::ValueView item : array) types.push_back(item.type());
        // The view array yields its items in text order with their own types, and size() agrees.
        EXPECT_EQ(types, (std::vector{json::Type::integer, json::Type::string, json::Type::array, json::Type::object}));
        EXPECT_EQ(array.size(), 4u);
    }
    // A Document refuses duplicate keys and depth 129 just as parse does.
    EXPECT_THROW(json::Document("{\"a\":1,\"a\":1}"), json::DecodeError);
    EXPECT_THROW(json::Document(std::string(129, '[') + std::string(129, ']')), json::DecodeError);
}

TEST(JsonWrite, SortedCompactPrettyAndEscaped) {
    json::Object o;
    o.add("b", 1);
    o.add("a/", "x/y\n\"\x01");
    o.add("B", json::Array{1.5, true, nullptr, json::Object()});
    const json::Value v(o);
    EXPECT_EQ(json::write(v), R"({"b":1,"a/":"x/y\n\"\u0001","B":[1.5,true,null,{}]})");
    // Sorting is by bytes, so "B" comes before "a/", which comes before "b".
    EXPECT_EQ(json::write(v, {.sortKeys = true}), R"({"B":[1.5,true,null,{}],"a/":"x/y\n\"\u0001","b":1})");
    EXPECT_EQ(json::write(v, {.sortKeys = true, .escapeSlash = true}),
              R"({"B":[1.5,true,null,{}],"a\/":"x\/y\n\"\u0001","b":1})");
    // Pretty output keeps an empty object as "{}". Otherwise it indents by two spaces and writes "
    // : " between key and value.
    EXPECT_EQ(json::write(json::Value(json::Object{}), {.pretty = true}), "{}");
    json::Object small;
    small.add("k", json::Array{1, 2});
    EXPECT_EQ(json::write(json::Value(small), {.pretty = true}), "{\n  \"k\" : [\n    1,\n    2\n  ]\n}");
}

TEST(JsonWrite, DoublesRoundTripInShortestForm) {
    // Each value written inside an array must parse back to the identical double.
    for (double d : {0.1, 1.0 / 3.0, 15.0, 1e21, 5e-324, -2.5, 123456.789}) {
        SCOPED_TRACE(d);
        const std::string text = json::write(json::Value(json::Array{d}));
        EXPECT_EQ(json::asDouble(json::parse(text).array()[0]), d);
    }
    const struct {
        double value;
        const char* text;
    } layouts[] = {
        {0.1, "0.1"},
        {15.0, "15"},
        {1753990000.0, "1753990000"},
        {1753990000.25, "1753990000.25"},
        {-2.5, "-2.5"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1.5e300, "1.5e+300"},
        {0.000001, "0.000001"},
        {1.5e-7, "1.5e-7"},
        {5e-324, "5e-324"},
        {-1.25e-10, "-1.25e-10"},
    };
    for (const auto& c : layouts) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(json::write(json::Value(c.value)), c.text);
        EXPECT_EQ(json::asDouble(json::parse(c.text)), c.value);
    }
    // "-0" reads back as the integer 0; writing it so would change bytes after one round trip.
    EXPECT_EQ(json::write(json::Value(-0.0)), "0");
}

// Written as it is produced, a document must come out as the writer of documents lays it out,
// in every mode: the sorted form moves member texts after the fact, nested and escaped ones too.
TEST(JsonWriter, StreamedTextIsTheTextOfTheSameDocument) {
    // The same emission goes to every writer. The key "a\n" needs an escape, "m/" a slash, and
    // there is an empty key. The absent optionalField writes nothing, which leaves the root four
    // members.
    const auto emit = [](json::Writer& out) {
        out.beginObject();
        out.field("z", std::uint64_t{0xE220A8397B1DCDAF});
        out.key("m/");
        out.beginArray();
        out.beginObject();
        out.field("b", 1.5);
        out.field("a\n", "x/y");
        out.key("c");
        out.beginObject();
        out.endObject();
        out.endObject();
        out.beginArray();
        out.endArray();
        out.null();
        out.endArray();
        out.key("a");
        out.beginObject();
        out.field("y", true);
        out.field("x", -3);
        out.field("", "empty key");
        out.endObject();
        out.optionalField("absent", std::optional<int>());
        out.field("B", false);
        out.endObject();
    };
    // A Tree writer builds a Value instead of text, and take() hands it out as the reference
    // document.
    json::Writer tree(json::Writer::Tree{});
    emit(tree);
    const json::Value document = tree.take();
    ASSERT_EQ(document.object().size(), 4u);
    for (const bool sortKeys : {false, true})
        for (const bool pretty : {false, true})
            for (const bool escapeSlash : {false, true}) {
                const json::WriteOptions options{.sortKeys = sortKeys, .pretty = pretty, .escapeSlash = escapeSlash};
                SCOPED_TRACE(testing::Message() << sortKeys << pretty << escapeSlash);
                json::Writer text(options);
                emit(text);
                EXPECT_EQ(text.text(), json::write(document, options));
            }
    // Sorting reaches nested objects inside arrays too. The uint64 stays unsigned in the text.
    EXPECT_EQ(json::write(document, {.sortKeys = true}),
              R"({"B":false,"a":{"":"empty key","x":-3,"y":true},"m/":[{"a\n":"x/y","b":1.5,"c":{}},[],null],)"
              R"("z":16294208416658607535})");
}

// A large document is written as it is made and its text handed on in pieces: a whole document
// written into a writer, and text let go between values, add up to the text of the same document.
TEST(JsonWriter, DocumentsWrittenWholeAndTextTakenInPiecesAddUpToTheSameText) {
    const json::Value inner =
        json::parse(R"({"m/":[{"b":1.5,"a":"x"},null],"a":{"y":true,"x":-3},"u":16294208416658607535})");
    json::Object whole;
    whole.add("first", inner);
    whole.add("second", json::Array{inner, 2});
    for (const bool sortKeys : {false, true})
        for (const bool pretty : {false, true}) {
            const json::WriteOptions options{.sortKeys = sortKeys, .pretty = pretty, .escapeSlash = true};
            SCOPED_TRACE(testing::Message() << sortKeys << pretty);
            json::Writer out(options);
            std::string pieces;
            // Appends the text so far and then drops it from the writer. It is called only between
            // whole values.
            const auto takePiece = [&] {
                pieces += out.view();
                out.clearText();
            };
            // "first" comes before "second" in byte order, so the root is opened in key order. Its
            // pieces can leave the writer early and still add up to the sorted write.
            out.beginObjectInKeyOrder();
            out.key("first");
            out.value(inner);
            takePiece();
            out.key("second");
            out.beginArray();
            out.value(inner);
            takePiece();
            out.value(json::Value(2));
            out.endArray();
            out.endObject();
            takePiece();
            EXPECT_EQ(pieces, json::write(whole, options));
        }
    // An object that sorts its members on closing still holds their text.
    json::Writer sorting(json::WriteOptions{.sortKeys = true});
    sorting.beginObject();
    sorting.field("b", 1);
    // Here the object must reorder members when it closes, so dropping their text is refused with
    // std::logic_error.
    EXPECT_THROW(sorting.clearText(), std::logic_error);
}

TEST(JsonWrite, RefusesNonFiniteNumbers) {
    // NaN and infinity have no JSON form. They are refused at the top level and inside an array.
    EXPECT_THROW(json::write(json::Value(std::nan(""))), json::EncodeError);
    EXPECT_THROW(json::write(json::Value(json::Array{std::numeric_limits<double>::infinity()})), json::EncodeError);
}

TEST(JsonRoundTrip, WriteThenParseGivesAnEqualDocument) {
    const std::string text = R"({"z":[1,-2,3.25,"é\u00e9/"],"a":{"n":null,"t":true}})";
    const json::Value v = json::parse(text);
    // Writing in the default form and parsing again must give a document equal to the first parse.
    EXPECT_EQ(json::parse(json::write(v)), v);
    // The sorted, pretty and escaped form must also parse, here keeping both root members.
    EXPECT_EQ(json::parse(json::write(v, {.sortKeys = true, .pretty = true, .escapeSlash = true})).object().size(), 2u);
}

}  // namespace json_test
