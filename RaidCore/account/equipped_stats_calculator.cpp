/*
 * Recomputes a champion copy's equipped stats from its captured inputs and gear in 32.32 fixed
 * point. compute() checks the copy and scales the base row, then fills one StatRow per bonus row.
 * Gear lines and set bonuses go to artifacts, set shares for Lore of Steel to masteries, each
 * source group to its own row, and in the Clan Boss scope the area and the matching leader auras
 * to theirs. The totals add every row in scope to the base unrounded, while displayedTotals add
 * the rounded rows. calculate and equipmentTotals run the same checks and differ only in whether
 * the breakdown map is filled.
 */
#include "account/equipped_stats_calculator.hpp"

#include <bitset>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "account/account_champion.hpp"
#include "account/account_snapshot_error.hpp"

namespace raid {

// Only the first eight values are used and extra ones are ignored; a shorter span throws
// std::invalid_argument, not AccountSnapshotError.
EquippedStats equippedStatsFromValues(std::span<const double> v) {
    if (v.size() < 8) throw std::invalid_argument("equippedStatsFromValues needs eight values");
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
}

namespace EquippedStatsCalculator {

namespace {

using Source = CapturedStatGroup::Source;

// Turns critical rate and damage between percent points and fractions: 15 becomes 0.15 in the base
// row and shows as 15 again on output.
constexpr Q32 kHundred = Q32::whole(100);
// Scaled hp, attack and defense must stay below 2^31 once they are whole numbers.
constexpr std::int64_t kBaseLimit = std::int64_t{1} << 31;

// Rows in the order they are added to the totals; the Clan Boss two only in that scope.
enum Row : std::size_t { artifacts, firstSource, clanBossArea = firstSource + kAllStatSources.size(), leaderAura, rowCount };

// Source rows follow artifacts in source order, so a source's numeric value is its offset from
// firstSource; the two Clan Boss rows come after all of them.
constexpr std::size_t rowOf(Source source) { return firstSource + static_cast<std::size_t>(source); }

// The breakdown's keys in byte order, "base" among them.
constexpr std::size_t kBaseRow = rowCount;
// compute walks this list so that each breakdown entry lands at the map's end. kBaseRow is
// rowCount, outside the rows array, so it only marks where the base row goes and is never used as
// an index.
constexpr std::size_t kRowsByName[] = {
    artifacts,   rowOf(Source::awakening), kBaseRow, clanBossArea, rowOf(Source::classicArena),
    rowOf(Source::empowerment), rowOf(Source::factionGuardians), rowOf(Source::greatHall), leaderAura,
    rowOf(Source::masteries), rowOf(Source::relics),
};

// Source rows take their source's raw name from kStatSourceRaw, indexed by the row's distance from
// firstSource; compute names the base row "base" itself and never passes kBaseRow here.
std::string_view rowName(std::size_t row) {
    if (row == artifacts) return "artifacts";
    if (row == clanBossArea) return "clanBossArea";
    if (row == leaderAura) return "leaderAura";
    return kStatSourceRaw.entries[row - firstSource].second;
}

// Every refusal throws AccountSnapshotError carrying the given sentence, which callers and tests
// match exactly.
[[noreturn]] void fail(const char* sentence) { throw AccountSnapshotError(sentence); }

// A negative operand is refused as well as an overflow, so entries only grow. The entry is written
// only after the checks pass, so a refusal leaves it as it was.
void addChecked(Q32& entry, Q32 amount) {
    std::int64_t sum = 0;
    if (entry.raw < 0 || amount.raw < 0 || __builtin_add_overflow(entry.raw, amount.raw, &sum))
        fail("Stat arithmetic overflow.");
    entry.raw = sum;
}

// The nearest whole number, ties to even, by the fraction bits alone.
std::int64_t roundedWhole(std::int64_t raw) {
    std::int64_t whole = raw >> 32;   // arithmetic: toward minus infinity
    const auto fraction = static_cast<std::uint32_t>(raw & 0xffffffff);
    // Example: 2.5 gives whole 2 with fraction exactly half, even, so it stays 2; 3.5 gives 3,
    // odd, so it becomes 4; -0.5 shifts to -1 with fraction half, odd, so it becomes 0.
    if (fraction > 0x80000000u || (fraction == 0x80000000u && (whole & 1) != 0)) ++whole;
    return whole;
}

// The leader needs captured inputs with a Clan Boss part from the copy's staticDataRevision. Only
// then are its inputs validated, so a missing part reports this sentence and a faulty one reports
// validate()'s. The returned reference points into the leader's inputs.
const CapturedClanBossStats& leaderAuraInputs(const AccountChampion* leader, const EquippedStatInputs& own) {
    if (!leader->statInputs || !leader->statInputs->clanBoss ||
        leader->statInputs->staticDataRevision != own.staticDataRevision)
        fail("The selected leader needs compatible captured aura inputs.");
    leader->statInputs->validate();
    return *leader->statInputs->clanBoss;
}

// An absent filter matches any copy. A rarity filter needs the copy to have a rarity, so a copy
// without one takes no rarity-limited aura.
bool auraApplies(const CapturedClanBossAura& aura, const CapturedClanBossStats& copy) {
    return (!aura.affinityID || *aura.affinityID == copy.affinityID) &&
           (!aura.factionID || *aura.factionID == copy.factionID) &&
           (!aura.rarityID || (copy.rarityID && *aura.rarityID == *copy.rarityID));
}

// The scaled base row: HP, attack and defense through rank and level to whole numbers,
// critical rate and damage from percent to fractions, the rest as captured.
StatRow scaledBase(const EquippedStatInputs& inputs, std::int64_t level) {
    // Level 1 gives levelMultiplier^0 = 1 and the maximum level gives the full multiplier; with
    // multiplier 2 and maximum 60, level 60 doubles the stat. compute has already required
    // maximumLevel == 10 * rank with rank at least 1, so the divisor is at least 9.
    const double levelFactor = std::pow(inputs.levelMultiplier, static_cast<double>(level - 1) /
                                                                     static_cast<double>(inputs.maximumLevel - 1));
    // Both factors are cut toward zero, so all the scaling after this is done in fixed point.
    const Q32 rank = Q32::fromDouble(inputs.rankMultiplier, RoundingRule::towardZero);
    const Q32 levelQ = Q32::fromDouble(levelFactor, RoundingRule::towardZero);
    StatRow base;
    // Every entry starts as its captured raw value; only the loops below change hp, attack,
    // defense and the two critical entries.
    for (std::size_t i = 0; i < base.size(); ++i) base[i] = {inputs.baseRaw[i]};
    for (auto stat : {ChampionStat::hp, ChampionStat::attack, ChampionStat::defense}) {
        auto& entry = base[statIndex(stat)];
        // Rank first, then level, then rounding to a whole number, ties to even; an hp raw of 1000
        // with both factors 1 becomes 1000, then 15000 below.
        std::int64_t whole = roundedWhole(Q32::multiply(Q32::multiply(entry, rank), levelQ).raw);
        if (stat == ChampionStat::hp) whole *= 15;   // below 2^31 × 15: no overflow
        // Example: 143165577 becomes 2147483655 after the hp factor, which is at least 2^31 =
        // 2147483648, so it is refused.
        if (whole >= kBaseLimit) fail("Stat arithmetic overflow.");
        entry = Q32::whole(whole);
    }
    for (auto stat : {ChampionStat::criticalRate, ChampionStat::criticalDamage})
        base[statIndex(stat)] = Q32::divide(base[statIndex(stat)], kHundred);
    return base;
}

void addGearLines(const std::vector<AccountGear>& gear, const StatRow& base, StatRow& row) {
    auto addLine = [&](const GearStat& line) {
        // Lines are matched by stat name; a bonus outside the eight stats, such as boss damage,
        // adds nothing.
        const auto stat = kChampionStatRaw.parse(line.stat);
        if (!stat) return;   // bonuses other than the eight stats play no part here
        auto addAmount = [&](double value) {
            // Percentage lines are divided by 100 first, so 25 becomes 0.25. modifierAmount then
            // scales non-critical stats by their base entry, while a critical percentage stays a
            // fraction: 5 % becomes 0.05, shown as 5.
            const Q32 amount = Q32::fromDouble(line.isPercentage ? value / 100 : value, RoundingRule::toNearestOrEven);
            addChecked(row[statIndex(*stat)], modifierAmount(*stat, amount, line.isPercentage, base));
        };
        // The main value, the glyph and the rarity bonus are converted and added one at a time,
        // each rounded on its own; 25 % plus a 1.5 % glyph on base attack 1000 gives 250 + 15.
        addAmount(line.value);
        if (line.glyphValue) addAmount(*line.glyphValue);
        if (line.rarityBonusValue) addAmount(*line.rarityBonusValue);
    };
    for (const auto& item : gear) {
        // The main stat, the ascension bonus and every substat are all handled as plain lines.
        if (item.mainStat) addLine(*item.mainStat);
        if (item.ascensionBonus) addLine(*item.ascensionBonus);
        for (const auto& line : item.substats) addLine(line);
    }
}

void addSetBonuses(const std::vector<AccountGear>& gear, const EquippedStatInputs& inputs, const StatRow& base,
                   std::array<StatRow, rowCount>& rows) {
    // At most nine items: a small list beats a map.
    std::vector<std::pair<std::int64_t, std::int64_t>> pieces;
    for (const auto& item : gear) {
        // setID 0 marks an item that belongs to no set.
        if (item.setID == 0) continue;
        auto it = pieces.begin();
        while (it != pieces.end() && it->first != item.setID) ++it;
        if (it == pieces.end()) pieces.emplace_back(item.setID, 1);
        else ++it->second;
    }
    // Definitions carry distinct ids (validated), so equal sizes plus every id found means equal sets.
    auto equippedPieces = [&](std::int64_t setID) -> const std::int64_t* {
        for (const auto& [id, count] : pieces)
            if (id == setID) return &count;
        return nullptr;
    };
    // The counts must match and every definition must find its pieces, so both an equipped set
    // without a definition and a definition without equipped pieces are refused.
    if (pieces.size() != inputs.sets.size()) fail("An equipped set has no captured definition.");
    for (const auto& set : inputs.sets)
        if (!equippedPieces(set.setID)) fail("An equipped set has no captured definition.");

    const Q32 loreOfSteel{inputs.loreOfSteelRaw};
    for (const auto& set : inputs.sets) {
        const std::int64_t n = *equippedPieces(set.setID);
        std::int64_t applications = 1;
        // A repeatable set applies once per full group of requiredPieces: five pieces of a 2-piece
        // set apply twice, and one piece not at all. A set that is not repeatable applies exactly
        // once and needs at least requiredPieces.
        if (set.repeatable) applications = n / set.requiredPieces;
        else if (n < set.requiredPieces) fail("The captured set tier requires more pieces.");
        for (std::int64_t a = 0; a < applications; ++a) {
            for (const auto& m : set.modifiers) {
                const auto i = statIndex(m.stat);
                addChecked(rows[artifacts][i], modifierAmount(m.stat, {m.rawValue}, m.isPercentage, base));
                // The Lore of Steel share is taken of the raw modifier before base scaling and
                // goes to the masteries row: 0.2 of a 15 % hp bonus on 15000 adds 450.
                const Q32 share = Q32::multiply(loreOfSteel, {m.rawValue});
                addChecked(rows[rowOf(Source::masteries)][i], modifierAmount(m.stat, share, m.isPercentage, base));
            }
        }
    }
}

// The eight doubles of stats(): critical rate and damage in percent, whole numbers when rounded.
std::array<double, 8> statValues(const StatRow& row, bool rounded) {
    std::array<double, 8> values{};
    for (std::size_t i = 0; i < row.size(); ++i) {
        Q32 amount = row[i];
        if (isCritical(kAllChampionStats[i])) {
            // Critical values are refused when negative, before scaling to percent; other stats
            // convert whatever their sign.
            if (amount.raw < 0) fail("Negative stat amount.");
            amount = Q32::multiply(amount, kHundred);
        }
        // Rounded means whole numbers, ties to even, so a critical rate of 0.125 becomes 12.5 and
        // then shows as 12.
        values[i] = rounded ? static_cast<double>(roundedWhole(amount.raw)) : amount.toDouble();
    }
    return values;
}

}  // namespace

Q32 modifierAmount(ChampionStat stat, Q32 amount, bool isPercentage, const StatRow& base) {
    // Flat amounts and all critical rate or damage amounts pass through unchanged; any other
    // percentage becomes that fraction of the base entry, so 0.25 of attack 1000 is 250.
    if (!isPercentage || isCritical(stat)) return amount;
    return Q32::multiply(amount, base[statIndex(stat)]);
}

void accumulate(StatBreakdown& breakdown, std::string_view source, ChampionStat stat, Q32 amount) {
    const auto row = breakdown.find(source);
    // An unknown row name is a caller error and throws std::out_of_range. The transparent
    // comparator lets find take the string_view without building a string.
    if (row == breakdown.end()) throw std::out_of_range("accumulate into a row that was never created");
    addChecked(row->second[statIndex(stat)], amount);
}

EquippedStats stats(const StatRow& row, bool rounded) { return equippedStatsFromValues(statValues(row, rounded)); }

double columnSum(const std::map<std::string, EquippedStats>& entries, std::size_t statIndex, double start) {
    // A local copy of the member table in ChampionStat order. statIndex must be below eight, and
    // value() throws std::bad_optional_access for an entry lacking the stat.
    static constexpr std::optional<double> EquippedStats::*kFields[] = {
        &EquippedStats::hp,         &EquippedStats::attack,       &EquippedStats::defense,
        &EquippedStats::speed,      &EquippedStats::criticalRate, &EquippedStats::criticalDamage,
        &EquippedStats::resistance, &EquippedStats::accuracy,
    };
    const auto field = kFields[statIndex];
    double sum = start;
    for (const auto& [name, entry] : entries) sum += (entry.*field).value();
    return sum;
}

namespace {

// The whole calculation; the breakdown's entries only when asked for, every check all the same.
Result compute(const AccountChampion& copy, StatCalculationScope scope, const AccountChampion* leader, bool breakdown) {
    // The check order decides which sentence a caller sees. It runs missing inputs or gear, then
    // invalid inputs (an invalid Clan Boss part included, whatever the scope), then a leader
    // outside the Clan Boss scope, then progression and slots.
    if (!copy.statInputs || !copy.gear) fail("Captured base stats, bonus sources and equipped gear are required.");
    const auto& inputs = *copy.statInputs;
    const auto& gear = *copy.gear;
    inputs.validate();
    if (scope == StatCalculationScope::equipment && leader) fail("A leader aura requires an encounter scope.");

    // Rank 1 to 6, a maximum level of exactly 10 * rank, a level from 1 to that maximum, and at
    // most nine items.
    bool progressionValid = copy.rank >= 1 && copy.rank <= 6 && inputs.maximumLevel == 10 * copy.rank &&
                            copy.level >= 1 && copy.level <= inputs.maximumLevel && gear.size() <= 9;
    std::bitset<kGearSlotRaw.size()> slots;
    // Each slot may hold one item; the loop stops at the first repeated slot, or at once if the
    // checks above already failed.
    for (const auto& item : gear) {
        if (!progressionValid) break;
        const auto slot = static_cast<std::size_t>(item.slot);
        progressionValid = !slots[slot];
        slots.set(slot);
    }
    if (!progressionValid) fail("Invalid champion progression or equipment slots.");

    // Gear, set bonuses and source groups each add to their own rows, and every percentage is
    // taken of the scaled base, never of a running total.
    const StatRow base = scaledBase(inputs, copy.level);
    std::array<StatRow, rowCount> rows{};
    addGearLines(gear, base, rows[artifacts]);
    addSetBonuses(gear, inputs, base, rows);
    for (const auto& group : inputs.groups)
        for (const auto& m : group.modifiers)
            addChecked(rows[rowOf(group.source)][statIndex(m.stat)],
                       modifierAmount(m.stat, {m.rawValue}, m.isPercentage, base));

    // In the equipment scope only rows before clanBossArea are totalled, so the two Clan Boss rows
    // stay zero and out of the breakdown.
    std::size_t rowsToTotal = clanBossArea;
    Result result;
    if (scope == StatCalculationScope::clanBoss) {
        if (!inputs.clanBoss) fail("Clan Boss area inputs were not captured.");
        const auto& clanBoss = *inputs.clanBoss;
        rowsToTotal = rowCount;
        for (const auto& m : clanBoss.areaModifiers)
            addChecked(rows[clanBossArea][statIndex(m.stat)], modifierAmount(m.stat, {m.rawValue}, m.isPercentage, base));
        // A captured quarter is reported as 25.
        result.areaIgnoreDefensePercentage = Q32{clanBoss.areaIgnoreDefenseRaw}.toDouble() * 100;
        if (leader) {
            // Auras come from the leader's inputs, but modifierAmount scales them by this copy's
            // base: a 20 % speed aura on base speed 100 adds 20.
            for (const auto& aura : leaderAuraInputs(leader, inputs).leaderAuras) {
                if (!auraApplies(aura, clanBoss)) continue;
                const auto& m = aura.modifier;
                addChecked(rows[leaderAura][statIndex(m.stat)], modifierAmount(m.stat, {m.rawValue}, m.isPercentage, base));
            }
        }
    }

    // Totals are exact fixed-point sums, left unrounded. The displayed totals below add rounded
    // rows and can differ: three rows of 0.4 each show 0, while the total gains 1.2.
    StatRow totals = base;
    for (std::size_t r = 0; r < rowsToTotal; ++r)
        for (std::size_t i = 0; i < totals.size(); ++i) addChecked(totals[i], rows[r][i]);

    // Entries go in by key order, each at the map's end; the sum of whole numbers shown is
    // exact in any order, so it is taken on the way.
    std::array<double, 8> displayed{};
    for (const std::size_t row : kRowsByName) {
        // kBaseRow equals rowCount, so it always meets the first test and needs the exception to
        // be kept.
        if (row >= rowsToTotal && row != kBaseRow) continue;
        // Rounded values are computed, and critical ones checked, even when no breakdown is
        // wanted, so equipmentTotals refuses exactly what calculate refuses.
        const auto values = statValues(row == kBaseRow ? base : rows[row], true);
        for (std::size_t i = 0; i < displayed.size(); ++i) displayed[i] += values[i];
        // Names arrive in byte order, so a hint at the end is always the right place.
        if (breakdown)
            result.breakdown.emplace_hint(result.breakdown.end(), row == kBaseRow ? "base" : rowName(row),
                                          equippedStatsFromValues(values));
    }
    result.displayedTotals = equippedStatsFromValues(displayed);
    // Unrounded, so critical entries keep any loss from the percent-to-fraction conversion.
    result.baseTotals = stats(base, false);
    result.totals = stats(totals, false);
    return result;
}

}  // namespace

Result calculate(const AccountChampion& copy, StatCalculationScope scope, const AccountChampion* leader) {
    return compute(copy, scope, leader, true);
}

EquippedStats equipmentTotals(const AccountChampion& copy) {
    // Returns the unrounded totals; passing false only skips filling the breakdown map.
    return compute(copy, StatCalculationScope::equipment, nullptr, false).totals;
}

}  // namespace EquippedStatsCalculator

EquippedStats AccountChampion::effectiveStats() const {
    // Without captured inputs the copy's recorded stats stand; with inputs, the displayed totals
    // replace them.
    if (!statInputs) return stats;
    try {
        return EquippedStatsCalculator::calculate(*this, StatCalculationScope::equipment).displayedTotals;
    } catch (const AccountSnapshotError&) {
        return {};
    }
}

}  // namespace raid
