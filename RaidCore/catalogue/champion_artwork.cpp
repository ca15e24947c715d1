#include "catalogue/champion_artwork.hpp"

#include <array>
#include <map>
#include <utility>

#include "catalogue/champion_copy_id.hpp"
#include "json/json.hpp"

namespace raid {

using Theme = ChampionArtwork::Theme;

std::string_view title(Theme theme) {
    switch (theme) {
        case Theme::poison: return "Poison";
        case Theme::burn: return "HP Burn";
        case Theme::revive: return "Revive";
        case Theme::cleanse: return "Cleanse";
        case Theme::protection: return "Protection";
        case Theme::healing: return "Healing";
        case Theme::speed: return "Speed support";
        case Theme::control: return "Turn control";
        case Theme::armorBreak: return "Defense debuffs";
        case Theme::weapon: return "Damage";
    }
    return {};
}

std::optional<Theme> themeForEffectKind(EffectKind kind) {
    using K = EffectKind;
    switch (kind) {
        case K::poison: case K::poisonSensitivity: return Theme::poison;
        case K::hpBurn: case K::activateHpBurn: return Theme::burn;
        case K::revive: return Theme::revive;
        case K::cleanseDebuffs: return Theme::cleanse;
        case K::shield: case K::blockDebuffs: case K::allyProtection: case K::unkillable: case K::blockDamage:
        case K::veil: case K::growShield: case K::damageReduction: case K::bossDamageReduction: case K::intercept:
        case K::strengthen: case K::perfectVeil: return Theme::protection;
        case K::continuousHeal: case K::heal: return Theme::healing;
        case K::increaseSpeed: case K::turnMeterBoost: return Theme::speed;
        case K::decreaseSpeed: case K::stun: case K::freeze: case K::sleep: case K::provoke: case K::fear:
        case K::trueFear: case K::blockCooldownSkills: case K::turnMeterReduction: return Theme::control;
        case K::decreaseDef: case K::weaken: return Theme::armorBreak;
        case K::enemyMaxHpDamage: case K::damage: return Theme::weapon;
        default: return std::nullopt;
    }
}

namespace {

bool targetFitsTheme(Theme theme, SkillTarget target) {
    switch (theme) {
        case Theme::poison: case Theme::burn: case Theme::control: case Theme::armorBreak: case Theme::weapon:
            return isEnemyTarget(target);
        case Theme::cleanse: case Theme::protection: case Theme::healing: case Theme::speed:
            return isAllyTarget(target);
        case Theme::revive: return target != SkillTarget::selfOnly;
    }
    return false;
}

// First preferred first.
constexpr std::array<Theme, 10> kOrderOfPreference{
    Theme::revive, Theme::burn,   Theme::cleanse,    Theme::protection, Theme::speed,
    Theme::healing, Theme::armorBreak, Theme::poison, Theme::control,   Theme::weapon,
};

// Champions whose best-known ability is not the one the order of preference would pick.
std::optional<Theme> chosenThemeFor(std::string_view baseID) {
    static const std::map<std::string_view, Theme> kChoices{
        {"apothecary", Theme::healing},       {"armiger", Theme::control},
        {"coldheart", Theme::weapon},         {"frozen_banshee", Theme::poison},
        {"gnut", Theme::weapon},              {"mithrala_lifebane", Theme::protection},
        {"sepulcher_sentinel", Theme::protection}, {"spirithost", Theme::protection},
        {"stag_knight", Theme::armorBreak},   {"tayrel", Theme::armorBreak},
        {"warmaiden", Theme::armorBreak},     {"warpriest", Theme::healing},
    };
    if (auto it = kChoices.find(baseID); it != kChoices.end()) return it->second;
    return std::nullopt;
}

bool skillGivesThemes(const Skill& skill) {
    if (skill.alternateForm == true || skill.kind == SkillKind::transformation || skill.changesForm == true)
        return false;
    if (skill.execution) {
        if (skill.execution->disabled) return false;
        // "Not greater than 0" also drops NaN.
        if (skill.execution->opportunity && !(*skill.execution->opportunity > 0)) return false;
    }
    return true;
}

}  // namespace

std::optional<ChampionArtwork> ChampionArtwork::forChampion(const Champion& champion) {
    for (ChampionTag tag : champion.tags)
        if (tag == ChampionTag::needsData) return std::nullopt;

    std::array<const Skill*, 10> skillForTheme{};   // by theme, the first qualifying skill
    bool any = false;
    for (const Skill& skill : champion.skills) {
        if (!skillGivesThemes(skill)) continue;   // passives do count
        for (const SkillEffect& effect : skill.effects) {
            const auto theme = themeForEffectKind(effect.effect);
            if (!theme) continue;
            const Skill*& slot = skillForTheme[static_cast<std::size_t>(*theme)];
            if (slot) continue;
            if (effect.chance && !(*effect.chance > 0)) continue;
            if (!targetFitsTheme(*theme, effectiveTarget(skill, effect))) continue;
            slot = &skill;
            any = true;
        }
    }
    if (!any) return std::nullopt;

    auto result = [&](Theme theme) {
        return ChampionArtwork{std::string(rawValue(theme)), std::string(raid::title(theme)),
                               skillForTheme[static_cast<std::size_t>(theme)]->name};
    };
    if (const auto chosen = chosenThemeFor(baseChampionID(champion.id));
        chosen && skillForTheme[static_cast<std::size_t>(*chosen)])
        return result(*chosen);
    for (Theme theme : kOrderOfPreference)
        if (skillForTheme[static_cast<std::size_t>(theme)]) return result(theme);
    return std::nullopt;
}

ChampionArtwork decodeChampionArtwork(const json::Object& o) {
    return ChampionArtwork{json::requiredString(o, "key"), json::requiredString(o, "title"),
                           json::requiredString(o, "skillName")};
}

json::Value encode(const ChampionArtwork& a) {
    json::Object o;
    o.add("key", a.key);
    o.add("title", a.title);
    o.add("skillName", a.skillName);
    return o;
}

}  // namespace raid
