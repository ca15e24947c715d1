/*
 * Tests the shortlist in two ways. First, rankLineups runs with stub forecasts that count calls,
 * fail on chosen lineups or score by call order. Second, shortlist runs end to end on a generated
 * capture with the real engine and forecast. The refusal test checks that each bad request throws
 * its exact sentence before any forecast runs. The ranking test checks that the proven lineup
 * comes first, means run largest first and failures come last in engine order. The end-to-end
 * tests check one fingerprint per shortlist and that forecast failures become per-entry messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/account_snapshot.hpp"
#include "account/account_snapshot_error.hpp"
#include "account/capture_fingerprint.hpp"
#include "catalogue/champion_dataset.hpp"
#include "clanboss/rotation_experiment.hpp"
#include "research/clan_boss_shortlist.hpp"
#include "testing/capture_generator.hpp"
#include "testing/research_fixtures.hpp"
#include "testing/rotation_capture_fixtures.hpp"

namespace raid::ClanBossOutcome {
namespace clan_boss_shortlist_test {

using ::testing::ElementsAreArray;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// A generated capture of twelve copies, the shipped catalogue, and a setup on its first five.
struct ShortlistFixture {
    static AccountSnapshot twelveCopies() {
        raid::testing::CaptureGeneratorOptions options;
        options.seed = 23;
        options.copyCount = 12;
        return raid::testing::generateCapture(options);
    }
    ShortlistFixture() {
        for (int i = 0; i < 5; ++i) setup.memberInstanceIDs.push_back(capture.champions[static_cast<std::size_t>(i)].instanceID);
        setup.leaderInstanceID = setup.memberInstanceIDs[2];
        setup.snapshotSHA256 = checked.sha256();
    }

    // Declaration order matters: checked is built from capture and setup's fingerprint from
    // checked, and the constructor body runs only after all members are initialised.
    AccountSnapshot capture = twelveCopies();
    CheckedCapture checked = CheckedCapture::check(capture, raid::testing::CaptureGeneratorOptions{}.capturedAt + 10);
    ClanBossRotationSetup setup;
    ChampionDataset dataset = ChampionDataset::load();
};

TEST(ClanBossShortlist, RefusesBeforeTheEngineRuns) {
    ShortlistFixture f;
    int forecasts = 0;
    // Counts calls so the test can show that no refusal reaches a forecast.
    const LineupForecast count = [&](const ShortlistLineup&) {
        ++forecasts;
        return Forecast{};
    };
    const std::string range = "The experimental shortlist supports Magic Ultra-Nightmare and 1\u2013" "512 samples.";
    const std::string proven = "A proven lineup must identify five eligible copies in the capture.";
    std::set<std::string> four(f.setup.memberInstanceIDs.begin(), f.setup.memberInstanceIDs.begin() + 4);
    std::set<std::string> stranger = four;
    stranger.insert("raid-hero:999999");
    ClanBossRotationSetup spirit = f.setup;
    spirit.affinity = Affinity::spirit;
    ClanBossRotationSetup otherCapture = f.setup;
    otherCapture.snapshotSHA256 = std::string(64, '0');

    // Each case breaks one rule: the sample range at either end, the boss, the fingerprint, the
    // proven set's size, or its membership.
    const struct { const char* name; const ClanBossRotationSetup* setup; int samples; std::set<std::string> proven; std::string sentence; } cases[] = {
        {"no samples", &f.setup, 0, {}, range},
        {"513 samples", &f.setup, 513, {}, range},
        {"spirit boss", &spirit, 8, {}, range},
        {"another capture", &otherCapture, 8, {}, "The shortlist needs its original frozen capture."},
        {"four proven copies", &f.setup, 8, four, proven},
        {"a proven copy not in the capture", &f.setup, 8, stranger, proven},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sentence must match exactly, so any change to a refusal's wording fails this table.
        EXPECT_THAT([&] { rankLineups(f.checked, *c.setup, f.dataset, c.samples, c.proven, count); },
                    ThrowsMessage<AccountSnapshotError>(StrEq(c.sentence)));
    }

    // A catalogue that knows only three of the copies leaves fewer than five eligible: no team
    // can be proposed, and the shortlist says so rather than listing nothing.
    ChampionDataset threeKnown = f.dataset;
    // Removes every catalogue champion that matches none of the first three copies, so
    // eligibleRoster drops the copies whose champion is gone.
    std::erase_if(threeKnown.champions, [&](const Champion& champion) {
        return std::none_of(f.capture.champions.begin(), f.capture.champions.begin() + 3,
                            [&](const AccountChampion& copy) { return copy.championID == champion.id; });
    });
    EXPECT_THAT([&] { rankLineups(f.checked, f.setup, threeKnown, 8, {}, count); },
                ThrowsMessage<AccountSnapshotError>(::testing::StartsWith(
                    "The shortlist needs five eligible copies (in the catalogue, with complete Clan Boss stats, not "
                    "rated unbuilt); the capture has ")));
    // Zero calls across all cases shows that every refusal came before the forecast loop.
    EXPECT_EQ(forecasts, 0);
}

TEST(ClanBossShortlist, RanksByForecastWithFailuresLastAndTheProvenLineupFirst) {
    ShortlistFixture f;
    // Lineups holding the capture's second copy cannot be forecast; the others score by the
    // order the engine proposed them, later ones higher.
    const std::string failing = f.capture.champions[1].instanceID;
    std::vector<std::vector<std::string>> asked;
    // Each call records its lineup, and a successful call scores the number of calls so far: 1,
    // then 2, and so on. Ranking must therefore reverse the engine's order among the successes.
    const LineupForecast forecast = [&](const ShortlistLineup& lineup) {
        asked.push_back(lineup.memberIDs);
        if (std::find(lineup.memberIDs.begin(), lineup.memberIDs.end(), failing) != lineup.memberIDs.end())
            throw AccountSnapshotError("Missing damage formulas for X.");
        Forecast result;
        result.meanDamage = static_cast<double>(asked.size());
        result.limitations = {"none"};
        return result;
    };
    // The proven set is the setup's own five copies, which include the failing copy, so the proven
    // lineup's forecast fails yet must still rank first.
    const std::set<std::string> provenIDs(f.setup.memberInstanceIDs.begin(), f.setup.memberInstanceIDs.end());
    const std::vector<ShortlistEntry> entries = rankLineups(f.checked, f.setup, f.dataset, 8, provenIDs, forecast);
    ASSERT_FALSE(entries.empty());
    // One entry per forecast call: no five-member team is skipped or forecast twice.
    ASSERT_EQ(entries.size(), asked.size());

    // The proven lineup is the setup's: it keeps the setup's order and leader and comes first,
    // though its forecast failed.
    EXPECT_TRUE(entries[0].proven);
    EXPECT_EQ(entries[0].memberIDs, f.setup.memberInstanceIDs);
    EXPECT_EQ(entries[0].leaderID, f.setup.leaderInstanceID);
    EXPECT_EQ(entries[0].forecastUnavailable, "Missing damage formulas for X.");
    EXPECT_FALSE(entries[0].meanDamage);
    EXPECT_EQ(entries[0].names.size(), 5u);

    std::vector<double> means;
    std::vector<std::vector<std::string>> failedInOrder;
    bool failureSeen = false;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        EXPECT_FALSE(entries[i].proven);
        // Each entry has either a mean or a failure message, never both and never neither.
        EXPECT_NE(entries[i].meanDamage.has_value(), entries[i].forecastUnavailable.has_value());
        if (entries[i].meanDamage) {
            EXPECT_FALSE(failureSeen) << "an entry with a forecast after a failed one";
            means.push_back(*entries[i].meanDamage);
        } else {
            failureSeen = true;
            failedInOrder.push_back(entries[i].memberIDs);
        }
    }
    // Read back to front, the means must be ascending, so from the front they run from largest to
    // smallest.
    EXPECT_TRUE(std::is_sorted(means.rbegin(), means.rend()));
    std::vector<std::vector<std::string>> failedAsked;
    // Calls after the first are filtered to the failing ones, taking the first call as the proven
    // lineup's, as the loop above does by starting after entries[0]. Failed entries must then
    // appear in call order, which the index tie-break keeps.
    for (std::size_t i = 1; i < asked.size(); ++i)
        if (std::find(asked[i].begin(), asked[i].end(), failing) != asked[i].end()) failedAsked.push_back(asked[i]);
    EXPECT_THAT(failedInOrder, ElementsAreArray(failedAsked));

    // Sorted keys make the text fixed; a failed forecast must leave no meanDamage key and must
    // carry its sentence.
    const std::string text = json::write(encode(entries[0]), {.sortKeys = true});
    EXPECT_EQ(text.find("meanDamage"), std::string::npos);
    EXPECT_NE(text.find("\"forecastUnavailable\":\"Missing damage formulas for X.\""), std::string::npos);
}

// The whole shortlist on a generated capture: the real engine proposes the lineups and each
// gets its real forecast.
struct ExperimentShortlist {
    static constexpr double kNow = raid::testing::rotation::kCaptureTime;
    AccountSnapshot capture = raid::testing::rotation::forecastCapture(40);
    const ChampionDataset& catalogue = raid::testing::shippedCatalogue();
    ClanBossRotationExperiment experiment = raid::testing::rotation::firstFiveExperiment(capture);
};

TEST(ClanBossShortlist, ForecastsTheEngineLineupsOnOneCheckOfTheCapture) {
    ExperimentShortlist s;
    // fingerprintsComputed is a running counter, so the difference counts only the fingerprints
    // taken during this one shortlist call.
    const std::uint64_t before = fingerprintsComputed();
    const std::vector<ShortlistEntry> entries = shortlist(s.experiment, s.catalogue, 4, 11, {}, 0.2, s.kNow);
    EXPECT_EQ(fingerprintsComputed() - before, 1u) << "the capture is checked once, not once per lineup";

    ASSERT_GE(entries.size(), 2u);
    bool failureSeen = false;
    std::optional<double> previousMean;
    for (const ShortlistEntry& e : entries) {
        EXPECT_FALSE(e.proven);
        ASSERT_EQ(e.memberIDs.size(), 5u);
        EXPECT_EQ(e.names.size(), 5u);
        EXPECT_NE(std::find(e.memberIDs.begin(), e.memberIDs.end(), e.leaderID), e.memberIDs.end());
        EXPECT_NE(e.meanDamage.has_value(), e.forecastUnavailable.has_value());
        if (e.meanDamage) {
            EXPECT_FALSE(failureSeen) << "an entry with a forecast after a failed one";
            if (previousMean) {
                EXPECT_GE(*previousMean, *e.meanDamage);
            }
            previousMean = e.meanDamage;
        } else {
            failureSeen = true;
        }
    }
    // Asserted after the loop, so a shortlist where every forecast failed is reported as that
    // rather than as an ordering fault.
    ASSERT_TRUE(entries[0].meanDamage) << "no lineup of the capture could be forecast";

    // The first entry holds its lineup's own forecast on the caller's seed.
    ClanBossRotationExperiment lineup = s.experiment;
    lineup.setup.memberInstanceIDs = entries[0].memberIDs;
    lineup.setup.leaderInstanceID = entries[0].leaderID;
    // Forecasting the top lineup on its own, with the same samples, seed and error fraction, must
    // give identical values. This shows that the shortlist passes the caller's seed through along
    // with the lineup's order and leader.
    const Forecast own = forecast(lineup, s.catalogue, 4, 11, 0.2, s.kNow);
    EXPECT_EQ(entries[0].meanDamage, own.meanDamage);
    EXPECT_EQ(entries[0].highDamage, own.highDamage);
    EXPECT_EQ(entries[0].limitations, own.limitations);
}

TEST(ClanBossShortlist, AnErrorFractionOutOfRangeMarksEveryEntry) {
    ExperimentShortlist s;
    const std::uint64_t before = fingerprintsComputed();
    // 2.0 lies outside the forecast's error range, but the shortlist's own checks do not look at
    // it. The capture is still fingerprinted once, and each lineup's forecast fails with the same
    // sentence, caught per entry instead of ending the list.
    const std::vector<ShortlistEntry> entries = shortlist(s.experiment, s.catalogue, 4, 11, {}, 2.0, s.kNow);
    EXPECT_EQ(fingerprintsComputed() - before, 1u);
    ASSERT_FALSE(entries.empty());
    for (const ShortlistEntry& e : entries)
        EXPECT_EQ(e.forecastUnavailable,
                  "The experimental forecast supports Magic Ultra-Nightmare, 1\u2013" "512 samples and a 0\u2013" "1 model error.");
}

}  // namespace clan_boss_shortlist_test
}  // namespace raid::ClanBossOutcome
