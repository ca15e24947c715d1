// The validation study: its rules with their sentences, the protocol fingerprint and issues,
// the two ways of adding a run, the Gnut study and the file form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "json/json.hpp"
#include "research/validation_study.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/research_fixtures.hpp"

namespace raid {
namespace validation_study_test {

using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using Study = ClanBossValidationStudy;

// Every study and run in this file uses the capture fixtures' instant as now.
constexpr double kStudyNow = testing::kCaptureNow;

// Built once and shared; tests that change champions copy it first.
const AccountSnapshot& studyCapture() {
    static const AccountSnapshot snapshot = testing::researchCapture(12);
    return snapshot;
}

// In these tests index 0 is the leader, 4 the Geomancer and 5 the Gnut copy.
std::string idOf(std::size_t copy) { return studyCapture().champions[copy].instanceID; }

// The first field is empty and the second lists a3, a2, a1, with the rest empty. validate accepts
// it, and the preset cases below each change one field of it.
ClanBossRotation::Preset plainPreset() { return {std::nullopt, {"a3", "a2", "a1"}, {}, {}, std::nullopt}; }

// The Gnut study with every preset and its source recorded, above half HP: no protocol issues.
Study readyValidationStudy() {
    Study study = Study::makeGnutReplacement(studyCapture(), {ClanBossDifficulty::ultraNightmare, Affinity::force,
                                                         Study::BossPhase::aboveHalf},
                                             std::nullopt, std::nullopt, kStudyNow);
    for (Study::Team& team : study.teams) {
        for (const std::string& member : team.memberInstanceIDs) team.presets[member] = plainPreset();
        team.presetEvidence = "Read from the in-game preset screen.";
    }
    return study;
}

// Builds a run that record accepts: matching fingerprint, confirmation, 300 boss turns, evidence
// and a failure reason for non-completed outcomes. The fingerprint comes from the study passed in,
// so building from a changed copy gives a stale run.
Study::Run run(const Study& study, std::string id, std::string teamID, std::string block, Study::Outcome outcome,
               std::optional<double> damage) {
    Study::Run r;
    r.id = std::move(id);
    r.teamID = teamID;
    r.blockID = std::move(block);
    r.protocolSHA256 = study.protocolSHA256(teamID);
    r.recordedAt = kStudyNow;
    r.outcome = outcome;
    r.damage = damage;
    r.bossTurns = 300;
    r.evidence = "Battle results screen.";
    r.failureReason = outcome == Study::Outcome::completed ? "" : "Wiped on turn 120.";
    r.confirmedFrozenSetup = true;
    return r;
}

TEST(ValidationStudy, GnutStudyArmsShareFourCopiesAndTheLeader) {
    const Study study = readyValidationStudy();
    ASSERT_EQ(study.teams.size(), 2u);
    EXPECT_EQ(study.teams[0].label, "Current \u00b7 Geomancer");
    EXPECT_EQ(study.teams[1].memberInstanceIDs[4], idOf(5));   // Gnut in the Geomancer's place
    EXPECT_EQ(study.teams[1].leaderInstanceID, idOf(0));
    EXPECT_TRUE(isUUIDText(study.id));
    EXPECT_THAT(study.protocolIssues(), ::testing::IsEmpty());
    // Fresh from the maker the presets are missing, which the protocol says.
    const Study fresh = Study::makeGnutReplacement(studyCapture(), study.context, std::nullopt, std::nullopt, kStudyNow);
    // Only the gnut arm is asked, and its issue sentence begins with that arm's label.
    EXPECT_THAT(fresh.protocolIssues("gnut"),
                ::testing::ElementsAre("Candidate \u00b7 Gnut: record all five actual presets and their source before "
                                       "measuring."));
}

// Each maker input fails with its own sentence: two geomancer copies leave no single choice,
// idOf(3) is not a Gnut copy, a current arm with copy 5 in place of the Geomancer is refused, and
// a sample snapshot is unsupported.
TEST(ValidationStudy, GnutStudyRefusals) {
    AccountSnapshot twoGeomancers = studyCapture();
    // Copy 7 is retyped as a geomancer, so two captured copies exist and none was chosen.
    twoGeomancers.champions[7].championID = "geomancer";
    const Study::Context context{ClanBossDifficulty::nightmare, Affinity::void_, Study::BossPhase::belowHalf};
    EXPECT_THAT([&] { Study::makeGnutReplacement(twoGeomancers, context, std::nullopt, std::nullopt, kStudyNow); },
                ThrowsMessage<AccountSnapshotError>(StrEq("Select an exact geomancer copy; 2 captured copies exist.")));
    EXPECT_THAT([&] { Study::makeGnutReplacement(studyCapture(), context, std::nullopt, idOf(3), kStudyNow); },
                ThrowsMessage<AccountSnapshotError>(StrEq("Select an owned Gnut copy.")));
    EXPECT_THAT(
        [&] {
            Study::makeGnutReplacement(studyCapture(), context,
                                       std::vector<std::string>{idOf(0), idOf(1), idOf(2), idOf(3), idOf(5)},
                                       std::nullopt, kStudyNow);
        },
        ThrowsMessage<AccountSnapshotError>(
            StrEq("The current arm must contain the five exact Wixwell/Mikage/Acrizia/Hatter/Geomancer copies.")));
    AccountSnapshot sample = studyCapture();
    sample.isSample = true;
    EXPECT_THAT([&] { Study::makeGnutReplacement(sample, context, std::nullopt, std::nullopt, kStudyNow); },
                ThrowsMessage<AccountSnapshotError>(StrEq(
                    "Use a supported study with one complete frozen account, two unique arms and unique runs.")));
}

// Each case breaks one rule of a ready study and expects validate's sentence for it: unsupported
// covers the study's shape, arm covers membership, labels and evidence, and preset covers skill
// settings.
TEST(ValidationStudy, ValidationRefusesEachRuleWithItsSentence) {
    const char* unsupported = "Use a supported study with one complete frozen account, two unique arms and unique runs.";
    const char* arm = "Each arm needs five distinct owned copy IDs, their selected leader and bounded preset evidence.";
    const char* preset = "A preset has invalid, repeated or contradictory main-form actions.";
    // Returns a reference to the first preset, in map order, of arm zero, so a case edits it in
    // place.
    auto presetOf = [](Study& s) -> ClanBossRotation::Preset& { return s.teams[0].presets.begin()->second; };
    const struct {
        const char* name;
        std::function<void(Study&)> breakIt;
        const char* sentence;
    } cases[] = {
        {"same arm ids", [](Study& s) { s.teams[1].id = "current"; }, unsupported},
        {"three arms", [](Study& s) { s.teams.push_back(s.teams[1]); s.teams[2].id = "third"; }, unsupported},
        {"not a uuid", [](Study& s) { s.id = "study-1"; }, unsupported},
        {"changed capture", [](Study& s) { s.snapshot.capturedAt -= 1; }, unsupported},
        {"format", [](Study& s) { s.format = "velquarine_clan_boss_experiment"; }, unsupported},
        {"four members", [](Study& s) { s.teams[0].memberInstanceIDs.pop_back(); }, arm},
        {"repeated member", [](Study& s) { s.teams[0].memberInstanceIDs[1] = s.teams[0].memberInstanceIDs[0]; }, arm},
        {"leader outside", [](Study& s) { s.teams[0].leaderInstanceID = idOf(5); }, arm},
        {"copy not captured", [](Study& s) { s.teams[0].memberInstanceIDs[1] = "raid-hero:none"; }, arm},
        {"preset of a non-member", [](Study& s) { s.teams[0].presets[idOf(5)] = plainPreset(); }, arm},
        {"blank label", [](Study& s) { s.teams[0].label = " \n"; }, arm},
        {"evidence of 4097 bytes", [](Study& s) { s.teams[0].presetEvidence = std::string(4097, 'e'); }, arm},
        {"all disabled", [&](Study& s) { presetOf(s).disabled = {"a1", "a2", "a3"}; }, preset},
        {"disabled and auto", [&](Study& s) { presetOf(s).disabled = {"a2"}; presetOf(s).defaultAutoSkills = {{"a2"}}; }, preset},
        {"delay 101", [&](Study& s) { presetOf(s).delays = {{"a2", 101}}; }, preset},
        {"delay -1", [&](Study& s) { presetOf(s).delays = {{"a2", -1}}; }, preset},
        {"opener a4", [&](Study& s) { presetOf(s).opener = "a4"; }, preset},
        {"opener delayed", [&](Study& s) { presetOf(s).opener = "a1"; presetOf(s).delays = {{"a1", 2}}; }, preset},
        {"repeated priority", [&](Study& s) { presetOf(s).priorities = {"a1", "a1"}; }, preset},
    };
    // Each case starts from a fresh ready study, and the trace names the case that fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Study study = readyValidationStudy();
        c.breakIt(study);
        EXPECT_THAT([&] { study.validate(kStudyNow); }, ThrowsMessage<AccountSnapshotError>(StrEq(c.sentence)));
    }
    // A zero delay on the opener is accepted, so only a positive delay on it is refused.
    Study accepted = readyValidationStudy();
    presetOf(accepted).opener = "a1";
    presetOf(accepted).delays = {{"a1", 0}};
    EXPECT_NO_THROW(accepted.validate(kStudyNow));
}

// Each refused case must leave the study equal to base, so a failed record changes nothing.
TEST(ValidationStudy, RunRulesAndHowRunsAreAdded) {
    using O = Study::Outcome;
    const char* needDamage =
        "Completed and failed attempts require reported damage, including zero. Unknown boss turns remain unknown.";
    const char* needReason = "Retain a reason for every failed or interrupted attempt.";
    const char* unique =
        "A run ID and each team/block attempt must be unique. Retain failed attempts; use a new block for a repeat.";
    Study base = readyValidationStudy();
    // Zero damage is accepted as a measurement.
    base.record(run(base, "r1", "current", "b1", O::completed, 0.0), kStudyNow);   // zero damage is a measurement
    const struct {
        const char* name;
        std::function<Study::Run(const Study&)> make;
        const char* sentence;   // null: accepted by record
    } cases[] = {
        {"failed without damage", [](const Study& s) { return run(s, "r2", "gnut", "b1", O::failed, std::nullopt); }, needDamage},
        {"failed with a blank reason",
         [](const Study& s) { auto r = run(s, "r2", "gnut", "b1", O::failed, 5.0); r.failureReason = "   "; return r; }, needReason},
        {"interrupted without damage",
         [](const Study& s) { return run(s, "r2", "gnut", "b1", O::interrupted, std::nullopt); }, nullptr},
        {"same arm and block", [](const Study& s) { return run(s, "r2", "current", "b1", O::completed, 1.0); }, unique},
        {"same id", [](const Study& s) { return run(s, "r1", "gnut", "b2", O::completed, 1.0); }, unique},
        {"negative damage", [](const Study& s) { return run(s, "r2", "gnut", "b1", O::completed, -1.0); },
         "Invalid measured result or source evidence."},
        {"boss turns 0",
         [](const Study& s) { auto r = run(s, "r2", "gnut", "b1", O::completed, 1.0); r.bossTurns = 0; return r; },
         "Invalid measured result or source evidence."},
        {"stale fingerprint",
         [](const Study& s) {
             Study changed = s;
             changed.teams[1].label = "Candidate";
             return run(changed, "r2", "gnut", "b1", O::completed, 1.0);
         },
         "The result must reference this study's exact frozen protocol."},
        {"unconfirmed", [](const Study& s) { auto r = run(s, "r2", "gnut", "b1", O::completed, 1.0); r.confirmedFrozenSetup = false; return r; },
         "Confirm the frozen setup or retain this as a reported observation."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on its own copy of base, which already holds r1 in block b1.
        Study study = base;
        if (c.sentence) {
            EXPECT_THAT([&] { study.record(c.make(study), kStudyNow); }, ThrowsMessage<AccountSnapshotError>(StrEq(c.sentence)));
            EXPECT_EQ(study, base);
        } else {
            // The null-sentence case is an interrupted run without damage, which record appends.
            study.record(c.make(study), kStudyNow);
            EXPECT_EQ(study.runs.size(), 2u);
        }
    }

    // An unknown boss phase stops record with every issue, while an unconfirmed observation is kept.
    Study unknownPhase = base;
    // The unknown phase and the empty preset evidence give two study-wide issues, and record's
    // message joins them in order with a space.
    unknownPhase.context.bossPhase = Study::BossPhase::unknown;
    unknownPhase.teams[1].presetEvidence = "";
    EXPECT_THAT([&] { unknownPhase.record(run(unknownPhase, "r2", "gnut", "b1", O::completed, 1.0), kStudyNow); },
                ThrowsMessage<AccountSnapshotError>(
                    StrEq("Use a known, stable boss HP phase for a controlled comparison. Candidate \u00b7 Gnut: record "
                          "all five actual presets and their source before measuring.")));
    Study::Run observed = run(unknownPhase, "r2", "gnut", "b1", O::completed, 1.0);
    // retainObservation refuses a confirmed run but keeps an unconfirmed one despite the protocol
    // issues.
    EXPECT_THAT([&] { unknownPhase.retainObservation(observed, kStudyNow); },
                ThrowsMessage<AccountSnapshotError>(StrEq("Use record for a setup-confirmed result.")));
    observed.confirmedFrozenSetup = false;
    unknownPhase.retainObservation(observed, kStudyNow);
    EXPECT_EQ(unknownPhase.runs.size(), 2u);

    // 500 runs are the most a study holds.
    Study full = readyValidationStudy();
    // Runs are pushed directly, bypassing record; the 500 runs alternate arms, two per block.
    for (int i = 0; i < 500; ++i) {
        auto r = run(full, "r" + std::to_string(i), i % 2 ? "gnut" : "current", "b" + std::to_string(i / 2),
                     O::completed, 1.0);
        full.runs.push_back(r);
    }
    // At 500 runs record refuses with the uniqueness sentence even for a new id and block.
    EXPECT_THAT([&] { full.record(run(full, "new", "gnut", "new-block", O::completed, 1.0), kStudyNow); },
                ThrowsMessage<AccountSnapshotError>(StrEq(unique)));
}

// An identifier typed with "\u00e9" as one character or as "e" and a combining acute names one
// copy, run or block.
TEST(ValidationStudy, IdentifiersCompareAsCanonicallyEquivalentTexts) {
    using O = Study::Outcome;
    const std::string composed = "\u00e9";
    const std::string decomposed = "e\u0301";
    AccountSnapshot accented = studyCapture();
    // The snapshot stores the composed spelling while the team lists the decomposed one.
    accented.champions[4].instanceID = "copy-" + composed;   // the Geomancer copy
    Study::Team current{"current", "Current", {idOf(0), idOf(1), idOf(2), idOf(3), "copy-" + decomposed}, idOf(0),
                        {}, "Preset screen."};
    for (const std::string& member : {idOf(0), idOf(1), idOf(2), idOf(3), "copy-" + composed})
        current.presets[member] = plainPreset();
    Study::Team candidate = current;
    candidate.id = "gnut";
    candidate.label = "Candidate";
    candidate.memberInstanceIDs[4] = idOf(5);
    candidate.presets.erase("copy-" + composed);
    candidate.presets[idOf(5)] = plainPreset();
    const Study::Context context{ClanBossDifficulty::ultraNightmare, Affinity::force, Study::BossPhase::aboveHalf};
    // Study::make takes the arms as given; the decomposed member and the composed preset key count
    // as the same copy.
    Study study = Study::make(accented, context, {current, candidate}, kStudyNow);
    // The member is the captured copy, and the preset keyed the other way is its preset.
    EXPECT_THAT(study.protocolIssues(), ::testing::IsEmpty());

    study.record(run(study, "r" + composed, "current", "b" + composed, O::completed, 1.0), kStudyNow);
    const auto unique = ThrowsMessage<AccountSnapshotError>(StrEq(
        "A run ID and each team/block attempt must be unique. Retain failed attempts; use a new block for a repeat."));
    // The decomposed id equals the recorded one canonically, so it is a duplicate run id.
    EXPECT_THAT([&] { study.record(run(study, "r" + decomposed, "gnut", "b2", O::completed, 1.0), kStudyNow); }, unique);
    // The same current arm in a canonically equal block repeats that arm's attempt.
    EXPECT_THAT([&] { study.record(run(study, "r2", "current", "b" + decomposed, O::completed, 1.0), kStudyNow); }, unique);

    // Keys spelling one copy two ways would give it two presets.
    Study twice = study;
    // A second key spelling the same copy gives it two presets, and validate rejects the arm.
    twice.teams[0].presets["copy-" + decomposed] = plainPreset();
    EXPECT_THAT([&] { twice.validate(kStudyNow); },
                ThrowsMessage<AccountSnapshotError>(StrEq(
                    "Each arm needs five distinct owned copy IDs, their selected leader and bounded preset evidence.")));
}

// The fingerprint is 64 lowercase hex digits. Recording a run leaves it unchanged, while the
// label, preset evidence, a preset, the affinity and the study id each change it; an unknown team
// throws.
TEST(ValidationStudy, ProtocolFingerprintCoversTheArmContextAndCaptureOnly) {
    const Study study = readyValidationStudy();
    const std::string current = study.protocolSHA256("current");
    EXPECT_THAT(current, ::testing::MatchesRegex("[0-9a-f]{64}"));
    Study withRun = study;
    withRun.record(run(study, "r1", "gnut", "b1", Study::Outcome::completed, 10.0), kStudyNow);
    EXPECT_EQ(withRun.protocolSHA256("current"), current);
    const std::function<void(Study&)> changes[] = {
        [](Study& s) { s.teams[0].label += "!"; },
        [](Study& s) { s.teams[0].presetEvidence += "!"; },
        [](Study& s) { s.teams[0].presets.begin()->second.priorities = {"a1"}; },
        [](Study& s) { s.context.affinity = Affinity::magic; },
        [](Study& s) { s.id = "00000000-0000-4000-8000-000000000000"; },
    };
    for (const auto& change : changes) {
        Study changed = study;
        change(changed);
        EXPECT_NE(changed.protocolSHA256("current"), current);
    }
    EXPECT_THAT([&] { study.protocolSHA256("other"); }, ThrowsMessage<AccountSnapshotError>(StrEq("Unknown study team.")));
}

// Swapping a shared copy, changing the leader, giving a shared copy different presets and zeroing
// one copy's speed each add one issue, reported in this order.
TEST(ValidationStudy, ProtocolIssuesComparePairedArms) {
    Study study = readyValidationStudy();
    study.teams[1].memberInstanceIDs[0] = idOf(6);   // now three shared copies
    study.teams[1].presets.erase(idOf(0));
    study.teams[1].presets[idOf(6)] = plainPreset();
    study.teams[1].leaderInstanceID = idOf(1);
    study.teams[0].presets[idOf(2)].disabled = {"a2"};
    AccountChampion& slow = study.snapshot.champions[6];
    // A speed of zero counts as incomplete captured stats for the candidate arm.
    slow.stats.speed = 0;
    EXPECT_THAT(study.protocolIssues(),
                ::testing::ElementsAre("This paired study requires exactly four shared copies and one replacement.",
                                       "Keep the same shared leader in both arms.",
                                       "Keep shared copy " + idOf(2) + "'s preset identical in both arms.",
                                       "Candidate \u00b7 Gnut: complete captured combat stats are required for every "
                                       "selected copy."));
}

// The interrupted run's missing damage is omitted rather than written as null, and decoding the
// bytes gives back an equal study.
TEST(ValidationStudy, FileRoundTripAndItsLimit) {
    Study study = readyValidationStudy();
    study.record(run(study, "r1", "current", "b1", Study::Outcome::completed, 1234.5), kStudyNow);
    Study::Run interrupted = run(study, "r2", "gnut", "b1", Study::Outcome::interrupted, std::nullopt);
    interrupted.bossTurns.reset();
    study.record(interrupted, kStudyNow);
    const std::string bytes = study.encoded(kStudyNow);
    EXPECT_THAT(bytes, HasSubstr("\"format\" : \"velquarine_clan_boss_validation_study\""));
    EXPECT_THAT(bytes, ::testing::Not(HasSubstr("\"damage\" : null")));
    EXPECT_EQ(Study::decode(bytes, kStudyNow), study);

    std::string padded = bytes;
    // Trailing spaces up to exactly kFileLimit bytes still decode, and one more byte is refused.
    padded.resize(Study::kFileLimit, ' ');
    EXPECT_EQ(Study::decode(padded, kStudyNow), study);
    padded.push_back(' ');
    EXPECT_THAT([&] { Study::decode(padded, kStudyNow); },
                ThrowsMessage<AccountSnapshotError>(StrEq("The study exceeds its file limit.")));
    // Renaming the six characters of the runs key leaves no runs key, and decode throws
    // json::DecodeError.
    EXPECT_THROW(Study::decode(std::string(bytes).replace(bytes.find("\"runs\""), 6, "\"rune\""), kStudyNow),
                 json::DecodeError);
}

}  // namespace validation_study_test
}  // namespace raid
