/*
 * Unit tests for the preset comparison, in rising scope. They start with the pure rules: the A1
 * rule, the Default Auto and generated member presets, variant de-duplication and the 900 cap, and
 * gap merging. Then they score one simulated report, count the scenarios of screening and of
 * finalists, and run `Search::compare` from start to finish, including both refusal messages. The
 * `preset` helper and the `spiritTeam` fixture build the inputs, and each test makes its own
 * `Search`, so no state is shared.
 */
#include "clanboss/preset_comparison.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/account_snapshot_error.hpp"
#include "clanboss/rotation_simulation.hpp"
#include "testing/rotation_fixtures.hpp"

namespace raid {
namespace preset_comparison_test {

using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
namespace cmp = ClanBossPresetComparison;
namespace fx = testing::rotation;
using ClanBossRotation::Preset;

using Ids = std::vector<std::string>;

// Builds a preset from its four parts and leaves the delays empty. A `std::nullopt` for
// `automatic` means that no skill is left to Default Auto.
Preset preset(std::optional<std::string> opener, Ids priorities, std::optional<Ids> automatic, Ids disabled = {}) {
    Preset p;
    p.opener = std::move(opener);
    p.priorities = std::move(priorities);
    p.defaultAutoSkills = std::move(automatic);
    p.disabled = std::move(disabled);
    return p;
}

// Each row pins one case of the A1 rule. A disabled skill no longer counts as automatic, so "a2"
// disabled makes "a3, a1" comparable again. When "a1" is itself automatic, as in the last two
// automatic rows, it is not a manual "a1".
TEST(PresetComparison, A1RuleForSuppliedPresets) {
    const struct {
        const char* name;
        Ids priorities;
        Ids disabled;
        std::optional<Ids> automatic;
        bool comparable;
    } cases[] = {
        {"a3 then a1, nothing left to Default Auto", {"a3", "a1"}, {}, std::nullopt, true},
        {"a1 then a3", {"a1", "a3"}, {}, std::nullopt, false},
        {"a3 then a1 while a2 stays automatic", {"a3", "a1"}, {}, Ids{"a2"}, false},
        {"a3 then a1 with the automatic a2 disabled", {"a3", "a1"}, {"a2"}, Ids{"a2"}, true},
        {"a3 then a1 with only a1 automatic", {"a3", "a1"}, {}, Ids{"a1"}, true},
        {"all automatic", {"a3", "a2", "a1"}, {}, Ids{"a3", "a2", "a1"}, true},
        {"no a1 at all", {"a3", "a2"}, {}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cmp::isComparableGamePreset(c.priorities, c.disabled, c.automatic), c.comparable);
    }
}

TEST(PresetComparison, MemberOptionsAndManualSettings) {
    using fx::effect;
    using fx::place;
    using fx::skill;
    using fx::status;
    // Member "m" has speed 150, "a2" (cooldown 3) places Weaken on the boss, "a3" (cooldown 3)
    // shields all allies, and "a4" (cooldown 4) has no effects.
    ClanBossRotation::Member m = fx::member("m", 150,
                                            {skill("a1"), skill("a2", 3, {fx::placeOnBoss(status(fx::StatusKind::weaken, 2, 25))}),
                                             skill("a3", 3, {place(fx::Target::allAllies, status(fx::StatusKind::shield, 2))}),
                                             skill("a4", 4)});
    // Default Auto lists the actions from last to first, both as priorities and as automatic
    // skills.
    EXPECT_EQ(cmp::defaultAutoPreset(m), preset(std::nullopt, {"a4", "a3", "a2", "a1"}, Ids{"a4", "a3", "a2", "a1"}));
    // Only the shield skill "a3" gets generated options: as an opener, and as the first manual
    // priority with "a3" taken out of the automatic list. The Weaken "a2" and the plain "a4" get
    // none, while "a1" is still offered as an opener.
    EXPECT_THAT(cmp::presetOptions(m),
                ElementsAre(preset("a1", {"a4", "a3", "a2", "a1"}, Ids{"a4", "a3", "a2", "a1"}),
                            preset("a3", {"a4", "a3", "a2", "a1"}, Ids{"a4", "a3", "a2", "a1"}),
                            preset(std::nullopt, {"a3", "a4", "a2", "a1"}, Ids{"a4", "a2", "a1"})));

    // A support skill that needs a fallen ally is never offered.
    m.actions[2].requiresFallenAlly = true;
    // Once the only support skill needs a fallen ally, even the "a1" opener option is gone.
    EXPECT_TRUE(cmp::presetOptions(m).empty());

    cmp::Variant v;
    // Only the first preset has manual settings. The Default Auto preset of the second member adds
    // nothing to the count.
    v.presets = {preset("a1", {"a3", "a2", "a1"}, Ids{"a2"}, {"a4"}), cmp::defaultAutoPreset(m)};
    v.ordinal = 7;
    v.screened.totalUnshielded = 4;
    EXPECT_EQ(v.manualSettingCount(), 3);   // the opener, one disabled skill, the manual "a3"
    // The key is the six coverage counts in field order, so `totalUnshielded` (4) is sixth, then
    // the manual count 3, then ordinal 7.
    EXPECT_THAT(v.rankingKey(), ElementsAre(0, 0, 0, 0, 0, 4, 3, 7));
}

TEST(PresetComparison, VariantsAreAddedOnceAndAtMostNineHundred) {
    std::vector<cmp::Variant> variants;
    cmp::SeenPresets seen;
    // The second call has the same preset list but a different label. It is dropped, so the first
    // label stays.
    cmp::addVariant({preset("a1", {}, std::nullopt)}, cmp::kDefaultAutoLabel, variants, seen);
    cmp::addVariant({preset("a1", {}, std::nullopt)}, cmp::kGeneratedLabel, variants, seen);
    ASSERT_EQ(variants.size(), 1u);
    EXPECT_EQ(variants[0].label, "Default Auto");
    // The 1000 distinct lists add 899 more variants before the cap. Ordinals follow the order of
    // addition, so the last one is 899.
    for (int i = 0; i < 1000; ++i) cmp::addVariant({preset("a" + std::to_string(i), {}, std::nullopt)}, cmp::kGeneratedLabel, variants, seen);
    ASSERT_EQ(variants.size(), 900u);
    EXPECT_EQ(variants.back().ordinal, 899u);
}

TEST(PresetComparison, GapsKeepTheWidestPerKindAndAttack) {
    auto gap = [](const char* kind, std::int64_t attack, Ids copies, std::int64_t tick) {
        cmp::Gap g;
        g.kind = kind;
        g.bossAttack = attack;
        g.copyIDs = std::move(copies);
        g.tick = tick;
        return g;
    };
    // Gaps are matched by kind and boss attack only, so stun gaps with different copies at attack
    // 3 still collide.
    std::vector<cmp::Gap> kept{gap("shield", 4, {"a"}, 1), gap("stun", 3, {"s"}, 2)};
    cmp::mergeGaps(kept, {gap("shield", 4, {"a", "b", "c"}, 3), gap("spiritSlow", 4, {"x"}, 4), gap("stun", 3, {"t"}, 5)});
    ASSERT_EQ(kept.size(), 3u);
    // The wider shield gap replaces the narrow one in place and keeps its position. The new
    // spiritSlow kind is appended, and the stun gap (one copy against one) keeps the earlier tick
    // 2.
    EXPECT_EQ(kept[0].copyIDs, (Ids{"a", "b", "c"}));   // at the first one's place
    EXPECT_EQ(kept[1].tick, 2);                         // equal counts: the first stays
    EXPECT_EQ(kept[2].kind, "spiritSlow");
}

// Five plain members; the first shields the team with its "a2". A Spirit boss unless told.
ClanBossRotation::Input spiritTeam(Affinity affinity = Affinity::spirit) {
    using fx::skill;
    std::vector<ClanBossRotation::Member> members;
    // "m1" has speed 170 and a team shield on "a2" with cooldown 3. "m2" to "m5" are plain members
    // with speeds 122 to 125.
    members.push_back(fx::member("m1", 170, {skill("a1"), skill("a2", 3, {fx::place(fx::Target::allAllies, fx::status(fx::StatusKind::shield, 2))})}));
    for (int i = 2; i <= 5; ++i) members.push_back(fx::member("m" + std::to_string(i), 120 + i));
    ClanBossRotation::Input in = fx::input(std::move(members), 3, 190);
    in.affinity = affinity;
    // Every scenario run by `evaluate` replaces this stun target; here it only serves the
    // single-report test.
    in.stunTargetID = "m2";
    return in;
}

TEST(PresetComparison, ScoresShieldsSlowsAndStunsOfOneReport) {
    ClanBossRotation::Input in = spiritTeam();
    // Removing "a2" from "m1" leaves no shield anywhere. Over 3 boss attacks that gives 5
    // unshielded copies per attack, 15 in all.
    in.members[0].actions.pop_back();   // nobody shields
    in.spiritSlowTargetIDs = {"m1", "m2", "m3", "m4", "m5"};
    const ClanBossRotation::Report report = ClanBossRotation::simulate(in);
    const cmp::Scored scored = cmp::coverage(report, std::string("M1 A2"));
    EXPECT_EQ(scored.coverage.firstHitUnshielded, 5);
    EXPECT_EQ(scored.coverage.totalUnshielded, 15);
    EXPECT_EQ(scored.coverage.firstSlowUncovered, 5);
    // A 3-attack horizon has no attack 5, 8 or 11, so the later slow count stays 0.
    EXPECT_EQ(scored.coverage.laterSlowUncovered, 0);
    EXPECT_EQ(scored.coverage.firstStunLanded, 1);
    // Gaps come per attack in the order shield, slow, stun: shield at attack 1, shield and
    // spiritSlow at attack 2, then shield and stun at attack 3. The cooldown label passed in is
    // copied onto every gap.
    ASSERT_EQ(scored.gaps.size(), 5u);
    EXPECT_EQ(scored.gaps[0].kind, "shield");
    EXPECT_EQ(scored.gaps[0].attack, "aoe1");
    EXPECT_EQ(scored.gaps[2].kind, "spiritSlow");
    EXPECT_EQ(scored.gaps[4].kind, "stun");
    EXPECT_EQ(scored.gaps[4].copyIDs, Ids{"m2"});
    EXPECT_EQ(scored.gaps[4].stunTargetID, "m2");
    EXPECT_EQ(scored.gaps[4].cooldownOutcome, "M1 A2");
}

TEST(PresetComparison, ScenarioSetsOfScreeningAndFinalists) {
    cmp::Search search;
    search.input = spiritTeam();
    cmp::Variant v;
    for (const auto& m : search.input.members) v.presets.push_back(cmp::defaultAutoPreset(m));
    // Screening on Spirit runs 5 stun targets × 2 slow sets (nobody, everybody), that is 10 runs,
    // and collects no gaps.
    EXPECT_EQ(search.evaluate(v, false).scenarios, 10);
    EXPECT_TRUE(search.evaluate(v, false).gaps.empty());

    // A Cycle of Magic member runs cooldown scenarios with the first and the last slow set.
    search.cycleOfMagic = {"m1"};
    const cmp::Candidate finalist = search.evaluate(v, true);
    // Finalists run 5 × 32 slow subsets, that is 160 runs. Each stun target can add at most two
    // cooldown reruns for "m1" "a2", one for the first slow set and one for the last, so the total
    // is at most 170. Fewer are run when the cast or its remaining cooldown is not found.
    EXPECT_GE(finalist.scenarios, 160);
    EXPECT_LE(finalist.scenarios, 160 + 5 * 2);
    EXPECT_FALSE(finalist.gaps.empty());
    ASSERT_EQ(finalist.instructions.size(), 5u);
    EXPECT_EQ(finalist.instructions[0].copyID, "m1");
    EXPECT_EQ(finalist.instructions[0].battleSpeed, 170);

    // Cooldown scenarios exist only for finalists and only for a Cycle of Magic member. For "m1",
    // "a2" qualifies because it places a shield.
    EXPECT_EQ(search.cooldownScenarios(0, search.input.members[0], false).size(), 0u);
    EXPECT_EQ(search.cooldownScenarios(1, search.input.members[1], true).size(), 0u);
    const auto cuts = search.cooldownScenarios(0, search.input.members[0], true);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(cuts[0].action, "a2");

    search.input.affinity = Affinity::magic;
    const cmp::Candidate magic = search.evaluate(v, false);
    // On a non-Spirit boss there is one empty slow set, so there are 5 runs and no slow is scored.
    EXPECT_EQ(magic.scenarios, 5);
    EXPECT_EQ(magic.coverage.firstSlowUncovered + magic.coverage.laterSlowUncovered, 0);
}

TEST(PresetComparison, ComparesDefaultAutoSuppliedAndGeneratedPresets) {
    const char* presetSentence =
        "Remove manual initial delays and A1 priorities before comparing game presets. A1 can still be an opener.";
    // Both values just outside 3 to 12 are refused before any run.
    for (const std::int64_t attacks : {2, 13}) {
        cmp::Search search{spiritTeam(), {}};
        EXPECT_THAT([&] { search.compare("fp", "m1", {}, attacks); },
                    ThrowsMessage<AccountSnapshotError>(StrEq("Compare presets over 3 to 12 boss attacks.")));
    }

    cmp::Search plain{spiritTeam(), {}};
    // Adding a proc shows that `compare` rewrites `input`: the neutral comparison input has no
    // procs.
    plain.input.procs.push_back(ClanBossRotation::Proc::afterTurnNumber(1, "m1", ClanBossRotation::Operation::fillTurnMeter, 10, std::nullopt, "x"));
    const cmp::Report report = plain.compare("fp", "m1", {}, 3);
    EXPECT_TRUE(plain.input.procs.empty());   // the neutral comparison input
    EXPECT_EQ(report.bossAttacks, 3);
    EXPECT_EQ(report.screenedPresets, 4);     // Default Auto and the three options of m1
    EXPECT_EQ(report.defaultAuto.label, "Default Auto");
    EXPECT_EQ(report.supplied, std::nullopt);
    EXPECT_EQ(report.affinity, Affinity::spirit);
    // The `counts` vectors compare lexicographically, so the best is never ranked behind Default
    // Auto, and "improves" means strictly ahead.
    EXPECT_LE(report.best.coverage.counts(), report.defaultAuto.coverage.counts());
    EXPECT_EQ(report.improvesOnDefault, report.best.coverage.counts() < report.defaultAuto.coverage.counts());
    ASSERT_GE(report.assumptions.size(), 7u);
    EXPECT_EQ(report.assumptions[0],
              "Coverage compares the worst tested scenarios over the listed boss attacks. Counts are not probabilities.");

    // Presets equal to Default Auto are no supplied variant; an opener "a1" is one.
    cmp::Search same{spiritTeam(Affinity::magic), {}};
    const cmp::Report sameReport =
        same.compare("fp", "m1", {{"m1", cmp::defaultAutoPreset(same.input.members[0])}, {"nobody", {}}}, 3);
    EXPECT_EQ(sameReport.supplied, std::nullopt);

    cmp::Search opener{spiritTeam(Affinity::magic), {}};
    Preset a1Opener = cmp::defaultAutoPreset(opener.input.members[0]);
    a1Opener.opener = "a1";
    const cmp::Report openerReport = opener.compare("fp", "m1", {{"m1", a1Opener}}, 3);
    ASSERT_TRUE(openerReport.supplied);
    EXPECT_EQ(openerReport.supplied->label, "Supplied preset");
    EXPECT_EQ(openerReport.supplied->presetsByCopy().at("m1"), a1Opener);
    // The supplied "a1" opener equals the generated "a1" opener option, so the variant count stays
    // 4.
    EXPECT_EQ(openerReport.screenedPresets, 4);   // the identical generated preset is not added again

    // The first preset is refused for its manual initial delay on "a2". The second has "a1" ahead
    // of "a2" with nothing left to Default Auto. Both give the same sentence.
    for (const Preset& refused : {[] {
                                      Preset p = preset(std::nullopt, {"a2", "a1"}, Ids{"a2", "a1"});
                                      p.delays["a2"] = 1;
                                      return p;
                                  }(),
                                  preset(std::nullopt, {"a1", "a2"}, std::nullopt)}) {
        cmp::Search search{spiritTeam(), {}};
        EXPECT_THAT([&] { search.compare("fp", "m1", {{"m1", refused}}, 3); },
                    ThrowsMessage<AccountSnapshotError>(StrEq(presetSentence)));
    }
}

TEST(PresetComparison, ReportJsonRoundTrips) {
    cmp::Search search{spiritTeam(Affinity::force), {}};
    const cmp::Report report = search.compare("fp", "m1", {}, 3);
    const json::Value document = cmp::encode(report);
    EXPECT_EQ(cmp::decodeReport(json::asObject(json::parse(json::write(document)))), report);
    // With no supplied candidate, the "supplied" key is left out of the JSON, and decoding it
    // still yields an equal report.
    EXPECT_EQ(json::asObject(document).find("supplied"), nullptr);
}

}  // namespace preset_comparison_test
}  // namespace raid
