/*
 * Tests the experiment-level forecast. One test checks that it plays the same fights as building
 * the freed setup's input by hand. The other checks that it refuses bad requests before judging
 * the capture or setup. RecordedBattle builds a generated capture, picks copies whose skills all
 * have shipped formulas, and records battle-only choices the forecast must drop.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "account/account_snapshot_error.hpp"
#include "clanboss/clan_boss_formulas.hpp"
#include "clanboss/outcome_forecast.hpp"
#include "clanboss/rotation_experiment.hpp"
#include "clanboss/rotation_skill_identities.hpp"
#include "testing/research_fixtures.hpp"
#include "testing/rotation_capture_fixtures.hpp"

namespace raid::ClanBossOutcome {
namespace outcome_forecast_experiment_test {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Judging at the capture's own time keeps the capture check from refusing it.
constexpr double kNow = raid::testing::rotation::kCaptureTime;

// The first five copies of the capture whose every main-form skill has a formula in the
// shipped table, so a forecast of them plays its fights.
std::vector<std::string> copiesWithFormulas(const AccountSnapshot& capture) {
    const ClanBossFormulas& table = *ClanBossFormulas::loaded();
    std::vector<std::string> ids;
    for (const AccountChampion& copy : capture.champions) {
        const auto entry = table.champions.find(copy.championID);
        const auto skills = mainFormSkillIDs(copy, true);
        if (entry == table.champions.end() || !skills) continue;
        if (std::all_of(skills->begin(), skills->end(),
                        [&](std::int64_t id) { return entry->second.skills.contains(std::to_string(id)); }))
            ids.push_back(copy.instanceID);
        // Stops at five, a lineup's size; a capture with fewer qualifying copies gives fewer,
        // which the first test asserts against.
        if (ids.size() == 5) break;
    }
    return ids;
}

// An experiment on a generated capture whose setup records what a real battle showed: the
// stun's target, a slowed copy, held shield extensions and a short horizon.
struct RecordedBattle {
    RecordedBattle() {
        members = copiesWithFormulas(capture);
        ClanBossRotationSetup::Choices c;
        c.memberInstanceIDs = members;
        // The second copy leads, so building by hand must pass members[1] as the leader.
        c.leaderInstanceID = members.at(1);
        c.bossTurns = 6;
        c.affinity = Affinity::magic;
        c.stunTargetID = members[0];
        c.spiritSlowTargetIDs = {members[2]};   // only a Spirit boss slows: the input check would refuse it
        c.holdOpeningExtensionsForShields = true;
        c.evidence = "a recorded battle";
        experiment = ClanBossRotationExperiment::make(capture, ClanBossRotationSetup::make(capture, c, kNow));
    }

    AccountSnapshot capture = raid::testing::rotation::forecastCapture(20);
    const ChampionDataset& catalogue = raid::testing::shippedCatalogue();
    std::vector<std::string> members;
    ClanBossRotationExperiment experiment;
};

TEST(OutcomeForecastOfAnExperiment, PlaysTheBuiltInputWithoutWhatTheBattleRecorded) {
    RecordedBattle b;
    ASSERT_EQ(b.members.size(), 5u);
    const Forecast forecast = ClanBossOutcome::forecast(b.experiment, b.catalogue, 12, 99, 0.1, kNow);

    // Drops by hand the recorded horizon, stun target, slowed copy and held extensions, the
    // choices this setup recorded.
    ClanBossRotationSetup freed = b.experiment.setup;
    freed.bossTurns = 200;
    freed.stunTargetID.reset();
    freed.spiritSlowTargetIDs.clear();
    freed.holdOpeningExtensionsForShields = false;
    const ClanBossRotation::Input input = freed.makeInput(b.capture, b.catalogue.champions, kNow, true);
    const Forecast byHand = playForecast(
        prepareFights(input, b.capture, b.members[1], b.catalogue, *ClanBossFormulas::loaded()), 12, 99, 0.1);

    // Comparing the written JSON compares every statistic, limitation and fight at once.
    EXPECT_EQ(json::write(encode(forecast)), json::write(encode(byHand)));
    EXPECT_EQ(forecast.fights.size(), 12u);
    EXPECT_GT(forecast.meanDamage, 0);
    EXPECT_EQ(forecast.meanDamageByCopy.size(), 5u);
}

TEST(OutcomeForecastOfAnExperiment, JudgesTheRequestBeforeTheCaptureAndTheSetup) {
    RecordedBattle b;
    const std::string range =
        "The experimental forecast supports Magic Ultra-Nightmare, 1\u2013" "512 samples and a 0\u2013" "1 model error.";
    ClanBossRotationExperiment spirit = b.experiment;
    spirit.setup.affinity = Affinity::spirit;
    ClanBossRotationExperiment otherCapture = b.experiment;
    otherCapture.setup.snapshotSHA256 = std::string(64, '0');
    ClanBossRotationExperiment fourCopies = b.experiment;
    fourCopies.setup.memberInstanceIDs.pop_back();
    // Forty years before the capture time, a moment at which the capture check refuses the
    // capture.
    const double past = kNow - 86400 * 365.0 * 40;   // long before the capture was taken

    const struct {
        const char* name;
        const ClanBossRotationExperiment* experiment;
        int samples;
        double error;
        double now;
        std::string sentence;   // empty: the capture's own refusal
    } cases[] = {
        {"no samples, capture from the future", &b.experiment, 0, 0.2, past, range},
        {"513 samples", &b.experiment, 513, 0.2, kNow, range},
        {"error not a number", &b.experiment, 8, std::nan(""), kNow, range},
        {"error above 1", &b.experiment, 8, 1.01, kNow, range},
        {"spirit boss", &spirit, 8, 0.2, kNow, range},
        {"capture from the future", &b.experiment, 8, 0.2, past, ""},
        {"another capture's setup", &otherCapture, 8, 0.2, kNow,
         "Rotation settings must name five exact copies and their original capture, with a selected leader."},
        {"four copies", &fourCopies, 8, 0.2, kNow,
         "Rotation settings must name five exact copies and their original capture, with a selected leader."},
    };
    // Every case must throw AccountSnapshotError; the first pairs a bad count with a bad time and
    // still expects the range sentence, so the request is judged before the capture.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ClanBossOutcome::forecast(*c.experiment, b.catalogue, c.samples, 1, c.error, c.now);
            ADD_FAILURE() << "no refusal";
        } catch (const AccountSnapshotError& e) {
            // An empty sentence only requires a refusal other than the range sentence.
            if (c.sentence.empty()) EXPECT_NE(std::string(e.what()), range);
            else EXPECT_EQ(std::string(e.what()), c.sentence);
        }
    }
}

}  // namespace outcome_forecast_experiment_test
}  // namespace raid::ClanBossOutcome
