#include "json/json.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace json {

// --- document model ---------------------------------------------------------------

const Value* Object::find(std::string_view key) const {
    for (const auto& member : members_)
        if (member.first == key) return &member.second;
    return nullptr;
}

void Object::add(std::string key, Value value) { members_.emplace_back(std::move(key), std::move(value)); }

void Object::reserve(std::size_t count) { members_.reserve(count); }

bool operator==(const Object& a, const Object& b) { return a.members_ == b.members_; }

Value Value::oversizedInteger(double approx) {
    Value v;
    v.data_ = Oversized{approx};
    return v;
}

double Value::number() const {
    if (const auto* i = std::get_if<std::int64_t>(&data_)) return static_cast<double>(*i);
    if (const auto* u = std::get_if<std::uint64_t>(&data_)) return static_cast<double>(*u);
    if (const auto* o = std::get_if<Oversized>(&data_)) return o->approx;
    return std::get<double>(data_);
}

std::optional<std::uint64_t> Value::unsignedInteger() const {
    if (const auto* i = std::get_if<std::int64_t>(&data_)) {
        if (*i < 0) return std::nullopt;
        return static_cast<std::uint64_t>(*i);
    }
    if (const auto* u = std::get_if<std::uint64_t>(&data_)) return *u;
    return std::nullopt;
}

// --- parsing ----------------------------------------------------------------------

namespace {

using nlohmann::json;

// Builds our document straight from nlohmann's SAX events: no intermediate DOM, and the
// events let us see duplicate keys, literal integers beyond 64 bits and the depth.
//
// The values of every open container wait in one shared stack and move into their
// container, sized exactly, when it closes: no container regrows while it is read.
class Builder {
public:
    explicit Builder(const ParseLimits& limits) : limits_(limits) {}

    bool null() { return put(Value()); }
    bool boolean(bool b) { return put(Value(b)); }
    bool number_integer(json::number_integer_t i) { return put(Value(static_cast<std::int64_t>(i))); }
    bool number_unsigned(json::number_unsigned_t u) {
        return put(Value(static_cast<std::uint64_t>(u)));
    }
    bool number_float(json::number_float_t d, const std::string& literal) {
        // nlohmann turns an integer literal that overflows 64 bits into a double; the
        // literal still tells it apart from a number written with a fraction or exponent.
        if (literal.find_first_of(".eE") == std::string::npos) return put(Value::oversizedInteger(d));
        return put(Value(static_cast<double>(d)));
    }
    bool string(std::string& s) { return put(Value(std::move(s))); }
    bool binary(json::binary_t&) { return fail("binary values are not JSON"); }

    bool start_object(std::size_t) { return open(true); }
    bool key(std::string& k) {
        keys_.push_back(std::move(k));
        return true;
    }
    bool end_object() {
        const Frame frame = frames_.back();
        if (!checkUniqueKeys(frame.firstKey)) return false;
        Object object;
        object.reserve(values_.size() - frame.firstValue);
        for (std::size_t i = frame.firstValue, k = frame.firstKey; i < values_.size(); ++i, ++k)
            object.add(std::move(keys_[k]), std::move(values_[i]));
        values_.resize(frame.firstValue);
        keys_.resize(frame.firstKey);
        frames_.pop_back();
        return put(Value(std::move(object)));
    }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() {
        const Frame frame = frames_.back();
        const auto first = values_.begin() + static_cast<std::ptrdiff_t>(frame.firstValue);
        Array array(std::make_move_iterator(first), std::make_move_iterator(values_.end()));
        values_.resize(frame.firstValue);
        frames_.pop_back();
        return put(Value(std::move(array)));
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        std::string message = ex.what();
        // Drop nlohmann's "[json.exception.parse_error.101] " prefix; keep its position text.
        if (auto end = message.find("] "); message.rfind("[json.exception", 0) == 0 && end != std::string::npos)
            message.erase(0, end + 2);
        return fail(message);
    }

    Value take() { return std::move(root_); }
    const std::string& error() const { return error_; }

private:
    struct Frame {
        std::size_t firstValue;
        std::size_t firstKey;
    };

    bool fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    bool open(bool isObject) {
        if (frames_.size() >= limits_.maxDepth)
            return fail("JSON nesting is deeper than " + std::to_string(limits_.maxDepth) + " levels.");
        frames_.push_back({values_.size(), isObject ? keys_.size() : 0});
        return true;
    }

    bool put(Value value) {
        if (frames_.empty()) root_ = std::move(value);
        else values_.push_back(std::move(value));
        return true;
    }

    // The keys of the object being closed are keys_[first ...].
    bool checkUniqueKeys(std::size_t first) {
        const std::size_t count = keys_.size() - first;
        const std::string* keys = keys_.data() + first;
        const std::string* repeated = nullptr;
        if (count <= 16) {
            for (std::size_t i = 0; i < count && !repeated; ++i)
                for (std::size_t j = i + 1; j < count; ++j)
                    if (keys[i] == keys[j]) {
                        repeated = &keys[i];
                        break;
                    }
        } else {
            std::vector<const std::string*> sorted;
            sorted.reserve(count);
            for (std::size_t i = 0; i < count; ++i) sorted.push_back(&keys[i]);
            std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return *a < *b; });
            const auto it = std::adjacent_find(sorted.begin(), sorted.end(),
                                               [](const auto* a, const auto* b) { return *a == *b; });
            if (it != sorted.end()) repeated = *it;
        }
        if (!repeated) return true;
        return fail("The JSON object has the key \"" + *repeated + "\" more than once.");
    }

    ParseLimits limits_;
    Value root_;
    std::vector<Frame> frames_;
    std::vector<Value> values_;
    std::vector<std::string> keys_;
    std::string error_;
};

}  // namespace

Value parse(std::string_view text, const ParseLimits& limits) {
    Builder builder(limits);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                       /*strict=*/true, /*ignore_comments=*/false);
    } catch (const std::exception& e) {
        throw DecodeError(std::string("The JSON text could not be read: ") + e.what());
    }
    if (!ok)
        throw DecodeError(builder.error().empty() ? "The JSON text could not be read." : builder.error());
    return builder.take();
}

// --- writing ------------------------------------------------------------------------

namespace {

// The shortest digits that read back to the same double, laid out as ECMAScript numbers
// are: plain decimals from 1e-6 up to 1e21 (a capture date stays 1753990000, not
// 1.75399e+09), exponent form outside that range. Writes at most 32 characters.
std::size_t formatShortestDouble(double d, char* out) {
    char sci[32];
    const auto result = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific);
    const std::string_view text(sci, static_cast<std::size_t>(result.ptr - sci));
    char* p = out;
    std::size_t pos = 0;
    if (text[0] == '-') {
        *p++ = '-';
        pos = 1;
    }
    const std::size_t e = text.find('e');
    char digits[20];
    int k = 0;
    for (std::size_t i = pos; i < e; ++i)
        if (text[i] != '.') digits[k++] = text[i];
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    const int n = exponent + 1;   // position of the decimal point relative to the digits
    if (k <= n && n <= 21) {
        p = std::copy(digits, digits + k, p);
        p = std::fill_n(p, n - k, '0');
    } else if (0 < n && n <= 21) {
        p = std::copy(digits, digits + n, p);
        *p++ = '.';
        p = std::copy(digits + n, digits + k, p);
    } else if (-6 < n && n <= 0) {
        *p++ = '0';
        *p++ = '.';
        p = std::fill_n(p, -n, '0');
        p = std::copy(digits, digits + k, p);
    } else {
        *p++ = digits[0];
        if (k > 1) {
            *p++ = '.';
            p = std::copy(digits + 1, digits + k, p);
        }
        *p++ = 'e';
        *p++ = n - 1 < 0 ? '-' : '+';
        p = std::to_chars(p, p + 4, n - 1 < 0 ? 1 - n : n - 1).ptr;
    }
    return static_cast<std::size_t>(p - out);
}

// Appends to a string through a raw cursor: the string grows by doubling and is cut to the
// written length at the end, so each small piece costs a bounds check and a copy.
class Sink {
public:
    explicit Sink(std::string& out) : out_(out) { out_.resize(std::max<std::size_t>(out_.capacity(), 4096)); }
    ~Sink() { out_.resize(length_); }

    void put(char c) {
        if (length_ == out_.size()) grow(1);
        out_[length_++] = c;
    }
    void put(const char* data, std::size_t size) {
        if (out_.size() - length_ < size) grow(size);
        std::memcpy(out_.data() + length_, data, size);
        length_ += size;
    }
    void put(std::string_view text) { put(text.data(), text.size()); }

private:
    void grow(std::size_t more) { out_.resize(std::max(out_.size() * 2, length_ + more)); }

    std::string& out_;
    std::size_t length_ = 0;
};

class Writer {
public:
    Writer(std::string& out, const WriteOptions& options) : out_(out), options_(options) {}

    void value(const Value& value, int depth) {
        switch (value.type()) {
            case Type::null: out_.put("null"); break;
            case Type::boolean: out_.put(value.boolean() ? std::string_view("true") : std::string_view("false")); break;
            case Type::integer: {
                char buffer[24];
                auto result = std::to_chars(buffer, buffer + sizeof buffer, value.integer());
                out_.put(buffer, static_cast<std::size_t>(result.ptr - buffer));
                break;
            }
            case Type::number: {
                if (const auto u = value.unsignedInteger()) {
                    char buffer[24];
                    auto result = std::to_chars(buffer, buffer + sizeof buffer, *u);
                    out_.put(buffer, static_cast<std::size_t>(result.ptr - buffer));
                } else {
                    number(value.number());
                }
                break;
            }
            case Type::string: string(value.string()); break;
            case Type::array: array(value.array(), depth); break;
            case Type::object: object(value.object(), depth); break;
        }
    }

private:
    void string(std::string_view s) {
        out_.put('"');
        // Copy runs of plain bytes at once; only the few bytes that need an escape stop the run.
        const char* run = s.data();
        const char* const end = s.data() + s.size();
        for (const char* p = run; p != end; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (!kEscaped[c] || (c == '/' && !options_.escapeSlash)) continue;
            out_.put(run, static_cast<std::size_t>(p - run));
            run = p + 1;
            escape(c);
        }
        out_.put(run, static_cast<std::size_t>(end - run));
        out_.put('"');
    }

    // Control characters, the quote, the backslash, and "/" (escaped only on request).
    static constexpr std::array<bool, 256> kEscaped = [] {
        std::array<bool, 256> table{};
        for (int c = 0; c < 0x20; ++c) table[static_cast<std::size_t>(c)] = true;
        table['"'] = table['\\'] = table['/'] = true;
        return table;
    }();

    void escape(unsigned char c) {
        static constexpr char kHex[] = "0123456789abcdef";
        switch (c) {
            case '"': out_.put("\\\""); break;
            case '\\': out_.put("\\\\"); break;
            case '/': out_.put("\\/"); break;
            case '\n': out_.put("\\n"); break;
            case '\r': out_.put("\\r"); break;
            case '\t': out_.put("\\t"); break;
            case '\b': out_.put("\\b"); break;
            case '\f': out_.put("\\f"); break;
            default: {
                const char unicode[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0x0f]};
                out_.put(unicode, sizeof unicode);
            }
        }
    }

    void number(double d) {
        if (!std::isfinite(d)) throw EncodeError("A number to be written as JSON is not finite.");
        // "-0" would read back as the integer 0, so a value that went through the reader once
        // would be written differently from before; both zeros compare equal, so write one form.
        if (d == 0) d = 0;
        char buffer[40];
        const std::size_t length = formatShortestDouble(d, buffer);
        out_.put(buffer, length);
    }

    void newline(int depth) {
        if (!options_.pretty) return;
        out_.put('\n');
        for (int i = 0; i < depth; ++i) out_.put("  ");
    }

    void array(const Array& array, int depth) {
        if (array.empty()) {
            out_.put("[]");
            return;
        }
        out_.put('[');
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (i) out_.put(',');
            newline(depth + 1);
            value(array[i], depth + 1);
        }
        newline(depth);
        out_.put(']');
    }

    void object(const Object& object, int depth) {
        const auto& members = object.members();
        if (members.empty()) {
            out_.put("{}");
            return;
        }
        // Each object's member order takes a slice at the end of one shared buffer, so nested
        // objects need no allocation of their own.
        const std::size_t base = order_.size();
        for (const auto& m : members) order_.push_back(&m);
        if (options_.sortKeys)
            std::stable_sort(order_.begin() + static_cast<std::ptrdiff_t>(base), order_.end(),
                             [](const auto* a, const auto* b) { return a->first < b->first; });
        out_.put('{');
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i) out_.put(',');
            newline(depth + 1);
            const Object::Member* member = order_[base + i];
            string(member->first);
            out_.put(options_.pretty ? std::string_view(" : ") : std::string_view(":"));
            value(member->second, depth + 1);
        }
        newline(depth);
        out_.put('}');
        order_.resize(base);
    }

    Sink out_;
    const WriteOptions& options_;
    std::vector<const Object::Member*> order_;
};

}  // namespace

std::string write(const Value& value, const WriteOptions& options) {
    std::string out;
    {
        Writer writer(out, options);
        writer.value(value, 0);
    }
    return out;
}

// --- strict accessors -------------------------------------------------------------

namespace {

[[noreturn]] void wrongType(std::string_view what, const char* expected) {
    throw DecodeError("\"" + std::string(what) + "\" must be " + expected + ".");
}

}  // namespace

const Object& asObject(const Value& value, std::string_view what) {
    if (value.type() != Type::object) wrongType(what, "an object");
    return value.object();
}

const Array& asArray(const Value& value, std::string_view what) {
    if (value.type() != Type::array) wrongType(what, "an array");
    return value.array();
}

const std::string& asString(const Value& value, std::string_view what) {
    if (value.type() != Type::string) wrongType(what, "a string");
    return value.string();
}

std::int64_t asInt64(const Value& value, std::string_view what) {
    if (value.type() != Type::integer) {
        if (value.isOversizedInteger() || value.unsignedInteger()) wrongType(what, "an integer that fits 64 bits");
        wrongType(what, "an integer");
    }
    return value.integer();
}

std::uint64_t asUInt64(const Value& value, std::string_view what) {
    if (const auto u = value.unsignedInteger()) return *u;
    if (value.type() == Type::integer) wrongType(what, "an integer of at least 0");
    if (value.isOversizedInteger()) wrongType(what, "an integer that fits 64 bits");
    wrongType(what, "an integer");
}

std::int64_t asIntegerKey(std::string_view key, std::string_view what) {
    const bool negative = key.starts_with('-');
    const std::string_view digits = key.substr(negative ? 1 : 0);
    std::int64_t result = 0;
    const bool canonical = !digits.empty() && (digits[0] != '0' || (digits.size() == 1 && !negative));
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), result);
    if (!canonical || error != std::errc() || end != key.data() + key.size())
        throw DecodeError("The key \"" + std::string(key) + "\" of \"" + std::string(what) +
                          "\" must be an integer in plain decimal form.");
    return result;
}

double asDouble(const Value& value, std::string_view what) {
    if (value.type() != Type::integer && value.type() != Type::number) wrongType(what, "a number");
    return value.number();
}

bool asBool(const Value& value, std::string_view what) {
    if (value.type() != Type::boolean) wrongType(what, "true or false");
    return value.boolean();
}

const Value& required(const Object& object, std::string_view key) {
    const Value* value = object.find(key);
    if (!value || value->isNull()) throw DecodeError("The key \"" + std::string(key) + "\" is missing.");
    return *value;
}

const Value* optional(const Object& object, std::string_view key) {
    const Value* value = object.find(key);
    return value && !value->isNull() ? value : nullptr;
}

const Object& requiredObject(const Object& o, std::string_view key) { return asObject(required(o, key), key); }
const Array& requiredArray(const Object& o, std::string_view key) { return asArray(required(o, key), key); }
const std::string& requiredString(const Object& o, std::string_view key) { return asString(required(o, key), key); }
std::int64_t requiredInt64(const Object& o, std::string_view key) { return asInt64(required(o, key), key); }
std::uint64_t requiredUInt64(const Object& o, std::string_view key) { return asUInt64(required(o, key), key); }
double requiredDouble(const Object& o, std::string_view key) { return asDouble(required(o, key), key); }
bool requiredBool(const Object& o, std::string_view key) { return asBool(required(o, key), key); }

const Object* optionalObject(const Object& o, std::string_view key) {
    const Value* v = optional(o, key);
    return v ? &asObject(*v, key) : nullptr;
}

const Array* optionalArray(const Object& o, std::string_view key) {
    const Value* v = optional(o, key);
    return v ? &asArray(*v, key) : nullptr;
}

std::optional<std::string> optionalString(const Object& o, std::string_view key) {
    const Value* v = optional(o, key);
    if (!v) return std::nullopt;
    return asString(*v, key);
}

std::optional<std::int64_t> optionalInt64(const Object& o, std::string_view key) {
    const Value* v = optional(o, key);
    if (!v) return std::nullopt;
    return asInt64(*v, key);
}

std::optional<std::uint64_t> optionalUInt64(const Object& o, std::string_view key) {
    const Value* v = optional(o, key);
    if (!v) return std::nullopt;
    return asUInt64(*v, key);
}

std::optional<double> optionalDouble(const Object& o, std::string_view key) {
    const Value* v = optional(o, key);
    if (!v) return std::nullopt;
    return asDouble(*v, key);
}

std::optional<bool> optionalBool(const Object& o, std::string_view key) {
    const Value* v = optional(o, key);
    if (!v) return std::nullopt;
    return asBool(*v, key);
}

}  // namespace json
