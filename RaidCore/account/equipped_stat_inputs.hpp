// The ingredients the game combines into one copy's equipped stats, as the account reader
// captured them. Every amount is a 32.32 fixed-point raw value (amount × 2^32).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/raw_values.hpp"

namespace json {
class Object;
class ObjectView;
class Value;
class Writer;
}  // namespace json

namespace raid {

// The fixed order of every per-stat list of the inputs and of the calculator.
enum class ChampionStat { hp, attack, defense, speed, criticalRate, criticalDamage, resistance, accuracy };

inline constexpr RawValues<ChampionStat, 8> kChampionStatRaw{{{
    {ChampionStat::hp, "hp"},
    {ChampionStat::attack, "attack"},
    {ChampionStat::defense, "defense"},
    {ChampionStat::speed, "speed"},
    {ChampionStat::criticalRate, "criticalRate"},
    {ChampionStat::criticalDamage, "criticalDamage"},
    {ChampionStat::resistance, "resistance"},
    {ChampionStat::accuracy, "accuracy"},
}}};

inline constexpr std::array<ChampionStat, 8> kAllChampionStats{
    ChampionStat::hp,           ChampionStat::attack,         ChampionStat::defense,
    ChampionStat::speed,        ChampionStat::criticalRate,   ChampionStat::criticalDamage,
    ChampionStat::resistance,   ChampionStat::accuracy,
};

constexpr std::size_t statIndex(ChampionStat stat) { return static_cast<std::size_t>(stat); }

// Critical rate and damage are always added as they are, never as a share of the base.
constexpr bool isCritical(ChampionStat stat) {
    return stat == ChampionStat::criticalRate || stat == ChampionStat::criticalDamage;
}

enum class StatCalculationScope { equipment, clanBoss };

inline constexpr RawValues<StatCalculationScope, 2> kStatCalculationScopeRaw{{{
    {StatCalculationScope::equipment, "equipment"},
    {StatCalculationScope::clanBoss, "clanBoss"},
}}};

struct CapturedStatModifier {
    ChampionStat stat = ChampionStat::hp;
    // A percentage bonus holds the fraction of the base stat (0.10 for 10 %); critical rate
    // and damage hold the fraction itself whatever isPercentage says.
    std::int64_t rawValue = 0;
    bool isPercentage = false;

    friend bool operator==(const CapturedStatModifier&, const CapturedStatModifier&) = default;
};

struct CapturedStatGroup {
    enum class Source { greatHall, classicArena, factionGuardians, empowerment, awakening, relics, masteries };

    Source source = Source::greatHall;
    std::vector<CapturedStatModifier> modifiers;

    friend bool operator==(const CapturedStatGroup&, const CapturedStatGroup&) = default;
};

// The raw values double as the calculator's breakdown keys.
inline constexpr RawValues<CapturedStatGroup::Source, 7> kStatSourceRaw{{{
    {CapturedStatGroup::Source::greatHall, "greatHall"},
    {CapturedStatGroup::Source::classicArena, "classicArena"},
    {CapturedStatGroup::Source::factionGuardians, "factionGuardians"},
    {CapturedStatGroup::Source::empowerment, "empowerment"},
    {CapturedStatGroup::Source::awakening, "awakening"},
    {CapturedStatGroup::Source::relics, "relics"},
    {CapturedStatGroup::Source::masteries, "masteries"},
}}};

inline constexpr std::array<CapturedStatGroup::Source, 7> kAllStatSources{
    CapturedStatGroup::Source::greatHall,   CapturedStatGroup::Source::classicArena,
    CapturedStatGroup::Source::factionGuardians, CapturedStatGroup::Source::empowerment,
    CapturedStatGroup::Source::awakening,   CapturedStatGroup::Source::relics,
    CapturedStatGroup::Source::masteries,
};

// The active bonus tier of one equipped gear set.
struct CapturedSetBonus {
    std::int64_t setID = 0;
    std::int64_t requiredPieces = 0;
    bool repeatable = false;   // once per full group of requiredPieces, otherwise once
    std::vector<CapturedStatModifier> modifiers;

    friend bool operator==(const CapturedSetBonus&, const CapturedSetBonus&) = default;
};

// One leader aura; each present id restricts it to champions with that game id.
struct CapturedClanBossAura {
    CapturedStatModifier modifier;
    std::optional<std::int64_t> affinityID;
    std::optional<std::int64_t> factionID;
    std::optional<std::int64_t> rarityID;

    friend bool operator==(const CapturedClanBossAura&, const CapturedClanBossAura&) = default;
};

struct CapturedClanBossStats {
    std::int64_t affinityID = 0;
    std::int64_t factionID = 0;
    std::optional<std::int64_t> rarityID;
    std::vector<CapturedStatModifier> areaModifiers;
    std::int64_t areaIgnoreDefenseRaw = 0;   // a fraction from 0 to 1
    std::vector<CapturedClanBossAura> leaderAuras;

    // Fails with AccountSnapshotError "Invalid captured Clan Boss area or aura inputs."
    void validate() const;

    friend bool operator==(const CapturedClanBossStats&, const CapturedClanBossStats&) = default;
};

struct EquippedStatInputs {
    std::int64_t schemaVersion = 1;
    std::int64_t staticDataRevision = 0;
    // ChampionStat order; HP, attack and defense before rank and level scaling (HP in the
    // game's base unit, times 15 later); critical rate and damage in percent.
    std::vector<std::int64_t> baseRaw;
    double rankMultiplier = 1;
    double levelMultiplier = 1;     // reached at maximumLevel
    std::int64_t maximumLevel = 0;  // 10 × rank
    std::vector<CapturedStatGroup> groups;   // one per source
    std::vector<CapturedSetBonus> sets;      // one per distinct equipped set
    std::int64_t loreOfSteelRaw = 0;         // share of set bonuses, a fraction from 0 to 1
    std::optional<CapturedClanBossStats> clanBoss;

    // Fails with AccountSnapshotError: the Clan Boss sentence first, then
    // "Incomplete or invalid captured stat-calculation inputs."
    void validate() const;

    friend bool operator==(const EquippedStatInputs&, const EquippedStatInputs&) = default;
};

std::size_t hashValue(const CapturedStatModifier& modifier);
std::size_t hashValue(const CapturedClanBossAura& aura);

// Decoding checks form only (throws json::DecodeError); ranges are validate()'s business.
CapturedStatModifier decodeCapturedStatModifier(json::ObjectView object);
CapturedStatGroup decodeCapturedStatGroup(json::ObjectView object);
CapturedSetBonus decodeCapturedSetBonus(json::ObjectView object);
CapturedClanBossAura decodeCapturedClanBossAura(json::ObjectView object);
CapturedClanBossStats decodeCapturedClanBossStats(json::ObjectView object);
EquippedStatInputs decodeEquippedStatInputs(json::ObjectView object);

json::Value encode(const CapturedStatModifier& modifier);
void encode(json::Writer& out, const CapturedStatModifier& modifier);
json::Value encode(const CapturedStatGroup& group);
void encode(json::Writer& out, const CapturedStatGroup& group);
json::Value encode(const CapturedSetBonus& set);
void encode(json::Writer& out, const CapturedSetBonus& set);
json::Value encode(const CapturedClanBossAura& aura);
void encode(json::Writer& out, const CapturedClanBossAura& aura);
json::Value encode(const CapturedClanBossStats& stats);
void encode(json::Writer& out, const CapturedClanBossStats& stats);
json::Value encode(const EquippedStatInputs& inputs);
void encode(json::Writer& out, const EquippedStatInputs& inputs);

}  // namespace raid
