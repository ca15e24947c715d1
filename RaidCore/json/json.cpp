#include "json/json.hpp"
#include "json/json_fields.hpp"
#include "json/json_lists.hpp"

#include <simdjson.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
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
// a walk over the tape adds the rules it does not know: duplicate keys, our depth limit, and
// integer literals beyond 64 bits. The tape is simdjson's documented document form: one
// 64-bit word per value (a type letter in the top byte; numbers take a second word; a
// container's first word holds the index just past its end, and its count) and a buffer of
// unescaped strings, each after its 32-bit length.
//
// One parser and one padded input buffer per thread: their buffers grow to the largest
// document read on that thread and are reused, so a large capture does not pay for fresh
// pages on every read. A document still being read holds them; a text parsed meanwhile on the
// same thread gets a parser of its own.
struct ThreadParser {
    simdjson::dom::parser parser;
    std::unique_ptr<char[]> input;
    std::size_t inputCapacity = 0;
    bool inUse = false;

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

class ParserLease {
public:
    ParserLease() {
        thread_local ThreadParser shared;
        if (shared.inUse) {
            own_ = std::make_unique<ThreadParser>();
            parser_ = own_.get();
        } else {
            parser_ = &shared;
        }
        parser_->inUse = true;
    }
    ~ParserLease() { parser_->inUse = false; }
    ParserLease(const ParserLease&) = delete;
    ParserLease& operator=(const ParserLease&) = delete;

    ThreadParser& operator*() const { return *parser_; }
    ThreadParser* operator->() const { return parser_; }

private:
    std::unique_ptr<ThreadParser> own_;
    ThreadParser* parser_;
};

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

// The index just past the string whose opening quote is at `i`.
std::size_t afterString(std::string_view text, std::size_t i) {
    for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    return i + 1;
}

// Whether the text holds more than `limit` values, counted without parsing it: simdjson's
// structural index and tape take up to about ten times the text's size, and the tree many
// times more. Besides the top level, each value is an item of a container, and follows its
// opening bracket (the first item, unless the container is empty) or a comma.
//
// The text is read 64 bytes at a time as masks of one bit per byte, the way simdjson finds its
// structure, so that a good text costs a small part of its parse. Escapes are resolved on the
// masks wherever they lie, where reading byte by byte resolves them only inside strings: the two
// readings agree unless a backslash stands outside a string, which no valid text holds, and such
// a block is read again byte by byte so that every text counts as it would byte by byte.
class ValueCounter {
public:
    explicit ValueCounter(std::size_t limit) : limit_(limit) {}

    bool holdsMore(std::string_view text) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
        if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("pclmul")) return holdsMoreWide(text);
#endif
        return count<classifyBytes, prefixXorShifts>(text);
    }

private:
    static constexpr std::size_t kBlock = 64;

    // One bit per byte of a block, the first byte in the lowest bit.
    struct Classes {
        std::uint64_t quote = 0, backslash = 0, comma = 0, opener = 0, closer = 0, space = 0;
    };

    template <Classes (*classify)(const char*), std::uint64_t (*prefixXor)(std::uint64_t)>
    [[gnu::always_inline]] inline bool count(std::string_view text) {
        const char* at = text.data();
        const char* const end = at + text.size();
        for (; end - at >= static_cast<std::ptrdiff_t>(kBlock); at += kBlock) {
            block<prefixXor>(classify(at), at);
            // An opener still waiting for its first item may yet be empty; every other count is final.
            if (values_ - afterOpener_ > limit_) return true;
        }
        if (at != end) {
            // The rest, with spaces after it: they hold no value and end no empty container. The
            // portable reading takes it on every machine, so that it is exercised wherever tests run.
            std::array<char, kBlock> last;
            last.fill(' ');
            std::memcpy(last.data(), at, static_cast<std::size_t>(end - at));
            block<prefixXorShifts>(classifyBytes(last.data()), last.data());
        }
        return values_ > limit_;
    }

    static Classes classifyBytes(const char* bytes) {
        Classes c;
        for (std::size_t i = 0; i < kBlock; ++i) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            switch (bytes[i]) {
                case '"': c.quote |= bit; break;
                case '\\': c.backslash |= bit; break;
                case ',': c.comma |= bit; break;
                case '[':
                case '{': c.opener |= bit; break;
                case ']':
                case '}': c.closer |= bit; break;
                case ' ':
                case '\t':
                case '\r':
                case '\n': c.space |= bit; break;
                default: break;
            }
        }
        return c;
    }

    // Each bit the parity of the set bits at and below it: 1 from an opening quote up to, not
    // including, its closing quote.
    static std::uint64_t prefixXorShifts(std::uint64_t bits) {
        for (int shift = 1; shift < 64; shift *= 2) bits ^= bits << shift;
        return bits;
    }

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    [[gnu::target("avx2,pclmul")]] bool holdsMoreWide(std::string_view text) {
        return count<classifyWide, prefixXorWide>(text);
    }

    [[gnu::target("avx2,pclmul")]] static std::uint64_t bits(__m256i matches, int half) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(matches))) << (32 * half);
    }

    [[gnu::target("avx2,pclmul")]] static Classes classifyWide(const char* bytes) {
        Classes c;
        // The space characters by their low four bits; every other byte differs from its entry.
        const __m256i spaces = _mm256_setr_epi8(' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', 0, 0, '\r', 0, 0,  //
                                                ' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', 0, 0, '\r', 0, 0);
        for (int half = 0; half < 2; ++half) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * half));
            // '[' and '{' differ only in the 0x20 bit, as do ']' and '}'.
            const __m256i folded = _mm256_or_si256(v, _mm256_set1_epi8(0x20));
            c.quote |= bits(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('"')), half);
            c.backslash |= bits(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\\')), half);
            c.comma |= bits(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(',')), half);
            c.opener |= bits(_mm256_cmpeq_epi8(folded, _mm256_set1_epi8('{')), half);
            c.closer |= bits(_mm256_cmpeq_epi8(folded, _mm256_set1_epi8('}')), half);
            c.space |= bits(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(spaces, v), v), half);
        }
        return c;
    }

    [[gnu::target("avx2,pclmul")]] static std::uint64_t prefixXorWide(std::uint64_t bits) {
        const __m128i product = _mm_clmulepi64_si128(_mm_set_epi64x(0, static_cast<long long>(bits)), _mm_set1_epi8(-1), 0);
        return static_cast<std::uint64_t>(_mm_cvtsi128_si64(product));
    }
#endif

    template <std::uint64_t (*prefixXor)(std::uint64_t)>
    [[gnu::always_inline]] inline void block(const Classes& c, const char* bytes) {
        // The bytes escaped by a backslash: a run of backslashes escapes every second byte from
        // its start and the byte after it when the run is odd (simdjson's method).
        std::uint64_t escapedBytes = 0;
        bool escapesNext = false;
        if (c.backslash | escaped_) {
            constexpr std::uint64_t kEven = 0x5555555555555555ull;
            const std::uint64_t backslash = c.backslash & ~escaped_;
            const std::uint64_t followsEscape = backslash << 1 | escaped_;
            const std::uint64_t oddStarts = backslash & ~kEven & ~followsEscape;
            std::uint64_t evenRuns;
            escapesNext = __builtin_add_overflow(oddStarts, backslash, &evenRuns);
            escapedBytes = (kEven ^ (evenRuns << 1)) & followsEscape;
        }
        const std::uint64_t inString = prefixXor(c.quote & ~escapedBytes) ^ inString_;
        if (c.backslash & ~inString) {
            blockBytes(bytes);
            return;
        }
        const std::uint64_t openers = c.opener & ~inString;
        // A carry started just past each opener runs through the spaces after it and stops on
        // the next byte that is not a space: the container is empty when that byte closes one.
        const std::uint64_t starts = openers << 1 | afterOpener_;
        std::uint64_t reached;
        const bool spacesRunOn = __builtin_add_overflow(c.space, starts, &reached);
        const std::uint64_t empty = reached & ~c.space & c.closer;

        values_ += static_cast<std::size_t>(std::popcount(c.comma & ~inString) + std::popcount(openers));
        values_ -= static_cast<std::size_t>(std::popcount(empty));
        escaped_ = escapesNext ? 1 : 0;
        inString_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(inString) >> 63);
        afterOpener_ = (spacesRunOn || (openers >> 63) != 0) ? 1 : 0;
    }

    // The same count, byte by byte, where escapes count only inside strings.
    void blockBytes(const char* bytes) {
        bool inString = inString_ != 0;
        bool escaped = escaped_ != 0;
        bool afterOpener = afterOpener_ != 0;
        for (std::size_t i = 0; i < kBlock; ++i) {
            const char ch = bytes[i];
            if (inString) {
                if (escaped) escaped = false;
                else if (ch == '\\') escaped = true;
                else if (ch == '"') inString = false;
                continue;
            }
            if (afterOpener) {
                if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') continue;
                afterOpener = false;
                if (ch == ']' || ch == '}') {
                    --values_;
                    continue;
                }
            }
            if (ch == '"') {
                inString = true;
            } else if (ch == ',') {
                ++values_;
            } else if (ch == '[' || ch == '{') {
                ++values_;
                afterOpener = true;
            }
        }
        inString_ = inString ? ~std::uint64_t{0} : 0;
        escaped_ = escaped ? 1 : 0;
        afterOpener_ = afterOpener ? 1 : 0;
    }

    std::size_t limit_;
    // Counted with each opener at once, taken back when its container turns out empty.
    std::size_t values_ = 1;
    // Carried from one block to the next: all ones inside a string, and 1 when the next block's
    // first byte is escaped, or follows an opener and only spaces.
    std::uint64_t inString_ = 0;
    std::uint64_t escaped_ = 0;
    std::uint64_t afterOpener_ = 0;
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
            i = afterString(text, i);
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


constexpr std::uint64_t kPayloadMask = 0x00FFFFFFFFFFFFFFull;
constexpr std::uint32_t kCountSaturated = 0xFFFFFF;

char kindAt(const std::uint64_t* words, std::size_t i) { return static_cast<char>(words[i] >> 56); }

// The index of the word after the value at `i`.
[[gnu::always_inline]] inline std::size_t after(const std::uint64_t* words, std::size_t i) {
    switch (kindAt(words, i)) {
        case '{':
        case '[': return static_cast<std::uint32_t>(words[i]);
        case 'l':
        case 'u':
        case 'd': return i + 2;
        default: return i + 1;
    }
}

std::string_view stringAt(const detail::Tape& tape, std::size_t i) {
    const std::uint8_t* at = tape.strings + (tape.words[i] & kPayloadMask);
    std::uint32_t length;
    std::memcpy(&length, at, sizeof length);
    return {reinterpret_cast<const char*>(at + sizeof length), length};
}

std::size_t countAt(const std::uint64_t* words, std::size_t i) {
    const auto count = static_cast<std::uint32_t>((words[i] >> 32) & kCountSaturated);
    if (count < kCountSaturated) return count;
    // A member is its key's word and its value.
    const std::size_t step = kindAt(words, i) == '{' ? 1 : 0;
    const std::size_t end = static_cast<std::uint32_t>(words[i]) - 1;
    std::size_t n = 0;
    for (std::size_t j = i + 1; j < end; j = after(words, j + step)) ++n;
    return n;
}

// The rules simdjson does not know, over the whole tape in document order: each container's
// depth when it opens, each object's keys once its members have been looked at. Nothing is
// allocated for records of up to 32 keys.
class TapeRules {
public:
    TapeRules(const detail::Tape& tape, const ParseLimits& limits) : tape_(tape), limits_(limits) {}

    void check() {
        const char kind = kindAt(tape_.words, 1);
        if (kind == '{' || kind == '[') container(1, 0);
    }

private:
    void container(std::size_t at, std::size_t depth) {
        if (depth >= limits_.maxDepth) tooDeep(limits_);
        const std::uint64_t* words = tape_.words;
        const std::size_t end = static_cast<std::uint32_t>(words[at]) - 1;
        if (kindAt(words, at) == '[') {
            for (std::size_t i = at + 1; i < end; i = after(words, i)) nested(i, depth);
            return;
        }
        // A record's keys are checked once its members have been: each marks one of 64 bits, and
        // only a key whose bit is taken is compared with the earlier ones. Larger objects are
        // sorted.
        std::uint64_t heads[kSmall];   // left unset past count: no work for the unused places
        std::size_t keyAt[kSmall];
        std::size_t count = 0;
        const std::size_t firstLarge = large_.size();
        for (std::size_t i = at + 1; i < end; i = after(words, i + 1)) {
            nested(i + 1, depth);
            if (count < kSmall) {
                heads[count] = headOf(i);
                keyAt[count] = i;
            } else {
                if (count == kSmall)
                    for (std::size_t j = 0; j < kSmall; ++j) large_.push_back(stringAt(tape_, keyAt[j]));
                large_.push_back(stringAt(tape_, i));
            }
            ++count;
        }
        if (count > kSmall) {
            checkLarge(firstLarge);
            return;
        }
        std::uint64_t seen = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint64_t bit = std::uint64_t{1} << ((heads[k] * 0x9E3779B97F4A7C15ull) >> 58);
            if (seen & bit) {
                for (std::size_t j = 0; j < k; ++j)
                    if (heads[j] == heads[k] && stringAt(tape_, keyAt[j]) == stringAt(tape_, keyAt[k]))
                        repeated(stringAt(tape_, keyAt[k]));
            }
            seen |= bit;
        }
    }

    void nested(std::size_t i, std::size_t depth) {
        const char kind = kindAt(tape_.words, i);
        if (kind == '{' || kind == '[') container(i, depth + 1);
    }

    // A key's length and first bytes in one word: most keys of a record differ there. The
    // string buffer has padding past its last string, so eight bytes can always be read.
    std::uint64_t headOf(std::size_t i) const {
        const std::uint8_t* at = tape_.strings + (tape_.words[i] & kPayloadMask);
        std::uint32_t length;
        std::memcpy(&length, at, sizeof length);
        std::uint64_t bytes;
        std::memcpy(&bytes, at + sizeof length, sizeof bytes);
        if (length < 8) bytes &= (std::uint64_t{1} << (8 * length)) - 1;
        return bytes ^ (static_cast<std::uint64_t>(length) << 58);
    }
    static constexpr std::size_t kSmall = 32;

    void checkLarge(std::size_t first) {
        const auto begin = large_.begin() + static_cast<std::ptrdiff_t>(first);
        std::sort(begin, large_.end());
        const auto it = std::adjacent_find(begin, large_.end());
        if (it != large_.end()) repeated(*it);
        large_.resize(first);
    }

    [[noreturn]] static void repeated(std::string_view key) {
        throw DecodeError("The JSON object has the key \"" + std::string(key) + "\" more than once.");
    }

    const detail::Tape& tape_;
    const ParseLimits& limits_;
    std::vector<std::string_view> large_;   // the keys of open large objects, each object's at the end
};

// Builds our document from a tape that has passed the rules.
class TreeReader {
public:
    explicit TreeReader(const OversizedIntegers* oversized) : oversized_(oversized) {}

    Value read(simdjson::dom::element element) {
        using Kind = simdjson::dom::element_type;
        switch (element.type()) {
            case Kind::OBJECT: return object(element.get_object().value_unsafe());
            case Kind::ARRAY: return array(element.get_array().value_unsafe());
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
    Value object(simdjson::dom::object source) {
        Object object;
        object.reserve(source.size());
        for (const auto member : source) object.add(std::string(member.key), read(member.value));
        return Value(std::move(object));
    }

    Value array(simdjson::dom::array source) {
        Array array;
        array.reserve(source.size());
        for (const auto item : source) array.push_back(read(item));
        return Value(std::move(array));
    }

    Value number(Value value) {
        if (!oversized_) return value;
        const auto& numbers = oversized_->numbers;
        const std::size_t ordinal = ordinal_++;
        if (next_ < numbers.size() && numbers[next_].first == ordinal) return Value::oversizedInteger(numbers[next_++].second);
        return value;
    }

    const OversizedIntegers* oversized_;
    std::size_t ordinal_ = 0;
    std::size_t next_ = 0;
};

[[noreturn]] void unreadable(simdjson::error_code error, const ParseLimits& limits) {
    if (error == simdjson::DEPTH_ERROR) tooDeep(limits);
    throw DecodeError(std::string("The JSON text could not be read: ") + simdjson::error_message(error));
}

detail::Tape tapeOf(const simdjson::dom::parser& parser) {
    return {parser.doc.tape.get(), parser.doc.string_buf.get()};
}

// Reads the text into the parser's tape and applies every rule. Gives the integers beyond
// 64 bits that the tape holds as 0, when the text has any.
std::optional<OversizedIntegers> read(ThreadParser& thread, std::string_view text, const ParseLimits& limits,
                                      simdjson::dom::element& root) {
    // A byte order mark may open the text; it is not part of the document.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (limits.maxValues != std::numeric_limits<std::size_t>::max() && holdsMoreValues(text, limits.maxValues))
        throw DecodeError("The JSON text holds more than " + std::to_string(limits.maxValues) + " values.");
    // Room past the limit, so that the rules report a text just too deep themselves.
    const std::size_t depth = limits.maxDepth + 2;
    if (thread.parser.max_depth() != depth || thread.parser.capacity() < text.size()) {
        const auto error = thread.parser.allocate(std::max(text.size(), thread.parser.capacity()), depth);
        if (error) unreadable(error, limits);
    }
    auto error = thread.parser.parse(thread.padded(text), text.size(), false).get(root);
    std::optional<OversizedIntegers> oversized;
    if (error) {
        if (error != simdjson::NUMBER_ERROR) unreadable(error, limits);
        oversized = replaceOversizedIntegers(text);
        if (!oversized) unreadable(error, limits);
        if (thread.parser.capacity() < oversized->text.size()) {
            if (const auto again = thread.parser.allocate(oversized->text.size(), depth)) unreadable(again, limits);
        }
        error = thread.parser.parse(thread.padded(oversized->text), oversized->text.size(), false).get(root);
        if (error) unreadable(error, limits);
    }
    TapeRules(tapeOf(thread.parser), limits).check();
    return oversized;
}

}  // namespace

bool holdsMoreValues(std::string_view text, std::size_t limit) { return ValueCounter(limit).holdsMore(text); }

bool forEachArrayItem(std::string_view text, const std::function<bool(std::string_view)>& item) {
    constexpr std::string_view kSpace = " \t\r\n";
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::size_t start = text.find_first_not_of(kSpace);
    if (start == std::string_view::npos || text[start] != '[') return false;
    const char* at = text.data() + start + 1;
    const char* itemStart = at;
    const char* const end = text.data() + text.size();
    // Items end at the commas and the bracket of the array's own level; what lies between is
    // left to the item's parser, so a text whose brackets or commas are out of place fails there.
    std::size_t depth = 1;
    bool first = true;
    while (at < end) {
        switch (*at++) {
        case '"':
            // To the closing quote: one after an even run of backslashes.
            for (;;) {
                const auto* quote = static_cast<const char*>(std::memchr(at, '"', static_cast<std::size_t>(end - at)));
                if (!quote) return false;
                const char* escapes = quote;
                while (escapes > at && escapes[-1] == '\\') --escapes;
                at = quote + 1;
                if ((quote - escapes) % 2 == 0) break;
            }
            break;
        case '[':
        case '{':
            ++depth;
            break;
        case ']':
        case '}':
            if (--depth == 0) {
                if (at[-1] != ']') return false;
                const std::string_view last(itemStart, static_cast<std::size_t>(at - 1 - itemStart));
                // "[ ]" holds no item; "[1, ]" ends in an empty one, for its parser to refuse.
                if (!(first && last.find_first_not_of(kSpace) == std::string_view::npos) && !item(last)) return false;
                return std::string_view(at, static_cast<std::size_t>(end - at)).find_first_not_of(kSpace) ==
                       std::string_view::npos;
            }
            break;
        case ',':
            if (depth == 1) {
                if (!item(std::string_view(itemStart, static_cast<std::size_t>(at - 1 - itemStart)))) return false;
                itemStart = at;
                first = false;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

bool holdsMoreItems(std::string_view text, std::size_t limit) {
    std::size_t items = 0;
    forEachArrayItem(text, [&](std::string_view) { return ++items <= limit; });
    return items > limit;
}

Value parse(std::string_view text, const ParseLimits& limits) {
    ParserLease thread;
    simdjson::dom::element root;
    const auto oversized = read(*thread, text, limits, root);
    return TreeReader(oversized ? &*oversized : nullptr).read(root);
}

// --- reading in place -------------------------------------------------------------

struct Document::State {
    ParserLease parser;
    detail::Tape tape;
    std::optional<Value> tree;   // a text with integers beyond 64 bits is read as a tree
};

Document::Document(std::string_view text, const ParseLimits& limits) : state_(std::make_unique<State>()) {
    simdjson::dom::element root;
    if (const auto oversized = read(*state_->parser, text, limits, root)) state_->tree = TreeReader(&*oversized).read(root);
    else state_->tape = tapeOf(state_->parser->parser);
}

Document::~Document() = default;

namespace detail {

struct ViewAccess {
    static ValueView value(const Tape* tape, std::size_t at) { return ValueView(tape, at); }
    static ObjectView object(const Tape* tape, std::size_t at) { return ObjectView(tape, at); }
    static ArrayView array(const Tape* tape, std::size_t at) { return ArrayView(tape, at); }
    static const Value* tree(ValueView v) { return v.value_; }
    static const Tape* tape(ValueView v) { return v.tape_; }
    static std::size_t at(ValueView v) { return v.index_; }
    static const Object* tree(const ObjectView& o) { return o.object_; }
    static const Tape* tape(const ObjectView& o) { return o.tape_; }
    static std::size_t at(const ObjectView& o) { return o.index_; }
    static const Array* tree(const ArrayView& a) { return a.array_; }
    static const Tape* tape(const ArrayView& a) { return a.tape_; }
    static std::size_t at(const ArrayView& a) { return a.index_; }
    template <class Iterator, class Container>
    static Iterator iterator(const Container* tree, const Tape* tape, std::size_t at) {
        Iterator it;
        if constexpr (std::is_same_v<Iterator, ObjectView::iterator>) it.object_ = tree;
        else it.array_ = tree;
        it.tape_ = tape;
        it.at_ = at;
        return it;
    }
    static const Object* tree(const ObjectView::iterator& i) { return i.object_; }
    static const Array* tree(const ArrayView::iterator& i) { return i.array_; }
    template <class Iterator>
    static const Tape* tape(const Iterator& i) { return i.tape_; }
    template <class Iterator>
    static std::size_t& at(Iterator& i) { return i.at_; }
    template <class Iterator>
    static std::size_t at(const Iterator& i) { return i.at_; }
};

}  // namespace detail

using detail::ViewAccess;

ValueView Document::root() const {
    if (state_->tree) return ValueView(*state_->tree);
    return ViewAccess::value(&state_->tape, 1);
}

Type ValueView::type() const {
    if (value_) return value_->type();
    switch (kindAt(tape_->words, index_)) {
        case '{': return Type::object;
        case '[': return Type::array;
        case '"': return Type::string;
        case 'l': return Type::integer;
        case 'u': return tape_->words[index_ + 1] <= static_cast<std::uint64_t>(INT64_MAX) ? Type::integer : Type::number;
        case 'd': return Type::number;
        case 't':
        case 'f': return Type::boolean;
        default: return Type::null;
    }
}

bool ValueView::isNull() const { return value_ ? value_->isNull() : kindAt(tape_->words, index_) == 'n'; }

namespace {

// Whether `size` bytes at `a` and at `b` are equal, reading only those bytes: keys are short,
// so words are compared, the last overlapping the one before.
[[gnu::always_inline]] inline bool sameBytes(const char* a, const char* b, std::size_t size) {
    const auto word = [](const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    const auto half = [](const char* p) {
        std::uint32_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    if (size >= 8) {
        for (std::size_t i = 0; i + 8 < size; i += 8)
            if (word(a + i) != word(b + i)) return false;
        return word(a + size - 8) == word(b + size - 8);
    }
    if (size >= 4) return half(a) == half(b) && half(a + size - 4) == half(b + size - 4);
    for (std::size_t i = 0; i < size; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

std::optional<ValueView> ObjectView::find(std::string_view key) const {
    if (object_) {
        if (const Value* v = object_->find(key)) return ValueView(*v);
        return std::nullopt;
    }
    const std::uint64_t* words = tape_->words;
    const std::size_t first = index_ + 1;
    const std::size_t end = static_cast<std::uint32_t>(words[index_]) - 1;
    const std::size_t start = next_ > first && next_ < end ? next_ : first;
    const auto scan = [&](std::size_t from, std::size_t to) -> std::optional<ValueView> {
        for (std::size_t i = from; i < to; i = after(words, i + 1)) {
            const std::uint8_t* at = tape_->strings + (words[i] & kPayloadMask);
            std::uint32_t length;
            std::memcpy(&length, at, sizeof length);
            if (length == key.size() && sameBytes(reinterpret_cast<const char*>(at + sizeof length), key.data(), length)) {
                next_ = after(words, i + 1);
                return ViewAccess::value(tape_, i + 1);
            }
        }
        return std::nullopt;
    };
    // From where the last lookup ended, then from the first member: decoders mostly ask in order.
    if (auto found = scan(start, end)) return found;
    return scan(first, start);
}


void detail::findFields(const ObjectView& object, const std::string_view* keys, std::size_t count,
                        std::optional<ValueView>* found) {
    if (const Object* tree = ViewAccess::tree(object)) {
        for (std::size_t k = 0; k < count; ++k)
            if (const Value* value = tree->find(keys[k])) found[k] = ValueView(*value);
        return;
    }
    const Tape* tape = ViewAccess::tape(object);
    const std::uint64_t* words = tape->words;
    const std::size_t at = ViewAccess::at(object);
    const std::size_t end = static_cast<std::uint32_t>(words[at]) - 1;
    std::size_t next = 0;   // writers put the members in the table's order: that key is tried first
    for (std::size_t i = at + 1; i < end; i = after(words, i + 1)) {
        const std::uint8_t* text = tape->strings + (words[i] & kPayloadMask);
        std::uint32_t length;
        std::memcpy(&length, text, sizeof length);
        const char* key = reinterpret_cast<const char*>(text + sizeof length);
        const auto matches = [&](std::size_t k) { return keys[k].size() == length && sameBytes(keys[k].data(), key, length); };
        std::size_t k = next;
        if (k >= count || !matches(k)) {
            // Out of order, or a key the record does not know (ignored).
            for (k = 0; k < count && !matches(k); ++k) {
            }
            if (k == count) continue;
        }
        found[k] = ViewAccess::value(tape, i + 1);
        next = k + 1;
    }
}

std::size_t ObjectView::size() const { return object_ ? object_->size() : countAt(tape_->words, index_); }

ObjectView::iterator ObjectView::begin() const {
    return ViewAccess::iterator<iterator>(object_, tape_, object_ ? 0 : index_ + 1);
}

ObjectView::iterator ObjectView::end() const {
    return ViewAccess::iterator<iterator>(object_, tape_,
                                          object_ ? object_->size() : static_cast<std::uint32_t>(tape_->words[index_]) - 1);
}

std::pair<std::string_view, ValueView> ObjectView::iterator::operator*() const {
    if (object_) {
        const auto& member = object_->members()[at_];
        return {member.first, ValueView(member.second)};
    }
    return {stringAt(*tape_, at_), ViewAccess::value(tape_, at_ + 1)};
}

ObjectView::iterator& ObjectView::iterator::operator++() {
    at_ = object_ ? at_ + 1 : after(tape_->words, at_ + 1);
    return *this;
}

std::size_t ArrayView::size() const { return array_ ? array_->size() : countAt(tape_->words, index_); }

ArrayView::iterator ArrayView::begin() const {
    return ViewAccess::iterator<iterator>(array_, tape_, array_ ? 0 : index_ + 1);
}

ArrayView::iterator ArrayView::end() const {
    return ViewAccess::iterator<iterator>(array_, tape_,
                                          array_ ? array_->size() : static_cast<std::uint32_t>(tape_->words[index_]) - 1);
}

ValueView ArrayView::iterator::operator*() const {
    if (array_) return ValueView((*array_)[at_]);
    return ViewAccess::value(tape_, at_);
}

ArrayView::iterator& ArrayView::iterator::operator++() {
    at_ = array_ ? at_ + 1 : after(tape_->words, at_);
    return *this;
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
        data_ = buffer_->data.get();
        capacity_ = buffer_->capacity;
    }
    ~Sink() { buffer_->inUse = false; }
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    void put(char c) { *tail(1) = c, ++length_; }
    void put(const char* data, std::size_t size) {
        copySmall(tail(size), data, size);
        length_ += size;
    }
    void put(std::string_view text) { put(text.data(), text.size()); }

    // Room for `more` bytes past the end, which the caller fills and then passes by advance.
    char* tail(std::size_t more) {
        if (capacity_ - length_ < more) grow(more);
        return data_ + length_;
    }
    void advance(std::size_t size) { length_ += size; }
    void truncate(std::size_t size) { length_ = size; }
    std::size_t size() const { return length_; }
    char* at(std::size_t offset) { return data_ + offset; }
    std::string_view view() const { return std::string_view(data_, length_); }

    // Most writes are a few bytes: copied by fixed-size moves rather than a call.
    [[gnu::always_inline]] static void copySmall(char* to, const char* from, std::size_t size) {
        if (size >= 8 && size <= 16) {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        } else if (size >= 4 && size < 8) {
            std::memcpy(to, from, 4);
            std::memcpy(to + size - 4, from + size - 4, 4);
        } else if (size > 0 && size < 4) {
            to[0] = from[0];
            to[size / 2] = from[size / 2];
            to[size - 1] = from[size - 1];
        } else if (size > 16) {
            std::memcpy(to, from, size);
        }
    }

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

    [[gnu::noinline]] void grow(std::size_t more) {
        const std::size_t capacity = std::max({buffer_->capacity * 2, length_ + more, std::size_t{4096}});
        std::unique_ptr<char[]> data(new char[capacity]);
        if (length_) std::memcpy(data.get(), data_, length_);
        buffer_->data = std::move(data);
        buffer_->capacity = capacity;
        data_ = buffer_->data.get();
        capacity_ = capacity;
    }

    Buffer own_;
    Buffer* buffer_;
    // The buffer's own fields, kept here so that each write reads them without going through it.
    char* data_ = nullptr;
    std::size_t capacity_ = 0;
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

    // `inKeyOrder`: the members will come in key order, so sorted output needs no sorting.
    void beginObject(bool inKeyOrder = false) {
        beforeValue();
        out_.put('{');
        open_.push_back({true, options_.sortKeys && !inKeyOrder, 0, members_.size()});
#ifndef NDEBUG
        lastKeys_.emplace_back();
#endif
    }
    void endObject() {
        const Open container = open_.back();
#ifndef NDEBUG
        lastKeys_.pop_back();
#endif
        if (container.sorted && container.count > 0) {
            if (container.count > 1) sortMembers(container.firstMember);
            keys_.resize(members_[container.firstMember].keyOffset);
        }
        members_.resize(container.firstMember);
        close(container, '}');
    }
    void beginArray() {
        beforeValue();
        out_.put('[');
        open_.push_back({false, false, 0, members_.size()});
    }
    void endArray() { close(open_.back(), ']'); }

    void key(std::string_view key) {
        Open& container = open_.back();
        separate(container);
        if (container.sorted) {
            members_.push_back({out_.size(), 0, keys_.size(), key.size()});
            keys_.append(key);
        }
        checkKeyOrder(container, key);
        string(key);
        out_.put(options_.pretty ? std::string_view(" : ") : std::string_view(":"));
        afterKey_ = true;
    }

    // A key table's key, written in one move where the output is compact and needs no sorting.
    void key(std::string_view key, const PreparedKey& prepared) {
        Open& container = open_.back();
        if (container.sorted || options_.pretty || prepared.length == 0) {
            this->key(key);
            return;
        }
        const std::size_t comma = container.count++ == 0 ? 0 : 1;
        checkKeyOrder(container, key);
        char* to = out_.tail(1 + sizeof prepared.text);
        *to = ',';
        std::memcpy(to + comma, prepared.text.data(), sizeof prepared.text);
        out_.advance(comma + prepared.length);
        afterKey_ = true;
    }

    void null() { scalar("null"); }
    void boolean(bool b) { scalar(b ? std::string_view("true") : std::string_view("false")); }
    void signedInteger(std::int64_t i) {
        beforeValue();
        char* to = out_.tail(24);
        out_.advance(static_cast<std::size_t>(std::to_chars(to, to + 24, i).ptr - to));
    }
    void unsignedInteger(std::uint64_t u) {
        beforeValue();
        char* to = out_.tail(24);
        out_.advance(static_cast<std::size_t>(std::to_chars(to, to + 24, u).ptr - to));
    }
    void number(double d) {
        if (!std::isfinite(d)) throw EncodeError("A number to be written as JSON is not finite.");
        // "-0" would read back as the integer 0, so a value that went through the reader once
        // would be written differently from before; both zeros compare equal, so write one form.
        if (d == 0) d = 0;
        // Whole numbers below 2^53 are written as their digits, which is also their shortest
        // form; stat lines and amounts are mostly such numbers.
        if (std::fabs(d) < 9007199254740992.0 && d == std::trunc(d)) {
            signedInteger(static_cast<std::int64_t>(d));
            return;
        }
        char buffer[40];
        scalar(std::string_view(buffer, formatShortestDouble(d, buffer)));
    }
    void stringValue(std::string_view s) {
        beforeValue();
        string(s);
    }

    std::string_view view() const { return out_.view(); }
    // Text laid out so far can be handed on only while no open object waits to sort it.
    void clear() {
        if (!members_.empty()) throw std::logic_error("an open object still sorts its members");
        out_.truncate(0);
    }

private:
    struct Open {
        bool object;
        bool sorted;   // an object whose members this formatter puts in key order when it closes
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

    // A writer that promised key order must keep it, or sorted output would not be sorted.
    void checkKeyOrder([[maybe_unused]] const Open& container, [[maybe_unused]] std::string_view key) {
#ifndef NDEBUG
        if (options_.sortKeys && !container.sorted) {
            assert(container.count == 1 || lastKeys_.back() < key);   // counted already
            lastKeys_.back() = key;
        }
#endif
    }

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
            if (container.sorted) members_.back().end = out_.size();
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
        // Most texts need no escape: they are checked eight bytes at a time where they lie and
        // copied at once. Only a text that may need an escape is written byte by byte.
        if (!mayNeedEscape(s)) {
            char* to = out_.tail(s.size() + 2);
            to[0] = '"';
            Sink::copySmall(to + 1, s.data(), s.size());
            to[s.size() + 1] = '"';
            out_.advance(s.size() + 2);
            return;
        }
        out_.put('"');
        // Copy runs of plain bytes at once; only the few bytes that need an escape stop the run.
        const char* run = s.data();
        const char* const end = s.data() + s.size();
        for (const char* p = run; p != end;) {
            if (end - p >= 8 && !mayNeedEscape(p)) {
                p += 8;
                continue;
            }
            const auto c = static_cast<unsigned char>(*p++);
            if (!kEscaped[c] || (c == '/' && !options_.escapeSlash)) continue;
            out_.put(run, static_cast<std::size_t>(p - 1 - run));
            run = p;
            escape(c);
        }
        out_.put(run, static_cast<std::size_t>(end - run));
        out_.put('"');
    }

    // Whether any of eight bytes is a control character, a quote, a backslash or a slash; a
    // false alarm only sends the bytes through the table one by one.
    static bool mayNeedEscape(const char* p) {
        std::uint64_t x;
        std::memcpy(&x, p, sizeof x);
        return mayNeedEscape(x);
    }
    static bool mayNeedEscape(std::uint64_t x) {
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        constexpr std::uint64_t highs = 0x8080808080808080ull;
        const auto zeroByte = [&](std::uint64_t y) { return (y - ones) & ~y & highs; };
        return ((x - 0x20 * ones) & ~x & highs) | zeroByte(x ^ ('"' * ones)) | zeroByte(x ^ ('\\' * ones)) |
               zeroByte(x ^ ('/' * ones));
    }
    // The same over a whole text, reading only its own bytes: the last word overlaps the one
    // before it, and a text shorter than a word is read in smaller loads. The first byte in memory is
    // a word's lowest.
    static_assert(std::endian::native == std::endian::little);
    static bool mayNeedEscape(std::string_view s) {
        const char* p = s.data();
        const std::size_t size = s.size();
        if (size >= 8) {
            for (std::size_t i = 0; i + 8 < size; i += 8)
                if (mayNeedEscape(p + i)) return true;
            return mayNeedEscape(p + size - 8);
        }
        if (size == 0) return false;
        std::uint64_t x;
        if (size >= 4) {
            std::uint32_t low, high;
            std::memcpy(&low, p, 4);
            std::memcpy(&high, p + size - 4, 4);
            x = low | (static_cast<std::uint64_t>(high) << (8 * (size - 4)));
        } else {
            const auto byte = [p](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i); };
            x = byte(0) | byte(size / 2) | byte(size - 1);
        }
        const std::uint64_t kept = (std::uint64_t{1} << (8 * size)) - 1;   // the bytes of the text
        return mayNeedEscape((x & kept) | (0x6161616161616161ull & ~kept));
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
#ifndef NDEBUG
    std::vector<std::string> lastKeys_;
#endif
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
    bool sortKeys = false;
};

Writer::Writer(const WriteOptions& options) : state_(std::make_unique<State>()) {
    state_->text.emplace(options);
    state_->sortKeys = options.sortKeys;
}
Writer::Writer(Tree) : state_(std::make_unique<State>()) { state_->tree.emplace(); }
Writer::~Writer() = default;

// Each event goes to whichever of the two the writer was made with.
void Writer::beginObject() {
    if (state_->text) state_->text->beginObject();
    else state_->tree->beginObject();
}
void Writer::beginObjectInKeyOrder() {
    if (state_->text) state_->text->beginObject(true);
    else state_->tree->beginObject();
}
bool Writer::sortsKeys() const { return state_->text && state_->sortKeys; }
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
void Writer::key(std::string_view key, const PreparedKey& prepared) {
    if (state_->text) state_->text->key(key, prepared);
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

void Writer::value(const Value& document) {
    if (state_->tree) {
        state_->tree->put(document);
        return;
    }
    switch (document.type()) {
        case Type::null: null(); break;
        case Type::boolean: value(document.boolean()); break;
        case Type::integer: signedInteger(document.integer()); break;
        case Type::number:
            if (const auto u = document.unsignedInteger()) unsignedInteger(*u);
            else value(document.number());
            break;
        case Type::string: value(std::string_view(document.string())); break;
        case Type::array:
            beginArray();
            for (const Value& item : document.array()) value(item);
            endArray();
            break;
        case Type::object:
            beginObject();
            for (const auto& [name, member] : document.object().members()) {
                key(name);
                value(member);
            }
            endObject();
            break;
    }
}
void Writer::clearText() {
    if (state_->text) state_->text->clear();
}
std::string Writer::text() const { return std::string(view()); }
std::string_view Writer::view() const { return state_->text ? state_->text->view() : std::string_view(); }
Value Writer::take() { return state_->tree ? state_->tree->take() : Value(); }

// --- strict accessors -------------------------------------------------------------

namespace {

[[noreturn]] void wrongType(std::string_view what, const char* expected) {
    throw DecodeError("\"" + std::string(what) + "\" must be " + expected + ".");
}

[[noreturn]] void missing(std::string_view key) {
    throw DecodeError("The key \"" + std::string(key) + "\" is missing.");
}


// What a value reads as when a number is asked for, wherever it lies: one set of number rules
// for trees and tapes.
struct Number {
    enum Kind { none, integer, aboveSigned, real, oversized } kind = none;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0;
};

[[gnu::always_inline]] inline Number numberOf(ValueView view) {
    if (const Value* value = ViewAccess::tree(view)) {
        if (value->type() == Type::integer) return {Number::integer, value->integer()};
        if (value->isOversizedInteger()) return {Number::oversized, 0, 0, value->number()};
        if (value->type() != Type::number) return {};
        if (const auto u = value->unsignedInteger()) return {Number::aboveSigned, 0, *u};
        return {Number::real, 0, 0, value->number()};
    }
    const std::uint64_t* words = ViewAccess::tape(view)->words;
    const std::size_t at = ViewAccess::at(view);
    switch (kindAt(words, at)) {
        case 'l': return {Number::integer, static_cast<std::int64_t>(words[at + 1])};
        case 'u':
            if (words[at + 1] <= static_cast<std::uint64_t>(INT64_MAX))
                return {Number::integer, static_cast<std::int64_t>(words[at + 1])};
            return {Number::aboveSigned, 0, words[at + 1]};
        case 'd': {
            double d;
            std::memcpy(&d, &words[at + 1], sizeof d);
            return {Number::real, 0, 0, d};
        }
        default: return {};
    }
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

namespace {

// The view accessors' bodies, inlined into each accessor that reads a key: a field is read with
// one lookup and no calls between the layers.

[[gnu::always_inline]] inline ObjectView asObjectIn(ValueView view, std::string_view what) {
    if (const Value* value = ViewAccess::tree(view)) return asObject(*value, what);
    if (kindAt(ViewAccess::tape(view)->words, ViewAccess::at(view)) != '{') wrongType(what, "an object");
    return ViewAccess::object(ViewAccess::tape(view), ViewAccess::at(view));
}

[[gnu::always_inline]] inline ArrayView asArrayIn(ValueView view, std::string_view what) {
    if (const Value* value = ViewAccess::tree(view)) return asArray(*value, what);
    if (kindAt(ViewAccess::tape(view)->words, ViewAccess::at(view)) != '[') wrongType(what, "an array");
    return ViewAccess::array(ViewAccess::tape(view), ViewAccess::at(view));
}

[[gnu::always_inline]] inline std::string_view asStringIn(ValueView view, std::string_view what) {
    if (const Value* value = ViewAccess::tree(view)) return asString(*value, what);
    if (kindAt(ViewAccess::tape(view)->words, ViewAccess::at(view)) != '"') wrongType(what, "a string");
    return stringAt(*ViewAccess::tape(view), ViewAccess::at(view));
}

[[gnu::always_inline]] inline std::int64_t asInt64In(ValueView view, std::string_view what) {
    const Number n = numberOf(view);
    if (n.kind == Number::integer) return n.i;
    if (n.kind == Number::aboveSigned || n.kind == Number::oversized) wrongType(what, "an integer that fits 64 bits");
    wrongType(what, "an integer");
}

[[gnu::always_inline]] inline std::uint64_t asUInt64In(ValueView view, std::string_view what) {
    const Number n = numberOf(view);
    if (n.kind == Number::aboveSigned) return n.u;
    if (n.kind == Number::integer) {
        if (n.i < 0) wrongType(what, "an integer of at least 0");
        return static_cast<std::uint64_t>(n.i);
    }
    if (n.kind == Number::oversized) wrongType(what, "an integer that fits 64 bits");
    wrongType(what, "an integer");
}

[[gnu::always_inline]] inline double asDoubleIn(ValueView view, std::string_view what) {
    const Number n = numberOf(view);
    switch (n.kind) {
        case Number::integer: return static_cast<double>(n.i);
        case Number::aboveSigned: return static_cast<double>(n.u);
        case Number::real:
        case Number::oversized: return n.d;
        case Number::none: break;
    }
    wrongType(what, "a number");
}

[[gnu::always_inline]] inline bool asBoolIn(ValueView view, std::string_view what) {
    if (view.type() != Type::boolean) wrongType(what, "true or false");
    if (const Value* value = ViewAccess::tree(view)) return value->boolean();
    return kindAt(ViewAccess::tape(view)->words, ViewAccess::at(view)) == 't';
}

}  // namespace

std::int64_t asInt64(const Value& value, std::string_view what) { return asInt64In(value, what); }
std::uint64_t asUInt64(const Value& value, std::string_view what) { return asUInt64In(value, what); }
double asDouble(const Value& value, std::string_view what) { return asDoubleIn(value, what); }
bool asBool(const Value& value, std::string_view what) { return asBoolIn(value, what); }

ObjectView view::asObject(ValueView view, std::string_view what) { return asObjectIn(view, what); }
ArrayView view::asArray(ValueView view, std::string_view what) { return asArrayIn(view, what); }
std::string_view view::asString(ValueView view, std::string_view what) { return asStringIn(view, what); }
std::int64_t view::asInt64(ValueView view, std::string_view what) { return asInt64In(view, what); }
std::uint64_t view::asUInt64(ValueView view, std::string_view what) { return asUInt64In(view, what); }
double view::asDouble(ValueView view, std::string_view what) { return asDoubleIn(view, what); }
bool view::asBool(ValueView view, std::string_view what) { return asBoolIn(view, what); }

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

const Value& required(const Object& object, std::string_view key) {
    const Value* value = object.find(key);
    if (!value || value->isNull()) missing(key);
    return *value;
}

const Value* optional(const Object& object, std::string_view key) {
    const Value* value = object.find(key);
    return value && !value->isNull() ? value : nullptr;
}

namespace {

[[gnu::always_inline]] inline ValueView requiredIn(const ObjectView& object, std::string_view key) {
    const auto value = object.find(key);
    if (!value || value->isNull()) missing(key);
    return *value;
}

[[gnu::always_inline]] inline std::optional<ValueView> optionalIn(const ObjectView& object, std::string_view key) {
    auto value = object.find(key);
    if (value && value->isNull()) value.reset();
    return value;
}

// The optional accessors of both forms, written once over views.
template <class As>
auto optionalAs(const ObjectView& o, std::string_view key, As as) -> std::optional<decltype(as(std::declval<ValueView>(), key))> {
    const auto v = optionalIn(o, key);
    if (!v) return std::nullopt;
    return as(*v, key);
}

}  // namespace

ValueView view::required(const ObjectView& object, std::string_view key) { return requiredIn(object, key); }
std::optional<ValueView> view::optional(const ObjectView& object, std::string_view key) { return optionalIn(object, key); }

const Object& requiredObject(const Object& o, std::string_view key) { return asObject(required(o, key), key); }
const Array& requiredArray(const Object& o, std::string_view key) { return asArray(required(o, key), key); }
const std::string& requiredString(const Object& o, std::string_view key) { return asString(required(o, key), key); }
std::int64_t requiredInt64(const Object& o, std::string_view key) { return asInt64(required(o, key), key); }
std::uint64_t requiredUInt64(const Object& o, std::string_view key) { return asUInt64(required(o, key), key); }
double requiredDouble(const Object& o, std::string_view key) { return asDouble(required(o, key), key); }
bool requiredBool(const Object& o, std::string_view key) { return asBool(required(o, key), key); }

ObjectView view::requiredObject(const ObjectView& o, std::string_view key) { return asObjectIn(requiredIn(o, key), key); }
ArrayView view::requiredArray(const ObjectView& o, std::string_view key) { return asArrayIn(requiredIn(o, key), key); }
std::string_view view::requiredString(const ObjectView& o, std::string_view key) { return asStringIn(requiredIn(o, key), key); }
std::int64_t view::requiredInt64(const ObjectView& o, std::string_view key) { return asInt64In(requiredIn(o, key), key); }
std::uint64_t view::requiredUInt64(const ObjectView& o, std::string_view key) { return asUInt64In(requiredIn(o, key), key); }
double view::requiredDouble(const ObjectView& o, std::string_view key) { return asDoubleIn(requiredIn(o, key), key); }
bool view::requiredBool(const ObjectView& o, std::string_view key) { return asBoolIn(requiredIn(o, key), key); }

const Object* optionalObject(const Object& o, std::string_view key) {
    const Value* v = optional(o, key);
    return v ? &asObject(*v, key) : nullptr;
}

const Array* optionalArray(const Object& o, std::string_view key) {
    const Value* v = optional(o, key);
    return v ? &asArray(*v, key) : nullptr;
}

std::optional<ObjectView> view::optionalObject(const ObjectView& o, std::string_view key) {
    return optionalAs(o, key, [](ValueView v, std::string_view k) { return asObjectIn(v, k); });
}

std::optional<ArrayView> view::optionalArray(const ObjectView& o, std::string_view key) {
    return optionalAs(o, key, [](ValueView v, std::string_view k) { return asArrayIn(v, k); });
}

namespace {

constexpr auto kAsString = [](const auto& v, std::string_view k) { return std::string(asStringIn(v, k)); };
constexpr auto kAsInt64 = [](const auto& v, std::string_view k) { return asInt64In(v, k); };
constexpr auto kAsUInt64 = [](const auto& v, std::string_view k) { return asUInt64In(v, k); };
constexpr auto kAsDouble = [](const auto& v, std::string_view k) { return asDoubleIn(v, k); };
constexpr auto kAsBool = [](const auto& v, std::string_view k) { return asBoolIn(v, k); };

}  // namespace

std::optional<std::string> optionalString(const Object& o, std::string_view k) { return optionalAs(o, k, kAsString); }
std::optional<std::string> view::optionalString(const ObjectView& o, std::string_view k) { return optionalAs(o, k, kAsString); }
std::optional<std::int64_t> optionalInt64(const Object& o, std::string_view k) { return optionalAs(o, k, kAsInt64); }
std::optional<std::int64_t> view::optionalInt64(const ObjectView& o, std::string_view k) { return optionalAs(o, k, kAsInt64); }
std::optional<std::uint64_t> optionalUInt64(const Object& o, std::string_view k) { return optionalAs(o, k, kAsUInt64); }
std::optional<std::uint64_t> view::optionalUInt64(const ObjectView& o, std::string_view k) { return optionalAs(o, k, kAsUInt64); }
std::optional<double> optionalDouble(const Object& o, std::string_view k) { return optionalAs(o, k, kAsDouble); }
std::optional<double> view::optionalDouble(const ObjectView& o, std::string_view k) { return optionalAs(o, k, kAsDouble); }
std::optional<bool> optionalBool(const Object& o, std::string_view k) { return optionalAs(o, k, kAsBool); }
std::optional<bool> view::optionalBool(const ObjectView& o, std::string_view k) { return optionalAs(o, k, kAsBool); }

// Reads of members a key table found, each in one call with the accessors' bodies inlined.
namespace {

[[gnu::always_inline]] inline ValueView requiredFound(const std::optional<ValueView>& found, std::string_view key) {
    if (!found || found->isNull()) missing(key);
    return *found;
}

template <class As>
[[gnu::always_inline]] inline auto optionalFound(const std::optional<ValueView>& found, std::string_view key, As as)
    -> std::optional<decltype(as(*found, key))> {
    if (!found || found->isNull()) return std::nullopt;
    return as(*found, key);
}

}  // namespace

using Found = std::optional<ValueView>;

ObjectView detail::requiredObject(const Found& f, std::string_view k) { return asObjectIn(requiredFound(f, k), k); }
ArrayView detail::requiredArray(const Found& f, std::string_view k) { return asArrayIn(requiredFound(f, k), k); }
std::string_view detail::requiredString(const Found& f, std::string_view k) { return asStringIn(requiredFound(f, k), k); }
std::int64_t detail::requiredInt64(const Found& f, std::string_view k) { return asInt64In(requiredFound(f, k), k); }
double detail::requiredDouble(const Found& f, std::string_view k) { return asDoubleIn(requiredFound(f, k), k); }
bool detail::requiredBool(const Found& f, std::string_view k) { return asBoolIn(requiredFound(f, k), k); }

std::optional<ObjectView> detail::optionalObject(const Found& f, std::string_view k) {
    return optionalFound(f, k, [](ValueView v, std::string_view key) { return asObjectIn(v, key); });
}
std::optional<ArrayView> detail::optionalArray(const Found& f, std::string_view k) {
    return optionalFound(f, k, [](ValueView v, std::string_view key) { return asArrayIn(v, key); });
}
std::optional<std::string> detail::optionalString(const Found& f, std::string_view k) { return optionalFound(f, k, kAsString); }
std::optional<std::int64_t> detail::optionalInt64(const Found& f, std::string_view k) { return optionalFound(f, k, kAsInt64); }
std::optional<double> detail::optionalDouble(const Found& f, std::string_view k) { return optionalFound(f, k, kAsDouble); }

// Lists of texts are the longest lists of a capture (a copy's masteries): on a tape their items
// are read word by word, without an iterator call for each.
std::vector<std::string> view::decodeStrings(const ArrayView array, std::string_view what) {
    std::vector<std::string> strings;
    strings.reserve(array.size());
    if (const Array* tree = ViewAccess::tree(array)) {
        for (const Value& item : *tree) strings.emplace_back(asString(item, what));
        return strings;
    }
    const detail::Tape* tape = ViewAccess::tape(array);
    const std::uint64_t* words = tape->words;
    const std::size_t at = ViewAccess::at(array);
    const std::size_t end = static_cast<std::uint32_t>(words[at]) - 1;
    for (std::size_t i = at + 1; i < end; i = after(words, i)) {
        if (kindAt(words, i) != '"') wrongType(what, "a string");
        strings.emplace_back(stringAt(*tape, i));
    }
    return strings;
}

}  // namespace json
