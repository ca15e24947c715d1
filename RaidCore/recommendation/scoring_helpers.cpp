// The per-champion building blocks of every team score: effect contributions with their
// potency and use-frequency factors, auras, liabilities, revivers, affinity advantage, and
// the Clan Boss playout bonus.
#include <algorithm>
#include <array>
#include <cctype>

#include "recommendation/recommendation_engine.hpp"
#include "teams/effect_potency.hpp"

namespace raid {

namespace {

// By AuraStat: hp, atk, def, speed, critRate, accuracy, resistance.
constexpr std::array<double, kAuraStatRaw.size()> kAuraReference{50, 35, 35, 30, 30, 50, 80};
// Display words indexed by AuraStat, in the same order as kAuraReference; auraLabel uses them.
constexpr std::array<std::string_view, kAuraStatRaw.size()> kAuraWord{"HP",     "ATK",      "DEF",       "Speed",
                                                                      "C.RATE", "Accuracy", "Resistance"};

// Kinds a passive skill never supplies.
constexpr EffectKindSet kNeverPassive{EffectKind::turnMeterBoost, EffectKind::increaseSpeed, EffectKind::extraTurn};

// Both all-enemy and all-ally targets count as area targets and earn the 1.2 factor in
// effectContribution.
bool isAreaTarget(SkillTarget t) { return t == SkillTarget::enemyAll || t == SkillTarget::allyAll; }

// enemyArea accepts only enemyAll; allied and enemy delegate to the target predicates. The return
// after the switch covers values outside the enumerators.
bool targetFits(RecommendationEngine::TargetMode mode, SkillTarget target) {
    switch (mode) {
        case RecommendationEngine::TargetMode::any: return true;
        case RecommendationEngine::TargetMode::allied: return isAllyTarget(target);
        case RecommendationEngine::TargetMode::enemy: return isEnemyTarget(target);
        case RecommendationEngine::TargetMode::enemyArea: return target == SkillTarget::enemyAll;
    }
    return false;
}


}  // namespace

// Estimates how much of the time an effect is up, capped at 1. With an opportunity, the result is
// opportunity times duration: 0.2 with a 3-turn duration gives 0.6. A stated duration of 0 is kept
// in that branch and yields 0. Otherwise the result is duration over cooldown, where an absent or
// zero duration counts as 3: duration 2 with cooldown 4 gives 0.5. The first skill with no
// cooldown divides by 1, and a later skill with no cooldown returns 1 directly.
double RecommendationEngine::skillUseFrequency(const Skill& skill, const SkillEffect& effect,
                                               std::optional<std::size_t> position) {
    if (skill.execution && skill.execution->opportunity) {
        const double duration = effect.duration ? static_cast<double>(*effect.duration) : 3.0;
        return std::min(*skill.execution->opportunity * duration, 1.0);
    }
    const double d = effect.duration && *effect.duration > 0 ? static_cast<double>(*effect.duration) : 3.0;
    double c;
    if (skill.cooldown && *skill.cooldown > 0)
        c = static_cast<double>(*skill.cooldown);
    else if (position == std::size_t{0})
        c = 1;
    else
        return 1;
    return std::min(d / c, 1.0);
}

// Picks the champion's single best source of any listed kind whose target fits the mode. Skills
// that are alternate forms, change forms, are transformations, have no effects, are disabled or
// have no positive opportunity are skipped. Each effect scores chance times potency times use
// frequency, then 1.2 for area, 1.2 for two or more stacks and 0.5 for a passive not triggered at
// its owner's turn start. For example, chance 0.75, potency 1 and frequency 0.5 give 0.375, and
// 0.45 on all enemies.
std::optional<RecommendationEngine::Contribution> RecommendationEngine::effectContribution(const Champion& champion,
                                                                                           EffectKindSet kinds,
                                                                                           TargetMode mode) {
    const Skill* bestSkill = nullptr;
    const SkillEffect* bestEffect = nullptr;
    double bestValue = 0;
    for (std::size_t position = 0; position < champion.skills.size(); ++position) {
        const Skill& skill = champion.skills[position];
        if (skill.alternateForm == true || skill.changesForm == true || skill.kind == SkillKind::transformation ||
            skill.effects.empty())
            continue;
        // A NaN opportunity is treated like 0, as the active-skill view treats it.
        if (skill.execution &&
            (skill.execution->disabled || (skill.execution->opportunity && !(*skill.execution->opportunity > 0))))
            continue;
        const bool passive = skill.isPassive();
        for (const SkillEffect& effect : skill.effects) {
            if (!kinds.contains(effect.effect)) continue;
            // Passive sources of the turn-meter and speed kinds listed above are ignored even when
            // the kind was asked for.
            if (passive && kNeverPassive.contains(effect.effect)) continue;
            const SkillTarget target = effectiveTarget(skill, effect);
            if (!targetFits(mode, target)) continue;
            const double chance = effect.chance.value_or(1.0);
            // Also drops NaN and negative chances, not only zero.
            if (!(chance > 0)) continue;
            double value = chance * effectPotencyFactor(effect.effect, effect.amount) *
                           skillUseFrequency(skill, effect, position);
            if (isAreaTarget(target)) value *= 1.2;
            if (effect.stacks && *effect.stacks >= 2) value *= 1.2;
            if (passive && skill.passiveTrigger != PassiveTrigger::ownerTurnStart) value *= 0.5;
            // The first candidate is always taken, even at value 0, so a zero contribution is
            // returned instead of nullopt. Later ties do not replace it.
            if (!bestEffect || value > bestValue) {
                bestSkill = &skill;
                bestEffect = &effect;
                bestValue = value;
            }
        }
    }
    if (!bestEffect) return std::nullopt;
    return Contribution{bestValue, *bestSkill, bestEffect->effect, bestSkill->isPassive()};
}

// Gives nullopt when the rubric's areas exclude this area or the stat has no weight. Otherwise it
// scales the weight by potencyRatio of the amount against the stat's reference, for example 30 for
// speed.
std::optional<double> RecommendationEngine::auraScore(AuraStat stat, AuraArea area, const Rubric& rubric,
                                                      double amount) {
    if (std::find(rubric.auraAreas.begin(), rubric.auraAreas.end(), area) == rubric.auraAreas.end())
        return std::nullopt;
    const std::optional<double> weight = rubric.auraStatWeight(stat);
    if (!weight) return std::nullopt;
    const double reference = kAuraReference[static_cast<std::size_t>(stat)];
    if (!(reference > 0)) return *weight;
    return *weight * potencyRatio(amount, reference);
}

// An aura limited by affinity, faction or rarity scores in proportion to the non-leader members it
// reaches: 3 of 4 gives three quarters of the base. Members are matched to the leader by id, and
// when none match the result is nullopt rather than 0.
std::optional<double> RecommendationEngine::teamAuraScore(const Aura& aura, const Champion& leader,
                                                          const std::vector<Champion>& team, const Rubric& rubric) {
    const std::optional<double> base = auraScore(aura.stat, aura.area, rubric, aura.amount);
    if (!base) return std::nullopt;
    if (!aura.affinity && !aura.faction && !aura.rarity) return base;
    std::size_t others = 0, matches = 0;
    for (const Champion& member : team) {
        if (member.id == leader.id) continue;
        ++others;
        if (aura.appliesTo(member)) ++matches;
    }
    if (matches == 0) return std::nullopt;
    return *base * static_cast<double>(matches) / static_cast<double>(std::max<std::size_t>(others, 1));
}

// Produces "Speed aura", or with a rarity appends the raw rarity in brackets followed by "allies",
// with its first letter capitalised.
std::string RecommendationEngine::auraLabel(AuraStat stat, std::optional<Rarity> rarity) {
    std::string label(kAuraWord[static_cast<std::size_t>(stat)]);
    if (!rarity) return label + " aura";
    std::string raw(rawValue(*rarity));
    // Raw values are lower-case ASCII, so no locale enters the capital.
    if (!raw.empty() && raw[0] >= 'a' && raw[0] <= 'z') raw[0] = static_cast<char>(raw[0] - 'a' + 'A');
    return label + " aura (" + raw + " allies)";
}

// With multiHit, only the first skill is checked: it must be active, aim at enemies and have at
// least minimumHits hits, and no effect is reported. Otherwise the first active-skill effect whose
// kind is in the set matches. The first match is returned, not the strongest.
std::optional<RecommendationEngine::LiabilityMatch> RecommendationEngine::liabilityMatch(EffectKindSet kinds,
                                                                                         bool multiHit,
                                                                                         const Champion& champion,
                                                                                         std::int64_t minimumHits) {
    if (multiHit) {
        if (champion.skills.empty()) return std::nullopt;
        const Skill& first = champion.skills.front();
        if (!first.isPassive() && isEnemyTarget(first.target) && first.hits && *first.hits >= minimumHits)
            return LiabilityMatch{&first, std::nullopt};
        return std::nullopt;
    }
    for (const SkillEffectRef& pair : champion.activeSkillEffects())
        if (kinds.contains(pair.effect->effect)) return LiabilityMatch{pair.skill, pair.effect->effect};
    return std::nullopt;
}

// True if any skill that is not an alternate form carries a revive with no stated chance or a
// positive one. Passive skills count, except those triggered by an enemy revive attempt.
bool RecommendationEngine::hasReviver(const std::vector<Champion>& champions) {
    for (const Champion& c : champions)
        for (const Skill& skill : c.skills) {
            if (skill.alternateForm == true || skill.passiveTrigger == PassiveTrigger::enemyReviveAttempt) continue;
            for (const SkillEffect& e : skill.effects)
                if (e.effect == EffectKind::revive && (!e.chance || *e.chance > 0)) return true;
        }
    return false;
}

// Keeps, as copies, the champions whose affinity beats the boss's.
std::vector<Champion> RecommendationEngine::strongAgainstBoss(const std::vector<Champion>& champions, Affinity boss) {
    std::vector<Champion> strong;
    for (const Champion& c : champions)
        if (beatsAffinity(c.affinity, boss)) strong.push_back(c);
    return strong;
}

// The mirror of strongAgainstBoss: champions the boss's affinity beats. A champion can fall in
// neither list.
std::vector<Champion> RecommendationEngine::weakAgainstBoss(const std::vector<Champion>& champions, Affinity boss) {
    std::vector<Champion> weak;
    for (const Champion& c : champions)
        if (beatsAffinity(boss, c.affinity)) weak.push_back(c);
    return weak;
}

// Adds a damage-over-time bonus to clan boss evaluations that have no clan boss assessment;
// anything else comes back unchanged. The bonus is share times min(min(t, 1000)/50 + max(t - 1000,
// 0)/100, 35). For t = 1200 and share 0.5, that is 0.5 times 22, so 11. The cap of 35 is reached
// at t = 2500.
RecommendationEngine::TeamEvaluation RecommendationEngine::applyPlayout(TeamEvaluation evaluation,
                                                                        const std::vector<Champion>& team,
                                                                        GameContent content) const {
    if (content != GameContent::clanBoss || evaluation.clanBossAssessment) return evaluation;
    std::vector<Champion> sorted = team;
    // Sorting by id makes the playout independent of the team's input order. The stable sort keeps
    // duplicate ids in their given order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Champion& a, const Champion& b) { return a.id < b.id; });
    static const ClanBossPlayout::Assumptions assumptions{};   // the defaults are the engine's numbers
    const ClanBossPlayout::Report report = scorers->playOut(sorted, assumptions);
    const double t = report.dotTotalPercent;
    const double bonus =
        report.modeledDotSourceShare * std::min(std::min(t, 1000.0) / 50 + std::max(t - 1000, 0.0) / 100, 35.0);
    // The bonus builds on the recorded raw score when there is one, so a planning-weighted score
    // is not weighted twice.
    const double raw = evaluation.rawScore.value_or(evaluation.score) + bonus;
    evaluation.rawScore = raw;
    // Reapplies the planning weighting to the new raw score; without a planning assessment the
    // score is the raw score.
    evaluation.score = evaluation.planningAssessment ? evaluation.planningAssessment->weightedScore(raw) : raw;
    evaluation.clanBossAssessment.reset();
    evaluation.hydraAssessment.reset();
    return evaluation;
}

}  // namespace raid
