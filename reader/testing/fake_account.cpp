/*
 * Builds, inside the in-process fake game, the whole object graph the reader walks for one
 * Account: class and enum metadata, the static tables, and the user with its settings, Great Hall
 * levels, arena, guardians, relics, artifacts, heroes, localisation and AI presets. Builder holds
 * the Account by reference and fills a BuiltAccount, whose game allocates every object and whose
 * maps record the addresses tests later peek and poke. build() keeps a fixed order: classes and
 * enums are defined before any object is made, because make() finds a class by name, and
 * buildStatics() runs before buildUser() because the app model links to the static data manager it
 * stores.
 */
#include "reader/testing/fake_account.hpp"

#include <cstring>
#include <stdexcept>

namespace raid::reader::fake {

namespace {

using ClassId = FakeGame::ClassId;

// Shape helpers for the class definitions. The widths given here are 8 for generic instances and
// Fixed value fields and 1 for booleans; the other kinds are left to the FieldShape defaults.
const FieldShape ref(std::string name) { return {std::move(name), kind::reference}; }
const FieldShape generic(std::string name, int width = 8) { return {std::move(name), kind::genericInstance, width}; }
const FieldShape fixed(std::string name) { return {std::move(name), kind::valueType, 8}; }
const FieldShape i32(std::string name) { return {std::move(name), kind::int32}; }
const FieldShape i64(std::string name) { return {std::move(name), kind::int64}; }
const FieldShape flag(std::string name) { return {std::move(name), kind::boolean, 1}; }
const FieldShape text(std::string name) { return {std::move(name), kind::string}; }

// The order of these names is the order of every eight-stat array: battleStats() writes raw[i]
// into field i, and defineEnums() pairs name i with statKinds[i]. A base stat array or a league
// bonus array must follow it.
constexpr std::array<const char*, 8> kBattleStatFields{"Health",         "Attack",         "Defence",    "Speed",
                                                       "CriticalChance", "CriticalDamage", "Resistance", "Accuracy"};

// The value's eight bytes in host order, used to lay out array payloads of object addresses and
// the Fixed type's ONE bytes.
std::vector<std::uint8_t> bytesOf(std::uint64_t value) {
    std::vector<std::uint8_t> bytes(8);
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
}

// Turns one Account into objects of the fake game. build() consumes out_, so each Builder is used
// for one build.
class Builder {
public:
    explicit Builder(const Account& account) : a_(account) {}

    BuiltAccount build() {
        // Allocating a_.heapOffset bytes before anything else moves every later object further
        // into the fake heap.
        if (a_.heapOffset > 0) game().allocate(a_.heapOffset);
        defineClasses();
        defineEnums();
        buildStatics();
        buildUser();
        // out_ is moved out, which leaves this Builder with nothing to return a second time.
        return std::move(out_);
    }

private:
    FakeGame& game() { return out_.game; }

    // Each class is recorded under its full name so that cls() and make() can find it while
    // objects are built.
    ClassId define(std::string_view fullName, std::vector<FieldShape> fields, std::optional<ClassId> parent = std::nullopt) {
        const ClassId id = game().defineClass(fullName, std::move(fields), parent);
        out_.classes.emplace(std::string(fullName), id);
        return id;
    }
    ClassId cls(std::string_view fullName) const { return out_.classId(fullName); }
    std::uint64_t make(std::string_view fullName) { return game().newObject(cls(fullName)); }

    void defineClasses() {
        // _instance and Multipliers, the two fields later written with setStaticUInt64, carry true
        // as their fourth member. AppModel derives from this class, so the app object is reached
        // through the singleton's _instance.
        const ClassId singleton = define("Client.App.SingleInstance`1", {{"_instance", kind::reference, 0, true}});
        define("Client.Model.AppModel",
               {ref("_userWrapper"), i64("<UserId>k__BackingField"), ref("<StaticDataManager>k__BackingField"),
                ref("Localizer")},
               singleton);
        define("Client.Model.Guard.UserWrapper", {ref("User")});
        define("Client.Model.Gameplay.User.User", {i64("Id"), ref("GameData")});
        define("Client.Model.Gameplay.User.Data.UserGameData",
               {i64("Revision"), ref("HeroData"), ref("UserGameSettings"), ref("VillageData"), ref("RelicData"),
                ref("ArtifactData"), ref("ArenaData"), ref("AcademyData")});
        define("Client.Model.Gameplay.User.Data.UserGameSettings", {text("Name")});
        define("Client.Model.Gameplay.Heroes.Data.UpdatableHeroData", {generic("HeroById"), generic("HeroesAiPresets")});
        define("Client.Model.Gameplay.Village.Data.UserVillageData",
               {generic("CapitolBonusLevelByStatByElement"), generic("ObservatoryBonusLevelByStatByLocation")});
        define("SharedModel.Meta.Relics.UserData.UserRelicData",
               {generic("Relics"), generic("Stones"), generic("RelicDataByHeroId")});
        define("SharedModel.Meta.Relics.UserData.Relic",
               {i32("Id"), i32("TypeId"), i32("Rank"), i32("Level"), generic("Sockets")});
        define("SharedModel.Meta.Relics.UserData.RelicStone", {i32("Id"), i32("TypeId")});
        define("SharedModel.Meta.Relics.UserData.HeroRelicData", {generic("RelicIds")});
        define("SharedModel.Meta.Relics.UserData.RelicStoneSocket", {generic("StoneId"), i32("ShapeKindId")});
        define("Client.Model.Gameplay.Artifacts.UserArtifactData",
               {i64("UserId"), i32("LastArtifactRevisionId"), generic("UpdatedArtifacts"), generic("ArtifactDataByHeroId"),
                generic("DeletedArtifactIds")});
        // The resolver's _implementation is the ExternalArtifactsStorage that buildUser() creates
        // and links at the end of the artifact section.
        define("SharedModel.Meta.Artifacts.ArtifactStorage.ArtifactStorageResolver",
               {{"_implementation", kind::reference, 0, true}});
        define("Client.Model.Gameplay.Artifacts.ExternalArtifactsStorage", {ref("_artifactData"), ref("_cachedArtifacts")});
        define("Client.Model.Gameplay.Artifacts.CachedArtifacts", {i32("<Revision>k__BackingField"), generic("_artifacts")});
        define("SharedModel.Meta.Artifacts.HeroArtifactData", {generic("ArtifactIdByKind")});
        define("SharedModel.Meta.Artifacts.Artifact",
               {i32("_id"), i32("_kindId"), i32("_rankId"), i32("_level"), i32("_rarityId"), i32("_setKindId"),
                generic("_ascendLevel"), ref("_primaryBonus"), generic("_secondaryBonuses"), ref("_ascendBonus")});
        // _rarityBasedPowerUpValue is 16 bytes wide: artifactBonus() writes a presence byte at its
        // start and the raw value eight bytes in.
        define("SharedModel.Meta.Artifacts.Bonuses.ArtifactBonus",
               {i32("_kindId"), ref("_value"), fixed("_powerUpValue"), generic("_rarityBasedPowerUpValue", 16)});
        define("SharedModel.Meta.Artifacts.BonusValue", {flag("_isAbsolute"), fixed("_value")});
        define("Client.Model.Gameplay.Arena.UserArenaData", {i64("ArenaPoints"), flag("PlatinumLeagueStatusId")});
        define("Client.Model.Gameplay.Academy.UserAcademyData", {ref("Guardians")});
        define("Client.Model.Gameplay.Academy.UserGuardiansData", {generic("SlotsByFraction")});
        define("Client.Model.Gameplay.Academy.UserGuardiansFraction", {generic("SlotsByRarity")});
        define("SharedModel.Meta.Academy.User.AcademyGuardiansSlot", {generic("FirstHero"), generic("SecondHero")});

        define("SharedModel.Meta.Heroes.Hero",
               {i32("Id"), i32("TypeId"), i32("Grade"), i32("Level"), i32("EmpowerLevel"), generic("Skills"),
                ref("MasteryData"), ref("DoubleAscendData")});
        define("SharedModel.Meta.Skills.Skill", {i32("TypeId"), i32("Level")});
        define("SharedModel.Meta.Masteries.HeroMasteryData", {generic("Masteries")});
        define("SharedModel.Meta.DoubleAscend.User.HeroDoubleAscendData", {i32("Grade"), generic("BlessingId")});

        define("Client.Model.Gameplay.StaticData.ClientStaticDataManager", {ref("<StaticData>k__BackingField")});
        define("SharedModel.Meta.ClientStaticData",
               {i64("Revision"), ref("HeroData"), ref("ArtifactData"), ref("SkillData"), ref("MasteryData"),
                ref("VillageData"), ref("DoubleAscendData"), ref("AcademyData"), ref("RelicData"), ref("ArenaData")});
        define("SharedModel.Meta.Heroes.StaticHeroData", {generic("HeroTypeById")});
        // Forms is an array of form references; _calcCache is declared but never written here.
        define("SharedModel.Meta.Heroes.HeroType",
               {i32("Id"), ref("Name"), i32("Rarity"), i32("Fraction"), {"Forms", kind::array},
                generic("LeaderSkills"), {"AvatarUrlBasePath", kind::string}, i64("_calcCache")});
        define("SharedModel.Common.Localization.SharedLTextKey", {text("Key"), text("DefaultValue")});
        define("SharedModel.Meta.Heroes.HeroForm", {i32("Element"), ref("BaseStats"), generic("SkillTypeIds")});
        std::vector<FieldShape> battleStats;
        for (const char* name : kBattleStatFields) battleStats.push_back(fixed(name));
        // Multipliers is the per-class growth matrix that buildStatics() fills with
        // setStaticUInt64, not a per-object field.
        battleStats.push_back({"Multipliers", kind::array, 0, true});
        define("SharedModel.Meta.Heroes.BattleStats", battleStats);
        define("SharedModel.Meta.Skills.LeaderSkill",
               {i32("StatKindId"), flag("IsAbsolute"), fixed("Amount"), generic("Area"), generic("Element"),
                generic("Faction"), generic("Rarity")});
        define("SharedModel.Meta.Artifacts.StaticArtifactData", {generic("SetInfos")});
        define("SharedModel.Meta.Artifacts.Sets.ArtifactSetInfo",
               {i32("ArtifactSetKindId"), ref("Name"), i32("ArtifactCount"), ref("StatBonus"), generic("StatBonuses"),
                generic("SubSetInfos")});
        define("SharedModel.Meta.Artifacts.Sets.ArtifactSubSetInfo", {i32("ArtifactCount"), generic("StatBonuses")});
        define("SharedModel.Meta.General.StatBonus", {i32("StatKindId"), flag("IsAbsolute"), fixed("Value")});
        define("SharedModel.Meta.Skills.StaticSkillData", {generic("_skillTypeById")});
        define("SharedModel.Meta.Skills.SkillType",
               {i32("Id"), i32("Group"), generic("UseLevelOfSkillId"), generic("SkillLevelBonuses")});
        define("SharedModel.Meta.Skills.SkillLevelBonus", {i32("SkillBonusType"), fixed("Value")});
        define("SharedModel.Meta.Masteries.StaticMasteryData", {i32("MaxMasteriesCount"), generic("MasteryBonusById")});
        define("SharedModel.Meta.Village.StaticVillageData", {generic("CapitolBonusByStatKind"), generic("ObservatoryTiers")});
        define("SharedModel.Meta.Village.ObservatoryTier", {generic("LocationIds"), generic("BonusByStatKind")});
        define("SharedModel.Meta.DoubleAscend.StaticDoubleAscendData", {generic("BlessingStatsByRarity")});
        define("SharedModel.Meta.DoubleAscend.BlessingStatsTier", {i32("Grade"), generic("StatBonusByKindId")});
        define("SharedModel.Meta.Academy.StaticAcademyData", {ref("Guardians"), ref("Empower")});
        define("SharedModel.Meta.Academy.GuardiansStaticData", {generic("BonusesByHeroRarity")});
        define("SharedModel.Meta.Academy.EmpowerStaticData", {generic("Bonuses"), generic("EpicBonuses")});
        define("SharedModel.Meta.Academy.AcademyBonus", {generic("Bonuses")});
        define("SharedModel.Meta.Relics.StaticRelicData",
               {generic("_relicTypeById"), generic("StatValueByLevel"), generic("StatBonusOpeningLevels")});
        define("SharedModel.Meta.Relics.RelicType", {i32("Id"), generic("StatsBonus")});
        define("SharedModel.Meta.Battle.Arena.StaticArenaData", {generic("LeagueInfos")});
        define("SharedModel.Meta.Battle.Arena.ArenaLeagueInfo", {i32("Id"), i32("MinPoints"), ref("BattleBonuses")});

        define("Client.Model.Common.Localization.Localizer", {ref("_serverLocalizationStorage")});
        // Localisation storage is a chain of three classes: the dictionary holds _tables, the
        // tables hold a _buckets array, and each bucket's head Node links onward through _next.
        define("System.Collections.Concurrent.ConcurrentDictionary`2", {ref("_tables")});
        define("System.Collections.Concurrent.Tables", {{"_buckets", kind::array}});
        define("System.Collections.Concurrent.Node", {text("_key"), text("_value"), ref("_next")});

        define("SharedModel.Meta.Heroes.HeroesAiPreset", {i32("Id"), text("Name"), generic("SkillPrioritiesSetups")});
        define("SharedModel.Meta.Heroes.SkillPrioritiesSetup",
               {i32("HeroId"), generic("StarterSkillId"), generic("PriorityBySkillId"), generic("Sequences")});
        define("SharedModel.Meta.Heroes.HeroAiPresetSequence", {generic("StarterSkillId"), generic("PriorityBySkillId")});
    }

    // Metadata types whose members take their values from a_.enums. Where a second member is
    // needed its value is derived from the first (Active is Passive plus one, Rare is Epic minus
    // one, Gold is Platinum minus one), so the two always differ whatever the account sets.
    void defineEnums() {
        const GameEnums& e = a_.enums;
        game().defineMetadataType(
            "Plarium.Common.Numerics.Fixed",
            {{"_raw", kind::int64}, {"ONE", kind::valueType, 8, true, bytesOf(e.fixedOne)}});
        // An enumeration is a metadata type with a value__ field followed by one member field per
        // name and value.
        const auto enumeration = [&](std::string_view name, std::vector<std::pair<std::string, std::int32_t>> members) {
            std::vector<FieldShape> fields{{"value__", kind::int32}};
            for (auto& [member, value] : members) fields.push_back(enumMember(member, value));
            game().defineMetadataType(name, std::move(fields));
        };
        std::vector<std::pair<std::string, std::int32_t>> stats;
        for (std::size_t i = 0; i < 8; ++i) stats.emplace_back(kBattleStatFields[i], e.statKinds[i]);
        stats.emplace_back("IgnoreDefence", e.ignoreDefence);
        enumeration("SharedModel.Battle.Effects.StatKindId", stats);
        // The member values here are the ones the reader resolves by name, so a test can move them
        // through GameEnums and the reader must follow.
        enumeration("SharedModel.Meta.Skills.SkillGroup", {{"Active", e.passiveSkillGroup + 1}, {"Passive", e.passiveSkillGroup}});
        enumeration("SharedModel.Meta.Heroes.HeroRarity", {{"Rare", e.epicRarity - 1}, {"Epic", e.epicRarity}});
        enumeration("SharedModel.Meta.Battle.Arena.ArenaLeagueId", {{"Gold", e.platinumLeague - 1}, {"Platinum", e.platinumLeague}});
        enumeration("SharedModel.Meta.Village.ObservatoryLocationId", {{"AllianceBoss", e.clanBossObservatory}});
        enumeration("SharedModel.Meta.Stages.AreaTypeId", {{"AllianceBoss", e.clanBossArea}});
        enumeration("SharedModel.Meta.Heroes.SkillPriorityType",
                    {{"None", e.priorities[0]}, {"Default", e.priorities[1]}, {"First", e.priorities[2]},
                     {"Second", e.priorities[3]}, {"Third", e.priorities[4]}, {"NotUsed", e.priorities[5]}});
        enumeration("SharedModel.Meta.Heroes.HeroMetamorphForm", {{"First", e.mainForm}, {"Second", e.mainForm + 1}});
        enumeration("Client.ViewModel.Contextes.HeroStatsOverlay.HeroStatsAreaBonusFilterType",
                    {{"NoLocation", e.noAreaFilter}, {"AllianceBoss", e.clanBossAreaFilter}});
        // The rest of the export's enumerations, with a member each.
        for (const char* name : {"SharedModel.Meta.Skills.SkillBonusType", "SharedModel.Meta.Heroes.Element",
                                 "SharedModel.Meta.Heroes.HeroRole", "SharedModel.Meta.Heroes.HeroFraction",
                                 "SharedModel.Battle.Effects.EffectKindId", "SharedModel.Battle.Effects.EffectTargetType",
                                 "SharedModel.Battle.Core.Skill.BattlePhaseId",
                                 "SharedModel.Battle.Effects.StatusEffectTypeId", "SharedModel.Meta.Skills.SkillTargets"})
            enumeration(name, {{"First", 1}, {"Second", 2}});
    }

    // --- building blocks -------------------------------------------------------------

    std::uint64_t setFixed(std::uint64_t object, std::string_view field, std::int64_t raw) {
        // A Fixed field holds the raw 64-bit value; the signed raw is reinterpreted as unsigned
        // for the write. Returning the object lets callers build and hand back a bonus in one
        // expression.
        game().setUInt64(object, field, static_cast<std::uint64_t>(raw));
        return object;
    }
    void setFlag(std::uint64_t object, std::string_view field, bool value) {
        // A flag is a single byte at the field's address, 1 for true and 0 for false.
        game().write8(out_.field(object, field), value ? 1 : 0);
    }
    // A BonusValue object: its absolute flag and its raw Fixed value.
    std::uint64_t bonusValue(const BonusValue& value) {
        const std::uint64_t object = make("SharedModel.Meta.Artifacts.BonusValue");
        setFlag(object, "_isAbsolute", value.absolute);
        return setFixed(object, "_value", value.raw);
    }
    // A StatBonus object with its stat kind, absolute flag and raw Fixed value; used by sets,
    // masteries and awakening tiers.
    std::uint64_t statBonus(const StatBonus& bonus) {
        const std::uint64_t object = make("SharedModel.Meta.General.StatBonus");
        game().setInt32(object, "StatKindId", bonus.stat);
        setFlag(object, "IsAbsolute", bonus.absolute);
        return setFixed(object, "Value", bonus.raw);
    }
    // A list of references to objects of elementClass, in the order given.
    std::uint64_t references(std::string_view elementClass, const std::vector<std::uint64_t>& items) {
        return game().newReferenceList(cls(elementClass), items);
    }
    std::uint64_t bonusValueList(const std::vector<BonusValue>& values) {
        std::vector<std::uint64_t> items;
        for (const auto& value : values) items.push_back(bonusValue(value));
        return references("SharedModel.Meta.Artifacts.BonusValue", items);
    }
    std::uint64_t statBonusList(const std::vector<StatBonus>& bonuses) {
        std::vector<std::uint64_t> items;
        for (const auto& bonus : bonuses) items.push_back(statBonus(bonus));
        return references("SharedModel.Meta.General.StatBonus", items);
    }
    // Keyed by stat kind, each entry a new BonusValue object.
    std::uint64_t bonusDictionary(const BonusDictionary& bonuses) {
        std::vector<std::pair<std::int32_t, std::uint64_t>> entries;
        for (const auto& [stat, value] : bonuses) entries.emplace_back(stat, bonusValue(value));
        return game().newObjectDictionary(entries);
    }
    // Keyed by the map's int32 key, each entry a list of BonusValue objects; std::map gives the
    // entries in ascending key order.
    std::uint64_t listDictionary(const std::map<std::int32_t, std::vector<BonusValue>>& lists) {
        std::vector<std::pair<std::int32_t, std::uint64_t>> entries;
        for (const auto& [key, values] : lists) entries.emplace_back(key, bonusValueList(values));
        return game().newObjectDictionary(entries);
    }
    // Name keys are the text the localisation dictionary is searched with; DefaultValue is the
    // second name written beside it.
    std::uint64_t textKey(const std::string& key, const std::string& defaultValue) {
        const std::uint64_t object = make("SharedModel.Common.Localization.SharedLTextKey");
        game().setUInt64(object, "Key", game().newString(key));
        game().setUInt64(object, "DefaultValue", game().newString(defaultValue));
        return object;
    }
    // The eight stats in kBattleStatFields order; used for hero base stats and for arena league
    // bonuses.
    std::uint64_t battleStats(const std::array<std::int64_t, 8>& raw) {
        const std::uint64_t object = make("SharedModel.Meta.Heroes.BattleStats");
        for (std::size_t i = 0; i < 8; ++i) setFixed(object, kBattleStatFields[i], raw[i]);
        return object;
    }
    // An optional int32 field; an empty optional leaves it without a value.
    void setNullable(std::uint64_t object, std::string_view field, std::optional<std::int32_t> value) {
        game().setNullableInt32(object, field, value);
    }

    // --- static data -----------------------------------------------------------------

    void buildStatics() {
        // Builds ClientStaticData and hangs each table from it: hero types, skill types, sets,
        // masteries, Great Hall, awakening, academy, relics and arena leagues.
        const StaticTables& t = a_.statics;
        const std::uint64_t manager = make("Client.Model.Gameplay.StaticData.ClientStaticDataManager");
        const std::uint64_t data = out_.staticData = make("SharedModel.Meta.ClientStaticData");
        game().setUInt64(manager, "<StaticData>k__BackingField", data);
        // Kept for buildUser(), which links the app model to this manager.
        manager_ = manager;
        game().setUInt64(data, "Revision", static_cast<std::uint64_t>(t.revision));
        // The growth table goes in as a 6-by-2 matrix of doubles, filled from t.growth in its
        // order.
        game().setStaticUInt64(cls("SharedModel.Meta.Heroes.BattleStats"), "Multipliers",
                               game().newDoubleMatrix(6, 2, std::vector<double>(t.growth.begin(), t.growth.end())));

        // Hero types with their forms.
        std::vector<std::pair<std::int32_t, std::uint64_t>> heroTypes;
        for (const HeroType& type : a_.heroTypes) {
            const std::uint64_t object = make("SharedModel.Meta.Heroes.HeroType");
            game().setInt32(object, "Id", type.id);
            // The key is built in the same form as in localization(), so a type with a
            // localizedName has a text under exactly this key.
            game().setUInt64(object, "Name", textKey("l10n:hero-type/name?id=" + std::to_string(type.id), type.defaultName));
            game().setInt32(object, "Rarity", type.rarity);
            game().setInt32(object, "Fraction", type.fraction);
            // Each form is its own object; the eight bytes of its address are appended, and the
            // bytes become the Forms array's payload with type.forms elements. All forms of a type
            // share its element, base stats and skill list.
            std::vector<std::uint8_t> forms;
            for (int f = 0; f < type.forms; ++f) {
                const std::uint64_t form = make("SharedModel.Meta.Heroes.HeroForm");
                game().setInt32(form, "Element", type.element);
                game().setUInt64(form, "BaseStats", battleStats(type.baseRaw));
                game().setUInt64(form, "SkillTypeIds", game().newInt32List(type.skillTypes));
                const auto bytes = bytesOf(form);
                forms.insert(forms.end(), bytes.begin(), bytes.end());
            }
            game().setUInt64(object, "Forms",
                             game().newArray(cls("SharedModel.Meta.Heroes.HeroForm"), 8,
                                             static_cast<std::uint64_t>(type.forms), forms));
            std::vector<std::uint64_t> leaders;
            for (const LeaderSkill& leader : type.leaderSkills) {
                const std::uint64_t skill = make("SharedModel.Meta.Skills.LeaderSkill");
                game().setInt32(skill, "StatKindId", leader.stat);
                setFlag(skill, "IsAbsolute", leader.absolute);
                setFixed(skill, "Amount", leader.amountRaw);
                setNullable(skill, "Area", leader.area);
                setNullable(skill, "Element", leader.element);
                setNullable(skill, "Faction", leader.faction);
                setNullable(skill, "Rarity", leader.rarity);
                leaders.push_back(skill);
            }
            // A type with no leader skills keeps LeaderSkills unset rather than pointing to an
            // empty list.
            if (!leaders.empty()) game().setUInt64(object, "LeaderSkills", references("SharedModel.Meta.Skills.LeaderSkill", leaders));
            // The type's address is also recorded by id for tests that need to reach it.
            out_.heroTypes[type.id] = object;
            heroTypes.emplace_back(type.id, object);
        }
        const std::uint64_t heroData = out_.staticHeroData = make("SharedModel.Meta.Heroes.StaticHeroData");
        game().setUInt64(heroData, "HeroTypeById", game().newObjectDictionary(heroTypes));
        game().setUInt64(data, "HeroData", heroData);

        // Skill types.
        std::vector<std::pair<std::int32_t, std::uint64_t>> skills;
        for (const SkillType& type : a_.skillTypes) {
            const std::uint64_t object = make("SharedModel.Meta.Skills.SkillType");
            game().setInt32(object, "Id", type.id);
            game().setInt32(object, "Group", type.group);
            setNullable(object, "UseLevelOfSkillId", type.useLevelOf);
            std::vector<std::uint64_t> bonuses;
            // Level bonuses are created with no fields written; only their number is taken from
            // the account.
            for (int b = 0; b < type.levelBonuses; ++b) bonuses.push_back(make("SharedModel.Meta.Skills.SkillLevelBonus"));
            game().setUInt64(object, "SkillLevelBonuses", references("SharedModel.Meta.Skills.SkillLevelBonus", bonuses));
            out_.skillTypes[type.id] = object;
            skills.emplace_back(type.id, object);
        }
        const std::uint64_t skillData = make("SharedModel.Meta.Skills.StaticSkillData");
        game().setUInt64(skillData, "_skillTypeById", game().newObjectDictionary(skills));
        game().setUInt64(data, "SkillData", skillData);

        // Sets.
        std::vector<std::uint64_t> sets;
        for (const SetInfo& set : t.sets) {
            const std::uint64_t object = make("SharedModel.Meta.Artifacts.Sets.ArtifactSetInfo");
            game().setInt32(object, "ArtifactSetKindId", set.kind);
            // Set names follow the same key form as in localization(); "Set" is the name written
            // as DefaultValue for every set.
            game().setUInt64(object, "Name", textKey("l10n:artifact-set/name?id=" + std::to_string(set.kind), "Set"));
            game().setInt32(object, "ArtifactCount", set.artifactCount);
            // StatBonus, StatBonuses and SubSetInfos are each written only when the account gives
            // them, so a set may carry any combination of a single bonus, a bonus list and tiers.
            if (set.statBonus) game().setUInt64(object, "StatBonus", statBonus(*set.statBonus));
            if (!set.statBonuses.empty()) game().setUInt64(object, "StatBonuses", statBonusList(set.statBonuses));
            if (set.tiers) {
                std::vector<std::uint64_t> tiers;
                // A tier is an ArtifactSubSetInfo: the piece count it needs and its bonus list.
                for (const auto& [count, bonuses] : *set.tiers) {
                    const std::uint64_t tier = make("SharedModel.Meta.Artifacts.Sets.ArtifactSubSetInfo");
                    game().setInt32(tier, "ArtifactCount", count);
                    game().setUInt64(tier, "StatBonuses", statBonusList(bonuses));
                    tiers.push_back(tier);
                }
                game().setUInt64(object, "SubSetInfos", references("SharedModel.Meta.Artifacts.Sets.ArtifactSubSetInfo", tiers));
            }
            sets.push_back(object);
        }
        const std::uint64_t artifactStatics = make("SharedModel.Meta.Artifacts.StaticArtifactData");
        game().setUInt64(artifactStatics, "SetInfos", references("SharedModel.Meta.Artifacts.Sets.ArtifactSetInfo", sets));
        game().setUInt64(data, "ArtifactData", artifactStatics);

        // Masteries.
        const std::uint64_t masteries = make("SharedModel.Meta.Masteries.StaticMasteryData");
        // MaxMasteriesCount is written as given; the "a mastery limit of 101" case sets it out of
        // the reader's range.
        game().setInt32(masteries, "MaxMasteriesCount", t.maxMasteries);
        std::vector<std::pair<std::int32_t, std::uint64_t>> masteryBonuses;
        // Mastery bonuses are keyed by mastery id, each a StatBonus.
        for (const auto& [id, bonus] : t.masteries) masteryBonuses.emplace_back(id, statBonus(bonus));
        game().setUInt64(masteries, "MasteryBonusById", game().newObjectDictionary(masteryBonuses));
        game().setUInt64(data, "MasteryData", masteries);

        // Great Hall.
        const std::uint64_t village = make("SharedModel.Meta.Village.StaticVillageData");
        game().setUInt64(village, "CapitolBonusByStatKind", listDictionary(t.capitolBonusByStat));
        std::vector<std::uint64_t> tiers;
        // Each observatory tier lists the locations it applies to and its bonus lists by stat.
        for (const ObservatoryTier& tier : t.observatoryTiers) {
            const std::uint64_t object = make("SharedModel.Meta.Village.ObservatoryTier");
            game().setUInt64(object, "LocationIds", game().newInt32List(tier.locations));
            game().setUInt64(object, "BonusByStatKind", listDictionary(tier.bonusByStat));
            tiers.push_back(object);
        }
        game().setUInt64(village, "ObservatoryTiers", references("SharedModel.Meta.Village.ObservatoryTier", tiers));
        game().setUInt64(data, "VillageData", village);

        // Awakening.
        const std::uint64_t ascend = make("SharedModel.Meta.DoubleAscend.StaticDoubleAscendData");
        std::vector<std::pair<std::int32_t, std::uint64_t>> byRarity;
        // Awakening tiers by rarity: each rarity maps to a list of tiers, each with a grade and a
        // dictionary of StatBonus objects keyed by stat.
        for (const auto& [rarity, list] : t.awakeningByRarity) {
            std::vector<std::uint64_t> items;
            for (const AwakeningTier& tier : list) {
                const std::uint64_t object = make("SharedModel.Meta.DoubleAscend.BlessingStatsTier");
                game().setInt32(object, "Grade", tier.grade);
                std::vector<std::pair<std::int32_t, std::uint64_t>> entries;
                for (const StatBonus& bonus : tier.bonuses) entries.emplace_back(bonus.stat, statBonus(bonus));
                game().setUInt64(object, "StatBonusByKindId", game().newObjectDictionary(entries));
                items.push_back(object);
            }
            byRarity.emplace_back(rarity, references("SharedModel.Meta.DoubleAscend.BlessingStatsTier", items));
        }
        game().setUInt64(ascend, "BlessingStatsByRarity", game().newObjectDictionary(byRarity));
        game().setUInt64(data, "DoubleAscendData", ascend);

        // Academy: guardians and empowerment.
        const auto academyBonuses = [&](const std::vector<BonusDictionary>& list) {
            std::vector<std::uint64_t> items;
            for (const BonusDictionary& bonuses : list) {
                const std::uint64_t object = make("SharedModel.Meta.Academy.AcademyBonus");
                game().setUInt64(object, "Bonuses", bonusDictionary(bonuses));
                items.push_back(object);
            }
            return references("SharedModel.Meta.Academy.AcademyBonus", items);
        };
        const std::uint64_t academy = make("SharedModel.Meta.Academy.StaticAcademyData");
        const std::uint64_t guardians = make("SharedModel.Meta.Academy.GuardiansStaticData");
        std::vector<std::pair<std::int32_t, std::uint64_t>> guardianBonuses;
        // Guardian bonuses are keyed by hero rarity.
        for (const auto& [rarity, list] : t.guardianBonusesByRarity) guardianBonuses.emplace_back(rarity, academyBonuses(list));
        game().setUInt64(guardians, "BonusesByHeroRarity", game().newObjectDictionary(guardianBonuses));
        const std::uint64_t empower = make("SharedModel.Meta.Academy.EmpowerStaticData");
        game().setUInt64(empower, "Bonuses", academyBonuses(t.empower));
        game().setUInt64(empower, "EpicBonuses", academyBonuses(t.epicEmpower));
        game().setUInt64(academy, "Guardians", guardians);
        game().setUInt64(academy, "Empower", empower);
        game().setUInt64(data, "AcademyData", academy);

        // Relics.
        const std::uint64_t relics = make("SharedModel.Meta.Relics.StaticRelicData");
        std::vector<std::pair<std::int32_t, std::uint64_t>> relicTypes;
        // A relic type is its id and the list of stat kinds it grants.
        for (const auto& [id, stats] : t.relicTypes) {
            const std::uint64_t object = make("SharedModel.Meta.Relics.RelicType");
            game().setInt32(object, "Id", id);
            game().setUInt64(object, "StatsBonus", game().newInt32List(stats));
            relicTypes.emplace_back(id, object);
        }
        game().setUInt64(relics, "_relicTypeById", game().newObjectDictionary(relicTypes));
        // Relic stat values by level and the levels at which stat bonuses open are both written
        // from the static tables as given.
        game().setUInt64(relics, "StatValueByLevel", listDictionary(t.relicLevels));
        game().setUInt64(relics, "StatBonusOpeningLevels", game().newInt32List(t.relicOpenings));
        game().setUInt64(data, "RelicData", relics);

        // Arena leagues.
        const std::uint64_t arena = make("SharedModel.Meta.Battle.Arena.StaticArenaData");
        std::vector<std::uint64_t> leagues;
        // Leagues keep the order of t.leagues; each carries its id, the minimum points it asks and
        // its bonuses as BattleStats.
        for (const League& league : t.leagues) {
            const std::uint64_t object = make("SharedModel.Meta.Battle.Arena.ArenaLeagueInfo");
            game().setInt32(object, "Id", league.id);
            game().setInt32(object, "MinPoints", league.minPoints);
            game().setUInt64(object, "BattleBonuses", battleStats(league.bonuses));
            leagues.push_back(object);
        }
        game().setUInt64(arena, "LeagueInfos", references("SharedModel.Meta.Battle.Arena.ArenaLeagueInfo", leagues));
        game().setUInt64(data, "ArenaData", arena);
    }

    // --- the account -----------------------------------------------------------------

    std::uint64_t artifactBonus(const std::optional<ArtifactBonus>& bonus) {
        // An absent bonus is a null reference, which is how an artifact without a primary or
        // ascend bonus is written.
        if (!bonus) return 0;
        const std::uint64_t object = make("SharedModel.Meta.Artifacts.Bonuses.ArtifactBonus");
        game().setInt32(object, "_kindId", bonus->kind);
        game().setUInt64(object, "_value", bonusValue(bonus->value));
        setFixed(object, "_powerUpValue", bonus->powerUpRaw);
        // A present rarity-based value sets the presence byte and then writes the raw value eight
        // bytes after it; an absent one leaves the field as allocated.
        if (bonus->rarityBasedRaw) {
            const std::uint64_t at = out_.field(object, "_rarityBasedPowerUpValue");
            game().write8(at, 1);
            game().write64(at + 8, static_cast<std::uint64_t>(*bonus->rarityBasedRaw));
        }
        return object;
    }

    // Every field of the account's artifact is written; secondary bonuses always become a list,
    // empty when there are none.
    std::uint64_t artifact(const Artifact& item) {
        const std::uint64_t object = make("SharedModel.Meta.Artifacts.Artifact");
        game().setInt32(object, "_id", item.id);
        game().setInt32(object, "_kindId", item.kind);
        game().setInt32(object, "_rankId", item.rank);
        game().setInt32(object, "_level", item.level);
        game().setInt32(object, "_rarityId", item.rarity);
        game().setInt32(object, "_setKindId", item.setKind);
        setNullable(object, "_ascendLevel", item.ascendLevel);
        game().setUInt64(object, "_primaryBonus", artifactBonus(item.primary));
        std::vector<std::uint64_t> secondaries;
        for (const ArtifactBonus& bonus : item.secondaries) secondaries.push_back(artifactBonus(bonus));
        game().setUInt64(object, "_secondaryBonuses", references("SharedModel.Meta.Artifacts.Bonuses.ArtifactBonus", secondaries));
        game().setUInt64(object, "_ascendBonus", artifactBonus(item.ascend));
        return object;
    }

    // Collects hero type names, set names and the account's extra texts into one list, spreads it
    // over max(1, n / 2) buckets, and wraps the buckets in the localiser chain. Types and sets
    // without a localised name add no entry.
    std::uint64_t localization() {
        std::vector<std::pair<std::string, std::string>> texts;
        for (const HeroType& type : a_.heroTypes)
            if (type.localizedName) texts.emplace_back("l10n:hero-type/name?id=" + std::to_string(type.id), *type.localizedName);
        for (const SetInfo& set : a_.statics.sets)
            if (set.name) texts.emplace_back("l10n:artifact-set/name?id=" + std::to_string(set.kind), *set.name);
        texts.insert(texts.end(), a_.texts.begin(), a_.texts.end());
        // About two nodes a bucket, chained through _next.
        const std::size_t bucketCount = std::max<std::size_t>(1, texts.size() / 2);
        std::vector<std::uint64_t> heads(bucketCount, 0);
        // Nodes are made from the last text back to the first and each is pushed in front of its
        // bucket's head, so every chain ends up in ascending index order. With five texts and two
        // buckets, bucket 0 chains texts 0, 2, 4 and bucket 1 chains 1, 3.
        for (std::size_t i = texts.size(); i-- > 0;) {
            const std::uint64_t node = make("System.Collections.Concurrent.Node");
            game().setUInt64(node, "_key", game().newString(texts[i].first));
            game().setUInt64(node, "_value", game().newString(texts[i].second));
            std::uint64_t& head = heads[i % bucketCount];
            game().setUInt64(node, "_next", head);
            head = node;
        }
        // Nodes are recorded bucket by bucket in chain order, so localizationNodes.front() is the
        // head of bucket 0 whenever there is at least one text.
        for (std::uint64_t head : heads)
            for (std::uint64_t node = head; node != 0; node = game().read64(out_.field(node, "_next")))
                out_.localizationNodes.push_back(node);
        // The bucket array's payload is the head addresses themselves; an empty bucket is a null
        // entry.
        std::vector<std::uint8_t> payload(heads.size() * 8);
        std::memcpy(payload.data(), heads.data(), payload.size());
        const std::uint64_t tables = make("System.Collections.Concurrent.Tables");
        game().setUInt64(tables, "_buckets", out_.buckets = game().newArray(cls("System.Collections.Concurrent.Node"), 8,
                                                                             heads.size(), payload));
        const std::uint64_t storage = make("System.Collections.Concurrent.ConcurrentDictionary`2");
        game().setUInt64(storage, "_tables", tables);
        const std::uint64_t localizer = out_.localizer = make("Client.Model.Common.Localization.Localizer");
        game().setUInt64(localizer, "_serverLocalizationStorage", storage);
        return localizer;
    }

    // An empty priority list is written as a null reference, not as an empty dictionary.
    std::uint64_t priorities(const std::vector<std::pair<std::int32_t, std::int32_t>>& entries) {
        return entries.empty() ? 0 : game().newInt32Dictionary(entries);
    }

    // Without presets the HeroesAiPresets field is null. A preset's name is written only when
    // present, and an empty slot stays in the slot list as a null reference so positions are kept.
    std::uint64_t presets() {
        if (!a_.presets) return 0;
        std::vector<std::uint64_t> presets;
        for (const Preset& preset : *a_.presets) {
            const std::uint64_t object = make("SharedModel.Meta.Heroes.HeroesAiPreset");
            game().setInt32(object, "Id", preset.id);
            if (preset.name) game().setUInt64(object, "Name", game().newString(*preset.name));
            std::vector<std::uint64_t> slots;
            for (const auto& slot : preset.slots) {
                if (!slot) {
                    slots.push_back(0);
                    continue;
                }
                const std::uint64_t setup = make("SharedModel.Meta.Heroes.SkillPrioritiesSetup");
                game().setInt32(setup, "HeroId", slot->hero);
                setNullable(setup, "StarterSkillId", slot->opener);
                game().setUInt64(setup, "PriorityBySkillId", priorities(slot->priorities));
                // Sequences are written only when a slot has any; otherwise the field stays null.
                if (!slot->sequences.empty()) {
                    std::vector<std::uint64_t> sequences;
                    for (const PresetSequence& sequence : slot->sequences) {
                        const std::uint64_t s = make("SharedModel.Meta.Heroes.HeroAiPresetSequence");
                        setNullable(s, "StarterSkillId", sequence.opener);
                        game().setUInt64(s, "PriorityBySkillId", priorities(sequence.priorities));
                        sequences.push_back(s);
                    }
                    game().setUInt64(setup, "Sequences", references("SharedModel.Meta.Heroes.HeroAiPresetSequence", sequences));
                }
                slots.push_back(setup);
            }
            game().setUInt64(object, "SkillPrioritiesSetups", references("SharedModel.Meta.Heroes.SkillPrioritiesSetup", slots));
            presets.push_back(object);
        }
        // The list's address is recorded for tests that need to reach the presets.
        return out_.presetList = references("SharedModel.Meta.Heroes.HeroesAiPreset", presets);
    }

    // Builds the user side: the app model reached through the singleton, the wrapper and user, and
    // the game data with settings, village, arena, academy, relics, artifacts and heroes, in that
    // order. The user id is written to the app, the user and the artifact data alike.
    void buildUser() {
        const std::uint64_t app = out_.app = make("Client.Model.AppModel");
        game().setStaticUInt64(cls("Client.App.SingleInstance`1"), "_instance", app);
        game().setUInt64(app, "<UserId>k__BackingField", a_.userId);
        game().setUInt64(app, "<StaticDataManager>k__BackingField", manager_);
        // The localiser is built here, so its nodes are allocated after all static data.
        game().setUInt64(app, "Localizer", localization());
        const std::uint64_t wrapper = make("Client.Model.Guard.UserWrapper");
        game().setUInt64(app, "_userWrapper", wrapper);
        const std::uint64_t user = out_.user = make("Client.Model.Gameplay.User.User");
        game().setUInt64(wrapper, "User", user);
        game().setUInt64(user, "Id", a_.userId);
        const std::uint64_t data = out_.gameData = make("Client.Model.Gameplay.User.Data.UserGameData");
        game().setUInt64(user, "GameData", data);
        game().setUInt64(data, "Revision", static_cast<std::uint64_t>(a_.revision));
        const std::uint64_t settings = make("Client.Model.Gameplay.User.Data.UserGameSettings");
        // The account name's string address is kept; the "a string longer than its bound" case
        // writes into this string.
        game().setUInt64(settings, "Name", out_.accountName = game().newString(a_.name));
        game().setUInt64(data, "UserGameSettings", settings);

        // Great Hall levels.
        const auto levels = [&](const std::map<std::int32_t, std::map<std::int32_t, std::int32_t>>& table) {
            std::vector<std::pair<std::int32_t, std::uint64_t>> outer;
            for (const auto& [scope, stats] : table)
                outer.emplace_back(scope, game().newInt32Dictionary(std::vector<std::pair<std::int32_t, std::int32_t>>(
                                              stats.begin(), stats.end())));
            return game().newObjectDictionary(outer);
        };
        const std::uint64_t village = out_.villageData = make("Client.Model.Gameplay.Village.Data.UserVillageData");
        game().setUInt64(village, "CapitolBonusLevelByStatByElement", levels(a_.capitolLevels));
        game().setUInt64(village, "ObservatoryBonusLevelByStatByLocation", levels(a_.observatoryLevels));
        game().setUInt64(data, "VillageData", village);

        // Arena and guardians.
        const std::uint64_t arena = out_.arenaData = make("Client.Model.Gameplay.Arena.UserArenaData");
        // ArenaPoints is stored as a 64-bit value and the platinum status as a one-byte flag.
        game().setUInt64(arena, "ArenaPoints", a_.arenaPoints);
        setFlag(arena, "PlatinumLeagueStatusId", a_.platinum);
        game().setUInt64(data, "ArenaData", arena);
        std::vector<std::pair<std::int32_t, std::uint64_t>> fractions;
        // Guardian slots nest three ways: faction, then rarity, then a list of slots whose two
        // hero ids are each optional.
        for (const auto& [fraction, byRarity] : a_.guardianSlots) {
            std::vector<std::pair<std::int32_t, std::uint64_t>> rarities;
            for (const auto& [rarity, slots] : byRarity) {
                std::vector<std::uint64_t> items;
                for (const auto& [first, second] : slots) {
                    const std::uint64_t slot = make("SharedModel.Meta.Academy.User.AcademyGuardiansSlot");
                    setNullable(slot, "FirstHero", first);
                    setNullable(slot, "SecondHero", second);
                    items.push_back(slot);
                }
                rarities.emplace_back(rarity, references("SharedModel.Meta.Academy.User.AcademyGuardiansSlot", items));
            }
            const std::uint64_t holder = make("Client.Model.Gameplay.Academy.UserGuardiansFraction");
            game().setUInt64(holder, "SlotsByRarity", game().newObjectDictionary(rarities));
            fractions.emplace_back(fraction, holder);
        }
        const std::uint64_t guardians = make("Client.Model.Gameplay.Academy.UserGuardiansData");
        game().setUInt64(guardians, "SlotsByFraction", game().newObjectDictionary(fractions));
        const std::uint64_t academy = make("Client.Model.Gameplay.Academy.UserAcademyData");
        game().setUInt64(academy, "Guardians", guardians);
        game().setUInt64(data, "AcademyData", academy);

        // Relics and stones.
        std::map<std::int32_t, std::uint64_t> stones;
        std::vector<std::uint64_t> stoneObjects, relicObjects;
        for (const Stone& stone : a_.stones) {
            const std::uint64_t object = make("SharedModel.Meta.Relics.UserData.RelicStone");
            game().setInt32(object, "Id", stone.id);
            game().setInt32(object, "TypeId", stone.type);
            stoneObjects.push_back(object);
        }
        // Each relic gets its sockets as objects; a socket's stone id is optional, so an empty
        // socket keeps its shape without a stone. The relic's address is recorded by id.
        for (const Relic& relic : a_.relics) {
            const std::uint64_t object = make("SharedModel.Meta.Relics.UserData.Relic");
            game().setInt32(object, "Id", relic.id);
            game().setInt32(object, "TypeId", relic.type);
            game().setInt32(object, "Rank", relic.rank);
            game().setInt32(object, "Level", relic.level);
            std::vector<std::uint64_t> sockets;
            for (const RelicSocket& socket : relic.sockets) {
                const std::uint64_t s = make("SharedModel.Meta.Relics.UserData.RelicStoneSocket");
                setNullable(s, "StoneId", socket.stone);
                game().setInt32(s, "ShapeKindId", socket.shape);
                sockets.push_back(s);
            }
            game().setUInt64(object, "Sockets", references("SharedModel.Meta.Relics.UserData.RelicStoneSocket", sockets));
            out_.relics[relic.id] = object;
            relicObjects.push_back(object);
        }
        std::vector<std::pair<std::int32_t, std::uint64_t>> relicOwners;
        // Only heroes that hold relics get an entry in RelicDataByHeroId.
        for (const Hero& hero : a_.heroes) {
            if (hero.relics.empty()) continue;
            const std::uint64_t object = make("SharedModel.Meta.Relics.UserData.HeroRelicData");
            game().setUInt64(object, "RelicIds", game().newInt32List(hero.relics));
            relicOwners.emplace_back(hero.id, object);
        }
        const std::uint64_t relicData = out_.relicData = make("SharedModel.Meta.Relics.UserData.UserRelicData");
        game().setUInt64(relicData, "Relics", references("SharedModel.Meta.Relics.UserData.Relic", relicObjects));
        game().setUInt64(relicData, "Stones", references("SharedModel.Meta.Relics.UserData.RelicStone", stoneObjects));
        game().setUInt64(relicData, "RelicDataByHeroId", game().newObjectDictionary(relicOwners));
        game().setUInt64(data, "RelicData", relicData);

        // Artifacts: the cache, updated copies and the owners.
        std::vector<std::pair<std::int32_t, std::uint64_t>> cached, updated, owners;
        // Only heroes with artifacts appear in the owner table. Each worn artifact goes into the
        // cache, and its kind maps to its id in the hero's ArtifactIdByKind.
        for (const Hero& hero : a_.heroes) {
            if (hero.artifacts.empty()) continue;
            std::vector<std::pair<std::int32_t, std::int32_t>> byKind;
            for (const Artifact& item : hero.artifacts) {
                const std::uint64_t object = artifact(item);
                out_.artifacts[item.id] = object;
                // An updated artifact exists twice: a copy at level 0 in the cache and the real
                // object in UpdatedArtifacts. out_.artifacts points to the real one, and a reader
                // that prefers the cache would report the wrong level.
                if (item.updated) {
                    // The cache still holds an older copy of the same artifact.
                    Artifact stale = item;
                    stale.level = 0;
                    cached.emplace_back(item.id, artifact(stale));
                    updated.emplace_back(item.id, object);
                } else {
                    cached.emplace_back(item.id, object);
                }
                byKind.emplace_back(item.kind, item.id);
            }
            const std::uint64_t holder = make("SharedModel.Meta.Artifacts.HeroArtifactData");
            game().setUInt64(holder, "ArtifactIdByKind", game().newInt32Dictionary(byKind));
            owners.emplace_back(hero.id, holder);
        }
        const std::uint64_t artifactData = out_.artifactData = make("Client.Model.Gameplay.Artifacts.UserArtifactData");
        game().setUInt64(artifactData, "UserId", a_.userId);
        game().setInt32(artifactData, "LastArtifactRevisionId", a_.lastArtifactRevision);
        game().setUInt64(artifactData, "UpdatedArtifacts", game().newObjectDictionary(updated));
        game().setUInt64(artifactData, "ArtifactDataByHeroId", game().newObjectDictionary(owners));
        // Deleted ids are written as given; an id that is both deleted and worn makes the account
        // look mid-change to the reader.
        game().setUInt64(artifactData, "DeletedArtifactIds", game().newInt32List(a_.deletedArtifacts));
        game().setUInt64(data, "ArtifactData", artifactData);
        const std::uint64_t cache = make("Client.Model.Gameplay.Artifacts.CachedArtifacts");
        // The cache's revision and the artifact data's LastArtifactRevisionId are both taken from
        // the account as given.
        game().setInt32(cache, "<Revision>k__BackingField", a_.cacheRevision);
        game().setUInt64(cache, "_artifacts", game().newObjectDictionary(cached));
        const std::uint64_t storage = make("Client.Model.Gameplay.Artifacts.ExternalArtifactsStorage");
        game().setUInt64(storage, "_artifactData", artifactData);
        game().setUInt64(storage, "_cachedArtifacts", cache);
        // The storage is reachable only through the resolver's static _implementation.
        game().setStaticUInt64(cls("SharedModel.Meta.Artifacts.ArtifactStorage.ArtifactStorageResolver"), "_implementation",
                               storage);

        // Heroes.
        std::vector<std::pair<std::int32_t, std::uint64_t>> heroes;
        // Each hero gets its skills as a list; MasteryData and DoubleAscendData are written only
        // when the account has them, and otherwise stay null.
        for (const Hero& hero : a_.heroes) {
            const std::uint64_t object = make("SharedModel.Meta.Heroes.Hero");
            game().setInt32(object, "Id", hero.id);
            game().setInt32(object, "TypeId", hero.type);
            game().setInt32(object, "Grade", hero.grade);
            game().setInt32(object, "Level", hero.level);
            game().setInt32(object, "EmpowerLevel", hero.empowerLevel);
            std::vector<std::uint64_t> skills;
            for (const auto& [type, level] : hero.skills) {
                const std::uint64_t skill = make("SharedModel.Meta.Skills.Skill");
                game().setInt32(skill, "TypeId", type);
                game().setInt32(skill, "Level", level);
                skills.push_back(skill);
            }
            game().setUInt64(object, "Skills", references("SharedModel.Meta.Skills.Skill", skills));
            if (hero.masteries) {
                const std::uint64_t masteries = make("SharedModel.Meta.Masteries.HeroMasteryData");
                game().setUInt64(masteries, "Masteries", game().newInt32List(*hero.masteries));
                game().setUInt64(object, "MasteryData", masteries);
            }
            if (hero.doubleAscend) {
                const std::uint64_t ascend = make("SharedModel.Meta.DoubleAscend.User.HeroDoubleAscendData");
                game().setInt32(ascend, "Grade", hero.doubleAscend->first);
                setNullable(ascend, "BlessingId", hero.doubleAscend->second);
                game().setUInt64(object, "DoubleAscendData", ascend);
            }
            out_.heroes[hero.id] = object;
            heroes.emplace_back(hero.id, object);
        }
        const std::uint64_t heroData = out_.heroData = make("Client.Model.Gameplay.Heroes.Data.UpdatableHeroData");
        // The hero dictionary's address is kept; the change test writes to its _version field to
        // simulate a hero bought during the read.
        game().setUInt64(heroData, "HeroById", out_.heroById = game().newObjectDictionary(heroes));
        // Presets are built last, after every hero exists.
        game().setUInt64(heroData, "HeroesAiPresets", presets());
        game().setUInt64(data, "HeroData", heroData);
    }

    // Held by reference, so the Account must outlive build().
    const Account& a_;
    BuiltAccount out_;
    // Set by buildStatics() and read by buildUser().
    std::uint64_t manager_ = 0;
};

}  // namespace

// Builds one fresh game and its recorded addresses for the given account; a new Builder is made
// for each call.
BuiltAccount buildAccount(const Account& account) { return Builder(account).build(); }

}  // namespace raid::reader::fake
