#include "scoring/clan_boss_survival.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "catalogue/champion.hpp"
#include "testing/catalogue_fixtures.hpp"

namespace raid::ClanBossSurvival {
namespace clan_boss_survival_test {

using ::testing::ElementsAre;

SkillEffect buff(EffectKind kind, std::int64_t duration, double amount = 0, std::optional<double> chance = std::nullopt) {
    SkillEffect e = raid::testing::effect(kind);
    e.type = EffectType::buff;
    e.duration = duration > 0 ? std::optional<std::int64_t>(duration) : std::nullopt;
    e.amount = amount > 0 ? std::optional<double>(amount) : std::nullopt;
    e.chance = chance;
    return e;
}

Skill teamSkill(std::string name, std::optional<std::int64_t> cooldown, std::vector<SkillEffect> effects,
                SkillTarget target = SkillTarget::allyAll) {
    Skill s = raid::testing::skill(std::move(name), target, std::move(effects));
    s.kind = SkillKind::active;
    s.cooldown = cooldown;
    return s;
}

Champion hero(std::string id, std::vector<Skill> skills) {
    return raid::testing::champion(id, id + " name", std::move(skills));
}

// One champion with one team-wide buff skill.
Champion giver(std::string id, EffectKind kind, std::int64_t cooldown, std::int64_t duration, double amount = 0) {
    return hero(id, {teamSkill(id + " skill", cooldown, {buff(kind, duration, amount)})});
}

std::vector<std::string> planIDs(const Plan& plan) {
    std::vector<std::string> ids;
    for (const Source& s : plan.sources) ids.push_back(s.championID + "/" + s.skillName);
    return ids;
}

TEST(ClanBossSurvival, OnlyCertainTeamWideBuffsOfCooldownSkillsAreSources) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        Skill skill;
        bool source;
    };
    const EffectKind U = EffectKind::unkillable;
    const Case cases[] = {
        {"cooldown absent", teamSkill("S", std::nullopt, {buff(U, 2)}), false},
        {"cooldown 0", teamSkill("S", 0, {buff(U, 2)}), false},
        {"chance 0.75", teamSkill("S", 4, {buff(U, 2, 0, 0.75)}), false},
        {"chance NaN", teamSkill("S", 4, {buff(U, 2, 0, nan)}), false},
        {"chance 1.0", teamSkill("S", 4, {buff(U, 2, 0, 1.0)}), true},
        {"chance absent", teamSkill("S", 4, {buff(U, 2)}), true},
        {"single ally", teamSkill("S", 4, {buff(U, 2)}, SkillTarget::allySingle), false},
        {"effect aimed at all allies on a single-ally skill",
         teamSkill("S", 4, {[&] {
                       SkillEffect e = buff(U, 2);
                       e.target = SkillTarget::allyAll;
                       return e;
                   }()},
                   SkillTarget::allySingle),
         true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(makeProfile(hero("a", {c.skill})).protection.has_value(), c.source) << c.what;
}

TEST(ClanBossSurvival, BestSourceOfARoleIsTheLowestCooldownThenTheSkillName) {
    const EffectKind B = EffectKind::blockDamage;
    Champion c = hero("a", {teamSkill("Slow", 4, {buff(B, 1)}), teamSkill("Fast", 3, {buff(B, 1)})});
    EXPECT_EQ(makeProfile(c).protection->skillName, "Fast");
    c = hero("a", {teamSkill("Zeal", 3, {buff(B, 1)}), teamSkill("Aegis", 3, {buff(B, 1)})});
    EXPECT_EQ(makeProfile(c).protection->skillName, "Aegis");

    // Role bounds, one source per line: each passes at its bound and fails just beyond it.
    const std::vector<Source> atBounds{
        {"c", "C", "cyc", EffectKind::allyCooldownReduction, 5, 0, 1},
        {"s", "S", "shd", EffectKind::shield, 4, 2, 0},
        {"g", "G", "grw", EffectKind::growShield, 4, 0, 0},
        {"e", "E", "ext", EffectKind::extendBuffs, 3, 0, 1},
    };
    EXPECT_EQ(bestCyclingSource(atBounds)->skillName, "cyc");
    EXPECT_EQ(bestShieldSource(atBounds)->skillName, "shd");
    EXPECT_EQ(bestGrowthSource(atBounds)->skillName, "grw");
    EXPECT_EQ(bestExtensionSource(atBounds)->skillName, "ext");
    const std::vector<Source> beyond{
        {"c", "C", "cyc", EffectKind::allyCooldownReduction, 6, 0, 1},
        {"c", "C", "cyc0", EffectKind::allyCooldownReduction, 2, 0, 0.5},
        {"s", "S", "shd", EffectKind::shield, 4, 1, 0},
        {"g", "G", "grw", EffectKind::growShield, 5, 0, 0},
        {"e", "E", "ext", EffectKind::extendBuffs, 4, 0, 1},
    };
    EXPECT_FALSE(bestCyclingSource(beyond));
    EXPECT_FALSE(bestShieldSource(beyond));
    EXPECT_FALSE(bestGrowthSource(beyond));
    EXPECT_FALSE(bestExtensionSource(beyond));
}

TEST(ClanBossSurvival, ProtectedRotationPlans) {
    const EffectKind U = EffectKind::unkillable, B = EffectKind::blockDamage, CDR = EffectKind::allyCooldownReduction;
    struct Case {
        const char* what;
        std::vector<Champion> team;
        std::vector<std::string> plan;   // empty: no protected rotation
    };
    const Case cases[] = {
        {"duration 2, cooldown 4", {giver("u", U, 4, 2)}, {"u/u skill"}},
        {"cooldown 5 alone fails", {giver("u", U, 5, 2)}, {}},
        {"cooldown 5 with another's reduction of 1", {giver("u", U, 5, 2), giver("c", CDR, 3, 0, 1)},
         {"u/u skill", "c/c skill"}},
        {"own reduction does not count",
         {hero("u", {teamSkill("u skill", 5, {buff(U, 2)}), teamSkill("c skill", 3, {buff(CDR, 0, 1)})})}, {}},
        {"Block Damage 1 turn, cooldown 3", {giver("b", B, 3, 1)}, {"b/b skill"}},
        {"Block Damage 1 turn, cooldown 4", {giver("b", B, 4, 1)}, {}},
        {"two champions with two-turn protection pair up", {giver("x", U, 6, 2), giver("y", B, 6, 2)},
         {"x/x skill", "y/y skill"}},
        {"two copies of one champion do not pair", {giver("x", U, 6, 2), giver("x", U, 6, 2)}, {}},
        {"two copies still qualify alone", {giver("x", U, 4, 2), giver("x", U, 4, 2)}, {"x/x skill"}},
    };
    for (const Case& c : cases) {
        const auto plans = plan(c.team);
        const bool found = !plans.empty() && plans[0].kind == Plan::Kind::protectedRotation;
        ASSERT_EQ(found, !c.plan.empty()) << c.what;
        if (found) {
            EXPECT_EQ(planIDs(plans[0]), c.plan) << c.what;
        }
    }
}

TEST(ClanBossSurvival, GrowingShieldsNeedThreeExtendersSupplyingOneExtensionPerTurn) {
    const EffectKind E = EffectKind::extendBuffs;
    // g grows and shields with one skill; three other champions extend.
    const Champion grower = hero("g", {teamSkill("Bulwark", 3, {buff(EffectKind::shield, 2), buff(EffectKind::growShield, 2)})});
    struct Case {
        const char* what;
        std::vector<Champion> team;
        std::vector<std::string> plan;
    };
    const Case cases[] = {
        {"three extenders at 1/3 each sum to exactly 1",
         {grower, giver("e3", E, 3, 0, 1), giver("e1", E, 3, 0, 1), giver("e2", E, 3, 0, 1)},
         {"g/Bulwark", "e1/e1 skill", "e2/e2 skill", "e3/e3 skill"}},
        {"cooldowns 3, 3, 4 fall short", {grower, giver("e1", E, 3, 0, 1), giver("e2", E, 3, 0, 1), giver("e3", E, 4, 0, 2)},
         {}},
        {"two extenders are not enough", {grower, giver("e1", E, 1, 0, 3), giver("e2", E, 1, 0, 3)}, {}},
        {"the grower's own extension comes first",
         {hero("g", {teamSkill("Bulwark", 3, {buff(EffectKind::shield, 2), buff(EffectKind::growShield, 2)}),
                     teamSkill("Stretch", 2, {buff(E, 0, 1)})}),
          giver("a", E, 3, 0, 1), giver("b", E, 2, 0, 1), giver("c", E, 3, 0, 1)},
         {"g/Bulwark", "g/Stretch", "a/a skill", "b/b skill"}},
    };
    for (const Case& c : cases) {
        const auto plans = plan(c.team);
        ASSERT_EQ(!plans.empty(), !c.plan.empty()) << c.what;
        if (!plans.empty()) {
            EXPECT_EQ(plans.back().kind, Plan::Kind::growingShields) << c.what;
            EXPECT_EQ(planIDs(plans.back()), c.plan) << c.what;
        }
    }
}

TEST(ClanBossSurvival, BothPlansComeProtectedRotationFirstWithOneReasonPerSource) {
    const EffectKind E = EffectKind::extendBuffs;
    const std::vector<Champion> team{
        giver("p", EffectKind::unkillable, 6, 2), giver("q", EffectKind::blockDamage, 5, 2),
        hero("g", {teamSkill("Wall", 3, {buff(EffectKind::shield, 2)}), teamSkill("Grow", 4, {buff(EffectKind::growShield, 2)})}),
        giver("e1", E, 2, 0, 1), giver("e2", E, 2, 0, 1), giver("e3", E, 2, 0, 1)};
    const auto plans = plan(team);
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_EQ(plans[0].kind, Plan::Kind::protectedRotation);
    EXPECT_EQ(plans[1].kind, Plan::Kind::growingShields);
    EXPECT_THAT(planIDs(plans[1]), ElementsAre("g/Grow", "g/Wall", "e1/e1 skill", "e2/e2 skill", "e3/e3 skill"));
    EXPECT_EQ(plans[1].memberIDs(), (std::set<std::string>{"e1", "e2", "e3", "g"}));

    const auto reasons = plans[0].reasons();
    ASSERT_EQ(reasons.size(), 2u);
    EXPECT_EQ(reasons[0], (Reason{Reason::Kind::coverage, "cb_protected_rotation", std::string("p name"),
                                  std::string("p skill"), EffectKind::unkillable}));
    EXPECT_EQ(reasons[1].label, "cb_protected_rotation");
    EXPECT_EQ(reasons[1].championName, "q name");
    EXPECT_TRUE(plan({}).empty());
}

}  // namespace clan_boss_survival_test
}  // namespace raid::ClanBossSurvival
