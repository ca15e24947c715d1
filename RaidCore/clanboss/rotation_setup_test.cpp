/*
 * Tests that a setup binds exactly one capture by its fingerprint, writes pretty JSON with sorted
 * keys that decodes back to an equal setup, holds one byte limit on reading and on writing, and
 * refuses sample captures. The second half checks that the input builder turns the reviewed team
 * into an input that passes its own check and runs, and that every setup not naming five exact
 * copies of its capture is refused with the shared setup sentence. The capture and the champion
 * catalogue are each built once and shared by every test. Tests that need a changed capture copy
 * it before changing it.
 */
#include "clanboss/rotation_setup.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/account_snapshot_error.hpp"
#include "account/capture_fingerprint.hpp"
#include "catalogue/champion_dataset.hpp"
#include "clanboss/rotation_coding.hpp"
#include "clanboss/rotation_experiment.hpp"
#include "testing/rotation_capture_fixtures.hpp"

namespace raid {
namespace rotation_setup_test {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
namespace fixtures = testing::rotation;

// Built on the first call and then shared, so every test fingerprints the same capture; a test
// that alters a capture works on its own copy.
const AccountSnapshot& capture() {
    static const AccountSnapshot snapshot = fixtures::reviewedTeamCapture();
    return snapshot;
}

// Loaded once; makeInput looks each copy's champion up in this list, and an unknown champion ID is
// refused there.
const std::vector<Champion>& setupChampions() {
    static const ChampionDataset dataset = ChampionDataset::load();
    return dataset.champions;
}

TEST(RotationSetupFile, MakeBindsTheCaptureAndWritesSortedStableBytes) {
    ClanBossRotationSetup::Choices choices = fixtures::reviewedTeamChoices();
    // An empty list of target choices is kept as absent, so the key must vanish from the written
    // bytes.
    choices.targetChoices = {};
    const ClanBossRotationSetup setup = ClanBossRotationSetup::make(capture(), choices, fixtures::kCaptureTime);
    EXPECT_EQ(setup.format, "velquarine_clan_boss_rotation");
    EXPECT_EQ(setup.schemaVersion, 1);
    EXPECT_EQ(setup.snapshotSHA256, canonicalSHA256(capture(), fixtures::kCaptureTime));
    EXPECT_EQ(setup.targetChoices, std::nullopt);

    // Encoding twice must give identical bytes; the expected prefix shows pretty-printing and
    // sorted keys, with "affinity" ahead of "bossTurns".
    const std::string bytes = setup.encoded();
    EXPECT_EQ(bytes, setup.encoded());
    EXPECT_THAT(bytes, StartsWith("{\n  \"affinity\" : \"void\",\n  \"bossTurns\" : 6,"));
    EXPECT_THAT(bytes, ::testing::Not(HasSubstr("targetChoices")));
    EXPECT_EQ(ClanBossRotationSetup::decode(bytes), setup);

    // The optional fields filled in as well, so the round trip also covers target choices and the
    // per-boss-turn map of accuracy-drop recipients.
    choices.targetChoices = {{"copy-1", 1, "a3", "copy-3", "observed"}};
    choices.magicAccuracyDropTargetsByBossTurn = std::map<std::int64_t, std::vector<std::string>>{{2, {"copy-2"}}};
    const ClanBossRotationSetup full = ClanBossRotationSetup::make(capture(), choices, fixtures::kCaptureTime);
    EXPECT_EQ(ClanBossRotationSetup::decode(full.encoded()), full);

    // A capture dated 301 seconds after `now` fails the capture's own validation inside make, and
    // that error passes through unchanged.
    AccountSnapshot future = capture();
    future.capturedAt = fixtures::kCaptureTime + 301;
    EXPECT_THAT([&] { ClanBossRotationSetup::make(future, choices, fixtures::kCaptureTime); },
                ThrowsMessage<AccountSnapshotError>(StrEq("The account capture has invalid identity or date information.")));
}

TEST(RotationSetupFile, EscapesSlashesAsTheResearchFilesDo) {
    ClanBossRotationSetup::Choices choices = fixtures::reviewedTeamChoices();
    // Every "/" must be written as "\/", and decoding must restore the original text.
    choices.evidence = "Battle 1/2, https://example.com/clip";
    const ClanBossRotationSetup setup = ClanBossRotationSetup::make(capture(), choices, fixtures::kCaptureTime);
    const std::string bytes = setup.encoded();
    EXPECT_THAT(bytes, HasSubstr(R"("evidence" : "Battle 1\/2, https:\/\/example.com\/clip")"));
    EXPECT_EQ(ClanBossRotationSetup::decode(bytes), setup);
}

// Research files never hold sample data: neither a setup, nor an input built on a sample
// capture (a setup file names its capture by fingerprint only), nor an experiment.
TEST(RotationSetupFile, SampleCapturesAreRefusedWithTheSetupSentence) {
    // One matcher for all three refusals, since each refusal of a sample uses the same setup
    // sentence.
    const auto refused = ThrowsMessage<AccountSnapshotError>(StrEq(
        "Rotation settings must name five exact copies and their original capture, with a selected leader."));
    AccountSnapshot sample = capture();
    sample.isSample = true;
    EXPECT_THAT([&] { ClanBossRotationSetup::make(sample, fixtures::reviewedTeamChoices(), fixtures::kCaptureTime); },
                refused);

    // The reviewed setup is re-pointed at the sample's fingerprint, so the fingerprint matches and
    // only the sample flag can cause the refusal.
    ClanBossRotationSetup setup = fixtures::reviewedTeamSetup(capture());
    setup.snapshotSHA256 = canonicalSHA256(sample, fixtures::kCaptureTime);
    EXPECT_THAT([&] { setup.makeInput(sample, setupChampions(), fixtures::kCaptureTime); }, refused);
    EXPECT_THAT([&] { ClanBossRotationExperiment::make(sample, setup); }, refused);
}

TEST(RotationSetupFile, SizeLimitHoldsOnReadingAndWriting) {
    ClanBossRotationSetup setup = fixtures::reviewedTeamSetup(capture());
    std::string bytes = setup.encoded();
    // Trailing spaces pad the file to exactly the limit, which still decodes; one more byte is
    // refused before any parsing.
    bytes.append(kRotationSetupSizeLimit - bytes.size(), ' ');   // trailing white space is still JSON
    EXPECT_EQ(ClanBossRotationSetup::decode(bytes), setup);
    bytes.push_back(' ');
    EXPECT_THAT([&] { ClanBossRotationSetup::decode(bytes); },
                ThrowsMessage<AccountSnapshotError>(StrEq("Rotation settings exceed the file limit.")));
    // The same bound on writing, so a written file always reads back.
    setup.evidence.assign(kRotationSetupSizeLimit, 'x');
    // Evidence alone of the limit's length pushes the encoded bytes past it, so encoded() refuses
    // to write them.
    EXPECT_THAT([&] { (void)setup.encoded(); },
                ThrowsMessage<AccountSnapshotError>(StrEq("Rotation settings exceed the file limit.")));
}

TEST(RotationSetupFile, RequiredAndOptionalKeys) {
    const ClanBossRotationSetup setup = fixtures::reviewedTeamSetup(capture());
    // Each of these keys is required: removing any one of them makes decoding fail.
    for (const char* key : {"procs", "spiritSlowTargetIDs", "holdOpeningExtensionsForShields", "evidence", "presets",
                            "affinity", "memberInstanceIDs"}) {
        SCOPED_TRACE(key);
        json::Value document = encode(setup);
        auto& members = document.object().members();
        std::erase_if(members, [&](const auto& m) { return m.first == key; });
        EXPECT_THROW(ClanBossRotationSetup::decode(json::write(document)), json::DecodeError);
    }
    // The two single targets are optional and may be missing from the file.
    for (const char* key : {"stunTargetID", "interceptTargetID"}) {
        SCOPED_TRACE(key);
        json::Value document = encode(setup);
        std::erase_if(document.object().members(), [&](const auto& m) { return m.first == key; });
        EXPECT_NO_THROW(ClanBossRotationSetup::decode(json::write(document)));
    }
    // Another format or schema reads; the input builder refuses it later.
    ClanBossRotationSetup other = setup;
    // decode does not judge format or schema; they round-trip unchanged, and makeInput refuses
    // them later.
    other.format = "something else";
    other.schemaVersion = 2;
    EXPECT_EQ(ClanBossRotationSetup::decode(other.encoded()), other);
    // An affinity value outside the enumeration fails decoding, as do the required keys missing
    // from this object.
    EXPECT_THROW(ClanBossRotationSetup::decode(R"({"affinity": "water"})"), json::DecodeError);
}

// --- the input builder -------------------------------------------------------------------

TEST(RotationInputBuilder, TheReviewedTeamFromACapturedRosterPassesTheCheckAndRuns) {
    const ClanBossRotationSetup setup = fixtures::reviewedTeamSetup(capture());
    // Built against the same capture and time the setup was made with, so its fingerprint matches.
    const ClanBossRotation::Input input = setup.makeInput(capture(), setupChampions(), fixtures::kCaptureTime);
    EXPECT_NO_THROW(input.validate());
    ASSERT_EQ(input.members.size(), 5u);
    EXPECT_EQ(input.bossSpeed, 190.0);
    EXPECT_EQ(input.bossTurns, 6);
    EXPECT_EQ(input.stunTargetID, "copy-3");

    // Members follow the setup's memberInstanceIDs order, so slot 0 is the first listed copy.
    const ClanBossRotation::Member& wixwell = input.members[0];
    EXPECT_EQ(wixwell.name, "Vault Keeper Wixwell");
    EXPECT_EQ(wixwell.selectedAllyID, "copy-3");
    EXPECT_EQ(wixwell.preset.opener, "a3");   // the historical opening of the reviewed team
    EXPECT_TRUE(wixwell.faction.has_value());
    EXPECT_EQ(wixwell.turnMeterFillBonusPercent.has_value(), true);
    EXPECT_EQ(wixwell.outgoingShieldBonus.has_value(), true);   // current version
    EXPECT_EQ(input.members[2].selectedAllyID, std::nullopt);
    EXPECT_EQ(input.members[4].preset.defaultAutoSkills, (std::vector<std::string>{"a1", "a2", "a3"}));

    // The builder puts the setup's evidence first, prefixed with "Scenario evidence: ", ahead of
    // the model's standing notes.
    ASSERT_GE(input.warnings.size(), 5u);
    EXPECT_EQ(input.warnings[0], "Scenario evidence: Recorded from a test battle.");
    EXPECT_THAT(input.warnings[1], StartsWith("The model uses explicit priorities"));
    EXPECT_THAT(input.warnings[2], StartsWith("Stone Skin, Mercurial"));
    EXPECT_THAT(input.warnings[3], StartsWith("The discrete tick model uses exact fixed-point Turn Meter arithmetic."));
    EXPECT_EQ(input.warnings[4], "The historical opening defaults to Wixwell and Mikage A3 when their presets are absent.");
    EXPECT_THAT(input.warnings, ::testing::Contains("Vault Keeper Wixwell · Intercept uses the supplied fallback unless "
                                                    "a per-cast target is recorded."));

    // simulate builds the same input again, checks it, and runs it to the six boss turns the setup
    // asks for.
    const ClanBossRotation::Report report = setup.simulate(capture(), setupChampions(), fixtures::kCaptureTime);
    EXPECT_EQ(report.completedBossTurns, 6);
    EXPECT_EQ(report.input, input);
}

TEST(RotationInputBuilder, RefusesSetupsThatDoNotNameFiveExactCopies) {
    const char* setupSentence =
        "Rotation settings must name five exact copies and their original capture, with a selected leader.";
    // Each case breaks one field of a fresh reviewed setup and names the refusal it expects; only
    // a copy absent from the capture has a sentence of its own.
    const struct {
        const char* name;
        void (*breakIt)(ClanBossRotationSetup&);
        const char* sentence;
    } cases[] = {
        {"format", [](auto& s) { s.format = "velquarine_clan_boss_rotation_experiment"; }, setupSentence},
        {"schema 2", [](auto& s) { s.schemaVersion = 2; }, setupSentence},
        {"fingerprint", [](auto& s) { s.snapshotSHA256 = std::string(64, '0'); }, setupSentence},
        {"four members", [](auto& s) { s.memberInstanceIDs.pop_back(); }, setupSentence},
        {"a repeated member", [](auto& s) { s.memberInstanceIDs[4] = "copy-1"; }, setupSentence},
        {"leader outside", [](auto& s) { s.leaderInstanceID = "copy-6"; }, setupSentence},
        {"preset for another copy", [](auto& s) { s.presets["copy-6"] = {}; }, setupSentence},
        {"intercept outside", [](auto& s) { s.interceptTargetID = "copy-6"; }, setupSentence},
        {"empty evidence", [](auto& s) { s.evidence.clear(); }, setupSentence},
        {"evidence of 4097 bytes", [](auto& s) { s.evidence = std::string(4095, 'x') + "é"; }, setupSentence},
        {"copy absent from the capture", [](auto& s) { s.memberInstanceIDs[4] = "copy-9"; },
         "A selected rotation copy is absent from the frozen capture."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh setup for each case, so one break never masks another.
        ClanBossRotationSetup setup = fixtures::reviewedTeamSetup(capture());
        c.breakIt(setup);
        EXPECT_THAT([&] { setup.makeInput(capture(), setupChampions(), fixtures::kCaptureTime); },
                    ThrowsMessage<AccountSnapshotError>(StrEq(c.sentence)));
    }

    ClanBossRotationSetup longest = fixtures::reviewedTeamSetup(capture());
    // The evidence limit counts bytes, not characters: "é" takes two bytes in UTF-8, so 4094 + 2 =
    // 4096 bytes passes, while the 4095 + 2 = 4097 case in the table is refused.
    longest.evidence = std::string(4094, 'x') + "é";   // exactly 4096 bytes
    EXPECT_NO_THROW(longest.makeInput(capture(), setupChampions(), fixtures::kCaptureTime));
}

TEST(RotationInputBuilder, CatalogueAndVersionRules) {
    const ClanBossRotationSetup setup = fixtures::reviewedTeamSetup(capture());

    AccountSnapshot unknown = capture();
    // make does not look at champions, so it succeeds; makeInput then refuses and names the
    // unknown champion ID.
    unknown.champions[3].championID = "nobody_known";
    const ClanBossRotationSetup forUnknown = ClanBossRotationSetup::make(unknown, fixtures::reviewedTeamChoices(), fixtures::kCaptureTime);
    EXPECT_THAT([&] { forUnknown.makeInput(unknown, setupChampions(), fixtures::kCaptureTime); },
                ThrowsMessage<AccountSnapshotError>(StrEq("nobody_known: no champion definition in the catalog.")));

    // An older reviewed version: no current-version member fields, and no Pinpoint status.
    AccountSnapshot older = capture();
    // A capture whose source names an older reviewed version builds members without the
    // current-version fields and without initial statuses.
    older.source = "velquarine test reader; RAID 11.85.5 / metadata v39";
    const ClanBossRotationSetup forOlder = ClanBossRotationSetup::make(older, fixtures::reviewedTeamChoices(), fixtures::kCaptureTime);
    const ClanBossRotation::Input input = forOlder.makeInput(older, setupChampions(), fixtures::kCaptureTime);
    for (const auto& m : input.members) {
        EXPECT_EQ(m.outgoingShieldBonus, std::nullopt);
        EXPECT_EQ(m.incomingShieldBonus, std::nullopt);
        EXPECT_EQ(m.shieldGemBonus, std::nullopt);
        EXPECT_EQ(m.hasMercilessCooldown, std::nullopt);
        EXPECT_TRUE(m.initialStatuses.empty());
    }

    // Two copies of one champion are not the reviewed team: no historical opener.
    AccountSnapshot twice = capture();
    // Slot 4 of the capture becomes another copy of a champion already in the team, so the lineup
    // is no longer the reviewed team and the historical opener and its warning are both left out.
    fixtures::makeCopyOf(twice.champions[4], "acrizia", {47201, 47202, 47203});
    const ClanBossRotationSetup forTwice = ClanBossRotationSetup::make(twice, fixtures::reviewedTeamChoices(), fixtures::kCaptureTime);
    const ClanBossRotation::Input twiceInput = forTwice.makeInput(twice, setupChampions(), fixtures::kCaptureTime);
    EXPECT_EQ(twiceInput.members[0].preset.opener, std::nullopt);
    EXPECT_THAT(twiceInput.warnings,
                ::testing::Not(::testing::Contains(HasSubstr("The historical opening defaults"))));

    // A stun target outside the team builds, and the input check refuses the run.
    ClanBossRotationSetup strayStun = setup;
    // The builder does not check the stun target; input.validate inside simulate refuses it.
    strayStun.stunTargetID = "copy-6";
    EXPECT_NO_THROW(strayStun.makeInput(capture(), setupChampions(), fixtures::kCaptureTime));
    EXPECT_THROW(strayStun.simulate(capture(), setupChampions(), fixtures::kCaptureTime), AccountSnapshotError);
}

}  // namespace rotation_setup_test
}  // namespace raid
