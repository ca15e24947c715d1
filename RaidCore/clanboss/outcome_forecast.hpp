// The outcome forecast: many seeded fights of one lineup against the Magic Ultra-Nightmare
// Clan Boss, summarised as damage quantiles, death and wipe rates and per-copy damage. Its
// preparation turns each member's capture into a damage build and amends the rotation input
// so the skills carry the shields and boss debuffs the fights need; the rest is statistics.
// Everything is a pure function of its inputs, bit for bit.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "clanboss/forecast_fights.hpp"

namespace raid {
struct AccountSnapshot;
struct ChampionDataset;
class CheckedCapture;
struct ClanBossRotationExperiment;
struct ClanBossRotationSetup;
}  // namespace raid

namespace raid::ClanBossOutcome {

inline constexpr double defaultModelErrorFraction = 0.2;
inline constexpr int kMaximumSamples = 512;

struct Forecast {
    std::int64_t modelVersion = 5;
    std::string difficulty = "ultra_nightmare";
    Affinity affinity = Affinity::magic;
    std::int64_t sampleCount = 0;
    std::uint64_t seed = 0;
    double meanDamage = 0;
    double p10Damage = 0;
    double medianDamage = 0;
    double p90Damage = 0;
    double modelErrorFraction = 0;
    double lowDamage = 0;
    double highDamage = 0;
    double anyDeathRate = 0;
    double wipeRate = 0;
    double medianBossTurns = 0;
    std::map<std::string, double> meanDamageByCopy;
    std::vector<std::string> limitations;   // sorted, unique
    std::vector<Fight> fights;              // in sample order

    friend bool operator==(const Forecast&, const Forecast&) = default;
};

json::Value encode(const Forecast& forecast);

// Linear interpolation between the closest ranks of at least one ascending value.
double quantile(const std::vector<double>& ascending, double p);

// The sample seeds: the first `samples` outputs of a generator started at `seed`.
std::vector<std::uint64_t> sampleSeeds(std::uint64_t seed, int samples);

// Refuses a sample count outside 1 to 512, a boss other than Magic or an error fraction
// outside 0 to 1 (not a number included), with the forecast's range sentence.
void checkForecastRequest(int samples, Affinity bossAffinity, double modelErrorFraction);

// The builds of a rotation input's members and the input amended for the fights.
struct PreparedFights {
    ClanBossRotation::Input input;
    std::vector<Build> builds;                // member order
    std::vector<std::string> limitations;     // in the order met, repeats kept
};

// `input` is the one the rotation input builder made from `capture` (every member a copy of
// the capture whose champion is in the catalogue); `leaderID` the setup's leader copy.
// Fails with the first member's missing formula or scoped stats, or the stat calculator's
// error.
PreparedFights prepareFights(ClanBossRotation::Input input, const AccountSnapshot& capture, std::string_view leaderID,
                             const ChampionDataset& dataset, const ClanBossFormulas& table);

// The statistics of played fights, in sample order (at least one).
Forecast summarise(std::vector<Fight> fights, std::uint64_t seed, double modelErrorFraction,
                   std::vector<std::string> limitations, const std::vector<std::string>& memberIDs);

// Prepared fights played and summarised: seeds, fights, statistics.
Forecast playForecast(const PreparedFights& prepared, int samples, std::uint64_t seed, double modelErrorFraction);

// The forecast of an experiment's lineup, its capture judged as of `now`: the request checked,
// the formula table found, the setup freed of every recorded outcome (chance decides in every
// fight), the input built with the formula table as a skill source, then the fights.
Forecast forecast(const ClanBossRotationExperiment& experiment, const ChampionDataset& dataset, int samples,
                  std::uint64_t seed, double modelErrorFraction, double now);
// The same for a setup on a capture the caller has already checked, so that many lineups of
// one capture validate and fingerprint it once.
Forecast forecast(const CheckedCapture& capture, const ClanBossRotationSetup& setup, const ChampionDataset& dataset,
                  int samples, std::uint64_t seed, double modelErrorFraction);

}  // namespace raid::ClanBossOutcome
