/*
 * Tests the built-in synergy table, the effects each content ignores, and how rules hold for small
 * teams built from catalogue fixtures. The `holding` helper runs every rule through both the
 * per-rule reference `test` and the mark-based `matches`, and it fails the test unless both give
 * the same anchors and supporters in table order. Each test then checks only the list of rule
 * labels that hold. This means any team used anywhere here also exercises the agreement between
 * the two paths.
 */
#include "recommendation/synergy_rules.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/catalogue_fixtures.hpp"

namespace raid {
namespace synergy_rules_test {

using testing::champion;
using testing::skill;
using E = EffectKind;
using T = SkillTarget;

// Builds an effect of the given kind typed as a debuff; the chance stays absent unless passed, and
// a passed 0.0 chance makes the effect stop counting, as WhatCountsAsAnEnemyDebuff shows.
SkillEffect debuff(E kind, std::optional<double> chance = std::nullopt) {
    SkillEffect e = testing::effect(kind);
    e.type = EffectType::debuff;
    e.chance = chance;
    return e;
}

// One skill named from the id, aimed at a single enemy and carrying the given effects; an empty
// list yields a bare champion that only traits can make an anchor.
Champion withEnemyEffects(const std::string& id, std::vector<SkillEffect> effects) {
    return champion(id, "Name " + id, {skill("A1 " + id, T::enemySingle, std::move(effects))});
}

// Replaces any traits the champion had with exactly this one.
Champion withTrait(Champion c, SynergyTrait trait) {
    c.traits = std::vector<SynergyTrait>{trait};
    return c;
}

// Labels of the rules that hold, by the reference test and by the mark-based team test; both
// must agree, including anchors and supporters.
std::vector<std::string> holding(const std::vector<Champion>& team, GameContent content, DungeonDifficulty difficulty) {
    // The pointers refer into `team`, which the caller keeps alive for the whole call, including
    // brace-built temporaries.
    std::vector<const Champion*> members;
    for (const Champion& c : team) members.push_back(&c);

    std::vector<std::string> labels;
    std::vector<std::pair<std::string, std::vector<std::string>>> reference;
    // Reference path: each rule is tested against the members in the caller's order, and `test`
    // itself reports supporters in champion-id order.
    for (const SynergyRule& rule : SynergyRules::rules())
        if (auto hit = SynergyRules::test(rule, members, content, difficulty)) {
            labels.push_back(rule.label);
            std::vector<std::string> ids;
            for (const Champion* s : hit->supporters) ids.push_back(s->id);
            reference.push_back({hit->anchor->id, ids});
        }

    // `matches` requires plain string id order, with marks parallel to it, so the members are
    // sorted by id before marking.
    std::vector<const Champion*> byID = members;
    std::stable_sort(byID.begin(), byID.end(), [](auto* a, auto* b) { return a->id < b->id; });
    std::vector<SynergyMarks> marks;
    for (const Champion* c : byID) marks.push_back(SynergyRules::marks(*c, content, difficulty));
    std::vector<SynergyMatch> fast;
    SynergyRules::matches(byID, marks, fast);
    std::vector<std::pair<std::string, std::vector<std::string>>> viaMarks;
    for (const SynergyMatch& m : fast) {
        std::vector<std::string> ids;
        // Bit p of the supporter mask names the member at position p of `byID`, so decoding in
        // position order also yields id order.
        for (std::size_t p = 0; p < byID.size(); ++p)
            if (m.supporters & (1u << p)) ids.push_back(byID[p]->id);
        viaMarks.push_back({byID[m.anchor]->id, ids});
    }
    // Both lists come out in table order with id-ordered supporters, so plain equality checks that
    // both paths agree member for member.
    EXPECT_EQ(viaMarks, reference);
    return labels;
}

using Labels = std::vector<std::string>;

// An empty contents list in `expected` means the rule applies to every content. `supportNeed` is
// what `requiredSupporters` returns: 1 for a trait support, otherwise the condition's
// `minSources`.
TEST(SynergyRules, TableInOrder) {
    const auto& rules = SynergyRules::rules();
    const struct {
        const char* label;
        double bonus;
        std::int64_t supportNeed;
        std::vector<GameContent> contents;
    } expected[] = {
        {"poison_detonation", 12, 2, {GameContent::clanBoss, GameContent::dragon, GameContent::iceGolem}},
        {"shield_payoff", 10, 1, {}},
        {"debuff_payoff", 10, 3, {}},
        {"debuff_extension", 8, 3, {GameContent::clanBoss}},
        {"debuff_spread", 8, 2, {GameContent::dragon, GameContent::iceGolem, GameContent::spider, GameContent::arenaOffense}},
        {"counter_provoke", 8, 1, {GameContent::arenaDefense}},
        {"burn_activation", 10, 1, {GameContent::spider}},
        {"sleep_debuff_stack", 8, 3, {GameContent::sandDevil}},
        {"tm_drain_stack", 8, 2, {GameContent::spider, GameContent::fireKnight}},
    };
    ASSERT_EQ(rules.size(), std::size(expected));
    for (std::size_t i = 0; i < rules.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(rules[i].label, expected[i].label);
        EXPECT_EQ(rules[i].bonus, expected[i].bonus);
        EXPECT_EQ(rules[i].support.requiredSupporters(), expected[i].supportNeed);
        for (GameContent content : kAllGameContents) {
            const bool listed = expected[i].contents.empty() ||
                                std::ranges::find(expected[i].contents, content) != expected[i].contents.end();
            EXPECT_EQ(rules[i].appliesTo(content), listed) << rawValue(content);
        }
    }
    // The same address on a second call shows the table is built once and then reused.
    EXPECT_EQ(&SynergyRules::rules(), &rules);
}

// Difficulty changes the ignored set. Clan Boss on hard ignores blocked cooldowns, which Dragon on
// hard does not. Ice Golem, Spider and Fire Knight ignore nothing on normal but gain ignores on
// hard, while Sand Devil and both arena contents ignore nothing at either level.
TEST(SynergyRules, IgnoredEffectsByContentAndDifficulty) {
    using G = GameContent;
    const auto normal = DungeonDifficulty::normal, hard = DungeonDifficulty::hard;
    EXPECT_EQ(SynergyRules::ignoredEffects(G::clanBoss, hard),
              (EffectKindSet{E::stun, E::freeze, E::sleep, E::provoke, E::fear, E::trueFear, E::decreaseSpeed,
                             E::blockCooldownSkills, E::turnMeterReduction}));
    EXPECT_EQ(SynergyRules::ignoredEffects(G::hydra, normal),
              (EffectKindSet{E::stun, E::freeze, E::sleep, E::fear, E::trueFear, E::turnMeterReduction}));
    EXPECT_EQ(SynergyRules::ignoredEffects(G::dragon, hard),
              (EffectKindSet{E::stun, E::freeze, E::sleep, E::provoke, E::fear, E::trueFear, E::decreaseSpeed,
                             E::turnMeterReduction}));
    EXPECT_EQ(SynergyRules::ignoredEffects(G::iceGolem, hard), (EffectKindSet{E::poison, E::poisonSensitivity}));
    EXPECT_EQ(SynergyRules::ignoredEffects(G::spider, hard),
              (EffectKindSet{E::turnMeterReduction, E::decreaseSpeed, E::freeze}));
    EXPECT_EQ(SynergyRules::ignoredEffects(G::fireKnight, hard), (EffectKindSet{E::turnMeterReduction}));
    for (G content : {G::iceGolem, G::spider, G::fireKnight, G::sandDevil, G::arenaOffense, G::arenaDefense})
        EXPECT_TRUE(SynergyRules::ignoredEffects(content, normal).empty()) << rawValue(content);
    for (G content : {G::sandDevil, G::arenaOffense, G::arenaDefense})
        EXPECT_TRUE(SynergyRules::ignoredEffects(content, hard).empty()) << rawValue(content);
}

// The counterattacker also provokes, but that alone does not make counter_provoke hold; the rule
// holds only once a separate provoker joins. The filler's Decrease DEF plays no part in either
// case.
TEST(SynergyRules, CounterProvokeNeedsAnotherProvoker) {
    Champion counter = champion("a_counter", "Counter",
                                {skill("Guard", T::allyAll, {testing::effect(E::counterattack)}),
                                 skill("Taunt", T::enemyAll, {debuff(E::provoke)})});
    Champion filler = withEnemyEffects("b_filler", {debuff(E::decreaseDef)});
    EXPECT_EQ(holding({counter, filler}, GameContent::arenaDefense, DungeonDifficulty::normal), Labels{});
    Champion provoker = withEnemyEffects("c_provoker", {debuff(E::provoke)});
    EXPECT_EQ(holding({provoker, counter, filler}, GameContent::arenaDefense, DungeonDifficulty::normal),
              Labels{"counter_provoke"});
    // Self-only counterattack is no allied effect.
    Champion selfish = champion("a_counter", "Counter", {skill("Guard", T::selfOnly, {testing::effect(E::counterattack)})});
    EXPECT_EQ(holding({selfish, provoker}, GameContent::arenaDefense, DungeonDifficulty::normal), Labels{});
}

// Three Turn Meter drainers make tm_drain_stack hold at Fire Knight on normal. On hard the same
// team fails, because hard ignores turn meter reduction there. Dropping to two drainers also
// fails, even though the rule's support need is two.
TEST(SynergyRules, IgnoredEffectsSilenceRules) {
    std::vector<Champion> drainers;
    for (const char* id : {"d1", "d2", "d3"}) drainers.push_back(withEnemyEffects(id, {debuff(E::turnMeterReduction)}));
    EXPECT_EQ(holding(drainers, GameContent::fireKnight, DungeonDifficulty::normal), Labels{"tm_drain_stack"});
    EXPECT_EQ(holding(drainers, GameContent::fireKnight, DungeonDifficulty::hard), Labels{});
    EXPECT_EQ(holding({drainers[0], drainers[1]}, GameContent::fireKnight, DungeonDifficulty::normal), Labels{});

    // p2's poison has a 0.5 chance and still counts. On hard, Ice Golem ignores poison, so the
    // rule fails. At Spider the rule fails because Spider is not among poison_detonation's
    // contents.
    const std::vector<Champion> poisonTeam{withTrait(withEnemyEffects("activator", {}), SynergyTrait::poisonActivator),
                                           withEnemyEffects("p1", {debuff(E::poison)}),
                                           withEnemyEffects("p2", {debuff(E::poison, 0.5)})};
    EXPECT_EQ(holding(poisonTeam, GameContent::iceGolem, DungeonDifficulty::normal), Labels{"poison_detonation"});
    EXPECT_EQ(holding(poisonTeam, GameContent::iceGolem, DungeonDifficulty::hard), Labels{});
    EXPECT_EQ(holding(poisonTeam, GameContent::spider, DungeonDifficulty::normal), Labels{});
}

// debuff_payoff needs three supporters besides the trait-carrying scaler; b and c each supply one,
// so the third member decides whether the rule holds.
TEST(SynergyRules, WhatCountsAsAnEnemyDebuff) {
    const Champion scaler = withTrait(withEnemyEffects("a_scaler", {}), SynergyTrait::debuffScaler);
    const auto team = [&](SkillEffect third) {
        return std::vector<Champion>{scaler, withEnemyEffects("b", {debuff(E::decreaseDef)}),
                                     withEnemyEffects("c", {debuff(E::weaken, 0.3)}), withEnemyEffects("d", {third})};
    };
    EXPECT_EQ(holding(team(debuff(E::decreaseAtk)), GameContent::dragon, DungeonDifficulty::normal),
              Labels{"debuff_payoff"});
    // A zero chance removes the third debuff, leaving only two supporters.
    EXPECT_EQ(holding(team(debuff(E::decreaseAtk, 0.0)), GameContent::dragon, DungeonDifficulty::normal), Labels{});
    SkillEffect buff = testing::effect(E::decreaseAtk);
    buff.type = EffectType::buff;
    // The same kind typed as a buff is not a debuff, so it is not counted.
    EXPECT_EQ(holding(team(buff), GameContent::dragon, DungeonDifficulty::normal), Labels{});
    // Stun is ignored at the Dragon, not in the arena.
    EXPECT_EQ(holding(team(debuff(E::stun)), GameContent::dragon, DungeonDifficulty::normal), Labels{});
    EXPECT_EQ(holding(team(debuff(E::stun)), GameContent::arenaDefense, DungeonDifficulty::normal),
              Labels{"debuff_payoff"});
    // An alternate form's debuff and a debuff aimed at allies do not count; a passive's does.
    Champion alternate = withEnemyEffects("d", {debuff(E::decreaseAtk)});
    alternate.skills[0].alternateForm = true;
    Champion onAllies = champion("d", "D", {skill("Odd", T::allySingle, {debuff(E::decreaseAtk)})});
    Champion passive = champion("d", "D", {skill("Aura [P]", T::enemyAll, {debuff(E::decreaseAtk)})});
    // Each variant replaces the fourth member and expects exactly one rule or none, depending on
    // whether its Decrease ATK counts.
    for (const auto& [champion, holds] : {std::pair{alternate, false}, {onAllies, false}, {passive, true}}) {
        auto members = team(debuff(E::decreaseAtk));
        members[3] = champion;
        EXPECT_EQ(holding(members, GameContent::dragon, DungeonDifficulty::normal).size(), holds ? 1u : 0u);
    }
}

// Without the trait, the trait condition fails even for a plain member. With two trait carriers,
// b_first anchors because its id sorts first, and k_second, which also carries the trait, serves
// as one of the two shield supporters alongside m_shield.
TEST(SynergyRules, TraitsAndAnchorChoice) {
    Champion noTraits = withEnemyEffects("a", {});
    const SynergyRule::Condition shieldScaler = SynergyRule::Condition::traitOf(SynergyTrait::shieldScaler);
    EXPECT_FALSE(shieldScaler.isSatisfied(noTraits, GameContent::clanBoss, DungeonDifficulty::normal));

    // Two anchors: the smaller id anchors, the bonus counts once, and the other anchor may support.
    const Champion shielder = champion("m_shield", "Shielder", {skill("Ward", T::allyAll, {testing::effect(E::shield)})});
    const Champion second = withTrait(champion("k_second", "Second", {skill("Ward", T::allySingle,
                                                                             {testing::effect(E::shield)})}),
                                      SynergyTrait::shieldScaler);
    const Champion first = withTrait(withEnemyEffects("b_first", {}), SynergyTrait::shieldScaler);
    std::vector<const Champion*> members{&shielder, &second, &first};
    const auto hit = SynergyRules::test(SynergyRules::rules()[1], members, GameContent::hydra, DungeonDifficulty::normal);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->anchor->id, "b_first");
    ASSERT_EQ(hit->supporters.size(), 2u);
    EXPECT_EQ(hit->supporters[0]->id, "k_second");
    EXPECT_EQ(hit->supporters[1]->id, "m_shield");
    EXPECT_EQ(holding({shielder, second, first}, GameContent::hydra, DungeonDifficulty::normal), Labels{"shield_payoff"});
}

}  // namespace synergy_rules_test
}  // namespace raid
