#include "scoring/clan_boss_champion_profile.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "scoring/clan_boss_scoring_rules.hpp"

namespace raid::ClanBossTeamScoring {

namespace {

constexpr int kModelledTurns = 60;

bool hasTag(const Champion& c, ChampionTag tag) { return std::find(c.tags.begin(), c.tags.end(), tag) != c.tags.end(); }

// Main-form skills in catalogue order. Mythicals whose data carries no form marks list both
// forms one after the other; the first form ends at its first passive when an active follows.
std::vector<Skill> mainFormSkills(const Champion& c) {
    std::vector<Skill> skills;
    skills.reserve(c.skills.size());
    for (const Skill& s : c.skills)
        if (s.alternateForm != true && s.kind != SkillKind::transformation && s.changesForm != true)
            skills.push_back(s);
    const bool formMarked =
        std::any_of(c.skills.begin(), c.skills.end(), [](const Skill& s) { return s.alternateForm.has_value(); });
    if (c.rarity == Rarity::mythical && !formMarked) {
        const auto firstPassive = std::find_if(skills.begin(), skills.end(), [](const Skill& s) { return s.isPassive(); });
        if (firstPassive != skills.end() &&
            std::any_of(firstPassive + 1, skills.end(), [](const Skill& s) { return !s.isPassive(); }))
            skills.erase(firstPassive + 1, skills.end());
    }
    return skills;
}

// Share of 60 turns on which each skill is used under the Auto rules: an opener on the first
// turn, then the highest-ranked ready skill.
std::vector<double> useFrequency(const std::vector<Skill>& skills, bool bossEncounter, double allyReduction) {
    struct Ranked {
        std::size_t index;
        double key;
    };
    std::vector<Ranked> active;
    for (std::size_t i = 0; i < skills.size(); ++i) {
        const Skill& s = skills[i];
        if (s.isPassive() || (s.execution && s.execution->disabled)) continue;
        const bool prioritised = s.execution && s.execution->priority;
        active.push_back({i, prioritised ? 100.0 + static_cast<double>(*s.execution->priority) : static_cast<double>(i)});
    }
    std::stable_sort(active.begin(), active.end(), [](const Ranked& a, const Ranked& b) { return a.key < b.key; });

    std::vector<double> remaining(skills.size(), 0.0);
    std::vector<int> uses(skills.size(), 0);
    for (int turn = 0; turn < kModelledTurns; ++turn) {
        for (double& r : remaining) r = std::max(r - (1.0 + allyReduction), 0.0);
        std::optional<std::size_t> chosen;
        if (turn == 0) {
            const auto opener = std::find_if(active.begin(), active.end(), [&](const Ranked& r) {
                const auto& e = skills[r.index].execution;
                return e && e->opener;
            });
            if (opener != active.end()) chosen = opener->index;
        }
        if (!chosen)
            for (auto it = active.rbegin(); it != active.rend(); ++it)
                if (remaining[it->index] == 0) {
                    chosen = it->index;
                    break;
                }
        if (!chosen) continue;
        const Skill& s = skills[*chosen];
        ++uses[*chosen];
        remaining[*chosen] = s.cooldown && *s.cooldown > 0 ? static_cast<double>(*s.cooldown) : 1.0;
        if (!s.combat || (!bossEncounter && s.combat->bossOnly == true)) continue;
        if (s.combat->reducesAction && s.combat->cooldownReduction) {
            const std::int64_t target = *s.combat->reducesAction;   // 1-based
            if (target >= 1 && target <= static_cast<std::int64_t>(skills.size())) {
                double& r = remaining[static_cast<std::size_t>(target - 1)];
                r = std::max(r - static_cast<double>(*s.combat->cooldownReduction), 0.0);
            }
        }
    }
    std::vector<double> frequency(skills.size());
    for (std::size_t i = 0; i < skills.size(); ++i) frequency[i] = uses[i] / static_cast<double>(kModelledTurns);
    return frequency;
}

}  // namespace

const EquippedStats* statsThatCount(const Champion& champion) {
    if (champion.clanBossBuild) return &champion.clanBossBuild->stats;
    return champion.equippedStats ? &*champion.equippedStats : nullptr;
}

bool hasCompleteStats(const EquippedStats* stats) {
    if (!stats) return false;
    for (const auto& v : {stats->hp, stats->attack, stats->defense, stats->speed, stats->criticalRate,
                          stats->criticalDamage, stats->resistance, stats->accuracy})
        if (!v || !std::isfinite(*v) || *v < 0) return false;
    return *stats->hp > 0 && *stats->speed > 0;
}

bool hasCompleteStats(const std::optional<EquippedStats>& stats) { return hasCompleteStats(stats ? &*stats : nullptr); }

Profile makeProfile(const Champion& champion, bool bossEncounter, double allyCooldownReductionPerTurn) {
    Profile p;
    p.champion = champion;
    if (const EquippedStats* stats = statsThatCount(champion); hasCompleteStats(stats)) p.stats = *stats;
    if (champion.clanBossBuild) p.base = champion.clanBossBuild->baseStats;
    p.skills = mainFormSkills(champion);
    p.frequency = useFrequency(p.skills, bossEncounter, allyCooldownReductionPerTurn);
    std::size_t effectCount = 0;
    for (const Skill& s : p.skills) effectCount += s.effects.size();
    p.effects.reserve(effectCount);
    for (std::size_t i = 0; i < p.skills.size(); ++i)
        for (const SkillEffect& e : p.skills[i].effects) p.effects.push_back({p.skills[i], e, p.frequency[i]});
    return p;
}

bool isBossDamageDealer(const Champion& c) {
    if (hasTag(c, ChampionTag::needsData)) return false;
    const auto active = c.activeSkills();
    const bool attacks = std::any_of(active.begin(), active.end(), [](const Skill* s) {
        return s->alternateForm != true && isEnemyTarget(s->target);
    });
    if (!attacks) return false;
    return c.role == Role::attack || hasTag(c, ChampionTag::nuker) || hasTag(c, ChampionTag::bossDamage) ||
           c.hasActiveEffect(EffectKind::enemyMaxHpDamage) || c.hasTrait(SynergyTrait::burnRetaliation);
}

std::int64_t dedicatedDamageSlotCount(const std::vector<Champion>& team) {
    std::int64_t slots = 0;
    bool retaliation = false;
    for (const Champion& c : team) {
        if (!isBossDamageDealer(c)) continue;
        if (c.hasTrait(SynergyTrait::burnRetaliation))
            retaliation = true;
        else
            ++slots;
    }
    return slots + (retaliation ? 1 : 0);
}

bool isSingleCarry(const std::vector<Champion>& team) {
    return std::count_if(team.begin(), team.end(), [](const Champion& c) { return isBossDamageDealer(c); }) == 1;
}

std::optional<double> damagePotential(const Champion& champion, ClanBossDifficulty difficulty) {
    const EquippedStats* stats = statsThatCount(champion);
    if (!hasCompleteStats(stats)) return std::nullopt;
    // Only the main-form skills and their use shares are needed, not a whole profile.
    const std::vector<Skill> skills = mainFormSkills(champion);
    const std::vector<double> frequency = useFrequency(skills, true, 0);
    const bool dealer = isBossDamageDealer(champion);

    const double crit = 1 + std::min(*stats->criticalRate, 100.0) / 100 * *stats->criticalDamage / 100;
    std::optional<double> perTurn;
    for (std::size_t i = 0; i < skills.size() && !perTurn; ++i) {
        if (skills[i].isPassive() || !(frequency[i] > 0)) continue;
        const auto& effects = skills[i].effects;
        if (std::any_of(effects.begin(), effects.end(),
                        [](const SkillEffect& e) { return e.effect == EffectKind::enemyMaxHpDamage; }))
            perTurn = dealer ? crit * ClanBossScoringRules::maxHPStrikeMultiplier : 0.0;
    }
    if (!perTurn) {
        double roleFactor = *stats->attack / ClanBossScoringRules::attackReference;
        if (champion.role == Role::defense) roleFactor = *stats->defense / ClanBossScoringRules::defenseReference;
        if (champion.role == Role::hp) roleFactor = *stats->hp / ClanBossScoringRules::hpReference;
        perTurn = dealer ? crit * roleFactor : 0.0;
    }
    return *perTurn * 12 * std::min(*stats->speed / bossSpeed(difficulty), 3.0);
}

}  // namespace raid::ClanBossTeamScoring
