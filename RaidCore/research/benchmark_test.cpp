// The measured benchmark: copy ids, the observation's JSON, the run's refusals and its report,
// and the experiment file that keeps a measurement with its capture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "json/json.hpp"
#include "research/benchmark_experiment.hpp"
#include "research/benchmark_run.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/research_fixtures.hpp"

namespace raid {
namespace benchmark_test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using ClanBossBenchmark::Observation;

// Validation and fingerprints depend on `now`, so every run, fingerprint and experiment here uses
// this one instant.
constexpr double kNow = testing::kCaptureNow;

const AccountSnapshot& capture() {
    // Built once as a function-local static; each case copies it before altering it, so no
    // alteration leaks into another case. It holds 40 copies.
    static const AccountSnapshot snapshot = testing::researchCapture(40);
    return snapshot;
}

// The reviewed team as measured: champion slots only.
Observation observation() {
    // Only the champion slots are named: no fingerprint, copies, affinity or turns.
    // Ultra-Nightmare with full Auto lets trial_scope pass.
    Observation o;
    o.memberChampionIDs = {"vault_keeper_wixwell", "lady_mikage", "acrizia", "mad_hatter", "geomancer"};
    o.damagePerKey = 52000000;
    o.difficulty = "ultra_nightmare";
    o.fullAuto = true;
    o.evidence = "Clan Boss results screen, 2025-07-31.";
    return o;
}

std::vector<std::string> exactCopies() {
    std::vector<std::string> ids;
    // Slot-aligned "#copy1" ids; together with the fingerprint they pass the exact-copy rule.
    for (const std::string& champion : observation().memberChampionIDs) ids.push_back(champion + "#copy1");
    return ids;
}

TEST(BenchmarkRecords, CopiesAreNumberedByInstanceIDText) {
    AccountSnapshot snapshot;
    snapshot.champions.resize(3);
    snapshot.champions[0].championID = "kael";
    snapshot.champions[0].instanceID = "20";
    snapshot.champions[1].championID = "athel";
    snapshot.champions[1].instanceID = "1";
    snapshot.champions[2].championID = "kael";
    snapshot.champions[2].instanceID = "3";
    // Instance "20" compares before "3" as text, so it is kael#copy1 even though it was captured
    // first; the output keeps capture order.
    EXPECT_THAT(ClanBossBenchmark::benchmarkCopyIDs(snapshot), ElementsAre("kael#copy1", "athel#copy1", "kael#copy2"));
    // Only the text before the first "#copy" is kept, and an id without "#copy" is returned whole.
    EXPECT_EQ(ClanBossBenchmark::championPart("kael#copy2#copy3"), "kael");
    EXPECT_EQ(ClanBossBenchmark::championPart("kael"), "kael");
}

TEST(BenchmarkRecords, ObservationJSON) {
    Observation o = observation();
    o.bossAffinity = Affinity::void_;
    const std::string text = json::write(ClanBossBenchmark::encode(o), {.sortKeys = true});
    // An absent optional field is left out of the text, and the affinity is written as its raw
    // name.
    EXPECT_THAT(text, ::testing::Not(HasSubstr("bossTurns")));
    EXPECT_THAT(text, HasSubstr("\"bossAffinity\":\"void\""));
    EXPECT_EQ(ClanBossBenchmark::decodeObservation(json::parse(text).object()), o);

    // An unknown extra key is ignored on decode.
    json::Value extra = ClanBossBenchmark::encode(o);
    extra.object().add("note", "kept elsewhere");
    EXPECT_EQ(ClanBossBenchmark::decodeObservation(extra.object()), o);
    // Rebuilt from every encoded member except evidence, which is required, so decoding throws.
    json::Object noEvidence;
    const json::Value whole = ClanBossBenchmark::encode(o);
    for (const auto& [key, value] : whole.object().members())
        if (key != "evidence") noEvidence.add(key, value);
    EXPECT_THROW(ClanBossBenchmark::decodeObservation(noEvidence), json::DecodeError);
}

// Each case breaks one rule on fresh copies and expects the exact sentence. In the first case,
// where two rules are broken, the order of checks in `run` decides which sentence wins.
TEST(BenchmarkRun, RefusesEachRuleWithItsSentence) {
    const char* bounds =
        "The observed result requires five champion slots, positive damage, a difficulty and bounded source evidence.";
    const char* exact = "Exact measured copies require five unique roster instance IDs aligned with their champion "
                        "slots and a capture fingerprint.";
    const std::string fingerprint = ClanBossBenchmark::snapshotFingerprint(capture(), kNow);
    const struct {
        const char* name;
        std::function<void(AccountSnapshot&, Observation&)> breakIt;
        const char* sentence;
    } cases[] = {
        {"sample, with a malformed observation too",
         [](AccountSnapshot& s, Observation& o) { s.isSample = true; o.damagePerKey = 0; },
         "A measured account benchmark requires a real capture, not sample data."},
        {"zero damage", [](auto&, Observation& o) { o.damagePerKey = 0; }, bounds},
        {"infinite damage", [](auto&, Observation& o) { o.damagePerKey = INFINITY; }, bounds},
        {"NaN damage", [](auto&, Observation& o) { o.damagePerKey = NAN; }, bounds},
        {"four slots", [](auto&, Observation& o) { o.memberChampionIDs.pop_back(); }, bounds},
        {"capital difficulty", [](auto&, Observation& o) { o.difficulty = "Nightmare"; }, bounds},
        {"hyphenated difficulty", [](auto&, Observation& o) { o.difficulty = "ultra-nightmare"; }, bounds},
        {"blank evidence", [](auto&, Observation& o) { o.evidence = " \n "; }, bounds},
        {"evidence of 4097 bytes", [](auto&, Observation& o) { o.evidence = std::string(4097, 'x'); }, bounds},
        {"zero boss turns", [](auto&, Observation& o) { o.bossTurns = 0; }, bounds},
        {"1,000,001 boss turns", [](auto&, Observation& o) { o.bossTurns = 1000001; }, bounds},
        {"sustain expected", [](auto&, Observation& o) { o.expectedSurvivalReason = "sustain"; }, bounds},
        {"another capture", [](auto&, Observation& o) { o.snapshotSHA256 = std::string(64, '0'); },
         "The measured result is bound to a different account capture. Load its original capture to replay it."},
        {"copies without fingerprint", [](auto&, Observation& o) { o.memberRosterInstanceIDs = exactCopies(); }, exact},
        {"four copies",
         [&](auto&, Observation& o) {
             // The fingerprint is set so that only the copy count can fail: four ids cannot make a
             // set of five.
             o.snapshotSHA256 = fingerprint;
             o.memberRosterInstanceIDs = exactCopies();
             o.memberRosterInstanceIDs->pop_back();
         },
         exact},
        {"a repeated copy",
         [&](auto&, Observation& o) {
             // The repeated id leaves a set of four distinct copies.
             o.snapshotSHA256 = fingerprint;
             o.memberRosterInstanceIDs = exactCopies();
             (*o.memberRosterInstanceIDs)[1] = (*o.memberRosterInstanceIDs)[0];
         },
         exact},
        {"a copy in another slot",
         [&](auto&, Observation& o) {
             // After the swap, slot 0's id names lady_mikage while the slot holds
             // vault_keeper_wixwell, so alignment fails.
             o.snapshotSHA256 = fingerprint;
             o.memberRosterInstanceIDs = exactCopies();
             std::swap((*o.memberRosterInstanceIDs)[0], (*o.memberRosterInstanceIDs)[1]);
         },
         exact},
        {"leader without copies", [](auto&, Observation& o) { o.leaderRosterInstanceID = "geomancer#copy1"; },
         "The measured leader must be one of the exact measured copies."},
        {"captured champion unknown", [](AccountSnapshot& s, auto&) { s.champions[20].championID = "no_such_champion"; },
         "An imported or observed champion is absent from this dataset. The capture was not truncated."},
        {"observed champion unknown", [](auto&, Observation& o) { o.memberChampionIDs[4] = "no_such_champion"; },
         "An imported or observed champion is absent from this dataset. The capture was not truncated."},
    };
    // Each case works on its own copies of the capture and observation.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountSnapshot snapshot = capture();
        Observation o = observation();
        c.breakIt(snapshot, o);
        EXPECT_THAT(
            [&] {
                // Ready-now planning with no replay affinity; no case reaches the search, because
                // each throws first.
                ClanBossBenchmark::run(snapshot, o, testing::shippedCatalogue(), TeamPlanningMode::readyNow,
                                       std::nullopt, kNow);
            },
            ThrowsMessage<AccountSnapshotError>(StrEq(c.sentence)));
    }
}

TEST(BenchmarkRun, ReportsHowTheSearchTreatedTheMeasuredTeam) {
    Observation o = observation();
    // Geomancer now fills slots 3 and 4 but was captured once: slot 3 takes the copy and slot 4 is
    // recorded as missing.
    o.memberChampionIDs[3] = "geomancer";   // observed twice, captured once
    o.expectedSurvivalReason = "cb_growing_shields";
    // Plan-upgrades mode keeps every copy, so the one Geomancer is all that is missing.
    const auto report = ClanBossBenchmark::run(capture(), o, testing::shippedCatalogue(),
                                               TeamPlanningMode::planUpgrades, Affinity::spirit, kNow);
    // The replay affinity is used even though the observation names none.
    EXPECT_EQ(report.replayBossAffinity, "spirit");
    EXPECT_EQ(report.importedCopyCount, 40);
    EXPECT_THAT(report.missingObservedChampionIDs, ElementsAre("geomancer"));
    EXPECT_FALSE(report.observedCompositionEvaluation);
    EXPECT_FALSE(report.searchControl.observedLineupEvaluated);
    // Five checks, because an expected survival reason was given. Eligibility fails with the
    // listed champion, evaluation fails because a slot is missing, and damage is unavailable.
    ASSERT_EQ(report.checks.size(), 5u);
    EXPECT_EQ(report.checks[0].status, "fail");
    EXPECT_EQ(report.checks[0].detail, "Missing or excluded: geomancer");
    EXPECT_EQ(report.checks[2].status, "fail");
    EXPECT_EQ(report.checks[3].name, "observed_strategy_recognized");
    EXPECT_EQ(report.checks[4].status, "unavailable");
    ASSERT_EQ(report.performancePrerequisites.size(), 10u);
    // Prerequisite 4 is unavailable because the observation has no measured affinity, even though
    // the replay has one.
    EXPECT_EQ(report.performancePrerequisites[0].status, "pass");   // Ultra-Nightmare, full Auto
    EXPECT_EQ(report.performancePrerequisites[4].status, "unavailable");   // no measured affinity
    EXPECT_EQ(report.limits.size(), 10u);
    EXPECT_FALSE(report.suggestions.empty());
    for (const auto& suggestion : report.suggestions) {
        // Asserts that the refinement points are exactly the difference between the two scores,
        // with no tolerance.
        EXPECT_EQ(suggestion.poisonBurnRefinementPoints, suggestion.heuristicScore - suggestion.baseHeuristicScore);
        EXPECT_EQ(suggestion.damageEvidenceStatus,
                  "Unmeasured for these inferred copies; no total-damage simulation is available.");
    }
    // The capture time is written as ISO 8601 text, and the absent observed evaluation leaves no
    // key at all.
    const std::string text = report.encoded();
    EXPECT_THAT(text, HasSubstr("\"capturedAt\" : \"2025-07-31T22:13:20Z\""));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("observedCompositionEvaluation")));

    // The measured five, named as exact copies.
    Observation exact = observation();
    // The exact replay names fingerprint, copies and leader. It has four checks, since no survival
    // reason is expected, and leader_recorded passes.
    exact.snapshotSHA256 = ClanBossBenchmark::snapshotFingerprint(capture(), kNow);
    exact.memberRosterInstanceIDs = exactCopies();
    exact.leaderRosterInstanceID = "vault_keeper_wixwell#copy1";
    const auto replay = ClanBossBenchmark::run(capture(), exact, testing::shippedCatalogue(),
                                               TeamPlanningMode::planUpgrades, std::nullopt, kNow);
    EXPECT_EQ(replay.planningMode, "plan_upgrades");
    // Neither the replay nor the observation gives an affinity, so the report says "unspecified".
    EXPECT_EQ(replay.replayBossAffinity, "unspecified");
    EXPECT_EQ(replay.checks.size(), 4u);
    EXPECT_EQ(replay.checks[0].detail, "All five have eligible copies.");
    EXPECT_EQ(replay.performancePrerequisites[7].status, "pass");   // leader recorded
}

TEST(BenchmarkExperiment, RefusesEachRuleWithItsSentence) {
    // A different rule set from `run`: these sentences come from the experiment's encoding, not
    // from the benchmark run.
    const char* unsupported = "Use a supported experiment with exact measured copies and a bound capture.";
    const char* copies = "The measured copies must exist in the frozen capture and match its champion slots.";
    // Every case starts from a bound observation, with the fingerprint and slot-aligned exact
    // copies.
    auto bound = [] {
        Observation o = observation();
        o.snapshotSHA256 = ClanBossBenchmark::snapshotFingerprint(capture(), kNow);
        o.memberRosterInstanceIDs = exactCopies();
        return o;
    };
    const struct {
        const char* name;
        std::function<void(AccountSnapshot&, Observation&)> breakIt;
        const char* sentence;
    } cases[] = {
        {"no fingerprint", [](auto&, Observation& o) { o.snapshotSHA256.reset(); }, unsupported},
        {"no copies, on a sample", [](AccountSnapshot& s, Observation& o) { s.isSample = true; o.memberRosterInstanceIDs.reset(); },
         unsupported},
        {"sample", [](AccountSnapshot& s, auto&) { s.isSample = true; },
         "Sample data cannot be saved as a measured experiment."},
        {"changed capture", [](AccountSnapshot& s, auto&) { s.capturedAt -= 1; },
         "The measured result and frozen capture have different fingerprints."},
        {"second geomancer", [](auto&, Observation& o) { (*o.memberRosterInstanceIDs)[4] = "geomancer#copy2"; }, copies},
        {"copy number 01", [](auto&, Observation& o) { (*o.memberRosterInstanceIDs)[4] = "geomancer#copy01"; }, copies},
        {"repeated copy",
         [](auto&, Observation& o) {
             // The champion and the copy of slot 4 both become acrizia, so acrizia#copy1 is named
             // twice.
             o.memberChampionIDs[4] = "acrizia";
             (*o.memberRosterInstanceIDs)[4] = "acrizia#copy1";
         },
         copies},
        {"champion of another slot", [](auto&, Observation& o) { (*o.memberRosterInstanceIDs)[4] = "gnut#copy1"; }, copies},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountSnapshot snapshot = capture();
        Observation o = bound();
        c.breakIt(snapshot, o);
        // Broken input is accepted at construction; the rules are enforced only when encoding.
        const ClanBossExperiment experiment(snapshot, o);   // making one never fails
        EXPECT_THAT([&] { experiment.encoded(kNow); }, ThrowsMessage<AccountSnapshotError>(StrEq(c.sentence)));
    }

    // The encoded bytes must decode back to an equal experiment.
    const ClanBossExperiment experiment(capture(), bound());
    const std::string bytes = experiment.encoded(kNow);
    EXPECT_EQ(ClanBossExperiment::decode(bytes, kNow), experiment);
    std::string padded = bytes;
    // Trailing newlines up to the file limit still decode, while one byte beyond it is refused;
    // the limit therefore counts raw bytes, padding included.
    padded.resize(ClanBossExperiment::kFileLimit, '\n');
    EXPECT_EQ(ClanBossExperiment::decode(padded, kNow), experiment);
    padded.push_back('\n');
    EXPECT_THAT([&] { ClanBossExperiment::decode(padded, kNow); },
                ThrowsMessage<AccountSnapshotError>(StrEq("The experiment exceeds the local file limit.")));
}

}  // namespace benchmark_test
}  // namespace raid
