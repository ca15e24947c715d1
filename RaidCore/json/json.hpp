// The project's one JSON layer: a small document model, a strict reader and a
// deterministic writer. Every stored or exchanged record decodes and encodes through it.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <variant>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace json {

// A document that cannot be read: malformed text, a wrong type, a missing required key,
// an unknown raw value. what() names the key or the position.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value that cannot be written (NaN or infinity).
class EncodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Value;
using Array = std::vector<Value>;

// Members in document order. Parsing rejects duplicate keys, so lookup by key is exact.
class Object {
public:
    using Member = std::pair<std::string, Value>;

    const Value* find(std::string_view key) const;
    void add(std::string key, Value value);   // no duplicate check: writers own their keys
    void reserve(std::size_t count);          // room for this many members without regrowth
    const std::vector<Member>& members() const { return members_; }
    std::vector<Member>& members() { return members_; }
    // Defined below Value: clang instantiates these at once and needs the member type complete.
    std::size_t size() const;
    bool empty() const;

    friend bool operator==(const Object&, const Object&);   // same members in the same order

private:
    std::vector<Member> members_;
};

enum class Type { null, boolean, integer, number, string, array, object };

class Value {
public:
    Value() = default;   // null
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(int i) : data_(static_cast<std::int64_t>(i)) {}
    Value(long i) : data_(static_cast<std::int64_t>(i)) {}
    Value(long long i) : data_(static_cast<std::int64_t>(i)) {}
    Value(unsigned i) : data_(static_cast<std::int64_t>(i)) {}
    // Sizes, counts and 64-bit identities: exact over the whole unsigned range.
    Value(unsigned long i) { setUnsigned(i); }
    Value(unsigned long long i) { setUnsigned(i); }
    Value(double d) : data_(d) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(Array a) : data_(std::move(a)) {}
    Value(Object o) : data_(std::move(o)) {}

    // An integer literal too large for 64 bits: kept as its nearest double, but remembered
    // so that integer fields refuse it instead of silently rounding.
    static Value oversizedInteger(double approx);

    // An integer above the signed 64-bit range reads as a number (its nearest double) through
    // type() and number(), as an exact integer through asUInt64, and is written exactly.
    Type type() const {
        const std::size_t index = data_.index();
        return index <= kObjectIndex ? static_cast<Type>(index) : Type::number;
    }
    bool isNull() const { return data_.index() == 0; }
    bool isOversizedInteger() const { return data_.index() == kOversizedIndex; }
    // The exact value of a non-negative integer, whether it fits the signed range or not.
    std::optional<std::uint64_t> unsignedInteger() const;

    // Unchecked views; the strict accessors below check the type first.
    bool boolean() const { return std::get<bool>(data_); }
    std::int64_t integer() const { return std::get<std::int64_t>(data_); }
    double number() const;
    const std::string& string() const { return std::get<std::string>(data_); }
    const Array& array() const { return std::get<Array>(data_); }
    const Object& object() const { return std::get<Object>(data_); }
    Array& array() { return std::get<Array>(data_); }
    Object& object() { return std::get<Object>(data_); }

    friend bool operator==(const Value&, const Value&) = default;

private:
    struct Oversized {
        double approx;
        friend bool operator==(const Oversized&, const Oversized&) = default;
    };
    static constexpr std::size_t kObjectIndex = 6;
    static constexpr std::size_t kUnsignedIndex = 7;
    static constexpr std::size_t kOversizedIndex = 8;

    void setUnsigned(unsigned long long i) {
        if (i <= static_cast<unsigned long long>(INT64_MAX)) data_ = static_cast<std::int64_t>(i);
        else data_.emplace<kUnsignedIndex>(i);
    }

    // The alternatives up to Object follow Type; the unsigned one holds only values above INT64_MAX.
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object, std::uint64_t, Oversized>
        data_;
};

inline std::size_t Object::size() const { return members_.size(); }
inline bool Object::empty() const { return members_.empty(); }

struct ParseLimits {
    std::size_t maxDepth = 128;
    // Counted in the text before it is parsed: a text dense in values ("[0,0,...]") takes many
    // times its own size once parsed. None by default.
    std::size_t maxValues = std::numeric_limits<std::size_t>::max();
};

// Whether the text holds more than `limit` values, counted as ParseLimits::maxValues counts
// them, without parsing it or allocating.
bool holdsMoreValues(std::string_view text, std::size_t limit);
// Whether the text is an array of more than `limit` items, counted without parsing it or
// allocating: a list whose items each decode into a large record is refused by its length
// before any memory is set aside for them.
bool holdsMoreItems(std::string_view text, std::size_t limit);
// Calls `item` with the text of each item of the array that `text` is, in order, without
// parsing or allocating; an item's text is checked only by whoever parses it. Stops when `item`
// gives false. True when every item was given and the array closes with nothing but space after
// it; false for a text that is no array, one that does not close, or a walk stopped early.
bool forEachArrayItem(std::string_view text, const std::function<bool(std::string_view)>& item);

// Parses one JSON text. Fails with DecodeError on malformed text, invalid UTF-8, duplicate
// object keys, nesting deeper than the limit or more values than the limit.
Value parse(std::string_view text, const ParseLimits& limits = {});

struct WriteOptions {
    bool sortKeys = false;       // byte order of the UTF-8 keys
    bool pretty = false;         // two-space indentation, "key" : value as in Foundation
    bool escapeSlash = false;    // write "/" as "\/"
};

// Fails with EncodeError on NaN or infinity. Integers are written without a fraction;
// doubles in their shortest form that reads back to the same value.
std::string write(const Value& value, const WriteOptions& options = {});

// A key's compact text `"key":` worked out once (by a key table, json_fields.hpp), in a slot of
// fixed size so that writing it is one move. Only keys that need no escape have one.
struct PreparedKey {
    std::array<char, 32> text{};
    std::size_t length = 0;   // 0: none, the key is written as any other
};

// Writes a document as it is produced, without building it first. In text mode the result is
// byte for byte what `write` gives for the same document and options; in tree mode it is the
// document itself, so one record codec written against Writer serves both.
class Writer {
public:
    struct Tree {};

    explicit Writer(const WriteOptions& options = {});
    explicit Writer(Tree);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void beginObject();
    // An object whose members the caller writes in key order whenever sortsKeys(): sorted
    // output then lays them out as they come, with no sorting when the object closes.
    void beginObjectInKeyOrder();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view key);   // the next value's key inside an object
    void key(std::string_view key, const PreparedKey& prepared);   // the same key, prepared

    void null();
    void value(bool b);
    void value(double d);   // fails with EncodeError on NaN or infinity (text mode)
    void value(std::string_view s);
    void value(const char* s) { value(std::string_view(s)); }
    void value(const std::string& s) { value(std::string_view(s)); }
    void value(const Value& document);   // a whole document, laid out as `write` lays it out
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    void value(T i) {
        if constexpr (std::is_signed_v<T>) signedInteger(i);
        else unsignedInteger(i);
    }

    template <class T>
    void field(std::string_view name, const T& v) {
        key(name);
        value(v);
    }
    // Leaves the key out when the optional is empty.
    template <class T>
    void optionalField(std::string_view name, const std::optional<T>& v) {
        if (v) field(name, *v);
    }

    bool sortsKeys() const;   // text mode with sorted keys

    std::string text() const;        // text mode: the finished text
    std::string_view view() const;   // the same, valid until the writer is used again or destroyed
    // Text mode: forgets the text so far, which the caller has taken through view(), so that a
    // document too large to hold whole can be handed on in pieces. Only between values while
    // no open object sorts its members on closing (each began in key order, or keys are not
    // sorted); fails with std::logic_error otherwise.
    void clearText();
    Value take();               // tree mode: the finished document

private:
    void signedInteger(std::int64_t i);
    void unsignedInteger(std::uint64_t i);

    struct State;
    std::unique_ptr<State> state_;
};

// The document a record codec's `encode(Writer&, const Record&)` writes, for callers that want a
// Value. Found by argument-dependent lookup in the record's namespace.
template <class Record>
Value encodeTree(const Record& record) {
    Writer out(Writer::Tree{});
    encode(out, record);
    return out.take();
}

// --- reading in place -------------------------------------------------------------
// Views of one value, read where it lies: in a Value, or in a Document, which keeps the parsed
// text as it is instead of building Values. A record decoder written against the views serves
// both, and converts from the tree types implicitly. A view is valid while what it reads lives.

class ObjectView;
class ArrayView;

namespace detail {
// The parser's document as a sequence of 64-bit words (a container's first word knows where it
// ends) and its unescaped strings, each preceded by its 32-bit length.
struct Tape {
    const std::uint64_t* words = nullptr;
    const std::uint8_t* strings = nullptr;
};
struct ViewAccess;   // the reader's own way in
}  // namespace detail

class ValueView {
public:
    ValueView(const Value& value) : value_(&value) {}

    Type type() const;
    bool isNull() const;

private:
    friend struct detail::ViewAccess;
    ValueView(const detail::Tape* tape, std::size_t index) : tape_(tape), index_(index) {}

    const Value* value_ = nullptr;   // null when reading a tape
    const detail::Tape* tape_ = nullptr;
    std::size_t index_ = 0;
};

class ObjectView {
public:
    ObjectView(const Object& object) : object_(&object) {}

    std::optional<ValueView> find(std::string_view key) const;
    std::size_t size() const;

    // Members in document order, as (key, value).
    class iterator {
    public:
        std::pair<std::string_view, ValueView> operator*() const;
        iterator& operator++();
        friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

    private:
        friend struct detail::ViewAccess;
        const Object* object_ = nullptr;
        const detail::Tape* tape_ = nullptr;
        std::size_t at_ = 0;   // a member's index in a tree, its key's word on a tape
    };
    iterator begin() const;
    iterator end() const;

private:
    friend struct detail::ViewAccess;
    ObjectView(const detail::Tape* tape, std::size_t index) : tape_(tape), index_(index) {}

    const Object* object_ = nullptr;
    const detail::Tape* tape_ = nullptr;
    std::size_t index_ = 0;   // the opening word
    // Where the next lookup on a tape starts: decoders ask for keys in the order writers put
    // them, so each lookup usually finds its key at once.
    mutable std::size_t next_ = 0;
};

class ArrayView {
public:
    ArrayView(const Array& array) : array_(&array) {}

    std::size_t size() const;

    class iterator {
    public:
        ValueView operator*() const;
        iterator& operator++();
        friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

    private:
        friend struct detail::ViewAccess;
        const Array* array_ = nullptr;
        const detail::Tape* tape_ = nullptr;
        std::size_t at_ = 0;   // an item's index in a tree, its word on a tape
    };
    iterator begin() const;
    iterator end() const;

private:
    friend struct detail::ViewAccess;
    ArrayView(const detail::Tape* tape, std::size_t index) : tape_(tape), index_(index) {}

    const Array* array_ = nullptr;
    const detail::Tape* tape_ = nullptr;
    std::size_t index_ = 0;
};

// One JSON text parsed by the same rules as `parse` (it fails alike, with the same sentences),
// read through views without building a Value. Documents read one after another on a thread
// reuse that thread's buffers.
class Document {
public:
    explicit Document(std::string_view text, const ParseLimits& limits = {});
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    ValueView root() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// --- strict accessors -------------------------------------------------------------
// "Required" fails when the key is missing or null; "optional" gives nothing for both.
// Integers must be exact: no fraction, within 64 bits. Doubles accept any number.

const Object& asObject(const Value& value, std::string_view what = "value");
const Array& asArray(const Value& value, std::string_view what = "value");
const std::string& asString(const Value& value, std::string_view what = "value");
std::int64_t asInt64(const Value& value, std::string_view what = "value");
// The whole unsigned 64-bit range; refuses negatives, fractions and values beyond 2^64-1.
std::uint64_t asUInt64(const Value& value, std::string_view what = "value");
double asDouble(const Value& value, std::string_view what = "value");
bool asBool(const Value& value, std::string_view what = "value");

const Value& required(const Object& object, std::string_view key);
const Value* optional(const Object& object, std::string_view key);

const Object& requiredObject(const Object& object, std::string_view key);
const Array& requiredArray(const Object& object, std::string_view key);
const std::string& requiredString(const Object& object, std::string_view key);
std::int64_t requiredInt64(const Object& object, std::string_view key);
std::uint64_t requiredUInt64(const Object& object, std::string_view key);
double requiredDouble(const Object& object, std::string_view key);
bool requiredBool(const Object& object, std::string_view key);

const Object* optionalObject(const Object& object, std::string_view key);
const Array* optionalArray(const Object& object, std::string_view key);
std::optional<std::string> optionalString(const Object& object, std::string_view key);
std::optional<std::int64_t> optionalInt64(const Object& object, std::string_view key);
std::optional<std::uint64_t> optionalUInt64(const Object& object, std::string_view key);
std::optional<double> optionalDouble(const Object& object, std::string_view key);
std::optional<bool> optionalBool(const Object& object, std::string_view key);

// A map key that stands for an integer, accepted only as the writer gives it: "2" or "-2",
// never "02", "+2", " 2" or "-0". `what` names the map in a failure.
std::int64_t asIntegerKey(std::string_view key, std::string_view what = "key");

// The same rules over views, under names of their own so that the accessors above stay single
// functions. Strings are views into what is read.
namespace view {

ObjectView asObject(ValueView value, std::string_view what = "value");
ArrayView asArray(ValueView value, std::string_view what = "value");
std::string_view asString(ValueView value, std::string_view what = "value");
std::int64_t asInt64(ValueView value, std::string_view what = "value");
std::uint64_t asUInt64(ValueView value, std::string_view what = "value");
double asDouble(ValueView value, std::string_view what = "value");
bool asBool(ValueView value, std::string_view what = "value");

ValueView required(const ObjectView& object, std::string_view key);
std::optional<ValueView> optional(const ObjectView& object, std::string_view key);

ObjectView requiredObject(const ObjectView& object, std::string_view key);
ArrayView requiredArray(const ObjectView& object, std::string_view key);
std::string_view requiredString(const ObjectView& object, std::string_view key);
std::int64_t requiredInt64(const ObjectView& object, std::string_view key);
std::uint64_t requiredUInt64(const ObjectView& object, std::string_view key);
double requiredDouble(const ObjectView& object, std::string_view key);
bool requiredBool(const ObjectView& object, std::string_view key);

std::optional<ObjectView> optionalObject(const ObjectView& object, std::string_view key);
std::optional<ArrayView> optionalArray(const ObjectView& object, std::string_view key);
std::optional<std::string> optionalString(const ObjectView& object, std::string_view key);
std::optional<std::int64_t> optionalInt64(const ObjectView& object, std::string_view key);
std::optional<std::uint64_t> optionalUInt64(const ObjectView& object, std::string_view key);
std::optional<double> optionalDouble(const ObjectView& object, std::string_view key);
std::optional<bool> optionalBool(const ObjectView& object, std::string_view key);

}  // namespace view

// Helpers for writers: leave the key out when the optional is empty.
template <class T>
void addOptional(Object& object, std::string key, const std::optional<T>& value) {
    if (value) object.add(std::move(key), Value(*value));
}

}  // namespace json
