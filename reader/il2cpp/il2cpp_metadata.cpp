/*
 * Parses a version 39 IL2CPP metadata file held in the object's own byte vector, and refuses
 * anything malformed before the type and field tables are complete. The private Parser runs fixed
 * steps in order: header and section table, record widths, field default offsets, one UTF-8 scan
 * of the string section, then the type records. Each type's field range is decoded on demand
 * through a skip list, so a range that many types share is read once. Types and fields keep string
 * views and spans into the owned bytes and into the fields vector, which is sized once before any
 * span is taken. Linear lookups by full name and field name feed the literal readers, which slice
 * the default data section and decode its compressed integers.
 */
#include "reader/il2cpp/il2cpp_metadata.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "reader/common/utf8.hpp"
#include "reader/reader_error.hpp"

namespace raid::reader {

namespace {

// Read little-endian from offset 0 and checked before the version, so a file with other leading
// bytes reports a missing signature rather than a version.
constexpr std::uint32_t kSignature = 0xFAB11BAF;
// Section table rows follow the 8-byte signature and version, 12 bytes each (offset, size, count
// as u32), so 8 + 12 × 31 = 380 bytes, the header size.
constexpr int kSectionCount = 31;
// Upper bound on any section's count; it also keeps field indices within the uint32_t entries of
// nextUndecoded.
constexpr std::uint64_t kMaximumSectionCount = 16000000;
constexpr std::uint64_t kMaximumTypes = 200000;
// Sentinel for absence: a default record with no value, a type's first field index when it has no
// fields, and an unset defaultOffsets_ entry.
constexpr std::uint32_t kNone = 0xFFFFFFFF;
// A name may hold at most 4095 bytes before its zero terminator; a 4096-byte name finds no
// terminator within the limit and is refused.
constexpr std::size_t kMaximumStringBytes = 4096;  // terminator included

// Positions in the 31-row section table that this parser reads; the other sections are only
// bounds- and order-checked.
enum Section { strings = 2, defaultRecords = 7, defaultData = 8, fieldRecords = 11, genericBound = 14,
               interfaces = 18, typeRecords = 19 };

struct SectionEntry {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t count = 0;
};

[[noreturn]] void invalid(std::string text) { throw ReaderError::invalidMetadata(std::move(text)); }

// Bytes of the form 10xxxxxx only continue a multi-byte UTF-8 sequence and never start one.
bool isContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// Holds the file view and the widths derived from it while parse() fills the owning metadata; it
// lives only for the duration of the constructor.
struct IL2CPPMetadata::Parser {
    Parser(IL2CPPMetadata& out, std::span<const std::uint8_t> file) : out(out), file(file) {}

    IL2CPPMetadata& out;
    std::span<const std::uint8_t> file;
    SectionEntry sections[kSectionCount];
    // Bytes of each type index, 1, 2 or 4, taken from the interface table's entry size.
    std::uint64_t indexWidth = 0;      // w
    // Bytes of the generic field in each type record, chosen by how many generic bounds the file
    // declares.
    std::uint64_t genericWidth = 0;    // g
    std::uint64_t typeRecordSize = 0;  // R
    // Name index u32, then a type index of indexWidth bytes, then a token u32.
    std::uint64_t fieldRecordSize = 0;
    // nextUndecoded[j] leads (with path halving) to the first field at or after j that is
    // not decoded yet, so a range many types share is walked once, not once per type.
    std::vector<std::uint32_t> nextUndecoded;
    // One bit per byte of the string section, set where UTF-8 decoding of the whole
    // section meets a malformed sequence. Every name is checked against it, so a file whose
    // names overlap costs one pass over its strings, not one per name.
    std::vector<std::uint64_t> stringErrors;
    bool stringsHaveErrors = false;

    // Assembles width bytes little-endian. The bound is tested as width > size - offset only after
    // offset <= size, so the check cannot wrap; a 4-byte read at offset size - 3 is refused.
    std::uint64_t readUnsigned(std::uint64_t offset, std::uint64_t width) const {
        if (offset > file.size() || width > file.size() - offset) invalid("truncated integer");
        std::uint64_t value = 0;
        for (std::uint64_t i = 0; i < width; ++i) value |= std::uint64_t{file[offset + i]} << (8 * i);
        return value;
    }
    std::uint32_t u32(std::uint64_t offset) const { return static_cast<std::uint32_t>(readUnsigned(offset, 4)); }

    // Each step relies on the one before. The version check precedes the size check, so a version
    // 38 file reports its version whatever its size beyond eight bytes. readLayout needs validated
    // sections, and scanStrings must fill stringErrors before readTypes reads any name.
    void parse() {
        if (file.size() < 8 || u32(0) != kSignature) invalid("missing IL2CPP signature");
        const std::uint32_t version = u32(4);
        if (version != kSupportedVersion) throw ReaderError::unsupportedMetadata(version);
        if (file.size() < kHeaderSize || file.size() > kMaximumFileSize) invalid("unexpected file size");
        readSections();
        readLayout();
        readDefaults();
        scanStrings();
        readTypes();
    }

    // Reads the 31 rows and bounds each against the file; a section with size zero must also have
    // count zero, and the reverse. The second loop requires the sections in file order without
    // overlap: each offset must be at or past the previous section's end, starting from the
    // header's end.
    void readSections() {
        const std::uint64_t length = file.size();
        for (int i = 0; i < kSectionCount; ++i) {
            SectionEntry& s = sections[i];
            s = {u32(8 + 12 * i), u32(12 + 12 * i), u32(16 + 12 * i)};
            if (s.offset < kHeaderSize || s.offset > length || s.size > length - s.offset ||
                s.count > kMaximumSectionCount || (s.size == 0) != (s.count == 0))
                invalid("section " + std::to_string(i) + " is out of bounds");
        }
        if (sections[0].offset != kHeaderSize) invalid("unexpected v39 header layout");
        std::uint64_t runningEnd = kHeaderSize;
        for (const SectionEntry& s : sections) {
            if (s.offset < runningEnd) invalid("overlapping sections");
            // Offset and size are each at most the file length here, so the sum cannot wrap.
            runningEnd = s.offset + s.size;
        }
    }

    // Derives record widths from counts in the file. Each interface entry is taken as 4 bytes plus
    // one type index, so an entry of 5, 6 or 8 bytes gives a width of 1, 2 or 4. A generic bound
    // count below 256 needs 1 byte, below 65536 needs 2, otherwise 4. With w = 4 and g = 1, a type
    // record is 68 + 12 + 1 = 81 bytes and a field record is 12.
    void readLayout() {
        const SectionEntry& types = sections[typeRecords];
        const SectionEntry& table = sections[interfaces];
        if (types.count < 1 || types.count > kMaximumTypes || table.count < 1 || table.size % table.count != 0)
            invalid("invalid type or interface table");
        const std::uint64_t entry = table.size / table.count;
        if (entry != 5 && entry != 6 && entry != 8) invalid("invalid type index width");
        indexWidth = entry - 4;
        const std::uint64_t bound = sections[genericBound].count;
        genericWidth = bound < 256 ? 1 : bound < 65536 ? 2 : 4;
        typeRecordSize = 68 + 3 * indexWidth + genericWidth;
        fieldRecordSize = indexWidth + 8;
        if (types.size != types.count * typeRecordSize ||
            sections[fieldRecords].size != sections[fieldRecords].count * fieldRecordSize)
            invalid("unexpected type or field record size");
        // Default records are 12 bytes: field index at +0 and value offset at +8.
        if (sections[defaultRecords].size != sections[defaultRecords].count * 12) invalid("invalid field defaults table");
    }

    // Maps each field index to the offset of its default value inside the default data section,
    // and kNone where no value is given. Only the start of a value is bounded here; literalValue
    // checks that a slice fits.
    void readDefaults() {
        const SectionEntry& data = sections[defaultData];
        out.defaultsStart_ = data.offset;
        out.defaultsSize_ = data.size;
        const std::uint64_t fieldCount = sections[fieldRecords].count;
        out.defaultOffsets_.assign(fieldCount, kNone);
        const SectionEntry& records = sections[defaultRecords];
        for (std::uint64_t r = 0; r < records.count; ++r) {
            const std::uint64_t at = records.offset + 12 * r;
            const std::uint32_t field = u32(at);
            if (field >= fieldCount) invalid("invalid default field index");
            const std::uint32_t offset = u32(at + 8);
            // A kNone record sets nothing and leaves any earlier offset for that field in place.
            if (offset == kNone) continue;
            if (offset >= data.size) invalid("invalid default value offset");
            out.defaultOffsets_[field] = offset;  // a later record for the field wins
        }
    }

    // Walks the string section once and records each byte where UTF-8 decoding meets a malformed
    // sequence. It skips eight bytes at a time while none has its high bit set; otherwise it
    // measures and skips one sequence. At a malformed byte it allocates the bitmap on first use,
    // sets the bit and resumes at the next byte, so decoding resynchronises.
    void scanStrings() {
        const SectionEntry& s = sections[strings];
        const auto text = std::string_view(reinterpret_cast<const char*>(file.data()) + s.offset, s.size);
        std::size_t i = 0;
        while (i < text.size()) {
            while (i + 8 <= text.size()) {
                std::uint64_t word;
                std::memcpy(&word, text.data() + i, 8);
                if ((word & 0x8080808080808080ULL) != 0) break;
                i += 8;
            }
            if (i >= text.size()) break;
            const std::size_t length = utf8SequenceLength(text.substr(i));
            if (length != 0) {
                i += length;
                continue;
            }
            // One bit per byte: size / 64 + 1 words covers every index; for example, 130 bytes
            // need 3 words.
            if (!stringsHaveErrors) stringErrors.assign(s.size / 64 + 1, 0);
            stringsHaveErrors = true;
            stringErrors[i / 64] |= std::uint64_t{1} << (i % 64);
            ++i;
        }
    }

    // Tests the bits of section bytes [from, to). When i is word-aligned and a whole 64-bit word
    // lies inside the range, it tests that word at once; the skip of 63 plus the loop's increment
    // moves to the next word.
    bool anyStringError(std::uint64_t from, std::uint64_t to) const {
        if (!stringsHaveErrors) return false;
        for (std::uint64_t i = from; i < to; ++i) {
            if (i % 64 == 0 && i + 64 <= to) {
                if (stringErrors[i / 64] != 0) return true;
                i += 63;
                continue;
            }
            if ((stringErrors[i / 64] >> (i % 64)) & 1) return true;
        }
        return false;
    }

    // Returns the zero-terminated name at a string-section index as a view into the file. The
    // terminator must occur within both the section and the 4096-byte limit. The name must not
    // start with a continuation byte and must contain no byte flagged by scanStrings; an empty
    // name skips both of these tests.
    std::string_view readString(std::uint32_t index) const {
        const SectionEntry& s = sections[strings];
        if (index >= s.size) invalid("string index out of bounds");
        const std::uint64_t start = s.offset + index;
        const std::uint64_t limit = std::min<std::uint64_t>(s.size - index, kMaximumStringBytes);
        const auto* begin = file.data() + start;
        const auto* zero = static_cast<const std::uint8_t*>(std::memchr(begin, 0, limit));
        if (zero == nullptr) invalid("invalid metadata string");
        const std::uint64_t length = static_cast<std::uint64_t>(zero - begin);
        // A name that starts inside a multi-byte sequence is malformed on its own.
        if (length > 0 && (isContinuation(*begin) || anyStringError(index, index + length)))
            invalid("invalid metadata string");
        return {reinterpret_cast<const char*>(begin), length};
    }

    // Follows nextUndecoded from j to the first field at or after j that is still undecoded, or to
    // nextUndecoded.size() when none is left; an entry equal to its own index marks an undecoded
    // field. Each hop repoints the entry to its grandparent, which halves later walks.
    std::uint64_t firstUndecoded(std::uint64_t j) {
        while (j < nextUndecoded.size() && nextUndecoded[j] != j) {
            const std::uint32_t next = nextUndecoded[j];
            // The target may be the past-the-end index, which has no entry to copy from.
            if (next < nextUndecoded.size()) nextUndecoded[j] = nextUndecoded[next];
            j = next;
        }
        return j;
    }

    // Decodes each field in [first, end) that is not yet decoded, then points its entry at the
    // next index so that later walks pass over it.
    void decodeFields(std::uint64_t first, std::uint64_t end) {
        for (std::uint64_t j = firstUndecoded(first); j < end; j = firstUndecoded(j + 1)) {
            decodeField(j);
            nextUndecoded[j] = static_cast<std::uint32_t>(j + 1);
        }
    }

    // Reads one field record: name index u32 at +0, type index of indexWidth bytes at +4, and the
    // token u32 after it. The token is checked before the name is read, so a record with both
    // faults reports the token.
    void decodeField(std::uint64_t j) {
        const std::uint64_t at = sections[fieldRecords].offset + j * fieldRecordSize;
        const std::uint32_t token = u32(at + 4 + indexWidth);
        const std::uint32_t nameIndex = u32(at);
        if ((token >> 24) != 0x04) invalid("invalid field token");
        Field& field = out.fields_[j];
        field.index = static_cast<std::int64_t>(j);
        field.name = readString(nameIndex);
        field.typeIndex = static_cast<std::uint32_t>(readUnsigned(at + 4, indexWidth));
        field.token = token;
    }

    // fields_ is sized to the whole field section once, before any span into it is taken, so no
    // later growth moves the fields that types point at. Each type record is checked, its fields
    // are decoded, and a TypeDefinition is appended in file order.
    void readTypes() {
        const SectionEntry& types = sections[typeRecords];
        const std::uint64_t fieldCount = sections[fieldRecords].count;
        out.fields_.resize(fieldCount);
        nextUndecoded.resize(fieldCount);
        for (std::uint64_t j = 0; j < fieldCount; ++j) nextUndecoded[j] = static_cast<std::uint32_t>(j);
        out.types_.reserve(types.count);
        const std::uint64_t w = indexWidth, g = genericWidth;
        for (std::uint64_t t = 0; t < types.count; ++t) {
            const std::uint64_t at = types.offset + t * typeRecordSize;
            // Field positions within a type record depend on w and g: with w = 4 and g = 1, the
            // first field index is at +25 and the 16-bit field count is at +61.
            const std::uint32_t first = u32(at + 12 + 3 * w + g);
            const std::uint64_t count = readUnsigned(at + 48 + 3 * w + g, 2);
            // A type with no fields may give kNone as its first index. Any other range must lie
            // inside the field section; first == fieldCount with count 0 is accepted as an empty
            // range at the end.
            const bool none = count == 0 && first == kNone;
            if (!none && (first > fieldCount || count > fieldCount - first))
                invalid("invalid type field range or token");
            // The record's last four bytes are the type's token, whose top byte must be 0x02.
            if ((u32(at + typeRecordSize - 4) >> 24) != 0x02) invalid("invalid type field range or token");
            // Each field record is decoded once however many types claim it.
            if (!none) decodeFields(first, first + count);
            TypeDefinition type;
            type.index = static_cast<std::int64_t>(t);
            type.metadataOffset = static_cast<std::int64_t>(at);
            const std::uint32_t nameIndex = u32(at);
            const std::uint32_t namespaceIndex = u32(at + 4);
            // File offsets of the names; readString below still rejects an index past the string
            // section.
            type.nameOffset = static_cast<std::int64_t>(sections[strings].offset + nameIndex);
            type.namespaceOffset = static_cast<std::int64_t>(sections[strings].offset + namespaceIndex);
            type.name = readString(nameIndex);
            type.namespace_ = readString(namespaceIndex);
            type.typeIndex = static_cast<std::uint32_t>(readUnsigned(at + 8, w));
            type.parentTypeIndex = static_cast<std::uint32_t>(readUnsigned(at + 8 + 2 * w, w));
            if (!none) type.fields = std::span<const Field>(out.fields_).subspan(first, count);
            out.types_.push_back(type);
        }
    }
};

// Parses bytes_ after the move, not the parameter, so every view and span points into storage that
// the object keeps.
IL2CPPMetadata::IL2CPPMetadata(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
    Parser parser(*this, bytes_);
    parser.parse();
}

// Clears the tables of views before releasing the buffer they point into; it can only be called on
// an rvalue.
std::vector<std::uint8_t> IL2CPPMetadata::takeBytes() && {
    types_.clear();
    fields_.clear();
    defaultOffsets_.clear();
    return std::move(bytes_);
}

std::span<const std::uint8_t> IL2CPPMetadata::defaultBytes() const {
    return std::span(bytes_).subspan(defaultsStart_, defaultsSize_);
}

// A negative index, an index past the field section and a field without a default all give
// nullopt.
std::optional<std::int64_t> IL2CPPMetadata::defaultOffset(std::int64_t fieldIndex) const {
    if (fieldIndex < 0 || static_cast<std::uint64_t>(fieldIndex) >= defaultOffsets_.size()) return std::nullopt;
    const std::uint32_t offset = defaultOffsets_[static_cast<std::size_t>(fieldIndex)];
    if (offset == kNone) return std::nullopt;
    return offset;
}

std::string IL2CPPMetadata::TypeDefinition::fullName() const {
    if (namespace_.empty()) return std::string(name);
    std::string full;
    full.reserve(namespace_.size() + 1 + name.size());
    full.append(namespace_).append(".").append(name);
    return full;
}

// Checks without building a string: the length must equal namespace + 1 + name, then the prefix,
// the dot and the suffix must match. "SharedModel.Meta.HeroesXHero" has the right length but an
// 'X' where the dot must be.
bool IL2CPPMetadata::TypeDefinition::hasFullName(std::string_view full) const {
    if (namespace_.empty()) return full == name;
    return full.size() == namespace_.size() + 1 + name.size() && full.starts_with(namespace_) &&
           full[namespace_.size()] == '.' && full.ends_with(name);
}

// Compares fields by content, element by element, so types whose equal fields sit in different
// storage still compare equal.
bool operator==(const IL2CPPMetadata::TypeDefinition& a, const IL2CPPMetadata::TypeDefinition& b) {
    return a.index == b.index && a.metadataOffset == b.metadataOffset && a.nameOffset == b.nameOffset &&
           a.namespaceOffset == b.namespaceOffset && a.name == b.name && a.namespace_ == b.namespace_ &&
           a.typeIndex == b.typeIndex && a.parentTypeIndex == b.parentTypeIndex &&
           std::ranges::equal(a.fields, b.fields);
}

// Linear search in file order.
const IL2CPPMetadata::TypeDefinition* IL2CPPMetadata::typeNamed(std::string_view fullName) const {
    for (const TypeDefinition& type : types_)
        if (type.hasFullName(fullName)) return &type;
    return nullptr;
}

namespace {

// The first field of the type with that name, or null.
const IL2CPPMetadata::Field* fieldNamed(const IL2CPPMetadata::TypeDefinition& type, std::string_view name) {
    for (const auto& field : type.fields)
        if (field.name == name) return &field;
    return nullptr;
}

}  // namespace

// Every failure, including a count outside 1 to 64, raises the same error naming the type and
// field. The bound is the end of the default data section, not the end of the value: an 8-byte
// value at the very end of the section admits a count of 8 but not 9.
std::span<const std::uint8_t> IL2CPPMetadata::literalValue(std::string_view typeName, std::string_view fieldName,
                                                           std::int64_t count) const {
    const auto fail = [&] {
        return ReaderError::invalidMetadata("missing or invalid literal " + std::string(typeName) + "." +
                                            std::string(fieldName));
    };
    if (count < 1 || count > 64) throw fail();
    const TypeDefinition* type = typeNamed(typeName);
    const Field* field = type != nullptr ? fieldNamed(*type, fieldName) : nullptr;
    const auto offset = field != nullptr ? defaultOffset(field->index) : std::nullopt;
    if (!offset || static_cast<std::uint64_t>(*offset) + static_cast<std::uint64_t>(count) > defaultsSize_) throw fail();
    return defaultBytes().subspan(static_cast<std::size_t>(*offset), static_cast<std::size_t>(count));
}

// Decodes from the field's offset to the end of the default data, so decodeCompressedInt32 reports
// a value cut off by that end as truncated.
std::int32_t IL2CPPMetadata::integerLiteral(std::string_view typeName, std::string_view fieldName) const {
    const TypeDefinition* type = typeNamed(typeName);
    const Field* field = type != nullptr ? fieldNamed(*type, fieldName) : nullptr;
    const auto offset = field != nullptr ? defaultOffset(field->index) : std::nullopt;
    if (!offset) invalid("missing integer literal");
    return decodeCompressedInt32(defaultBytes().subspan(static_cast<std::size_t>(*offset)));
}

// Prefix bytes: 0x00–0x7F is the whole value. 0x80–0xBF carries 6 high bits plus one more byte.
// 0xC0–0xDF carries 5 high bits plus three bytes, big-endian. 0xF0 is followed by four bytes,
// little-endian. 0xFE and 0xFF stand for the int32 maximum and minimum, and any other prefix is
// refused.
std::int32_t IL2CPPMetadata::decodeCompressedInt32(std::span<const std::uint8_t> bytes) {
    const auto at = [&](std::size_t i) -> std::uint32_t {
        if (i >= bytes.size()) invalid("truncated compressed integer");
        return bytes[i];
    };
    const std::uint32_t b0 = at(0);
    std::uint32_t u = 0;
    if (b0 <= 0x7F) {
        u = b0;
    } else if (b0 <= 0xBF) {
        u = ((b0 - 0x80) << 8) | at(1);
    } else if (b0 <= 0xDF) {
        u = ((b0 - 0xC0) << 24) | (at(1) << 16) | (at(2) << 8) | at(3);
    } else if (b0 == 0xF0) {
        u = at(1) | (at(2) << 8) | (at(3) << 16) | (at(4) << 24);
    } else if (b0 == 0xFE) {
        return 2147483647;
    } else if (b0 == 0xFF) {
        return -2147483647 - 1;
    } else {
        invalid("invalid compressed integer prefix");
    }
    // The low bit is the sign, and odd values are complemented. For example, 0x03 gives 3 >> 1 =
    // 1, complemented to -2; 0x81 0x02 gives 258 >> 1 = 129.
    const std::uint32_t shifted = u >> 1;
    return static_cast<std::int32_t>((u & 1) != 0 ? ~shifted : shifted);
}

}  // namespace raid::reader
