#include "reader/il2cpp/il2cpp_runtime.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

#include "reader/common/utf8.hpp"
#include "reader/il2cpp/little_endian.hpp"
#include "reader/reader_error.hpp"

namespace raid::reader {

namespace {

// Class record layout.
constexpr std::size_t kClassRecordSize = 312;
constexpr std::size_t kClassName = 16, kClassNamespace = 24, kClassTypeCode = 42, kClassElementClass = 64,
                      kClassParent = 88, kClassGeneric = 96, kClassHandle = 104, kClassSelf = 120,
                      kClassFields = 128, kClassStatics = 184, kClassInstanceSize = 248, kClassElementSize = 260,
                      kClassFieldCount = 292;
constexpr std::size_t kFieldInfoSize = 32;
constexpr std::uint64_t kPage = 4096;
constexpr std::size_t kNameChunk = 32;
constexpr std::size_t kMaximumName = 4096;
constexpr int kMaximumHierarchy = 32;
constexpr std::int64_t kMaximumInstanceSize = 1048576;
constexpr std::uint64_t kMaximumArrayLength = 500000;
constexpr std::uint64_t kMaximumArrayBytes = 4194304;
constexpr std::uint64_t kArrayHeader = 32;
constexpr std::uint64_t kReadAhead = IL2CPPRuntime::kReadAheadBytes;
constexpr std::uint8_t kValueType = 0x11, kClassType = 0x12, kArrayType = 0x1D;

using ClassRecord = std::array<std::uint8_t, kClassRecordSize>;

[[noreturn]] void runtimeError(std::string text) { throw ReaderError::runtime(std::move(text)); }

bool addOverflows(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b; }

ClassRecord readClassRecord(const RemoteMemory& memory, std::uint64_t address) {
    ClassRecord record;
    memory.read(address, std::as_writable_bytes(std::span(record)));
    return record;
}

}  // namespace

IL2CPPRuntime::IL2CPPRuntime(const RemoteMemory& memory, std::shared_ptr<const IL2CPPMetadata> metadata,
                             std::uint64_t metadataBase)
    : memory_(memory), metadata_(std::move(metadata)), metadataBase_(metadataBase) {
    definitions_.reserve(metadata_->types().size());
    for (const auto& type : metadata_->types()) definitions_.emplace(type.metadataOffset, &type);
}

std::string IL2CPPRuntime::readCString(std::uint64_t address) const {
    if (address < RemoteMemory::kLowestAddress) throw ReaderError::invalidRead();
    std::string gathered;
    std::array<std::uint8_t, kNameChunk> chunk;
    for (;;) {
        if (gathered.size() >= kMaximumName) runtimeError("unterminated class or field name");
        if (addOverflows(address, gathered.size())) throw ReaderError::invalidRead();
        const std::uint64_t start = address + gathered.size();
        const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(kNameChunk, kPage - start % kPage));
        memory_.read(start, std::as_writable_bytes(std::span(chunk.data(), length)));
        const auto* end = static_cast<const std::uint8_t*>(std::memchr(chunk.data(), 0, length));
        gathered.append(reinterpret_cast<const char*>(chunk.data()),
                        end != nullptr ? static_cast<std::size_t>(end - chunk.data()) : length);
        if (end != nullptr) break;
    }
    if (!isValidUtf8(gathered)) throw ReaderError::invalidRead();
    return gathered;
}

const IL2CPPRuntime::Class& IL2CPPRuntime::classAt(std::uint64_t address) {
    if (const auto found = classes_.find(address); found != classes_.end()) return found->second;
    return validateClass(address);
}

const IL2CPPRuntime::Class& IL2CPPRuntime::validateClass(std::uint64_t address) {
    if (address % 8 != 0) throw ReaderError::invalidRead();
    const ClassRecord record = readClassRecord(memory_, address);
    const auto u64 = [&](std::size_t offset) { return loadU64(record.data() + offset); };

    std::uint64_t handle = u64(kClassHandle);
    if (handle == 0) {
        // A generic instance points to the definition through its generic class record.
        std::array<std::uint8_t, 32> generic;
        memory_.read(u64(kClassGeneric), std::as_writable_bytes(std::span(generic)));
        if (loadU64(generic.data() + 24) != address || loadU64(generic.data() + 8) == 0 ||
            loadU64(generic.data() + 16) != 0)
            runtimeError("invalid generic class context");
        std::array<std::uint8_t, 12> type;
        memory_.read(loadU64(generic.data()), std::as_writable_bytes(std::span(type)));
        if (type[10] != kValueType && type[10] != kClassType) throw ReaderError::invalidRead();
        handle = loadU64(type.data());
    }
    const auto definitionEntry =
        handle < metadataBase_ ? definitions_.end() : definitions_.find(static_cast<std::int64_t>(handle - metadataBase_));
    if (definitionEntry == definitions_.end()) runtimeError("unrecognized runtime type metadata");
    const IL2CPPMetadata::TypeDefinition& definition = *definitionEntry->second;

    if (metadataBase_ < RemoteMemory::kLowestAddress || definition.nameOffset < 0 || definition.namespaceOffset < 0 ||
        addOverflows(metadataBase_, static_cast<std::uint64_t>(definition.nameOffset)) ||
        addOverflows(metadataBase_, static_cast<std::uint64_t>(definition.namespaceOffset)))
        throw ReaderError::invalidRead();
    if (u64(kClassName) != metadataBase_ + static_cast<std::uint64_t>(definition.nameOffset) ||
        u64(kClassNamespace) != metadataBase_ + static_cast<std::uint64_t>(definition.namespaceOffset) ||
        u64(kClassSelf) != address || loadU16(record.data() + kClassFieldCount) != definition.fields.size())
        runtimeError("the runtime layout for " + definition.fullName() + " does not match metadata v39");

    const std::int64_t instanceSize = loadU32(record.data() + kClassInstanceSize);
    if (instanceSize < 16 || instanceSize > kMaximumInstanceSize) throw ReaderError::invalidRead();

    Class result;
    result.address = address;
    result.definition = definition;
    if (!definition.fields.empty()) {
        const std::vector<std::uint8_t> infos = memory_.read(u64(kClassFields), definition.fields.size() * kFieldInfoSize);
        for (std::size_t i = 0; i < definition.fields.size(); ++i) {
            const std::uint8_t* info = infos.data() + i * kFieldInfoSize;
            const IL2CPPMetadata::Field& expected = definition.fields[i];
            if (loadU64(info + 16) != address || loadU32(info + 28) != expected.token ||
                readCString(loadU64(info)) != expected.name)
                runtimeError("runtime fields do not match the installed game");
            std::array<std::uint8_t, 12> type;
            memory_.read(loadU64(info + 8), std::as_writable_bytes(std::span(type)));
            Field field{std::string(expected.name), static_cast<std::int32_t>(loadU32(info + 24)),
                        loadU16(type.data() + 8), type[10]};
            if (!result.fields.emplace(field.name, std::move(field)).second) throw ReaderError::invalidRead();
        }
    }
    result.parent = u64(kClassParent);
    result.staticFields = u64(kClassStatics);
    result.instanceSize = instanceSize;
    result.elementSize = loadU32(record.data() + kClassElementSize);
    result.elementClass = u64(kClassElementClass);
    return classes_.emplace(address, std::move(result)).first->second;
}

const IL2CPPRuntime::Class& IL2CPPRuntime::objectClass(std::uint64_t object,
                                                       std::optional<std::string_view> expectedFullName) {
    const Class& type = classAt(readU64(object));
    if (expectedFullName && !type.definition.hasFullName(*expectedFullName))
        runtimeError("expected " + std::string(*expectedFullName) + ", found " + type.fullName());
    return type;
}

const IL2CPPRuntime::Field* IL2CPPRuntime::instanceField(const Class& own, std::string_view name) {
    FieldCache& cache = instanceFields_[own.address];
    if (const auto known = cache.find(name); known != cache.end()) return known->second;
    const Field* found = nullptr;
    std::unordered_set<std::uint64_t> visited;
    const Class* current = &own;
    for (int depth = 0; depth < kMaximumHierarchy && visited.insert(current->address).second; ++depth) {
        const auto field = current->fields.find(name);
        if (field != current->fields.end() && (field->second.attributes & kStaticAttribute) == 0) {
            found = &field->second;
            break;
        }
        if (current->parent == 0) break;
        current = &classAt(current->parent);
    }
    // Class records live as long as the runtime, so the pointer stays good.
    instanceFields_[own.address].emplace(std::string(name), found);
    return found;
}

std::uint64_t IL2CPPRuntime::checkedOffset(const Class& own, std::uint64_t object, std::string_view name,
                                           std::int64_t width) {
    const Field* found = instanceField(own, name);
    if (found == nullptr) runtimeError("missing instance field " + std::string(name));
    if (found->offset < 16 || width < 0 || found->offset + width > own.instanceSize ||
        object < RemoteMemory::kLowestAddress || addOverflows(object, static_cast<std::uint64_t>(found->offset)))
        throw ReaderError::invalidRead();
    return static_cast<std::uint64_t>(found->offset);
}

std::uint64_t IL2CPPRuntime::fieldAddress(std::uint64_t object, std::string_view name, std::int64_t width) {
    const Class& own = objectClass(object);
    return object + checkedOffset(own, object, name, width);
}

// The bytes from `address` up to kReadAhead, but never past its page: a page is mapped and
// readable as a whole, so this read fails exactly when a read of the first bytes would. Empty
// when fewer than `least` bytes are left in the page or the read fails; callers then read as
// they would without it, and so fail with that read's error.
void IL2CPPRuntime::prefetch(std::span<const std::uint64_t> addresses, std::uint64_t length) {
    prefetched_.clear();
    prefetchedBytes_.clear();
    prefetched_.reserve(addresses.size());
    length = std::min(std::max<std::uint64_t>(length, 8), kReadAhead);
    std::vector<std::uint64_t> wanted;
    wanted.reserve(addresses.size());
    std::uint64_t total = 0;
    for (const std::uint64_t address : addresses) {
        if (address < RemoteMemory::kLowestAddress) continue;
        const std::uint64_t size = std::min(length, kPage - address % kPage);
        if (!prefetched_.emplace(address, PrefetchedSlice{total, size}).second) continue;
        wanted.push_back(address);
        total += size;
    }
    prefetchedBytes_.resize(total);
    std::vector<RemoteMemory::Range> ranges;
    ranges.reserve(wanted.size());
    for (const std::uint64_t address : wanted) {
        const PrefetchedSlice& slice = prefetched_.at(address);
        ranges.push_back({address, std::as_writable_bytes(std::span(prefetchedBytes_.data() + slice.offset, slice.size))});
    }
    const std::vector<bool> read = memory_.readEach(ranges);
    // A range that could not be read is read again on its own when needed, and fails there.
    for (std::size_t i = 0; i < ranges.size(); ++i)
        if (!read[i]) prefetched_.erase(ranges[i].address);
}

std::vector<std::uint8_t> IL2CPPRuntime::readAhead(std::uint64_t address, std::uint64_t least) {
    if (const auto kept = prefetched_.find(address); kept != prefetched_.end()) {
        const PrefetchedSlice slice = kept->second;
        prefetched_.erase(kept);
        if (slice.size >= least) {
            const auto* start = prefetchedBytes_.data() + slice.offset;
            return std::vector<std::uint8_t>(start, start + slice.size);
        }
    }
    std::vector<std::uint8_t> bytes;
    const std::uint64_t inPage = std::min(kReadAhead, kPage - address % kPage);
    if (address < RemoteMemory::kLowestAddress || inPage < least) return bytes;
    bytes.resize(inPage);
    try {
        memory_.read(address, std::as_writable_bytes(std::span(bytes)));
    } catch (const ReaderError&) {
        bytes.clear();
    }
    return bytes;
}

IL2CPPRuntime::Object IL2CPPRuntime::object(std::uint64_t address, std::optional<std::string_view> expectedFullName) {
    // Usually one read: the class pointer and the instance together. An instance that runs
    // past what was read is read again whole, so its bytes are always of one moment.
    std::vector<std::uint8_t> bytes = readAhead(address, 8);
    if (bytes.empty()) {
        const Class& type = objectClass(address, expectedFullName);
        return Object(*this, address, type, memory_.read(address, static_cast<std::uint64_t>(type.instanceSize)));
    }
    const Class& type = classAt(loadU64(bytes.data()));
    if (expectedFullName && !type.definition.hasFullName(*expectedFullName))
        runtimeError("expected " + std::string(*expectedFullName) + ", found " + type.fullName());
    const auto size = static_cast<std::uint64_t>(type.instanceSize);
    if (size <= bytes.size())
        bytes.resize(size);
    else
        bytes = memory_.read(address, size);
    return Object(*this, address, type, std::move(bytes));
}

const std::uint8_t* IL2CPPRuntime::Object::at(std::string_view field, std::int64_t width) const {
    return bytes_.data() + runtime_->checkedOffset(*type_, address_, field, width);
}

std::int32_t IL2CPPRuntime::Object::int32(std::string_view field) const {
    return static_cast<std::int32_t>(loadU32(at(field, 4)));
}

std::uint64_t IL2CPPRuntime::Object::uint64(std::string_view field) const { return loadU64(at(field, 8)); }

bool IL2CPPRuntime::Object::boolean(std::string_view field) const {
    const std::uint8_t value = *at(field, 1);
    if (value > 1) throw ReaderError::invalidRead();
    return value == 1;
}

std::optional<std::int32_t> IL2CPPRuntime::Object::nullableInt32(std::string_view field) const {
    const std::uint8_t* value = at(field, 8);
    if (value[0] > 1) throw ReaderError::invalidRead();
    if (value[0] == 0) return std::nullopt;
    return static_cast<std::int32_t>(loadU32(value + 4));
}

std::optional<std::int64_t> IL2CPPRuntime::Object::nullableInt64(std::string_view field) const {
    const std::uint8_t* value = at(field, 16);
    if (value[0] > 1) throw ReaderError::invalidRead();
    if (value[0] == 0) return std::nullopt;
    return static_cast<std::int64_t>(loadU64(value + 8));
}

bool IL2CPPRuntime::Object::hasField(std::string_view field) const {
    return runtime_->instanceField(*type_, field) != nullptr;
}

std::int32_t IL2CPPRuntime::readInt32Field(std::uint64_t object, std::string_view name) {
    return static_cast<std::int32_t>(readU32(fieldAddress(object, name, 4)));
}

std::optional<std::int32_t> IL2CPPRuntime::readNullableInt32Field(std::uint64_t object, std::string_view name) {
    const std::uint64_t raw = readU64(fieldAddress(object, name, 8));
    const std::uint8_t flag = raw & 0xFF;
    if (flag > 1) throw ReaderError::invalidRead();
    if (flag == 0) return std::nullopt;
    return static_cast<std::int32_t>(raw >> 32);
}

std::uint64_t IL2CPPRuntime::readUInt64Field(std::uint64_t object, std::string_view name) {
    return readU64(fieldAddress(object, name, 8));
}

std::uint64_t IL2CPPRuntime::staticFieldValue(const Class& type, std::string_view name) {
    const auto field = type.fields.find(name);
    if (field == type.fields.end() || (field->second.attributes & kStaticAttribute) == 0 ||
        (field->second.attributes & kLiteralAttribute) != 0 || static_cast<std::uint64_t>(field->second.offset) > 4095)
        runtimeError("missing singleton field");
    const auto offset = static_cast<std::uint64_t>(field->second.offset);
    if (type.staticFields < RemoteMemory::kLowestAddress || addOverflows(type.staticFields, offset))
        throw ReaderError::invalidRead();
    return readU64(type.staticFields + offset);
}

IL2CPPRuntime::Array IL2CPPRuntime::readArray(std::uint64_t array, std::int64_t elementSize, std::int64_t maximumCount) {
    return readArrayPrefix(array, elementSize, maximumCount, std::nullopt);
}

IL2CPPRuntime::Array IL2CPPRuntime::readArrayPrefix(std::uint64_t array, std::int64_t elementSize,
                                                    std::int64_t maximumCount, std::optional<std::uint64_t> wanted) {
    // The header in one read: class, monitor, bounds, length. An address below one page or a
    // header past the top of the address space fails that read with invalidRead.
    // Small arrays come with their header in one read.
    std::vector<std::uint8_t> header = readAhead(array, kArrayHeader);
    if (header.empty()) {
        header.resize(kArrayHeader);
        memory_.read(array, std::as_writable_bytes(std::span(header)));
    }
    const std::uint64_t classAddress = loadU64(header.data());
    const auto known = arrayClasses_.find({classAddress, elementSize});
    std::uint64_t elementClass = 0;
    if (known != arrayClasses_.end()) {
        elementClass = known->second;
    } else {
        const ClassRecord record = readClassRecord(memory_, classAddress);
        const auto u64 = [&](std::size_t offset) { return loadU64(record.data() + offset); };
        if (u64(kClassSelf) != classAddress || u64(kClassHandle) != 0 || record[kClassTypeCode] != kArrayType ||
            elementSize < 0 || loadU32(record.data() + kClassElementSize) != static_cast<std::uint64_t>(elementSize) ||
            !classAt(u64(kClassParent)).definition.hasFullName("System.Array"))
            runtimeError("unsupported collection array layout");
        const Class& element = classAt(u64(kClassElementClass));
        if (readCString(u64(kClassName)) != std::string(element.definition.name) + "[]")
            runtimeError("array element class does not match");
        elementClass = element.address;
        arrayClasses_.emplace(std::make_pair(classAddress, elementSize), elementClass);
    }
    const std::uint64_t bounds = loadU64(header.data() + 16);
    const std::uint64_t length = loadU64(header.data() + 24);
    if (bounds != 0 || maximumCount < 0 || length > static_cast<std::uint64_t>(maximumCount) ||
        static_cast<std::uint64_t>(maximumCount) > kMaximumArrayLength || elementSize == 0 ||
        length * static_cast<std::uint64_t>(elementSize) > kMaximumArrayBytes)
        runtimeError("invalid collection array");
    Array result;
    result.length = length;
    result.elementClass = elementClass;
    const std::uint64_t itemBytes = std::min(length, wanted.value_or(length)) * static_cast<std::uint64_t>(elementSize);
    if (itemBytes == 0) return result;
    if (itemBytes <= header.size() - kArrayHeader)
        result.bytes.assign(header.begin() + kArrayHeader, header.begin() + static_cast<std::ptrdiff_t>(kArrayHeader + itemBytes));
    else
        result.bytes = memory_.read(array + kArrayHeader, itemBytes);
    return result;
}

IL2CPPRuntime::ListState IL2CPPRuntime::listState(const Object& view) const {
    return {view.int32("_size"), static_cast<std::uint32_t>(view.int32("_version")), view.uint64("_items")};
}

std::vector<std::uint8_t> IL2CPPRuntime::readList(std::uint64_t list, std::int64_t elementSize, std::int64_t maximumCount) {
    return std::move(readLists(std::span(&list, 1), elementSize, maximumCount).front());
}

std::vector<std::vector<std::uint8_t>> IL2CPPRuntime::readLists(std::span<const std::uint64_t> lists,
                                                                std::int64_t elementSize, std::int64_t maximumCount) {
    if (lists.size() > 1) prefetch(lists);
    std::vector<Object> first;
    std::vector<ListState> before;
    first.reserve(lists.size());
    before.reserve(lists.size());
    for (const std::uint64_t list : lists) {
        first.push_back(object(list, "System.Collections.Generic.List`1"));
        before.push_back(listState(first.back()));
        if (before.back().size < 0 || before.back().size > maximumCount) runtimeError("invalid list size");
    }
    if (lists.size() > 1) {
        std::vector<std::uint64_t> arrays;
        for (const ListState& state : before) arrays.push_back(state.items);
        prefetch(arrays);
    }
    std::vector<std::vector<std::uint8_t>> items;
    items.reserve(lists.size());
    for (const ListState& state : before) {
        // The items array grows by doubling and never shrinks, so its length says nothing of
        // the list's: it need only be a sound array, and only the live items are read.
        Array array = readArrayPrefix(state.items, elementSize, static_cast<std::int64_t>(kMaximumArrayLength),
                                      static_cast<std::uint64_t>(state.size));
        if (array.length < static_cast<std::uint64_t>(state.size)) throw ReaderError::changingAccount();
        array.bytes.resize(static_cast<std::size_t>(state.size) * static_cast<std::size_t>(elementSize));
        items.push_back(std::move(array.bytes));
    }
    // Every list read again, after every array: each must still be the one its items came from.
    std::vector<std::vector<std::uint8_t>> again(lists.size());
    std::vector<RemoteMemory::Range> ranges;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        again[i].resize(static_cast<std::size_t>(first[i].type().instanceSize));
        ranges.push_back({lists[i], std::as_writable_bytes(std::span(again[i]))});
    }
    const std::vector<bool> read = lists.size() > 1 ? memory_.readEach(ranges) : std::vector<bool>(1, false);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const Object view = read[i] ? Object(*this, lists[i], first[i].type(), std::move(again[i])) : reread(first[i]);
        if (listState(view) != before[i]) throw ReaderError::changingAccount();
    }
    return items;
}

IL2CPPRuntime::Object IL2CPPRuntime::reread(const Object& view) {
    return Object(*this, view.address(), view.type(),
                  memory_.read(view.address(), static_cast<std::uint64_t>(view.type().instanceSize)));
}

std::vector<IL2CPPRuntime::DictionaryEntry> IL2CPPRuntime::readDictionary(std::uint64_t dictionary,
                                                                           const DictionaryOptions& options) {
    const Object first = object(dictionary, "System.Collections.Generic.Dictionary`2");
    const auto counters = [](const Object& view) {
        return std::array<std::uint64_t, 3>{static_cast<std::uint32_t>(view.int32("_count")),
                                            static_cast<std::uint32_t>(view.int32("_freeCount")),
                                            static_cast<std::uint32_t>(view.int32("_version"))};
    };
    const auto before = counters(first);
    const auto count = static_cast<std::int32_t>(before[0]);
    const auto freeCount = static_cast<std::int32_t>(before[1]);
    if (count < 0 || count > options.maximumCount || freeCount < 0 || freeCount > count)
        runtimeError("invalid dictionary size");
    if (count == 0) {
        const auto again = counters(reread(first));
        if (again[2] != before[2] || again[0] != 0) throw ReaderError::changingAccount();
        return {};
    }
    const std::uint64_t entriesAddress = first.uint64("_entries");
    const bool objects = options.values == DictionaryValues::objects;
    const std::int64_t entrySize = objects ? 24 : 16;
    const Array entries = readArray(entriesAddress, entrySize, std::max<std::int64_t>(2 * options.maximumCount, 32));
    const Class& entry = classAt(entries.elementClass);
    const auto fieldIs = [&](std::string_view name, std::int64_t offset, std::initializer_list<std::uint8_t> kinds) {
        const auto field = entry.fields.find(name);
        return field != entry.fields.end() && field->second.offset == offset &&
               (kinds.size() == 0 || std::find(kinds.begin(), kinds.end(), field->second.kind) != kinds.end());
    };
    const bool layout =
        entries.length >= static_cast<std::uint64_t>(count) && entry.instanceSize == entrySize + 16 &&
        fieldIs("hashCode", 16, {}) && fieldIs("key", 24, {0x08, 0x11}) &&
        (objects ? fieldIs("value", 32, {0x12, 0x15}) : fieldIs("value", 28, {0x08, 0x09, 0x11}));
    if (!layout) runtimeError("unsupported integer dictionary entry layout");

    std::vector<DictionaryEntry> result;
    result.reserve(static_cast<std::size_t>(count - freeCount));
    std::unordered_set<std::int64_t> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t* at = entries.bytes.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(entrySize);
        if (static_cast<std::int32_t>(loadU32(at)) < 0) continue;  // a free slot
        const std::int64_t key = static_cast<std::int32_t>(loadU32(at + 8));
        const std::uint64_t value = objects ? loadU64(at + 16) : loadU32(at + 12);
        const bool valid = key >= (options.zeroKeysAllowed ? 0 : 1) &&
                           (objects ? value > RemoteMemory::kLowestAddress
                                    : value < 0x80000000u && (options.zeroValuesAllowed || value != 0)) &&
                           keys.insert(key).second;
        if (!valid) runtimeError("invalid or duplicate dictionary entry");
        result.push_back({key, value});
    }
    if (static_cast<std::int64_t>(result.size()) != count - freeCount) throw ReaderError::changingAccount();
    const Object again = reread(first);
    if (counters(again) != before || again.uint64("_entries") != entriesAddress) throw ReaderError::changingAccount();
    return result;
}

std::string IL2CPPRuntime::readManagedString(std::uint64_t address, std::int64_t maximumLength) {
    if (address < RemoteMemory::kLowestAddress || addOverflows(address, 16)) throw ReaderError::invalidRead();
    // Usually one read: the length and the characters of a short string together.
    const std::vector<std::uint8_t> ahead = readAhead(address, 20);
    const auto length = static_cast<std::int32_t>(ahead.empty() ? readU32(address + 16) : loadU32(ahead.data() + 16));
    if (length < 0 || length > maximumLength) runtimeError("invalid string length");
    if (length == 0) return {};
    const std::uint64_t byteCount = 2 * static_cast<std::uint64_t>(length);
    const auto units = byteCount <= ahead.size() - std::min<std::size_t>(ahead.size(), 20)
                           ? std::vector<std::uint8_t>(ahead.begin() + 20, ahead.begin() + 20 + static_cast<std::ptrdiff_t>(byteCount))
                           : memory_.read(address + 20, byteCount);
    auto text = utf8FromUtf16(units);
    if (!text) runtimeError("invalid string encoding");
    return std::move(*text);
}

std::vector<std::uint64_t> IL2CPPRuntime::readDoubleMatrix(std::uint64_t array, std::int64_t firstLength,
                                                           std::int64_t secondLength) {
    if (firstLength < 1 || firstLength > 128 || secondLength < 1 || secondLength > 128 ||
        firstLength > 128 / secondLength)
        throw ReaderError::invalidRead();
    const std::uint64_t classAddress = readU64(array);
    const ClassRecord record = readClassRecord(memory_, classAddress);
    const auto u64 = [&](std::size_t offset) { return loadU64(record.data() + offset); };
    // Every shape failure of a matrix is an invalid read, a class that fails validation too.
    const auto shapeHolds = [&] {
        try {
            return u64(kClassSelf) == classAddress && readCString(u64(kClassName)) == "Double[,]" &&
                   classAt(u64(kClassParent)).definition.hasFullName("System.Array") &&
                   classAt(u64(kClassElementClass)).definition.hasFullName("System.Double") &&
                   loadU32(record.data() + kClassElementSize) == 8;
        } catch (const ReaderError& error) {
            if (error.kind() == ReaderError::Kind::runtime) return false;
            throw;
        }
    };
    if (!shapeHolds()) throw ReaderError::invalidRead();
    if (array < RemoteMemory::kLowestAddress || addOverflows(array, kArrayHeader)) throw ReaderError::invalidRead();
    const std::uint64_t boundsAddress = readU64(array + 16);
    const std::uint64_t total = readU64(array + 24);
    const auto expected = static_cast<std::uint64_t>(firstLength * secondLength);
    if (total != expected) throw ReaderError::invalidRead();
    std::array<std::uint8_t, 32> bounds;
    memory_.read(boundsAddress, std::as_writable_bytes(std::span(bounds)));
    if (loadU64(bounds.data()) != static_cast<std::uint64_t>(firstLength) || loadU32(bounds.data() + 8) != 0 ||
        loadU64(bounds.data() + 16) != static_cast<std::uint64_t>(secondLength) || loadU32(bounds.data() + 24) != 0)
        throw ReaderError::invalidRead();
    const auto bytes = memory_.read(array + kArrayHeader, total * 8);
    std::vector<std::uint64_t> values(total);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = loadU64(bytes.data() + 8 * i);
    return values;
}

}  // namespace raid::reader
