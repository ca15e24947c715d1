#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recommendation/recommendation_engine.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/fake_content_scorers.hpp"

namespace raid {
namespace champion_fit_test {

using Engine = RecommendationEngine;
using ::testing::ElementsAre;

Engine engine(const ContentScorers& scorers = contentScorers(), ArenaStrategy strategy = ArenaStrategy::speed) {
    return Engine(ClanBossDifficulty::ultraNightmare, false, false, DungeonDifficulty::normal, strategy,
                  EncounterContext{}, false, {}, scorers);
}

Need need(Need::Requirement requirement) {
    Need n;
    n.label = "test";
    n.requirement = std::move(requirement);
    n.weight = 10;
    return n;
}

Champion with(std::string id, Role role, std::vector<Skill> skills, std::vector<ChampionTag> tags = {}) {
    Champion c = testing::champion(std::move(id), "Name", std::move(skills));
    c.role = role;
    c.tags = std::move(tags);
    return c;
}

std::optional<double> valueOf(const std::optional<Engine::Contribution>& c) {
    return c ? std::optional(c->value) : std::nullopt;
}

TEST(Contribution, AttackShapesAndHitCounts) {
    const Engine e = engine();
    const Skill single = testing::skill("Hit", SkillTarget::enemySingle);
    const Skill area = testing::skill("Sweep", SkillTarget::enemyAll);
    const Need aoe = need(Need::Requirement::aoeAttack());
    const struct {
        const char* name;
        Champion champion;
        std::optional<double> value;
    } cases[] = {
        {"no area attack", with("a", Role::attack, {single}), std::nullopt},
        {"attacker", with("a", Role::attack, {single, area}), 1.2},
        {"support nuker", with("a", Role::support, {area}, {ChampionTag::nuker}), 1.2},
        {"support wave clear", with("a", Role::support, {area}, {ChampionTag::waveClear}), 0.9},
        {"untagged support", with("a", Role::support, {area}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(valueOf(e.contribution(c.champion, aoe)), c.value);
    }

    Skill sixHits = single;
    sixHits.hits = 6;   // every turn, twice the minimum: capped at 1.5
    EXPECT_EQ(valueOf(e.contribution(with("a", Role::attack, {sixHits}), need(Need::Requirement::multiHit(3)))), 1.5);
}

TEST(Contribution, AlliedSustainPrefersActiveClaimsOnEqualValues) {
    const Engine e = engine();
    const Need sustain = need(Need::Requirement::alliedSustain());
    SkillEffect halfHeal = testing::effect(EffectKind::heal);
    halfHeal.chance = 0.5;
    const Skill areaHeal = testing::skill("Mend", SkillTarget::allyAll, {halfHeal});
    const Skill singleHeal = testing::skill("Touch", SkillTarget::allySingle, {halfHeal});
    const Skill passiveHeal = testing::skill("Grace [P]", SkillTarget::allySingle, {testing::effect(EffectKind::heal)});

    auto active = e.contribution(with("a", Role::support, {areaHeal}), sustain);
    ASSERT_TRUE(active);
    EXPECT_DOUBLE_EQ(active->value, 0.6);
    EXPECT_FALSE(active->isPassive);

    auto passive = e.contribution(with("a", Role::support, {testing::skill("Hit", SkillTarget::enemySingle), passiveHeal}),
                                  sustain);
    ASSERT_TRUE(passive);
    EXPECT_DOUBLE_EQ(passive->value, 0.5);
    EXPECT_TRUE(passive->isPassive);

    auto tie = e.contribution(with("a", Role::support, {singleHeal, passiveHeal}), sustain);
    ASSERT_TRUE(tie);
    EXPECT_EQ(tie->skill.name, "Touch");
}

TEST(RubricFit, AffinityTagsAndAuraOnTopOfTheNeeds) {
    const Engine e = engine();
    Champion c = with("a", Role::support, {});
    const Rubric spiritBoss = Rubric::init(GameContent::clanBoss, Affinity::spirit, DungeonDifficulty::normal, ArenaStrategy::speed);
    const Rubric forceBoss = Rubric::init(GameContent::clanBoss, Affinity::force, DungeonDifficulty::normal, ArenaStrategy::speed);
    const Rubric voidBoss = Rubric::init(GameContent::clanBoss, Affinity::void_, DungeonDifficulty::normal, ArenaStrategy::speed);
    c.affinity = Affinity::magic;
    EXPECT_DOUBLE_EQ(e.rubricFit(c, spiritBoss), 6);
    EXPECT_DOUBLE_EQ(e.rubricFit(c, forceBoss), -10);
    EXPECT_DOUBLE_EQ(e.rubricFit(c, voidBoss), 0);
    c.affinity = Affinity::void_;
    EXPECT_DOUBLE_EQ(e.rubricFit(c, spiritBoss), 0);

    const Rubric arena = Rubric::init(GameContent::arenaOffense, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::speed);
    c.tags = {ChampionTag::arenaStaple, ChampionTag::nuker};
    EXPECT_DOUBLE_EQ(e.rubricFit(c, arena), 4);   // two bonus tags earn the tag weight once
    c.aura = Aura{.stat = AuraStat::speed, .amount = 15, .area = AuraArea::arena};
    EXPECT_DOUBLE_EQ(e.rubricFit(c, arena), 4 + 15 * 0.5);
}

TEST(OpponentCounters, AnswerWhatTheEnemyTeamBrings) {
    const Engine speedy = engine();
    const Engine patient = engine(contentScorers(), ArenaStrategy::goSecond);
    SkillEffect strip = testing::effect(EffectKind::removeBuffs);
    strip.chance = 0.75;
    Champion stripper = with("s", Role::attack, {testing::skill("Strip", SkillTarget::enemySingle, {strip})});
    stripper.aura = Aura{.stat = AuraStat::speed, .amount = 24, .area = AuraArea::arena};

    EXPECT_TRUE(speedy.opponentCounters(stripper, {}).first.empty());
    Champion buffer = with("enemy", Role::support,
                           {testing::skill("Rally", SkillTarget::allyAll, {testing::effect(EffectKind::increaseAtk)})});
    auto [reasons, bonus] = speedy.opponentCounters(stripper, {buffer});
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(reasons[0].label, "opponent_buff_counter");
    EXPECT_DOUBLE_EQ(bonus, 0.75 * 8);

    Champion racer = with("enemy", Role::support,
                          {testing::skill("Rush", SkillTarget::allyAll, {testing::effect(EffectKind::turnMeterBoost)})});
    EXPECT_EQ(speedy.opponentCounters(stripper, {racer}).second, 6);
    EXPECT_EQ(patient.opponentCounters(stripper, {racer}).second, 0);
}

TEST(MissingNeedAdvice, ClanBossSurvivalPlansCoverSustainAndProtectedRotationsDecreaseAttack) {
    testing::FakeContentScorers scorers;
    std::vector<ClanBossSurvival::Plan> found;
    scorers.plans = [&found](const std::vector<Champion>&) { return found; };
    const Engine e = engine(scorers);
    const Rubric rubric = Rubric::init(GameContent::clanBoss, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::speed);
    const std::vector<Champion> roster{with("a", Role::support, {testing::skill("Hit", SkillTarget::enemySingle)})};
    auto labels = [&] {
        std::vector<std::string> out;
        for (const Reason& r : e.missingNeedAdvice(roster, rubric)) out.push_back(r.label);
        return out;
    };
    EXPECT_THAT(labels(), ElementsAre("roster_missing_poison_damage", "roster_missing_decrease_def",
                                      "roster_missing_decrease_atk", "roster_missing_sustain"));
    found = {{ClanBossSurvival::Plan::Kind::growingShields, {}}};
    EXPECT_THAT(labels(), ElementsAre("roster_missing_poison_damage", "roster_missing_decrease_def",
                                      "roster_missing_decrease_atk"));
    found.insert(found.begin(), {ClanBossSurvival::Plan::Kind::protectedRotation, {}});
    EXPECT_THAT(labels(), ElementsAre("roster_missing_poison_damage", "roster_missing_decrease_def"));
}

TEST(CandidatePool, StopsAtTheLimitAndNeverPoolsAChampionTwice) {
    std::vector<Champion> roster;
    for (int i = 0; i < 20; ++i) roster.push_back(with("c" + std::to_string(100 + i), Role::attack, {}));
    std::vector<Champion> pool;
    ChampionIDSet pooled;
    Engine::addToPool({roster[5]}, pool, 16, pooled);                // locked
    Engine::addToPool({roster[5], roster[7]}, pool, 16, pooled);     // preferred, one of them locked
    Engine::addToPool(roster, pool, 16, pooled);
    ASSERT_EQ(pool.size(), 16u);
    EXPECT_EQ(pool[0].id, "c105");
    EXPECT_EQ(pool[1].id, "c107");
    EXPECT_EQ(pool[2].id, "c100");
    Engine::addToPool({roster[19]}, pool, 16, pooled);
    EXPECT_EQ(pool.size(), 16u);
}

TEST(SynergyPartners, TakeTheAnchorAndOnlyTheSupportsTheRuleNeeds) {
    const Engine e = engine();
    auto poisoner = [](std::string id) {
        return with(std::move(id), Role::support,
                    {testing::skill("Venom", SkillTarget::enemySingle, {testing::effect(EffectKind::poison)})});
    };
    Champion activator = with("activator", Role::support, {testing::skill("Hit", SkillTarget::enemySingle)});
    activator.traits = std::vector<SynergyTrait>{SynergyTrait::poisonActivator};
    const std::vector<Champion> roster{poisoner("p1"), with("x", Role::attack, {}), activator, poisoner("p2"),
                                       poisoner("p3")};
    std::vector<std::string> ids;
    for (const Champion& c : e.synergyPartners(roster, GameContent::clanBoss)) ids.push_back(c.id);
    EXPECT_THAT(ids, ElementsAre("p1", "activator", "p2"));   // roster order, two supports
    EXPECT_TRUE(e.synergyPartners(roster, GameContent::hydra).empty());
}

TEST(Fit, AddsPreferenceInvestmentAndTheHydraProfileFit) {
    testing::FakeContentScorers scorers;
    scorers.hydraFit = [](const HydraTeamScoring::Profile& p) { return p.champion.id == "h" ? 30.0 : 0.0; };
    const Engine e = engine(scorers);
    Champion c = with("h", Role::support, {});
    const Rubric hydra = Rubric::init(GameContent::hydra, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::speed);
    EXPECT_DOUBLE_EQ(e.fit(c, hydra, {"h"}, {}, {{"h", 8}, {"other", 5}}), 30 + 10 + 8);
}

}  // namespace champion_fit_test
}  // namespace raid
