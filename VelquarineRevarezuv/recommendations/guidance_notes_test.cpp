/*
 * Tests the guidance rules through their public functions. The roster hint is checked together
 * with shortRosterMessage, combined the way the screen combines them. Other tests check the order
 * of fight tips for each content and the choice of assumption note. Table cases run under
 * SCOPED_TRACE so that a failure names its case.
 */
#include "recommendations/guidance_notes.hpp"

#include <gmock/gmock.h>

namespace vq {
namespace guidance_notes_test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

TEST(GuidanceNotes, TheRosterHintShowsBetweenATeamAndFiveMore) {
    using Mode = raid::TeamPlanningMode;
    // Every case uses readyNow as the current mode, so only the plan's mode varies between cases.
    const struct {
        raid::GameContent content;
        std::int64_t fieldable;
        Mode planMode;
        bool shows;
    } cases[] = {
        {raid::GameContent::clanBoss, 7, Mode::readyNow, true},
        {raid::GameContent::clanBoss, 9, Mode::readyNow, true},
        {raid::GameContent::clanBoss, 10, Mode::readyNow, false},
        {raid::GameContent::hydra, 10, Mode::readyNow, true},
        {raid::GameContent::arenaOffense, 9, Mode::readyNow, false},
        {raid::GameContent::clanBoss, 3, Mode::readyNow, false},       // the short-roster message instead
        {raid::GameContent::clanBoss, 7, Mode::planUpgrades, false},   // the plan is of the other mode
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(raid::rawValue(c.content)) + " " + std::to_string(c.fieldable));
        // The summary carries only the plan's mode and fieldable count, and its other fields are
        // zero or empty.
        const PlannedRosterSummary plan{c.planMode, c.fieldable, 0, 0, {}};
        // The real shortRosterMessage feeds the flag, so the 3-champion case checks that the hint
        // and the short-roster message never show together.
        const bool shortMessage = shortRosterMessage(c.content, Mode::readyNow, plan, false).has_value();
        EXPECT_EQ(rosterHintShows(c.content, Mode::readyNow, plan, shortMessage), c.shows);
    }
    EXPECT_EQ(rosterHintText(7), "Working with 7 champions. Add more in the Roster tab and these teams will improve.");

    raid::RecommendationResult result;
    // With two reasons, the test sees exactly the roster_too_small one dropped and the other kept.
    result.rosterAdvice = {{raid::Reason::Kind::rosterAdvice, "roster_too_small", {}, {}, {}},
                           {raid::Reason::Kind::rosterAdvice, "missing_need", {}, {}, {}}};
    EXPECT_THAT(shownRosterAdvice(result), ElementsAre(result.rosterAdvice[1]));
}

TEST(GuidanceNotes, FightTipsFollowTheContentAndItsSettings) {
    using Difficulty = raid::DungeonDifficulty;
    using Strategy = raid::ArenaStrategy;
    // Dragon at hard yields only its dungeon note, compared against the catalogue's own text
    // rather than a copied string.
    EXPECT_THAT(fightTips(raid::GameContent::dragon, Difficulty::hard, Strategy::speed),
                ElementsAre(std::string(raid::dungeonNote(raid::GameContent::dragon, Difficulty::hard))));
    const auto arena = fightTips(raid::GameContent::arenaOffense, Difficulty::normal, Strategy::goSecond);
    // ASSERT stops the test if the count is wrong, so the indexing below stays in range.
    ASSERT_EQ(arena.size(), 2u);
    EXPECT_THAT(arena[0], StartsWith("Build to survive the opening"));
    EXPECT_THAT(arena[1], StartsWith("Counters are picked from the enemy's skills only."));
    EXPECT_THAT(fightTips(raid::GameContent::sandDevil, Difficulty::hard, Strategy::speed),
                ElementsAre(StartsWith("Sleep burst teams")));
    // These three contents have neither dungeon notes nor arena tips here, so the difficulty and
    // strategy passed make no difference.
    for (const auto content : {raid::GameContent::clanBoss, raid::GameContent::hydra, raid::GameContent::arenaDefense})
        EXPECT_THAT(fightTips(content, Difficulty::hard, Strategy::goSecond), IsEmpty());
}

TEST(GuidanceNotes, TheAssumptionNoteSaysWhatTheRankingModels) {
    using Mode = raid::TeamPlanningMode;
    raid::RecommendationResult unassessed;
    // unassessed holds one team without an assessment. assessed copies it and adds a second team
    // that has one, so the test shows that a single assessed team suffices.
    unassessed.teams.emplace_back();
    raid::RecommendationResult assessed = unassessed;
    assessed.teams.emplace_back().clanBossAssessment.emplace();
    const struct {
        const char* name;
        raid::GameContent content;
        Mode mode;
        // The cases refer to the two results by reference, and both results outlive the loop.
        const raid::RecommendationResult& result;
        const char* begins;
    } cases[] = {
        {"not Clan Boss", raid::GameContent::hydra, Mode::readyNow, assessed, "Teams assume fully booked skills."},
        {"plan upgrades", raid::GameContent::clanBoss, Mode::planUpgrades, assessed, "Plan upgrades compares"},
        {"assessed", raid::GameContent::clanBoss, Mode::readyNow, assessed, "Rankings use your synced stats"},
        {"no assessment", raid::GameContent::clanBoss, Mode::readyNow, unassessed, "Teams assume fully booked skills."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(assumptionNote(c.content, c.mode, c.result), StartsWith(c.begins));
    }
    // Checks the exact join: the tap hint, then the booked-skills note, separated by a single
    // space.
    EXPECT_EQ(footerText(raid::GameContent::dragon, Mode::readyNow, unassessed),
              "Tap a champion to see their skills, swap them, build around them, or leave them out. Teams assume fully "
              "booked skills. Masteries and gear aren't modeled, so treat these as comparisons between your champions, "
              "not damage predictions.");
}

}  // namespace guidance_notes_test
}  // namespace vq
