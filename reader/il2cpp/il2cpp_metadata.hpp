// The game's IL2CPP metadata file ("global-metadata.dat", version 39): its type definitions
// with their fields, and the default values of literal fields (the game's enumeration
// constants). Parsing is strict: anything out of bounds stops the reader with
// ReaderError::invalidMetadata, since misreading the layout would misread the game.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace raid::reader {

class IL2CPPMetadata {
public:
    // Names are views into the metadata's own copy of the file and live as long as it.
    struct Field {
        std::int64_t index = 0;  // position in the field section, across all types
        std::string_view name;
        std::uint32_t typeIndex = 0;
        std::uint32_t token = 0;  // top byte 0x04

        friend bool operator==(const Field&, const Field&) = default;
    };

    struct TypeDefinition {
        std::int64_t index = 0;
        std::int64_t metadataOffset = 0;  // file offset of the type's record
        std::int64_t nameOffset = 0;      // file offset of the name string
        std::int64_t namespaceOffset = 0;
        std::string_view name;
        std::string_view namespace_;
        std::uint32_t typeIndex = 0;
        std::uint32_t parentTypeIndex = 0;
        std::span<const Field> fields;

        // "Namespace.Name", or the name alone in the empty namespace.
        std::string fullName() const;
        bool hasFullName(std::string_view fullName) const;

        friend bool operator==(const TypeDefinition& a, const TypeDefinition& b);
    };

    static constexpr std::int64_t kSupportedVersion = 39;
    static constexpr std::size_t kHeaderSize = 380;
    static constexpr std::size_t kMaximumFileSize = 134217728;

    // Parses the file's bytes (kept as the metadata's own copy). Fails with
    // ReaderError::unsupportedMetadata for another version, invalidMetadata otherwise.
    explicit IL2CPPMetadata(std::vector<std::uint8_t> bytes);

    // Types hold views into the metadata: it moves but never copies.
    IL2CPPMetadata(IL2CPPMetadata&&) = default;
    IL2CPPMetadata& operator=(IL2CPPMetadata&&) = default;
    IL2CPPMetadata(const IL2CPPMetadata&) = delete;
    IL2CPPMetadata& operator=(const IL2CPPMetadata&) = delete;

    // The file's bytes back, for the next read to fill (InstalledRaidGame::readMetadataFile);
    // nothing of the metadata may be used afterwards.
    std::vector<std::uint8_t> takeBytes() &&;

    std::int64_t version() const { return kSupportedVersion; }
    // The whole file as read.
    std::span<const std::uint8_t> fileBytes() const { return bytes_; }
    const std::vector<TypeDefinition>& types() const { return types_; }
    // The default value data section.
    std::span<const std::uint8_t> defaultBytes() const;
    // Where a field's default value starts in defaultBytes().
    std::optional<std::int64_t> defaultOffset(std::int64_t fieldIndex) const;

    // The first type in file order with that full name.
    const TypeDefinition* typeNamed(std::string_view fullName) const;

    // The first `count` (1 to 64) bytes of a field's default value; a missing type, field or
    // value, or a slice past the data, is invalidMetadata "missing or invalid literal T.F".
    std::span<const std::uint8_t> literalValue(std::string_view typeName, std::string_view fieldName,
                                               std::int64_t count) const;

    // A field's default value as a compressed signed 32-bit integer.
    std::int32_t integerLiteral(std::string_view typeName, std::string_view fieldName) const;

    // The compressed signed integer encoding of default values, read from the start of `bytes`.
    static std::int32_t decodeCompressedInt32(std::span<const std::uint8_t> bytes);

private:
    struct Parser;

    std::vector<std::uint8_t> bytes_;
    std::size_t defaultsStart_ = 0;
    std::size_t defaultsSize_ = 0;
    std::vector<std::uint32_t> defaultOffsets_;  // by field index; kNoDefault when absent
    std::vector<Field> fields_;
    std::vector<TypeDefinition> types_;
};

}  // namespace raid::reader
