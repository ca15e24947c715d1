#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "recommendation/recommendation_engine.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/fake_content_scorers.hpp"

namespace raid {
namespace team_evaluation_test {

using ::testing::ElementsAre;
using testing::FakeContentScorers;

SkillEffect fx(EffectKind kind, std::optional<SkillTarget> target = std::nullopt, std::optional<std::int64_t> duration = {}) {
    SkillEffect e = testing::effect(kind, target);
    e.duration = duration;
    return e;
}

Skill attack(std::vector<SkillEffect> effects = {}) { return testing::skill("Strike", SkillTarget::enemySingle, std::move(effects)); }

Skill withCooldown(Skill s, std::int64_t cooldown) {
    s.cooldown = cooldown;
    return s;
}

Champion member(std::string id, Role role, std::vector<Skill> skills = {attack()}) {
    Champion c = testing::champion(id, "Name " + id, std::move(skills));
    c.role = role;
    c.affinity = Affinity::void_;
    return c;
}

RecommendationEngine engine(const ContentScorers& scorers = contentScorers(), bool captured = false) {
    return RecommendationEngine(ClanBossDifficulty::ultraNightmare, captured, false, DungeonDifficulty::normal,
                                ArenaStrategy::speed, EncounterContext{}, false, {}, scorers);
}

std::vector<std::string> labels(const std::vector<Reason>& reasons) {
    std::vector<std::string> out;
    for (const Reason& r : reasons) out.push_back(r.label);
    return out;
}

bool hasLabel(const std::vector<Reason>& reasons, const std::string& label) {
    return std::any_of(reasons.begin(), reasons.end(), [&](const Reason& r) { return r.label == label; });
}

RecommendationEngine::TeamEvaluation evaluate(const RecommendationEngine& e, const std::vector<Champion>& team,
                                              const Rubric& rubric, const ChampionIDSet& preferred = {},
                                              bool withContext = true) {
    const auto context = e.makeEvaluationContext(team, rubric);
    return e.evaluate(team, rubric, preferred, {}, {}, withContext ? &context : nullptr, false);
}

Champion poisoner(std::string id) { return member(std::move(id), Role::support, {attack({fx(EffectKind::poison)})}); }

TEST(TeamEvaluation, PoisonCreditDiminishesOverThreeContributorsAndCriticalGapsCostTheirWeight) {
    const auto e = engine();
    const Rubric rubric = Rubric::init(GameContent::clanBoss, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::speed);
    const std::vector<Champion> three{poisoner("p1"), poisoner("p2"), poisoner("p3"), member("x", Role::support),
                                      member("y", Role::support)};
    const auto result = evaluate(e, three, rubric);
    // 25 + 15 + 9 for poison; decrease_def 22, decrease_atk 14 and sustain 12 are critical
    // and uncovered; every other need is non-critical and costs nothing.
    EXPECT_NEAR(result.score, 49.0 - 22 - 14 - 12, 1e-9);
    EXPECT_THAT(labels(result.gaps), ElementsAre("decrease_def", "decrease_atk", "sustain"));
    EXPECT_EQ(std::count_if(result.reasons.begin(), result.reasons.end(),
                            [](const Reason& r) { return r.label == "poison_damage"; }),
              3);

    auto four = three;
    four[3] = poisoner("x");   // a fourth poisoner is neither credited nor penalised
    EXPECT_NEAR(evaluate(e, four, rubric).score, result.score, 1e-9);

    auto detonated = three;
    detonated[4].traits = std::vector<SynergyTrait>{SynergyTrait::poisonActivator};
    const auto withActivator = evaluate(e, detonated, rubric);
    EXPECT_NEAR(withActivator.score - result.score, 12.0, 1e-9);
    EXPECT_THAT(withActivator.reasons.back(),
                ::testing::AllOf(::testing::Field(&Reason::label, "poison_detonation"),
                                 ::testing::Field(&Reason::championName, std::optional<std::string>("Name y")),
                                 ::testing::Field(&Reason::skillName,
                                                  std::optional<std::string>("Name p1, Name p2, Name p3"))));
}

TEST(TeamEvaluation, ProtectedRotationTakesOverSustainAndDecreaseAttack) {
    FakeContentScorers scorers;
    Champion protector = member("a_protector", Role::support,
                                {attack(), withCooldown(testing::skill("Ward", SkillTarget::allyAll,
                                                                       {fx(EffectKind::unkillable, std::nullopt, 2)}),
                                                        4)});
    ClanBossSurvival::Source source{"a_protector", "Name a_protector", "Ward", EffectKind::unkillable, 4, 2, 0};
    scorers.plansFromProfiles = [&](auto) {
        return std::vector<ClanBossSurvival::Plan>{{ClanBossSurvival::Plan::Kind::protectedRotation, {source}}};
    };
    const Skill mend = withCooldown(testing::skill("Mend", SkillTarget::allyAll, {fx(EffectKind::heal)}), 3);
    const std::vector<Champion> team{protector, member("b_healer", Role::support, {attack(), mend}),
                                     member("c_healer", Role::support, {attack(), mend}), member("d_attacker", Role::attack),
                                     member("e_attacker", Role::attack)};
    const auto e = engine(scorers);
    const Rubric rubric = Rubric::init(GameContent::clanBoss, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::speed);
    const auto result = evaluate(e, team, rubric);

    // poison -25, decrease_def -22, damage dealers 14 + 8.4, sustain 12 x 1.2 + 12 less one
    // excess healer at 16, buff protection 0.6 x 5 from the Unkillable; decrease_atk skipped.
    EXPECT_NEAR(result.score, -25 - 22 + 22.4 + (26.4 - 16) + 3.0, 1e-9);
    EXPECT_THAT(labels(result.gaps), ElementsAre("poison_damage", "decrease_def", "cb_rotation_setup", "excess_sustain"));
    EXPECT_TRUE(hasLabel(result.reasons, "cb_protected_rotation"));
    EXPECT_FALSE(hasLabel(result.reasons, "decrease_atk"));
}

TEST(TeamEvaluation, SandDevilReviveLoopIsWorthTheSleepNeedWithoutAnySleeper) {
    SkillEffect revive = fx(EffectKind::revive, SkillTarget::allySingle);
    SkillEffect reset = fx(EffectKind::allyCooldownReduction, SkillTarget::allySingle);
    Champion reviver = member("reviver", Role::support,
                              {attack(), withCooldown(testing::skill("Return", SkillTarget::allySingle, {revive, reset}), 5)});
    reviver.traits = std::vector<SynergyTrait>{SynergyTrait::selfSavingReviver};
    std::vector<Champion> team{reviver, member("striker", Role::attack), member("f1", Role::support),
                               member("f2", Role::support), member("f3", Role::support)};
    const auto e = engine();
    const Rubric rubric = Rubric::init(GameContent::sandDevil, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::speed);
    const auto withLoop = evaluate(e, team, rubric);
    EXPECT_TRUE(std::any_of(withLoop.reasons.begin(), withLoop.reasons.end(), [](const Reason& r) {
        return r.label == "sand_devil_revive_loop" && r.championName == "Name reviver" &&
               r.skillName == "Self-save and cooldown-reset revive";
    }));
    EXPECT_TRUE(hasLabel(withLoop.gaps, "sand_devil_revive_setup"));

    team[0].traits.reset();   // no loop: the critical sleep need is uncovered instead
    const auto withoutLoop = evaluate(e, team, rubric);
    EXPECT_TRUE(hasLabel(withoutLoop.gaps, "sleep_the_devil"));
    EXPECT_NEAR(withLoop.score - withoutLoop.score, 26.0 + 26.0, 1e-9);

    // A lone reviver has no partner and so no loop.
    team[0] = reviver;
    team[1] = member("striker", Role::support);
    EXPECT_FALSE(hasLabel(evaluate(e, team, rubric).reasons, "sand_devil_revive_loop"));
}

TEST(TeamEvaluation, AffinityAdvantageNamesTheFirstStrongMemberAndCapsAtThree) {
    const auto e = engine();
    const Rubric rubric = Rubric::init(GameContent::clanBoss, Affinity::spirit, DungeonDifficulty::normal, ArenaStrategy::speed);
    std::vector<Champion> team{member("a", Role::support), member("b", Role::support), member("c", Role::support),
                               member("d", Role::support), member("e", Role::support)};
    const double neutral = evaluate(e, team, rubric).score;

    team[1].affinity = Affinity::magic;
    auto one = evaluate(e, team, rubric);
    ASSERT_TRUE(hasLabel(one.reasons, "affinity_favored"));
    const Reason& favored = *std::find_if(one.reasons.begin(), one.reasons.end(),
                                          [](const Reason& r) { return r.label == "affinity_favored"; });
    EXPECT_EQ(favored.championName, "Name b");
    EXPECT_EQ(favored.skillName, "Magic");
    EXPECT_NEAR(one.score - neutral, 6.0, 1e-9);

    for (std::size_t i : {0u, 2u, 3u}) team[i].affinity = Affinity::magic;
    auto four = evaluate(e, team, rubric);
    const Reason& capped = *std::find_if(four.reasons.begin(), four.reasons.end(),
                                         [](const Reason& r) { return r.label == "affinity_favored"; });
    EXPECT_EQ(capped.championName, "Name a +3");
    EXPECT_NEAR(four.score - neutral, 18.0, 1e-9);

    team[4].affinity = Affinity::force;   // the spirit boss beats force
    auto weak = evaluate(e, team, rubric);
    EXPECT_THAT(weak.gaps.back(), ::testing::Field(&Reason::championName, std::optional<std::string>("Name e")));
    EXPECT_NEAR(weak.score - four.score, -10.0, 1e-9);
}

TEST(TeamEvaluation, AuraLeaderTiesGoToTheLargerAmountOnTheRubricWayAndToTheSmallerIDForHydra) {
    FakeContentScorers scorers;
    scorers.hydraEvaluation = [](const std::vector<Champion>&, bool) { return HydraTeamScoring::Evaluation{}; };
    const auto e = engine(scorers);
    // Both amounts exceed the speed reference by more than the 1.25 cap, so they score alike.
    std::vector<Champion> team{member("a", Role::support), member("b", Role::support), member("c", Role::support),
                               member("d", Role::support), member("e", Role::support)};
    team[0].aura = Aura{.stat = AuraStat::speed, .amount = 40, .area = AuraArea::all};
    team[3].aura = Aura{.stat = AuraStat::speed, .amount = 45, .area = AuraArea::all};
    const Rubric cb = Rubric::init(GameContent::clanBoss, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::speed);
    EXPECT_EQ(evaluate(e, team, cb).leaderID, "d");

    team.push_back(member("f", Role::support));
    const Rubric hydra = Rubric::init(GameContent::hydra, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::speed);
    EXPECT_EQ(evaluate(e, team, hydra).leaderID, "a");
}

TEST(TeamEvaluation, HydraWithoutDetailKeepsTheScoreButDropsTheExplanation) {
    FakeContentScorers scorers;
    scorers.hydraEvaluation = [](const std::vector<Champion>&, bool) {
        HydraTeamScoring::Evaluation h;
        h.score = 42;
        h.reasons.push_back(Reason{Reason::Kind::coverage, "hydra_head", std::nullopt, std::nullopt, std::nullopt});
        return h;
    };
    const auto e = engine(scorers);
    std::vector<Champion> team;
    for (const char* id : {"a", "b", "c", "d", "e", "f"}) team.push_back(member(id, Role::support));
    const Rubric rubric = Rubric::init(GameContent::hydra, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::speed);
    const auto context = e.makeEvaluationContext(team, rubric);
    const auto brief = e.evaluate(team, rubric, {"a"}, {}, {{"b", 3.5}}, &context, false);
    const auto full = e.evaluate(team, rubric, {"a"}, {}, {{"b", 3.5}}, &context, true);
    EXPECT_TRUE(brief.reasons.empty() && brief.gaps.empty() && !brief.hydraAssessment);
    EXPECT_EQ(full.reasons.size(), 1u);
    EXPECT_TRUE(full.hydraAssessment.has_value());
    EXPECT_DOUBLE_EQ(brief.score, 42 + 10 + 3.5);
    EXPECT_DOUBLE_EQ(full.score, brief.score);
}

TEST(TeamEvaluation, CapturedClanBossScorerJudgesOnlyWithCapturedBuildsAndSomeEvidence) {
    FakeContentScorers scorers;
    scorers.clanBossEvaluation = [](const std::vector<Champion>&) {
        ClanBossTeamScoring::Evaluation v;
        v.score = 1000;
        v.leaderID = "c";
        return std::optional(v);
    };
    std::vector<Champion> team{member("a", Role::support), member("b", Role::support), member("c", Role::support),
                               member("d", Role::support), member("e", Role::support)};
    const Rubric rubric = Rubric::init(GameContent::clanBoss, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::speed);

    EXPECT_LT(evaluate(engine(scorers, false), team, rubric).score, 1000);   // builds off: rubric
    const auto on = engine(scorers, true);
    const auto noStats = evaluate(on, team, rubric);   // context without profiles, no member complete
    EXPECT_LT(noStats.score, 1000);
    EXPECT_FALSE(noStats.clanBossAssessment);
    EXPECT_EQ(evaluate(on, team, rubric, {}, false).score, 1000);   // no context: always tried

    team[2].equippedStats = EquippedStats{40000, 3000, 2000, 200, 60, 150, 50, 250};
    const auto judged = evaluate(on, team, rubric, {"a", "e"});
    EXPECT_EQ(judged.score, 1000 + 20);   // two preferred members at 10 each
    EXPECT_EQ(judged.leaderID, "c");
    EXPECT_TRUE(judged.clanBossAssessment.has_value());
}

// The context's flattened facts must give exactly what the evaluation computes on the spot.
TEST(TeamEvaluation, ContextAndNoContextAgreeOnEveryRubricContent) {
    std::vector<Champion> roster = testing::syntheticChampions(40);
    for (std::size_t i = 0; i < roster.size(); ++i) {
        if (i % 5 == 0) roster[i].traits = std::vector<SynergyTrait>{SynergyTrait::poisonActivator};
        if (i % 6 == 1) roster[i].aura = Aura{.stat = AuraStat::hp, .amount = 30, .area = AuraArea::all,
                                              .affinity = roster[i].affinity};
    }
    const std::vector<Champion> opponents(roster.begin() + 30, roster.end());
    const InvestmentBonuses bonuses{{roster[3].id, 5}, {roster[7].id, 8}};
    const ChampionIDSet preferred{roster[2].id};
    const auto e = engine();
    for (GameContent content : kAllGameContents) {
        if (content == GameContent::hydra) continue;
        for (ArenaStrategy strategy : kAllArenaStrategies) {
            SCOPED_TRACE(std::string(rawValue(content)) + " " + std::string(rawValue(strategy)));
            const Rubric rubric = Rubric::init(content, Affinity::force, DungeonDifficulty::normal, strategy);
            const auto context = e.makeEvaluationContext(roster, rubric);
            const auto size = static_cast<std::size_t>(teamSize(content));
            for (std::size_t start = 0; start + size <= 30; start += 3) {
                std::vector<Champion> team(roster.begin() + static_cast<std::ptrdiff_t>(start),
                                           roster.begin() + static_cast<std::ptrdiff_t>(start + size));
                std::reverse(team.begin(), team.end());
                const auto fast = e.evaluate(team, rubric, preferred, opponents, bonuses, &context, false);
                const auto spot = e.evaluate(team, rubric, preferred, opponents, bonuses, nullptr, false);
                EXPECT_EQ(fast, spot);
            }
        }
    }
}

}  // namespace team_evaluation_test
}  // namespace raid
