#include "catalogue/champion.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "testing/catalogue_fixtures.hpp"

namespace raid {
namespace champion_test {

using testing::champion;
using testing::effect;
using testing::skill;

std::vector<std::string> names(const std::vector<const Skill*>& skills) {
    std::vector<std::string> out;
    for (const Skill* s : skills) out.push_back(s->name);
    return out;
}

std::vector<std::string> names(const std::vector<SkillEffectRef>& pairs) {
    std::vector<std::string> out;
    for (const auto& p : pairs) out.push_back(p.skill->name);
    return out;
}

TEST(Skill, PassiveAndActiveRules) {
    const struct {
        const char* name;
        Skill skill;
        bool passive, active;
    } cases[] = {
        {"plain", skill("Crushing Blow", SkillTarget::enemySingle), false, true},
        {"[P] suffix", skill("Iron Will [P]", SkillTarget::selfOnly), true, false},
        {"[p] suffix is case-sensitive", skill("Iron Will [p]", SkillTarget::selfOnly), false, true},
        {"word in capitals", skill("PASSIVE: Aegis", SkillTarget::selfOnly), true, false},
        {"word inside", skill("Impassive Stare", SkillTarget::enemySingle), true, false},
        {"accented name", skill("Été Passive", SkillTarget::selfOnly), true, false},
        {"trigger", [] { auto s = skill("Thorns", SkillTarget::selfOnly); s.passiveTrigger = PassiveTrigger::hitReceived; return s; }(), true, false},
        {"kind active beats name", [] { auto s = skill("Passive Strike", SkillTarget::enemySingle); s.kind = SkillKind::active; return s; }(), false, true},
        {"kind passive", [] { auto s = skill("Strike", SkillTarget::enemySingle); s.kind = SkillKind::passive; return s; }(), true, false},
        {"transformation", [] { auto s = skill("Shift", SkillTarget::selfOnly); s.kind = SkillKind::transformation; return s; }(), false, false},
        {"changes form", [] { auto s = skill("Shift", SkillTarget::selfOnly); s.changesForm = true; return s; }(), false, false},
        {"alternate form", [] { auto s = skill("Claw", SkillTarget::enemySingle); s.alternateForm = true; return s; }(), false, false},
        {"disabled", [] { auto s = skill("Claw", SkillTarget::enemySingle); s.execution = SkillExecution{.disabled = true}; return s; }(), false, false},
        {"opportunity 0", [] { auto s = skill("Claw", SkillTarget::enemySingle); s.execution = SkillExecution{.opportunity = 0.0}; return s; }(), false, false},
        {"opportunity -1", [] { auto s = skill("Claw", SkillTarget::enemySingle); s.execution = SkillExecution{.opportunity = -1.0}; return s; }(), false, false},
        {"opportunity NaN", [] { auto s = skill("Claw", SkillTarget::enemySingle); s.execution = SkillExecution{.opportunity = std::nan("")}; return s; }(), false, false},
        {"opportunity 0.5", [] { auto s = skill("Claw", SkillTarget::enemySingle); s.execution = SkillExecution{.opportunity = 0.5}; return s; }(), false, true},
        {"opportunity absent", [] { auto s = skill("Claw", SkillTarget::enemySingle); s.execution = SkillExecution{.opener = true}; return s; }(), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.skill.isPassive(), c.passive);
        EXPECT_EQ(c.skill.isUsableActive(), c.active);
        EXPECT_EQ(champion("x", "X", {c.skill}).activeSkills().size(), c.active ? 1u : 0u);
    }
    auto transformation = skill("Shift", SkillTarget::selfOnly);
    transformation.kind = SkillKind::transformation;
    EXPECT_TRUE(transformation.isTransformation());
}

TEST(Champion, FormSkillsCountForHasEffectOnly) {
    auto alternate = skill("Night Claw", SkillTarget::enemySingle, {effect(EffectKind::poison)});
    alternate.alternateForm = true;
    const Champion c = champion("x", "X", {skill("Claw", SkillTarget::enemySingle), alternate});
    EXPECT_TRUE(c.hasEffect(EffectKind::poison));
    EXPECT_FALSE(c.hasActiveEffect(EffectKind::poison));
    EXPECT_EQ(names(c.activeSkills()), std::vector<std::string>{"Claw"});
    EXPECT_EQ(c.skillEffects().size(), 1u);
    EXPECT_TRUE(c.activeSkillEffects().empty());
}

TEST(Champion, AllyHealAndReviveRules) {
    const auto heal = effect(EffectKind::heal, SkillTarget::allyAll);
    auto a1 = skill("A1 Smite", SkillTarget::enemySingle, {effect(EffectKind::damage), heal});
    auto a2 = skill("A2 Mend", SkillTarget::enemySingle, {heal, effect(EffectKind::increaseDef, SkillTarget::allyAll)});
    a2.hits = 1;
    auto a2ThreeHits = a2;
    a2ThreeHits.name = "A2 Flurry";
    a2ThreeHits.hits = 3;
    auto a2WithDebuff = skill("A2 Hex", SkillTarget::enemySingle, {heal, effect(EffectKind::decreaseDef)});
    auto a3 = skill("A3 Prayer", SkillTarget::allySingle, {effect(EffectKind::heal)});
    auto selfRevive = skill("Rise", SkillTarget::selfOnly, {effect(EffectKind::revive)});
    auto allyRevive = skill("Raise", SkillTarget::enemySingle, {effect(EffectKind::revive, SkillTarget::allySingle)});

    Champion support = champion("s", "S", {a1, a2, a2ThreeHits, a2WithDebuff, a3, selfRevive, allyRevive});
    support.role = Role::support;
    EXPECT_EQ(names(support.allyHealAndReviveEffects()),
              (std::vector<std::string>{"A2 Mend", "A3 Prayer", "Raise"}));

    // Outside the support role only skills aimed at allies or self qualify for heals.
    Champion attacker = support;
    attacker.role = Role::attack;
    EXPECT_EQ(names(attacker.allyHealAndReviveEffects()), (std::vector<std::string>{"A3 Prayer", "Raise"}));

    // The A1 test is by full equality: a later copy of the A1 is excluded too.
    Champion twins = champion("t", "T", {a2, a2});
    twins.role = Role::support;
    EXPECT_TRUE(twins.allyHealAndReviveEffects().empty());
}

TEST(Champion, PassiveAllyHeals) {
    auto passive = skill("Aura of Life [P]", SkillTarget::selfOnly,
                         {effect(EffectKind::heal, SkillTarget::allyAll), effect(EffectKind::heal)});
    auto active = skill("Mend", SkillTarget::allyAll, {effect(EffectKind::heal)});
    const Champion c = champion("x", "X", {active, passive});
    const auto heals = c.passiveAllyHeals();
    ASSERT_EQ(heals.size(), 1u);
    EXPECT_EQ(heals[0].skill->name, "Aura of Life [P]");
    EXPECT_EQ(heals[0].target(), SkillTarget::allyAll);
}

TEST(Champion, DamageDealerAndTraits) {
    Champion c = champion("x", "X");
    c.role = Role::support;
    EXPECT_FALSE(c.isDamageDealer());
    c.tags = {ChampionTag::tank, ChampionTag::waveClear};
    EXPECT_TRUE(c.hasDamageTag());
    EXPECT_TRUE(c.isDamageDealer());
    c.tags = {};
    c.role = Role::attack;
    EXPECT_TRUE(c.isDamageDealer());
    EXPECT_FALSE(c.hasDamageTag());
}

TEST(Affinity, Weakness) {
    const Affinity m = Affinity::magic, s = Affinity::spirit, f = Affinity::force, v = Affinity::void_;
    EXPECT_TRUE(isWeakAgainst(m, f));
    EXPECT_TRUE(isWeakAgainst(s, m));
    EXPECT_TRUE(isWeakAgainst(f, s));
    for (Affinity a : kAllAffinities) {
        EXPECT_FALSE(isWeakAgainst(a, a));
        EXPECT_FALSE(isWeakAgainst(a, v));
        EXPECT_FALSE(isWeakAgainst(v, a));
    }
    EXPECT_FALSE(isWeakAgainst(f, m));
    EXPECT_FALSE(isWeakAgainst(m, s));
    EXPECT_TRUE(Rarity::epic < Rarity::legendary && Rarity::mythical > Rarity::legendary);
}

TEST(Aura, FiltersIgnoreTheArea) {
    Champion dwarf = champion("d", "D");
    dwarf.faction = Faction::dwarves;
    dwarf.rarity = Rarity::epic;
    Champion orc = dwarf;
    orc.faction = Faction::orcs;
    const Aura open{.stat = AuraStat::hp, .amount = 15, .area = AuraArea::arena};
    EXPECT_TRUE(open.appliesTo(dwarf) && open.appliesTo(orc));
    Aura dwarves = open;
    dwarves.faction = Faction::dwarves;
    dwarves.area = AuraArea::doomTower;
    EXPECT_TRUE(dwarves.appliesTo(dwarf));
    EXPECT_FALSE(dwarves.appliesTo(orc));
    dwarves.rarity = Rarity::legendary;
    EXPECT_FALSE(dwarves.appliesTo(dwarf));
}

}  // namespace champion_test
}  // namespace raid
