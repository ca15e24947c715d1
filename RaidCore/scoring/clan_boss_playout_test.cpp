#include "scoring/clan_boss_playout.hpp"

#include <cctype>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "json/json.hpp"
#include "testing/catalogue_fixtures.hpp"

namespace raid {
namespace clan_boss_playout_test {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

SkillEffect debuff(EffectKind kind, std::optional<double> amount, std::optional<std::int64_t> duration,
                   std::optional<double> chance = std::nullopt) {
    SkillEffect e = testing::effect(kind);
    e.type = EffectType::debuff;
    e.amount = amount;
    e.duration = duration;
    e.chance = chance;
    return e;
}

Skill active(std::string name, std::vector<SkillEffect> effects, std::optional<std::int64_t> cooldown = std::nullopt) {
    Skill s = testing::skill(std::move(name), SkillTarget::enemyAll, std::move(effects));
    s.kind = SkillKind::active;
    s.cooldown = cooldown;
    return s;
}

Skill passive(std::string name, std::optional<PassiveTrigger> trigger, std::vector<SkillEffect> effects,
              std::int64_t cooldown = 0) {
    Skill s = testing::skill(std::move(name), SkillTarget::enemyAll, std::move(effects));
    s.kind = SkillKind::passive;
    s.passiveTrigger = trigger;
    s.cooldown = cooldown;
    return s;
}

ClanBossPlayout::Report play(const std::vector<Champion>& team, std::int64_t turns = 50) {
    ClanBossPlayout::Assumptions a;
    a.bossTurns = turns;
    return ClanBossPlayout{a}.run(team);
}

TEST(ClanBossPlayout, EmptyTeamPlaysTheDefaultHorizonWithNothingOnTheBoss) {
    const ClanBossPlayout::Report r = ClanBossPlayout{}.run({});
    EXPECT_EQ(r.bossTurns, 50);
    EXPECT_EQ(r.dotPerTurn, std::vector<double>(50, 0.0));
    EXPECT_EQ(r.dotTotalPercent, 0);
    EXPECT_FALSE(r.turnsToFullHP);
    EXPECT_EQ(r.uptimes, (std::map<std::string, double>{
                             {"decrease_atk", 0}, {"decrease_def", 0}, {"poison_sensitivity", 0}, {"weaken", 0}}));
    EXPECT_THAT(r.dotByChampion, IsEmpty());
    EXPECT_THAT(r.warnings, IsEmpty());
    EXPECT_EQ(r.modeledDotSourceShare, 1);
    ASSERT_EQ(r.assumptions.size(), 13u);
    EXPECT_EQ(r.assumptions[1],
              "Horizon: 50 boss turns; every champion takes one turn per boss turn (comparable-speed baseline \u2014 no "
              "speed tuning).");
    EXPECT_EQ(r.assumptions[4], "Boss holds at most 10 debuffs; same-kind debuffs refresh, never stack; one HP Burn max.");
    EXPECT_EQ(r.assumptions[6], "Poison Sensitivity raises every poison tick by its booked % (25%) while it's up.");
    EXPECT_EQ(r.assumptions[9],
              "Incoming-hit baseline: [1, 2, 0] hits per member across repeating boss turns (Void AoEs by default). "
              "Stun targeting and non-Void hit patterns are not inferred.");
}

struct PerTurnCase {
    const char* name;
    std::vector<Champion> team;
    std::vector<double> firstTurns;
};

class ClanBossPlayoutPerTurn : public ::testing::TestWithParam<PerTurnCase> {};

TEST_P(ClanBossPlayoutPerTurn, DealsTheWorkedDamageEachBossTurn) {
    const auto& c = GetParam();
    const ClanBossPlayout::Report r = play(c.team, static_cast<std::int64_t>(c.firstTurns.size()));
    EXPECT_THAT(r.dotPerTurn, ElementsAreArray(c.firstTurns));
}

const Champion kPoisoner = testing::champion("p", "Poisoner", {active("Sting", {debuff(EffectKind::poison, 2.5, 2)})});

INSTANTIATE_TEST_SUITE_P(
    Worked, ClanBossPlayoutPerTurn,
    ::testing::Values(
        // One stack a turn lasting two ticks levels at two stacks.
        PerTurnCase{"poison", {kPoisoner}, {2.5, 5, 5, 5}},
        // A second burn only refreshes the first, so one 3% burn ticks every turn.
        PerTurnCase{"burn", {testing::champion("b", "Burner", {active("Flame", {debuff(EffectKind::hpBurn, {}, 3)})})},
                    {3, 3, 3, 3}},
        // Sensitivity (cooldown 3) takes the turn when ready and lifts the ticks it overlaps by 25%.
        PerTurnCase{"sensitivity",
                    {testing::champion("s", "Sensitiser",
                                       {active("Sting", {debuff(EffectKind::poison, 2.5, 2)}),
                                        active("Soften", {debuff(EffectKind::poisonSensitivity, 25, 2)}, 3)})},
                    {0, 3.1, 5, 3.1, 3.1, 5, 3.1}},
        // A poison placed by a received-hit passive ticks from the next boss turn, once per hit of [1, 2, 0].
        PerTurnCase{"hit passive",
                    {testing::champion("h", "Thorn",
                                       {active("Poke", {}),
                                        passive("Barbs", PassiveTrigger::hitReceived, {debuff(EffectKind::poison, 1, 1)})})},
                    {0, 1, 2, 0, 1, 2}},
        // An owner-turn-start passive with cooldown 2 fires before the action, every second turn.
        PerTurnCase{"turn-start passive",
                    {testing::champion("t", "Dawn",
                                       {active("Poke", {}),
                                        passive("Rise", PassiveTrigger::ownerTurnStart,
                                                {debuff(EffectKind::poison, 4, 1)}, 2)})},
                    {4, 0, 4, 0, 4}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(ClanBossPlayout, SumsTotalsAveragesAndTheTurnTheBossWouldFall) {
    const ClanBossPlayout::Report r = play({kPoisoner}, 50);
    EXPECT_EQ(r.dotTotalPercent, 247.5);
    EXPECT_EQ(r.poisonTotalPercent, 247.5);
    EXPECT_EQ(r.turnsToFullHP, 21);   // 2.5 + 19 x 5 = 97.5 after turn 20
    EXPECT_EQ(r.avgPoisonStacks, 2.0);   // 99 stacks over 50 turns
    EXPECT_EQ(r.dotByChampion, (std::map<std::string, double>{{"Poisoner", 247.5}}));
    EXPECT_THAT(r.warnings, IsEmpty());
}

TEST(ClanBossPlayout, SameKindDebuffsFromTwoChampionsCombineAsExpectedValues) {
    const auto shredder = [](std::string id) {
        return testing::champion(id, id, {active("Shred", {debuff(EffectKind::decreaseDef, 60, 1, 0.5)})});
    };
    const ClanBossPlayout::Report r = play({shredder("a"), shredder("b")}, 10);
    EXPECT_EQ(r.uptimes.at("decrease_def"), 0.75);
    EXPECT_EQ(r.avgDebuffSlotsUsed, 0.8);   // 0.75 rounded half away from zero
    EXPECT_EQ(r.uptimes.at("weaken"), 0);
}

TEST(ClanBossPlayout, StacksFindingNoFreeSlotAreLostAndTheTextsFollowTheAssumptions) {
    ClanBossPlayout::Assumptions a;
    a.bossTurns = 4;
    a.debuffSlots = 1.5;
    a.defaultSensitivityPercent = 30;
    a.incomingBossHitsPerTurn = {2};
    const Champion c = testing::champion(
        "c", "Crowder", {active("Crowd", {debuff(EffectKind::decreaseDef, 60, 1), debuff(EffectKind::poison, 2.5, 1)})});
    const ClanBossPlayout::Report r = ClanBossPlayout{a}.run({c});
    EXPECT_EQ(r.overflowStacksLost, 2.0);   // half a stack each turn
    EXPECT_THAT(r.dotPerTurn, ElementsAre(1.3, 1.3, 1.3, 1.3));
    EXPECT_EQ(r.assumptions[1],
              "Horizon: 4 boss turns; every champion takes one turn per boss turn (comparable-speed baseline \u2014 no "
              "speed tuning).");
    EXPECT_EQ(r.assumptions[4], "Boss holds at most 1.5 debuffs; same-kind debuffs refresh, never stack; one HP Burn max.");
    EXPECT_EQ(r.assumptions[6], "Poison Sensitivity raises every poison tick by its booked % (30%) while it's up.");
    EXPECT_EQ(r.assumptions[9],
              "Incoming-hit baseline: [2] hits per member across repeating boss turns (Void AoEs by default). Stun "
              "targeting and non-Void hit patterns are not inferred.");
}

TEST(ClanBossPlayout, WarnsOfEveryDataGapOnceInItsOrder) {
    const Champion gaps = testing::champion(
        "g", "Gappy",
        {active("Jab", {debuff(EffectKind::poison, {}, 2)}),
         active("Slow", {debuff(EffectKind::decreaseSpeed, 30, 2)}),   // immune kind: worth 0, no warning
         active("Melt", {debuff(EffectKind::hpBurn, {}, 2)}),
         passive("Venom Skin", std::nullopt, {debuff(EffectKind::poison, 5, 2)})});
    const Champion idle = testing::champion("i", "Idle", {passive("Aura of Rot", std::nullopt, {})});
    const ClanBossPlayout::Report r = play({gaps, idle}, 20);
    EXPECT_THAT(r.warnings,
                ElementsAre("Gappy \u2014 Melt: no booked cooldown, assumed 4.",
                            "Idle: no active skills recorded; only explicitly triggered passives can contribute.",
                            "Gappy \u2014 Venom Skin: passive trigger unknown; omitted from the playout. Refinement is "
                            "reduced by modeled DoT source coverage.",
                            "Gappy \u2014 Jab: no booked poison amount, assumed 2.5% (weak tier \u2014 conservative).",
                            "Gappy \u2014 Melt: no booked HP Burn amount, assumed 3.0% (the only in-game tier)."));
    EXPECT_THAT(r.unmodeledPassiveDamageSources, ElementsAre("Gappy \u2014 Venom Skin"));
    EXPECT_DOUBLE_EQ(r.modeledDotSourceShare, 2.0 / 3.0);
}

TEST(ClanBossPlayout, AHorizonBelowOneTurnPlaysNothingAndStaysFinite) {
    const ClanBossPlayout::Report r = play({kPoisoner}, 0);
    EXPECT_EQ(r.bossTurns, 0);
    EXPECT_THAT(r.dotPerTurn, IsEmpty());
    EXPECT_EQ(r.avgPoisonStacks, 0);
    EXPECT_EQ(r.uptimes.at("decrease_def"), 0);
    EXPECT_EQ(r.avgDebuffSlotsUsed, 0);
}

TEST(ClanBossPlayout, ReportReadsBackFromItsJsonAndLeavesOutAnAbsentFullHpTurn) {
    for (std::int64_t turns : {10, 50}) {
        const ClanBossPlayout::Report r = play({kPoisoner}, turns);
        const json::Value v = encode(r);
        EXPECT_EQ(v.object().find("turnsToFullHP") != nullptr, r.turnsToFullHP.has_value());
        EXPECT_EQ(decodeClanBossPlayoutReport(json::parse(json::write(v)).object()), r);
    }
    json::Object missing = encode(play({kPoisoner}, 3)).object();
    std::erase_if(missing.members(), [](const auto& m) { return m.first == "warnings"; });
    EXPECT_THROW(decodeClanBossPlayoutReport(missing), json::DecodeError);
}

}  // namespace clan_boss_playout_test
}  // namespace raid
