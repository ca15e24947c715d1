/*
 * Builds a hero's equipped gear and answers skill-level and main-form questions by reading the
 * game's live objects through IL2CPPRuntime. The constructor snapshots the artifact storage: it
 * indexes artifacts by ID, hero artifact data by hero ID and the deleted IDs, and records each
 * storage pointer, revision and collection `_version` for verifyUnchanged() to compare later. It
 * also loads set names, the skill type table and the mastery limit from static data. gear()
 * resolves a hero's equipped IDs through these indexes and sends every bonus object to
 * readBonuses() as one batch. maximumSkillLevel() memoizes its answers in maximums_.
 */
#include "reader/readers/equipment_reader.hpp"

#include <algorithm>
#include <array>

#include "reader/common/signed_decimal.hpp"
#include "reader/il2cpp/little_endian.hpp"
#include "reader/reader_error.hpp"

namespace raid::reader {

namespace {

// Upper bound on the element count passed to readDictionary and readList, for artifacts, deleted
// IDs and skill types alike.
constexpr std::int64_t kMaximumArtifacts = 20000;
using Values = IL2CPPRuntime::DictionaryValues;

// Artifact kind 1 to 9.
constexpr std::array<GearSlot, 9> kSlotOfKind{GearSlot::helmet, GearSlot::chest,  GearSlot::gloves,
                                              GearSlot::boots,  GearSlot::weapon, GearSlot::shield,
                                              GearSlot::ring,   GearSlot::amulet, GearSlot::banner};

// Artifact bonus kind 1 to 18.
constexpr std::array<const char*, 18> kBonusStat{
    "hp",          "attack",         "defense",        "speed",          "resistance",    "accuracy",
    "criticalRate", "criticalDamage", "criticalHeal",   "ignoreDefense",  "damageDealtPve", "damageDealtPvp",
    "damageDealtBoss", "damageDealtDungeons", "damageTakenPve", "damageTakenPvp", "damageTakenBoss",
    "damageTakenDungeons"};

// Kinds 1 to 9 index kSlotOfKind at kind - 1, so kind 5 gives index 4, weapon. Any other kind
// throws, which aborts the whole gear() call.
GearSlot gearSlot(std::int64_t kind) {
    if (kind < 1 || kind > 9) throw ReaderError::runtime("unsupported equipped gear slot");
    return kSlotOfKind[static_cast<std::size_t>(kind - 1)];
}

// Ids 1 to 6 become the GearRarity with value id - 1, so id 3 gives value 2. Anything else gives
// nothing, which gear() treats as invalid data.
std::optional<GearRarity> gearRarity(std::int64_t id) {
    if (id < 1 || id > 6) return std::nullopt;
    return static_cast<GearRarity>(id - 1);
}

// Raw values carry 32 fractional bits, so dividing by 2^32 gives the real number: 6442450944
// becomes 1.5.
double fixedToDouble(std::int64_t raw) { return static_cast<double>(raw) / 4294967296.0; }

// Each pass searches again from the start, so a removal that joins two halves into a new
// occurrence removes that one too; "raid-skill:123" with piece "raid-skill:" yields "123".
std::string withoutEvery(std::string text, std::string_view piece) {
    for (std::size_t at; (at = text.find(piece)) != std::string::npos;) text.erase(at, piece.size());
    return text;
}

// The `_version` counter of a .NET collection changes on every mutation, so an equal value later
// means the collection was not modified in between.
std::int64_t versionOf(IL2CPPRuntime& runtime, std::uint64_t collection) {
    return runtime.object(collection).int32("_version");
}

}  // namespace

RaidEquipmentReader::RaidEquipmentReader(IL2CPPRuntime& runtime, std::uint64_t app, std::uint64_t gameData,
                                         std::uint64_t userID, const IL2CPPRuntime::Class& resolver,
                                         const LocalizedTexts& names)
    : runtime_(runtime) {
    // Every later read hangs off this address, and verifyUnchanged() requires it to stay the same.
    source_ = runtime.object(gameData).uint64("ArtifactData");
    const auto source = runtime.object(source_);
    // Artifact data belonging to a different user means a different account is loaded.
    if (source.uint64("UserId") != userID) throw ReaderError::changingAccount();
    // The resolver's static implementation must point at the same artifact data that was reached
    // through gameData, so both routes describe one storage.
    implementation_ = runtime.staticFieldValue(resolver, "_implementation");
    const auto implementation = runtime.object(implementation_, "Client.Model.Gameplay.Artifacts.ExternalArtifactsStorage");
    if (implementation.uint64("_artifactData") != source_) throw ReaderError::changingAccount();
    cache_ = implementation.uint64("_cachedArtifacts");
    const auto cache = runtime.object(cache_, "Client.Model.Gameplay.Artifacts.CachedArtifacts");
    // Both revisions are kept only so verifyUnchanged() can compare them.
    cacheRevision_ = cache.int32("<Revision>k__BackingField");
    sourceRevision_ = source.int32("LastArtifactRevisionId");

    const IL2CPPRuntime::DictionaryOptions artifacts{kMaximumArtifacts, Values::objects, false, false};
    cachedDictionary_ = cache.uint64("_artifacts");
    cachedVersion_ = versionOf(runtime, cachedDictionary_);
    // The cache is indexed first and the updates second, so an ID present in both keeps the
    // updated object, because assignment overwrites.
    for (const auto& entry : runtime.readDictionary(cachedDictionary_, artifacts)) itemsByID_[entry.key] = entry.value;
    updates_ = source.uint64("UpdatedArtifacts");
    updatesVersion_ = versionOf(runtime, updates_);
    for (const auto& entry : runtime.readDictionary(updates_, artifacts)) itemsByID_[entry.key] = entry.value;
    owners_ = source.uint64("ArtifactDataByHeroId");
    ownersVersion_ = versionOf(runtime, owners_);
    // emplace keeps the first entry for a hero ID; at most 10000 heroes are read.
    for (const auto& entry : runtime.readDictionary(owners_, {10000, Values::objects, false, false}))
        ownerDataByID_.emplace(entry.key, entry.value);
    deleted_ = source.uint64("DeletedArtifactIds");
    deletedVersion_ = versionOf(runtime, deleted_);
    // Elements are 4 bytes wide; each little-endian value is cast to int32 so negative IDs keep
    // their sign.
    const auto deleted = runtime.readList(deleted_, 4, kMaximumArtifacts);
    for (std::size_t i = 0; i < deleted.size(); i += 4)
        deletedIDs_.insert(static_cast<std::int32_t>(loadU32(deleted.data() + i)));

    const std::uint64_t manager = runtime.object(app).uint64("<StaticDataManager>k__BackingField");
    const auto staticData = runtime.object(runtime.object(manager).uint64("<StaticData>k__BackingField"));
    // SetInfos holds 8-byte object addresses, at most 512 of them.
    const auto sets = runtime.readList(runtime.object(staticData.uint64("ArtifactData")).uint64("SetInfos"), 8, 512);
    for (std::size_t i = 0; i < sets.size(); i += 8) {
        const auto set = runtime.object(loadU64(sets.data() + i), "SharedModel.Meta.Artifacts.Sets.ArtifactSetInfo");
        const std::string key = runtime.readManagedString(runtime.object(set.uint64("Name")).uint64("Key"), 4096);
        const auto text = names.find(key);
        // A set gets a name only when its key has a text that does not begin with "l10n:"; other
        // sets leave AccountGear::setName unset.
        if (text != names.end() && !text->second.starts_with("l10n:"))
            setNames_[set.int32("ArtifactSetKindId")] = text->second;
    }
    const auto skillData = runtime.object(staticData.uint64("SkillData"));
    // Only ReaderError is caught here; any other exception still leaves the constructor.
    try {
        passiveSkillGroup_ = runtime.metadata().integerLiteral("SharedModel.Meta.Skills.SkillGroup", "Passive");
    } catch (const ReaderError&) {
        passiveSkillGroup_.reset();  // no such literal: main-form skills cannot be told
    }
    // Skill type objects keyed by skill type ID; maximumSkillLevel and mainFormActiveSkillIDs
    // resolve through this map.
    for (const auto& entry :
         runtime.readDictionary(skillData.uint64("_skillTypeById"), {kMaximumArtifacts, Values::objects, false, false}))
        skillTypes_.emplace(entry.key, entry.value);
    masteryLimit_ = runtime.object(staticData.uint64("MasteryData")).int32("MaxMasteriesCount");
    // A limit outside 1 to 100 makes construction fail, so masteryLimit() only ever returns a
    // value in that range.
    if (masteryLimit_ < 1 || masteryLimit_ > 100) throw ReaderError::runtime("invalid mastery limit");
}

// Re-reads what the constructor recorded and throws changingAccount at the first mismatch. Each
// object is dereferenced only after the pointer leading to it has matched, so an object that moved
// is never read.
void RaidEquipmentReader::verifyUnchanged() {
    // Both sides are widened to int64, so one lambda compares uint64 addresses and int32 revisions
    // alike.
    const auto same = [](auto now, auto then) {
        if (static_cast<std::int64_t>(now) != static_cast<std::int64_t>(then)) throw ReaderError::changingAccount();
    };
    const auto implementation = runtime_.object(implementation_);
    same(implementation.uint64("_artifactData"), source_);
    same(implementation.uint64("_cachedArtifacts"), cache_);
    const auto cache = runtime_.object(cache_);
    same(cache.int32("<Revision>k__BackingField"), cacheRevision_);
    const auto source = runtime_.object(source_);
    same(source.int32("LastArtifactRevisionId"), sourceRevision_);
    same(cache.uint64("_artifacts"), cachedDictionary_);
    same(versionOf(runtime_, cachedDictionary_), cachedVersion_);
    same(source.uint64("UpdatedArtifacts"), updates_);
    same(versionOf(runtime_, updates_), updatesVersion_);
    same(source.uint64("ArtifactDataByHeroId"), owners_);
    same(versionOf(runtime_, owners_), ownersVersion_);
    same(source.uint64("DeletedArtifactIds"), deleted_);
    same(versionOf(runtime_, deleted_), deletedVersion_);
}

std::vector<AccountGear> RaidEquipmentReader::gear(std::int64_t heroID) {
    const auto owner = ownerDataByID_.find(heroID);
    // A hero without artifact data has no gear; that is not an error.
    if (owner == ownerDataByID_.end()) return {};
    const auto data = runtime_.object(owner->second, "SharedModel.Meta.Artifacts.HeroArtifactData");
    // Keys are slot kinds and values are int32 artifact IDs, at most 16 entries.
    const auto equipped = runtime_.readDictionary(data.uint64("ArtifactIdByKind"), {16, Values::int32, false, false});
    std::vector<std::uint64_t> items;
    for (const auto& entry : equipped) {
        const auto id = static_cast<std::int64_t>(entry.value);
        const auto item = itemsByID_.find(id);
        // An equipped ID that was deleted, or that is missing from the snapshot index, means the
        // storage changed after construction.
        if (deletedIDs_.contains(id) || item == itemsByID_.end()) throw ReaderError::changingAccount();
        items.push_back(item->second);
    }
    // The hero's artifacts level by level, each level's objects in one read of the game: the
    // artifacts, their substat lists, their bonuses, the bonuses' values.
    runtime_.prefetch(items);
    std::vector<IL2CPPRuntime::Object> artifacts;
    std::vector<std::uint64_t> lists;
    for (const std::uint64_t item : items) {
        artifacts.push_back(runtime_.object(item, "SharedModel.Meta.Artifacts.Artifact"));
        const auto& view = artifacts.back();
        // An `_id` below 1 or a rarity outside 1 to 6 is rejected before anything is built from
        // the artifact.
        if (view.int32("_id") < 1 || !gearRarity(view.int32("_rarityId")))
            throw ReaderError::runtime("invalid artifact identity or rarity");
        lists.push_back(view.uint64("_secondaryBonuses"));
    }
    // Each substat list holds up to 8 object addresses; secondaries[i] lines up with artifacts[i].
    const auto secondaries = runtime_.readLists(lists, 8, 8);
    // Per artifact: its main stat, its ascension bonus, then its substats.
    std::vector<std::uint64_t> bonuses;
    for (std::size_t i = 0; i < artifacts.size(); ++i) {
        // Each artifact adds 2 + n addresses, so artifacts with 3 and 4 substats give 2+3+2+4 =
        // 11. A primary or ascension address of 0 comes back from readBonuses as nothing.
        bonuses.push_back(artifacts[i].uint64("_primaryBonus"));
        bonuses.push_back(artifacts[i].uint64("_ascendBonus"));
        for (std::size_t at = 0; at < secondaries[i].size(); at += 8) {
            const std::uint64_t substat = loadU64(secondaries[i].data() + at);
            if (substat == 0) throw ReaderError::runtime("missing artifact substat");
            bonuses.push_back(substat);
        }
    }
    std::vector<std::optional<GearStat>> stats = readBonuses(bonuses);

    std::vector<AccountGear> gear;
    // next walks stats in the order the bonuses were pushed; in the 11-entry example the second
    // artifact starts at next = 5.
    std::size_t next = 0;
    for (std::size_t i = 0; i < artifacts.size(); ++i) {
        const auto& view = artifacts[i];
        const std::int64_t id = view.int32("_id");
        const std::int64_t setID = view.int32("_setKindId");
        AccountGear piece;
        piece.instanceID = "raid-artifact:" + std::to_string(id);
        piece.slot = gearSlot(view.int32("_kindId"));
        piece.rank = view.int32("_rankId");
        piece.level = view.int32("_level");
        piece.rarity = *gearRarity(view.int32("_rarityId"));
        piece.setID = setID;
        if (const auto name = setNames_.find(setID); name != setNames_.end()) piece.setName = name->second;
        // The ascension level is set only when the nullable field holds a value.
        if (const auto ascend = view.nullableInt32("_ascendLevel")) piece.ascensionLevel = *ascend;
        piece.mainStat = std::move(stats[next++]);
        piece.ascensionBonus = std::move(stats[next++]);
        for (std::size_t at = 0; at < secondaries[i].size(); at += 8) piece.substats.push_back(std::move(*stats[next++]));
        // The artifact read back must carry the ID stored in the dictionary, and its own kind must
        // map to the dictionary key's slot. Items were built in dictionary order, so equipped[i]
        // pairs with artifacts[i].
        if (id != static_cast<std::int64_t>(equipped[i].value) || piece.slot != gearSlot(equipped[i].key))
            throw ReaderError::changingAccount();
        gear.push_back(std::move(piece));
    }
    // Output follows the raw slot order from kGearSlotRaw rather than dictionary order; the sort
    // is stable, so equal slots keep their read order.
    std::stable_sort(gear.begin(), gear.end(), [](const AccountGear& a, const AccountGear& b) {
        return kGearSlotRaw.raw(a.slot) < kGearSlotRaw.raw(b.slot);
    });
    return gear;
}

std::vector<std::optional<GearStat>> RaidEquipmentReader::readBonuses(std::span<const std::uint64_t> bonuses) {
    runtime_.prefetch(bonuses);
    std::vector<std::optional<IL2CPPRuntime::Object>> views;
    std::vector<std::uint64_t> values;
    for (const std::uint64_t bonus : bonuses) {
        // A zero address keeps an empty slot, so the output stays index-aligned with the input and
        // gear() can step through it with one counter.
        if (bonus == 0) {
            views.emplace_back();  // no such bonus
            continue;
        }
        views.push_back(runtime_.object(bonus, "SharedModel.Meta.Artifacts.Bonuses.ArtifactBonus"));
        values.push_back(views.back()->uint64("_value"));
    }
    runtime_.prefetch(values);
    std::vector<std::optional<GearStat>> stats;
    for (const auto& view : views) {
        if (!view) {
            stats.emplace_back();
            continue;
        }
        const std::int64_t kind = view->int32("_kindId");
        const auto value = runtime_.object(view->uint64("_value"), "SharedModel.Meta.Artifacts.BonusValue");
        const bool absolute = value.boolean("_isAbsolute");
        const auto raw = static_cast<std::int64_t>(value.uint64("_value"));
        const auto powerUp = static_cast<std::int64_t>(view->uint64("_powerUpValue"));
        const auto rarityBased = view->nullableInt64("_rarityBasedPowerUpValue");
        // A fraction becomes a percentage.
        const double factor = absolute ? 1 : 100;
        GearStat stat;
        // Kinds 1 to 18 use kBonusStat[kind - 1], so kind 4 gives "speed"; any other kind becomes
        // "raid-stat:<kind>".
        stat.stat = kind >= 1 && kind <= 18 ? kBonusStat[static_cast<std::size_t>(kind - 1)]
                                            : "raid-stat:" + std::to_string(kind);
        // A fractional raw of 1073741824 is 0.25 and becomes 25 with isPercentage true; an
        // absolute raw of 429496729600 becomes 100.
        stat.value = factor * fixedToDouble(raw);
        stat.isPercentage = !absolute;
        // The glyph value is set only when nonzero after scaling, while the rarity-based value is
        // set whenever the field is present, even at zero.
        if (const double glyph = factor * fixedToDouble(powerUp); glyph != 0) stat.glyphValue = glyph;
        if (rarityBased) stat.rarityBonusValue = factor * fixedToDouble(*rarityBased);
        stats.push_back(std::move(stat));
    }
    return stats;
}

std::optional<SkillLevels> RaidEquipmentReader::maximumSkillLevels(const SkillLevels& levels) {
    SkillLevels maximums;
    for (const auto& [key, level] : levels) {
        // The key with every "raid-skill:" removed must parse as a signed decimal; if any key does
        // not parse, the whole answer is nothing.
        const auto id = signedDecimal(withoutEvery(key, "raid-skill:"));
        if (!id) return std::nullopt;
        // Each key starts with an empty visited set.
        const auto maximum = maximumSkillLevel(*id, {});
        // One unknown maximum, or one that lies below the current level (say level 5 against
        // maximum 4), voids the whole answer.
        if (!maximum || *maximum < level) return std::nullopt;
        maximums.emplace(key, *maximum);
    }
    return maximums;
}

std::optional<std::int64_t> RaidEquipmentReader::maximumSkillLevel(std::int64_t skillType, std::set<std::int64_t> visited) {
    // The memo is checked first, so a known answer is returned whatever visited holds.
    if (const auto known = maximums_.find(skillType); known != maximums_.end()) return known->second;
    // A cycle, or a chain of more than 15 hops, ends with nothing; such failures are not memoized.
    if (visited.contains(skillType) || visited.size() > 15) return std::nullopt;
    const auto type = skillTypes_.find(skillType);
    if (type == skillTypes_.end()) return std::nullopt;
    const auto view = runtime_.object(type->second, "SharedModel.Meta.Skills.SkillType");
    const auto usesLevelOf = view.nullableInt32("UseLevelOfSkillId");
    std::int64_t maximum = 0;
    // With no reference, or a reference to itself, the maximum is the number of level-bonus
    // entries plus one: 5 entries (40 bytes) give 6. A null list gives 1, and at most 32 entries
    // are read.
    if (!usesLevelOf || *usesLevelOf == skillType) {
        const std::uint64_t bonuses = view.uint64("SkillLevelBonuses");
        maximum = bonuses == 0 ? 1 : static_cast<std::int64_t>(runtime_.readList(bonuses, 8, 32).size() / 8) + 1;
    } else {
        visited.insert(skillType);
        // A failure further down becomes 0, which the range check below rejects.
        maximum = maximumSkillLevel(*usesLevelOf, std::move(visited)).value_or(0);
    }
    // Only maximums from 1 to 20 are memoized and returned.
    if (maximum < 1 || maximum > 20) return std::nullopt;
    maximums_.emplace(skillType, maximum);
    return maximum;
}

std::optional<std::vector<std::int64_t>> RaidEquipmentReader::mainFormActiveSkillIDs(const IL2CPPRuntime::Object& heroType,
                                                                                      const SkillLevels& levels) {
    // Without the passive group literal, passive skills cannot be skipped, so no answer is given.
    if (!passiveSkillGroup_) return std::nullopt;
    const auto forms = runtime_.readArray(heroType.uint64("Forms"), 8, 4);
    // Forms holds 8-byte addresses, at most 4; only a hero type with exactly one form is answered.
    if (forms.length != 1) return std::nullopt;
    const std::uint64_t skillTypeIDs = runtime_.object(loadU64(forms.bytes.data())).uint64("SkillTypeIds");
    if (skillTypeIDs == 0) return std::nullopt;
    // Skill type IDs are 4-byte values, at most 32 of them.
    const auto ids = runtime_.readList(skillTypeIDs, 4, 32);
    std::vector<std::int64_t> active;
    for (std::size_t i = 0; i < ids.size(); i += 4) {
        const std::int64_t id = static_cast<std::int32_t>(loadU32(ids.data() + i));
        const auto type = skillTypes_.find(id);
        if (type == skillTypes_.end()) return std::nullopt;
        // Skills in the passive group are skipped.
        if (runtime_.object(type->second, "SharedModel.Meta.Skills.SkillType").int32("Group") == *passiveSkillGroup_)
            continue;
        // Each active skill must have a level under "raid-skill:<id>", so the IDs returned always
        // match keys of levels.
        if (levels.empty() || !levels.contains("raid-skill:" + std::to_string(id))) return std::nullopt;
        active.push_back(id);
    }
    // Between 1 and 10 active skills, with no repeats, are accepted.
    if (active.empty() || active.size() > 10) return std::nullopt;
    for (std::size_t i = 0; i < active.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (active[i] == active[j]) return std::nullopt;
    return active;
}

}  // namespace raid::reader
