/*
 * Drives the input check from a table: each row changes one field of a fresh copy of a fixture in
 * which every optional field is set, then either expects the exact sentence thrown as
 * AccountSnapshotError or expects no throw. Rows that stop exactly at a bound show that ranges are
 * inclusive. A second test breaks several stages at once to pin down their order, and a third
 * passes a fixture whose lists all sit at their limits.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "account/account_snapshot_error.hpp"
#include "testing/rotation_fixtures.hpp"

namespace raid::ClanBossRotation {
namespace rotation_input_validation_test {

using namespace testing::rotation;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Non-finite values show that the range and isfinite checks refuse NaN and infinity rather than
// letting them slip past a comparison.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Each expected sentence must match the thrown text byte for byte, because StrEq compares the
// whole message.
const char* const kTeam = "Invalid rotation team, horizon or encounter settings.";
// The fixture carries an entry for boss turn 2; turn 3 fails the every-third-turn rule, and turn 8
// lies beyond the horizon.
const char* const kAccuracy = "Decrease ACC recipients must identify team copies on a Magic AoE 2 boss turn.";
// The member sentence embeds the name, so this constant holds only while the fixture's first
// member is named Caster.
const char* const kCaster = "Invalid speed, skill or preset for Caster.";
// The 257-byte skill ID row also gives the skill a name, so the name check passes and this skill
// sentence is the one raised.
const char* const kSkill = "Invalid rotation skill.";
// Shared by many effect rules, among them the 100.5 amount and the 1.5-turn extension.
const char* const kEffect = "Invalid rotation effect.";
// Raised by the status's own validate, reached both from initial statuses and from effect
// statuses.
const char* const kStatus = "Invalid timed status.";
// Covers anchorless or doubly anchored procs, unknown targets, wrong operations, empty evidence
// and fractional cooldown reductions.
const char* const kProc = "Invalid explicit proc outcome.";
// Refused here: a boss cast naming "aoe2" on turn 3, which is the stun turn, and a repeated cast,
// target and skill triple.
const char* const kScheduled = "Invalid or duplicate cooldown outcome for a scheduled action.";
// Refused here: an amount of 2 instead of 1, an ineligible build, an unknown damage skill, and a
// skill with no cooldown.
const char* const kMerciless =
    "Merciless requires an eligible build, an attack skill and a one-turn reduction to one cooldown.";
// A second choice for the same cast fails even with a different target, because choices are keyed
// without their target.
const char* const kChoice = "Invalid or duplicate selected-ally choice.";
// Duplicating the placing effect raises the match count to 2, which this sentence refuses.
const char* const kOutcome = "A boss debuff outcome must identify one modeled effect on a scheduled cast.";
// The boss's own cast fails because no team member has the boss's ID.
const char* const kObservation =
    "A buff slot observation must identify a modeled buff cast, ally and occupied slot count.";
// Bounds count bytes, not characters: 254 n's plus the two-byte é make 256 bytes and pass, while
// 255 plus é make 257 and fail.
const char* const kName = "Each rotation member and skill needs a bounded name.";

// These accessors fix the fixture's layout that rows rely on: member 0 is the caster, its action 1
// is a2, proc 0 is the Merciless proc and proc 1 is cast-anchored.
Member& caster(Input& in) { return in.members[0]; }
Action& a2(Input& in) { return in.members[0].actions[1]; }
// Rows index this skill's effects by position, such as the shield effect at 0 and the status
// placement at 4, so reordering the fixture's effects changes what those rows break.
Effect& a2Effect(Input& in, std::size_t i) { return in.members[0].actions[1].effects[i]; }
Proc& merciless(Input& in) { return in.procs[0]; }
Proc& anchored(Input& in) { return in.procs[1]; }

// One table row; SCOPED_TRACE prints its name when an expectation fails.
struct Case {
    const char* name;
    // Captureless lambdas in the table convert to this plain function pointer.
    void (*change)(Input&);
    const char* sentence;   // nullptr: the input stays valid
};

// Each row breaks (or stretches to its bound) one rule of the fixture in which every
// optional field is set, so every reference between records is in play.
const Case kCases[] = {
    // team, horizon and encounter
    {"six members", [](Input& in) { for (int i = 3; i <= 6; ++i) in.members.push_back(member("copy-" + std::to_string(i), 100)); }, kTeam},
    {"no members", [](Input& in) { in.members.clear(); }, kTeam},
    {"duplicate id", [](Input& in) { in.members[1].instanceID = "copy-1"; }, kTeam},
    {"the boss's id", [](Input& in) { in.members[1].instanceID = "boss"; in.stunTargetID.reset(); }, kTeam},
    {"id of 257 bytes", [](Input& in) { in.members[1].instanceID = std::string(257, 'x'); in.stunTargetID = in.members[1].instanceID; }, kTeam},
    {"id of 256 bytes", [](Input& in) { in.members[1].instanceID = std::string(256, 'x'); in.stunTargetID = in.members[1].instanceID; caster(in).selectedAllyID.reset(); in.setTargetChoices({}); }, nullptr},
    {"empty id", [](Input& in) { in.members[1].instanceID = ""; }, kTeam},
    {"200 boss turns", [](Input& in) { in.bossTurns = 200; }, nullptr},
    {"201 boss turns", [](Input& in) { in.bossTurns = 201; }, kTeam},
    {"boss SPD 1 and 2000", [](Input& in) { in.bossSpeed = 1; in.members[1].speed = 2000; }, nullptr},
    {"boss SPD 0.5", [](Input& in) { in.bossSpeed = 0.5; }, kTeam},
    {"boss SPD 2000.5", [](Input& in) { in.bossSpeed = 2000.5; }, kTeam},
    {"boss SPD NaN", [](Input& in) { in.bossSpeed = kNaN; }, kTeam},
    {"stun target not a member", [](Input& in) { in.stunTargetID = "copy-9"; }, kTeam},
    {"Spirit slow on a Force boss", [](Input& in) { in.affinity = Affinity::force; in.magicAccuracyDropTargetsByBossTurn.reset(); in.spiritSlowTargetIDs = {"copy-1"}; }, kTeam},
    {"Spirit slow on a Spirit boss", [](Input& in) { in.affinity = Affinity::spirit; in.magicAccuracyDropTargetsByBossTurn.reset(); in.spiritSlowTargetIDs = {"copy-1"}; }, nullptr},
    {"Spirit slow twice", [](Input& in) { in.affinity = Affinity::spirit; in.magicAccuracyDropTargetsByBossTurn.reset(); in.spiritSlowTargetIDs = {"copy-1", "copy-1"}; }, kTeam},
    {"1001 procs", [](Input& in) { in.procs.resize(1001, in.procs[0]); }, kTeam},
    // Decrease ACC recipients
    {"ACC entry for boss turn 5 of 5", [](Input& in) { in.bossTurns = 5; }, nullptr},
    {"ACC entry for boss turn 3", [](Input& in) { (*in.magicAccuracyDropTargetsByBossTurn)[3] = {}; }, kAccuracy},
    {"ACC entry beyond the horizon", [](Input& in) { (*in.magicAccuracyDropTargetsByBossTurn)[8] = {}; }, kAccuracy},
    {"ACC entry on a Void boss", [](Input& in) { in.affinity = Affinity::void_; }, kAccuracy},
    {"ACC recipient twice", [](Input& in) { (*in.magicAccuracyDropTargetsByBossTurn)[2] = {"copy-1", "copy-1"}; }, kAccuracy},
    {"ACC recipient not a member", [](Input& in) { (*in.magicAccuracyDropTargetsByBossTurn)[2] = {"copy-9"}; }, kAccuracy},
    // names, copied into every event and note that mentions them
    {"member name of 256 bytes", [](Input& in) { in.members[1].name = std::string(254, 'n') + "\xC3\xA9"; }, nullptr},
    {"member name of 257 bytes", [](Input& in) { in.members[1].name = std::string(255, 'n') + "\xC3\xA9"; }, kName},
    {"blank member name", [](Input& in) { caster(in).name = " \n"; }, kName},
    {"skill name of 257 bytes", [](Input& in) { a2(in).name = std::string(257, 'n'); }, kName},
    {"empty skill name", [](Input& in) { caster(in).actions[0].name = ""; }, kName},
    {"skill id of 257 bytes", [](Input& in) { caster(in).actions.push_back(skill(std::string(257, 'a'))); caster(in).actions.back().name = "Long"; }, kSkill},
    // member and preset
    {"attack -0", [](Input& in) { caster(in).attack = -0.0; }, nullptr},
    {"infinite critical damage", [](Input& in) { caster(in).criticalDamage = kInfinity; }, kCaster},
    {"SPD 2001", [](Input& in) { caster(in).speed = 2001; }, kCaster},
    {"fill bonus 1001", [](Input& in) { caster(in).turnMeterFillBonusPercent = 1001; }, kCaster},
    {"negative accuracy", [](Input& in) { caster(in).accuracy = -1; }, kCaster},
    {"defense 0", [](Input& in) { caster(in).defense = 0; }, kCaster},
    {"shield gem bonus 1.5", [](Input& in) { caster(in).shieldGemBonus = 1.5; }, kCaster},
    {"opening Magma HP 0.5", [](Input& in) { caster(in).openingMagmaShieldHP = 0.5; }, kCaster},
    {"initial Magma Shield", [](Input& in) { caster(in).initialStatuses.push_back(status(StatusKind::magmaShield, 2)); }, kCaster},
    {"11 skills", [](Input& in) { for (int i = 4; i <= 11; ++i) caster(in).actions.push_back(skill("a" + std::to_string(i))); }, kCaster},
    {"two skills with one id", [](Input& in) { caster(in).actions.push_back(skill("a2")); }, kCaster},
    {"a1 with a cooldown", [](Input& in) { caster(in).actions[0].cooldown = 1; }, kCaster},
    {"a1 needs a fallen ally", [](Input& in) { caster(in).actions[0].requiresFallenAlly = true; }, kCaster},
    {"a1 needs no fallen ally (false)", [](Input& in) { caster(in).actions[0].requiresFallenAlly = false; }, nullptr},
    {"a1 disabled", [](Input& in) { caster(in).preset.disabled.push_back("a1"); }, kCaster},
    {"disabled twice", [](Input& in) { caster(in).preset.disabled.push_back("a3"); }, kCaster},
    {"a1 delayed 1", [](Input& in) { caster(in).preset.delays["a1"] = 1; }, kCaster},
    {"a1 delayed 0", [](Input& in) { caster(in).preset.delays["a1"] = 0; }, nullptr},
    {"priority twice", [](Input& in) { caster(in).preset.priorities.push_back("a2"); }, kCaster},
    {"priority of an unknown skill", [](Input& in) { caster(in).preset.priorities.push_back("a9"); }, kCaster},
    {"Default Auto skill unknown", [](Input& in) { caster(in).preset.defaultAutoSkills->push_back("a9"); }, kCaster},
    {"delay 100", [](Input& in) { caster(in).preset.delays["a3"] = 100; }, nullptr},
    {"delay 101", [](Input& in) { caster(in).preset.delays["a3"] = 101; }, kCaster},
    {"negative delay", [](Input& in) { caster(in).preset.delays["a3"] = -1; }, kCaster},
    {"opener disabled", [](Input& in) { caster(in).preset.opener = "a3"; caster(in).preset.delays.clear(); }, kCaster},
    {"opener delayed", [](Input& in) { caster(in).preset.delays["a2"] = 2; }, kCaster},
    {"no opener", [](Input& in) { caster(in).preset.opener.reset(); }, nullptr},
    {"selected ally not a member", [](Input& in) { caster(in).selectedAllyID = "copy-9"; }, kCaster},
    {"selected ally itself", [](Input& in) { caster(in).selectedAllyID = "copy-1"; }, nullptr},
    {"20 initial statuses", [](Input& in) { caster(in).initialStatuses.resize(20, status(StatusKind::increaseSpeed, 1, 10)); }, nullptr},
    {"21 initial statuses", [](Input& in) { caster(in).initialStatuses.resize(21, status(StatusKind::increaseSpeed, 1, 10)); }, kCaster},
    {"initial status of 1001 turns", [](Input& in) { caster(in).initialStatuses[0].remaining = 1001; }, kStatus},
    {"initial status without a source", [](Input& in) { caster(in).initialStatuses[0].source = ""; }, kStatus},
    // skills
    {"cooldown 21", [](Input& in) { a2(in).cooldown = 21; }, kSkill},
    {"21 effects", [](Input& in) { a2(in).effects.resize(21, effect(Operation::fillTurnMeter, Target::selfOnly, 10)); }, kSkill},
    {"cooldown 0 and 20 effects", [](Input& in) { a2(in).cooldown = 0; a2(in).effects.resize(20, effect(Operation::fillTurnMeter, Target::selfOnly, 10)); in.procs.clear(); }, nullptr},
    {"refresh on a1", [](Input& in) { caster(in).actions[0].defaultAutoRefresh = a2(in).defaultAutoRefresh; }, "Invalid Default Auto condition."},
    {"refresh of a buff", [](Input& in) { a2(in).defaultAutoRefresh->bossDebuffs = {StatusKind::shield}; }, "Invalid Default Auto condition."},
    {"refresh for 21 turns", [](Input& in) { a2(in).defaultAutoRefresh->minimumRemainingTurns = 21; }, "Invalid Default Auto condition."},
    {"threshold 100.5", [](Input& in) { a2(in).defaultAutoMinimumBossMeterPercent = 100.5; }, "Invalid Default Auto boss Turn Meter threshold."},
    {"rank on a1", [](Input& in) { caster(in).actions[0].defaultAutoRank = 1; }, "Invalid Default Auto skill rank."},
    {"rank 10", [](Input& in) { a2(in).defaultAutoRank = 10; }, nullptr},
    {"rank 11", [](Input& in) { a2(in).defaultAutoRank = 11; }, "Invalid Default Auto skill rank."},
    // effects
    {"amount 100.5", [](Input& in) { a2Effect(in, 2).amount = 100.5; }, kEffect},
    {"extension of 1.5 turns", [](Input& in) { a2(in).effects.push_back(effect(Operation::extendBuffs, Target::allAllies, 1.5)); }, kEffect},
    {"fill of 12.5", [](Input& in) { a2(in).effects.push_back(effect(Operation::fillTurnMeter, Target::allAllies, 12.5)); }, nullptr},
    {"placement without a status", [](Input& in) { a2Effect(in, 4).status.reset(); }, kEffect},
    {"forecast chance on a fill", [](Input& in) { Effect e = effect(Operation::fillTurnMeter, Target::allAllies, 10); e.forecastChance = 0.5; a2(in).effects.push_back(e); }, kEffect},
    {"recorded outcome for a buff", [](Input& in) { a2Effect(in, 4).requiresRecordedBossDebuffOutcome = true; }, "Only boss debuff effects accept recorded application outcomes."},
    {"Shadowkin selector on a buff", [](Input& in) { a2Effect(in, 4).target = Target::soleShadowkinAlly; }, "The Shadowkin ally selector is for joined attacks."},
    {"named cooldown of another caster's skill", [](Input& in) { a2Effect(in, 3).cooldownSkillID = "a9"; }, "A named cooldown reduction must identify one of the caster's skills."},
    {"named cooldown for all allies", [](Input& in) { a2Effect(in, 3).target = Target::allAllies; }, "A named cooldown reduction must identify one of the caster's skills."},
    {"Magma Shield from a skill", [](Input& in) { a2Effect(in, 4).status->kind = StatusKind::magmaShield; }, "Supply Magma Shield as a battle-start capacity."},
    {"effect status of 0 turns", [](Input& in) { a2Effect(in, 4).status->remaining = 0; }, kStatus},
    {"DEF shield without DEF", [](Input& in) { a2Effect(in, 0).shieldScaling->stat = ShieldStat::defense; caster(in).defense.reset(); }, "Invalid shield scaling formula or missing scoped stats."},
    {"shield multiplier 0.001", [](Input& in) { a2Effect(in, 0).shieldScaling->multiplier = 0.001; }, "Invalid shield scaling formula or missing scoped stats."},
    {"growth on a fill", [](Input& in) { a2Effect(in, 2).operation = Operation::fillTurnMeter; }, "Invalid growth per extended buff turn."},
    // procs
    {"proc with both anchors", [](Input& in) { anchored(in).afterTurn = 3; }, kProc},
    {"proc with no anchor", [](Input& in) { merciless(in).afterTurn.reset(); }, kProc},
    {"proc after turn 1500", [](Input& in) { merciless(in).afterTurn = 1500; }, nullptr},
    {"proc after turn 1501", [](Input& in) { merciless(in).afterTurn = 1501; }, kProc},
    {"proc on a stranger", [](Input& in) { merciless(in).targetID = "copy-9"; }, kProc},
    {"proc placing a status", [](Input& in) { merciless(in).operation = Operation::placeStatus; }, kProc},
    {"proc without evidence", [](Input& in) { merciless(in).evidence = ""; }, kProc},
    {"cooldown proc of 1.5 turns", [](Input& in) { anchored(in).amount = 1.5; }, kProc},
    {"extra turn naming a skill", [](Input& in) { in.procs.push_back(Proc::afterTurnNumber(3, "copy-1", Operation::extraTurn, 0, "a2", "video")); }, kProc},
    {"boss turn 3 is the stun", [](Input& in) { anchored(in).afterAction = ScheduledAction{"boss", 3, "stun"}; }, nullptr},
    {"boss turn 4 is AoE 1", [](Input& in) { anchored(in).afterAction = ScheduledAction{"boss", 4, "aoe1"}; }, nullptr},
    {"boss turn 3 named AoE 2", [](Input& in) { anchored(in).afterAction = ScheduledAction{"boss", 3, "aoe2"}; }, kScheduled},
    {"cast of an unknown skill", [](Input& in) { anchored(in).afterAction = ScheduledAction{"copy-2", 1, "a2"}; }, kScheduled},
    {"cast on own turn 1501", [](Input& in) { anchored(in).afterAction = ScheduledAction{"copy-2", 1501, "a1"}; }, kScheduled},
    {"cast-anchored fill", [](Input& in) { anchored(in).operation = Operation::fillTurnMeter; anchored(in).skillID.reset(); }, kScheduled},
    {"cast-anchored reduction of 0", [](Input& in) { anchored(in).amount = 0; }, kScheduled},
    {"cast-anchored reduction of a skill without cooldown", [](Input& in) { anchored(in).skillID = "a1"; }, kScheduled},
    {"same cast, target and skill twice", [](Input& in) { in.procs.push_back(anchored(in)); }, kScheduled},
    {"Merciless on an ineligible build", [](Input& in) { caster(in).hasMercilessCooldown.reset(); }, kMerciless},
    {"Merciless of two turns", [](Input& in) { merciless(in).amount = 2; }, kMerciless},
    {"Merciless after an unknown skill", [](Input& in) { merciless(in).mercilessDamageSkillID = "a9"; }, kMerciless},
    {"Merciless on a skill without cooldown", [](Input& in) { merciless(in).skillID = "a1"; }, kMerciless},
    // selected-ally choices
    {"1501 choices", [](Input& in) { in.targetChoices->resize(1501, in.targetChoices->front()); }, "Too many selected-ally choices."},
    {"same cast chosen twice", [](Input& in) { TargetChoice c = in.targetChoices->front(); c.targetID = "copy-1"; in.targetChoices->push_back(c); }, kChoice},
    {"choice evidence of 4096 bytes", [](Input& in) { in.targetChoices->front().evidence = std::string(4096, 'e'); }, nullptr},
    {"choice evidence of 4097 bytes", [](Input& in) { in.targetChoices->front().evidence = std::string(4097, 'e'); }, kChoice},
    {"choice evidence of white space", [](Input& in) { in.targetChoices->front().evidence = " \n\t\u3000"; }, kChoice},
    {"choice for a skill without selector", [](Input& in) { in.targetChoices->front().skillID = "a1"; }, kChoice},
    {"choice of a stranger", [](Input& in) { in.targetChoices->front().targetID = "copy-9"; }, kChoice},
    // boss debuff outcomes
    {"1501 outcomes", [](Input& in) { for (int t = 2; t <= 1501; ++t) in.bossDebuffOutcomes->push_back({"copy-1", t, "a2", StatusKind::decreaseDefense, true, "v"}); }, "Too many or duplicated boss debuff outcomes."},
    {"same outcome key twice", [](Input& in) { in.bossDebuffOutcomes->push_back(in.bossDebuffOutcomes->front()); }, "Too many or duplicated boss debuff outcomes."},
    {"outcome of a skill placing the kind twice", [](Input& in) { a2(in).effects.push_back(a2Effect(in, 1)); }, kOutcome},
    {"outcome of a buff kind", [](Input& in) { in.bossDebuffOutcomes->front().kind = StatusKind::shield; }, kOutcome},
    {"outcome of a kind the skill does not place", [](Input& in) { in.bossDebuffOutcomes->front().kind = StatusKind::weaken; }, kOutcome},
    // buff slot observations
    {"10 occupied slots", [](Input& in) { in.buffSlotObservations->front().occupiedSlots = 10; }, nullptr},
    {"11 occupied slots", [](Input& in) { in.buffSlotObservations->front().occupiedSlots = 11; }, kObservation},
    {"-1 occupied slots", [](Input& in) { in.buffSlotObservations->front().occupiedSlots = -1; }, kObservation},
    {"observation of the boss's cast", [](Input& in) { in.buffSlotObservations->front().action = {"boss", 1, "aoe1"}; }, kObservation},
    {"observation of a cast without buffs", [](Input& in) { in.buffSlotObservations->front().action.skillID = "a3"; }, kObservation},
    {"same observation key twice", [](Input& in) { in.buffSlotObservations->push_back(in.buffSlotObservations->front()); }, "Too many or duplicate buff slot observations."},
};

// Asserting first that the untouched fixture passes means each refusal comes from the row's own
// change. Rows that rename a member also repoint or clear the stun target, selected ally and
// choices that named the old ID, so an accepting row is not refused by a dangling reference.
TEST(RotationInputCheck, RefusesEachRuleWithItsSentenceAndAcceptsItsBounds) {
    ASSERT_NO_THROW(everyFieldInput().validate());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per row keeps one row's change from leaking into the next.
        Input in = everyFieldInput();
        c.change(in);
        // A null sentence marks a row that must stay valid, usually a value sitting exactly on its
        // bound.
        if (c.sentence)
            EXPECT_THAT([&] { in.validate(); }, ThrowsMessage<AccountSnapshotError>(StrEq(c.sentence)));
        else
            EXPECT_NO_THROW(in.validate());
    }
}

// Breaks the team, member and proc stages together to show the check stops at the earliest stage
// in run's order.
TEST(RotationInputCheck, StopsAtTheFirstStageBroken) {
    Input in = everyFieldInput();
    in.bossTurns = 0;                                      // stage 1
    caster(in).speed = 0;                                   // stage 3
    merciless(in).amount = 7;                               // stage 4
    EXPECT_THAT([&] { in.validate(); }, ThrowsMessage<AccountSnapshotError>(StrEq(kTeam)));
    // Six restores a valid horizon that still covers the turn-2 Decrease ACC entry, so the member
    // stage now fails first and the Merciless amount of 7 is never examined.
    in.bossTurns = 6;
    EXPECT_THAT([&] { in.validate(); }, ThrowsMessage<AccountSnapshotError>(StrEq(kCaster)));
}

// Lists filled to their bounds together must pass as a whole, complementing the single-field rows
// above.
TEST(RotationInputCheck, AcceptsEveryListAtItsLimit) { EXPECT_NO_THROW(inputAtLimits().validate()); }

}  // namespace rotation_input_validation_test
}  // namespace raid::ClanBossRotation
