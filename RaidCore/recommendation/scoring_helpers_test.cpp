#include <gtest/gtest.h>

#include "recommendation/recommendation_engine.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/fake_content_scorers.hpp"

namespace raid {
namespace scoring_helpers_test {

using Engine = RecommendationEngine;

TEST(UseFrequency, FollowsCooldownAndDurationOrThePresetsOpportunity) {
    auto skillWith = [](std::optional<std::int64_t> cooldown, std::optional<double> opportunity) {
        Skill s = testing::skill("S", SkillTarget::enemySingle);
        s.cooldown = cooldown;
        if (opportunity) s.execution = SkillExecution{.disabled = false, .priority = {}, .opener = false, .opportunity = opportunity};
        return s;
    };
    auto effectWith = [](std::optional<std::int64_t> duration) {
        SkillEffect e = testing::effect(EffectKind::decreaseDef);
        e.duration = duration;
        return e;
    };
    const struct {
        const char* name;
        Skill skill;
        SkillEffect effect;
        std::optional<std::size_t> position;
        double frequency;
    } cases[] = {
        {"cooldown 4, duration 2", skillWith(4, {}), effectWith(2), 1, 0.5},
        {"cooldown 4, no duration", skillWith(4, {}), effectWith({}), 1, 0.75},
        {"first skill without cooldown", skillWith({}, {}), effectWith(1), 0, 1.0},
        {"later skill without cooldown", skillWith({}, {}), effectWith(1), 2, 1.0},
        {"cooldown 2, duration 3", skillWith(2, {}), effectWith(3), 1, 1.0},
        {"opportunity 0.2, duration 2", skillWith(4, 0.2), effectWith(2), 1, 0.4},
        {"opportunity 0.2, no duration", skillWith(4, 0.2), effectWith({}), 1, 0.2 * 3},
        {"opportunity with duration 0", skillWith(4, 0.5), effectWith(0), 1, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(Engine::skillUseFrequency(c.skill, c.effect, c.position), c.frequency);
    }
}

TEST(EffectContribution, WeighsChanceTargetStacksAndPassives) {
    auto one = [](Skill skill) { return testing::champion("c", "C", {std::move(skill)}); };
    const EffectKindSet speed{EffectKind::increaseSpeed};

    Skill passive = testing::skill("Swift [P]", SkillTarget::allyAll, {testing::effect(EffectKind::increaseSpeed)});
    EXPECT_FALSE(Engine::effectContribution(one(passive), speed, Engine::TargetMode::any));

    SkillEffect never = testing::effect(EffectKind::decreaseDef, SkillTarget::enemyAll);
    never.chance = 0;
    EXPECT_FALSE(Engine::effectContribution(one(testing::skill("A", SkillTarget::enemyAll, {never})),
                                            {EffectKind::decreaseDef}, Engine::TargetMode::any));

    SkillEffect stacked = testing::effect(EffectKind::poison);
    stacked.stacks = 2;
    auto c = Engine::effectContribution(one(testing::skill("A", SkillTarget::enemyAll, {stacked})),
                                        {EffectKind::poison}, Engine::TargetMode::enemyArea);
    ASSERT_TRUE(c);
    EXPECT_DOUBLE_EQ(c->value, 1.0 * 1.2 * 1.2);   // no chance counts 1; area and stacks
    EXPECT_FALSE(Engine::effectContribution(one(testing::skill("A", SkillTarget::enemySingle, {stacked})),
                                            {EffectKind::poison}, Engine::TargetMode::enemyArea));

    Skill hitTriggered = testing::skill("Spite", SkillTarget::enemySingle, {testing::effect(EffectKind::poison)});
    hitTriggered.passiveTrigger = PassiveTrigger::hitReceived;
    c = Engine::effectContribution(one(hitTriggered), {EffectKind::poison}, Engine::TargetMode::enemy);
    ASSERT_TRUE(c);
    EXPECT_DOUBLE_EQ(c->value, 0.5);
    EXPECT_TRUE(c->isPassive);
}

TEST(TeamAuraScore, LimitedAurasScaleByTheMatchingShareOfTheOthers) {
    const Rubric rubric = Rubric::init(GameContent::clanBoss, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::speed);
    std::vector<Champion> team;
    for (const char* id : {"lead", "a", "b", "c", "d"}) team.push_back(testing::champion(id, id));
    team[1].affinity = team[2].affinity = Affinity::void_;
    const Aura limited{.stat = AuraStat::speed, .amount = 30, .area = AuraArea::all, .affinity = Affinity::void_};
    EXPECT_DOUBLE_EQ(*Engine::teamAuraScore(limited, team[0], team, rubric), 6.0 * 2 / 4);

    Aura nobody = limited;
    nobody.affinity = Affinity::force;
    EXPECT_FALSE(Engine::teamAuraScore(nobody, team[0], team, rubric));
    Aura arenaOnly = limited;
    arenaOnly.area = AuraArea::arena;
    EXPECT_FALSE(Engine::auraScore(arenaOnly.stat, arenaOnly.area, rubric, 30));
    EXPECT_FALSE(Engine::auraScore(AuraStat::resistance, AuraArea::all, rubric, 30));   // no weight in Clan Boss
}

TEST(AuraLabel, NamesTheStatAndTheRarityLimit) {
    EXPECT_EQ(Engine::auraLabel(AuraStat::critRate, std::nullopt), "C.RATE aura");
    EXPECT_EQ(Engine::auraLabel(AuraStat::hp, Rarity::legendary), "HP aura (Legendary allies)");
}

TEST(Playout, TurnsClanBossDamageOverTimeIntoACappedBonus) {
    testing::FakeContentScorers scorers;
    double dot = 0;
    scorers.playout = [&dot](const std::vector<Champion>&) {
        ClanBossPlayout::Report report;
        report.dotTotalPercent = dot;
        report.modeledDotSourceShare = 0.5;
        return report;
    };
    const Engine engine(ClanBossDifficulty::nightmare, false, false, DungeonDifficulty::normal, ArenaStrategy::speed,
                        EncounterContext{}, false, {}, scorers);
    Engine::TeamEvaluation base;
    base.score = 10;
    base.leaderID = "x";

    for (auto [total, bonus] : {std::pair{1500.0, 25.0}, {3000.0, 35.0}, {500.0, 10.0}}) {
        dot = total;
        const auto played = engine.applyPlayout(base, {}, GameContent::clanBoss);
        EXPECT_DOUBLE_EQ(played.score, 10 + 0.5 * bonus);
        EXPECT_EQ(played.rawScore, played.score);
        EXPECT_EQ(played.leaderID, "x");
    }
    EXPECT_EQ(engine.applyPlayout(base, {}, GameContent::dragon), base);
    Engine::TeamEvaluation judged = base;
    judged.clanBossAssessment = ClanBossTeamAssessment{};
    EXPECT_EQ(engine.applyPlayout(judged, {}, GameContent::clanBoss), judged);
}

}  // namespace scoring_helpers_test
}  // namespace raid
