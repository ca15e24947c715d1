/*
 * Checks the team card's text functions in two ways: with hand-built members and assessments for
 * exact strings, and with teams from real engine runs on a generated roster so the text keeps
 * matching what the engine produces. Table cases cover the member menu across lock states and
 * content kinds. Other tests recompute each section from the same team and compare, then edit a
 * copy of an engine result to force rare cases such as missing stats, missing coverage or the
 * damage-slot gap.
 */
#include "recommendations/cards/team_card_text.hpp"

#include <gmock/gmock.h>

#include "recommendation/reason_formatter.hpp"
#include "recommendations/testing/generated_results.hpp"

namespace vq {
namespace team_card_text_test {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Reduces the menu to its titles and prefixes items whose action is none with "(disabled) ". A
// table case can then state which entry is inert without comparing symbols or object names.
std::vector<std::string> menuTitles(raid::GameContent content, const raid::TeamMember& member, const MemberLockState& lock) {
    std::vector<std::string> titles;
    for (const MemberMenuItem& item : memberMenuItems(content, member, lock))
        titles.push_back(item.action == MemberAction::none ? "(disabled) " + item.title : item.title);
    return titles;
}

// Sets only the id and the name; the other fields keep their defaults until a test sets them.
raid::TeamMember memberNamed(std::string id, std::string name) {
    raid::TeamMember member;
    member.champion.id = std::move(id);
    member.champion.name = std::move(name);
    return member;
}

// The member is always the second copy of Kael, so the copy-versus-champion lock rule is
// exercised. In the second case, with copy1 locked and no free place, "Build around" is still
// offered and "Not available" is absent. In the third case another champion is locked and the team
// is full, so the lock entry is disabled and not-available is offered.
TEST(MemberMenu, OffersWhatTheLockStateAllows) {
    const raid::TeamMember kael = memberNamed("kael#copy2", "Kael #2");
    const struct {
        const char* name;
        std::set<std::string> locked;
        bool canLockMore;
        raid::GameContent content;
        std::vector<std::string> titles;
    } cases[] = {
        {"locked: only unlocking", {"kael#copy2"}, true, raid::GameContent::clanBoss,
         {"View Kael #2", "Stop building around Kael #2"}},
        {"another copy locked: moving the lock, even with a full team", {"kael#copy1"}, false,
         raid::GameContent::clanBoss, {"View Kael #2", "Swap Kael #2", "Build around Kael #2"}},
        {"no copy locked and a full team", {"athel#copy1"}, false, raid::GameContent::dragon,
         {"View Kael #2", "Swap Kael #2", "(disabled) A full team is already locked", "Not available for Dragon"}},
        {"Hydra builds the first key around it", {}, true, raid::GameContent::hydra,
         {"View Kael #2", "Swap Kael #2", "Build Key 1 around Kael #2", "Not available for Hydra"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SCOPED_TRACE labels any failure with the case's name.
        EXPECT_EQ(menuTitles(c.content, kael, memberLockState(kael.champion.id, c.locked, c.canLockMore)), c.titles);
    }
}

TEST(MemberLabels, TheLeaderLeadsItsRoleInBothLayouts) {
    raid::TeamMember leader = memberNamed("kael#copy1", "Kael");
    leader.role = raid::TeamRole::speedLead;
    leader.isLeader = true;
    // The side-by-side label puts "Lead" on its own line, while the inline label joins it with a
    // dot. Clearing isLeader leaves only "Speed aura".
    EXPECT_EQ(memberRoleLabel(leader), "Lead\nSpeed aura");
    EXPECT_EQ(memberInlineRoleLabel(leader), "Lead \u00b7 Speed aura");
    leader.isLeader = false;
    EXPECT_EQ(memberRoleLabel(leader), "Speed aura");
    EXPECT_EQ(memberAccessibleLabel(leader, true), "Kael, needs building");
    // The test expects two name lines for "Gerhard the Stone" and one for "Oathbound".
    EXPECT_EQ(memberNameLineLimit("Gerhard the Stone"), 2);
    EXPECT_EQ(memberNameLineLimit("Oathbound"), 1);
}

// Every section of a card, worked out from real teams of the real engine on a generated roster.
TEST(TeamCardText, SpeedOrderAndNotesFollowTheEnginesTeams) {
    const auto& clanBoss = testing::generatedRun(raid::GameContent::clanBoss).output.result;
    const auto& dragon = testing::generatedRun(raid::GameContent::dragon).output.result;
    // Both the Clan Boss run and the Dragon run must produce a team; the same checks then run on
    // the top team of each.
    ASSERT_FALSE(clanBoss.teams.empty());
    ASSERT_FALSE(dragon.teams.empty());
    for (const raid::RecommendationResult* result : {&clanBoss, &dragon}) {
        const raid::TeamRecommendation& team = result->teams.front();
        const auto lines = speedOrderLines(team);
        ASSERT_EQ(lines.size(), team.turnOrder.size());
        // Each line is recomputed from its turn-order entry: position i + 1 with a dot, the
        // entry's name and the formatter's phrase.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].position, std::to_string(i + 1) + ".");
            EXPECT_EQ(lines[i].name, team.turnOrder[i].championName);
            EXPECT_EQ(lines[i].phrase, raid::ReasonFormatter::turnOrderPhrase(team.turnOrder[i].roleLabel));
        }
    }
    // Clan Boss teams carry the model's assessment: their order is the synced Speed.
    ASSERT_TRUE(clanBoss.teams.front().clanBossAssessment.has_value());
    // The choice of note is checked against the engine itself: Clan Boss teams carry an assessment
    // and get the synced-Speed note, while Dragon teams have none and get the gearing note.
    EXPECT_THAT(std::string(speedOrderNote(true)), StartsWith("Ordered by your synced Speed."));
    EXPECT_FALSE(dragon.teams.front().clanBossAssessment.has_value());
    EXPECT_THAT(std::string(speedOrderNote(false)), StartsWith("Gear speeds so each acts in this order."));
}

TEST(TeamCardText, ComparisonLinesLeaveOutTheTeamsOwnTradeoffs) {
    const auto& teams = testing::generatedRun(raid::GameContent::clanBoss).output.result.teams;
    ASSERT_GE(teams.size(), 2u);
    ASSERT_TRUE(teams[0].planningAssessment && teams[1].planningAssessment);
    const raid::TeamPlanningAssessment& top = *teams[0].planningAssessment;
    const raid::TeamPlanningAssessment& own = *teams[1].planningAssessment;
    ASSERT_FALSE(own.tradeoffs.empty());   // the engine's standing trade-off, at least
    // A null top pick must give no lines at all.
    EXPECT_THAT(planningComparisonLines(nullptr, own), IsEmpty());
    const auto lines = planningComparisonLines(&top, own);
    // Checks both directions: no trade-off appears among the lines, and every line is one of the
    // comparison notes.
    for (const std::string& tradeoff : own.tradeoffs) EXPECT_THAT(lines, Not(Contains(tradeoff)));
    for (const std::string& line : lines) EXPECT_THAT(own.comparisonNotes(&top), Contains(line));
    // A note that equals a trade-off is one the team already shows.
    raid::TeamPlanningAssessment echoing = own;
    // Adds, as a trade-off, the exact wording the test expects for a strategy difference, then
    // gives the top pick a different strategy. The note produced for that difference must then be
    // filtered out.
    echoing.tradeoffs.push_back("Uses a different strategy: " + own.strategy + ".");
    raid::TeamPlanningAssessment otherTop = top;
    otherTop.strategy = own.strategy + " (other)";
    EXPECT_THAT(planningComparisonLines(&otherTop, echoing), Not(Contains(echoing.tradeoffs.back())));
}

TEST(TeamCardText, NeedsBuildingNamesTheUnbuiltMembersOfAPlannedTeam) {
    // Uses planUpgrades mode so the request lists unbuilt instance IDs; the assert checks that the
    // generated roster has some.
    const auto& run = testing::generatedRun(raid::GameContent::clanBoss, raid::TeamPlanningMode::planUpgrades);
    const auto& unbuilt = run.request.unbuiltInstanceIDs;
    ASSERT_FALSE(unbuilt.empty());
    // Ensures at least one team exercised the named branch, not only the nullopt one.
    bool someoneNeedsBuilding = false;
    for (const raid::TeamRecommendation& team : run.output.result.teams) {
        std::vector<std::string> names;
        for (const raid::TeamMember& member : team.members)
            if (unbuilt.contains(member.champion.id)) names.push_back(member.champion.name);
        const auto text = needsBuildingText(team, unbuilt);
        if (names.empty()) {
            EXPECT_EQ(text, std::nullopt);
            continue;
        }
        someoneNeedsBuilding = true;
        // Builds the expected text independently, joining the names with ", " in team order.
        std::string expected = "Needs building: " + names[0];
        for (std::size_t i = 1; i < names.size(); ++i) expected += ", " + names[i];
        EXPECT_EQ(text, expected);
    }
    EXPECT_TRUE(someoneNeedsBuilding);
}

TEST(TeamCardText, TheSingleCarryCardLeavesOutTheDamageSlotGap) {
    raid::TeamRecommendation team = testing::generatedRun(raid::GameContent::clanBoss).output.result.teams.front();
    // Appends a gap with the damage-slot label. The alternative's list must then be exactly one
    // shorter and contain no gap with that label, while other cards keep the full list.
    team.gaps.push_back({raid::Reason::Kind::gap, "cb_damage_slots", std::nullopt, std::nullopt, std::nullopt});
    EXPECT_EQ(shownGaps(team, false), team.gaps);
    const auto alternative = shownGaps(team, true);
    EXPECT_EQ(alternative.size(), team.gaps.size() - 1);
    for (const raid::Reason& gap : alternative) EXPECT_NE(gap.label, "cb_damage_slots");
}

TEST(TeamCardText, BuildComparisonCountsAndShowsTheCapturedStats) {
    raid::ClanBossTeamAssessment assessment =
        *testing::generatedRun(raid::GameContent::clanBoss).output.result.teams.front().clanBossAssessment;
    const std::size_t members = assessment.members.size();
    // The generated Clan Boss run is expected to be at Ultra-Nightmare; the counts come from the
    // assessment itself.
    EXPECT_EQ(buildComparisonTitle(assessment), "Build comparison \u00b7 Ultra-Nightmare \u00b7 " +
                                                    std::to_string(assessment.capturedMemberCount()) + "/" +
                                                    std::to_string(members) + " captured builds");
    // A member without stats, and one whose stats hold no value at all.
    assessment.members[0].stats.reset();
    assessment.members[1].stats = raid::EquippedStats{};
    EXPECT_EQ(buildComparisonLine(assessment.members[0]), assessment.members[0].name + ": combat stats unavailable");
    EXPECT_EQ(buildComparisonLine(assessment.members[1]),
              assessment.members[1].name + ": SPD 0.00 \u00b7 HP 0 \u00b7 DEF 0 \u00b7 CR 0% \u00b7 CD 0% \u00b7 ACC 0");
    raid::EquippedStats stats;
    // Worked rounding: 182.404 gives 182.40, 31000.4 gives 31000 and 85.5 gives 86, while unset
    // DEF, CD and ACC print as 0.
    stats.speed = 182.404;
    stats.hp = 31000.4;
    stats.criticalRate = 85.5;
    assessment.members[2].stats = stats;
    EXPECT_EQ(buildComparisonLine(assessment.members[2]),
              assessment.members[2].name + ": SPD 182.40 \u00b7 HP 31000 \u00b7 DEF 0 \u00b7 CR 86% \u00b7 CD 0% \u00b7 ACC 0");
}

TEST(TeamCardText, HydraPlanShowsSupportsThenHeadsWithTheirCoverage) {
    const auto& teams = testing::generatedRun(raid::GameContent::hydra).output.result.teams;
    ASSERT_FALSE(teams.empty());
    ASSERT_TRUE(teams.front().hydraAssessment.has_value());
    raid::HydraTeamAssessment assessment = *teams.front().hydraAssessment;
    const auto blocks = hydraPlanBlocks(assessment);
    // Supports count as zero when supportPlans is unset, so the head blocks start right after
    // them.
    const std::size_t supports = assessment.supportPlans ? assessment.supportPlans->size() : 0;
    ASSERT_EQ(blocks.size(), supports + assessment.heads.size());
    for (std::size_t i = 0; i < assessment.heads.size(); ++i) {
        const auto& head = assessment.heads[i];
        const HydraPlanBlock& block = blocks[supports + i];
        EXPECT_THAT(block.heading, StartsWith(head.head + " \u00b7 "));
        EXPECT_EQ(block.plan, head.plan);
        EXPECT_EQ(block.providers.has_value(), !head.providers.empty());
        EXPECT_EQ(block.strong, head.coverage == raid::HydraTeamAssessment::HeadPlan::Coverage::strong);
    }
    // The missing cases read differently for a head and for a support need.
    using Coverage = raid::HydraTeamAssessment::HeadPlan::Coverage;
    // Replaces the plan with one missing head that has no providers and one missing support need
    // that has a provider. This checks both missing wordings, and that providers is set only when
    // the list is non-empty.
    assessment.heads = {{"Decay", Coverage::missing, "Plan", {}}};
    assessment.supportPlans = std::vector<raid::HydraTeamAssessment::SupportPlan>{{"Healing", Coverage::missing, {"Kael"}, "Heal"}};
    // With carries cleared, the summary must end with "No carry identified".
    assessment.carries.clear();
    const auto edited = hydraPlanBlocks(assessment);
    ASSERT_EQ(edited.size(), 2u);
    EXPECT_EQ(edited[0].heading, "Healing \u00b7 No source credited");
    EXPECT_EQ(edited[0].providers, "Kael");
    EXPECT_EQ(edited[1].heading, "Decay \u00b7 Missing counter");
    EXPECT_EQ(edited[1].providers, std::nullopt);
    EXPECT_THAT(hydraPlanSummary(assessment, 6), ::testing::EndsWith(" captured builds \u00b7 No carry identified"));
}

TEST(TeamCardText, BattleRecordLabelCountsAttempts) {
    // Covers zero, the singular at one and the plural at two.
    EXPECT_EQ(battleRecordLabel(0), "Record battle result");
    EXPECT_EQ(battleRecordLabel(1), "Battle records \u00b7 1 attempt for this setup");
    EXPECT_EQ(battleRecordLabel(2), "Battle records \u00b7 2 attempts for this setup");
}

}  // namespace team_card_text_test
}  // namespace vq
