/*
 * Tests the validation record against a fixture capture to which one calculated copy is appended,
 * with displayed totals from the same calculator so that every line matches. Each test starts from
 * record() and changes fields, then checks the thrown sentence, the line and overall statuses, the
 * scope notes or the file round trip. Every check passes the fixed kCaptureNow, so fingerprints
 * and clock limits give the same result on each run.
 */
#include "research/equipped_stats_validation.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/capture_fingerprint.hpp"
#include "account/equipped_stats_calculator.hpp"
#include "testing/capture_fixtures.hpp"

namespace raid {
namespace equipped_stats_validation_test {

using testing::kCaptureNow;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// StrEq matches the whole message, so these must equal the source's sentences word for word.
constexpr const char* kScope = "Invalid stat-reference area or leader scope.";
constexpr const char* kIdentity =
    "Stat validation requires all eight displayed totals, an exact copy and its unchanged real capture.";

// The small capture with a copy that carries stat inputs, and the totals the game would show for it.
AccountSnapshot validationCapture() {
    AccountSnapshot snapshot = testing::smallCapture();
    AccountChampion copy = testing::plainCalculatedCopy();
    // The captured stats are set to the calculator's totals, so the copy's stored stats and a
    // recalculation agree.
    copy.stats = EquippedStatsCalculator::calculate(copy, StatCalculationScope::equipment).totals;
    // Appended after the small capture's copies, so champions[0] is still a fixture copy; the
    // older-capture test pairs raid-hero:1204 with champions[0].stats and relies on this order.
    snapshot.champions.push_back(copy);
    return snapshot;
}

// Computed from a fresh copy of the same fixture, so comparisons against the stored copy give
// differences of zero.
EquippedStats shown() {
    return EquippedStatsCalculator::calculate(testing::plainCalculatedCopy(), StatCalculationScope::equipment)
        .displayedTotals;
}

EquippedStatsValidation record() {
    // Read fifty seconds before now, which lies inside the window validate allows for this
    // fixture.
    return EquippedStatsValidation::make(validationCapture(), "raid-hero:1", shown(), "RAID Total Stats tab", kCaptureNow - 50,
                                         std::nullopt, std::nullopt, std::nullopt, kCaptureNow);
}

TEST(EquippedStatsValidation, BindsTheShownTotalsToTheExactCapture) {
    const EquippedStatsValidation v = record();
    EXPECT_EQ(v.snapshotSHA256, canonicalSHA256(validationCapture(), kCaptureNow));
    EXPECT_EQ(v.effectiveScope(), StatCalculationScope::equipment);
    ASSERT_EQ(v.comparisons().size(), 8u);
    EXPECT_EQ(v.comparisons()[0].stat, "hp");
    // Zero because displayed and computed totals come from the same inputs.
    EXPECT_EQ(v.comparisons()[0].difference, 0);
    EXPECT_EQ(v.overallStatus(), "match");
    EXPECT_EQ(v.scopeNotes()[0], "The capture includes frozen coefficients for the supported main-form equipment calculation.");
    EXPECT_EQ(v.scopeNotes()[1], "Main-form equipment totals; no area, aura or battle effects.");
    EXPECT_EQ(v.scopeNotes()[2], "A stat match does not validate recommendation ranking, protection timing or damage predictions.");
}

// A table of single-field breaks: a null sentence means the record must still pass. The pairs 1e9
// and 1e9 + 1, 1024 and 1025 bytes, 300 and 301 s, and areas 100 and 101 pin the inclusive upper
// bounds.
TEST(EquippedStatsValidation, RefusesRecordsWhoseFieldsDoNotFitTogether) {
    const struct {
        const char* name;
        void (*breakIt)(EquippedStatsValidation&);
        const char* sentence;  // nothing: passes
    } cases[] = {
        {"a fingerprint one character off", [](auto& v) { v.snapshotSHA256[0] = v.snapshotSHA256[0] == 'a' ? 'b' : 'a'; }, kIdentity},
        {"sample data", [](auto& v) { v.snapshot.isSample = true; v.snapshotSHA256 = canonicalSHA256(v.snapshot, kCaptureNow); }, kIdentity},
        {"a copy the capture lacks", [](auto& v) { v.instanceID = "raid-hero:2"; }, kIdentity},
        {"seven totals", [](auto& v) { v.displayedStats.accuracy.reset(); }, kIdentity},
        {"a total of 1e9 + 1", [](auto& v) { v.displayedStats.attack = 1e9 + 1; }, kIdentity},
        {"a total of exactly 1e9", [](auto& v) { v.displayedStats.attack = 1e9; }, nullptr},
        {"a negative total", [](auto& v) { v.displayedStats.defense = -1; }, kIdentity},
        {"a fraction", [](auto& v) { v.displayedStats.defense = 1234.5; }, kIdentity},
        {"no speed", [](auto& v) { v.displayedStats.speed = 0; }, kIdentity},
        {"a source of 1,024 bytes", [](auto& v) { v.source = std::string(1024, 's'); }, nullptr},
        {"a source of 1,025 bytes", [](auto& v) { v.source = std::string(1025, 's'); }, kIdentity},
        {"a source of spaces", [](auto& v) { v.source = "   \n"; }, kIdentity},
        {"read as the capture was taken", [](auto& v) { v.capturedAt = v.snapshot.capturedAt; }, nullptr},
        {"read before the capture", [](auto& v) { v.capturedAt = v.snapshot.capturedAt - 1; }, kIdentity},
        {"read 300 s ahead", [](auto& v) { v.capturedAt = kCaptureNow + 300; }, nullptr},
        {"read 301 s ahead", [](auto& v) { v.capturedAt = kCaptureNow + 301; }, kIdentity},
        {"a leader in the equipment scope", [](auto& v) { v.leaderInstanceID = "raid-hero:1"; }, kScope},
        {"an area in the equipment scope", [](auto& v) { v.displayedAreaIgnoreDefense = 10; }, kScope},
        {"a leader not in the capture",
         [](auto& v) { v.scope = StatCalculationScope::clanBoss; v.leaderInstanceID = "raid-hero:9"; }, kScope},
        {"the copy itself as leader",
         [](auto& v) { v.scope = StatCalculationScope::clanBoss; v.leaderInstanceID = "raid-hero:1"; }, nullptr},
        {"an area of 12.5", [](auto& v) { v.scope = StatCalculationScope::clanBoss; v.displayedAreaIgnoreDefense = 12.5; }, kScope},
        {"an area of -1", [](auto& v) { v.scope = StatCalculationScope::clanBoss; v.displayedAreaIgnoreDefense = -1; }, kScope},
        {"an area of 101", [](auto& v) { v.scope = StatCalculationScope::clanBoss; v.displayedAreaIgnoreDefense = 101; }, kScope},
        {"an area of 100", [](auto& v) { v.scope = StatCalculationScope::clanBoss; v.displayedAreaIgnoreDefense = 100; }, nullptr},
    };
    // Each case starts from a new record, so the breaks do not add up; SCOPED_TRACE names the
    // failing case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EquippedStatsValidation v = record();
        c.breakIt(v);
        if (c.sentence == nullptr)
            EXPECT_NO_THROW(v.validate(kCaptureNow));
        else
            EXPECT_THAT([&] { v.validate(kCaptureNow); }, ThrowsMessage<AccountSnapshotError>(StrEq(c.sentence)));
    }
}

// 1234.5 rounds to 1234 and 1235.5 to 1236, so both match; 1233.5 also rounds up to 1234 and
// mismatches 1233, and 1234.6 rounds to 1235.
TEST(EquippedStatsValidation, ALineMatchesWhenTheCalculatedTotalRoundsHalvesToEvenToTheShownOne) {
    const struct {
        double calculated, displayed;
        const char* status;
    } cases[] = {{1234.4, 1234, "match"}, {1234.5, 1234, "match"}, {1235.5, 1236, "match"},
                 {1234.6, 1234, "mismatch"}, {1233.5, 1233, "mismatch"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calculated);
        EXPECT_EQ((EquippedStatsValidation::Comparison{"hp", c.displayed, c.calculated, {}}.status()), c.status);
    }
    EXPECT_EQ((EquippedStatsValidation::Comparison{"hp", 1, std::nullopt, std::nullopt}.status()), "unavailable");
}

TEST(EquippedStatsValidation, WhatIsComparedWhenTheCalculationCannotRun) {
    // The copy's inputs have no Clan Boss part: every line of that scope is unavailable.
    EquippedStatsValidation clanBoss = record();
    // comparisons and overallStatus do not call validate, so fields can be changed here without a
    // new fingerprint.
    clanBoss.scope = StatCalculationScope::clanBoss;
    ASSERT_EQ(clanBoss.comparisons().size(), 8u);
    // With the Clan Boss scope there is no fallback, so speed at index 3, like every line, has no
    // calculated value.
    EXPECT_EQ(clanBoss.comparisons()[3].status(), "unavailable");
    EXPECT_EQ(clanBoss.overallStatus(), "unavailable");
    EXPECT_EQ(clanBoss.scopeNotes()[1], "Demon Lord area totals; no leader aura or battle effects.");
    // A copy without inputs is compared in the equipment scope with its captured stats.
    EquippedStatsValidation older = record();
    older.instanceID = "raid-hero:1204";
    // This copy has no stat inputs, so the equipment fallback compares against its captured stats,
    // and these displayed values match them.
    older.displayedStats = older.snapshot.champions[0].stats;
    EXPECT_EQ(older.overallStatus(), "match");
    EXPECT_EQ(older.scopeNotes()[0], "This older capture does not include complete stat-calculation inputs.");
    // One point of hp is enough to turn the verdict into a mismatch.
    older.displayedStats.hp = *older.displayedStats.hp + 1;
    EXPECT_EQ(older.overallStatus(), "mismatch");
    older.instanceID = "raid-hero:2";
    // A copy missing from the capture yields no lines at all.
    EXPECT_TRUE(older.comparisons().empty());
}

TEST(EquippedStatsValidation, TheFileRoundTripsWithinEightMebibytes) {
    const EquippedStatsValidation v = record();
    const std::string bytes = v.encodeFile(kCaptureNow);
    // Sorted keys put capturedAt first and pretty printing indents by two spaces.
    EXPECT_TRUE(bytes.starts_with("{\n  \"capturedAt\" : "));
    EXPECT_EQ(EquippedStatsValidation::decodeFile(bytes, kCaptureNow), v);
    const std::string tooLarge = "The stat validation file is too large.";
    // One byte over the limit is refused by size before parsing, even though spaces alone are not
    // a JSON value.
    EXPECT_THAT([&] { EquippedStatsValidation::decodeFile(std::string(kStatValidationSizeLimit + 1, ' '), kCaptureNow); },
                ThrowsMessage<AccountSnapshotError>(StrEq(tooLarge)));
}

}  // namespace equipped_stats_validation_test
}  // namespace raid
