#include "json/json.hpp"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace json {

// --- document model ---------------------------------------------------------------

const Value* Object::find(std::string_view key) const {
    // Decoders look up every field by name: most members differ in length, so the bytes of
    // only a few are compared.
    for (const auto& member : members_)
        if (member.first.size() == key.size() && std::memcmp(member.first.data(), key.data(), key.size()) == 0)
            return &member.second;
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

// simdjson reads and checks the whole text (structure, UTF-8, escapes, numbers) into its tape;
// the walk below turns the tape into our document and adds the rules it does not know:
// duplicate keys, our depth limit, and integer literals beyond 64 bits.
//
// One parser and one padded input buffer per thread: their buffers grow to the largest
// document read on that thread and are reused, so a large capture does not pay for fresh
// pages on every read.
struct ThreadParser {
    simdjson::dom::parser parser;
    std::unique_ptr<char[]> input;
    std::size_t inputCapacity = 0;

    // The text copied with the zero padding simdjson reads past the end.
    const char* padded(std::string_view text) {
        if (!input || inputCapacity < text.size()) {
            inputCapacity = std::max(text.size(), inputCapacity * 2);
            input.reset(new char[inputCapacity + simdjson::SIMDJSON_PADDING]);
        }
        if (!text.empty()) std::memcpy(input.get(), text.data(), text.size());
        std::memset(input.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
        return input.get();
    }
};

ThreadParser& threadParser() {
    thread_local ThreadParser parser;
    return parser;
}

[[noreturn]] void tooDeep(const ParseLimits& limits) {
    throw DecodeError("JSON nesting is deeper than " + std::to_string(limits.maxDepth) + " levels.");
}

// Integer literals too large for 64 bits are valid JSON that simdjson refuses. On that rare
// refusal the text is read again with each such literal replaced by 0, and the walk puts the
// literal's nearest double back in its place, found by its position among the numbers.
struct OversizedIntegers {
    std::string text;
    std::vector<std::pair<std::size_t, double>> numbers;   // (ordinal among all numbers, value)
};

bool endsToken(char c) {
    return c == ',' || c == ']' || c == '}' || c == ':' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::optional<OversizedIntegers> replaceOversizedIntegers(std::string_view text) {
    OversizedIntegers result;
    std::size_t copied = 0;
    std::size_t ordinal = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            ++i;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::size_t digits = i + (c == '-' ? 1 : 0);
        std::size_t end = digits;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        const bool integer = end > digits && (text[digits] != '0' || end == digits + 1) &&
                             (end == text.size() || endsToken(text[end]));
        if (integer) {
            std::int64_t signedValue;
            std::uint64_t unsignedValue;
            const char* first = text.data() + start;
            const char* last = text.data() + end;
            const bool fits = c == '-' ? std::from_chars(first, last, signedValue).ec == std::errc()
                                       : std::from_chars(first, last, unsignedValue).ec == std::errc();
            double approx;
            // Beyond the double range the literal stays, and the text stays refused.
            if (!fits && std::from_chars(first, last, approx).ec == std::errc()) {
                result.text.append(text.substr(copied, start - copied)).append("0");
                copied = end;
                result.numbers.emplace_back(ordinal, approx);
            }
        } else {
            while (end < text.size() && !endsToken(text[end]) && text[end] != '"') ++end;
        }
        ++ordinal;
        i = end;
    }
    if (result.numbers.empty()) return std::nullopt;
    result.text.append(text.substr(copied));
    return result;
}

class TreeReader {
public:
    TreeReader(const ParseLimits& limits, const OversizedIntegers* oversized)
        : limits_(limits), oversized_(oversized) {}

    Value read(simdjson::dom::element element, std::size_t depth) {
        using Kind = simdjson::dom::element_type;
        switch (element.type()) {
            case Kind::OBJECT: return object(element.get_object().value_unsafe(), depth);
            case Kind::ARRAY: return array(element.get_array().value_unsafe(), depth);
            case Kind::STRING: return Value(std::string(element.get_string().value_unsafe()));
            case Kind::INT64: return number(Value(element.get_int64().value_unsafe()));
            case Kind::UINT64: return number(Value(element.get_uint64().value_unsafe()));
            case Kind::DOUBLE: return number(Value(element.get_double().value_unsafe()));
            case Kind::BOOL: return Value(element.get_bool().value_unsafe());
            case Kind::NULL_VALUE: return Value();
        }
        throw DecodeError("The JSON text could not be read.");
    }

private:
    Value object(simdjson::dom::object source, std::size_t depth) {
        if (depth >= limits_.maxDepth) tooDeep(limits_);
        Object object;
        object.reserve(source.size());
        for (const auto member : source) object.add(std::string(member.key), read(member.value, depth + 1));
        checkUniqueKeys(object.members());
        return Value(std::move(object));
    }

    Value array(simdjson::dom::array source, std::size_t depth) {
        if (depth >= limits_.maxDepth) tooDeep(limits_);
        Array array;
        array.reserve(source.size());
        for (const auto item : source) array.push_back(read(item, depth + 1));
        return Value(std::move(array));
    }

    Value number(Value value) {
        if (!oversized_) return value;
        const auto& numbers = oversized_->numbers;
        const std::size_t ordinal = ordinal_++;
        if (next_ < numbers.size() && numbers[next_].first == ordinal) return Value::oversizedInteger(numbers[next_++].second);
        return value;
    }

    // Records have a handful of keys: their hashes are compared pair by pair and only equal
    // hashes compare the keys. Larger objects are sorted instead.
    void checkUniqueKeys(const std::vector<Object::Member>& members) {
        const std::size_t count = members.size();
        const std::string* repeated = nullptr;
        if (count <= 32) {
            std::size_t hashes[32];
            for (std::size_t i = 0; i < count && !repeated; ++i) {
                hashes[i] = std::hash<std::string_view>{}(members[i].first);
                for (std::size_t j = 0; j < i; ++j)
                    if (hashes[j] == hashes[i] && members[j].first == members[i].first) {
                        repeated = &members[i].first;
                        break;
                    }
            }
        } else {
            std::vector<const std::string*>& sorted = sortedKeys_;
            sorted.clear();
            for (const auto& member : members) sorted.push_back(&member.first);
            std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return *a < *b; });
            const auto it = std::adjacent_find(sorted.begin(), sorted.end(),
                                               [](const auto* a, const auto* b) { return *a == *b; });
            if (it != sorted.end()) repeated = *it;
        }
        if (repeated) throw DecodeError("The JSON object has the key \"" + *repeated + "\" more than once.");
    }

    const ParseLimits& limits_;
    const OversizedIntegers* oversized_;
    std::size_t ordinal_ = 0;
    std::size_t next_ = 0;
    std::vector<const std::string*> sortedKeys_;
};

[[noreturn]] void unreadable(simdjson::error_code error, const ParseLimits& limits) {
    if (error == simdjson::DEPTH_ERROR) tooDeep(limits);
    throw DecodeError(std::string("The JSON text could not be read: ") + simdjson::error_message(error));
}

}  // namespace

Value parse(std::string_view text, const ParseLimits& limits) {
    // A byte order mark may open the text; it is not part of the document.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    ThreadParser& thread = threadParser();
    // Room past the limit, so that the walk reports a text just too deep itself.
    const std::size_t depth = limits.maxDepth + 2;
    if (thread.parser.max_depth() != depth || thread.parser.capacity() < text.size()) {
        const auto error = thread.parser.allocate(std::max(text.size(), thread.parser.capacity()), depth);
        if (error) unreadable(error, limits);
    }
    simdjson::dom::element root;
    auto error = thread.parser.parse(thread.padded(text), text.size(), false).get(root);
    if (!error) return TreeReader(limits, nullptr).read(root, 0);
    if (error != simdjson::NUMBER_ERROR) unreadable(error, limits);
    const auto oversized = replaceOversizedIntegers(text);
    if (!oversized) unreadable(error, limits);
    if (thread.parser.capacity() < oversized->text.size()) {
        if (const auto again = thread.parser.allocate(oversized->text.size(), depth)) unreadable(again, limits);
    }
    error = thread.parser.parse(thread.padded(oversized->text), oversized->text.size(), false).get(root);
    if (error) unreadable(error, limits);
    return TreeReader(limits, &*oversized).read(root, 0);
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

// The text is laid out in one buffer per thread, which grows to the largest document written
// on that thread and is reused; the result is copied out once, at its exact size. A fresh
// string grown by doubling would clear and copy a large document several times over. A
// second writer open on the same thread gets a buffer of its own; a writer is used on the
// thread that made it.
class Sink {
public:
    Sink() {
        Buffer& shared = threadBuffer();
        if (shared.inUse) {
            buffer_ = &own_;
        } else {
            buffer_ = &shared;
            shared.inUse = true;
        }
    }
    ~Sink() { buffer_->inUse = false; }
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    void put(char c) {
        if (length_ == buffer_->capacity) grow(1);
        buffer_->data[length_++] = c;
    }
    void put(const char* data, std::size_t size) {
        if (size == 0) return;
        if (buffer_->capacity - length_ < size) grow(size);
        std::memcpy(buffer_->data.get() + length_, data, size);
        length_ += size;
    }
    void put(std::string_view text) { put(text.data(), text.size()); }

    std::size_t size() const { return length_; }
    char* at(std::size_t offset) { return buffer_->data.get() + offset; }
    std::string_view view() const { return std::string_view(buffer_->data.get(), length_); }

private:
    struct Buffer {
        std::unique_ptr<char[]> data;
        std::size_t capacity = 0;
        bool inUse = false;
    };

    static Buffer& threadBuffer() {
        thread_local Buffer buffer;
        return buffer;
    }

    void grow(std::size_t more) {
        const std::size_t capacity = std::max({buffer_->capacity * 2, length_ + more, std::size_t{4096}});
        std::unique_ptr<char[]> data(new char[capacity]);
        if (length_) std::memcpy(data.get(), buffer_->data.get(), length_);
        buffer_->data = std::move(data);
        buffer_->capacity = capacity;
    }

    Buffer own_;
    Buffer* buffer_;
    std::size_t length_ = 0;
};

// Control characters, the quote, the backslash, and "/" (escaped only on request).
constexpr std::array<bool, 256> kEscaped = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[static_cast<std::size_t>(c)] = true;
    table['"'] = table['\\'] = table['/'] = true;
    return table;
}();

// The one text formatter: every written document, from a tree or from a record codec, goes
// through it, so both give the same bytes.
class TextFormatter {
public:
    explicit TextFormatter(const WriteOptions& options) : options_(options) {}

    void beginObject() {
        beforeValue();
        out_.put('{');
        open_.push_back({true, 0, members_.size()});
    }
    void endObject() {
        const Open container = open_.back();
        if (options_.sortKeys && container.count > 0) {
            if (container.count > 1) sortMembers(container.firstMember);
            keys_.resize(members_[container.firstMember].keyOffset);
        }
        members_.resize(container.firstMember);
        close(container, '}');
    }
    void beginArray() {
        beforeValue();
        out_.put('[');
        open_.push_back({false, 0, members_.size()});
    }
    void endArray() { close(open_.back(), ']'); }

    void key(std::string_view key) {
        Open& container = open_.back();
        separate(container);
        if (options_.sortKeys) {
            members_.push_back({out_.size(), 0, keys_.size(), key.size()});
            keys_.append(key);
        }
        string(key);
        out_.put(options_.pretty ? std::string_view(" : ") : std::string_view(":"));
        afterKey_ = true;
    }

    void null() { scalar("null"); }
    void boolean(bool b) { scalar(b ? std::string_view("true") : std::string_view("false")); }
    void signedInteger(std::int64_t i) {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, i);
        scalar(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
    }
    void unsignedInteger(std::uint64_t u) {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, u);
        scalar(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
    }
    void number(double d) {
        if (!std::isfinite(d)) throw EncodeError("A number to be written as JSON is not finite.");
        // "-0" would read back as the integer 0, so a value that went through the reader once
        // would be written differently from before; both zeros compare equal, so write one form.
        if (d == 0) d = 0;
        char buffer[40];
        scalar(std::string_view(buffer, formatShortestDouble(d, buffer)));
    }
    void stringValue(std::string_view s) {
        beforeValue();
        string(s);
    }

    std::string_view view() const { return out_.view(); }

private:
    struct Open {
        bool object;
        std::size_t count;
        std::size_t firstMember;   // index into members_
    };
    // One member of an open object, kept while sorting is asked for: where its text starts and
    // ends in the output, and its key's raw bytes (keys are sorted unescaped).
    struct Member {
        std::size_t start;
        std::size_t end;
        std::size_t keyOffset;
        std::size_t keyLength;
    };

    void scalar(std::string_view text) {
        beforeValue();
        out_.put(text);
    }

    // Array items are separated here; an object's value follows its key, which did so.
    void beforeValue() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!open_.empty()) separate(open_.back());
    }

    void separate(Open& container) {
        if (container.count++) {
            if (container.object && options_.sortKeys) members_.back().end = out_.size();
            out_.put(',');
        }
        newline(open_.size());
    }

    void close(const Open& container, char bracket) {
        const bool empty = container.count == 0;
        open_.pop_back();
        if (!empty) newline(open_.size());
        out_.put(bracket);
    }

    void newline(std::size_t depth) {
        if (!options_.pretty) return;
        out_.put('\n');
        for (std::size_t i = 0; i < depth; ++i) out_.put("  ");
    }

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

    // The members of the object being closed were written in the order given; they are put in
    // key order by moving their texts. Every separator between members is the same, so the
    // object keeps its length and only the members' places change.
    void sortMembers(std::size_t first) {
        members_.back().end = out_.size();
        Member* const members = members_.data() + first;
        const std::size_t count = members_.size() - first;
        const auto keyOf = [this](const Member& m) { return std::string_view(keys_).substr(m.keyOffset, m.keyLength); };
        // Insertion sort keeps equal keys in their order and needs no allocation.
        order_.resize(count);
        bool sorted = true;
        for (std::size_t i = 0; i < count; ++i) {
            order_[i] = i;
            std::size_t j = i;
            for (; j > 0 && keyOf(members[i]) < keyOf(members[order_[j - 1]]); --j) order_[j] = order_[j - 1];
            order_[j] = i;
            sorted = sorted && j == i;
        }
        if (!sorted) reorder(members, count);
    }

    // Lays the members out in order_. The largest member (the list of copies, in a capture)
    // moves once, in place; the others go through the scratch buffer.
    void reorder(const Member* members, std::size_t count) {
        const std::size_t begin = members[0].start;
        // Every separator is the same text: what lies between the first member and the second.
        const std::size_t separatorLength = members[1].start - members[0].end;
        const auto length = [](const Member& m) { return m.end - m.start; };
        // Most objects of a record are a few short lines: copied out whole, laid back in order.
        if (const std::size_t total = members[count - 1].end - begin; total <= kSmallObject) {
            char copy[kSmallObject];
            std::memcpy(copy, out_.at(begin), total);
            std::size_t at = begin;
            for (std::size_t k = 0; k < count; ++k) {
                const Member& m = members[order_[k]];
                if (k) {
                    std::memcpy(out_.at(at), copy + (members[0].end - begin), separatorLength);
                    at += separatorLength;
                }
                std::memcpy(out_.at(at), copy + (m.start - begin), length(m));
                at += length(m);
            }
            return;
        }
        std::size_t largest = 0;
        for (std::size_t i = 1; i < count; ++i)
            if (length(members[i]) > length(members[largest])) largest = i;
        std::string& scratch = threadScratch();
        scratch.assign(out_.at(members[0].end), separatorLength);
        std::vector<std::size_t>& saved = savedAt_;
        saved.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (i == largest) continue;
            saved[i] = scratch.size();
            scratch.append(out_.at(members[i].start), length(members[i]));
        }
        std::size_t largestAt = begin;
        for (std::size_t k = 0; order_[k] != largest; ++k) largestAt += length(members[order_[k]]) + separatorLength;
        std::memmove(out_.at(largestAt), out_.at(members[largest].start), length(members[largest]));
        std::size_t at = begin;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t i = order_[k];
            if (k) {
                std::memcpy(out_.at(at), scratch.data(), separatorLength);
                at += separatorLength;
            }
            if (i != largest) std::memcpy(out_.at(at), scratch.data() + saved[i], length(members[i]));
            at += length(members[i]);
        }
    }

    static constexpr std::size_t kSmallObject = 512;

    // Reused across documents, like the output buffer: sorting a large document moves most of
    // it through here.
    static std::string& threadScratch() {
        thread_local std::string scratch;
        return scratch;
    }

    Sink out_;
    const WriteOptions options_;
    std::vector<Open> open_;
    std::vector<Member> members_;
    std::string keys_;
    std::vector<std::size_t> order_;
    std::vector<std::size_t> savedAt_;
    bool afterKey_ = false;
};

// Walks a document into the formatter. Sorting is done here on pointers, before any text is
// laid out, so the formatter itself is asked for none.
class TreeWriter {
public:
    explicit TreeWriter(const WriteOptions& options)
        : format_(WriteOptions{.sortKeys = false, .pretty = options.pretty, .escapeSlash = options.escapeSlash}),
          sortKeys_(options.sortKeys) {}

    void value(const Value& value) {
        switch (value.type()) {
            case Type::null: format_.null(); break;
            case Type::boolean: format_.boolean(value.boolean()); break;
            case Type::integer: format_.signedInteger(value.integer()); break;
            case Type::number:
                if (const auto u = value.unsignedInteger()) format_.unsignedInteger(*u);
                else format_.number(value.number());
                break;
            case Type::string: format_.stringValue(value.string()); break;
            case Type::array:
                format_.beginArray();
                for (const Value& item : value.array()) this->value(item);
                format_.endArray();
                break;
            case Type::object: object(value.object()); break;
        }
    }

    std::string text() const { return std::string(format_.view()); }

private:
    void object(const Object& object) {
        const auto& members = object.members();
        // Each object's member order takes a slice at the end of one shared buffer, so nested
        // objects need no allocation of their own.
        const std::size_t base = order_.size();
        for (const auto& m : members) order_.push_back(&m);
        if (sortKeys_) sortByKey(order_.data() + base, members.size());
        format_.beginObject();
        for (std::size_t i = 0; i < members.size(); ++i) {
            const Object::Member* member = order_[base + i];
            format_.key(member->first);
            value(member->second);
        }
        format_.endObject();
        order_.resize(base);
    }

    // Records have a handful of keys: insertion sort needs no buffer, where stable_sort
    // allocates one for every object. Both keep repeated keys in their order.
    static void sortByKey(const Object::Member** members, std::size_t count) {
        const auto byKey = [](const Object::Member* a, const Object::Member* b) { return a->first < b->first; };
        if (count > 32) {
            std::stable_sort(members, members + count, byKey);
            return;
        }
        for (std::size_t i = 1; i < count; ++i) {
            const Object::Member* member = members[i];
            std::size_t j = i;
            for (; j > 0 && byKey(member, members[j - 1]); --j) members[j] = members[j - 1];
            members[j] = member;
        }
    }

    TextFormatter format_;
    bool sortKeys_;
    std::vector<const Object::Member*> order_;
};

// Builds the document from writer events: the values of every open container wait in one
// shared stack and move into their container, sized exactly, when it closes.
class TreeBuilder {
public:
    void beginObject() { frames_.push_back({values_.size(), keys_.size()}); }
    void endObject() {
        const Frame frame = frames_.back();
        Object object;
        object.reserve(values_.size() - frame.firstValue);
        for (std::size_t i = frame.firstValue, k = frame.firstKey; i < values_.size(); ++i, ++k)
            object.add(std::move(keys_[k]), std::move(values_[i]));
        values_.resize(frame.firstValue);
        keys_.resize(frame.firstKey);
        frames_.pop_back();
        put(Value(std::move(object)));
    }
    void beginArray() { frames_.push_back({values_.size(), keys_.size()}); }
    void endArray() {
        const Frame frame = frames_.back();
        const auto first = values_.begin() + static_cast<std::ptrdiff_t>(frame.firstValue);
        Array array(std::make_move_iterator(first), std::make_move_iterator(values_.end()));
        values_.resize(frame.firstValue);
        frames_.pop_back();
        put(Value(std::move(array)));
    }
    void key(std::string_view key) { keys_.emplace_back(key); }
    void put(Value value) {
        if (frames_.empty()) root_ = std::move(value);
        else values_.push_back(std::move(value));
    }
    Value take() { return std::move(root_); }

private:
    struct Frame {
        std::size_t firstValue;
        std::size_t firstKey;
    };
    std::vector<Frame> frames_;
    std::vector<Value> values_;
    std::vector<std::string> keys_;
    Value root_;
};

}  // namespace

std::string write(const Value& value, const WriteOptions& options) {
    TreeWriter writer(options);
    writer.value(value);
    return writer.text();
}

struct Writer::State {
    std::optional<TextFormatter> text;
    std::optional<TreeBuilder> tree;
};

Writer::Writer(const WriteOptions& options) : state_(std::make_unique<State>()) { state_->text.emplace(options); }
Writer::Writer(Tree) : state_(std::make_unique<State>()) { state_->tree.emplace(); }
Writer::~Writer() = default;

// Each event goes to whichever of the two the writer was made with.
void Writer::beginObject() {
    if (state_->text) state_->text->beginObject();
    else state_->tree->beginObject();
}
void Writer::endObject() {
    if (state_->text) state_->text->endObject();
    else state_->tree->endObject();
}
void Writer::beginArray() {
    if (state_->text) state_->text->beginArray();
    else state_->tree->beginArray();
}
void Writer::endArray() {
    if (state_->text) state_->text->endArray();
    else state_->tree->endArray();
}
void Writer::key(std::string_view key) {
    if (state_->text) state_->text->key(key);
    else state_->tree->key(key);
}
void Writer::null() {
    if (state_->text) state_->text->null();
    else state_->tree->put(Value());
}
void Writer::value(bool b) {
    if (state_->text) state_->text->boolean(b);
    else state_->tree->put(Value(b));
}
void Writer::value(double d) {
    if (state_->text) state_->text->number(d);
    else state_->tree->put(Value(d));
}
void Writer::value(std::string_view s) {
    if (state_->text) state_->text->stringValue(s);
    else state_->tree->put(Value(s));
}
void Writer::signedInteger(std::int64_t i) {
    if (state_->text) state_->text->signedInteger(i);
    else state_->tree->put(Value(i));
}
void Writer::unsignedInteger(std::uint64_t u) {
    if (state_->text) state_->text->unsignedInteger(u);
    else state_->tree->put(Value(u));
}

std::string Writer::text() const { return std::string(view()); }
std::string_view Writer::view() const { return state_->text ? state_->text->view() : std::string_view(); }
Value Writer::take() { return state_->tree ? state_->tree->take() : Value(); }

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
