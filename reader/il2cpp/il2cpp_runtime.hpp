// The game's managed objects read out of its memory: class records validated against the
// metadata before anything in them is trusted, instance and static fields by name, arrays,
// the base library's List`1 and Dictionary`2, strings and two-dimensional double arrays.
// Every count is bounded before it sizes a read, and collections are read twice so that one
// the game changes meanwhile is ReaderError::changingAccount rather than torn data.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reader/il2cpp/il2cpp_metadata.hpp"
#include "reader/process/remote_memory.hpp"

namespace raid::reader {

class IL2CPPRuntime {
public:
    // ECMA-335 field attributes.
    static constexpr std::uint16_t kStaticAttribute = 0x10;
    static constexpr std::uint16_t kLiteralAttribute = 0x40;

    struct Field {
        std::string name;
        std::int64_t offset = 0;  // may be negative in a corrupt record
        std::uint16_t attributes = 0;
        std::uint8_t kind = 0;  // ECMA-335 element type code of the field's type

        friend bool operator==(const Field&, const Field&) = default;
    };

    struct Class {
        std::uint64_t address = 0;
        IL2CPPMetadata::TypeDefinition definition;
        std::uint64_t parent = 0;
        std::uint64_t staticFields = 0;
        std::int64_t instanceSize = 0;
        std::int64_t elementSize = 0;
        std::uint64_t elementClass = 0;
        std::map<std::string, Field, std::less<>> fields;  // own fields, inherited ones excluded

        std::string fullName() const { return definition.fullName(); }
    };

    struct Array {
        std::uint64_t length = 0;
        std::vector<std::uint8_t> bytes;  // length × element size
        std::uint64_t elementClass = 0;
    };

    struct DictionaryEntry {
        std::int64_t key = 0;
        std::uint64_t value = 0;  // an object address, or a 32-bit value zero-extended

        friend bool operator==(const DictionaryEntry&, const DictionaryEntry&) = default;
    };

    enum class DictionaryValues { objects, int32 };

    struct DictionaryOptions {
        std::int64_t maximumCount = 0;
        DictionaryValues values = DictionaryValues::objects;
        bool zeroKeysAllowed = false;
        bool zeroValuesAllowed = false;
    };

    // `metadataBase` is where the game has the metadata file mapped: file offset x lies at
    // metadataBase + x.
    IL2CPPRuntime(const RemoteMemory& memory, std::shared_ptr<const IL2CPPMetadata> metadata,
                  std::uint64_t metadataBase);

    const RemoteMemory& memory() const { return memory_; }
    const IL2CPPMetadata& metadata() const { return *metadata_; }
    std::uint64_t metadataBase() const { return metadataBase_; }

    // A NUL-terminated UTF-8 name, read in chunks of at most 32 bytes that never cross a
    // page; a name still unterminated after 4096 bytes is refused.
    std::string readCString(std::uint64_t address) const;

    // The validated class record at `address`; each record is validated once per runtime.
    const Class& classAt(std::uint64_t address);

    // The class of the object at `address`; with `expectedFullName`, any other class is
    // ReaderError::runtime "expected X, found Y".
    const Class& objectClass(std::uint64_t object, std::optional<std::string_view> expectedFullName = std::nullopt);

    // Address of a named instance field, searched from the object's class towards its
    // ancestors, checked to lie inside the object for `width` bytes.
    std::uint64_t fieldAddress(std::uint64_t object, std::string_view name, std::int64_t width);

    std::int32_t readInt32Field(std::uint64_t object, std::string_view name);
    // A Nullable<int>: nothing, or the value.
    std::optional<std::int32_t> readNullableInt32Field(std::uint64_t object, std::string_view name);
    // An 8-byte field: an object reference (0 is null) or a 64-bit integer.
    std::uint64_t readUInt64Field(std::uint64_t object, std::string_view name);

    // The 8-byte value of a static field of the class itself (ancestors are not searched).
    std::uint64_t staticFieldValue(const Class& type, std::string_view name);

    Array readArray(std::uint64_t array, std::int64_t elementSize, std::int64_t maximumCount);
    // The bytes of the live elements of a List`1.
    std::vector<std::uint8_t> readList(std::uint64_t list, std::int64_t elementSize, std::int64_t maximumCount);
    // The live entries of a Dictionary`2 with integer keys, in entry-array order.
    std::vector<DictionaryEntry> readDictionary(std::uint64_t dictionary, const DictionaryOptions& options);
    // A System.String as UTF-8, at most `maximumLength` UTF-16 code units.
    std::string readManagedString(std::uint64_t address, std::int64_t maximumLength);
    // A double[,] as the bit patterns of its elements, first dimension outermost.
    std::vector<std::uint64_t> readDoubleMatrix(std::uint64_t array, std::int64_t firstLength,
                                                std::int64_t secondLength);

private:
    const Class& validateClass(std::uint64_t address);
    std::uint64_t readU64(std::uint64_t address) const { return memory_.readValue<std::uint64_t>(address); }
    std::uint32_t readU32(std::uint64_t address) const { return memory_.readValue<std::uint32_t>(address); }

    const RemoteMemory& memory_;
    std::shared_ptr<const IL2CPPMetadata> metadata_;
    std::uint64_t metadataBase_;
    std::unordered_map<std::int64_t, const IL2CPPMetadata::TypeDefinition*> definitions_;
    std::unordered_map<std::uint64_t, Class> classes_;
};

}  // namespace raid::reader
