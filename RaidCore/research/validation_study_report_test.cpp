// The validation study report: exclusions in their order, block pairs and their median, evidence
// gaps, arm counts and indices, and the status.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "json/json.hpp"
#include "research/validation_study_report.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/research_fixtures.hpp"

namespace raid {
namespace validation_study_report_test {

using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using Study = ClanBossValidationStudy;
using O = Study::Outcome;

// Every study, run and report in this file uses the capture fixtures' instant as now.
constexpr double kReportNow = testing::kCaptureNow;

// This is the Gnut study over research capture 12, with every member given one plain preset and a
// recorded source, so runs added with add are eligible unless a test breaks them.
Study readyStudy() {
    Study study = Study::makeGnutReplacement(testing::researchCapture(12),
                                             {ClanBossDifficulty::ultraNightmare, Affinity::force,
                                              Study::BossPhase::aboveHalf},
                                             std::nullopt, std::nullopt, kReportNow);
    for (Study::Team& team : study.teams) {
        for (const std::string& member : team.memberInstanceIDs)
            team.presets[member] = {std::nullopt, {"a3", "a2", "a1"}, {}, {}, std::nullopt};
        team.presetEvidence = "Read from the in-game preset screen.";
    }
    return study;
}

// Runs are appended as stored, so a test can hold what record would refuse.
void add(Study& study, std::string id, std::string team, std::string block, O outcome, std::optional<double> damage,
         bool confirmed = true, std::optional<std::int64_t> bossTurns = 300) {
    Study::Run r;
    r.id = std::move(id);
    r.teamID = team;
    r.blockID = std::move(block);
    // The fingerprint is taken at add time, so the run matches its arm unless the study changes
    // afterwards.
    r.protocolSHA256 = study.protocolSHA256(team);
    r.recordedAt = kReportNow;
    r.outcome = outcome;
    r.damage = damage;
    r.bossTurns = bossTurns;
    r.evidence = "Battle results screen.";
    // Failed and interrupted runs get a reason, as record requires.
    r.failureReason = outcome == O::completed ? "" : "Stopped.";
    r.confirmedFrozenSetup = confirmed;
    study.runs.push_back(std::move(r));
}

// Blocks sort b10, b2, b9. Block b3 keeps only c3 after g3 is excluded, so it forms no pair and c3
// is unpaired. The differences 10, -200 and 30 sort to -200, 10, 30, which gives a median of 10.
TEST(ValidationStudyReport, PairsBlocksInTextOrderAndTakesTheMedian) {
    Study study = readyStudy();
    add(study, "c10", "current", "b10", O::completed, 100.0);
    add(study, "g10", "gnut", "b10", O::completed, 110.0);
    add(study, "c2", "current", "b2", O::completed, 200.0);
    add(study, "g2", "gnut", "b2", O::failed, 0.0);   // failed with damage 0 still pairs
    add(study, "c9", "current", "b9", O::completed, 50.0);
    add(study, "g9", "gnut", "b9", O::completed, 80.0);
    add(study, "c3", "current", "b3", O::completed, 70.0);
    add(study, "g3", "gnut", "b3", O::completed, 75.0, false);   // unconfirmed: excluded, no pair
    // This run is excluded for interruption, and being interrupted it is not an evidence gap even
    // though its turns are unknown.
    add(study, "g4", "gnut", "b4", O::interrupted, std::nullopt, true, std::nullopt);
    // This run is excluded for lacking confirmation, yet it is listed as a gap because it
    // completed without boss turns.
    add(study, "c5", "current", "b5", O::completed, 60.0, false, std::nullopt);
    const auto report = ValidationStudyReport::report(study, testing::shippedCatalogue(), kReportNow);

    ASSERT_EQ(report.matchedPairs.size(), 3u);
    EXPECT_EQ(report.matchedPairs[0].blockID, "b10");
    EXPECT_EQ(report.matchedPairs[1].blockID, "b2");
    EXPECT_EQ(report.matchedPairs[1].damageDifference(), -200.0);
    EXPECT_EQ(report.matchedPairs[2].blockID, "b9");
    EXPECT_EQ(report.medianPairedDamageDifference, 10.0);   // of -200, 10 and 30
    EXPECT_THAT(report.unpairedRunIDs, ElementsAre("c3"));
    // Exclusions keep run order: g3, then g4, then c5.
    ASSERT_EQ(report.excludedRuns.size(), 3u);
    EXPECT_EQ(report.excludedRuns[0].runID, "g3");
    EXPECT_EQ(report.excludedRuns[0].reason, "Exact frozen setup has not been confirmed.");
    EXPECT_EQ(report.excludedRuns[1].reason, "Interrupted observation is retained but is not a completed outcome.");
    EXPECT_EQ(report.excludedRuns[2].runID, "c5");
    // The interrupted run without turns is no gap; the unconfirmed completed one is.
    EXPECT_THAT(report.evidenceGaps,
                ElementsAre("b5 \u00b7 current: boss turns unknown. Total damage is retained; damage per boss turn and "
                            "exact fight length cannot be assessed."));
    EXPECT_EQ(report.status, "descriptive_results_only");
    ASSERT_EQ(report.arms.size(), 2u);
    // arms[1] is the gnut arm; g10, g2, g9, g3 and g4 all count, whether excluded or not.
    EXPECT_EQ(report.arms[1].attempts, 5);
    EXPECT_EQ(report.arms[1].completed, 3);
    EXPECT_EQ(report.arms[1].failed, 1);
    EXPECT_EQ(report.arms[1].interrupted, 1);
    EXPECT_EQ(report.arms[0].protocolSHA256, study.protocolSHA256("current"));
    // The index and the assessment are set together or not at all.
    EXPECT_EQ(report.arms[0].heuristicIndex.has_value(), report.arms[0].assessment.has_value());
    EXPECT_EQ(report.limits.size(), 8u);
}

// A block typed with "\u00e9" as one character or as "e" and a combining acute is one block, and
// blocks follow the scalar order of their canonical forms, in which "\u00e9" comes after "f".
TEST(ValidationStudyReport, BlocksSpelledTwoWaysAreOneAndSortByTheirCanonicalForm) {
    Study study = readyStudy();
    // The two runs spell the block differently yet pair, and the pair takes c1's spelling because
    // c1 is the block's first run.
    add(study, "c1", "current", "b-\u00e9", O::completed, 100.0);
    add(study, "g1", "gnut", "b-e\u0301", O::completed, 130.0);
    add(study, "c2", "current", "b-f", O::completed, 100.0);
    add(study, "g2", "gnut", "b-f", O::completed, 90.0);
    const auto report = ValidationStudyReport::report(study, testing::shippedCatalogue(), kReportNow);
    ASSERT_EQ(report.matchedPairs.size(), 2u);
    EXPECT_EQ(report.matchedPairs[0].blockID, "b-f");
    EXPECT_EQ(report.matchedPairs[1].blockID, "b-\u00e9");
    // 130 minus 100.
    EXPECT_EQ(report.matchedPairs[1].damageDifference(), 30.0);
    EXPECT_THAT(report.unpairedRunIDs, ::testing::IsEmpty());
}

// Each case pairs 100 against 100 plus a difference. {10, 30} averages to 20, {5, -2, 9} sorts to
// -2, 5, 9 with middle 5, and a single pair gives itself.
TEST(ValidationStudyReport, MedianOfAnEvenAndAnOddCount) {
    for (const auto& [differences, median] : std::vector<std::pair<std::vector<double>, double>>{
             {{10, 30}, 20}, {{5, -2, 9}, 5}, {{7}, 7}}) {
        Study study = readyStudy();
        for (std::size_t i = 0; i < differences.size(); ++i) {
            add(study, "c" + std::to_string(i), "current", "b" + std::to_string(i), O::completed, 100.0);
            add(study, "g" + std::to_string(i), "gnut", "b" + std::to_string(i), O::completed, 100.0 + differences[i]);
        }
        EXPECT_EQ(ValidationStudyReport::report(study, testing::shippedCatalogue(), kReportNow).medianPairedDamageDifference,
                  median);
    }
}

// With bossPhase unknown both arms have issues, so both runs take that first reason, including g1,
// which is also unconfirmed.
TEST(ValidationStudyReport, StudyWideIssuesExcludeEveryRunOnceWithTheFirstReason) {
    Study study = readyStudy();
    add(study, "c1", "current", "b1", O::completed, 100.0);
    add(study, "g1", "gnut", "b1", O::completed, 100.0, false);
    study.context.bossPhase = Study::BossPhase::unknown;   // also changes both fingerprints
    const auto report = ValidationStudyReport::report(study, testing::shippedCatalogue(), kReportNow);
    EXPECT_EQ(report.status, "protocol_incomplete");
    EXPECT_TRUE(report.matchedPairs.empty());
    ASSERT_EQ(report.excludedRuns.size(), 2u);
    for (const auto& exclusion : report.excludedRuns)
        EXPECT_EQ(exclusion.reason, "This arm's protocol is incomplete or changed.");

    // A ready study with no runs has no issues and no pairs, so its status is awaiting and the
    // median key is absent from the written JSON.
    const auto empty = ValidationStudyReport::report(readyStudy(), testing::shippedCatalogue(), kReportNow);
    EXPECT_EQ(empty.status, "awaiting_matched_results");
    EXPECT_FALSE(empty.medianPairedDamageDifference);
    EXPECT_EQ(json::write(ValidationStudyReport::encode(empty)).find("medianPairedDamageDifference"), std::string::npos);
}

TEST(ValidationStudyReport, AMemberMissingFromTheCatalogueFailsTheWholeReport) {
    ChampionDataset catalogue = testing::shippedCatalogue();
    // Without gnut in the catalogue, armReport throws for the candidate arm and report returns
    // nothing.
    std::erase_if(catalogue.champions, [](const Champion& c) { return c.id == "gnut"; });
    EXPECT_THAT([&] { ValidationStudyReport::report(readyStudy(), catalogue, kReportNow); },
                ThrowsMessage<AccountSnapshotError>(StrEq("A selected champion is absent from the current dataset.")));
}

}  // namespace validation_study_report_test
}  // namespace raid
