#include "recommendation/synergy_rules.hpp"

#include <algorithm>
#include <bit>

namespace raid {

namespace {

using E = EffectKind;
using C = SynergyRule::Condition;
using G = GameContent;

std::vector<SynergyRule> makeRules() {
    std::vector<SynergyRule> rules{
        {"poison_detonation", C::traitOf(SynergyTrait::poisonActivator), C::effect({E::poison}, 2), 12,
         std::vector<G>{G::clanBoss, G::dragon, G::iceGolem}},
        {"shield_payoff", C::traitOf(SynergyTrait::shieldScaler), C::alliedEffect({E::shield}, 1), 10, std::nullopt},
        {"debuff_payoff", C::traitOf(SynergyTrait::debuffScaler), C::debuffBreadth(3), 10, std::nullopt},
        {"debuff_extension", C::traitOf(SynergyTrait::debuffExtender), C::debuffBreadth(3), 8, std::vector<G>{G::clanBoss}},
        {"debuff_spread", C::traitOf(SynergyTrait::debuffSpreader), C::debuffBreadth(2), 8,
         std::vector<G>{G::dragon, G::iceGolem, G::spider, G::arenaOffense}},
        {"counter_provoke", C::alliedEffect({E::counterattack}, 1), C::effect({E::provoke}, 1), 8,
         std::vector<G>{G::arenaDefense}},
        {"burn_activation", C::effect({E::activateHpBurn}, 1), C::effect({E::hpBurn}, 1), 10, std::vector<G>{G::spider}},
        {"sleep_debuff_stack", C::effect({E::sleep}, 1), C::debuffBreadth(3), 8, std::vector<G>{G::sandDevil}},
        {"tm_drain_stack", C::effect({E::turnMeterReduction}, 1), C::effect({E::turnMeterReduction}, 2), 8,
         std::vector<G>{G::spider, G::fireKnight}},
    };
    return rules;
}

// What one champion brings, as far as the conditions ask.
struct EffectReach {
    EffectKindSet onEnemies;    // kinds that work on the content's enemies
    bool debuffOnEnemies = false;
    EffectKindSet onAllies;     // kinds aimed at allySingle or allyAll
};

EffectReach reach(const Champion& champion, EffectKindSet ignored) {
    EffectReach r;
    for (const Skill& skill : champion.skills) {
        const bool alternate = skill.alternateForm.value_or(false);
        for (const SkillEffect& effect : skill.effects) {
            const SkillTarget target = effectiveTarget(skill, effect);
            if (isAllyTarget(target)) r.onAllies.insert(effect.effect);
            // NaN chances count as "not above 0".
            const bool mayLand = !effect.chance || *effect.chance > 0;
            if (!alternate && mayLand && isEnemyTarget(target) && !ignored.contains(effect.effect)) {
                r.onEnemies.insert(effect.effect);
                if (effect.type == EffectType::debuff) r.debuffOnEnemies = true;
            }
        }
    }
    return r;
}

bool satisfies(const C& condition, const Champion& champion, const EffectReach& r) {
    switch (condition.kind) {
    case C::Kind::trait: return champion.hasTrait(condition.trait);
    case C::Kind::effect: return r.onEnemies.intersects(condition.kindSet);
    case C::Kind::alliedEffect: return r.onAllies.intersects(condition.kindSet);
    case C::Kind::debuffBreadth: return r.debuffOnEnemies;
    }
    return false;
}

std::vector<const Champion*> byID(std::span<const Champion* const> members) {
    std::vector<const Champion*> sorted(members.begin(), members.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const Champion* a, const Champion* b) { return a->id < b->id; });
    return sorted;
}

}  // namespace

bool SynergyRule::Condition::isSatisfied(const Champion& champion, GameContent content,
                                         DungeonDifficulty difficulty) const {
    if (kind == Kind::trait) return champion.hasTrait(trait);
    return satisfies(*this, champion, reach(champion, SynergyRules::ignoredEffects(content, difficulty)));
}

bool SynergyRule::appliesTo(GameContent content) const {
    return !contents || std::find(contents->begin(), contents->end(), content) != contents->end();
}

namespace SynergyRules {

const std::vector<SynergyRule>& rules() {
    static const std::vector<SynergyRule> table = makeRules();
    return table;
}

EffectKindSet ignoredEffects(GameContent content, DungeonDifficulty difficulty) {
    const bool hard = difficulty == DungeonDifficulty::hard;
    switch (content) {
    case G::clanBoss:
        return {E::stun, E::freeze, E::sleep, E::provoke, E::fear, E::trueFear, E::decreaseSpeed, E::blockCooldownSkills,
                E::turnMeterReduction};
    case G::hydra: return {E::stun, E::freeze, E::sleep, E::fear, E::trueFear, E::turnMeterReduction};
    case G::dragon:
        return {E::stun, E::freeze, E::sleep, E::provoke, E::fear, E::trueFear, E::decreaseSpeed, E::turnMeterReduction};
    case G::iceGolem: return hard ? EffectKindSet{E::poison, E::poisonSensitivity} : EffectKindSet{};
    case G::spider: return hard ? EffectKindSet{E::turnMeterReduction, E::decreaseSpeed, E::freeze} : EffectKindSet{};
    case G::fireKnight: return hard ? EffectKindSet{E::turnMeterReduction} : EffectKindSet{};
    case G::sandDevil:
    case G::arenaOffense:
    case G::arenaDefense: return {};
    }
    return {};
}

const Champion* anchor(const SynergyRule::Condition& condition, std::span<const Champion* const> members,
                       GameContent content, DungeonDifficulty difficulty) {
    for (const Champion* member : byID(members))
        if (condition.isSatisfied(*member, content, difficulty)) return member;
    return nullptr;
}

std::vector<const Champion*> supporters(const SynergyRule::Condition& condition,
                                        std::span<const Champion* const> members, std::string_view excludedID,
                                        GameContent content, DungeonDifficulty difficulty) {
    std::vector<const Champion*> result;
    for (const Champion* member : byID(members))
        if (member->id != excludedID && condition.isSatisfied(*member, content, difficulty)) result.push_back(member);
    return result;
}

std::optional<Fulfilment> test(const SynergyRule& rule, std::span<const Champion* const> members, GameContent content,
                               DungeonDifficulty difficulty) {
    if (!rule.appliesTo(content)) return std::nullopt;
    const Champion* found = anchor(rule.anchor, members, content, difficulty);
    if (!found) return std::nullopt;
    auto support = supporters(rule.support, members, found->id, content, difficulty);
    if (static_cast<std::int64_t>(support.size()) < rule.support.requiredSupporters()) return std::nullopt;
    return Fulfilment{found, std::move(support)};
}

SynergyMarks marks(const Champion& champion, GameContent content, DungeonDifficulty difficulty) {
    const EffectReach r = reach(champion, ignoredEffects(content, difficulty));
    const auto& table = rules();
    static_assert(sizeof(SynergyMarks::anchors) * 8 >= 9);
    SynergyMarks result;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!table[i].appliesTo(content)) continue;
        const auto bit = static_cast<std::uint16_t>(1u << i);
        if (satisfies(table[i].anchor, champion, r)) result.anchors |= bit;
        if (satisfies(table[i].support, champion, r)) result.supports |= bit;
    }
    return result;
}

void matches(std::span<const Champion* const> membersByID, std::span<const SynergyMarks> memberMarks,
             std::vector<SynergyMatch>& out) {
    const auto& table = rules();
    const std::size_t count = std::min<std::size_t>(std::min(membersByID.size(), memberMarks.size()), 32);
    std::uint16_t anyAnchor = 0;
    for (std::size_t p = 0; p < count; ++p) anyAnchor |= memberMarks[p].anchors;
    for (std::size_t i = 0; anyAnchor >> i; ++i) {
        const auto bit = static_cast<std::uint16_t>(1u << i);
        if (!(anyAnchor & bit)) continue;
        std::size_t anchorAt = 0;
        while (!(memberMarks[anchorAt].anchors & bit)) ++anchorAt;
        const std::string& anchorID = membersByID[anchorAt]->id;
        std::uint32_t supporters = 0;
        for (std::size_t p = 0; p < count; ++p)
            if ((memberMarks[p].supports & bit) && membersByID[p]->id != anchorID) supporters |= 1u << p;
        if (std::popcount(supporters) >= table[i].support.requiredSupporters())
            out.push_back({i, anchorAt, supporters});
    }
}

}  // namespace SynergyRules

}  // namespace raid
