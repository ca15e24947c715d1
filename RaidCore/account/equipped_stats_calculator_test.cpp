/*
 * Tests the stat calculator against hand-worked numbers: first the exported building blocks, then
 * full calculations on plainCalculatedCopy() with gear, sets, source groups and Clan Boss parts
 * added. The expected values follow from that copy's base row, which the first full test shows: hp
 * 15000, attack 1000, defense 500, speed 100, critical rate 15, critical damage 50, resistance 30
 * and accuracy 0. Refusal tests match the exact AccountSnapshotError sentence, so they also pin
 * the order of the checks.
 */
#include "account/equipped_stats_calculator.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "account/account_champion.hpp"
#include "account/account_snapshot_error.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/stat_printers.hpp"

namespace raid {
namespace equipped_stats_calculator_test {

using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using Source = CapturedStatGroup::Source;
namespace calc = EquippedStatsCalculator;
using testing::plainCalculatedCopy;

// 1.0 in raw fixed point, so n * kOne is n and kOne / 4 is a quarter.
constexpr std::int64_t kOne = Q32::kOneRaw;

// Builds stats with all eight present, in ChampionStat order.
EquippedStats all8(double hp, double atk, double def, double spd, double cr, double cd, double res, double acc) {
    return {hp, atk, def, spd, cr, cd, res, acc};
}


// Returns the copy's group for a source; a missing source is a test setup error and throws
// std::logic_error.
CapturedStatGroup& group(AccountChampion& copy, Source source) {
    for (auto& g : copy.statInputs->groups)
        if (g.source == source) return g;
    throw std::logic_error("no group");
}

// Gear in the given slot whose instance id is built from the slot number, so items in different
// slots get different ids; setID 0 keeps an item out of every set.
AccountGear item(GearSlot slot, std::int64_t setID, std::vector<GearStat> substats = {}) {
    AccountGear gear;
    gear.instanceID = "raid-artifact:" + std::to_string(static_cast<int>(slot));
    gear.slot = slot;
    gear.rank = 6;
    gear.level = 16;
    gear.rarity = GearRarity::legendary;
    gear.setID = setID;
    gear.substats = std::move(substats);
    return gear;
}

// Affinity 2 and faction 7 with no rarity, which decides which of the test auras match; the
// ignore-defense share is a quarter.
CapturedClanBossStats clanBossPart() {
    CapturedClanBossStats stats;
    stats.affinityID = 2;
    stats.factionID = 7;
    stats.areaIgnoreDefenseRaw = kOne / 4;
    return stats;
}

// --- building blocks ------------------------------------------------------------------

TEST(EquippedStatsCalculatorParts, ModifierAmountScalesOnlyNonCriticalPercentages) {
    StatRow base{};
    base[statIndex(ChampionStat::attack)] = Q32::whole(1000);
    // A quarter as a percentage of base attack 1000 is 250; the same amount flat stays a quarter.
    EXPECT_EQ(calc::modifierAmount(ChampionStat::attack, {kOne / 4}, true, base), Q32::whole(250));
    EXPECT_EQ(calc::modifierAmount(ChampionStat::attack, {kOne / 4}, false, base), Q32{kOne / 4});
    const Q32 fiveHundredths{214748365};
    // A critical rate percentage is returned unscaled, even though its base entry is zero.
    EXPECT_EQ(calc::modifierAmount(ChampionStat::criticalRate, fiveHundredths, true, base), fiveHundredths);
}

TEST(EquippedStatsCalculatorParts, AccumulateRefusesOverflowAndNegativesAndKeepsTheEntry) {
    StatBreakdown breakdown{{"relics", {}}};
    // Two adds that reach exactly the int64 maximum are allowed.
    calc::accumulate(breakdown, "relics", ChampionStat::speed, {std::numeric_limits<std::int64_t>::max() - 5});
    calc::accumulate(breakdown, "relics", ChampionStat::speed, {5});
    // One more raw unit overflows and a negative amount is refused; either way the entry keeps the
    // maximum.
    for (std::int64_t amount : {std::int64_t{1}, std::int64_t{-1}}) {
        EXPECT_THAT([&] { calc::accumulate(breakdown, "relics", ChampionStat::speed, {amount}); },
                    ThrowsMessage<AccountSnapshotError>(StrEq("Stat arithmetic overflow.")));
        EXPECT_EQ(breakdown["relics"][statIndex(ChampionStat::speed)].raw, std::numeric_limits<std::int64_t>::max());
    }
    breakdown["relics"][0] = {-3};   // a negative entry is refused as well
    EXPECT_THROW(calc::accumulate(breakdown, "relics", ChampionStat::hp, {1}), AccountSnapshotError);
}

TEST(EquippedStatsCalculatorParts, StatsRoundTiesToEvenAndShowCriticalsInPercent) {
    StatRow row{};
    row[0] = {5 * kOne / 2};              // 2.5
    row[1] = {7 * kOne / 2};              // 3.5
    row[2] = {5 * kOne / 2 + 1};          // 2.5 plus one raw unit
    row[4] = {kOne / 8};                  // critical rate 0.125
    row[6] = {-kOne / 2};                 // -0.5: other stats convert whatever their sign
    // Rounded: 2.5 to 2 and 3.5 to 4 by ties to even, one raw unit above 2.5 to 3, critical rate
    // 0.125 to 12.5 % and then 12, and resistance -0.5 to 0.
    EXPECT_EQ(calc::stats(row, true), all8(2, 4, 3, 0, 12, 0, 0, 0));
    EXPECT_EQ(calc::stats(row, false), all8(2.5, 3.5, 2.5 + 1.0 / kOne, 0, 12.5, 0, -0.5, 0));
    row[5] = {-1};
    // A negative critical damage is refused before any rounding.
    EXPECT_THAT([&] { calc::stats(row, true); }, ThrowsMessage<AccountSnapshotError>(StrEq("Negative stat amount.")));
    row[5] = {std::numeric_limits<std::int64_t>::max()};
    // Scaling the largest raw value by 100 for percent overflows, in the unrounded form as well.
    EXPECT_THAT([&] { calc::stats(row, false); }, ThrowsMessage<AccountSnapshotError>(StrEq("Stat arithmetic overflow.")));
}

TEST(EquippedStatsCalculatorParts, ColumnSumAddsOneStatOfEveryEntry) {
    const std::map<std::string, EquippedStats> entries{{"a", all8(1, 2, 3, 4, 5, 6, 7, 8)},
                                                       {"b", all8(10, 20, 30, 40, 50, 60, 70, 80)}};
    // Column 5 is critical damage: 0.5 + 6 + 60 = 66.5.
    EXPECT_EQ(calc::columnSum(entries, 5, 0.5), 66.5);
    const double values[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A ninth value is ignored.
    EXPECT_EQ(equippedStatsFromValues(values), all8(1, 2, 3, 4, 5, 6, 7, 8));
}

// --- the calculation ----------------------------------------------------------------

TEST(EquippedStatsCalculator, FullCalculationGivesEveryRowAndTotal) {
    auto copy = plainCalculatedCopy();
    GearStat attackPercent{"attack", 25, true, 1.5, std::nullopt};     // 25 % + glyph 1.5 % of 1000
    GearStat critPercent{"criticalRate", 5, true, std::nullopt, 1};    // 5 + 1 points
    GearStat flatHp{"hp", 800, false, std::nullopt, std::nullopt};
    GearStat ignored{"damageDealtBoss", 50, true, std::nullopt, std::nullopt};
    // Weapon and helmet both belong to set 1, making two pieces; the ring's setID 0 does not
    // count.
    copy.gear->push_back(item(GearSlot::weapon, 1, {attackPercent, critPercent}));
    // A flat 265 main stat, equal to the substat's 250 + 15, so artifacts attack is 530.
    copy.gear->back().mainStat = GearStat{"attack", 265, false, std::nullopt, std::nullopt};
    copy.gear->push_back(item(GearSlot::helmet, 1, {ignored}));
    copy.gear->back().ascensionBonus = flatHp;
    copy.gear->push_back(item(GearSlot::ring, 0));
    // One application of a 15 % hp set on base 15000 adds 2250 to artifacts, and the 0.2 Lore of
    // Steel share adds 0.2 * 0.15 * 15000 = 450 to masteries.
    copy.statInputs->sets = {{1, 2, true, {{ChampionStat::hp, kOne * 15 / 100, true}}}};
    copy.statInputs->loreOfSteelRaw = kOne / 5;
    // 10 % of defense 500 is 50, while the critical damage 10 % stays a fraction and shows as 10.
    group(copy, Source::greatHall).modifiers = {{ChampionStat::defense, kOne / 10, true},
                                                 {ChampionStat::criticalDamage, kOne / 10, true}};
    group(copy, Source::relics).modifiers = {{ChampionStat::speed, 12 * kOne, false}};
    group(copy, Source::masteries).modifiers = {{ChampionStat::accuracy, 10 * kOne, false}};

    const auto r = calc::calculate(copy, StatCalculationScope::equipment);
    // Nine entries in key order with "base" among them, and no Clan Boss rows in this scope.
    // Artifacts hp is the 800 ascension bonus plus 2250 from the set, and critical rate is 5 + 1
    // points.
    EXPECT_THAT(r.breakdown,
                ElementsAre(Pair("artifacts", all8(800 + 2250, 265 + 265, 0, 0, 6, 0, 0, 0)),
                            Pair("awakening", all8(0, 0, 0, 0, 0, 0, 0, 0)),
                            Pair("base", all8(15000, 1000, 500, 100, 15, 50, 30, 0)),
                            Pair("classicArena", all8(0, 0, 0, 0, 0, 0, 0, 0)),
                            Pair("empowerment", all8(0, 0, 0, 0, 0, 0, 0, 0)),
                            Pair("factionGuardians", all8(0, 0, 0, 0, 0, 0, 0, 0)),
                            Pair("greatHall", all8(0, 0, 50, 0, 0, 10, 0, 0)),
                            Pair("masteries", all8(450, 0, 0, 0, 0, 0, 0, 10)),
                            Pair("relics", all8(0, 0, 0, 12, 0, 0, 0, 0))));
    // Column sums of the rows above: hp 15000 + 3050 + 450 = 18500, critical rate 15 + 6 = 21.
    EXPECT_EQ(r.displayedTotals, all8(18500, 1530, 550, 112, 21, 60, 30, 10));
    // 15 % loses the remainder below one raw unit on its way to a fraction and back; 50 % is exact.
    EXPECT_EQ(r.baseTotals, all8(15000, 1000, 500, 100, 14.999999990686774, 50, 30, 0));
    // Unrounded totals carry small fixed-point errors, hence the tolerances.
    EXPECT_NEAR(*r.totals.hp, 18500, 1e-4);
    EXPECT_NEAR(*r.totals.attack, 1530, 1e-6);
    EXPECT_NEAR(*r.totals.criticalRate, 21, 1e-6);
    EXPECT_NEAR(*r.totals.criticalDamage, 60, 1e-6);
    EXPECT_FALSE(r.areaIgnoreDefensePercentage);
    // effectiveStats returns exactly the displayed totals when the calculation succeeds.
    EXPECT_EQ(copy.effectiveStats(), r.displayedTotals);
}

TEST(EquippedStatsCalculator, BaseScalesByRankAndLevelThenRoundsTiesToEven) {
    auto copy = plainCalculatedCopy();
    copy.statInputs->levelMultiplier = 2;
    // A level multiplier of 2 doubles hp here, while level 1 gives 15000, so the copy stands at
    // its maximum level.
    EXPECT_EQ(calc::calculate(copy, StatCalculationScope::equipment).baseTotals.hp, 30000);
    copy.level = 1;
    EXPECT_EQ(calc::calculate(copy, StatCalculationScope::equipment).baseTotals.hp, 15000);

    const struct {
        std::int64_t attackRaw;
        double shown;
    } ties[] = {{5 * kOne / 2, 2}, {7 * kOne / 2, 4}, {5 * kOne / 2 + 1, 3}};
    for (const auto& t : ties) {
        auto c = plainCalculatedCopy();
        c.statInputs->baseRaw[1] = t.attackRaw;
        const auto r = calc::calculate(c, StatCalculationScope::equipment);
        EXPECT_EQ(r.breakdown.at("base").attack, t.shown);
        EXPECT_EQ(r.baseTotals.attack, t.shown);
    }
}

TEST(EquippedStatsCalculator, ScaledBaseOfTwoToThe31IsRefusedAsOverflow) {
    auto copy = plainCalculatedCopy();
    copy.statInputs->baseRaw[0] = 143165577 * kOne;   // × 15 = 2147483655
    // 2147483655 is at least 2^31 = 2147483648 and is refused; 2147483640, just below, passes.
    EXPECT_THAT([&] { calc::calculate(copy, StatCalculationScope::equipment); },
                ThrowsMessage<AccountSnapshotError>(StrEq("Stat arithmetic overflow.")));
    copy.statInputs->baseRaw[0] = 143165576 * kOne;   // × 15 = 2147483640
    EXPECT_EQ(calc::calculate(copy, StatCalculationScope::equipment).baseTotals.hp, 2147483640);
}

TEST(EquippedStatsCalculator, CriticalPercentLinesAreFractionsAndFlatOnesAreWhole) {
    // A 5 % critical rate becomes 0.05 and shows as 5; a flat 5 is five whole units, that is 500
    // %.
    for (const auto& [isPercentage, shown] : {std::pair{true, 5.0}, std::pair{false, 500.0}}) {
        auto copy = plainCalculatedCopy();
        copy.gear->push_back(item(GearSlot::gloves, 0, {{"criticalRate", 5, isPercentage, std::nullopt, std::nullopt}}));
        EXPECT_EQ(calc::calculate(copy, StatCalculationScope::equipment).breakdown.at("artifacts").criticalRate, shown);
    }
}

TEST(EquippedStatsCalculator, SetBonusesApplyByPiecesWithTheLoreOfSteelShare) {
    const struct {
        const char* name;
        bool repeatable;
        std::int64_t required, pieces;
        double artifacts, masteries;
        const char* sentence;
    } cases[] = {
        {"repeatable 2, five pieces: twice", true, 2, 5, 1000, 250, nullptr},
        {"repeatable 2, one piece: none", true, 2, 1, 0, 0, nullptr},
        {"4-piece with four", false, 4, 4, 500, 125, nullptr},
        {"4-piece with three", false, 4, 3, 0, 0, "The captured set tier requires more pieces."},
    };
    // Distinct slots keep the slot check from refusing several pieces.
    const GearSlot slots[] = {GearSlot::weapon, GearSlot::helmet, GearSlot::shield, GearSlot::gloves, GearSlot::chest};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto copy = plainCalculatedCopy();
        for (std::int64_t p = 0; p < c.pieces; ++p) copy.gear->push_back(item(slots[p], 9));
        // A 50 % attack bonus on base attack 1000 adds 500 per application, and the 0.25 Lore of
        // Steel share adds 125 to masteries; five pieces of a repeatable 2-piece set apply twice,
        // giving 1000 and 250.
        copy.statInputs->sets = {{9, c.required, c.repeatable, {{ChampionStat::attack, kOne / 2, true}}}};
        copy.statInputs->loreOfSteelRaw = 1073741824;   // 0.25
        if (c.sentence) {
            EXPECT_THAT([&] { calc::calculate(copy, StatCalculationScope::equipment); },
                        ThrowsMessage<AccountSnapshotError>(StrEq(c.sentence)));
            continue;
        }
        const auto r = calc::calculate(copy, StatCalculationScope::equipment);
        EXPECT_EQ(r.breakdown.at("artifacts").attack, c.artifacts);
        EXPECT_EQ(r.breakdown.at("masteries").attack, c.masteries);
    }
}

TEST(EquippedStatsCalculator, DisplayedTotalsSumRoundedRowsNotTheRoundedTotal) {
    auto copy = plainCalculatedCopy();
    // Named four tenths; each of the three rows rounds to 0, so the displayed resistance stays at
    // the base 30 while the total reaches 31.2.
    const CapturedStatModifier fourTenths{ChampionStat::resistance, 1717986918, false};
    for (auto source : {Source::greatHall, Source::classicArena, Source::relics})
        group(copy, source).modifiers.push_back(fourTenths);
    const auto r = calc::calculate(copy, StatCalculationScope::equipment);
    EXPECT_EQ(r.displayedTotals.resistance, 30);
    EXPECT_NEAR(*r.totals.resistance, 31.2, 1e-8);
}

TEST(EquippedStatsCalculator, ClanBossScopeAddsAreaAndMatchingLeaderAuras) {
    auto copy = plainCalculatedCopy();
    copy.statInputs->clanBoss = clanBossPart();
    // 20 % of defense 500 adds 100 in the clanBossArea row, so displayed defense is 600.
    copy.statInputs->clanBoss->areaModifiers = {{ChampionStat::defense, kOne / 5, true}};

    const auto alone = calc::calculate(copy, StatCalculationScope::clanBoss);
    // All eleven names, the two Clan Boss rows included, even without a leader.
    EXPECT_EQ(alone.breakdown.size(), 11u);
    EXPECT_EQ(alone.breakdown.at("clanBossArea").defense, 100);
    EXPECT_EQ(alone.breakdown.at("leaderAura"), all8(0, 0, 0, 0, 0, 0, 0, 0));
    // The quarter ignore-defense share is reported as 25.
    EXPECT_EQ(alone.areaIgnoreDefensePercentage, 25);
    EXPECT_EQ(alone.displayedTotals.defense, 600);

    auto leader = plainCalculatedCopy();
    leader.statInputs->clanBoss = clanBossPart();
    const CapturedStatModifier speed{ChampionStat::speed, kOne / 5, true};   // 20 % of 100
    // Each matching aura adds 20 % of the copy's speed 100, that is 20.
    leader.statInputs->clanBoss->leaderAuras = {
        {speed, std::nullopt, std::nullopt, std::nullopt},   // everyone
        {speed, 2, 7, std::nullopt},                         // the copy's affinity and faction
        {speed, 3, std::nullopt, std::nullopt},              // another affinity
        {speed, std::nullopt, 8, std::nullopt},              // another faction
        {speed, std::nullopt, std::nullopt, 5},              // a rarity: the copy has none
    };
    // Only the first two auras match, giving 40.
    EXPECT_EQ(calc::calculate(copy, StatCalculationScope::clanBoss, &leader).breakdown.at("leaderAura").speed, 40);
    copy.statInputs->clanBoss->rarityID = 5;
    // With rarity 5 the rarity-limited aura matches as well, giving 60.
    EXPECT_EQ(calc::calculate(copy, StatCalculationScope::clanBoss, &leader).breakdown.at("leaderAura").speed, 60);
    // A leader computes its auras on the copy's base, and may be the copy itself.
    EXPECT_EQ(calc::calculate(leader, StatCalculationScope::clanBoss, &leader).breakdown.at("leaderAura").speed, 40);
}

// The sentences show the check order. "invalid inputs before scope" also has a leader in the
// equipment scope, and the inputs sentence wins. An invalid Clan Boss part is refused in the
// equipment scope too. Gear amounts above 2^31 or below zero are refused with "Invalid stat
// amount.".
TEST(EquippedStatsCalculator, RefusesWithTheFirstFailingChecksSentence) {
    using Edit = void (*)(AccountChampion& copy, AccountChampion& leader);
    const struct {
        const char* name;
        StatCalculationScope scope;
        bool withLeader;
        Edit edit;
        const char* sentence;
    } cases[] = {
        {"no inputs", StatCalculationScope::equipment, false, [](auto& c, auto&) { c.statInputs.reset(); },
         "Captured base stats, bonus sources and equipped gear are required."},
        {"no gear", StatCalculationScope::equipment, false, [](auto& c, auto&) { c.gear.reset(); },
         "Captured base stats, bonus sources and equipped gear are required."},
        {"invalid inputs before scope", StatCalculationScope::equipment, true, [](auto& c, auto&) { c.statInputs->maximumLevel = 0; },
         "Incomplete or invalid captured stat-calculation inputs."},
        {"invalid Clan Boss part", StatCalculationScope::equipment, false, [](auto& c, auto&) { c.statInputs->clanBoss->factionID = 1001; },
         "Invalid captured Clan Boss area or aura inputs."},
        {"leader in equipment scope", StatCalculationScope::equipment, true, [](auto&, auto&) {},
         "A leader aura requires an encounter scope."},
        {"rank 7", StatCalculationScope::equipment, false, [](auto& c, auto&) { c.rank = 7; },
         "Invalid champion progression or equipment slots."},
        {"maximum level not 10 x rank", StatCalculationScope::equipment, false, [](auto& c, auto&) { c.rank = 5; },
         "Invalid champion progression or equipment slots."},
        {"level above maximum", StatCalculationScope::equipment, false, [](auto& c, auto&) { c.level = 61; },
         "Invalid champion progression or equipment slots."},
        {"level 0", StatCalculationScope::equipment, false, [](auto& c, auto&) { c.level = 0; },
         "Invalid champion progression or equipment slots."},
        {"two weapons", StatCalculationScope::equipment, false, [](auto& c, auto&) { c.gear->push_back(item(GearSlot::weapon, 0)); c.gear->push_back(item(GearSlot::weapon, 0)); },
         "Invalid champion progression or equipment slots."},
        {"ten items", StatCalculationScope::equipment, false, [](auto& c, auto&) { for (int i = 0; i < 10; ++i) c.gear->push_back(item(static_cast<GearSlot>(i % 9), 0)); },
         "Invalid champion progression or equipment slots."},
        {"gear of a set without definition", StatCalculationScope::equipment, false, [](auto& c, auto&) { c.gear->push_back(item(GearSlot::boots, 4)); },
         "An equipped set has no captured definition."},
        {"definition without gear", StatCalculationScope::equipment, false, [](auto& c, auto&) { c.statInputs->sets.push_back({4, 2, false, {}}); },
         "An equipped set has no captured definition."},
        {"no Clan Boss part", StatCalculationScope::clanBoss, false, [](auto& c, auto&) { c.statInputs->clanBoss.reset(); },
         "Clan Boss area inputs were not captured."},
        {"leader without inputs", StatCalculationScope::clanBoss, true, [](auto&, auto& l) { l.statInputs.reset(); },
         "The selected leader needs compatible captured aura inputs."},
        {"leader without Clan Boss part", StatCalculationScope::clanBoss, true, [](auto&, auto& l) { l.statInputs->clanBoss.reset(); },
         "The selected leader needs compatible captured aura inputs."},
        {"leader of another revision", StatCalculationScope::clanBoss, true, [](auto&, auto& l) { l.statInputs->staticDataRevision = 4; },
         "The selected leader needs compatible captured aura inputs."},
        {"leader with invalid inputs", StatCalculationScope::clanBoss, true, [](auto&, auto& l) { l.statInputs->baseRaw[3] = 0; },
         "Incomplete or invalid captured stat-calculation inputs."},
        {"leader with invalid aura", StatCalculationScope::clanBoss, true, [](auto&, auto& l) { l.statInputs->clanBoss->leaderAuras.push_back({{}, std::nullopt, std::nullopt, 0}); },
         "Invalid captured Clan Boss area or aura inputs."},
        {"gear amount beyond 2^31", StatCalculationScope::equipment, false, [](auto& c, auto&) { c.gear->push_back(item(GearSlot::boots, 0, {{"speed", 3e9, false, std::nullopt, std::nullopt}})); },
         "Invalid stat amount."},
        {"negative gear amount", StatCalculationScope::equipment, false, [](auto& c, auto&) { c.gear->push_back(item(GearSlot::boots, 0, {{"speed", -1, false, std::nullopt, std::nullopt}})); },
         "Invalid stat amount."},
        {"rows summing beyond 64 bits", StatCalculationScope::equipment, false, [](auto& c, auto&) {
             // Each group row holds 2e9 in raw form, which fits in 64 bits, but adding the rows to
             // the base for the totals exceeds the int64 maximum.
             for (auto& g : c.statInputs->groups) g.modifiers.assign(2, {ChampionStat::speed, 4294967296000000000, false}); },
         "Stat arithmetic overflow."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto copy = plainCalculatedCopy();
        copy.statInputs->clanBoss = clanBossPart();
        // The leader is cloned from the copy before the edit, so each edit changes only one of the
        // two.
        auto leader = copy;
        c.edit(copy, leader);
        EXPECT_THAT([&] { calc::calculate(copy, c.scope, c.withLeader ? &leader : nullptr); },
                    ThrowsMessage<AccountSnapshotError>(StrEq(c.sentence)));
    }
}

TEST(EquippedStatsCalculator, EffectiveStatsFallBackWithoutInputsAndHideFailures) {
    auto copy = plainCalculatedCopy();
    copy.stats.hp = 123;
    // Without gear the calculation refuses, so effectiveStats gives all eight absent, not the
    // recorded hp 123.
    copy.gear.reset();
    EXPECT_EQ(copy.effectiveStats(), EquippedStats{});
    // Without inputs the recorded stats are returned as they are.
    copy.statInputs.reset();
    EXPECT_EQ(copy.effectiveStats(), copy.stats);
}

}  // namespace equipped_stats_calculator_test
}  // namespace raid
