// Recomputes a captured copy's equipped stats from its captured inputs and gear the way the
// game does, on 32.32 fixed point, with each bonus source's share. Every refusal is an
// AccountSnapshotError carrying the sentence to show.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "account/equipped_stat_inputs.hpp"
#include "account/equipped_stats.hpp"
#include "account/q32.hpp"

namespace raid {

struct AccountChampion;

// Eight amounts in ChampionStat order; critical rate and damage as fractions (0.15 for 15 %).
using StatRow = std::array<Q32, 8>;
// Rows by source name.
using StatBreakdown = std::map<std::string, StatRow, std::less<>>;

// The first eight values in ChampionStat order; fewer than eight is a programming error.
EquippedStats equippedStatsFromValues(std::span<const double> values);

namespace EquippedStatsCalculator {

struct Result {
    EquippedStats baseTotals;        // scaled base, unrounded
    EquippedStats totals;            // base plus every bonus, unrounded
    EquippedStats displayedTotals;   // per stat, the sum of the rounded breakdown entries
    // Whole numbers per source: "base", "artifacts", the seven sources, and in the Clan Boss
    // scope "clanBossArea" and "leaderAura". Critical rate and damage in percent.
    std::map<std::string, EquippedStats> breakdown;
    std::optional<double> areaIgnoreDefensePercentage;   // Clan Boss scope only

    friend bool operator==(const Result&, const Result&) = default;
};

// Reads the copy's rank, level, gear and statInputs, and only the leader's statInputs. The
// leader (which may be the copy itself) is only allowed in the Clan Boss scope.
Result calculate(const AccountChampion& copy, StatCalculationScope scope, const AccountChampion* leader = nullptr);

// calculate(copy, StatCalculationScope::equipment).totals, refused alike, without building the
// breakdown: for checking a whole capture's copies.
EquippedStats equipmentTotals(const AccountChampion& copy);

// The flat amount a bonus adds: a percentage of the base entry of its stat, except for
// critical rate and damage, which are added as they are.
Q32 modifierAmount(ChampionStat stat, Q32 amount, bool isPercentage, const StatRow& base);

// Adds to one entry of an existing row; refuses a negative operand or a sum beyond 64 bits
// with "Stat arithmetic overflow." and leaves the breakdown as it was.
void accumulate(StatBreakdown& breakdown, std::string_view source, ChampionStat stat, Q32 amount);

// All eight present; critical rate and damage turned into percentages. Rounded means a whole
// number, ties to even.
EquippedStats stats(const StatRow& row, bool rounded);

// start plus the stat at statIndex (ChampionStat order) of every entry.
double columnSum(const std::map<std::string, EquippedStats>& entries, std::size_t statIndex, double start);

}  // namespace EquippedStatsCalculator

}  // namespace raid
