/*
 * Exports hero and skill definitions as one JSON document by walking managed objects field by
 * field. readStaticDefinitions collects the hero type and skill objects and hands each to one
 * DefinitionExporter. It then adds the listed enum literals and the localization texts, rereads
 * the static data address, skill table version and hero types, and throws changingAccount if any
 * moved. exportDefinition and exportReference recurse into each other: the first turns one
 * object's instance fields into JSON by field kind, the second resolves a reference to an array, a
 * List, a nested definition or a marker. The exporter's exported and bytes counters span all calls
 * and bound the whole export.
 */
#include "reader/readers/static_definition_export.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <map>
#include <set>

#include "json/json.hpp"
#include "reader/account_roots.hpp"
#include "reader/cancellation.hpp"
#include "reader/il2cpp/little_endian.hpp"
#include "reader/reader_error.hpp"

namespace raid::reader {

namespace {

// Bounds over the whole export, not per object: objects visited, recursion depth, collection
// elements read and string length.
constexpr std::int64_t kMaximumObjects = 300000;
constexpr int kDepthLimit = 8;
// exportReference expands nested definitions only up to this depth; exportDefinition itself stops
// at kDepthLimit with an "unexpanded" marker.
constexpr int kDeepestExpansion = 6;
constexpr std::int64_t kMaximumElements = 2048;
constexpr std::int64_t kMaximumStringLength = 16384;
// Field kind codes compared with Field::kind; any other kind is emitted as an unsupportedFieldKind
// marker.
constexpr std::uint8_t kBoolean = 2, kInt32 = 8, kUInt32 = 9, kInt64 = 10, kUInt64 = 11, kSingle = 12, kDouble = 13,
                       kString = 14, kValueTypeCode = 17, kClass = 18, kGeneric = 21, kArray = 29;
constexpr const char* kExceeded = "static definition export exceeded its bounds";

// The enumerations whose members and integer literals are written under "enums".
constexpr std::array<const char*, 13> kEnumerations{
    "SharedModel.Meta.Skills.SkillBonusType",       "SharedModel.Meta.Heroes.Element",
    "SharedModel.Meta.Heroes.HeroRole",             "SharedModel.Meta.Heroes.HeroRarity",
    "SharedModel.Meta.Heroes.HeroFraction",         "SharedModel.Battle.Effects.EffectKindId",
    "SharedModel.Battle.Effects.EffectTargetType",  "SharedModel.Battle.Core.Skill.BattlePhaseId",
    "SharedModel.Battle.Effects.StatKindId",        "SharedModel.Battle.Effects.StatusEffectTypeId",
    "SharedModel.Meta.Skills.SkillGroup",           "SharedModel.Meta.Skills.SkillTargets",
    "SharedModel.Meta.Stages.AreaTypeId",
};

constexpr const char* kOutside = "static definition points outside SharedModel: ";

bool isSharedModel(std::string_view fullName) { return fullName.starts_with("SharedModel."); }

// The object bound and the namespace rule end the whole export as they are.
bool endsTheExport(const ReaderError& error) {
    // Matches the exact bound text or the namespace prefix; every other runtime error is wrapped
    // with its path instead.
    return error.kind() == ReaderError::Kind::runtime &&
           (error.text() == kExceeded || error.text().starts_with(kOutside));
}

// Fields starting with "_" or "Calc", plus the named ones, are never emitted.
bool isLeftOut(std::string_view field) {
    static const std::set<std::string_view> kLeftOut{"AvatarUrlBasePath", "VisualInfosBySkinId",
                                                     "QuarantineDefaultModelUrl", "ArtifactSuggestions",
                                                     "AscendMaterials"};
    return field.starts_with("_") || field.starts_with("Calc") || kLeftOut.contains(field);
}

// Two lowercase digits per byte in memory order, e.g. bytes 0x0a, 0xff give "0aff".
std::string hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// A single-key object, so skipped or opaque values stay distinct from real field data.
json::Value marker(const char* key, json::Value value) {
    json::Object object;
    object.add(key, std::move(value));
    return object;
}

// An exception not derived from std::exception propagates out of describe.
std::string describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// The fractional seconds are dropped by the floor, and the time is formatted in UTC.
std::string isoDate(double seconds) {
    const auto whole = static_cast<std::time_t>(std::floor(seconds));
    std::tm parts{};
    gmtime_r(&whole, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace

// The message reads "Static definition <path> [<context>]: <underlying text>", with the bracket
// part only when a context is given.
RaidDefinitionReadFailure::RaidDefinitionReadFailure(std::string path, std::exception_ptr underlying,
                                                     std::optional<std::string> context)
    : UserFacingError("Static definition " + path + (context ? " [" + *context + "]" : std::string()) + ": " +
                      describe(underlying)),
      path_(std::move(path)), underlying_(std::move(underlying)), context_(std::move(context)) {}

// Unwraps nested failures down to the innermost error. Only invalidRead and changingAccount count
// as retryable; anything else does not.
bool isRetryableDefinitionError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const RaidDefinitionReadFailure& failure) {
        return isRetryableDefinitionError(failure.underlying());
    } catch (const ReaderError& reader) {
        return reader.kind() == ReaderError::Kind::invalidRead || reader.kind() == ReaderError::Kind::changingAccount;
    } catch (...) {
        return false;
    }
}

// The object bound is checked before the null test, and hitting the depth limit returns a marker
// without counting the object. A non-SharedModel type ends the whole export.
json::Value DefinitionExporter::exportDefinition(std::uint64_t object, int depth) {
    throwIfCancelled(stop);
    if (exported >= kMaximumObjects) throw ReaderError::runtime(kExceeded);
    if (object == 0) return nullptr;
    if (depth >= kDepthLimit) return marker("unexpanded", "depth limit");
    ++exported;
    const auto view = runtime.object(object);
    const IL2CPPRuntime::Class& type = view.type();
    const std::string name = type.fullName();
    if (!isSharedModel(name)) throw ReaderError::runtime(kOutside + name);

    std::vector<const IL2CPPRuntime::Field*> fields;
    const auto instanceFields = [&](const IL2CPPRuntime::Class& owner) {
        for (const auto& [fieldName, field] : owner.fields)
            if ((field.attributes & IL2CPPRuntime::kStaticAttribute) == 0) fields.push_back(&field);
    };
    // Own instance fields plus those of the direct parent when it is in SharedModel; ancestors
    // above the parent are not read.
    instanceFields(type);
    if (type.parent != 0) {
        const IL2CPPRuntime::Class& parent = runtime.classAt(type.parent);
        if (isSharedModel(parent.fullName())) instanceFields(parent);
    }
    std::stable_sort(fields.begin(), fields.end(), [](const auto* a, const auto* b) { return a->offset < b->offset; });

    json::Object out;
    out.add("type", name);
    // bytes is a running estimate of output size, checked against kStaticDefinitionsSizeLimit as
    // fields are added.
    bytes += name.size() + 12;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const IL2CPPRuntime::Field& field = *fields[i];
        if (isLeftOut(field.name)) continue;
        // The width is the gap to the next field's offset, or to the instance size for the last
        // field, clamped to 1..16. Offset 24 followed by 32 gives 8. Left-out fields still serve
        // as neighbours here.
        const std::int64_t next = i + 1 < fields.size() ? fields[i + 1]->offset : type.instanceSize;
        const std::int64_t rawWidth = std::clamp<std::int64_t>(next - field.offset, 1, 16);
        // Names the stage that failed in the error context: the field location until its bytes are
        // read, then value or reference decoding.
        const char* step = "field location";
        try {
            json::Value value;
            switch (field.kind) {
            case kBoolean: {
                const auto b = view.fieldBytes(field.name, 1);
                step = "field value";
                // A boolean byte other than 0 or 1 is treated as a bad read.
                if (b[0] > 1) throw ReaderError::invalidRead();
                value = b[0] == 1;
                break;
            }
            case kInt32:
            case kUInt32: value = static_cast<std::int32_t>(loadU32(view.fieldBytes(field.name, 4).data())); break;
            case kInt64:
            // Written as the decimal string of the unsigned value, since JSON numbers cannot carry
            // the full 64-bit range.
            case kUInt64: value = std::to_string(loadU64(view.fieldBytes(field.name, 8).data())); break;
            case kSingle: {
                const auto b = view.fieldBytes(field.name, 4);
                step = "field value";
                float f;
                std::memcpy(&f, b.data(), 4);
                // JSON has no representation for NaN or infinity, so a non-finite value fails the
                // read.
                if (!std::isfinite(f)) throw ReaderError::invalidRead();
                value = static_cast<double>(f);
                break;
            }
            case kDouble: {
                const auto b = view.fieldBytes(field.name, 8);
                step = "field value";
                double d;
                std::memcpy(&d, b.data(), 8);
                if (!std::isfinite(d)) throw ReaderError::invalidRead();
                value = d;
                break;
            }
            case kString: {
                const std::uint64_t text = loadU64(view.fieldBytes(field.name, 8).data());
                step = "field value";
                // A zero string pointer leaves value default-constructed.
                if (text != 0) value = runtime.readManagedString(text, kMaximumStringLength);
                break;
            }
            // Value types are not decoded; their raw bytes, rawWidth long, are emitted in hex.
            case kValueTypeCode: value = marker("valueBytesLE", hex(view.fieldBytes(field.name, rawWidth))); break;
            case kClass:
            case kArray: {
                // The reference is read before and after export. On a retryable failure with a
                // changed reference, the new one is exported once; an unchanged reference or a
                // non-retryable error rethrows. A reference that changed after a successful export
                // is changingAccount.
                const std::uint64_t address = runtime.fieldAddress(object, field.name, 8);
                step = "reference decode";
                // Objects may move while they are exported: read the reference around the export.
                std::uint64_t reference = runtime.memory().readValue<std::uint64_t>(address);
                try {
                    value = exportReference(reference, depth);
                } catch (const Cancelled&) {
                    throw;
                } catch (...) {
                    const std::exception_ptr failure = std::current_exception();
                    if (!isRetryableDefinitionError(failure)) throw;
                    const std::uint64_t now = runtime.memory().readValue<std::uint64_t>(address);
                    if (now == reference) throw;
                    throwIfCancelled(stop);
                    reference = now;
                    value = exportReference(reference, depth);
                }
                if (runtime.memory().readValue<std::uint64_t>(address) != reference) throw ReaderError::changingAccount();
                break;
            }
            case kGeneric: {
                const std::uint64_t raw = loadU64(view.fieldBytes(field.name, 8).data());
                step = "reference decode";
                // A zero generic field leaves value default-constructed. If the word does not
                // resolve to a readable class, its raw bytes are emitted instead of failing.
                if (raw == 0) break;
                bool readable = true;
                try {
                    runtime.objectClass(raw);
                } catch (const ReaderError&) {
                    readable = false;
                }
                value = readable ? exportReference(raw, depth)
                                 : marker("genericValueBytesLE", hex(view.fieldBytes(field.name, rawWidth)));
                break;
            }
            default: value = marker("unsupportedFieldKind", static_cast<std::int64_t>(field.kind)); break;
            }
            // Strings add their length to the estimate; other values add only the name and a fixed
            // overhead.
            bytes += field.name.size() + 16 + (value.type() == json::Type::string ? value.string().size() : 0);
            if (bytes > kStaticDefinitionsSizeLimit) throw ReaderError::runtime(kExceeded);
            out.add(field.name, std::move(value));
        } catch (const Cancelled&) {
            throw;
        } catch (const ReaderError& error) {
            // Bound and namespace errors pass through unwrapped. Other errors, including nested
            // failures, are wrapped with Type.field, building the chain isRetryableDefinitionError
            // unwraps.
            if (endsTheExport(error)) throw;
            throw RaidDefinitionReadFailure(name + "." + field.name, std::current_exception(),
                                            std::string(step) + "; kind=" + std::to_string(field.kind) +
                                                ", offset=" + std::to_string(field.offset) +
                                                ", instanceSize=" + std::to_string(type.instanceSize));
        } catch (const RaidDefinitionReadFailure&) {
            throw RaidDefinitionReadFailure(name + "." + field.name, std::current_exception(),
                                            std::string(step) + "; kind=" + std::to_string(field.kind) +
                                                ", offset=" + std::to_string(field.offset) +
                                                ", instanceSize=" + std::to_string(type.instanceSize));
        }
    }
    return out;
}

// Stride-4 elements become int32 numbers, and stride-8 elements are object addresses exported one
// level deeper.
json::Value DefinitionExporter::exportReference(std::uint64_t reference, int depth) {
    if (reference == 0) return nullptr;
    const auto elements = [&](std::int64_t stride, const std::vector<std::uint8_t>& items) -> json::Value {
        json::Array array;
        for (std::size_t i = 0; i < items.size(); i += static_cast<std::size_t>(stride))
            array.push_back(stride == 4 ? json::Value(static_cast<std::int32_t>(loadU32(items.data() + i)))
                                        : exportDefinition(loadU64(items.data() + i), depth + 1));
        bytes += 2 + 4 * array.size();
        return array;
    };
    // Reads the object's first word as its class pointer and inspects fixed positions of that
    // class record: one byte compared with kArray, and a 32-bit element stride.
    const auto strideOf = [&](std::uint64_t array) {
        std::array<std::uint8_t, 312> record;
        runtime.memory().read(runtime.memory().readValue<std::uint64_t>(array), std::as_writable_bytes(std::span(record)));
        return std::pair<bool, std::int64_t>{record[42] == kArray, loadU32(record.data() + 260)};
    };
    const auto [isArray, stride] = strideOf(reference);
    if (isArray) {
        if (stride != 4 && stride != 8) return marker("unsupportedCollectionStride", stride);
        return elements(stride, runtime.readArray(reference, stride, kMaximumElements).bytes);
    }
    const auto view = runtime.object(reference);
    const std::string name = view.type().fullName();
    // Lists take their stride from the backing _items array and are read through readList.
    if (name == "System.Collections.Generic.List`1") {
        const std::int64_t itemStride = strideOf(view.uint64("_items")).second;
        if (itemStride != 4 && itemStride != 8) return marker("unsupportedCollectionStride", itemStride);
        return elements(itemStride, runtime.readList(reference, itemStride, kMaximumElements));
    }
    // Other SharedModel objects expand only up to kDeepestExpansion; everything else becomes an
    // unexpandedType marker.
    if (isSharedModel(name) && depth <= kDeepestExpansion) return exportDefinition(reference, depth + 1);
    bytes += name.size() + 20;
    return marker("unexpandedType", name);
}

std::string readStaticDefinitions(const ReaderContext& context, double capturedAt, const std::stop_token& stop) {
    IL2CPPRuntime& runtime = *context.runtime;
    const IL2CPPRuntime::Class& appClass = *context.appClass;
    // The app instance comes from the static _instance of its SingleInstance`1 parent; any other
    // singleton shape is refused.
    if (appClass.parent == 0 || !runtime.classAt(appClass.parent).definition.hasFullName("Client.App.SingleInstance`1"))
        throw ReaderError::runtime("unsupported game singleton");
    const std::uint64_t app = runtime.staticFieldValue(runtime.classAt(appClass.parent), "_instance");
    const std::uint64_t manager = runtime.object(app).uint64("<StaticDataManager>k__BackingField");
    const std::uint64_t dataAddress = runtime.object(manager).uint64("<StaticData>k__BackingField");
    const auto data = runtime.object(dataAddress, "SharedModel.Meta.ClientStaticData");
    const auto heroTypes = readStaticData(runtime, app);
    const std::uint64_t skillTable = runtime.object(data.uint64("SkillData")).uint64("_skillTypeById");
    // The version is taken before the skill table is read, so the check at the end detects edits
    // made during export.
    const std::int64_t skillVersion = runtime.object(skillTable).int32("_version");
    const auto skills = runtime.readDictionary(skillTable, {30000, IL2CPPRuntime::DictionaryValues::objects, false, false});

    DefinitionExporter exporter{runtime, stop};
    // Entries come out in ascending id order because the input is a std::map. Failures are wrapped
    // with "kind[id]" unless they end the export.
    const auto exportAll = [&](const char* kind, const std::map<std::int64_t, std::uint64_t>& objects) {
        json::Array list;
        for (const auto& [id, object] : objects) {
            json::Value definition;
            try {
                definition = exporter.exportDefinition(object, 0);
            } catch (const Cancelled&) {
                throw;
            } catch (const ReaderError& error) {
                if (endsTheExport(error)) throw;
                throw RaidDefinitionReadFailure(std::string(kind) + "[" + std::to_string(id) + "]",
                                                std::current_exception(), std::nullopt);
            } catch (const RaidDefinitionReadFailure&) {
                throw RaidDefinitionReadFailure(std::string(kind) + "[" + std::to_string(id) + "]",
                                                std::current_exception(), std::nullopt);
            }
            json::Object entry;
            entry.add("id", id);
            entry.add("definition", std::move(definition));
            list.push_back(std::move(entry));
        }
        return list;
    };
    std::map<std::int64_t, std::uint64_t> skillObjects;
    for (const auto& entry : skills) skillObjects.emplace(entry.key, entry.value);
    json::Array heroes = exportAll("hero", {heroTypes.begin(), heroTypes.end()});
    json::Array skillList = exportAll("skill", skillObjects);

    json::Object enums;
    for (const char* enumeration : kEnumerations) {
        const auto* definition = runtime.metadata().typeNamed(enumeration);
        // Missing enum types and repeated member names both fail with the same error; the value__
        // backing field is not a member.
        const ReaderError missing = ReaderError::runtime("missing definition enum " + std::string(enumeration));
        if (definition == nullptr) throw missing;
        json::Object members;
        std::set<std::string_view> seen;
        for (const auto& field : definition->fields) {
            if (field.name == "value__") continue;
            if (!seen.insert(field.name).second) throw missing;
            members.add(std::string(field.name), runtime.metadata().integerLiteral(enumeration, field.name));
        }
        enums.add(enumeration, std::move(members));
    }
    json::Object texts;
    for (auto& [key, text] : readLocalization(runtime, app, true, stop)) texts.add(key, text);

    // Any change to the static data object, the skill table version or the hero type map during
    // the export discards the result as changingAccount.
    if (runtime.object(manager).uint64("<StaticData>k__BackingField") != dataAddress ||
        runtime.object(skillTable).int32("_version") != skillVersion || readStaticData(runtime, app) != heroTypes)
        throw ReaderError::changingAccount();

    json::Object document;
    document.add("format", "velquarine_static_definitions");
    document.add("schemaVersion", 1);
    document.add("gameVersion", context.version);
    document.add("metadataVersion", runtime.metadata().version());
    document.add("capturedAt", isoDate(capturedAt));
    document.add("heroes", std::move(heroes));
    document.add("skills", std::move(skillList));
    document.add("enums", std::move(enums));
    document.add("localization", std::move(texts));
    document.add("limitations",
                 json::Array{"Raw definitions require reviewed enum, formula and condition interpretation.",
                             "Unexpanded/unsupported fields are explicit; this is not an automatic engine-data importer."});
    // Sorted keys make the output deterministic. The estimate in bytes is approximate, so the
    // written size is checked again.
    std::string bytes = json::write(document, {.sortKeys = true, .pretty = false, .escapeSlash = true});
    if (bytes.size() > kStaticDefinitionsSizeLimit) throw ReaderError::runtime(kExceeded);
    return bytes;
}

}  // namespace raid::reader
