/*
 * Exercises the experiment file against a fixture capture and setup. The tests check that the
 * written bytes are stable and compact and read back equal, that the byte limit holds exactly on
 * reading and on writing, and that another format or schema version is refused. They also run both
 * kinds of simulation. The last test shows that decode accepts a capture altered after its setup
 * was made, while both runs then throw the setup's sentence.
 */
#include "clanboss/rotation_experiment.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/account_snapshot_error.hpp"
#include "catalogue/champion_dataset.hpp"
#include "json/json.hpp"
#include "testing/rotation_capture_fixtures.hpp"

namespace raid {
namespace rotation_experiment_test {

using ::testing::StrEq;
using ::testing::ThrowsMessage;
namespace fixtures = testing::rotation;

// The function-local static loads the dataset once and shares it across all tests.
const std::vector<Champion>& champions() {
    static const ChampionDataset dataset = ChampionDataset::load();
    return dataset.champions;
}

ClanBossRotationExperiment experiment() {
    AccountSnapshot snapshot = fixtures::reviewedTeamCapture();
    ClanBossRotationSetup setup = fixtures::reviewedTeamSetup(snapshot);
    return ClanBossRotationExperiment::make(std::move(snapshot), std::move(setup));
}

TEST(RotationExperimentFile, WritesCompactStableBytesThatReadBack) {
    const ClanBossRotationExperiment e = experiment();
    EXPECT_EQ(e.format, "velquarine_clan_boss_rotation_experiment");
    EXPECT_EQ(e.schemaVersion, 1);
    const std::string bytes = e.encoded();
    EXPECT_EQ(bytes, e.encoded());
    EXPECT_EQ(bytes.find('\n'), std::string::npos);
    // Sorted keys put format and then schemaVersion first, and the missing newline shows the
    // output is compact.
    EXPECT_TRUE(bytes.starts_with("{\"format\":\"velquarine_clan_boss_rotation_experiment\",\"schemaVersion\":1,"));
    // "/" escaped as the research files write it, here in the capture's source.
    EXPECT_NE(bytes.find(R"(RAID 11.90.1 \/ metadata v39)"), std::string::npos);
    EXPECT_EQ(ClanBossRotationExperiment::decode(bytes), e);
}

TEST(RotationExperimentFile, RefusesOversizedAndForeignFiles) {
    const ClanBossRotationExperiment e = experiment();
    std::string bytes = e.encoded();
    // Padding with spaces to exactly the limit still decodes, since trailing whitespace is valid
    // JSON; one more byte is refused.
    bytes.append(kRotationExperimentSizeLimit - bytes.size(), ' ');
    EXPECT_EQ(ClanBossRotationExperiment::decode(bytes), e);
    bytes.push_back(' ');
    EXPECT_THAT([&] { ClanBossRotationExperiment::decode(bytes); },
                ThrowsMessage<AccountSnapshotError>(StrEq("Rotation experiment exceeds the file limit.")));

    ClanBossRotationExperiment large = e;
    // An evidence string as long as the whole limit is enough on its own to push the written bytes
    // over it, so encoded throws.
    large.setup.evidence.assign(kRotationExperimentSizeLimit, 'x');
    EXPECT_THAT([&] { (void)large.encoded(); },
                ThrowsMessage<AccountSnapshotError>(StrEq("Rotation experiment exceeds the file limit.")));

    // One case changes only the format and the other only the schema version; both must be refused
    // with the same message.
    for (const auto& [format, schema] : {std::pair<std::string, std::int64_t>{"velquarine_clan_boss_rotation", 1},
                                         {"velquarine_clan_boss_rotation_experiment", 2}}) {
        SCOPED_TRACE(format);
        ClanBossRotationExperiment other = e;
        other.format = format;
        other.schemaVersion = schema;
        EXPECT_THAT([&] { ClanBossRotationExperiment::decode(other.encoded()); },
                    ThrowsMessage<AccountSnapshotError>(StrEq("Unsupported rotation experiment.")));
    }
    // A format of the wrong type fails while the fields are being read, before the format check,
    // so the JSON error passes through unchanged.
    EXPECT_THROW(ClanBossRotationExperiment::decode("{\"format\": 1}"), json::DecodeError);
}

TEST(RotationExperimentFile, RunsPlainlyAndWithAShieldScenario) {
    const ClanBossRotationExperiment e = experiment();
    const ClanBossRotation::Report plain = e.simulate(champions(), fixtures::kCaptureTime);
    EXPECT_EQ(plain.completedBossTurns, 6);
    EXPECT_EQ(plain.shieldReplay, std::nullopt);

    ClanBossRotation::ShieldScenario scenario;
    scenario.evidence = "Damage read from a test battle.";
    scenario.shieldHPCap = 100000;
    scenario.skillShieldHPByCaster["copy-3"]["a2"] = 5000;   // Acrizia's shield has no reviewed formula
    // turn % 3 == 2 holds on turns 2 and 5, so those two rows carry copy-3 alone, and the other
    // four rows carry all five copies at 1000 each.
    for (int turn = 0; turn < 6; ++turn) {
        std::map<std::string, double> row{{"copy-3", 1000.0}};   // the stun hits its target alone
        if (turn % 3 != 2)
            for (const char* copy : {"copy-1", "copy-2", "copy-4", "copy-5"}) row[copy] = 1000.0;
        scenario.incomingDamage.push_back(row);
    }
    const ClanBossRotation::Report replay = e.replayShields(scenario, champions(), fixtures::kCaptureTime);
    ASSERT_TRUE(replay.shieldReplay);
    EXPECT_EQ(replay.modelVersion, ClanBossRotation::kShieldReplayModelVersion);
    // One starting HP is computed for each of the five members.
    EXPECT_EQ(replay.shieldReplay->startingHPByCopy.size(), 5u);

    // The setup's fingerprint is checked by every run, not when reading.
    ClanBossRotationExperiment mismatched = e;
    // Renaming the account after the setup was made is enough to make both runs fail, even though
    // decode accepts the file.
    mismatched.snapshot.accountName += " renamed";
    const ClanBossRotationExperiment read = ClanBossRotationExperiment::decode(mismatched.encoded());
    const char* sentence =
        "Rotation settings must name five exact copies and their original capture, with a selected leader.";
    EXPECT_THAT([&] { read.simulate(champions(), fixtures::kCaptureTime); },
                ThrowsMessage<AccountSnapshotError>(StrEq(sentence)));
    EXPECT_THAT([&] { read.replayShields(scenario, champions(), fixtures::kCaptureTime); },
                ThrowsMessage<AccountSnapshotError>(StrEq(sentence)));
}

}  // namespace rotation_experiment_test
}  // namespace raid
