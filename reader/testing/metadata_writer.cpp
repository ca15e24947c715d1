/*
 * Builds an IL2CPP-style metadata file in memory from a list of types and fields. writeMetadata
 * first serialises field records, default-value records and their data, then type records, naming
 * all strings through one de-duplicating string table. It then places the 31 sections one after
 * another behind a header of 12-byte entries and fills each entry with offset, size and count. The
 * result carries the bytes together with the file offsets of records and names, so tests can alter
 * them. compressedInt32 and putU32/getU32 serve tests that craft or damage files.
 */
#include "reader/testing/metadata_writer.hpp"

#include <stdexcept>
#include <unordered_map>

namespace raid::reader::fake {

namespace {

constexpr int kSections = 31;
constexpr int kPaddingSection = 3;

// Appends little-endian integers of the given byte width. Bits above the width are dropped, so a
// type index of 300 put with width 1 writes 44.
struct Buffer {
    std::vector<std::uint8_t> bytes;
    void put(std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void zeros(std::uint64_t count) { bytes.insert(bytes.end(), count, 0); }
};

class Strings {
public:
    // Returns the offset of the first copy of a text in the pooled data. A repeat adds nothing and
    // gets the same offset, and each new text is followed by a zero byte.
    std::uint32_t add(const std::string& text) {
        const auto [it, inserted] = index_.try_emplace(text, static_cast<std::uint32_t>(data_.size()));
        if (inserted) {
            data_.insert(data_.end(), text.begin(), text.end());
            data_.push_back(0);
        }
        return it->second;
    }
    const std::vector<std::uint8_t>& data() const { return data_; }

private:
    std::unordered_map<std::string, std::uint32_t> index_;
    std::vector<std::uint8_t> data_;
};

}  // namespace

// Little-endian; at() throws std::out_of_range when the four bytes run past the end.
void putU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t getU32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t{bytes.at(offset + i)} << (8 * i);
    return value;
}

// Moves the sign into the low bit, then picks a length by size. For example, 5 gives u=10 and one
// byte 0x0A, -1 gives u=1, and 100 gives u=200 and the two bytes 0x80 0xC8. The 2- and 4-byte
// forms are big-endian with tag bits in the first byte; the 5-byte form is 0xF0 followed by u
// little-endian. The two extreme values get their own one-byte codes.
std::vector<std::uint8_t> compressedInt32(std::int32_t value) {
    if (value == 2147483647) return {0xFE};
    if (value == -2147483647 - 1) return {0xFF};
    const auto v = static_cast<std::uint32_t>(value);
    const std::uint32_t u = value >= 0 ? v << 1 : ((~v) << 1) | 1;
    if (u < 0x80) return {static_cast<std::uint8_t>(u)};
    if (u < 0x4000) return {static_cast<std::uint8_t>(0x80 | (u >> 8)), static_cast<std::uint8_t>(u)};
    if (u < 0x20000000)
        return {static_cast<std::uint8_t>(0xC0 | (u >> 24)), static_cast<std::uint8_t>(u >> 16),
                static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u)};
    return {0xF0, static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
            static_cast<std::uint8_t>(u >> 24)};
}

WrittenMetadata writeMetadata(const std::vector<MetadataType>& types, const MetadataLayout& layout) {
    const int w = layout.indexWidth;
    if (w != 1 && w != 2 && w != 4) throw std::invalid_argument("index width");
    const std::uint32_t bound = layout.genericBoundCount;
    // g, the width of a generic-bound index, grows with the count: 255 gives 1 byte, 256 gives 2,
    // and 65536 gives 4.
    const int g = bound < 256 ? 1 : bound < 65536 ? 2 : 4;
    // Sum of the fields written per type record below; with w=4 and g=1 it is 81 bytes. Field
    // records hold name, type index and token, hence w+8.
    const std::int64_t typeRecordSize = 68 + 3 * w + g;
    const std::int64_t fieldRecordSize = w + 8;

    WrittenMetadata out;
    Strings strings;
    Buffer fields, defaults, defaultData, typeRecords;
    std::vector<std::uint32_t> fieldNames;
    std::vector<std::int64_t> typeFieldStart;
    std::uint32_t fieldIndex = 0;
    for (const MetadataType& type : types) {
        // Types without fields get -1. fieldIndex counts fields across all types, so it is the
        // global index used by both field records and defaults.
        typeFieldStart.push_back(type.fields.empty() ? -1 : fieldIndex);
        for (const MetadataField& field : type.fields) {
            const std::uint32_t name = strings.add(field.name);
            fieldNames.push_back(name);
            fields.put(name, 4);
            fields.put(field.typeIndex, w);
            // The token's low bits are the 1-based global field index.
            fields.put(0x04000000u | (fieldIndex + 1), 4);
            if (field.defaultValue) {
                defaults.put(fieldIndex, 4);
                defaults.put(field.typeIndex, 4);
                // Each default record is 12 bytes: global field index, type index, and the offset
                // of its raw bytes within the default data.
                defaults.put(defaultData.bytes.size(), 4);
                defaultData.bytes.insert(defaultData.bytes.end(), field.defaultValue->begin(), field.defaultValue->end());
            }
            ++fieldIndex;
        }
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> typeNames;
    // Type names enter the string table after every field name, so field names occupy its lowest
    // offsets.
    for (const MetadataType& type : types) typeNames.emplace_back(strings.add(type.name), strings.add(type.namespace_));
    for (std::size_t t = 0; t < types.size(); ++t) {
        const MetadataType& type = types[t];
        const std::size_t start = typeRecords.bytes.size();
        typeRecords.put(typeNames[t].first, 4);
        typeRecords.put(typeNames[t].second, 4);
        typeRecords.put(type.typeIndex, w);
        typeRecords.put(type.typeIndex, w);
        typeRecords.put(type.parentTypeIndex, w);
        typeRecords.zeros(g + 4);
        // 0xFFFFFFFF marks a type with no fields, matching the -1 kept in typeFieldStart.
        typeRecords.put(type.fields.empty() ? 0xFFFFFFFFu : static_cast<std::uint32_t>(typeFieldStart[t]), 4);
        typeRecords.zeros(32);
        typeRecords.put(type.fields.size(), 2);
        typeRecords.zeros(14);
        typeRecords.put(0x02000000u | static_cast<std::uint32_t>(t + 1), 4);
        // Guards that the layout above matches typeRecordSize, since the returned offsets assume
        // every record has that size.
        if (static_cast<std::int64_t>(typeRecords.bytes.size() - start) != typeRecordSize)
            throw std::logic_error("type record size");
    }

    struct Content {
        std::vector<std::uint8_t> bytes;
        std::uint64_t count = 0;
    };
    // Sections not set here stay empty with a count of zero but still get a header entry.
    Content sections[kSections];
    sections[2] = {strings.data(), 1};
    sections[7] = {defaults.bytes, defaults.bytes.size() / 12};
    sections[8] = {defaultData.bytes, defaultData.bytes.empty() ? 0u : 1u};
    sections[11] = {fields.bytes, fieldIndex};
    // Zero-filled records sized by bound and w; only their sizes and counts are set.
    sections[14] = {std::vector<std::uint8_t>(std::size_t{bound} * 4), bound};
    sections[18] = {std::vector<std::uint8_t>(static_cast<std::size_t>(w + 4)), 1};
    sections[19] = {typeRecords.bytes, types.size()};
    if (layout.paddingBytes > 0) sections[kPaddingSection] = {std::vector<std::uint8_t>(layout.paddingBytes, 0x5A), 1};

    Buffer file;
    file.put(0xFAB11BAF, 4);
    file.put(39, 4);
    // Reserves the header: magic and version, then 12 bytes per section, so section data starts at
    // 8 + 12*31 = 380.
    file.zeros(12 * kSections);
    std::uint64_t offsets[kSections];
    for (int i = 0; i < kSections; ++i) {
        offsets[i] = file.bytes.size();
        file.bytes.insert(file.bytes.end(), sections[i].bytes.begin(), sections[i].bytes.end());
        // Offsets and sizes are stored as 32 bits; section i's entry sits at sectionHeader(i).
        putU32(file.bytes, sectionHeader(i), static_cast<std::uint32_t>(offsets[i]));
        putU32(file.bytes, sectionHeader(i) + 4, static_cast<std::uint32_t>(sections[i].bytes.size()));
        putU32(file.bytes, sectionHeader(i) + 8, static_cast<std::uint32_t>(sections[i].count));
    }
    for (std::size_t t = 0; t < types.size(); ++t)
        out.typeOffsets.push_back(static_cast<std::int64_t>(offsets[19] + t * typeRecordSize));
    for (const auto& [name, namespace_] : typeNames) {
        out.typeNameOffsets.push_back(static_cast<std::int64_t>(offsets[2] + name));
        out.typeNamespaceOffsets.push_back(static_cast<std::int64_t>(offsets[2] + namespace_));
    }
    for (const std::uint32_t name : fieldNames)
        out.fieldNameOffsets.push_back(static_cast<std::int64_t>(offsets[2] + name));
    out.firstFieldIndex = typeFieldStart;
    out.fieldRecordsOffset = static_cast<std::int64_t>(offsets[11]);
    out.fieldRecordSize = fieldRecordSize;
    out.typeRecordSize = typeRecordSize;
    out.stringsOffset = static_cast<std::int64_t>(offsets[2]);
    out.defaultRecordsOffset = static_cast<std::int64_t>(offsets[7]);
    out.bytes = std::move(file.bytes);
    return out;
}

}  // namespace raid::reader::fake
