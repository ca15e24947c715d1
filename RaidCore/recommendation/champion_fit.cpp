// Each owned champion judged on its own: its claim on every need of the rubric, its overall
// fit for the content, what it offers against chosen arena enemies, the needs nobody can
// cover, the synergy partners the pool keeps room for, and rejected lineups.
#include <algorithm>
#include <cmath>

#include "recommendation/evaluation_facts.hpp"
#include "recommendation/multi_hit_usage.hpp"
#include "recommendation/synergy_rules.hpp"

namespace raid {

namespace {

// Enemy buffs and protections. Any of these on an enemy skill aimed at its own side or itself
// marks the opponents as relying on buffs.
constexpr EffectKindSet kOpponentBuffs{
    EffectKind::increaseAtk,    EffectKind::increaseCritRate,   EffectKind::increaseCritDamage, EffectKind::increaseSpeed,
    EffectKind::increaseDef,    EffectKind::increaseAccuracy,   EffectKind::increaseResistance, EffectKind::shield,
    EffectKind::blockDebuffs,   EffectKind::allyProtection,     EffectKind::unkillable,         EffectKind::blockDamage,
    EffectKind::counterattack,  EffectKind::veil,               EffectKind::perfectVeil,        EffectKind::strengthen,
    EffectKind::intercept,
};
// Crowd control that, aimed at our side, marks the opponents as controllers.
constexpr EffectKindSet kOpponentControl{EffectKind::stun, EffectKind::freeze, EffectKind::sleep,
                                         EffectKind::provoke, EffectKind::fear, EffectKind::trueFear};
// Our effects that answer each enemy fact. Buff removal, stealing or blocking answer buffs, and
// revive blocking answers revives.
constexpr EffectKindSet kBuffCounters{EffectKind::removeBuffs, EffectKind::stealBuffs, EffectKind::blockBuffs};
constexpr EffectKindSet kReviveCounters{EffectKind::blockRevive};
// Cleansing, debuff blocking or resistance answer control; these are looked for on allied targets.
constexpr EffectKindSet kControlCounters{EffectKind::cleanseDebuffs, EffectKind::blockDebuffs,
                                         EffectKind::increaseResistance};


// A speed aura counts only when its area is all content or arena.
bool leadsWithSpeedAura(const Champion& c) {
    return c.aura && c.aura->stat == AuraStat::speed &&
           (c.aura->area == AuraArea::all || c.aura->area == AuraArea::arena);
}

using Contribution = RecommendationEngine::Contribution;

// Takes the first active skill that hits all enemies. It qualifies only for an attacker, nuker or
// wave clearer, or when the skill deals enemy max-HP damage. Attackers and nukers score 1.2 and
// others 0.9; a support with a max-HP AoE scores 0.9.
std::optional<Contribution> aoeAttack(const Champion& c) {
    const bool attacker = c.role == Role::attack;
    const bool nuker = std::find(c.tags.begin(), c.tags.end(), ChampionTag::nuker) != c.tags.end();
    const bool waveClear = std::find(c.tags.begin(), c.tags.end(), ChampionTag::waveClear) != c.tags.end();
    for (const Skill* skill : c.activeSkills()) {
        if (skill->target != SkillTarget::enemyAll) continue;
        const bool maxHP = std::any_of(skill->effects.begin(), skill->effects.end(),
                                       [](const SkillEffect& e) { return e.effect == EffectKind::enemyMaxHpDamage; });
        if (!attacker && !nuker && !waveClear && !maxHP) continue;
        const double value = attacker || nuker ? 1.2 : 0.9;
        return Contribution{value, *skill, std::nullopt, false};
    }
    return std::nullopt;
}

// Needs the attack role or a damage tag. The credit is a flat 1.0, tied to the first active skill
// that targets enemies.
std::optional<Contribution> damageRole(const Champion& c) {
    if (c.role != Role::attack && !c.hasDamageTag()) return std::nullopt;
    for (const Skill* skill : c.activeSkills())
        if (isEnemyTarget(skill->target)) return Contribution{1.0, *skill, std::nullopt, false};
    return std::nullopt;
}

// The negated test also rejects NaN. The credited value is the Hydra damage itself, tied to the
// first non-passive enemy-targeted skill.
std::optional<Contribution> bossDamage(const HydraTeamScoring::Profile& profile) {
    const double d = profile.damage;
    if (!(d > 0.5)) return std::nullopt;
    for (const Skill& skill : profile.skills)
        if (isEnemyTarget(skill.target) && !skill.isPassive()) return Contribution{d, skill, std::nullopt, false};
    return std::nullopt;
}

// Keeps the highest-valued heal or revive. An active effect is worth its chance (default 1) times
// its use frequency, and a passive heal is worth its chance times 0.5, or 0.5 without a chance.
// Either is multiplied by 1.2 when it covers all allies, so a passive all-ally heal at 0.6 chance
// gives 0.36.
std::optional<Contribution> alliedSustain(const Champion& c) {
    std::optional<Contribution> best;
    auto offer = [&best](double value, const Skill& skill, EffectKind kind, bool passive) {
        // The strict comparison keeps the earlier offer on a tie.
        if (!best || value > best->value) best = Contribution{value, skill, kind, passive};
    };
    for (const SkillEffectRef& pair : c.allyHealAndReviveEffects()) {
        std::optional<std::size_t> position;
        // The index of the first skill equal to the effect's skill feeds skillUseFrequency; it
        // stays empty if no skill matches.
        for (std::size_t i = 0; i < c.skills.size(); ++i)
            if (c.skills[i] == *pair.skill) {
                position = i;
                break;
            }
        double value = pair.effect->chance.value_or(1.0) *
                       RecommendationEngine::skillUseFrequency(*pair.skill, *pair.effect, position);
        if (pair.target() == SkillTarget::allyAll) value *= 1.2;
        offer(value, *pair.skill, pair.effect->effect, false);
    }
    for (const SkillEffectRef& pair : c.passiveAllyHeals()) {
        double value = pair.effect->chance ? *pair.effect->chance * 0.5 : 0.5;
        if (pair.target() == SkillTarget::allyAll) value *= 1.2;
        offer(value, *pair.skill, pair.effect->effect, true);
    }
    return best;
}

}  // namespace

namespace detail {

// Alternate-form skills and effects whose explicit chance is not above zero are ignored.
EnemyFacts enemyFacts(const std::vector<Champion>& opponents) {
    EnemyFacts f;
    for (const Champion& enemy : opponents) {
        // A speed aura alone is enough to set the speed fact.
        if (leadsWithSpeedAura(enemy)) f.speed = true;
        for (const Skill& skill : enemy.skills) {
            if (skill.alternateForm == true) continue;
            const bool active = skill.isUsableActive();
            for (const SkillEffect& e : skill.effects) {
                if (e.chance && !(*e.chance > 0)) continue;
                const SkillTarget target = effectiveTarget(skill, e);
                if (kOpponentBuffs.contains(e.effect) &&
                    (isAllyTarget(target) || target == SkillTarget::selfOnly))
                    f.buffs = true;
                // A revive counts unless it sits on a passive triggered by an enemy revive
                // attempt.
                if (e.effect == EffectKind::revive && skill.passiveTrigger != PassiveTrigger::enemyReviveAttempt)
                    f.revive = true;
                if (kOpponentControl.contains(e.effect) && isEnemyTarget(target)) f.control = true;
                // Speed also comes from turn meter boosts or speed buffs, but only on usable
                // active skills.
                if (active && (e.effect == EffectKind::turnMeterBoost || e.effect == EffectKind::increaseSpeed))
                    f.speed = true;
            }
        }
    }
    return f;
}

// No contribution gives an empty claim. The fourth field records whether the skill triggers on
// enemy revive attempts.
NeedClaim claimOf(const std::optional<Contribution>& c) {
    if (!c) return {};
    return NeedClaim{true, c->value, c->isPassive, c->skill.passiveTrigger == PassiveTrigger::enemyReviveAttempt,
                     c->effect, c->skill.name};
}

CounterClaims counterClaims(const Champion& champion) {
    using Mode = RecommendationEngine::TargetMode;
    // The control counter is looked for in allied mode, because cleansing and resistance protect
    // our own side.
    return CounterClaims{claimOf(RecommendationEngine::effectContribution(champion, kBuffCounters, Mode::enemy)),
                         claimOf(RecommendationEngine::effectContribution(champion, kReviveCounters, Mode::enemy)),
                         claimOf(RecommendationEngine::effectContribution(champion, kControlCounters, Mode::allied)),
                         leadsWithSpeedAura(champion)};
}

// A coverage reason and a weighted bonus are added only where the enemies show the fact and the
// champion holds the counter: weight 8 for buffs, 9 for revives, 6 for control. For example, a
// buff claim of 1.0 and a revive claim of 0.5 against a buffing, reviving team gives 8 + 4.5 =
// 12.5.
double addCounterReasons(const CounterClaims& claims, const EnemyFacts& enemy, ArenaStrategy strategy,
                         const std::string& championName, std::vector<Reason>& reasons) {
    double bonus = 0;
    auto counter = [&](bool fact, const NeedClaim& claim, const char* label, double weight) {
        if (!fact || !claim.present) return;
        reasons.push_back(Reason{Reason::Kind::coverage, label, championName, claim.skillName, claim.effect});
        bonus += claim.value * weight;
    };
    counter(enemy.buffs, claims.buffs, "opponent_buff_counter", 8);
    counter(enemy.revive, claims.revive, "opponent_revive_counter", 9);
    counter(enemy.control, claims.control, "opponent_control_counter", 6);
    // The speed contest gives a flat 6, and only under the speed strategy.
    if (enemy.speed && strategy == ArenaStrategy::speed && claims.speedLead) {
        reasons.push_back(Reason{Reason::Kind::coverage, "opponent_speed_contest", championName, "Speed aura", std::nullopt});
        bonus += 6;
    }
    return bonus;
}

std::optional<Contribution> contributionUsing(const RecommendationEngine& engine, const Champion& champion,
                                              const Need& need, const HydraTeamScoring::Profile* hydraProfile) {
    using Kind = Need::Requirement::Kind;
    using Mode = RecommendationEngine::TargetMode;
    const Need::Requirement& r = need.requirement;
    // The four effect kinds differ only in the target mode passed to effectContribution.
    switch (r.kind) {
        case Kind::anyEffect: return RecommendationEngine::effectContribution(champion, r.kindSet, Mode::any);
        case Kind::alliedEffect: return RecommendationEngine::effectContribution(champion, r.kindSet, Mode::allied);
        case Kind::enemyEffect: return RecommendationEngine::effectContribution(champion, r.kindSet, Mode::enemy);
        case Kind::enemyAreaEffect:
            return RecommendationEngine::effectContribution(champion, r.kindSet, Mode::enemyArea);
        case Kind::multiHit: {
            const auto usage = multiHitUsage(champion, r.minimumHits);
            if (!usage) return std::nullopt;
            // Hits per turn over the minimum, capped at 1.5: 5 hits against a minimum of 4 gives
            // 1.25, and 8 against 4 gives 1.5.
            const double value = std::min(usage->hitsPerTurn / static_cast<double>(r.minimumHits), 1.5);
            return Contribution{value, *usage->skill, std::nullopt, false};
        }
        case Kind::aoeAttack: return aoeAttack(champion);
        case Kind::damageRole: return damageRole(champion);
        case Kind::bossDamage: {
            // A profile the caller already has is used as it is; otherwise one is built from the
            // scorers, honouring the captured Hydra builds setting.
            if (hydraProfile) return bossDamage(*hydraProfile);
            const auto profile = engine.scorers->hydraProfile(champion, engine.useCapturedHydraBuilds);
            return bossDamage(*profile);
        }
        case Kind::alliedSustain: return alliedSustain(champion);
    }
    // Reached only for a kind that the switch does not list.
    return std::nullopt;
}

}  // namespace detail

std::optional<RecommendationEngine::Contribution> RecommendationEngine::contribution(const Champion& champion,
                                                                                     const Need& need) const {
    // No Hydra profile is passed, so a boss-damage need builds one.
    return detail::contributionUsing(*this, champion, need, nullptr);
}

// Keeps copies of the champions with any contribution to the need, in input order.
std::vector<Champion> RecommendationEngine::needProviders(const std::vector<Champion>& champions,
                                                          const Need& need) const {
    std::vector<Champion> providers;
    for (const Champion& c : champions)
        if (contribution(c, need)) providers.push_back(c);
    return providers;
}

// Returns the team members that contribute to the need, ordered by value from high to low, with
// ties broken by ascending id.
std::vector<std::pair<Champion, RecommendationEngine::Contribution>> RecommendationEngine::needContributors(
    const std::vector<Champion>& team, const Need& need, std::size_t needIndex, const EvaluationContext* context) const {
    std::vector<std::pair<Champion, Contribution>> contributors;
    for (const Champion& member : team) {
        std::optional<Contribution> claim;
        const std::vector<std::optional<Contribution>>* cached = nullptr;
        // A cached row is used only when it is long enough to hold needIndex. A cached empty entry
        // then counts as no contribution, without recomputing it.
        if (context)
            if (auto it = context->contributionsByChampion.find(member.id);
                it != context->contributionsByChampion.end() && needIndex < it->second.size())
                cached = &it->second;
        claim = cached ? (*cached)[needIndex] : contribution(member, need);
        if (claim) contributors.emplace_back(member, std::move(*claim));
    }
    std::stable_sort(contributors.begin(), contributors.end(), [](const auto& a, const auto& b) {
        if (a.second.value != b.second.value) return a.second.value > b.second.value;
        return a.first.id < b.first.id;
    });
    return contributors;
}

// For each slot-claiming need, the top maxContributors contributors are credited, with a negative
// limit treated as zero. The result is the union of their ids over all needs.
ChampionIDSet RecommendationEngine::slotClaimers(const std::vector<Champion>& team, const Rubric& rubric,
                                                 const EvaluationContext* context) const {
    ChampionIDSet claimers;
    for (std::size_t n = 0; n < rubric.needs.size(); ++n) {
        const Need& need = rubric.needs[n];
        if (!need.claimsSlot) continue;
        const auto contributors = needContributors(team, need, n, context);
        const std::size_t credited =
            std::min(contributors.size(), static_cast<std::size_t>(std::max<std::int64_t>(need.maxContributors, 0)));
        for (std::size_t i = 0; i < credited; ++i) claimers.insert(contributors[i].first.id);
    }
    return claimers;
}

// Adds up each need's contribution times its weight, any aura score, and the tag weight once. The
// boss-affinity bonus or penalty and every matching liability penalty are then applied.
double RecommendationEngine::rubricFit(const Champion& champion, const Rubric& rubric) const {
    double total = 0;
    for (const Need& need : rubric.needs)
        if (auto c = contribution(champion, need)) total += c->value * need.weight;
    if (champion.aura)
        if (auto s = auraScore(champion.aura->stat, champion.aura->area, rubric, champion.aura->amount)) total += *s;
    for (ChampionTag tag : champion.tags)
        if (std::find(rubric.bonusTags.begin(), rubric.bonusTags.end(), tag) != rubric.bonusTags.end()) {
            // The break makes several matching tags add the weight only once.
            total += rubric.tagWeight;
            break;
        }
    if (rubric.bossAffinity) {
        // A champion that beats the boss's affinity gains, one the boss beats loses, and a neutral
        // one is left unchanged.
        if (beatsAffinity(champion.affinity, *rubric.bossAffinity))
            total += rubric.affinityWeight;
        else if (beatsAffinity(*rubric.bossAffinity, champion.affinity))
            total -= weakAffinityPenalty;
    }
    for (const Liability& liability : rubric.liabilities)
        if (liabilityMatch(liability.trigger.kindSet,
                           liability.trigger.kind == Liability::Trigger::Kind::multiHitDefaultSkill, champion,
                           liability.trigger.minimumHits))
            total -= liability.penalty;
    return total;
}

std::pair<std::vector<Reason>, double> RecommendationEngine::opponentCounters(
    const Champion& champion, const std::vector<Champion>& opponents) const {
    std::vector<Reason> reasons;
    // With no opponents there are no reasons and no bonus.
    if (opponents.empty()) return {reasons, 0.0};
    const double bonus = detail::addCounterReasons(detail::counterClaims(champion), detail::enemyFacts(opponents),
                                                   arenaStrategy, champion.name, reasons);
    return {reasons, bonus};
}

double RecommendationEngine::fit(const Champion& champion, const Rubric& rubric, const ChampionIDSet& preferredIDs,
                                 const std::vector<Champion>& opponents,
                                 const InvestmentBonuses& investmentBonuses) const {
    double value;
    // For Hydra, the profile-based score replaces the rubric. For Clan Boss with captured builds
    // on, damage potential is added when it is available.
    if (rubric.content == GameContent::hydra) {
        value = scorers->hydraFitScore(*scorers->hydraProfile(champion, useCapturedHydraBuilds));
    } else {
        value = rubricFit(champion, rubric);
        if (rubric.content == GameContent::clanBoss && useCapturedClanBossBuilds)
            if (auto potential = scorers->damagePotential(champion, clanBossDifficulty)) value += *potential;
    }
    // The preferred, counter and investment bonuses apply to every content.
    if (preferredIDs.count(champion.id)) value += preferredBonus;
    value += opponentCounters(champion, opponents).second;
    if (auto it = investmentBonuses.find(champion.id); it != investmentBonuses.end()) value += it->second;
    return value;
}

std::vector<Reason> RecommendationEngine::missingNeedAdvice(const std::vector<Champion>& roster,
                                                            const Rubric& rubric) const {
    std::vector<Reason> advice;
    // Survival plans are built at most once per call, and only when a sustain or decrease_atk need
    // on Clan Boss asks for them.
    std::optional<std::vector<ClanBossSurvival::Plan>> plans;   // made once, when a need asks
    auto rosterPlans = [&]() -> const std::vector<ClanBossSurvival::Plan>& {
        if (!plans) plans = scorers->survivalPlans(roster);
        return *plans;
    };
    for (const Need& need : rubric.needs) {
        // Only critical needs produce advice.
        if (!need.critical) continue;
        bool covered = false;
        if (need.label == "sleep_the_devil") {
            covered = sandDevilLoopChampion(roster) != nullptr;
        } else if (need.label == "sustain" && rubric.content == GameContent::clanBoss) {
            // Any survival plan at all counts as sustain.
            covered = !rosterPlans().empty();
        } else if (need.label == "decrease_atk" && rubric.content == GameContent::clanBoss) {
            const auto& found = rosterPlans();
            // Decrease ATK counts as covered only by a protected rotation plan.
            covered = std::any_of(found.begin(), found.end(), [](const ClanBossSurvival::Plan& p) {
                return p.kind == ClanBossSurvival::Plan::Kind::protectedRotation;
            });
        }
        // When a special check fails, the general check still runs: any roster champion that
        // contributes covers the need.
        if (!covered)
            covered = std::any_of(roster.begin(), roster.end(),
                                  [&](const Champion& c) { return contribution(c, need).has_value(); });
        if (!covered)
            advice.push_back(Reason{Reason::Kind::rosterAdvice, "roster_missing_" + need.label, std::nullopt,
                                    std::nullopt, std::nullopt});
    }
    return advice;
}

// For each rule that applies to the content, the anchor is the first champion in fit order that
// satisfies it. Supports are the other ids that satisfy the support side. With enough supports,
// the anchor and the first required supports are marked. The result keeps fit order and lists each
// index once; for example, needing 2 with supports at 3, 5 and 7 marks 3 and 5.
std::vector<Champion> RecommendationEngine::synergyPartners(const std::vector<Champion>& rosterInFitOrder,
                                                            GameContent content) const {
    std::vector<bool> chosen(rosterInFitOrder.size(), false);
    for (const SynergyRule& rule : SynergyRules::rules()) {
        if (!rule.appliesTo(content)) continue;
        std::size_t anchor = rosterInFitOrder.size();
        for (std::size_t i = 0; i < rosterInFitOrder.size(); ++i)
            if (rule.anchor.isSatisfied(rosterInFitOrder[i], content, dungeonDifficulty)) {
                anchor = i;
                break;
            }
        if (anchor == rosterInFitOrder.size()) continue;
        std::vector<std::size_t> supports;
        for (std::size_t i = 0; i < rosterInFitOrder.size(); ++i)
            if (rosterInFitOrder[i].id != rosterInFitOrder[anchor].id &&
                rule.support.isSatisfied(rosterInFitOrder[i], content, dungeonDifficulty))
                supports.push_back(i);
        const auto needed = static_cast<std::size_t>(std::max<std::int64_t>(rule.support.requiredSupporters(), 0));
        if (supports.size() < needed) continue;
        chosen[anchor] = true;
        for (std::size_t s = 0; s < needed; ++s) chosen[supports[s]] = true;
    }
    std::vector<Champion> partners;
    for (std::size_t i = 0; i < rosterInFitOrder.size(); ++i)
        if (chosen[i]) partners.push_back(rosterInFitOrder[i]);
    return partners;
}

// Adds champions in list order until the pool reaches the limit, skipping ids already pooled.
// pooledIDs is shared across calls, so later lists cannot add duplicates, and a limit at or below
// the pool size adds nothing.
void RecommendationEngine::addToPool(const std::vector<Champion>& list, std::vector<Champion>& pool, std::int64_t limit,
                                     ChampionIDSet& pooledIDs) {
    for (const Champion& c : list) {
        if (static_cast<std::int64_t>(pool.size()) >= limit) return;
        if (!pooledIDs.insert(c.id).second) continue;
        pool.push_back(c);
    }
}

// Lineups are compared as id sets, so member order does not matter.
bool RecommendationEngine::isRejected(const std::vector<Champion>& team) const {
    if (rejectedLineups.empty()) return false;
    ChampionIDSet ids;
    for (const Champion& c : team) ids.insert(c.id);
    return rejectedLineups.count(ids) > 0;
}

// Returns 2 when a rejected lineup of the team's size holds every id, 1 when one holds all ids but
// one, and 0 otherwise. For example, a 5-member team sharing 4 ids with a rejected lineup of five
// gives 1.
int RecommendationEngine::rejectionCloseness(const std::vector<Champion>& team) const {
    if (rejectedLineups.empty()) return 0;
    ChampionIDSet ids;
    for (const Champion& c : team) ids.insert(c.id);
    int closeness = 0;
    for (const ChampionIDSet& rejected : rejectedLineups) {
        if (rejected.size() != team.size()) continue;
        std::size_t shared = 0;
        for (const std::string& id : ids) shared += rejected.count(id);
        // 2 is the highest closeness, so the search stops at once.
        if (shared == ids.size()) return 2;
        if (shared + 1 == ids.size()) closeness = 1;
    }
    return closeness;
}

}  // namespace raid

