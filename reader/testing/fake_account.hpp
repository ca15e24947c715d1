// A game account for the reader's tests and benchmarks: a plain description (heroes with
// their skills, masteries, gear, relics and awakening; hero and skill types; the account's
// Great Hall, arena and guardians; the static bonus tables; localisation texts; saved
// presets) that buildAccount() turns into the game's classes, objects and enumeration
// literals on a FakeGame, laid out as the account readers expect to find them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "reader/testing/fake_game.hpp"

namespace raid::reader::fake {

// 32.32 fixed point: value × 2^32.
constexpr std::int64_t q32(std::int64_t whole) { return whole * (std::int64_t{1} << 32); }

// The game's enumeration values, written into the metadata as literals; the reader must
// take them from there.
struct GameEnums {
    // StatKindId members in the reader's stat order: Health, Attack, Defence, Speed,
    // CriticalChance, CriticalDamage, Resistance, Accuracy.
    std::array<std::int32_t, 8> statKinds{1, 2, 3, 4, 7, 8, 5, 6};
    std::int32_t ignoreDefence = 10;
    std::int32_t passiveSkillGroup = 1;
    std::int32_t epicRarity = 4;
    std::int32_t platinumLeague = 6;
    std::int32_t clanBossObservatory = 5;  // ObservatoryLocationId.AllianceBoss
    std::int32_t clanBossArea = 7;         // AreaTypeId.AllianceBoss
    // SkillPriorityType: None, Default, First, Second, Third, NotUsed.
    std::array<std::int32_t, 6> priorities{0, 1, 2, 3, 4, 5};
    std::int32_t mainForm = 0;             // HeroMetamorphForm.First
    std::int32_t noAreaFilter = 0;         // HeroStatsAreaBonusFilterType.NoLocation
    std::int32_t clanBossAreaFilter = 5;   // HeroStatsAreaBonusFilterType.AllianceBoss
    std::uint64_t fixedOne = std::uint64_t{1} << 32;
};

struct BonusValue {
    bool absolute = false;
    std::int64_t raw = 0;
};

struct StatBonus {
    std::int32_t stat = 0;  // a StatKindId value; -1 marks Lore of Steel in masteries
    bool absolute = false;
    std::int64_t raw = 0;
};

struct ArtifactBonus {
    std::int32_t kind = 0;  // artifact bonus kind id (1 hp, 2 attack, ...)
    BonusValue value;
    std::int64_t powerUpRaw = 0;
    std::optional<std::int64_t> rarityBasedRaw;
};

struct Artifact {
    std::int32_t id = 0;
    std::int32_t kind = 1;  // 1 helmet ... 9 banner
    std::int32_t rank = 6;
    std::int32_t level = 16;
    std::int32_t rarity = 5;
    std::int32_t setKind = 0;
    std::optional<std::int32_t> ascendLevel;
    std::optional<ArtifactBonus> primary;
    std::vector<ArtifactBonus> secondaries;
    std::optional<ArtifactBonus> ascend;
    bool updated = false;  // in UpdatedArtifacts, a stale copy left in the cache
};

struct RelicSocket {
    std::int32_t shape = 1;
    std::optional<std::int32_t> stone;  // a stone id of the account
};

struct Relic {
    std::int32_t id = 0;
    std::int32_t type = 0;
    std::int32_t rank = 1;
    std::int32_t level = 0;
    std::vector<RelicSocket> sockets;
};

struct Stone {
    std::int32_t id = 0;
    std::int32_t type = 0;
};

struct Hero {
    std::int32_t id = 0;
    std::int32_t type = 0;
    std::int32_t grade = 6;
    std::int32_t level = 60;
    std::int32_t empowerLevel = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> skills;  // skill type id, level
    std::optional<std::vector<std::int32_t>> masteries;         // nothing: no mastery data
    std::vector<Artifact> artifacts;
    std::vector<std::int32_t> relics;  // relic ids of the account
    std::optional<std::pair<std::int32_t, std::optional<std::int32_t>>> doubleAscend;  // grade, blessing
};

struct LeaderSkill {
    std::optional<std::int32_t> area;
    std::int32_t stat = 0;
    bool absolute = false;
    std::int64_t amountRaw = 0;
    std::optional<std::int32_t> element, faction, rarity;
};

struct HeroType {
    std::int32_t id = 0;
    std::string defaultName;
    std::optional<std::string> localizedName;  // the text under "l10n:hero-type/name?id=<id>"
    std::int32_t rarity = 5, fraction = 1, element = 1;
    std::array<std::int64_t, 8> baseRaw{};  // reader stat order
    std::vector<std::int32_t> skillTypes;   // of the first form
    std::int32_t forms = 1;
    std::vector<LeaderSkill> leaderSkills;
};

struct SkillType {
    std::int32_t id = 0;
    std::int32_t group = 0;  // passive when it equals GameEnums::passiveSkillGroup
    std::optional<std::int32_t> useLevelOf;
    std::int32_t levelBonuses = 4;  // maximum level = bonuses + 1
};

struct SetInfo {
    std::int32_t kind = 0;
    std::optional<std::string> name;  // the localised text; nothing leaves the key unresolved
    std::int32_t artifactCount = 2;
    std::optional<StatBonus> statBonus;
    std::vector<StatBonus> statBonuses;
    // Tiers (piece count, bonuses); nothing for a set with one bonus.
    std::optional<std::vector<std::pair<std::int32_t, std::vector<StatBonus>>>> tiers;
};

struct AwakeningTier {
    std::int32_t grade = 1;
    std::vector<StatBonus> bonuses;  // keyed by their own stat
};

struct League {
    std::int32_t id = 0;
    std::int32_t minPoints = 0;
    std::array<std::int64_t, 8> bonuses{};  // raw values in reader stat order, 0 for none
};

struct ObservatoryTier {
    std::vector<std::int32_t> locations;
    std::map<std::int32_t, std::vector<BonusValue>> bonusByStat;
};

using BonusDictionary = std::map<std::int32_t, BonusValue>;  // stat kind → value

struct StaticTables {
    std::int64_t revision = 77;
    std::array<double, 12> growth{1, 1.5, 1.2, 1.8, 1.4, 2.1, 1.6, 2.4, 1.8, 2.7, 2.0, 3.0};
    std::map<std::int32_t, std::vector<BonusValue>> capitolBonusByStat;
    std::vector<ObservatoryTier> observatoryTiers;
    std::map<std::int32_t, std::vector<AwakeningTier>> awakeningByRarity;
    std::int32_t maxMasteries = 15;
    std::map<std::int32_t, StatBonus> masteries;
    std::map<std::int32_t, std::vector<BonusDictionary>> guardianBonusesByRarity;
    std::vector<BonusDictionary> empower, epicEmpower;
    std::map<std::int32_t, std::vector<std::int32_t>> relicTypes;  // type → stat kinds
    std::map<std::int32_t, std::vector<BonusValue>> relicLevels;   // stat kind → per level step
    std::vector<std::int32_t> relicOpenings;
    std::vector<SetInfo> sets;
    std::vector<League> leagues;
};

struct PresetSequence {
    std::optional<std::int32_t> opener;
    std::vector<std::pair<std::int32_t, std::int32_t>> priorities;  // skill id, priority value
};

struct PresetSlot {
    std::int32_t hero = 0;
    std::optional<std::int32_t> opener;
    std::vector<std::pair<std::int32_t, std::int32_t>> priorities;
    std::vector<PresetSequence> sequences;
};

struct Preset {
    std::int32_t id = 0;
    std::optional<std::string> name;
    std::vector<std::optional<PresetSlot>> slots;  // nothing: a null slot
};

struct Account {
    GameEnums enums;
    std::uint64_t heapOffset = 0;  // bytes allocated first, which moves every class record
    std::uint64_t userId = 9000123;
    std::string name = "Velq";
    std::int64_t revision = 31;
    std::int32_t cacheRevision = 5, lastArtifactRevision = 6;
    std::map<std::int32_t, std::map<std::int32_t, std::int32_t>> capitolLevels;      // element → stat → level
    std::map<std::int32_t, std::map<std::int32_t, std::int32_t>> observatoryLevels;  // location → stat → level
    std::uint64_t arenaPoints = 0;
    bool platinum = false;
    // faction → rarity → slots (first hero, second hero)
    std::map<std::int32_t, std::map<std::int32_t, std::vector<std::pair<std::optional<std::int32_t>, std::optional<std::int32_t>>>>>
        guardianSlots;
    std::vector<HeroType> heroTypes;
    std::vector<SkillType> skillTypes;
    std::vector<Hero> heroes;
    std::vector<Relic> relics;
    std::vector<Stone> stones;
    std::vector<std::int32_t> deletedArtifacts;
    std::vector<std::pair<std::string, std::string>> texts;  // more localisation keys and texts
    std::optional<std::vector<Preset>> presets;               // nothing: a null preset list
    StaticTables statics;
};

// What the built game holds, for tests that change or damage it.
struct BuiltAccount {
    FakeGame game;
    std::map<std::string, FakeGame::ClassId, std::less<>> classes;  // by full name
    std::uint64_t app = 0, user = 0, gameData = 0, heroData = 0, heroById = 0, artifactData = 0, relicData = 0,
                  villageData = 0, staticData = 0, staticHeroData = 0, localizer = 0, buckets = 0, accountName = 0,
                  arenaData = 0, presetList = 0;
    std::map<std::int32_t, std::uint64_t> heroes, heroTypes, artifacts, relics, skillTypes;
    std::vector<std::uint64_t> localizationNodes;  // in bucket order

    FakeGame::ClassId classId(std::string_view fullName) const { return classes.find(fullName)->second; }
    // Where a field of an object made here lies.
    std::uint64_t field(std::uint64_t object, std::string_view name) const {
        return object + static_cast<std::uint64_t>(game.fieldOffset(game.classOf(object), name));
    }
};

BuiltAccount buildAccount(const Account& account);

// A small complete account: three heroes of three types (one with gear of two sets, relics,
// masteries, double ascension and empowerment; one plain; one of a second copy's type),
// Great Hall upgrades of both kinds, a Clan Boss area bonus, an arena league, guardians,
// two saved presets and a few more localisation texts. Catalogue names: "Kael", "Athel".
Account sampleAccount();

// `heroes` copies over 50 hero types, each with nine artifacts of four substats, a relic,
// four skills and fifteen masteries, and `texts` localisation texts in all (the benchmark's
// account). Catalogue names: "Champion 0" ... "Champion 49".
Account largeAccount(int heroes, int texts);

}  // namespace raid::reader::fake
