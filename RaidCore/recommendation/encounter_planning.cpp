#include "recommendation/encounter_planning.hpp"

#include <algorithm>
#include <cmath>

#include "recommendation/multi_hit_usage.hpp"
#include "scoring/content_scorers.hpp"
#include "teams/skill_damage_index.hpp"

namespace raid::EncounterPlanning {

namespace {

bool teamHas(const std::vector<Champion>& team, EffectKind kind) {
    return std::any_of(team.begin(), team.end(), [kind](const Champion& c) { return c.hasActiveEffect(kind); });
}

double mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

struct HeadAnswer {
    HydraHead head;
    std::vector<EffectKind> kinds;
};

// Fixed table, in the order the heads are weighed.
const std::vector<HeadAnswer>& headAnswers() {
    static const std::vector<HeadAnswer> table{
        {HydraHead::decay, {EffectKind::provoke}},
        {HydraHead::torment, {EffectKind::perfectVeil, EffectKind::cleanseDebuffs}},
        {HydraHead::blight, {EffectKind::blockBuffs, EffectKind::hpBurn}},
        {HydraHead::mischief, {EffectKind::hex, EffectKind::blockBuffs}},
        {HydraHead::wrath, {EffectKind::decreaseAtk, EffectKind::strengthen, EffectKind::allyProtection, EffectKind::blockDamage}},
        {HydraHead::suffering,
         {EffectKind::blockBuffs, EffectKind::removeBuffs, EffectKind::strengthen, EffectKind::blockDebuffs}},
    };
    return table;
}

// The context factor for the Hydra heads the user entered.
double headFactor(const std::vector<const Profile*>& profiles, const EncounterContext& encounter) {
    double weighted = 0, weights = 0;
    for (const auto& answer : headAnswers()) {
        std::optional<Affinity> affinity;
        bool active = false;
        for (const auto& entry : encounter.heads)
            if (entry.head == answer.head) {
                affinity = entry.affinity;
                active = entry.startsActive;
                break;
            }
        double uncovered = 1;
        for (const Profile* p : profiles) {
            double e = p->strongestOf(answer.kinds);
            if (answer.head == HydraHead::torment && p->champion.hasTrait(SynergyTrait::fearCleanser)) e = 1;
            const double share = affinity && isWeakAgainst(p->champion.affinity, *affinity) ? 0.65 : 1;
            uncovered *= 1 - share * e;
        }
        const double coverage = profiles.empty() ? 0 : 1 - uncovered;
        const double weight = active ? 1.25 : 0.75;
        weighted += weight * coverage;
        weights += weight;
    }
    const double m = weighted / std::max(weights, 1.0);
    double k = 1;
    switch (encounter.hydraDifficulty.value_or(HydraDifficulty::normal)) {
        case HydraDifficulty::normal: k = 1; break;
        case HydraDifficulty::hard: k = 1.1; break;
        case HydraDifficulty::brutal: k = 1.2; break;
        case HydraDifficulty::nightmare: k = 1.3; break;
    }
    return std::max(1 - 0.45 * k * (1 - m), 0.3);
}

std::string generalStrategy(const std::vector<Champion>& team, GameContent content, DungeonDifficulty difficulty) {
    if (content == GameContent::spider && difficulty == DungeonDifficulty::hard) {
        if (teamHas(team, EffectKind::activateHpBurn) && teamHas(team, EffectKind::hpBurn)) return "Burn activation";
        if (teamHas(team, EffectKind::hex)) return "Hex and spiderling kills";
        return "Spiderling kills";
    }
    if (teamHas(team, EffectKind::hpBurn)) return "Burn and sustain";
    const bool poisonImmune = content == GameContent::iceGolem && difficulty == DungeonDifficulty::hard;
    if (!poisonImmune && teamHas(team, EffectKind::poison)) return "Damage over time";
    if (teamHas(team, EffectKind::turnMeterReduction) || teamHas(team, EffectKind::freeze)) return "Control and damage";
    return "Direct damage and support";
}

}  // namespace

std::string strategy(const std::vector<Champion>& team, GameContent content, DungeonDifficulty difficulty) {
    return strategy(team, content, difficulty, contentScorers());
}

std::string strategy(const std::vector<Champion>& team, GameContent content, DungeonDifficulty difficulty,
                     const ContentScorers& scorers) {
    switch (content) {
        case GameContent::clanBoss: {
            const auto plans = scorers.survivalPlans(team);
            if (!plans.empty())
                return plans.front().kind == ClanBossSurvival::Plan::Kind::growingShields ? "Growing shields"
                                                                                            : "Protected rotation";
            break;
        }
        case GameContent::fireKnight: {
            const bool control = teamHas(team, EffectKind::freeze) ||
                                 (difficulty == DungeonDifficulty::normal && teamHas(team, EffectKind::turnMeterReduction));
            const bool breaksShield =
                std::any_of(team.begin(), team.end(), [](const Champion& c) { return multiHitUsage(c, 3).has_value(); });
            if (breaksShield) return control ? "Shield break and control" : "Shield break and damage";
            break;
        }
        case GameContent::sandDevil:
            if (std::any_of(team.begin(), team.end(),
                            [](const Champion& c) { return c.hasTrait(SynergyTrait::selfSavingReviver); }))
                return "Revive cycle";
            if (teamHas(team, EffectKind::sleep)) return "Sleep window";
            break;
        case GameContent::arenaOffense:
        case GameContent::arenaDefense:
            return teamHas(team, EffectKind::turnMeterBoost) ? "Speed opening" : "Protection and recovery";
        case GameContent::hydra:
        case GameContent::dragon:
        case GameContent::iceGolem:
        case GameContent::spider: break;
    }
    return generalStrategy(team, content, difficulty);
}

TeamPlanningAssessment assess(const std::vector<Champion>& team, GameContent content, const EncounterContext& encounter,
                              const std::map<std::string, double>& readinessBonuses, const Profiles* planningProfiles,
                              bool useCapturedPlanningBuilds, DungeonDifficulty dungeonDifficulty) {
    return assess(team, content, encounter, readinessBonuses, planningProfiles, useCapturedPlanningBuilds,
                  dungeonDifficulty, contentScorers());
}

TeamPlanningAssessment assess(const std::vector<Champion>& team, GameContent content, const EncounterContext& encounter,
                              const std::map<std::string, double>& readinessBonuses, const Profiles* planningProfiles,
                              bool useCapturedPlanningBuilds, DungeonDifficulty dungeonDifficulty,
                              const ContentScorers& scorers) {
    // Fresh profiles live here; cached ones are only pointed at.
    std::vector<Profile> fresh;
    fresh.reserve(team.size());
    std::vector<const Profile*> profiles;
    for (const Champion& member : team) {
        if (planningProfiles)
            if (auto found = planningProfiles->find(member.id); found != planningProfiles->end()) {
                profiles.push_back(&found->second);
                continue;
            }
        fresh.push_back(Profile::init(member, useCapturedPlanningBuilds));
        profiles.push_back(&fresh.back());
    }

    TeamPlanningAssessment a;
    a.goal = encounter.goal;

    const double sustain = teamCoverage({EffectKind::heal, EffectKind::leech, EffectKind::revive}, profiles);
    const double protection = teamCoverage({EffectKind::shield, EffectKind::strengthen, EffectKind::allyProtection,
                                            EffectKind::blockDamage, EffectKind::unkillable},
                                           profiles);
    const double mitigation =
        teamCoverage({EffectKind::decreaseAtk, EffectKind::cleanseDebuffs, EffectKind::blockDebuffs}, profiles);
    double weakest = 0;
    if (!profiles.empty()) {
        double lowest = profiles.front()->durability;
        for (const Profile* p : profiles) lowest = std::min(lowest, p->durability);
        weakest = 0.4 * lowest;
    }
    a.survivalFit = std::min(((sustain * 0.3 + weakest) + protection * 0.2) + mitigation * 0.1, 1.0);

    double damage = 0;
    for (const Profile* p : profiles) damage += p->damage;
    a.damageFit = std::min(0.5 * damage, 1.0);

    const auto& unbuilt = encounter.unbuiltIDs;
    a.unbuiltCount = std::count_if(team.begin(), team.end(), [&](const Champion& c) {
        return std::find(unbuilt.begin(), unbuilt.end(), c.id) != unbuilt.end();
    });

    double build = 0;
    for (const Champion& member : team) {
        const auto found = readinessBonuses.find(member.id);
        const double b = found == readinessBonuses.end() ? 0 : std::max(found->second, 0.0);
        build += std::min(b * 0.125, 1.0);
    }
    a.buildFit = build / static_cast<double>(std::max<std::size_t>(team.size(), 1));

    // Context factors and caveats, in the order the user reads them.
    double fit = 1;
    if (encounter.bossSpeed) {
        std::vector<double> samples;
        for (const Profile* p : profiles)
            if (p->stats && p->stats->speed) samples.push_back(std::min(*p->stats->speed / *encounter.bossSpeed, 1.0));
        fit = samples.empty() ? 0.75 : std::max(mean(samples), 0.35);
    }
    if (encounter.accuracyReference) {
        std::vector<double> samples;
        for (const Profile* p : profiles) {
            const auto pairs = p->champion.activeSkillEffects();
            const bool debuffs = std::any_of(pairs.begin(), pairs.end(),
                                             [](const SkillEffectRef& r) { return r.effect->type == EffectType::debuff; });
            if (debuffs && p->stats && p->stats->accuracy)
                samples.push_back(std::min(*p->stats->accuracy / *encounter.accuracyReference, 1.0));
        }
        if (!samples.empty()) fit *= std::max(mean(samples), 0.35);
        a.warnings.emplace_back("Accuracy is compared with the number you entered. It doesn't guarantee that debuffs land.");
    }
    if (content == GameContent::hydra && (encounter.hydraDifficulty || !encounter.heads.empty())) {
        fit *= headFactor(profiles, encounter);
        a.warnings.emplace_back(
            "Head affinities and starting heads are counted. Regrowth, devour timing and turn order against the heads "
            "still need a test run.");
    }
    if (content == GameContent::fireKnight && encounter.shieldHits) {
        double hits = 0;
        for (const Champion& member : team)
            if (auto usage = multiHitUsage(member, 1)) hits += usage->hitsPerTurn;
        const double r = hits / static_cast<double>(*encounter.shieldHits);
        if (r < 0.3)
            fit *= 0.3;
        else if (r < 1)
            fit *= r;
        a.warnings.emplace_back(
            "Shield hits are estimated per rotation. Cooldowns carried in from the waves and the boss's next turn aren't "
            "simulated.");
    }
    if (encounter.stage && !encounter.bossSpeed && !encounter.accuracyReference && !encounter.shieldHits)
        a.warnings.emplace_back(
            "Stage saved. The app doesn't know this stage's exact stats; add the boss Speed, Accuracy or shield hits "
            "you've checked to compare against them.");
    if (std::any_of(profiles.begin(), profiles.end(), [](const Profile* p) { return !p->stats; }))
        a.warnings.emplace_back("Some champions have no synced build, so they're compared by kit alone.");
    if (dungeonDifficulty == DungeonDifficulty::normal && hasDungeonDifficulty(content) && encounter.stage &&
        *encounter.stage >= 21 && *encounter.stage <= 25)
        a.warnings.emplace_back(
            "On these Normal stages, attacks based on enemy MAX HP are capped at 10% of the target's HP. The app can't "
            "tell whether a skill reaches that cap, so don't count on uncapped damage.");
    if (!team.empty() && encounter.fullAuto &&
        std::any_of(team.begin(), team.end(), [&](const Champion& c) { return !encounter.presets.contains(c.id); }))
        a.warnings.emplace_back("Some champions have no Auto presets set, so their skills use fully booked cooldowns.");
    if (encounter.goal == SelectionGoal::fastClear)
        a.warnings.emplace_back("Fast clear favors damage. Wave clears and actual clear time aren't predicted.");
    const bool missingNumbers = std::any_of(team.begin(), team.end(), [](const Champion& c) {
        return std::any_of(c.skills.begin(), c.skills.end(),
                           [](const Skill& s) { return !s.isPassive() && !(s.combat && hasDamageCoefficient(*s.combat)); });
    });
    if (missingNumbers)
        a.warnings.emplace_back(
            "Some skills have no damage numbers in the app's data, so their damage is estimated from stats and kit.");

    a.contextFit = fit;
    a.strategy = strategy(team, content, dungeonDifficulty, scorers);
    a.tradeoffs = {std::string(kPlanningTradeoff)};
    return a;
}

}  // namespace raid::EncounterPlanning
