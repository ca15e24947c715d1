/*
 * Tests how records store their members, how a stored attempt that no longer holds reads as
 * absent, which verdicts match a setup across a catalogue change, and how ties between dates
 * resolve. shared() wraps records the way the store hands them out.
 */
#include "store/team_feedback.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "json/json.hpp"
#include "testing/battle_fixtures.hpp"

namespace vq {
namespace team_feedback_test {

using ::testing::ElementsAre;
using raid::testing::clanBossSetup;
using raid::testing::completedAttempt;

std::shared_ptr<TeamFeedback> shared(TeamFeedback record) { return std::make_shared<TeamFeedback>(std::move(record)); }

TEST(TeamFeedback, RecordsKeepTheMembersWithoutTheirCopyNumbers) {
    raid::TeamBattleSetup setup = clanBossSetup();
    // With the fifth member swapped for copy 2 of m0, the stored ids drop "#copy" and sort m0
    // first.
    setup.members[4] = raid::testing::syncedMember("m0#copy2");
    const TeamFeedback verdict = TeamFeedback::forVerdict(1, setup, 1754000000);
    EXPECT_THAT(verdict.memberChampionIDs, ElementsAre("m0", "m1", "m2", "m3", "m4"));
    EXPECT_EQ(verdict.contentRawValue, "clan_boss");
    EXPECT_EQ(verdict.setupFingerprint, setup.fingerprint());
    // The stored setup JSON decodes back to an equal setup.
    EXPECT_EQ(raid::decodeTeamBattleSetup(json::asObject(json::parse(verdict.setupData.value()))), setup);
    EXPECT_FALSE(verdict.battleEvidenceData);

    auto invalid = setup;
    // A team one member short fails validation when the verdict is made.
    invalid.members.pop_back();
    EXPECT_THROW(TeamFeedback::forVerdict(1, invalid), raid::AccountSnapshotError);

    const raid::TeamBattleEvidence evidence = completedAttempt();
    const TeamFeedback attempt = TeamFeedback::forAttempt(evidence);
    EXPECT_EQ(attempt.verdict, 0);
    EXPECT_EQ(attempt.recordedAt, evidence.recordedAt);
    EXPECT_EQ(attempt.setupFingerprint, evidence.setupFingerprint);
    EXPECT_FALSE(attempt.setupData);
    EXPECT_EQ(attempt.battleEvidence(), evidence);
}

TEST(TeamFeedback, AStoredAttemptThatNoLongerHoldsReadsAsAbsent) {
    TeamFeedback attempt = TeamFeedback::forAttempt(completedAttempt());
    const std::string good = *attempt.battleEvidenceData;
    std::string edited = good;
    edited.replace(edited.find("One key"), 7, "Two key");   // the goal, without its fingerprint
    for (const std::string& bytes :
         {std::string(raid::TeamBattleEvidence::kSizeLimit + 1, ' '), std::string("{}"), good.substr(0, good.size() / 2), edited}) {
        attempt.battleEvidenceData = bytes;
        EXPECT_EQ(attempt.battleEvidence(), std::nullopt);
    }
}

TEST(TeamFeedback, VerdictsFollowTheirTeamAcrossCatalogueVersionsOnly) {
    const raid::TeamBattleSetup setup = clanBossSetup();
    raid::TeamBattleSetup newCatalogue = setup;
    // Only the dataset version changes. The expectations below show this sends matching through
    // the stored setup's verdict fingerprint.
    newCatalogue.datasetVersion = "2025.09";

    const auto current = shared(TeamFeedback::forVerdict(1, setup, 10));
    const auto older = shared(TeamFeedback::forVerdict(-1, setup, 5));
    const auto attempt = shared(TeamFeedback::forAttempt(completedAttempt()));
    // An older rating has the same content and members but no fingerprint, so it never matches.
    const auto oldRating = shared(TeamFeedback::make(raid::GameContent::clanBoss, {"m1", "m2", "m3", "m4", "m5"}, 1, 20));
    const auto altered = shared(TeamFeedback::forVerdict(1, setup, 30));   // its stored setup edited afterwards
    raid::TeamBattleSetup otherLeader = setup;
    otherLeader.leaderID = "m2";
    // The setup fingerprint still equals the current setup's, while the stored setup now has
    // another leader.
    altered->setupData = json::write(encode(otherLeader));
    const auto undecodable = shared(TeamFeedback::forVerdict(1, setup, 40));
    undecodable->setupFingerprint = "0000";
    // Neither the fingerprint nor the stored setup can match.
    undecodable->setupData = "{";
    const auto otherContent = shared(TeamFeedback::forVerdict(1, setup, 50));
    // A different content is filtered out before any fingerprint is compared.
    otherContent->contentRawValue = "hydra";
    const TeamFeedbackList records{current, older, attempt, oldRating, altered, undecodable, otherContent};

    // The attempt drops out because it holds battle evidence. The altered record matches through
    // its unchanged fingerprint.
    EXPECT_THAT(matchingVerdicts(setup, records), ElementsAre(current, older, altered))
        << "the same setup fingerprint matches without reading the stored setup";
    EXPECT_THAT(matchingVerdicts(newCatalogue, records), ElementsAre(current, older))
        << "after a catalogue update only stored setups that still give their own fingerprint match";
    // Of current (10) and older (5), current is the newest. The altered record at 30 no longer
    // matches under the new catalogue.
    EXPECT_EQ(latestVerdict(newCatalogue, records), current);

    raid::TeamBattleSetup otherBuild = setup;
    // Changing speed on both stats changes both fingerprints, so no verdict matches.
    otherBuild.members[0].champion.equippedStats->speed = 250;
    otherBuild.members[0].capturedCopy->stats.speed = 250;
    EXPECT_THAT(matchingVerdicts(otherBuild, records), ElementsAre());
    raid::TeamBattleSetup invalid = setup;
    // A setup that fails validation has no fingerprints and matches nothing.
    invalid.clanBossDifficulty.reset();
    EXPECT_THAT(matchingVerdicts(invalid, records), ElementsAre());
}

TEST(TeamFeedback, OfEqualDatesTheFirstInTheListIsTheLatest) {
    const raid::TeamBattleSetup setup = clanBossSetup();
    const auto a = shared(TeamFeedback::forVerdict(1, setup, 7));
    const auto b = shared(TeamFeedback::forVerdict(-1, setup, 7));
    // Both records have date 7, so whichever comes first in the list wins. An empty list gives
    // null.
    EXPECT_EQ(latestVerdict(setup, {a, b}), a);
    EXPECT_EQ(latestVerdict(setup, {b, a}), b);
    EXPECT_EQ(latestVerdict(setup, {}), nullptr);
}

}  // namespace team_feedback_test
}  // namespace vq
