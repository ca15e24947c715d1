/*
 * Exercises the Clan Boss team assessor on small hand-built teams whose expected indices can be
 * worked out by hand. The helpers build profiles directly: skills, per-turn frequencies and one
 * effect entry per skill effect. `run` then calls `assess` on Ultra Nightmare with no boss
 * affinity and the baseline assumptions unless told otherwise. Each test pins one rule: the lone
 * attacker's worked score, the damage-slot minimum, empty and stat-less teams, pace and Turn
 * Meter, ally attacks, debuff landing, leader indices and growing shields. Warnings and reasons
 * are matched as exact text and order, so any wording change in the assessor must be mirrored
 * here.
 */
#include "scoring/clan_boss_team_assessor.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/catalogue_fixtures.hpp"

namespace raid::ClanBossTeamScoring {
namespace clan_boss_team_assessor_test {

using raid::testing::champion;
using raid::testing::skill;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::Not;

// Warning texts are compared verbatim; kNoArea is absent for an empty team, so it only appears
// once there are members.
constexpr const char* kRanking = "Ranking indices are not predicted damage or verified fight length.";
constexpr const char* kMainForm =
    "Main form and booked cooldowns; Default Auto decisions, exact skill multipliers, random procs and shield sizes "
    "remain unvalidated.";
constexpr const char* kNoArea =
    "Demon Lord area/base-aura inputs are unavailable for some copies; equipment totals are used where known.";

// HP and DEF at the durability references, 50% CRIT rate, 100% CRIT damage.
EquippedStats stats(double speed = 190, double accuracy = 250) {
    // Field order is HP, ATK, DEF, SPD, CRIT rate, CRIT damage, RES, ACC, so the defaults are
    // 45000 HP, 3500 DEF, 190 SPD and 250 ACC.
    return EquippedStats{45000.0, 4000.0, 3500.0, speed, 50.0, 100.0, 50.0, accuracy};
}

// Each skill is listed both on the champion and as a scored skill, with one frequency per skill
// and one effect entry per skill effect carrying that frequency; an empty skill list yields a
// member that deals no damage.
Profile member(std::string id, std::vector<std::pair<Skill, double>> skills, std::optional<EquippedStats> s) {
    Profile p;
    p.champion = champion(id, "Name " + id);
    for (auto& [sk, f] : skills) {
        p.champion.skills.push_back(sk);
        p.skills.push_back(sk);
        p.frequency.push_back(f);
        for (const SkillEffect& e : sk.effects) p.effects.push_back({sk, e, f});
    }
    p.stats = s;
    return p;
}

// Attacks the boss with an A1 used on every turn.
Profile attacker(std::string id, std::optional<EquippedStats> s = stats()) {
    return member(std::move(id), {{skill("Strike", SkillTarget::enemySingle), 1.0}}, s);
}

// `leader` is a position in the vector as passed, and `minimum` is the damage-slot minimum handed
// straight to `assess`.
Evaluation run(const std::vector<Profile>& team, std::int64_t minimum = 1,
               const ClanBossScoringAssumptions& assumptions = ClanBossScoringAssumptions::baseline(),
               std::optional<std::int64_t> leader = std::nullopt) {
    return assess(std::span<const Profile>(team), leader, ClanBossDifficulty::ultraNightmare, std::nullopt,
                  assumptions, minimum);
}

// Reduces reasons to their labels so that order and repeats can be matched with ElementsAre.
std::vector<std::string> labels(const std::vector<Reason>& reasons) {
    std::vector<std::string> out;
    for (const Reason& r : reasons) out.push_back(r.label);
    return out;
}

// A single stat-complete attacker meets the minimum of 1, so its 10.5 score is left unchanged by
// the damage-slot multiplier.
TEST(ClanBossAssess, OneCapturedAttackerScoresItsWorkedValue) {
    // Crit 1 + 0.5 × 1 = 1.5, one use per boss turn, A = 1; survival 0.3 + 0.4 × durability 1.
    const Evaluation e = run({attacker("a")});
    EXPECT_DOUBLE_EQ(e.assessment.directAttackIndex, 1.5);
    EXPECT_DOUBLE_EQ(e.assessment.survivalIndex, 0.7);
    EXPECT_DOUBLE_EQ(e.scoreBeforeDamageSlotMultiplier, 10.5);
    EXPECT_DOUBLE_EQ(e.score, 10.5);
    EXPECT_EQ(e.assessment.modelVersion, "cb-build-fit-5");
    EXPECT_EQ(e.assessment.dedicatedDamageCount, 1);
    EXPECT_EQ(e.assessment.minimumDamageReduction, 0.0);
    EXPECT_FALSE(e.assessment.shieldAssessment);
    EXPECT_THAT(e.assessment.warnings, ElementsAre(kNoArea, kMainForm, kRanking));
    EXPECT_THAT(labels(e.reasons), ElementsAre("cb_captured_build", "cb_boss_damage_slots"));
    EXPECT_EQ(e.reasons[1].skillName, "Strike");
    EXPECT_TRUE(e.gaps.empty());
    ASSERT_EQ(e.assessment.members.size(), 1u);
    // At 190 SPD the member takes exactly 1 turn per boss turn, and without a leader its scoped
    // stats equal the defaults.
    EXPECT_EQ(e.assessment.members[0],
              (ClanBossTeamAssessment::Member{"a", "Name a", stats(), false, 1.0, 1.5}));
}

// Each case pairs minimum and multiplier-removal settings with the expected multiplier and whether
// the cb_damage_slots gap is reported.
TEST(ClanBossAssess, DamageSlotRuleAndStressAssumptions) {
    const struct {
        const char* name;
        std::int64_t minimum;
        bool removeMultiplier;
        double multiplier;
        bool gap;
    } cases[] = {
        {"minimum 2, one slot", 2, false, 0.5, true},
        {"minimum 1, one slot", 1, false, 1, false},
        {"minimum 0 reads as 1", 0, false, 1, false},
        {"multiplier removed", 2, true, 1, true},
    };
    // With one dealer, a minimum of 2 halves the score to 5.25 and reports the gap; removing the
    // multiplier restores 10.5 but still reports the gap, and a minimum of 0 behaves like 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClanBossScoringAssumptions assumptions = ClanBossScoringAssumptions::baseline();
        assumptions.removeDamageSlotMultiplier = c.removeMultiplier;
        const Evaluation e = run({attacker("a")}, c.minimum, assumptions);
        EXPECT_DOUBLE_EQ(e.damageSlotMultiplier, c.multiplier);
        EXPECT_DOUBLE_EQ(e.score, 10.5 * c.multiplier);
        // The gap is matched as a whole Reason, with its last three fields empty.
        EXPECT_EQ(std::find(e.gaps.begin(), e.gaps.end(), Reason{Reason::Kind::gap, "cb_damage_slots", {}, {}, {}}) !=
                      e.gaps.end(),
                  c.gap);
    }
    // A team without a dealer scores 0 whatever the minimum.
    EXPECT_EQ(run({member("s", {}, stats())}, 1).damageSlotMultiplier, 0);

    // Changing the assumptions id adds a diagnostic warning that quotes that id.
    ClanBossScoringAssumptions renamed = ClanBossScoringAssumptions::baseline();
    renamed.id = "renamed";
    EXPECT_THAT(run({attacker("a")}, 1, renamed).assessment.warnings,
                Contains("Diagnostic stress assumptions: renamed. These are not production weights or measured "
                         "uncertainty bounds."));
}

// An empty team keeps the 0.3 survival floor and only the two model warnings; it has no gap at
// minimum 0, but at minimum 1 the missing dealer becomes cb_damage_slots.
TEST(ClanBossAssess, EmptyTeamAndTeamWithoutStats) {
    const Evaluation empty = run({}, 0);
    EXPECT_EQ(empty.score, 0);
    EXPECT_TRUE(empty.assessment.members.empty());
    EXPECT_EQ(empty.assessment.minimumDamageReduction, 0.0);
    EXPECT_DOUBLE_EQ(empty.assessment.survivalIndex, 0.3);
    EXPECT_THAT(empty.assessment.warnings, ElementsAre(kMainForm, kRanking));
    EXPECT_TRUE(empty.reasons.empty());
    EXPECT_TRUE(empty.gaps.empty());
    EXPECT_THAT(labels(run({}, 1).gaps), ElementsAre("cb_damage_slots"));

    // With five attackers lacking stats, the warning counts copies and comes first, and
    // cb_missing_stats appears alone, with no damage-slot gap.
    std::vector<Profile> blind;
    for (const char* id : {"a", "b", "c", "d", "e"}) blind.push_back(attacker(id, std::nullopt));
    const Evaluation e = run(blind, 1);
    EXPECT_EQ(e.score, 0);
    EXPECT_EQ(e.assessment.warnings.front(),
              "5 copies lack complete combat stats; their output and durability cannot be assessed.");
    EXPECT_THAT(labels(e.gaps), ElementsAre("cb_missing_stats"));
    EXPECT_EQ(e.assessment.capturedMemberCount(), 0);
}

// 380 SPD yields 2 turns per boss turn, while 700 SPD stops at 3.5.
TEST(ClanBossAssess, PaceFromSpeedIsCappedAndTurnMeterCountsForEveryone) {
    EXPECT_DOUBLE_EQ(run({attacker("a", stats(380))}).assessment.members[0].estimatedTurnsPerBossTurn, 2.0);
    EXPECT_DOUBLE_EQ(run({attacker("a", stats(700))}).assessment.members[0].estimatedTurnsPerBossTurn, 3.5);

    // An all-ally boost of 100 used every turn by a 2-turn member supplies 2 extra turns to every
    // member, so the stat-less member reads exactly 2.0.
    SkillEffect boost = raid::testing::effect(EffectKind::turnMeterBoost);
    boost.amount = 100;
    const Evaluation e = run({attacker("a", stats(700)), attacker("b", std::nullopt),
                              member("tm", {{skill("Rally", SkillTarget::allyAll, {boost}), 1.0}}, stats(380))});
    // Supply 100 × 1 × 2 turns / 100 = 2 Turn Meter turns per boss turn.
    EXPECT_DOUBLE_EQ(e.assessment.members[0].estimatedTurnsPerBossTurn, 4.0);
    EXPECT_DOUBLE_EQ(e.assessment.members[1].estimatedTurnsPerBossTurn, 2.0);
    // The booster gains from its own supply (2 + 2 = 4), and the 700 SPD member also reads 4.0
    // rather than 3.5 + 2.
    EXPECT_DOUBLE_EQ(e.assessment.members[2].estimatedTurnsPerBossTurn, 4.0);
}

// Call grants an ally attack to every other member, up to 4. A recipient contributes only its
// first listed skill, so a member whose first skill is passive adds nothing to the allied index
// even though its own Strike still scores.
TEST(ClanBossAssess, AllyAttacksAddOnlyTheRecipientsFirstSkill) {
    Skill call = skill("Call", SkillTarget::enemySingle, {raid::testing::effect(EffectKind::jointAttack)});
    call.allyAttack = AllyAttack{AllyAttack::Selection::all, 4, std::nullopt};
    Skill hidden = skill("Passive", SkillTarget::selfOnly);
    hidden.kind = SkillKind::passive;
    const Profile caller = member("caller", {{call, 1.0}}, stats());
    const Profile passiveFirst =
        member("p", {{hidden, 0}, {skill("Strike", SkillTarget::enemySingle), 1.0}}, stats());

    const Evaluation e = run({caller, passiveFirst});
    EXPECT_GT(e.assessment.members[1].attackIndex, 0);
    EXPECT_EQ(e.assessment.alliedAttackIndex, 0);

    const Evaluation joined = run({caller, attacker("a")});
    EXPECT_DOUBLE_EQ(joined.assessment.alliedAttackIndex, 1.5);   // the attacker's A1 once per boss turn
    EXPECT_THAT(labels(joined.reasons), Contains("cb_allied_attacks"));
    // The allied-attack reason comes last and names the caller, not the recipient.
    EXPECT_EQ(joined.reasons.back().championName, "Name caller");

    // Unrecorded recipients: one warning per champion name, however many copies.
    call.allyAttack.reset();
    const Profile unrecorded = member("caller", {{call, 1.0}}, stats());
    const auto& warnings = run({unrecorded, unrecorded}).assessment.warnings;
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(),
                         "Name caller: ally-attack recipients are unrecorded; no unrestricted team attack is assumed."),
              1);
}

// The Decrease DEF reason needs a caster able to land the debuff; zero accuracy or missing stats
// suppress it.
TEST(ClanBossAssess, DebuffReasonNeedsALandingSource) {
    SkillEffect decrease = raid::testing::effect(EffectKind::decreaseDef);
    decrease.duration = 2;
    decrease.amount = 60;
    const Skill shred = skill("Shred", SkillTarget::enemyAll, {decrease});
    const auto reasonsWith = [&](std::optional<EquippedStats> s) {
        return labels(run({attacker("a"), member("d", {{shred, 0.5}}, s)}).reasons);
    };
    EXPECT_THAT(reasonsWith(stats(190, 250)), Contains("decrease_def"));
    EXPECT_THAT(reasonsWith(stats(190, 0)), Not(Contains("decrease_def")));
    EXPECT_THAT(reasonsWith(std::nullopt), Not(Contains("decrease_def")));

    // Full Decrease DEF coverage amplifies every strike by 1.35.
    EXPECT_DOUBLE_EQ(run({attacker("a"), member("d", {{shred, 0.5}}, stats())}).assessment.members[0].attackIndex,
                     1.5 * 1.35);
}

// Negative or past-the-end leader indices give exactly the leaderless evaluation.
TEST(ClanBossAssess, LeaderOutsideTheTeamReadsAsNoLeader) {
    Profile lead = attacker("a");
    lead.champion.aura = Aura{AuraStat::critRate, 20, AuraArea::all, {}, {}, {}};
    const Evaluation none = run({lead});
    for (std::int64_t index : {-1, 1, 7}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(run({lead}, 1, ClanBossScoringAssumptions::baseline(), index), none);
    }
    // A critRate aura with area all raises the scoped CRIT rate from 50 to 70 and adds aura_lead
    // as the last reason.
    const Evaluation led = run({lead}, 1, ClanBossScoringAssumptions::baseline(), 0);
    EXPECT_EQ(led.leaderID, "a");
    EXPECT_EQ(led.reasons.back(), (Reason{Reason::Kind::aura, "aura_lead", "Name a",
                                          "aura evaluated against the captured recipient stats", std::nullopt}));
    EXPECT_DOUBLE_EQ(*led.assessment.members[0].stats->criticalRate, 70);
    EXPECT_GT(led.score, none.score);
}

// Five supports each act once every four turns: a growing shield, three buff extensions and an
// Unkillable, with no attacker.
TEST(ClanBossAssess, GrowingShieldsOutrankAProtectedRotation) {
    auto buff = [](EffectKind kind, std::optional<std::int64_t> duration, std::optional<double> amount) {
        SkillEffect e = raid::testing::effect(kind, SkillTarget::allyAll);
        e.duration = duration;
        e.amount = amount;
        return e;
    };
    auto withCooldown = [](Skill s, std::int64_t cooldown) {
        s.cooldown = cooldown;
        return s;
    };
    const Skill shieldUp = withCooldown(
        skill("Shield Up", SkillTarget::allyAll, {buff(EffectKind::shield, 2, {}), buff(EffectKind::growShield, {}, {})}), 3);
    const Skill extend = withCooldown(skill("Extend", SkillTarget::allyAll, {buff(EffectKind::extendBuffs, {}, 2.0)}), 3);
    const Skill guard = withCooldown(skill("Guard", SkillTarget::allyAll, {buff(EffectKind::unkillable, 2, {})}), 4);
    const std::vector<Profile> team{member("a", {{shieldUp, 0.25}}, stats()), member("b", {{extend, 0.25}}, stats()),
                                    member("c", {{extend, 0.25}}, stats()), member("d", {{extend, 0.25}}, stats()),
                                    member("e", {{guard, 0.25}}, stats())};
    const Evaluation e = run(team);
    // Extension 3 × 2 × 0.25 = 1.5 turns per boss turn against a fastest pace of 1.
    EXPECT_EQ(e.assessment.shieldAssessment, (ClanBossShieldAssessment{1.5, 1.0, 1.0, true, 1.0}));
    EXPECT_DOUBLE_EQ(e.assessment.extensionSupply, 1.5);
    // 0.3 + 0.4 × durability 1 + the shield's 1.1, above the rotation's 0.8 × 0.5.
    EXPECT_DOUBLE_EQ(e.assessment.survivalIndex, 1.8);
    EXPECT_THAT(labels(e.reasons), ElementsAre("cb_captured_build", "cb_captured_build", "cb_captured_build",
                                               "cb_captured_build", "cb_captured_build", "cb_growing_shields",
                                               "cb_growing_shields", "cb_growing_shields", "cb_growing_shields"));
    // No member attacks, so the default minimum of 1 still yields cb_damage_slots, after the
    // shield-setup gap.
    EXPECT_THAT(labels(e.gaps), ElementsAre("cb_shield_setup", "cb_damage_slots"));
    EXPECT_THAT(e.assessment.warnings,
                Contains("Shield survival is unverified: opening order, shield capacity, growth versus incoming damage, "
                         "stun/slow effects and actual Auto presets are not simulated."));
    EXPECT_EQ(e.assessment.warnings.size(), 4u);
}

}  // namespace clan_boss_team_assessor_test
}  // namespace raid::ClanBossTeamScoring
