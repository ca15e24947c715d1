/*
 * Reads, through IL2CPPRuntime, every input the equipped-stats calculation needs for one champion
 * copy and packs it into EquippedStatInputs. The constructor walks the static data once. It
 * resolves stat kind ids, growth multipliers, the Great Hall, awakening, mastery, academy, relic,
 * artifact-set and arena tables, and the account's guardians, keeping object addresses in tables
 * keyed by integer ids. inputs() then runs per copy: it looks up the copy's rank, empowerment,
 * awakening grade, relics, masteries and gear in those tables and converts the referenced bonus
 * objects through memoizing helpers. verifyUnchanged() rereads what those tables depend on and
 * throws changingAccount on any difference.
 */
#include "reader/readers/stat_input_reader.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "reader/il2cpp/little_endian.hpp"
#include "reader/reader_error.hpp"

namespace raid::reader {

namespace {

using Values = IL2CPPRuntime::DictionaryValues;
using Source = CapturedStatGroup::Source;

// Caps handed to the runtime's dictionary reads (objectTable, listTable) and list reads
// (references and the "Bonuses" dictionaries).
constexpr std::int64_t kTableEntries = 20000;
constexpr std::int64_t kListItems = 512;
// Fully qualified class names, passed to object() or objectClass() so an object of another class
// is not read with these field names.
constexpr const char* kStatKindType = "SharedModel.Battle.Effects.StatKindId";
constexpr const char* kBattleStats = "SharedModel.Meta.Heroes.BattleStats";
constexpr const char* kBonusValue = "SharedModel.Meta.Artifacts.BonusValue";
constexpr const char* kStatBonus = "SharedModel.Meta.General.StatBonus";

// The stat kinds' member names, which are also the fields of a BattleStats object, in
// ChampionStat order.
constexpr std::array<const char*, 8> kStatMembers{"Health",         "Attack",         "Defence",    "Speed",
                                                  "CriticalChance", "CriticalDamage", "Resistance", "Accuracy"};

// Reinterprets a buffer as consecutive little-endian 32-bit signed integers, sign-extended to
// int64; four bytes all 0xFF give -1. Every caller passes a buffer read with element width 4.
std::vector<std::int64_t> int32List(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::int64_t> values;
    values.reserve(bytes.size() / 4);
    for (std::size_t i = 0; i < bytes.size(); i += 4) values.push_back(static_cast<std::int32_t>(loadU32(bytes.data() + i)));
    return values;
}

// Key of the Guardians map, e.g. faction 3 and rarity 4 give "3:4"; readGuardians and inputs both
// build it here, so lookups match.
std::string guardianKey(std::int64_t faction, std::int64_t rarity) {
    return std::to_string(faction) + ":" + std::to_string(rarity);
}

}  // namespace

// Order matters: keys_ is filled before the Clan Boss area loop calls statOf, and guardianBonuses_
// is filled before readGuardians runs at the end.
RaidStatInputReader::RaidStatInputReader(IL2CPPRuntime& runtime, std::uint64_t app, std::uint64_t gameData,
                                         std::uint64_t sampleHeroType, std::vector<AccountBonusUpgrade> upgrades)
    : runtime_(runtime), app_(app), game_(gameData), upgrades_(std::move(upgrades)) {
    const IL2CPPMetadata& metadata = runtime.metadata();
    // staticData_ and revision_ are kept so verifyUnchanged can prove the same static data object
    // is still current.
    const std::uint64_t manager = runtime.object(app).uint64("<StaticDataManager>k__BackingField");
    staticData_ = runtime.object(manager).uint64("<StaticData>k__BackingField");
    const auto statics = runtime.object(staticData_);
    revision_ = static_cast<std::int64_t>(statics.uint64("Revision"));

    // Maps each of the eight StatKindId literals to the ChampionStat at the same index; any other
    // kind id makes statOf return nullopt.
    for (std::size_t i = 0; i < kStatMembers.size(); ++i)
        // Two members with one value would make the table ambiguous.
        if (!keys_.emplace(metadata.integerLiteral(kStatKindType, kStatMembers[i]), kAllChampionStats[i]).second)
            throw ReaderError::invalidRead();

    // Only the first form is used, and an empty Forms array is rejected. Its BaseStats object only
    // locates the BattleStats class whose static Multipliers hold the growth table.
    const auto forms = runtime.readArray(runtime.object(sampleHeroType).uint64("Forms"), 8, 4);
    if (forms.length < 1) throw ReaderError::invalidRead();
    const auto form = runtime.object(loadU64(forms.bytes.data()));
    const IL2CPPRuntime::Class& battleStats = runtime.objectClass(form.uint64("BaseStats"), kBattleStats);
    // Each matrix cell arrives as raw 64-bit pattern bits and is reinterpreted as a double.
    // inputs() reads growth_ as one pair per rank, so rank r uses indices 2r-2 and 2r-1.
    for (std::uint64_t bits : runtime.readDoubleMatrix(runtime.staticFieldValue(battleStats, "Multipliers"), 6, 2)) {
        double value;
        std::memcpy(&value, &bits, 8);
        if (!std::isfinite(value) || value < 0.01 || value > 100) throw ReaderError::invalidRead();
        growth_.push_back(value);
    }

    const auto village = runtime.object(statics.uint64("VillageData"));
    // Stat kind id to the Great Hall BonusValue objects, one per upgrade level; used for affinity
    // upgrades in inputs().
    hall_ = listTable(village.uint64("CapitolBonusByStatKind"));
    // Both literals are named AllianceBoss. The observatory location id selects the observatory
    // tier below, and the area type id is what leader skills' Area is compared with.
    const std::int64_t observatory = metadata.integerLiteral("SharedModel.Meta.Village.ObservatoryLocationId", "AllianceBoss");
    clanBossAuraAreaID_ = metadata.integerLiteral("SharedModel.Meta.Stages.AreaTypeId", "AllianceBoss");
    const std::int64_t ignoreDefence = metadata.integerLiteral(kStatKindType, "IgnoreDefence");

    std::vector<std::uint64_t> clanBossTiers;
    // Keeps the observatory tiers whose LocationIds contain the observatory location; zero or
    // several matches leave the area table unresolved, so exactly one is required.
    for (std::uint64_t tier : references(village.uint64("ObservatoryTiers"), kListItems)) {
        const auto locations = int32List(runtime.readList(runtime.object(tier).uint64("LocationIds"), 4, 128));
        if (std::find(locations.begin(), locations.end(), observatory) != locations.end()) clanBossTiers.push_back(tier);
    }
    if (clanBossTiers.size() != 1) throw ReaderError::runtime("the Clan Boss Great Hall table could not be resolved");
    const ListTable areaTable = listTable(runtime.object(clanBossTiers.front()).uint64("BonusByStatKind"));
    // Only Clan Boss area upgrades at level 1 or more count. Level n reads list element n-1, so
    // level 3 reads element 2, and a level past the list's end fails.
    for (const AccountBonusUpgrade& upgrade : upgrades_) {
        if (upgrade.system != AccountBonusUpgrade::System::greatHallArea || upgrade.scopeID != observatory ||
            upgrade.level < 1)
            continue;
        const auto list = areaTable.find(upgrade.statID);
        if (list == areaTable.end() || upgrade.level > static_cast<std::int64_t>(list->second.size()))
            throw ReaderError::invalidRead();
        const auto value = runtime.object(list->second[static_cast<std::size_t>(upgrade.level - 1)], kBonusValue);
        const bool absolute = value.boolean("_isAbsolute");
        const auto raw = static_cast<std::int64_t>(value.uint64("_value"));
        // IgnoreDefence has no ChampionStat, so it is kept as a separate raw value and must be
        // non-absolute. If several such upgrades exist, the last one wins.
        if (upgrade.statID == ignoreDefence) {
            if (absolute) throw ReaderError::invalidRead();
            clanBossIgnoreDefense_ = raw;
            continue;
        }
        const auto stat = statOf(upgrade.statID);
        if (!stat) throw ReaderError::runtime("an unsupported Clan Boss area stat was encountered");
        // The stored flag is the negation of _isAbsolute, the same convention bonusValue and
        // statBonus use.
        clanBossArea_.push_back({*stat, raw, !absolute});
    }

    // Awakening tiers by rarity, mastery objects by id, guardian bonus holders by hero rarity, and
    // the empowerment holders per level. Epic heroes use their own empowerment list, chosen by
    // epicRarity_.
    awakening_ = listTable(runtime.object(statics.uint64("DoubleAscendData")).uint64("BlessingStatsByRarity"));
    masteries_ = objectTable(runtime.object(statics.uint64("MasteryData")).uint64("MasteryBonusById"), kTableEntries);
    const auto academy = runtime.object(statics.uint64("AcademyData"));
    guardianBonuses_ = listTable(runtime.object(academy.uint64("Guardians")).uint64("BonusesByHeroRarity"));
    const auto empower = runtime.object(academy.uint64("Empower"));
    empower_ = references(empower.uint64("Bonuses"), kListItems);
    epicEmpower_ = references(empower.uint64("EpicBonuses"), kListItems);
    epicRarity_ = metadata.integerLiteral("SharedModel.Meta.Heroes.HeroRarity", "Epic");

    const auto relics = runtime.object(statics.uint64("RelicData"));
    relicTypes_ = objectTable(relics.uint64("_relicTypeById"), kTableEntries);
    // Stat kind to BonusValue per relic level step; relicOpenings_[i] is the relic level at which
    // a type's i-th stat starts to count.
    relicLevels_ = listTable(relics.uint64("StatValueByLevel"));
    relicOpenings_ = int32List(runtime.readList(relics.uint64("StatBonusOpeningLevels"), 4, 8));

    // Set kind id to its set info object; a repeated kind id is rejected.
    for (std::uint64_t info : references(runtime.object(statics.uint64("ArtifactData")).uint64("SetInfos"), kListItems))
        if (!sets_.emplace(runtime.object(info).int32("ArtifactSetKindId"), info).second) throw ReaderError::invalidRead();

    // Arena standing comes from the account's gameData, not the static data, and is checked again
    // in verifyUnchanged.
    const auto arena = runtime.object(gameData).uint64("ArenaData");
    const auto arenaView = runtime.object(arena);
    arenaPoints_ = arenaView.uint64("ArenaPoints");
    inPlatinum_ = arenaView.boolean("PlatinumLeagueStatusId");
    const std::int64_t platinum = metadata.integerLiteral("SharedModel.Meta.Battle.Arena.ArenaLeagueId", "Platinum");
    std::optional<IL2CPPRuntime::Object> best;
    std::int64_t bestPoints = -1;
    // Picks the league with the largest MinPoints that does not exceed the account's points,
    // skipping negative thresholds and skipping Platinum unless the account holds that status.
    // With 1500 points and leagues at 0, 1000 and 2000, the 1000 league wins. On equal thresholds
    // the first league read is kept.
    for (std::uint64_t league : references(runtime.object(statics.uint64("ArenaData")).uint64("LeagueInfos"), kListItems)) {
        auto view = runtime.object(league);
        const std::int64_t minPoints = view.int32("MinPoints");
        if (minPoints < 0 || static_cast<std::uint64_t>(minPoints) > arenaPoints_) continue;
        if (!inPlatinum_ && view.int32("Id") == platinum) continue;
        if (minPoints > bestPoints) {
            bestPoints = minPoints;
            best = std::move(view);
        }
    }
    if (!best) throw ReaderError::runtime("the current Arena stat bonus could not be resolved");
    // Each non-zero BattleStats member becomes a modifier with the flag set; zero members add
    // nothing.
    const auto bonuses = runtime.object(best->uint64("BattleBonuses"), kBattleStats);
    for (std::size_t i = 0; i < kStatMembers.size(); ++i)
        if (const auto raw = static_cast<std::int64_t>(bonuses.uint64(kStatMembers[i])); raw != 0)
            arenaModifiers_.push_back({kAllChampionStats[i], raw, true});

    // Read last because readGuardians needs guardianBonuses_ and the statOf table.
    guardians_ = readGuardians();
}

std::optional<ChampionStat> RaidStatInputReader::statOf(std::int64_t kind) const {
    const auto found = keys_.find(kind);
    if (found == keys_.end()) return std::nullopt;
    return found->second;
}

// Copies the list's 8-byte elements as addresses; the element count is the byte count divided by
// 8.
RaidStatInputReader::List RaidStatInputReader::references(std::uint64_t list, std::int64_t maximum) {
    const auto bytes = runtime_.readList(list, 8, maximum);
    List items(bytes.size() / 8);
    if (!items.empty()) std::memcpy(items.data(), bytes.data(), bytes.size());
    return items;
}

// Each dictionary value is a list object, expanded into its element addresses. A repeated key
// keeps its first list.
RaidStatInputReader::ListTable RaidStatInputReader::listTable(std::uint64_t dictionary) {
    ListTable table;
    for (const auto& [key, list] : objectTable(dictionary, kTableEntries)) table.emplace(key, references(list, kListItems));
    return table;
}

// A repeated key keeps the first value, because emplace does not overwrite.
std::unordered_map<std::int64_t, std::uint64_t> RaidStatInputReader::objectTable(std::uint64_t dictionary,
                                                                                 std::int64_t maximum) {
    std::unordered_map<std::int64_t, std::uint64_t> table;
    for (const auto& entry : runtime_.readDictionary(dictionary, {maximum, Values::objects, true, false}))
        table.emplace(entry.key, entry.value);
    return table;
}

// Memoized per (object, kind), including the nullopt result. For a kind without a ChampionStat,
// the object's class is still checked as BonusValue before nullopt is cached.
std::optional<CapturedStatModifier> RaidStatInputReader::bonusValue(std::uint64_t object, std::int64_t kind) {
    const auto key = std::make_pair(object, kind);
    if (const auto known = bonusValues_.find(key); known != bonusValues_.end()) return known->second;
    std::optional<CapturedStatModifier> modifier;
    if (const auto stat = statOf(kind)) {
        const auto view = runtime_.object(object, kBonusValue);
        modifier = CapturedStatModifier{*stat, static_cast<std::int64_t>(view.uint64("_value")), !view.boolean("_isAbsolute")};
    } else {
        runtime_.objectClass(object, kBonusValue);
    }
    bonusValues_.emplace(key, modifier);
    return modifier;
}

// Memoized per address. The stat kind comes from the object's own StatKindId, and unsupported
// kinds yield a cached nullopt.
std::optional<CapturedStatModifier> RaidStatInputReader::statBonus(std::uint64_t object) {
    if (const auto known = statBonuses_.find(object); known != statBonuses_.end()) return known->second;
    const auto view = runtime_.object(object, kStatBonus);
    std::optional<CapturedStatModifier> modifier;
    if (const auto stat = statOf(view.int32("StatKindId")))
        modifier = CapturedStatModifier{*stat, static_cast<std::int64_t>(view.uint64("Value")), !view.boolean("IsAbsolute")};
    statBonuses_.emplace(object, modifier);
    return modifier;
}

std::vector<CapturedStatModifier> RaidStatInputReader::bonusDictionary(std::uint64_t holder) {
    if (const auto known = dictionaries_.find(holder); known != dictionaries_.end()) return known->second;
    // Sorted by key so the modifier order does not depend on the dictionary's internal layout;
    // entries with unsupported kinds are dropped by bonusValue.
    auto entries = runtime_.readDictionary(runtime_.object(holder).uint64("Bonuses"), {kListItems, Values::objects, true, false});
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    std::vector<CapturedStatModifier> modifiers;
    for (const auto& entry : entries)
        if (const auto modifier = bonusValue(entry.value, entry.key)) modifiers.push_back(*modifier);
    dictionaries_.emplace(holder, modifiers);
    return modifiers;
}

std::vector<CapturedStatModifier> RaidStatInputReader::statBonusList(std::uint64_t list) {
    std::vector<CapturedStatModifier> modifiers;
    // A null list reference yields no modifiers rather than a failed read.
    if (list == 0) return modifiers;
    for (std::uint64_t bonus : references(list, kListItems))
        if (const auto modifier = statBonus(bonus)) modifiers.push_back(*modifier);
    return modifiers;
}

std::vector<CapturedStatModifier> RaidStatInputReader::tierBonuses(std::uint64_t tier) {
    if (const auto known = tiers_.find(tier); known != tiers_.end()) return known->second;
    // Same sort-and-convert as bonusDictionary, but the values are StatBonus objects that carry
    // their own stat kind.
    auto entries = runtime_.readDictionary(runtime_.object(tier).uint64("StatBonusByKindId"), {kListItems, Values::objects, true, false});
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    std::vector<CapturedStatModifier> modifiers;
    for (const auto& entry : entries)
        if (const auto modifier = statBonus(entry.value)) modifiers.push_back(*modifier);
    tiers_.emplace(tier, modifiers);
    return modifiers;
}

// Reads the account's academy, not the static one. A slot counts only when both heroes are set,
// and slot index i selects the i-th bonus holder for that rarity. With slots 0 and 2 filled, the
// modifiers of holders 0 and 2 are appended in that order. Every faction and rarity pair gets a
// map entry even with no filled slot, so verifyUnchanged compares like with like.
RaidStatInputReader::Guardians RaidStatInputReader::readGuardians() {
    const auto academy = runtime_.object(runtime_.object(game_).uint64("AcademyData"));
    const auto fractions = runtime_.readDictionary(runtime_.object(academy.uint64("Guardians")).uint64("SlotsByFraction"),
                                                   {kListItems, Values::objects, true, false});
    Guardians guardians;
    for (const auto& fraction : fractions) {
        const auto rarities = runtime_.readDictionary(runtime_.object(fraction.value).uint64("SlotsByRarity"),
                                                      {kListItems, Values::objects, true, false});
        for (const auto& rarity : rarities) {
            std::vector<CapturedStatModifier>& modifiers = guardians[guardianKey(fraction.key, rarity.key)];
            const List slots = references(rarity.value, 16);
            for (std::size_t i = 0; i < slots.size(); ++i) {
                const auto slot = runtime_.object(slots[i], "SharedModel.Meta.Academy.User.AcademyGuardiansSlot");
                if (!slot.nullableInt32("FirstHero") || !slot.nullableInt32("SecondHero")) continue;
                const auto bonuses = guardianBonuses_.find(rarity.key);
                if (bonuses == guardianBonuses_.end() || bonuses->second.size() <= i) throw ReaderError::invalidRead();
                for (const auto& modifier : bonusDictionary(bonuses->second[i])) modifiers.push_back(modifier);
            }
        }
    }
    return guardians;
}

// Memoized per (set, piece count). A tiered set takes the tier with the highest ArtifactCount not
// above pieces: tiers 2, 4 and 6 with 5 pieces choose tier 4, not repeatable. A set without tiers
// combines its single StatBonus with its StatBonuses list and is repeatable every ArtifactCount
// pieces.
CapturedSetBonus RaidStatInputReader::setBonus(std::int64_t setID, std::int64_t pieces) {
    const auto key = std::make_pair(setID, pieces);
    if (const auto known = setBonuses_.find(key); known != setBonuses_.end()) return known->second;
    const auto info = sets_.find(setID);
    if (info == sets_.end()) throw ReaderError::invalidRead();
    const auto view = runtime_.object(info->second);
    CapturedSetBonus bonus;
    bonus.setID = setID;
    if (const std::uint64_t tiers = view.uint64("SubSetInfos"); tiers != 0) {
        std::optional<IL2CPPRuntime::Object> chosen;
        std::int64_t chosenCount = 0;
        std::optional<std::int64_t> smallest;
        const List items = references(tiers, kListItems);
        for (std::uint64_t tier : items) {
            auto tierView = runtime_.object(tier);
            const std::int64_t count = tierView.int32("ArtifactCount");
            // Tracks the minimum count over all tiers, which is used only when no tier is reached;
            // an empty tier list leaves both unset and fails.
            smallest = std::min(smallest.value_or(count), count);
            if (count <= pieces && (!chosen || count > chosenCount)) {
                chosenCount = count;
                chosen = std::move(tierView);
            }
        }
        if (chosen) {
            bonus.requiredPieces = chosenCount;
            bonus.repeatable = false;
            bonus.modifiers = statBonusList(chosen->uint64("StatBonuses"));
        } else if (smallest) {
            // Fewer pieces than the smallest tier asks for: no tier is active, so the set
            // adds nothing (no full group of the smallest tier).
            bonus.requiredPieces = *smallest;
            bonus.repeatable = true;
        } else {
            throw ReaderError::invalidRead();
        }
    } else {
        if (const std::uint64_t single = view.uint64("StatBonus"); single != 0)
            if (const auto modifier = statBonus(single)) bonus.modifiers.push_back(*modifier);
        for (const auto& modifier : statBonusList(view.uint64("StatBonuses"))) bonus.modifiers.push_back(modifier);
        bonus.requiredPieces = view.int32("ArtifactCount");
        bonus.repeatable = true;
    }
    setBonuses_.emplace(key, bonus);
    return bonus;
}

EquippedStatInputs RaidStatInputReader::inputs(const IL2CPPRuntime::Object& heroType, const AccountChampion& copy) {
    const auto forms = runtime_.readArray(heroType.uint64("Forms"), 8, 4);
    // Ranks outside 1 to 6 would index past the growth pairs, so they are rejected up front.
    if (forms.length < 1 || copy.rank < 1 || copy.rank > 6) throw ReaderError::invalidRead();
    const auto form = runtime_.object(loadU64(forms.bytes.data()), "SharedModel.Meta.Heroes.HeroForm");
    const auto base = runtime_.object(form.uint64("BaseStats"), kBattleStats);
    EquippedStatInputs inputs;
    // Raw base stats in kStatMembers order, matching ChampionStat order.
    for (const char* member : kStatMembers) inputs.baseRaw.push_back(static_cast<std::int64_t>(base.uint64(member)));
    const std::int64_t rarity = heroType.int32("Rarity");
    const std::int64_t fraction = heroType.int32("Fraction");
    const std::int64_t element = form.int32("Element");

    CapturedClanBossStats clanBoss;
    // Auras with no Area, or with the Clan Boss area id, are kept; auras for other areas are
    // skipped. Each kept aura must map to a ChampionStat.
    if (const std::uint64_t leaders = heroType.uint64("LeaderSkills"); leaders != 0) {
        for (std::uint64_t leader : references(leaders, 16)) {
            const auto skill = runtime_.object(leader, "SharedModel.Meta.Skills.LeaderSkill");
            const auto area = skill.nullableInt32("Area");
            if (area && *area != clanBossAuraAreaID_) continue;
            const auto stat = statOf(skill.int32("StatKindId"));
            if (!stat) throw ReaderError::runtime("an unsupported Clan Boss leader aura was encountered");
            CapturedClanBossAura aura;
            aura.modifier = {*stat, 0, !skill.boolean("IsAbsolute")};
            aura.modifier.rawValue = static_cast<std::int64_t>(skill.uint64("Amount"));
            const auto optionalID = [](std::optional<std::int32_t> id) -> std::optional<std::int64_t> {
                if (!id) return std::nullopt;
                return *id;
            };
            aura.affinityID = optionalID(skill.nullableInt32("Element"));
            aura.factionID = optionalID(skill.nullableInt32("Faction"));
            // The rarity condition is read only when the skill class declares that field.
            if (skill.hasField("Rarity")) aura.rarityID = optionalID(skill.nullableInt32("Rarity"));
            clanBoss.leaderAuras.push_back(aura);
        }
    }

    std::map<Source, std::vector<CapturedStatModifier>> groups;
    // Great Hall affinity upgrades apply only to the hero's element; level n reads list element
    // n-1, as in the constructor.
    for (const AccountBonusUpgrade& upgrade : upgrades_) {
        if (upgrade.system != AccountBonusUpgrade::System::greatHallAffinity || upgrade.scopeID != element ||
            upgrade.level < 1)
            continue;
        const auto list = hall_.find(upgrade.statID);
        if (list == hall_.end() || static_cast<std::int64_t>(list->second.size()) < upgrade.level)
            throw ReaderError::invalidRead();
        if (const auto modifier = bonusValue(list->second[static_cast<std::size_t>(upgrade.level - 1)], upgrade.statID))
            groups[Source::greatHall].push_back(*modifier);
    }
    // Arena modifiers apply to every copy. A missing guardian key simply leaves that group empty.
    groups[Source::classicArena] = arenaModifiers_;
    if (const auto found = guardians_.find(guardianKey(fraction, rarity)); found != guardians_.end())
        groups[Source::factionGuardians] = found->second;

    // A missing empowerment level becomes -1 and is rejected, as is a missing awakening. Levels
    // accumulate: level 2 applies holders 0 and 1.
    const List& empowerLevels = rarity == epicRarity_ ? epicEmpower_ : empower_;
    const std::int64_t empowerLevel = copy.empowerLevel.value_or(-1);
    if (empowerLevel < 0 || empowerLevel > static_cast<std::int64_t>(empowerLevels.size()) || !copy.awakening)
        throw ReaderError::invalidRead();
    for (std::int64_t level = 0; level < empowerLevel; ++level)
        for (const auto& modifier : bonusDictionary(empowerLevels[static_cast<std::size_t>(level)]))
            groups[Source::empowerment].push_back(modifier);

    // Grade 0 adds nothing. Otherwise every tier whose Grade is at most the copy's grade
    // contributes, and each tier's Grade is read once and cached in tierGrades_.
    if (const std::int64_t grade = copy.awakening->grade; grade >= 1) {
        const auto tiers = awakening_.find(rarity);
        if (tiers == awakening_.end() || static_cast<std::int64_t>(tiers->second.size()) < grade)
            throw ReaderError::invalidRead();
        for (std::uint64_t tier : tiers->second) {
            auto knownGrade = tierGrades_.find(tier);
            if (knownGrade == tierGrades_.end()) knownGrade = tierGrades_.emplace(tier, runtime_.object(tier).int32("Grade")).first;
            if (knownGrade->second > grade) continue;
            for (const auto& modifier : tierBonuses(tier)) groups[Source::awakening].push_back(modifier);
        }
    }

    // Missing relics count as none. For the i-th stat, step equals the relic level minus
    // relicOpenings_[i]: level 7 with opening 5 gives step 2, the third entry of that stat's level
    // list. A negative step means the stat is not open yet.
    for (const AccountRelic& relic : copy.relics.value_or(std::vector<AccountRelic>{})) {
        const auto type = relicTypes_.find(relic.typeID);
        if (type == relicTypes_.end()) throw ReaderError::invalidRead();
        const auto stats = int32List(runtime_.readList(runtime_.object(type->second).uint64("StatsBonus"), 4, 8));
        if (stats.size() > relicOpenings_.size()) throw ReaderError::invalidRead();
        for (std::size_t i = 0; i < stats.size(); ++i) {
            const std::int64_t step = relic.level - relicOpenings_[i];
            if (step < 0) continue;
            const auto levels = relicLevels_.find(stats[i]);
            if (levels == relicLevels_.end() || static_cast<std::int64_t>(levels->second.size()) <= step)
                throw ReaderError::invalidRead();
            if (const auto modifier = bonusValue(levels->second[static_cast<std::size_t>(step)], stats[i]))
                groups[Source::relics].push_back(*modifier);
        }
    }

    std::int64_t loreOfSteel = 0;
    // Ids are at most 18 digits so std::stoll cannot overflow; ids not in the mastery table are
    // skipped.
    for (const std::string& text : copy.masteries) {
        constexpr std::string_view kPrefix = "raid-mastery:";
        const std::string_view digits = std::string_view(text).substr(std::min(text.size(), kPrefix.size()));
        if (!text.starts_with(kPrefix) || digits.empty() || digits.size() > 18 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            throw ReaderError::invalidRead();
        const auto mastery = masteries_.find(std::stoll(std::string(digits)));
        if (mastery == masteries_.end()) continue;
        const auto view = runtime_.object(mastery->second);
        // StatKindId -1 marks the Lore of Steel mastery, whose Value is kept raw; any other
        // mastery is converted as a StatBonus.
        if (view.int32("StatKindId") == -1) {
            loreOfSteel = static_cast<std::int64_t>(view.uint64("Value"));
            continue;
        }
        if (const auto modifier = statBonus(mastery->second)) groups[Source::masteries].push_back(*modifier);
    }

    // Counts pieces per set id, ignoring id 0; std::map emits the sets in ascending id order.
    std::map<std::int64_t, std::int64_t> pieces;
    for (const AccountGear& item : copy.gear.value_or(std::vector<AccountGear>{}))
        if (item.setID != 0) ++pieces[item.setID];
    for (const auto& [setID, count] : pieces) inputs.sets.push_back(setBonus(setID, count));

    inputs.schemaVersion = 1;
    inputs.staticDataRevision = revision_;
    // Rank 3, for example, reads growth_[4] for the rank multiplier and growth_[5] for the level
    // multiplier.
    inputs.rankMultiplier = growth_[static_cast<std::size_t>(2 * copy.rank - 2)];
    inputs.levelMultiplier = growth_[static_cast<std::size_t>(2 * copy.rank - 1)];
    // Rank 6 gives a maximum level of 60.
    inputs.maximumLevel = copy.rank * 10;
    // Every source appears in kAllStatSources order; operator[] supplies an empty group for any
    // source that gathered nothing.
    for (Source source : kAllStatSources) inputs.groups.push_back({source, groups[source]});
    inputs.loreOfSteelRaw = loreOfSteel;
    clanBoss.affinityID = element;
    clanBoss.factionID = fraction;
    clanBoss.rarityID = rarity;
    clanBoss.areaModifiers = clanBossArea_;
    clanBoss.areaIgnoreDefenseRaw = clanBossIgnoreDefense_;
    inputs.clanBoss = std::move(clanBoss);
    inputs.validate();
    return inputs;
}

// Rereads the static data address, its revision, the arena points and the raw platinum byte, then
// recomputes the guardians and compares them in full.
void RaidStatInputReader::verifyUnchanged() {
    const std::uint64_t manager = runtime_.object(app_).uint64("<StaticDataManager>k__BackingField");
    const std::uint64_t staticData = runtime_.object(manager).uint64("<StaticData>k__BackingField");
    if (staticData != staticData_) throw ReaderError::changingAccount();
    if (static_cast<std::int64_t>(runtime_.object(staticData).uint64("Revision")) != revision_)
        throw ReaderError::changingAccount();
    const auto arena = runtime_.object(runtime_.object(game_).uint64("ArenaData"));
    if (arena.uint64("ArenaPoints") != arenaPoints_) throw ReaderError::changingAccount();
    // The byte itself: anything but the value read at creation is a change.
    if (arena.byte("PlatinumLeagueStatusId") != (inPlatinum_ ? 1 : 0)) throw ReaderError::changingAccount();
    if (readGuardians() != guardians_) throw ReaderError::changingAccount();
}

}  // namespace raid::reader
