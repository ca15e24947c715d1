// One catalogue champion, and the derived queries the engine and the scorers rely on. A
// Champion value also stands for an owned copy inside the engine; it then carries the
// copy's captured build in its last fields.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "account/equipped_stats.hpp"
#include "catalogue/aura.hpp"
#include "catalogue/champion_enums.hpp"
#include "catalogue/clan_boss_build.hpp"
#include "catalogue/skill.hpp"

namespace raid {

// A (skill, effect) pair of one champion; both point into the champion, which must outlive it.
struct SkillEffectRef {
    const Skill* skill = nullptr;
    const SkillEffect* effect = nullptr;

    SkillTarget target() const { return effectiveTarget(*skill, *effect); }

    friend bool operator==(const SkillEffectRef&, const SkillEffectRef&) = default;
};

struct Champion {
    std::string id{};     // stable, such as "frozen_banshee"; unique in a catalogue
    std::string name{};   // English display name
    Faction faction = Faction::bannerLords;
    Rarity rarity = Rarity::common;
    Affinity affinity = Affinity::magic;
    Role role = Role::attack;
    std::optional<Aura> aura{};
    std::vector<Skill> skills{};   // game order: passives and alternate forms included
    std::vector<ChampionTag> tags{};
    std::optional<std::vector<SynergyTrait>> traits{};
    std::optional<EquippedStats> equippedStats{};   // an owned copy's equipped totals
    std::optional<ClanBossBuild> clanBossBuild{};   // an owned copy's captured Clan Boss build

    // The usable active skills in skill order: active by kind or name, no form skill, and
    // not disabled or without opportunity in the Auto preset. Every team scorer starts here.
    std::vector<const Skill*> activeSkills() const;
    // Every (skill, effect) pair, in skill order then effect order.
    std::vector<SkillEffectRef> skillEffects() const;
    std::vector<SkillEffectRef> activeSkillEffects() const;
    // Any skill at all, passives and alternate forms included.
    bool hasEffect(EffectKind kind) const;
    bool hasActiveEffect(EffectKind kind) const;
    // Active pairs that heal allies from an ally-support skill, or revive anyone but the
    // champion itself.
    std::vector<SkillEffectRef> allyHealAndReviveEffects() const;
    // Heals on allies placed by passive skills.
    std::vector<SkillEffectRef> passiveAllyHeals() const;
    const std::vector<SynergyTrait>& traitsOrEmpty() const;
    bool hasTrait(SynergyTrait trait) const;
    // Tagged boss_damage, nuker or wave_clear.
    bool hasDamageTag() const;
    // The attack role, or a damage tag.
    bool isDamageDealer() const;

    friend bool operator==(const Champion&, const Champion&) = default;
};

std::size_t hashValue(const Champion& champion);

Champion decodeChampion(const json::Object& object);   // throws json::DecodeError
json::Value encode(const Champion& champion);

}  // namespace raid
