// The experimental shortlist: which five copies of a frozen capture should fight the Magic
// Ultra-Nightmare Clan Boss. The recommendation engine proposes up to 30 teams from the copies
// fit to be simulated; each five-member team gets its own outcome forecast on the same seed,
// and the teams are ranked by forecast damage, a proven lineup kept first.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "clanboss/outcome_forecast.hpp"

namespace raid {
struct AccountSnapshot;
struct ChampionDataset;
}  // namespace raid

namespace raid::ClanBossOutcome {

struct ShortlistEntry {
    std::vector<std::string> memberIDs;   // in the order the forecast used
    std::vector<std::string> names;
    std::string leaderID;
    double indexScore = 0;
    bool proven = false;
    // Either the forecast's values ...
    std::optional<double> meanDamage;
    std::optional<double> lowDamage;
    std::optional<double> highDamage;
    std::optional<double> wipeRate;
    std::optional<std::vector<std::string>> limitations;
    // ... or the sentence that stopped the forecast.
    std::optional<std::string> forecastUnavailable;

    friend bool operator==(const ShortlistEntry&, const ShortlistEntry&) = default;
};

json::Value encode(const ShortlistEntry& entry);
json::Value encode(const std::vector<ShortlistEntry>& entries);

// One lineup to forecast: copies in fight order and the leader.
struct ShortlistLineup {
    std::vector<std::string> memberIDs;
    std::string leaderID;
};

// The part of a rotation experiment the shortlist reads besides the capture.
struct ShortlistSetup {
    std::string snapshotSHA256;
    Affinity affinity = Affinity::magic;
    std::vector<std::string> memberInstanceIDs;
    std::string leaderInstanceID;
};

// Runs the forecast of the experiment with this lineup (its setup's members, leader and the
// lineup's presets replaced); an AccountSnapshotError only marks that lineup's entry.
using LineupForecast = std::function<Forecast(const ShortlistLineup&)>;

// The shortlist's steps around the forecasts: the range check, the fingerprint against
// `captureSHA256` (the capture's fingerprint, computed once by the caller), eligibility, the
// proven lineup, the engine's teams, one forecast per five-member team, the ranking.
std::vector<ShortlistEntry> rankLineups(const AccountSnapshot& capture, const std::string& captureSHA256,
                                        const ShortlistSetup& setup, const ChampionDataset& dataset, int samples,
                                        const std::set<std::string>& provenInstanceIDs,
                                        const LineupForecast& forecastLineup);

}  // namespace raid::ClanBossOutcome
