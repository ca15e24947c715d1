#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/account_snapshot.hpp"
#include "account/account_snapshot_error.hpp"
#include "account/capture_fingerprint.hpp"
#include "catalogue/champion_dataset.hpp"
#include "research/clan_boss_shortlist.hpp"
#include "testing/capture_generator.hpp"

namespace raid::ClanBossOutcome {
namespace {

using ::testing::ElementsAreArray;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// A generated capture of twelve copies, the shipped catalogue, and a setup on its first five.
struct ShortlistFixture {
    ShortlistFixture() {
        raid::testing::CaptureGeneratorOptions options;
        options.seed = 23;
        options.copyCount = 12;
        capture = raid::testing::generateCapture(options);
        sha = canonicalSHA256(capture, options.capturedAt + 10);
        for (int i = 0; i < 5; ++i) setup.memberInstanceIDs.push_back(capture.champions[static_cast<std::size_t>(i)].instanceID);
        setup.leaderInstanceID = setup.memberInstanceIDs[2];
        setup.snapshotSHA256 = sha;
    }

    AccountSnapshot capture;
    std::string sha;
    ShortlistSetup setup;
    ChampionDataset dataset = ChampionDataset::load();
};

TEST(ClanBossShortlist, RefusesBeforeTheEngineRuns) {
    ShortlistFixture f;
    int forecasts = 0;
    const LineupForecast count = [&](const ShortlistLineup&) {
        ++forecasts;
        return Forecast{};
    };
    const std::string range = "The experimental shortlist supports Magic Ultra-Nightmare and 1\u2013" "512 samples.";
    const std::string proven = "A proven lineup must identify five eligible copies in the capture.";
    std::set<std::string> four(f.setup.memberInstanceIDs.begin(), f.setup.memberInstanceIDs.begin() + 4);
    std::set<std::string> stranger = four;
    stranger.insert("raid-hero:999999");
    ShortlistSetup spirit = f.setup;
    spirit.affinity = Affinity::spirit;
    ShortlistSetup otherCapture = f.setup;
    otherCapture.snapshotSHA256 = std::string(64, '0');

    const struct { const char* name; const ShortlistSetup* setup; int samples; std::set<std::string> proven; std::string sentence; } cases[] = {
        {"no samples", &f.setup, 0, {}, range},
        {"513 samples", &f.setup, 513, {}, range},
        {"spirit boss", &spirit, 8, {}, range},
        {"another capture", &otherCapture, 8, {}, "The shortlist needs its original frozen capture."},
        {"four proven copies", &f.setup, 8, four, proven},
        {"a proven copy not in the capture", &f.setup, 8, stranger, proven},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT([&] { rankLineups(f.capture, f.sha, *c.setup, f.dataset, c.samples, c.proven, count); },
                    ThrowsMessage<AccountSnapshotError>(StrEq(c.sentence)));
    }
    EXPECT_EQ(forecasts, 0);
}

TEST(ClanBossShortlist, RanksByForecastWithFailuresLastAndTheProvenLineupFirst) {
    ShortlistFixture f;
    // Lineups holding the capture's second copy cannot be forecast; the others score by the
    // order the engine proposed them, later ones higher.
    const std::string failing = f.capture.champions[1].instanceID;
    std::vector<std::vector<std::string>> asked;
    const LineupForecast forecast = [&](const ShortlistLineup& lineup) {
        asked.push_back(lineup.memberIDs);
        if (std::find(lineup.memberIDs.begin(), lineup.memberIDs.end(), failing) != lineup.memberIDs.end())
            throw AccountSnapshotError("Missing damage formulas for X.");
        Forecast result;
        result.meanDamage = static_cast<double>(asked.size());
        result.limitations = {"none"};
        return result;
    };
    const std::set<std::string> provenIDs(f.setup.memberInstanceIDs.begin(), f.setup.memberInstanceIDs.end());
    const std::vector<ShortlistEntry> entries = rankLineups(f.capture, f.sha, f.setup, f.dataset, 8, provenIDs, forecast);
    ASSERT_FALSE(entries.empty());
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
        EXPECT_NE(entries[i].meanDamage.has_value(), entries[i].forecastUnavailable.has_value());
        if (entries[i].meanDamage) {
            EXPECT_FALSE(failureSeen) << "an entry with a forecast after a failed one";
            means.push_back(*entries[i].meanDamage);
        } else {
            failureSeen = true;
            failedInOrder.push_back(entries[i].memberIDs);
        }
    }
    EXPECT_TRUE(std::is_sorted(means.rbegin(), means.rend()));
    std::vector<std::vector<std::string>> failedAsked;
    for (std::size_t i = 1; i < asked.size(); ++i)
        if (std::find(asked[i].begin(), asked[i].end(), failing) != asked[i].end()) failedAsked.push_back(asked[i]);
    EXPECT_THAT(failedInOrder, ElementsAreArray(failedAsked));

    const std::string text = json::write(encode(entries[0]), {.sortKeys = true});
    EXPECT_EQ(text.find("meanDamage"), std::string::npos);
    EXPECT_NE(text.find("\"forecastUnavailable\":\"Missing damage formulas for X.\""), std::string::npos);
}

}  // namespace
}  // namespace raid::ClanBossOutcome
