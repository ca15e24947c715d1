/*
 * Lays out a game image in this process. The heap segment grows with a bump allocator, and class
 * records and field infos are written at fixed byte offsets. Strings, arrays, lists, dictionaries
 * and double matrices are built on the same heap. Every added type also gets a metadata entry;
 * build serialises those with writeMetadata and then patches the name, namespace, type and
 * field-name pointers to addresses from kMetadataBase. The field setters find an object's class
 * through classByAddress_, so they work only on objects of classes that have a record.
 */
#include "reader/testing/fake_game.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace raid::reader::fake {

namespace {

// Static fields carry kStatic; literals carry both flags and get no storage.
constexpr std::uint16_t kStatic = 0x10, kLiteral = 0x40;

// The width used when a FieldShape gives 0: 1 for bool, 4 for 32-bit integers, and 8 for every
// other kind.
int naturalWidth(std::uint8_t k) {
    switch (k) {
    case kind::boolean: return 1;
    case kind::int32:
    case kind::uint32: return 4;
    default: return 8;
    }
}

// "System.Collections.Generic.List`1" splits into "System.Collections.Generic" and "List`1"; a
// name without a dot, such as "Entry", gets an empty namespace.
std::pair<std::string, std::string> splitName(std::string_view fullName) {
    const auto dot = fullName.rfind('.');
    if (dot == std::string_view::npos) return {"", std::string(fullName)};
    return {std::string(fullName.substr(0, dot)), std::string(fullName.substr(dot + 1))};
}

// alignUp(13, 8) is 16, and alignUp(16, 8) stays 16.
std::int64_t alignUp(std::int64_t value, std::int64_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// Each code point at or above 0x10000 becomes a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
// which gives 0xD83D and 0xDC00 + 0x200 = 0xDE00.
std::u16string utf16(std::string_view utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        std::uint32_t code = b;
        std::size_t length = 1;
        // The lead byte's high bits give the sequence length and its own payload bits; anything
        // below 0xC0 is taken as a single byte.
        if (b >= 0xF0) code = b & 0x07, length = 4;
        else if (b >= 0xE0) code = b & 0x0F, length = 3;
        else if (b >= 0xC0) code = b & 0x1F, length = 2;
        // Each continuation byte adds its low six bits. The input must hold complete sequences,
        // because the indexes are not checked against the size.
        for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

}  // namespace

// Builds an enumeration member as a 4-byte value-type field whose value is encoded by
// compressedInt32.
FieldShape enumMember(std::string name, std::int32_t value) {
    return {std::move(name), kind::valueType, 4, true, compressedInt32(value)};
}

// The heap is the first segment, at kImageBase. System.Object is made first, with addType and no
// parent, because defineClass and the other types fall back to it as their parent.
FakeGame::FakeGame() {
    segments_.push_back({kImageBase, 0, {}, 0, true});
    allocate(64);  // nothing useful sits at the very start of the heap
    object_ = addType("System.Object", {}, std::nullopt, true, false);
    array_ = defineClass("System.Array", {}, object_);
    double_ = addType("System.Double", {{"m_value", kind::float64}}, object_, true, true);
    int32_ = addType("System.Int32", {{"m_value", kind::int32}}, object_, true, true);
    // With Object's 16 bytes, _stringLength lands at 16 and the 2-byte _firstChar at 20, the
    // offsets newUtf16String writes.
    string_ = defineClass("System.String", {{"_stringLength", kind::int32}, {"_firstChar", kind::uint32, 2}}, object_);
    // The List`1 and Dictionary`2 definitions get no class record; instantiate copies their layout
    // into concrete classes.
    list_ = addType("System.Collections.Generic.List`1",
                    {{"_items", kind::array}, {"_size", kind::int32}, {"_version", kind::int32}}, object_, false, false);
    dictionary_ = addType("System.Collections.Generic.Dictionary`2",
                          {{"_buckets", kind::array}, {"_entries", kind::array}, {"_count", kind::int32},
                           {"_freeList", kind::int32}, {"_freeCount", kind::int32}, {"_version", kind::int32}},
                          object_, false, false);
    // Laid out from 16: hashCode 16, next 20, key 24, value 32. dictionaryClass moves value and
    // resizes the entry per value kind.
    entry_ = addType("Entry", {{"hashCode", kind::int32}, {"next", kind::int32}, {"key", kind::int32},
                               {"value", kind::reference}},
                     std::nullopt, false, true);
    // Double[,] names its element class like any array class.
    doubleMatrixClass_ = allocate(312, 8);
    // Written at the same offsets arrayClass uses, with element class Double and an element size
    // of 8.
    write64(doubleMatrixClass_ + 16, cString("Double[,]"));
    write8(doubleMatrixClass_ + 42, 0x14);
    write64(doubleMatrixClass_ + 64, classAddress(double_));
    write64(doubleMatrixClass_ + 88, classAddress(array_));
    write64(doubleMatrixClass_ + 120, doubleMatrixClass_);
    write32(doubleMatrixClass_ + 248, 32);
    write32(doubleMatrixClass_ + 260, 8);
}

// Rounds the cursor up, then bumps it. The heap vector grows to match, and new bytes are zero.
// Addresses stay valid because they are base plus an index, not pointers into the vector: at
// base+70, allocate(312, 8) returns base+72 and leaves the cursor at base+384.
std::uint64_t FakeGame::allocate(std::uint64_t size, std::uint64_t alignment) {
    Segment& heap = segments_.front();
    next_ = (next_ + alignment - 1) / alignment * alignment;
    const std::uint64_t address = next_;
    next_ += size;
    heap.bytes.resize(next_ - heap.base);
    heap.size = heap.bytes.size();
    return address;
}

std::uint64_t FakeGame::cString(std::string_view text) {
    // The extra byte stays zero from the resize and ends the string.
    const std::uint64_t address = allocate(text.size() + 1, 8);
    write(address, text.data(), text.size());
    return address;
}

// Accepts a range up to a segment's declared size even past its stored bytes, and grows them with
// the fill byte. This lets a filler segment be written anywhere inside its span.
Segment& FakeGame::segmentAt(std::uint64_t address, std::size_t count) {
    for (Segment& segment : segments_) {
        const std::uint64_t end = address - segment.base + count;
        if (address >= segment.base && end <= std::max<std::uint64_t>(segment.size, segment.bytes.size())) {
            // A filler segment stores its bytes only up to the last one written.
            if (segment.bytes.size() < end) segment.bytes.resize(end, segment.fill);
            return segment;
        }
    }
    throw std::out_of_range("address outside the fake image");
}

// Only stored bytes count here, so reading a filler region that was never written throws.
const Segment& FakeGame::segmentAt(std::uint64_t address, std::size_t count) const {
    for (const Segment& segment : segments_)
        if (address >= segment.base && address + count <= segment.base + segment.bytes.size()) return segment;
    throw std::out_of_range("address outside the fake image");
}

void FakeGame::write(std::uint64_t address, const void* bytes, std::size_t count) {
    Segment& segment = segmentAt(address, count);
    std::memcpy(segment.bytes.data() + (address - segment.base), bytes, count);
}

std::uint64_t FakeGame::read64(std::uint64_t address) const {
    const Segment& segment = segmentAt(address, 8);
    std::uint64_t value;
    std::memcpy(&value, segment.bytes.data() + (address - segment.base), 8);
    return value;
}

// A filler segment declares its size but starts with no stored bytes.
void FakeGame::addFillerSegment(std::uint64_t base, std::uint64_t size, std::uint8_t fill) {
    segments_.push_back({base, size, {}, fill, true});
}

// A class without a parent is derived from System.Object.
FakeGame::ClassId FakeGame::defineClass(std::string_view fullName, std::vector<FieldShape> fields,
                                        std::optional<ClassId> parent) {
    return addType(fullName, std::move(fields), parent ? parent : std::optional<ClassId>(object_), true, false);
}

// Still takes a class id and field indices, but writes no class record, so objects of it cannot be
// made or set.
void FakeGame::defineMetadataType(std::string_view fullName, std::vector<FieldShape> fields) {
    addType(fullName, std::move(fields), std::nullopt, false, true);
}

// Instance fields start after the parent's fields: Int32 puts m_value at 16 and rounds the size
// from 20 up to 24.
FakeGame::ClassId FakeGame::addType(std::string_view fullName, std::vector<FieldShape> shapes,
                                    std::optional<ClassId> parent, bool withRecord, bool valueType) {
    auto [namespace_, name] = splitName(fullName);
    const ClassId id = static_cast<ClassId>(classes_.size());
    ClassInfo info;
    info.metadataType = static_cast<int>(types_.size());
    info.parent = parent;
    info.instanceSize = parent ? classes_.at(*parent).instanceSize : 16;
    // Type tokens are 100 plus the metadata index, and a parent is referred to by its own token; 0
    // means no parent.
    MetadataType type{namespace_, name, static_cast<std::uint32_t>(100 + types_.size()),
                      parent ? static_cast<std::uint32_t>(100 + classes_.at(*parent).metadataType) : 0, {}};
    std::int64_t staticSize = 0;
    for (FieldShape& shape : shapes) {
        FieldLayout layout{shape.name, shape.kind, shape.width != 0 ? shape.width : naturalWidth(shape.kind), 0, 0, 0};
        // A literal keeps offset 0 and takes no storage.
        if (shape.literal) {
            layout.attributes = kStatic | kLiteral;
        } else if (shape.isStatic) {
            layout.attributes = kStatic;
            // Static fields pack into their own block, allocated after the loop only if it is
            // non-empty, so staticFields stays 0 otherwise.
            staticSize = alignUp(staticSize, std::min(layout.width, 8));
            layout.offset = staticSize;
            staticSize += layout.width;
        } else {
            // Alignment is the width capped at 8, so a 2-byte field aligns to 2.
            info.instanceSize = alignUp(info.instanceSize, std::min(layout.width, 8));
            layout.offset = info.instanceSize;
            info.instanceSize += layout.width;
        }
        type.fields.emplace_back(shape.name, shape.kind, shape.literal);
        info.fields.push_back(std::move(layout));
    }
    info.instanceSize = alignUp(info.instanceSize, 8);
    // Counts every field, literals included, across all types.
    fieldCount_ += static_cast<std::uint32_t>(shapes.size());
    types_.push_back(std::move(type));
    classes_.push_back(std::move(info));
    if (staticSize > 0) classes_[id].staticFields = allocate(static_cast<std::uint64_t>(staticSize), 8);
    if (withRecord) writeClassRecord(id, valueType, 0);
    return id;
}

void FakeGame::writeClassRecord(ClassId id, bool valueType, std::uint64_t genericRecord) {
    ClassInfo& info = classes_[id];
    // A 312-byte record plus 32 bytes of field info per field. Each field also gets a 16-byte type
    // record holding its attributes at +8 and its kind at +10.
    info.address = allocate(312, 8);
    classByAddress_[info.address] = id;
    const std::uint64_t infos = info.fields.empty() ? 0 : allocate(32 * info.fields.size(), 8);
    // Field tokens follow the metadata writer's numbering: global field index + 1.
    std::uint32_t firstField = 0;
    // Sums the fields of every earlier metadata type: after types of 3 and 4 fields, this type's
    // first field gets token 0x04000008.
    for (int t = 0; t < classes_[id].metadataType; ++t) firstField += static_cast<std::uint32_t>(types_[t].fields.size());
    for (std::size_t i = 0; i < info.fields.size(); ++i) {
        FieldLayout& field = classes_[id].fields[i];
        field.info = infos + 32 * i;
        const std::uint64_t typeRecord = allocate(16, 8);
        write16(typeRecord + 8, field.attributes);
        write8(typeRecord + 10, field.kind);
        // Field info: +8 type record, +16 owning class, +24 offset, +28 token. Offset 0 is left
        // for the name pointer that build patches in.
        write64(field.info + 8, typeRecord);
        write64(field.info + 16, classes_[id].address);
        write32(field.info + 24, static_cast<std::uint32_t>(field.offset));
        write32(field.info + 28, 0x04000000u | (firstField + static_cast<std::uint32_t>(i) + 1));
    }
    const ClassInfo& done = classes_[id];
    const std::uint64_t at = done.address;
    // Record offsets: +42 kind, +88 parent, +96 generic record, +120 itself, +128 field infos,
    // +184 statics, +248 instance size, +260 value size, +292 field count. build fills +16, +24
    // and +104.
    write8(at + 42, valueType ? kind::valueType : kind::reference);
    if (done.parent) write64(at + 88, classes_.at(*done.parent).address);
    write64(at + 96, genericRecord);
    write64(at + 120, at);
    write64(at + 128, infos);
    write64(at + 184, done.staticFields);
    write32(at + 248, static_cast<std::uint32_t>(done.instanceSize));
    // Int32 gives 24 - 16 = 8; every reference type writes 8.
    write32(at + 260, static_cast<std::uint32_t>(valueType ? done.instanceSize - 16 : 8));
    write16(at + 292, static_cast<std::uint16_t>(done.fields.size()));
}

// Copies the generic class's layout, swaps field kinds by position, and moves the last field and
// the size when they are given as positive. Value types lose their parent and reference types get
// Object. The generic record holds the type record at +0, a zeroed context at +8 and, once the
// record exists, the class address at +24.
FakeGame::ClassId FakeGame::instantiate(ClassId generic, const std::vector<std::uint8_t>& kinds,
                                        std::int64_t valueOffset, std::int64_t instanceSize, bool valueType) {
    const ClassId id = static_cast<ClassId>(classes_.size());
    ClassInfo info = classes_.at(generic);
    info.parent = valueType ? std::nullopt : std::optional<ClassId>(object_);
    for (std::size_t i = 0; i < kinds.size() && i < info.fields.size(); ++i) info.fields[i].kind = kinds[i];
    // Only the last field moves: 32 with a size of 40 for reference values, or 28 with a size of
    // 32 for int32 values.
    if (valueOffset > 0) info.fields.back().offset = valueOffset;
    if (instanceSize > 0) info.instanceSize = instanceSize;
    info.typeRecord = allocate(16, 8);
    write8(info.typeRecord + 10, valueType ? kind::valueType : kind::reference);
    // Pushed before writeClassRecord, which looks the class up by id.
    classes_.push_back(std::move(info));
    const std::uint64_t genericRecord = allocate(32, 8);
    const std::uint64_t context = allocate(16, 8);
    write64(genericRecord, classes_[id].typeRecord);
    write64(genericRecord + 8, context);
    writeClassRecord(id, valueType, genericRecord);
    write64(genericRecord + 24, classes_[id].address);
    return id;
}

// Searches only the class's own fields, not its parents'.
std::uint64_t FakeGame::fieldInfoAddress(ClassId id, std::string_view name) const {
    for (const FieldLayout& f : classes_.at(id).fields)
        if (f.name == name) return f.info;
    throw std::out_of_range("no field " + std::string(name));
}

// Walks up the parent chain so inherited fields are found. Literals carry kStatic, so they never
// match an instance lookup.
const FakeGame::FieldLayout& FakeGame::field(ClassId id, std::string_view name, bool instance) const {
    for (std::optional<ClassId> c = id; c; c = classes_.at(*c).parent)
        for (const FieldLayout& f : classes_.at(*c).fields)
            if (f.name == name && ((f.attributes & kStatic) == 0) == instance) return f;
    throw std::out_of_range("no field " + std::string(name));
}

std::int64_t FakeGame::fieldOffset(ClassId id, std::string_view name) const { return field(id, name, true).offset; }

std::uint64_t FakeGame::newObject(ClassId id) {
    // Objects are 16-aligned and zeroed. The first 8 bytes hold the class address that classOf
    // reads back.
    const std::uint64_t address = allocate(static_cast<std::uint64_t>(classes_.at(id).instanceSize), 16);
    write64(address, classAddress(id));
    return address;
}

std::uint64_t FakeGame::newString(std::string_view utf8) { return newUtf16String(utf16(utf8)); }

std::uint64_t FakeGame::newUtf16String(const std::u16string& units) {
    // Class at 0, length at 16, UTF-16 units from 20, then two zero bytes: "Kael" takes 20 + 8 + 2
    // = 30 bytes.
    const std::uint64_t address = allocate(20 + 2 * units.size() + 2, 16);
    write64(address, classAddress(string_));
    write32(address + 16, static_cast<std::uint32_t>(units.size()));
    for (std::size_t i = 0; i < units.size(); ++i) write16(address + 20 + 2 * i, units[i]);
    return address;
}

// Cached per element class and element size. These records are not in classByAddress_, so classOf
// throws on arrays.
std::uint64_t FakeGame::arrayClass(ClassId element, int elementSize) {
    const auto key = std::make_pair(element, elementSize);
    if (const auto found = arrayClasses_.find(key); found != arrayClasses_.end()) return found->second;
    const std::uint64_t address = allocate(312, 8);
    write64(address + 16, cString(types_.at(classes_.at(element).metadataType).name + "[]"));
    write8(address + 42, kind::array);
    write64(address + 64, classAddress(element));
    write64(address + 88, classAddress(array_));
    write64(address + 120, address);
    write32(address + 248, 32);
    write32(address + 260, static_cast<std::uint32_t>(elementSize));
    arrayClasses_.emplace(key, address);
    return address;
}

std::uint64_t FakeGame::newArray(ClassId element, int elementSize, std::uint64_t length,
                                 const std::vector<std::uint8_t>& payload) {
    // The allocation covers length × size or the payload, whichever is larger. The length goes at
    // +24 and the elements start at +32.
    const std::uint64_t bytes = std::max<std::uint64_t>(length * static_cast<std::uint64_t>(elementSize), payload.size());
    const std::uint64_t address = allocate(32 + bytes, 16);
    write64(address, arrayClass(element, elementSize));
    write64(address + 24, length);
    if (!payload.empty()) write(address + 32, payload.data(), payload.size());
    return address;
}

FakeGame::ClassId FakeGame::listClass(ClassId element) {
    if (const auto found = listClasses_.find(element); found != listClasses_.end()) return found->second;
    // No kinds change, so every List class has the generic layout and differs only in its records.
    const ClassId id = instantiate(list_, {}, 0, 0, false);
    listClasses_.emplace(element, id);
    return id;
}

std::uint64_t FakeGame::newList(ClassId element, int elementSize, const std::vector<std::uint8_t>& items,
                                std::uint64_t count, std::uint64_t capacity) {
    const ClassId type = listClass(element);
    const std::uint64_t list = newObject(type);
    // The backing array is as long as the larger of capacity and count, and _size reports count.
    const std::uint64_t array = newArray(element, elementSize, std::max(capacity, count), items);
    setUInt64(list, "_items", array);
    setInt32(list, "_size", static_cast<std::int32_t>(count));
    setInt32(list, "_version", 7);
    return list;
}

std::uint64_t FakeGame::newReferenceList(ClassId element, const std::vector<std::uint64_t>& items) {
    std::vector<std::uint8_t> bytes(items.size() * 8);
    if (!items.empty()) std::memcpy(bytes.data(), items.data(), bytes.size());
    return newList(element, 8, bytes, items.size());
}

std::uint64_t FakeGame::newInt32List(const std::vector<std::int32_t>& items) {
    std::vector<std::uint8_t> bytes(items.size() * 4);
    if (!items.empty()) std::memcpy(bytes.data(), items.data(), bytes.size());
    return newList(int32_, 4, bytes, items.size());
}

// Two variants, for int32 and for reference values, each cached as a dictionary and entry class
// pair.
FakeGame::ClassId FakeGame::dictionaryClass(bool objectValues) {
    if (const auto found = dictionaryClasses_.find(objectValues); found != dictionaryClasses_.end())
        return found->second.first;
    const ClassId entry = objectValues
        ? instantiate(entry_, {kind::int32, kind::int32, kind::int32, kind::reference}, 32, 40, true)
        : instantiate(entry_, {kind::int32, kind::int32, kind::int32, kind::int32}, 28, 32, true);
    const ClassId dictionary = instantiate(dictionary_, {}, 0, 0, false);
    dictionaryClasses_.emplace(objectValues, std::make_pair(dictionary, entry));
    return dictionary;
}

std::uint64_t FakeGame::newDictionary(const std::vector<Entry>& entries, bool objectValues) {
    const ClassId type = dictionaryClass(objectValues);
    const ClassId entryClass = dictionaryClasses_.at(objectValues).second;
    // Entries are packed 24 or 16 bytes apart, matching the value offsets of 16 or 12 written
    // below. _buckets is never set, so it reads 0.
    const int size = objectValues ? 24 : 16;
    std::vector<std::uint8_t> payload(entries.size() * static_cast<std::size_t>(size));
    std::int32_t freeCount = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::uint8_t* at = payload.data() + i * static_cast<std::size_t>(size);
        std::memcpy(at, &entries[i].hashCode, 4);
        // Every entry's chain link is -1.
        const std::int32_t next = -1;
        std::memcpy(at + 4, &next, 4);
        std::memcpy(at + 8, &entries[i].key, 4);
        if (objectValues) {
            std::memcpy(at + 16, &entries[i].value, 8);
        } else {
            // An int32 value keeps only the low 32 bits.
            const auto value = static_cast<std::uint32_t>(entries[i].value);
            std::memcpy(at + 12, &value, 4);
        }
        // An entry with a negative hash code counts as free, yet it stays in _count.
        if (entries[i].hashCode < 0) ++freeCount;
    }
    const std::uint64_t dictionary = newObject(type);
    setUInt64(dictionary, "_entries", newArray(entryClass, size, entries.size(), payload));
    setInt32(dictionary, "_count", static_cast<std::int32_t>(entries.size()));
    setInt32(dictionary, "_freeCount", freeCount);
    setInt32(dictionary, "_version", 3);
    return dictionary;
}

std::uint64_t FakeGame::newObjectDictionary(const std::vector<std::pair<std::int32_t, std::uint64_t>>& entries) {
    std::vector<Entry> all;
    // The hash code is the key with its sign bit cleared (-5 gives 0x7FFFFFFB), so no entry made
    // here counts as free.
    for (const auto& [key, value] : entries) all.push_back({key & 0x7FFFFFFF, key, value});
    return newDictionary(all, true);
}

std::uint64_t FakeGame::newInt32Dictionary(const std::vector<std::pair<std::int32_t, std::int32_t>>& entries) {
    std::vector<Entry> all;
    for (const auto& [key, value] : entries) all.push_back({key & 0x7FFFFFFF, key, static_cast<std::uint32_t>(value)});
    return newDictionary(all, false);
}

std::uint64_t FakeGame::newDoubleMatrix(std::int64_t first, std::int64_t second, const std::vector<double>& values) {
    // The bounds block holds the first length at +0 and the second at +16. The array holds its
    // class, then the bounds pointer at +16, the product of the two lengths at +24 and the values
    // from +32.
    const std::uint64_t bounds = allocate(32, 8);
    write64(bounds, static_cast<std::uint64_t>(first));
    write64(bounds + 16, static_cast<std::uint64_t>(second));
    const std::uint64_t array = allocate(32 + 8 * values.size(), 16);
    write64(array, doubleMatrixClass_);
    write64(array + 16, bounds);
    write64(array + 24, static_cast<std::uint64_t>(first * second));
    if (!values.empty()) write(array + 32, values.data(), 8 * values.size());
    return array;
}

FakeGame::ClassId FakeGame::classOf(std::uint64_t object) const {
    // Throws unless the first 8 bytes point at a class record made by writeClassRecord.
    const auto found = classByAddress_.find(read64(object));
    if (found == classByAddress_.end()) throw std::out_of_range("not an object of the fake game");
    return found->second;
}

void FakeGame::setInt32(std::uint64_t object, std::string_view name, std::int32_t value) {
    write32(object + static_cast<std::uint64_t>(fieldOffset(classOf(object), name)), static_cast<std::uint32_t>(value));
}

void FakeGame::setUInt64(std::uint64_t object, std::string_view name, std::uint64_t value) {
    write64(object + static_cast<std::uint64_t>(fieldOffset(classOf(object), name)), value);
}

void FakeGame::setNullableInt32(std::uint64_t object, std::string_view name, std::optional<std::int32_t> value) {
    // The value goes in the high half and 1 in the low half: 7 becomes 0x0000000700000001, and
    // nullopt becomes 0.
    setUInt64(object, name, value ? (std::uint64_t{static_cast<std::uint32_t>(*value)} << 32) | 1 : 0);
}

void FakeGame::setStaticUInt64(ClassId id, std::string_view name, std::uint64_t value) {
    // Adds the field's offset within the static block to the class's staticFields address.
    write64(classes_.at(id).staticFields + static_cast<std::uint64_t>(field(id, name, false).offset), value);
}

FakeImage FakeGame::build(const MetadataLayout& layout) const {
    const WrittenMetadata written = writeMetadata(types_, layout);
    FakeImage image;
    image.metadataBase = kMetadataBase;
    image.segments = segments_;
    // Memory is mapped in whole pages: a read that runs a little past the last object (a
    // name read in chunks, say) stays inside the heap as it would in the game.
    image.segments.front().size = (image.segments.front().size + 4095) / 4096 * 4096;
    // Patches only stored bytes; a target in an unwritten filler region throws.
    const auto put64 = [&](std::uint64_t address, std::uint64_t value) {
        for (Segment& segment : image.segments)
            if (address >= segment.base && address + 8 <= segment.base + segment.bytes.size()) {
                std::memcpy(segment.bytes.data() + (address - segment.base), &value, 8);
                return;
            }
        throw std::out_of_range("fixup outside the image");
    };
    for (const ClassInfo& info : classes_) {
        const int t = info.metadataType;
        // Instantiated classes point their type record at the metadata type; the other classes get
        // that pointer at +104 of their record instead.
        if (info.typeRecord != 0)
            put64(info.typeRecord, kMetadataBase + static_cast<std::uint64_t>(written.typeOffsets[t]));
        // Classes without a record skip the remaining patches.
        if (info.address == 0) continue;
        put64(info.address + 16, kMetadataBase + static_cast<std::uint64_t>(written.typeNameOffsets[t]));
        put64(info.address + 24, kMetadataBase + static_cast<std::uint64_t>(written.typeNamespaceOffsets[t]));
        if (info.typeRecord == 0)
            put64(info.address + 104, kMetadataBase + static_cast<std::uint64_t>(written.typeOffsets[t]));
        // Field names are patched in declaration order, starting at the type's first field index.
        const auto first = static_cast<std::size_t>(written.firstFieldIndex[t]);
        for (std::size_t i = 0; i < info.fields.size(); ++i)
            put64(info.fields[i].info, kMetadataBase + static_cast<std::uint64_t>(written.fieldNameOffsets[first + i]));
    }
    image.metadata = written.bytes;
    return image;
}

void writeImageFile(const FakeImage& image, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto put = [&](std::uint64_t value) { out.write(reinterpret_cast<const char*>(&value), 8); };
    // An 8-byte tag, then the segment count. Each segment follows as base, declared size, stored
    // byte count and fill, each written as 8 bytes in host order, then its stored bytes.
    out.write("VQFAKE01", 8);
    put(image.segments.size());
    for (const Segment& segment : image.segments) {
        put(segment.base);
        put(segment.size);
        put(segment.bytes.size());
        put(segment.fill);
        out.write(reinterpret_cast<const char*>(segment.bytes.data()), static_cast<std::streamsize>(segment.bytes.size()));
    }
    // The stream is checked only once, after all writes.
    if (!out) throw std::runtime_error("could not write " + path);
}

}  // namespace raid::reader::fake
