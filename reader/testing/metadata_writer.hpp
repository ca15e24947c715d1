// Writes IL2CPP metadata files (version 39) for tests and benchmarks: the types, fields
// and field defaults the reader parses, in the real section layout, with the file
// positions of everything a test may want to corrupt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace raid::reader::fake {

struct MetadataField {
    MetadataField(std::string name, std::uint32_t typeIndex = 0,
                  std::optional<std::vector<std::uint8_t>> defaultValue = std::nullopt)
        : name(std::move(name)), typeIndex(typeIndex), defaultValue(std::move(defaultValue)) {}

    std::string name;
    std::uint32_t typeIndex = 0;
    std::optional<std::vector<std::uint8_t>> defaultValue;
};

struct MetadataType {
    std::string namespace_;
    std::string name;
    std::uint32_t typeIndex = 0;
    std::uint32_t parentTypeIndex = 0;
    std::vector<MetadataField> fields;
};

struct MetadataLayout {
    int indexWidth = 4;                      // w: 1, 2 or 4
    std::uint32_t genericBoundCount = 1;     // count of section 14; sets g
    std::uint64_t paddingBytes = 0;          // an unused section, to reach a file size
};

struct WrittenMetadata {
    std::vector<std::uint8_t> bytes;
    std::vector<std::int64_t> typeOffsets;       // file offset of each type's record
    std::vector<std::int64_t> typeNameOffsets;   // file offset of each type's name
    std::vector<std::int64_t> typeNamespaceOffsets;
    std::vector<std::int64_t> fieldNameOffsets;  // file offset of each field's name, by global index
    std::vector<std::int64_t> firstFieldIndex;   // per type
    std::int64_t fieldRecordsOffset = 0;
    std::int64_t fieldRecordSize = 0;
    std::int64_t typeRecordSize = 0;
    std::int64_t stringsOffset = 0;
    std::int64_t defaultRecordsOffset = 0;
};

WrittenMetadata writeMetadata(const std::vector<MetadataType>& types, const MetadataLayout& layout = {});

// The compressed signed integer form of a default value.
std::vector<std::uint8_t> compressedInt32(std::int32_t value);

// Header helpers for tests that damage a written file.
inline constexpr std::size_t sectionHeader(int section) { return 8 + 12 * static_cast<std::size_t>(section); }
void putU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value);
std::uint32_t getU32(const std::vector<std::uint8_t>& bytes, std::size_t offset);

}  // namespace raid::reader::fake
