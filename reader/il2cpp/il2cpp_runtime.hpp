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
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "reader/il2cpp/il2cpp_metadata.hpp"
#include "reader/process/remote_memory.hpp"

namespace raid::reader {

class IL2CPPRuntime {
public:
    // ECMA-335 field attributes.
    static constexpr std::uint16_t kStaticAttribute = 0x10;
    static constexpr std::uint16_t kLiteralAttribute = 0x40;
    // How far past an object's or array's start one read looks, within its page, in the hope
    // of holding the whole instance or the array's items.
    static constexpr std::uint64_t kReadAheadBytes = 512;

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

    // An object's instance bytes read at once, so that many fields of one object cost one
    // read of the game. Field lookups follow fieldAddress() and fail as it does; the bytes
    // are those of the moment of the read, and reading again means a new view.
    class Object {
    public:
        std::uint64_t address() const { return address_; }
        const Class& type() const { return *type_; }

        std::int32_t int32(std::string_view field) const;
        // An 8-byte field: an object reference (0 is null) or a 64-bit integer.
        std::uint64_t uint64(std::string_view field) const;
        // A boolean byte; anything but 0 or 1 is ReaderError::invalidRead.
        bool boolean(std::string_view field) const;
        std::uint8_t byte(std::string_view field) const { return *at(field, 1); }
        // A Nullable<int>: a flag byte (0 or 1, else invalidRead) and the value at 4.
        std::optional<std::int32_t> nullableInt32(std::string_view field) const;
        // A 16-byte Nullable of a 64-bit value: a flag byte and the value at 8.
        std::optional<std::int64_t> nullableInt64(std::string_view field) const;
        // Whether the class or an ancestor has an instance field of that name.
        bool hasField(std::string_view field) const;
        // The `width` bytes of a field, checked to lie inside the object.
        std::span<const std::uint8_t> fieldBytes(std::string_view field, std::int64_t width) const {
            return {at(field, width), static_cast<std::size_t>(width)};
        }

    private:
        friend class IL2CPPRuntime;
        Object(IL2CPPRuntime& runtime, std::uint64_t address, const Class& type, std::vector<std::uint8_t> bytes)
            : runtime_(&runtime), address_(address), type_(&type), bytes_(std::move(bytes)) {}
        const std::uint8_t* at(std::string_view field, std::int64_t width) const;

        IL2CPPRuntime* runtime_;
        std::uint64_t address_;
        const Class* type_;
        std::vector<std::uint8_t> bytes_;  // the instance, header included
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

    // The object at `address` with its instance bytes: its class (checked against
    // `expectedFullName` as objectClass() does), then instanceSize bytes, two reads.
    Object object(std::uint64_t address, std::optional<std::string_view> expectedFullName = std::nullopt);

    // Reads the objects (or arrays) at these addresses in one go, where the memory allows it:
    // the next object() or array read of each address takes its first bytes from this read
    // instead of reading on its own. What is kept is dropped when it is taken and by the next
    // prefetch, so no bytes outlive the step that asked for them; readers prefetch afresh for
    // every pass that must see the game anew.
    // `length` is how much of each is read (at most 512 bytes, never past its page): what the
    // caller knows its objects to need.
    void prefetch(std::span<const std::uint64_t> addresses, std::uint64_t length = kReadAheadBytes);
    // Drops what prefetch() kept: a pass that must read the game anew starts with this.
    void dropPrefetched() {
        prefetched_.clear();
        prefetchedBytes_.clear();
    }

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
    // readList() of each list, with the same checks and errors (the first list's first), the
    // reads of all of them made together: the lists, then their arrays, then the lists again.
    std::vector<std::vector<std::uint8_t>> readLists(std::span<const std::uint64_t> lists, std::int64_t elementSize,
                                                     std::int64_t maximumCount);
    // The live entries of a Dictionary`2 with integer keys, in entry-array order.
    std::vector<DictionaryEntry> readDictionary(std::uint64_t dictionary, const DictionaryOptions& options);
    // A System.String as UTF-8, at most `maximumLength` UTF-16 code units.
    std::string readManagedString(std::uint64_t address, std::int64_t maximumLength);
    // A double[,] as the bit patterns of its elements, first dimension outermost.
    std::vector<std::uint64_t> readDoubleMatrix(std::uint64_t array, std::int64_t firstLength,
                                                std::int64_t secondLength);

private:
    // The instance field `name` of objects of class `own`, searched as fieldAddress() does
    // and remembered per class; nothing when no class on the way has it.
    const Field* instanceField(const Class& own, std::string_view name);
    // The offset of an instance field, checked to lie inside an object of `own` for `width` bytes.
    std::uint64_t checkedOffset(const Class& own, std::uint64_t object, std::string_view name, std::int64_t width);
    const Class& validateClass(std::uint64_t address);
    // readArray() with at most `wanted` elements read (all when none is given); the array's
    // length is checked against `maximumCount` and the byte limit all the same.
    Array readArrayPrefix(std::uint64_t array, std::int64_t elementSize, std::int64_t maximumCount,
                          std::optional<std::uint64_t> wanted);
    // The same object's bytes read afresh.
    Object reread(const Object& view);
    // Bytes from `address` to at most a little ahead within its page, or none (see the .cpp);
    // what prefetch() read for the address when it holds at least `least` bytes.
    std::vector<std::uint8_t> readAhead(std::uint64_t address, std::uint64_t least);
    // What tells one state of a list from another: its size, version and items array.
    struct ListState {
        std::int32_t size = 0;
        std::uint32_t version = 0;
        std::uint64_t items = 0;
        friend bool operator==(const ListState&, const ListState&) = default;
    };
    ListState listState(const Object& view) const;
    std::uint64_t readU64(std::uint64_t address) const { return memory_.readValue<std::uint64_t>(address); }
    std::uint32_t readU32(std::uint64_t address) const { return memory_.readValue<std::uint32_t>(address); }

    const RemoteMemory& memory_;
    std::shared_ptr<const IL2CPPMetadata> metadata_;
    std::uint64_t metadataBase_;
    std::unordered_map<std::int64_t, const IL2CPPMetadata::TypeDefinition*> definitions_;
    std::unordered_map<std::uint64_t, Class> classes_;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    using FieldCache = std::unordered_map<std::string, const Field*, NameHash, std::equal_to<>>;
    std::unordered_map<std::uint64_t, FieldCache> instanceFields_;  // by class address
    // Array classes already found sound, by class address and element size: class records
    // do not change while the game runs, like those classAt() keeps.
    std::map<std::pair<std::uint64_t, std::int64_t>, std::uint64_t> arrayClasses_;  // → element class
    // What prefetch() read: slices of one buffer, by address.
    struct PrefetchedSlice {
        std::uint64_t offset = 0, size = 0;
    };
    std::unordered_map<std::uint64_t, PrefetchedSlice> prefetched_;
    std::vector<std::uint8_t> prefetchedBytes_;
};

}  // namespace raid::reader
