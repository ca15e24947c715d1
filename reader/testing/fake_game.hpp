// A fake game for the reader's tests: from a few class and object definitions it writes a
// valid version-39 metadata file and a memory image whose class records, field records,
// arrays, lists, dictionaries and strings have the IL2CPP runtime layout, every pointer
// resolved at fixed addresses. The same image serves the in-process FakeRemoteMemory and
// the fake_raid process. Account readers add their game classes with defineClass().
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reader/testing/metadata_writer.hpp"

namespace raid::reader::fake {

// Where the fake game has its metadata file mapped and where its heap starts; fake_raid
// maps both at exactly these addresses.
inline constexpr std::uint64_t kMetadataBase = 0x3e0000000000;
inline constexpr std::uint64_t kImageBase = 0x3f0000000000;

// ECMA-335 element type codes of field types.
namespace kind {
inline constexpr std::uint8_t boolean = 0x02, int32 = 0x08, uint32 = 0x09, int64 = 0x0A, uint64 = 0x0B,
                              float64 = 0x0D, string = 0x0E, valueType = 0x11, reference = 0x12,
                              genericInstance = 0x15, object = 0x1C, array = 0x1D;
}

struct FieldShape {
    FieldShape(std::string name, std::uint8_t kind = kind::int32, int width = 0, bool isStatic = false,
              std::optional<std::vector<std::uint8_t>> literal = std::nullopt)
        : name(std::move(name)), kind(kind), width(width), isStatic(isStatic), literal(std::move(literal)) {}

    std::string name;
    std::uint8_t kind = kind::int32;
    int width = 0;  // bytes in the object; 0 takes the kind's natural width
    bool isStatic = false;
    // A literal (const) field with this default value, as enumeration members have.
    std::optional<std::vector<std::uint8_t>> literal;
};

// An enumeration member: a static literal int32 field.
FieldShape enumMember(std::string name, std::int32_t value);

struct Segment {
    std::uint64_t base = 0;
    std::uint64_t size = 0;           // bytes beyond `bytes` hold `fill`
    std::vector<std::uint8_t> bytes;
    std::uint8_t fill = 0;
    bool writable = true;
};

struct FakeImage {
    std::uint64_t metadataBase = kMetadataBase;
    std::vector<std::uint8_t> metadata;
    std::vector<Segment> segments;
};

// Writes an image for fake_raid; readImageFile() is its counterpart in the fake process.
void writeImageFile(const FakeImage& image, const std::string& path);

class FakeGame {
public:
    using ClassId = int;

    // Starts with System.Object, System.Array, System.Double, System.Int32, System.String,
    // and the generic List`1, Dictionary`2 and its Entry.
    FakeGame();

    // An ordinary class: a metadata type and its class record. Instance fields follow the
    // parent's, each aligned to its width; static fields live in the class's own storage.
    ClassId defineClass(std::string_view fullName, std::vector<FieldShape> fields,
                        std::optional<ClassId> parent = std::nullopt);
    // A type that exists only in the metadata (no class record), such as an enumeration
    // whose values the reader takes from literals.
    void defineMetadataType(std::string_view fullName, std::vector<FieldShape> fields);

    ClassId objectClass() const { return object_; }
    ClassId int32Class() const { return int32_; }
    std::uint64_t classAddress(ClassId id) const { return classes_.at(id).address; }
    // The class of an object made here.
    ClassId classOf(std::uint64_t object) const;
    std::uint64_t fieldInfoAddress(ClassId id, std::string_view field) const;
    // Offset of an instance field, searched through the ancestors.
    std::int64_t fieldOffset(ClassId id, std::string_view field) const;
    std::int64_t instanceSize(ClassId id) const { return classes_.at(id).instanceSize; }
    std::uint64_t staticFieldsAddress(ClassId id) const { return classes_.at(id).staticFields; }

    // Objects and values; every address is inside the image.
    std::uint64_t newObject(ClassId id);
    std::uint64_t newString(std::string_view utf8);
    std::uint64_t newUtf16String(const std::u16string& units);
    // A single-dimension array of `length` elements whose bytes are `payload` (zero-padded).
    std::uint64_t newArray(ClassId element, int elementSize, std::uint64_t length,
                           const std::vector<std::uint8_t>& payload);
    // A List`1 of `elementClass` whose _items array holds `capacity` elements (at least the items).
    std::uint64_t newList(ClassId element, int elementSize, const std::vector<std::uint8_t>& items,
                          std::uint64_t count, std::uint64_t capacity = 0);
    std::uint64_t newReferenceList(ClassId element, const std::vector<std::uint64_t>& items);
    std::uint64_t newInt32List(const std::vector<std::int32_t>& items);

    struct Entry {
        std::int32_t hashCode = 0;  // negative marks a free slot
        std::int32_t key = 0;
        std::uint64_t value = 0;
    };
    // A Dictionary`2 with int keys and object (8-byte) or int (4-byte) values; the count
    // is the number of entries given, the free count the number with a negative hash code.
    std::uint64_t newDictionary(const std::vector<Entry>& entries, bool objectValues = true);
    std::uint64_t newObjectDictionary(const std::vector<std::pair<std::int32_t, std::uint64_t>>& entries);
    std::uint64_t newInt32Dictionary(const std::vector<std::pair<std::int32_t, std::int32_t>>& entries);
    // A double[first, second].
    std::uint64_t newDoubleMatrix(std::int64_t first, std::int64_t second, const std::vector<double>& values);

    void setInt32(std::uint64_t object, std::string_view field, std::int32_t value);
    void setUInt64(std::uint64_t object, std::string_view field, std::uint64_t value);
    void setNullableInt32(std::uint64_t object, std::string_view field, std::optional<std::int32_t> value);
    void setStaticUInt64(ClassId id, std::string_view field, std::uint64_t value);

    // Raw access for tests that damage the image.
    void write(std::uint64_t address, const void* bytes, std::size_t count);
    void write64(std::uint64_t address, std::uint64_t value) { write(address, &value, 8); }
    void write32(std::uint64_t address, std::uint32_t value) { write(address, &value, 4); }
    void write16(std::uint64_t address, std::uint16_t value) { write(address, &value, 2); }
    void write8(std::uint64_t address, std::uint8_t value) { write(address, &value, 1); }
    std::uint64_t read64(std::uint64_t address) const;

    // Memory that the class search must wade through: a separate read-write segment, which
    // write() may also place bytes in.
    void addFillerSegment(std::uint64_t base, std::uint64_t size, std::uint8_t fill);
    // Room in the heap for bytes a test writes itself.
    std::uint64_t allocate(std::uint64_t size, std::uint64_t alignment = 16);

    // The metadata file and the image with every pointer into the metadata resolved.
    FakeImage build(const MetadataLayout& layout = {}) const;

private:
    struct FieldLayout {
        std::string name;
        std::uint8_t kind = 0;
        int width = 0;
        std::int64_t offset = 0;
        std::uint16_t attributes = 0;
        std::uint64_t info = 0;  // field info record
    };
    struct ClassInfo {
        int metadataType = -1;
        std::optional<ClassId> parent;
        std::uint64_t address = 0;  // 0 for a type with no class record
        std::vector<FieldLayout> fields;
        std::int64_t instanceSize = 16;
        std::uint64_t staticFields = 0;
        std::uint64_t typeRecord = 0;  // generic instances: the type record naming the definition
    };

    ClassId addType(std::string_view fullName, std::vector<FieldShape> fields, std::optional<ClassId> parent,
                    bool withRecord, bool valueType);
    ClassId instantiate(ClassId generic, const std::vector<std::uint8_t>& kinds, std::int64_t valueOffset,
                        std::int64_t instanceSize, bool valueType);
    void writeClassRecord(ClassId id, bool valueType, std::uint64_t genericRecord);
    std::uint64_t arrayClass(ClassId element, int elementSize);
    std::uint64_t cString(std::string_view text);
    ClassId listClass(ClassId element);
    ClassId dictionaryClass(bool objectValues);
    const FieldLayout& field(ClassId id, std::string_view name, bool instance) const;
    Segment& segmentAt(std::uint64_t address, std::size_t count);
    const Segment& segmentAt(std::uint64_t address, std::size_t count) const;

    std::vector<MetadataType> types_;
    std::vector<ClassInfo> classes_;
    std::uint32_t fieldCount_ = 0;
    std::vector<Segment> segments_;
    std::uint64_t next_ = kImageBase;
    ClassId object_ = 0, array_ = 0, double_ = 0, int32_ = 0, string_ = 0, list_ = 0, dictionary_ = 0, entry_ = 0;
    std::uint64_t doubleMatrixClass_ = 0;
    std::map<std::pair<ClassId, int>, std::uint64_t> arrayClasses_;
    std::map<ClassId, ClassId> listClasses_;
    std::map<bool, std::pair<ClassId, ClassId>> dictionaryClasses_;  // dictionary, entry
    std::map<std::uint64_t, ClassId> classByAddress_;
};

}  // namespace raid::reader::fake
