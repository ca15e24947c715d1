/*
 * Tests the report's warnings, assumptions and counts, the piece-by-piece writing of a long
 * report, the warnings for unused recorded outcomes, the Mikage note and compare. Most cases run
 * the simulator on fixture inputs and check its report, while the comparison test builds events by
 * hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "clanboss/rotation_coding.hpp"
#include "clanboss/rotation_simulation.hpp"
#include "json/json.hpp"
#include "testing/rotation_fixtures.hpp"

namespace raid::ClanBossRotation {
namespace rotation_report_test {

using namespace testing::rotation;
using ::testing::ElementsAre;

// The simulator's warnings are matched by exact text, so these strings must equal its wording
// character for character.
const char* const kNoStun =
    "No stun target supplied: this scenario omits the stun. Choose a target to test its timing impact.";
const char* const kReportAccuracy = "Magic Decrease ACC recipients were unspecified for some boss attacks.";

// The two hand-supplied warnings come out in code-point order: "No stun…" sorts before "Zeta…".
// Without a shield replay there are seven assumptions.
TEST(RotationReport, WarningsAreUniqueSortedAndSayWhatTheRunDidNotCover) {
    Input in = input({member("a", 150)}, 3, 150);
    in.warnings = {"Zeta built by hand.", kNoStun};
    const Report report = simulate(in);
    EXPECT_EQ(report.modelVersion, "unm-rotation-14");
    EXPECT_EQ(report.validationStatus, "unvalidated_timing_scenario");
    EXPECT_THAT(report.warnings, ElementsAre(kNoStun, "Zeta built by hand."));
    EXPECT_EQ(report.assumptions, reportAssumptions(false));
    EXPECT_EQ(report.assumptions.size(), 7u);
    EXPECT_EQ(report.turnCounts, (std::map<std::string, std::int64_t>{{"a", 3}}));
    EXPECT_EQ(report.completedBossTurns, 3);
    EXPECT_EQ(report.bossWindows.size(), 3u);
    EXPECT_FALSE(report.shieldReplay.has_value());

    // A Magic boss's AoE 2 turns need their Decrease ACC recipients, once two boss turns are played.
    Input magic = input({member("a", 150)}, 1, 150);
    magic.affinity = Affinity::magic;
    magic.stunTargetID = "a";
    EXPECT_THAT(simulate(magic).warnings, ::testing::IsEmpty());
    // With three boss turns, an AoE 2 turn is reached without recipients, which produces the
    // accuracy warning.
    magic.bossTurns = 3;
    EXPECT_THAT(simulate(magic).warnings, ElementsAre(kReportAccuracy));
    // An entry for boss turn 2 counts as specified even when its list is empty, so the warning
    // goes away.
    magic.magicAccuracyDropTargetsByBossTurn = std::map<std::int64_t, std::vector<std::string>>{{2, {}}};
    EXPECT_THAT(simulate(magic).warnings, ::testing::IsEmpty());
}

// A long fight's report is printed as it is written, in pieces that together are its text.
TEST(RotationReport, WrittenInPiecesItIsTheReportsText) {
    std::vector<Member> fast;
    for (const char* id : {"a", "b", "c", "d", "e"}) fast.push_back(member(id, 2000));
    const Report report = simulate(input(fast, 200, 1));   // 1500 turns, each with every member's state
    std::vector<std::string> pieces;
    report.write([&](std::string_view piece) { pieces.emplace_back(piece); });
    // More than one piece shows that the events passed the flush size. Joining the pieces must
    // give the same text as the tree encoding written with those options, and the same text as
    // encoded().
    EXPECT_GT(pieces.size(), 1u);
    std::string joined;
    for (const std::string& piece : pieces) joined += piece;
    EXPECT_EQ(joined, json::write(encode(report), {.sortKeys = true, .pretty = true}));
    EXPECT_EQ(joined, report.encoded());
}

TEST(RotationReport, UnusedRecordedOutcomesAreReported) {
    Member a = member("a", 150, {skill("a1"), skill("a2", 3, {place(Target::selectedAlly, status(StatusKind::increaseAttack, 2, 25)),
                                                                placeOnBoss(status(StatusKind::weaken, 2, 25))})});
    Input in = input({a, member("b", 120)}, 3, 150);
    in.stunTargetID = "a";
    // Each record names a cast that, going by the expected warnings, this three-boss-turn run
    // never reaches.
    in.setTargetChoices({{"a", 50, "a2", "b", "clip"}});
    in.bossDebuffOutcomes = std::vector<BossDebuffOutcome>{{"a", 50, "a2", StatusKind::weaken, true, "clip"}};
    in.buffSlotObservations = std::vector<BuffSlotObservation>{{{"a", 50, "a2"}, "b", 3, "clip"}};
    // The three warnings appear in code-point order: "boss" before "buff" before "target".
    EXPECT_THAT(simulate(in).warnings,
                ElementsAre("Some recorded boss debuff outcomes were unused because the specified cast was not reached.",
                            "Some recorded buff slot observations were unused because the specified cast or recipient "
                            "was not reached.",
                            "Some recorded target choices were not used: the requested owner turn/skill was not reached. "
                            "They were not moved to another cast."));
}

TEST(RotationReport, MikageNoteNeedsThreeShadowkinAndTheJoinedAttack) {
    Member mikage = member("mikage", 100, {skill("a1", 0, {effect(Operation::allyAttack, Target::soleShadowkinAlly)})});
    mikage.faction = Faction::shadowkin;
    Member other = member("b", 100);
    other.faction = Faction::shadowkin;
    Member third = member("c", 100);
    // With only two Shadowkin members, Mikage has a single other Shadowkin ally, so no note is
    // given.
    EXPECT_FALSE(mikageJoinedAttackNote(input({mikage, other, third})).has_value());
    third.faction = Faction::shadowkin;
    EXPECT_EQ(mikageJoinedAttackNote(input({mikage, other, third})),
              "Lady Mikage's A1 omits the random joined attack when multiple Shadowkin allies are present.");
}

TEST(RotationComparison, ObservedTurnsAgreeAsAPrefix) {
    Report report;
    const auto event = [](std::string actor, std::string kind, std::string skill, std::int64_t tick) {
        Event e;
        e.actorID = std::move(actor);
        e.kind = std::move(kind);
        e.skillID = std::move(skill);
        e.tick = tick;
        return e;
    };
    // The proc and ally_attack events are not expected turns, which leaves three: a/a2 at tick 9,
    // boss/aoe1 at 12, and b/stunned at 14.
    report.events = {event("a", "turn", "a2", 9), event("a", "proc", "a2", 9), event("b", "ally_attack", "a1", 9),
                     event("boss", "turn", "aoe1", 12), event("b", "skipped", "stunned", 14)};
    const struct {
        const char* name;
        std::vector<ObservedTurn> observed;
        Comparison expected;
    } cases[] = {
        {"nothing observed", {}, {"unavailable", 0, {}, {}, {}}},
        {"a prefix, a tick left out", {{"a", "a2", 9}, {"boss", "aoe1", std::nullopt}, {"b", "stunned", 14}},
         {"observed_prefix_matches", 3, {}, {}, {}}},
        {"another skill", {{"a", "a2", 9}, {"boss", "aoe2", 12}},
         {"mismatch", 1, 2, ObservedTurn{"boss", "aoe1", 12}, ObservedTurn{"boss", "aoe2", 12}}},
        {"another tick", {{"a", "a2", 10}}, {"mismatch", 0, 1, ObservedTurn{"a", "a2", 9}, ObservedTurn{"a", "a2", 10}}},
        {"beyond the report", {{"a", "a2", 9}, {"boss", "aoe1", 12}, {"b", "stunned", 14}, {"a", "a1", std::nullopt}},
         {"mismatch", 3, 4, std::nullopt, ObservedTurn{"a", "a1", std::nullopt}}},
    };
    for (const auto& c : cases) {
        // The case name is attached to any failure so the failing row can be identified.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compare(report, c.observed), c.expected);
    }
}

}  // namespace rotation_report_test
}  // namespace raid::ClanBossRotation
