// Enumerations describing a catalogue champion: faction, affinity, rarity, role, leader aura
// stat and area, tags and synergy traits. Each is stored as its raw value text.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "common/raw_values.hpp"

namespace raid {

// The cases of a raw value table in declaration order.
template <class E, std::size_t N>
constexpr std::array<E, N> casesOf(const RawValues<E, N>& table) {
    std::array<E, N> cases{};
    for (std::size_t i = 0; i < N; ++i) cases[i] = table.entries[i].first;
    return cases;
}

enum class Faction {
    bannerLords, highElves, sacredOrder, barbarians, ogrynTribes, lizardmen, skinwalkers, orcs, demonspawn,
    undeadHordes, darkElves, knightsRevenant, dwarves, shadowkin, sylvanWatchers, theCorrupted, crossover, argonites,
};
inline constexpr RawValues<Faction, 18> kFactionRaw{{{
    {Faction::bannerLords, "banner_lords"},   {Faction::highElves, "high_elves"},
    {Faction::sacredOrder, "sacred_order"},   {Faction::barbarians, "barbarians"},
    {Faction::ogrynTribes, "ogryn_tribes"},   {Faction::lizardmen, "lizardmen"},
    {Faction::skinwalkers, "skinwalkers"},    {Faction::orcs, "orcs"},
    {Faction::demonspawn, "demonspawn"},      {Faction::undeadHordes, "undead_hordes"},
    {Faction::darkElves, "dark_elves"},       {Faction::knightsRevenant, "knights_revenant"},
    {Faction::dwarves, "dwarves"},            {Faction::shadowkin, "shadowkin"},
    {Faction::sylvanWatchers, "sylvan_watchers"}, {Faction::theCorrupted, "the_corrupted"},
    {Faction::crossover, "crossover"},        {Faction::argonites, "argonites"},
}}};
inline constexpr auto kAllFactions = casesOf(kFactionRaw);

// `void` is a keyword; the case is spelled void_ and its raw value stays "void".
enum class Affinity { magic, spirit, force, void_ };
inline constexpr RawValues<Affinity, 4> kAffinityRaw{{{
    {Affinity::magic, "magic"}, {Affinity::spirit, "spirit"}, {Affinity::force, "force"}, {Affinity::void_, "void"},
}}};
inline constexpr auto kAllAffinities = casesOf(kAffinityRaw);

// Declared lowest to highest, so the built-in comparisons order rarities.
enum class Rarity { common, uncommon, rare, epic, legendary, mythical };
inline constexpr RawValues<Rarity, 6> kRarityRaw{{{
    {Rarity::common, "common"}, {Rarity::uncommon, "uncommon"},   {Rarity::rare, "rare"},
    {Rarity::epic, "epic"},     {Rarity::legendary, "legendary"}, {Rarity::mythical, "mythical"},
}}};
inline constexpr auto kAllRarities = casesOf(kRarityRaw);

enum class Role { attack, defense, hp, support };
inline constexpr RawValues<Role, 4> kRoleRaw{{{
    {Role::attack, "attack"}, {Role::defense, "defense"}, {Role::hp, "hp"}, {Role::support, "support"},
}}};
inline constexpr auto kAllRoles = casesOf(kRoleRaw);

enum class AuraStat { hp, atk, def, speed, critRate, accuracy, resistance };
inline constexpr RawValues<AuraStat, 7> kAuraStatRaw{{{
    {AuraStat::hp, "hp"},
    {AuraStat::atk, "atk"},
    {AuraStat::def, "def"},
    {AuraStat::speed, "speed"},
    {AuraStat::critRate, "crit_rate"},
    {AuraStat::accuracy, "accuracy"},
    {AuraStat::resistance, "resistance"},
}}};

enum class AuraArea { all, arena, dungeons, doomTower, factionWars };
inline constexpr RawValues<AuraArea, 5> kAuraAreaRaw{{{
    {AuraArea::all, "all"},
    {AuraArea::arena, "arena"},
    {AuraArea::dungeons, "dungeons"},
    {AuraArea::doomTower, "doom_tower"},
    {AuraArea::factionWars, "faction_wars"},
}}};

enum class ChampionTag {
    farmer, earlyGame, waveClear, speedLead, tank, nuker, bossDamage, cbStaple, dungeonStaple, arenaStaple, needsData,
};
inline constexpr RawValues<ChampionTag, 11> kChampionTagRaw{{{
    {ChampionTag::farmer, "farmer"},
    {ChampionTag::earlyGame, "early_game"},
    {ChampionTag::waveClear, "wave_clear"},
    {ChampionTag::speedLead, "speed_lead"},
    {ChampionTag::tank, "tank"},
    {ChampionTag::nuker, "nuker"},
    {ChampionTag::bossDamage, "boss_damage"},
    {ChampionTag::cbStaple, "cb_staple"},
    {ChampionTag::dungeonStaple, "dungeon_staple"},
    {ChampionTag::arenaStaple, "arena_staple"},
    {ChampionTag::needsData, "needs_data"},
}}};
inline constexpr auto kAllChampionTags = casesOf(kChampionTagRaw);

enum class SynergyTrait {
    selfSavingReviver, fearCleanser, burnRetaliation, poisonActivator, shieldScaler, debuffScaler, debuffSpreader,
    debuffExtender,
};
inline constexpr RawValues<SynergyTrait, 8> kSynergyTraitRaw{{{
    {SynergyTrait::selfSavingReviver, "self_saving_reviver"},
    {SynergyTrait::fearCleanser, "fear_cleanser"},
    {SynergyTrait::burnRetaliation, "burn_retaliation"},
    {SynergyTrait::poisonActivator, "poison_activator"},
    {SynergyTrait::shieldScaler, "shield_scaler"},
    {SynergyTrait::debuffScaler, "debuff_scaler"},
    {SynergyTrait::debuffSpreader, "debuff_spreader"},
    {SynergyTrait::debuffExtender, "debuff_extender"},
}}};
inline constexpr auto kAllSynergyTraits = casesOf(kSynergyTraitRaw);

constexpr std::string_view rawValue(Faction v) { return kFactionRaw.raw(v); }
constexpr std::string_view rawValue(Affinity v) { return kAffinityRaw.raw(v); }
constexpr std::string_view rawValue(Rarity v) { return kRarityRaw.raw(v); }
constexpr std::string_view rawValue(Role v) { return kRoleRaw.raw(v); }
constexpr std::string_view rawValue(AuraStat v) { return kAuraStatRaw.raw(v); }
constexpr std::string_view rawValue(AuraArea v) { return kAuraAreaRaw.raw(v); }
constexpr std::string_view rawValue(ChampionTag v) { return kChampionTagRaw.raw(v); }
constexpr std::string_view rawValue(SynergyTrait v) { return kSynergyTraitRaw.raw(v); }

// True when a champion of affinity `mine` is weak against an opponent of affinity `theirs`:
// magic against force, spirit against magic, force against spirit. Void is never weak and
// nothing is weak against void.
constexpr bool isWeakAgainst(Affinity mine, Affinity theirs) {
    return (mine == Affinity::magic && theirs == Affinity::force) ||
           (mine == Affinity::spirit && theirs == Affinity::magic) ||
           (mine == Affinity::force && theirs == Affinity::spirit);
}

// True when affinity `mine` has the advantage over `theirs`: magic beats spirit, spirit beats
// force, force beats magic; void neither.
constexpr bool beatsAffinity(Affinity mine, Affinity theirs) { return isWeakAgainst(theirs, mine); }

}  // namespace raid
