#include "recommendation/encounter_planning.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/fake_content_scorers.hpp"
#include "testing/planning_fixtures.hpp"

namespace raid {
namespace encounter_planning_test {

using ::testing::Contains;
using ::testing::DoubleEq;
using ::testing::Not;

using testing::planning::attack;
using testing::planning::champion;
using testing::planning::effect;
using testing::planning::withEffect;

Champion withSpeed(Champion c, double speed) {
    EquippedStats stats;
    stats.speed = speed;
    c.equippedStats = stats;
    return c;
}

const std::string kKitOnly = "Some champions have no synced build, so they're compared by kit alone.";
const std::string kMaxHpCap =
    "On these Normal stages, attacks based on enemy MAX HP are capped at 10% of the target's HP. The app can't tell "
    "whether a skill reaches that cap, so don't count on uncapped damage.";

TeamPlanningAssessment assess(const std::vector<Champion>& team, GameContent content, const EncounterContext& encounter,
                              const std::map<std::string, double>& bonuses = {},
                              DungeonDifficulty difficulty = DungeonDifficulty::normal) {
    return EncounterPlanning::assess(team, content, encounter, bonuses, nullptr, true, difficulty, testing::FakeContentScorers());
}

TEST(EncounterPlanning, EmptyTeamAndSpeedSamples) {
    const auto empty = assess({}, GameContent::dragon, EncounterContext{});
    EXPECT_EQ(empty.survivalFit, 0);
    EXPECT_EQ(empty.damageFit, 0);
    EXPECT_EQ(empty.buildFit, 0);
    EXPECT_EQ(empty.unbuiltCount, 0);
    EXPECT_EQ(empty.contextFit, 1);
    EXPECT_EQ(empty.strategy, "Direct damage and support");
    EXPECT_EQ(empty.tradeoffs, std::vector<std::string>{std::string(kPlanningTradeoff)});

    EncounterContext boss;
    boss.bossSpeed = 200;
    const struct {
        const char* name;
        std::vector<Champion> team;
        double contextFit;
    } cases[] = {
        {"no member has a speed", {champion("a", {attack("A")}), champion("b", {attack("B")})}, 0.75},
        {"300 and 150", {withSpeed(champion("a", {}), 300), withSpeed(champion("b", {}), 150)}, 0.875},
        {"50 alone", {withSpeed(champion("a", {}), 50)}, 0.35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(assess(c.team, GameContent::dragon, boss).contextFit, c.contextFit);
    }
}

TEST(EncounterPlanning, ShieldHitsScaleTheContextFit) {
    Skill flurry = attack("Flurry");
    flurry.hits = 3;   // used every turn: 3 hits per turn
    const std::vector<Champion> team{champion("f", {flurry})};
    for (auto [shieldHits, factor] : {std::pair{12, 0.3}, {6, 0.5}, {3, 1.0}, {30, 0.3}}) {
        SCOPED_TRACE(shieldHits);
        EncounterContext c;
        c.shieldHits = shieldHits;
        const auto a = assess(team, GameContent::fireKnight, c);
        EXPECT_DOUBLE_EQ(a.contextFit, factor);
        EXPECT_THAT(a.warnings, Contains(::testing::StartsWith("Shield hits are estimated per rotation.")));
    }
}

TEST(EncounterPlanning, HydraHeadsCountWithDifficultyAlone) {
    EncounterContext c;
    c.hydraDifficulty = HydraDifficulty::nightmare;
    // Nobody answers any head: mean 0, so 1 - 0.45 x 1.3.
    EXPECT_DOUBLE_EQ(assess({champion("a", {attack("A")})}, GameContent::hydra, c).contextFit, 1 - 0.45 * 1.3);

    // A provoker answers decay fully; decay starts active and weighs 1.25 against 5 x 0.75.
    Champion provoker = withEffect("p", EffectKind::provoke);
    provoker.skills[0].effects[0].duration = 1;
    c.heads = {{HydraHead::decay, std::nullopt, true}};
    const double mean = 1.25 / (1.25 + 5 * 0.75);
    EXPECT_DOUBLE_EQ(assess({provoker}, GameContent::hydra, c).contextFit, 1 - 0.45 * 1.3 * (1 - mean));
    // A magic provoker is weak against a force head and answers at 0.65.
    c.heads[0].affinity = Affinity::force;
    const double weakMean = 1.25 * 0.65 / (1.25 + 5 * 0.75);
    EXPECT_DOUBLE_EQ(assess({provoker}, GameContent::hydra, c).contextFit, 1 - 0.45 * 1.3 * (1 - weakMean));
}

TEST(EncounterPlanning, BuildFitUnbuiltAndWarnings) {
    const std::vector<Champion> team{champion("a", {}), champion("b", {}), champion("c", {})};
    EncounterContext c;
    c.unbuiltIDs = {"c", "z"};
    const auto a = assess(team, GameContent::dragon, c, {{"a", 8}, {"b", 5}});
    EXPECT_DOUBLE_EQ(a.buildFit, (1 + 0.625 + 0) / 3);
    EXPECT_EQ(a.unbuiltCount, 1);
    EXPECT_THAT(a.warnings, Contains(kKitOnly));

    const struct {
        const char* name;
        GameContent content;
        std::int64_t stage;
        DungeonDifficulty difficulty;
        bool capWarning;
    } stages[] = {
        {"spider 21 normal", GameContent::spider, 21, DungeonDifficulty::normal, true},
        {"spider 25 normal", GameContent::spider, 25, DungeonDifficulty::normal, true},
        {"spider 26 normal", GameContent::spider, 26, DungeonDifficulty::normal, false},
        {"spider 21 hard", GameContent::spider, 21, DungeonDifficulty::hard, false},
        {"clan boss 21", GameContent::clanBoss, 21, DungeonDifficulty::normal, false},
    };
    for (const auto& s : stages) {
        SCOPED_TRACE(s.name);
        EncounterContext staged;
        staged.stage = s.stage;
        const auto w = assess(team, s.content, staged, {}, s.difficulty).warnings;
        EXPECT_EQ(std::count(w.begin(), w.end(), kMaxHpCap), s.capWarning ? 1 : 0);
    }
}

TEST(EncounterPlanning, WarningsComeInTheirOrder) {
    EncounterContext c;
    c.stage = 5;
    c.goal = SelectionGoal::fastClear;
    c.accuracyReference = 250;
    const auto w = assess({champion("a", {attack("A")})}, GameContent::dragon, c).warnings;
    EXPECT_EQ(w, (std::vector<std::string>{
                     "Accuracy is compared with the number you entered. It doesn't guarantee that debuffs land.",
                     kKitOnly,
                     "Some champions have no Auto presets set, so their skills use fully booked cooldowns.",
                     "Fast clear favors damage. Wave clears and actual clear time aren't predicted.",
                     "Some skills have no damage numbers in the app's data, so their damage is estimated from stats and kit.",
                 }));
    c.accuracyReference.reset();
    EXPECT_EQ(assess({}, GameContent::dragon, c).warnings.front(),
              "Stage saved. The app doesn't know this stage's exact stats; add the boss Speed, Accuracy or shield hits "
              "you've checked to compare against them.");
}

TEST(EncounterPlanningStrategy, LabelsByContent) {
    Skill flurry = attack("Flurry");
    flurry.hits = 3;
    Champion reviver = champion("r", {attack("R")});
    reviver.traits = std::vector<SynergyTrait>{SynergyTrait::selfSavingReviver};
    const struct {
        const char* name;
        std::vector<Champion> team;
        GameContent content;
        DungeonDifficulty difficulty;
        const char* label;
    } cases[] = {
        {"fire knight breaker with freeze", {champion("f", {flurry}), withEffect("z", EffectKind::freeze)}, GameContent::fireKnight, DungeonDifficulty::hard, "Shield break and control"},
        {"fire knight breaker, TM reduction at hard", {champion("f", {flurry}), withEffect("t", EffectKind::turnMeterReduction)}, GameContent::fireKnight, DungeonDifficulty::hard, "Shield break and damage"},
        {"fire knight breaker, TM reduction at normal", {champion("f", {flurry}), withEffect("t", EffectKind::turnMeterReduction)}, GameContent::fireKnight, DungeonDifficulty::normal, "Shield break and control"},
        {"fire knight without breaker", {withEffect("t", EffectKind::turnMeterReduction)}, GameContent::fireKnight, DungeonDifficulty::normal, "Control and damage"},
        {"sand devil reviver", {reviver, withEffect("s", EffectKind::sleep)}, GameContent::sandDevil, DungeonDifficulty::normal, "Revive cycle"},
        {"sand devil sleep", {withEffect("s", EffectKind::sleep)}, GameContent::sandDevil, DungeonDifficulty::normal, "Sleep window"},
        {"arena boost", {withEffect("b", EffectKind::turnMeterBoost)}, GameContent::arenaDefense, DungeonDifficulty::normal, "Speed opening"},
        {"arena without boost", {withEffect("h", EffectKind::hpBurn)}, GameContent::arenaOffense, DungeonDifficulty::normal, "Protection and recovery"},
        {"hard spider activation", {withEffect("a", EffectKind::activateHpBurn), withEffect("h", EffectKind::hpBurn)}, GameContent::spider, DungeonDifficulty::hard, "Burn activation"},
        {"hard spider hex", {withEffect("x", EffectKind::hex), withEffect("h", EffectKind::hpBurn)}, GameContent::spider, DungeonDifficulty::hard, "Hex and spiderling kills"},
        {"hard spider plain", {withEffect("h", EffectKind::hpBurn)}, GameContent::spider, DungeonDifficulty::hard, "Spiderling kills"},
        {"normal spider burns", {withEffect("h", EffectKind::hpBurn), withEffect("x", EffectKind::hex)}, GameContent::spider, DungeonDifficulty::normal, "Burn and sustain"},
        {"poison", {withEffect("p", EffectKind::poison)}, GameContent::dragon, DungeonDifficulty::hard, "Damage over time"},
        {"poison on hard ice golem", {withEffect("p", EffectKind::poison), withEffect("z", EffectKind::freeze)}, GameContent::iceGolem, DungeonDifficulty::hard, "Control and damage"},
        {"clan boss without plan", {withEffect("p", EffectKind::poison)}, GameContent::clanBoss, DungeonDifficulty::normal, "Damage over time"},
    };
    const testing::FakeContentScorers none;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncounterPlanning::strategy(c.team, c.content, c.difficulty, none), c.label);
    }

    testing::FakeContentScorers shields;
    shields.plans = [](const std::vector<Champion>&) {
        return std::vector<ClanBossSurvival::Plan>{{ClanBossSurvival::Plan::Kind::growingShields, {}},
                                                   {ClanBossSurvival::Plan::Kind::protectedRotation, {}}};
    };
    EXPECT_EQ(EncounterPlanning::strategy({}, GameContent::clanBoss, DungeonDifficulty::normal, shields), "Growing shields");
    EXPECT_EQ(EncounterPlanning::strategy({}, GameContent::dragon, DungeonDifficulty::normal, shields), "Direct damage and support");
}

TEST(EncounterPlanning, UsesCachedProfilesAsTheyStand) {
    Champion healer = withEffect("h", EffectKind::heal);
    healer.skills[0].effects[0].duration = 1;
    healer.skills[0].effects[0].chance = 0.5;
    auto cached = EncounterPlanning::Profile::init(healer, false);
    cached.durability = 1;   // disagrees with the champion on purpose
    const EncounterPlanning::Profiles cache{{"h", cached}};
    const auto a = EncounterPlanning::assess({healer}, GameContent::dragon, EncounterContext{}, {}, &cache, false,
                                             DungeonDifficulty::normal, testing::FakeContentScorers());
    EXPECT_DOUBLE_EQ(a.survivalFit, 0.5 * 0.3 + 0.4);
}

}  // namespace encounter_planning_test
}  // namespace raid
