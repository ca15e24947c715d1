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

#include "account/capture_fingerprint.hpp"
#include "clanboss/outcome_forecast.hpp"
#include "clanboss/rotation_setup.hpp"

namespace raid {
struct ChampionDataset;
struct ClanBossRotationExperiment;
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

// Runs the forecast of one lineup; an AccountSnapshotError only marks that lineup's entry.
using LineupForecast = std::function<Forecast(const ShortlistLineup&)>;

// Refuses a sample count outside 1 to 512 or a boss other than Magic with the shortlist's
// range sentence.
void checkShortlistRequest(int samples, Affinity bossAffinity);

// The shortlist's steps around the forecasts: the range check, the setup's fingerprint
// against the checked capture's, eligibility (fewer than five eligible copies are refused),
// the proven lineup, the engine's teams, one forecast per five-member team, the ranking.
std::vector<ShortlistEntry> rankLineups(const CheckedCapture& capture, const ClanBossRotationSetup& setup,
                                        const ChampionDataset& dataset, int samples,
                                        const std::set<std::string>& provenInstanceIDs,
                                        const LineupForecast& forecastLineup);

// The experimental shortlist of an experiment's capture, judged as of `now`. The capture is
// validated and fingerprinted once; every lineup's forecast runs on the same seed, so lineups
// are compared on the same random stream.
std::vector<ShortlistEntry> shortlist(const ClanBossRotationExperiment& experiment, const ChampionDataset& dataset,
                                      int samples, std::uint64_t seed, const std::set<std::string>& provenInstanceIDs,
                                      double modelErrorFraction, double now);

}  // namespace raid::ClanBossOutcome
