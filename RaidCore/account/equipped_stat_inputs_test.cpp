/*
 * Tests for EquippedStatInputs and CapturedClanBossAura: the JSON round trip, decoding refusals,
 * the validate() rules with their sentences, and the aura hash. Each test starts from
 * validInputs(), and validClanBoss() where needed, then changes one thing so that a single rule
 * decides the outcome. The encoded text is searched and edited as a string. These tests therefore
 * depend on the writer's compact form, with no spaces after colons or commas, which the replaced()
 * patterns show.
 */
#include "account/equipped_stat_inputs.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "account/account_snapshot_error.hpp"
#include "json/json.hpp"

namespace raid {
namespace equipped_stat_inputs_test {

using ::testing::StrEq;
using ::testing::ThrowsMessage;
using Source = CapturedStatGroup::Source;

// 1.0 in the 32.32 fixed-point raw form the inputs carry, 2^32, so an entry of n * kOne reads as n
// and kOne / 10 as a tenth.
constexpr std::int64_t kOne = 4294967296;

// Inputs that pass validate(): one group per source, a 10 % attack bonus in the first group, one
// set definition and a Lore of Steel share of a quarter.
EquippedStatInputs validInputs() {
    EquippedStatInputs inputs;
    inputs.staticDataRevision = 7;
    // The eight base entries in ChampionStat order, from hp to accuracy; hp and speed are nonzero,
    // as validation requires, while accuracy may be zero.
    inputs.baseRaw = {1000 * kOne, 100 * kOne, 90 * kOne, 100 * kOne, 15 * kOne, 50 * kOne, 30 * kOne, 0};
    inputs.rankMultiplier = 1;
    inputs.levelMultiplier = 2;
    inputs.maximumLevel = 60;
    // Exactly one group per source; validation refuses a missing or repeated source but accepts
    // any order.
    for (auto source : kAllStatSources) inputs.groups.push_back({source, {}});
    // Modifier fields are stat, raw value and whether it is a percentage.
    inputs.groups[0].modifiers.push_back({ChampionStat::attack, kOne / 10, true});
    // Set 1 needs two pieces and is repeatable; its one modifier adds 10 % hp.
    inputs.sets.push_back({1, 2, true, {{ChampionStat::hp, kOne / 10, true}}});
    // A quarter in raw form is 1073741824, the exact text the decoding test removes.
    inputs.loreOfSteelRaw = kOne / 4;
    return inputs;
}

// A Clan Boss part that passes validation, with every id present so the round trip can drop one.
CapturedClanBossStats validClanBoss() {
    CapturedClanBossStats stats;
    stats.affinityID = 2;
    stats.factionID = 5;
    stats.rarityID = 4;
    stats.areaModifiers = {{ChampionStat::defense, kOne / 5, true}};
    stats.areaIgnoreDefenseRaw = kOne / 2;
    // After the modifier come the affinity, faction and rarity filters; this aura is limited to
    // affinity 2 and leaves the other two absent.
    stats.leaderAuras = {{{ChampionStat::speed, 19 * kOne / 100, true}, 2, std::nullopt, std::nullopt}};
    return stats;
}

TEST(EquippedStatInputs, JsonRoundTripKeepsExactRawValuesAndLeavesAbsentOut) {
    auto inputs = validInputs();
    inputs.baseRaw[7] = std::numeric_limits<std::int64_t>::max();   // beyond a double's exact range
    const auto text = json::write(encode(inputs));
    // Without a Clan Boss part the key is left out rather than written as null.
    EXPECT_EQ(text.find("clanBoss"), std::string::npos);
    // The exact digits of the int64 maximum appear, so raw values are written as integers and not
    // through a double.
    EXPECT_NE(text.find("9223372036854775807"), std::string::npos);
    // Decoding the text gives back inputs equal to those encoded, the maximum included.
    EXPECT_EQ(decodeEquippedStatInputs(json::parse(text).object()), inputs);

    inputs.clanBoss = validClanBoss();
    inputs.clanBoss->rarityID.reset();
    const auto withClanBoss = json::write(encode(inputs));
    // No "rarityID" key appears anywhere: neither the reset id of the Clan Boss part nor the
    // aura's absent rarity is written.
    EXPECT_EQ(withClanBoss.find("\"rarityID\""), std::string::npos);
    EXPECT_NE(withClanBoss.find("\"affinityID\":2"), std::string::npos);
    EXPECT_EQ(decodeEquippedStatInputs(json::parse(withClanBoss).object()), inputs);
}

TEST(EquippedStatInputs, DecodingRefusesMissingKeysUnknownRawValuesAndOversizedIntegers) {
    const auto good = json::write(encode(validInputs()));
    // Returns the good text with one exact substring swapped. The EXPECT_NE makes a pattern that
    // no longer matches the encoding fail, instead of silently giving back the unchanged, valid
    // text.
    auto replaced = [&](std::string from, std::string to) {
        auto text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // In order: a missing key, a source name and a stat name in the wrong case, a fractional and a
    // null integer, and a first hp raw value one above the int64 maximum (1000 * kOne is
    // 4294967296000).
    const std::string broken[] = {
        replaced(",\"loreOfSteelRaw\":1073741824", ""),
        replaced("\"greatHall\"", "\"GreatHall\""),
        replaced("\"stat\":\"attack\"", "\"stat\":\"Attack\""),
        replaced("\"maximumLevel\":60", "\"maximumLevel\":60.5"),
        replaced("\"maximumLevel\":60", "\"maximumLevel\":null"),
        replaced("[4294967296000,", "[9223372036854775808,"),
    };
    for (const auto& text : broken) {
        SCOPED_TRACE(text);
        // Each is refused with json::DecodeError, not with validation's AccountSnapshotError.
        EXPECT_THROW(decodeEquippedStatInputs(json::parse(text).object()), json::DecodeError);
    }
    // Decoding checks form only; a negative raw value reads and is left to validation.
    EXPECT_NO_THROW(decodeEquippedStatInputs(json::parse(replaced("[4294967296000,", "[-1,")).object()));
}

// The cases pin bounds from both sides where shown: 1e9 * kOne as a base passes and one raw unit
// more fails, rank multipliers 0.01 and 100 pass and 0.0099 fails, and a Lore of Steel share of
// kOne passes and kOne + 1 fails. "33 sets" adds 32 sets to the one already there.
TEST(EquippedStatInputs, ValidationRefusesEachRuleWithItsSentence) {
    constexpr const char* kInputs = "Incomplete or invalid captured stat-calculation inputs.";
    constexpr const char* kClanBoss = "Invalid captured Clan Boss area or aura inputs.";
    using Edit = void (*)(EquippedStatInputs&);
    // "affinity 101 wins over other faults" also breaks the schema version, yet expects the Clan
    // Boss sentence, so that part is checked first.
    const struct {
        const char* name;
        Edit edit;
        const char* sentence;   // nullptr: passes
    } cases[] = {
        {"valid", [](auto&) {}, nullptr},
        {"schema 2", [](auto& i) { i.schemaVersion = 2; }, kInputs},
        {"negative revision", [](auto& i) { i.staticDataRevision = -1; }, kInputs},
        {"seven base entries", [](auto& i) { i.baseRaw.pop_back(); }, kInputs},
        {"nine base entries", [](auto& i) { i.baseRaw.push_back(0); }, kInputs},
        {"zero hp", [](auto& i) { i.baseRaw[0] = 0; }, kInputs},
        {"zero speed", [](auto& i) { i.baseRaw[3] = 0; }, kInputs},
        {"base at 1e9", [](auto& i) { i.baseRaw[1] = 4294967296000000000; }, nullptr},
        {"base above 1e9", [](auto& i) { i.baseRaw[1] = 4294967296000000001; }, kInputs},
        {"negative base", [](auto& i) { i.baseRaw[7] = -1; }, kInputs},
        {"rank multiplier 0.01", [](auto& i) { i.rankMultiplier = 0.01; }, nullptr},
        {"rank multiplier 100", [](auto& i) { i.rankMultiplier = 100; }, nullptr},
        {"rank multiplier below", [](auto& i) { i.rankMultiplier = 0.0099; }, kInputs},
        {"rank multiplier NaN", [](auto& i) { i.rankMultiplier = std::numeric_limits<double>::quiet_NaN(); }, kInputs},
        {"level multiplier infinite", [](auto& i) { i.levelMultiplier = std::numeric_limits<double>::infinity(); }, kInputs},
        {"level multiplier below 1", [](auto& i) { i.levelMultiplier = 0.99; }, kInputs},
        {"maximum level 0", [](auto& i) { i.maximumLevel = 0; }, kInputs},
        {"maximum level 61", [](auto& i) { i.maximumLevel = 61; }, kInputs},
        {"six groups", [](auto& i) { i.groups.pop_back(); }, kInputs},
        {"one source twice", [](auto& i) { i.groups[6].source = Source::greatHall; }, kInputs},
        {"groups in another order", [](auto& i) { std::swap(i.groups[0], i.groups[6]); }, nullptr},
        {"129 group modifiers", [](auto& i) { i.groups[2].modifiers.assign(129, {}); }, kInputs},
        {"repeated set id", [](auto& i) { i.sets.push_back(i.sets[0]); }, kInputs},
        {"set id 0", [](auto& i) { i.sets[0].setID = 0; }, kInputs},
        {"required pieces 0", [](auto& i) { i.sets[0].requiredPieces = 0; }, kInputs},
        {"required pieces 10", [](auto& i) { i.sets[0].requiredPieces = 10; }, kInputs},
        {"65 set modifiers", [](auto& i) { i.sets[0].modifiers.assign(65, {}); }, kInputs},
        {"33 sets", [](auto& i) { for (int id = 2; id <= 33; ++id) i.sets.push_back({id, 1, false, {}}); }, kInputs},
        {"negative modifier", [](auto& i) { i.groups[0].modifiers[0].rawValue = -1; }, kInputs},
        {"negative set modifier", [](auto& i) { i.sets[0].modifiers[0].rawValue = -5; }, kInputs},
        {"lore of steel 1", [](auto& i) { i.loreOfSteelRaw = 4294967296; }, nullptr},
        {"lore of steel above 1", [](auto& i) { i.loreOfSteelRaw = 4294967297; }, kInputs},
        {"clan boss valid", [](auto& i) { i.clanBoss = validClanBoss(); }, nullptr},
        {"affinity 101 wins over other faults", [](auto& i) { i.clanBoss = validClanBoss(); i.clanBoss->affinityID = 101; i.schemaVersion = 9; }, kClanBoss},
        {"faction 1001", [](auto& i) { i.clanBoss = validClanBoss(); i.clanBoss->factionID = 1001; }, kClanBoss},
        {"rarity 7", [](auto& i) { i.clanBoss = validClanBoss(); i.clanBoss->rarityID = 7; }, kClanBoss},
        {"33 area modifiers", [](auto& i) { i.clanBoss = validClanBoss(); i.clanBoss->areaModifiers.assign(33, {}); }, kClanBoss},
        {"17 auras", [](auto& i) { i.clanBoss = validClanBoss(); i.clanBoss->leaderAuras.assign(17, {}); }, kClanBoss},
        {"ignore defense above 1", [](auto& i) { i.clanBoss = validClanBoss(); i.clanBoss->areaIgnoreDefenseRaw = 4294967297; }, kClanBoss},
        {"negative area modifier", [](auto& i) { i.clanBoss = validClanBoss(); i.clanBoss->areaModifiers[0].rawValue = -1; }, kClanBoss},
        {"aura above 1e9", [](auto& i) { i.clanBoss = validClanBoss(); i.clanBoss->leaderAuras[0].modifier.rawValue = 4294967296000000001; }, kClanBoss},
        {"aura rarity 0", [](auto& i) { i.clanBoss = validClanBoss(); i.clanBoss->leaderAuras[0].rarityID = 0; }, kClanBoss},
        {"aura faction 1001", [](auto& i) { i.clanBoss = validClanBoss(); i.clanBoss->leaderAuras[0].factionID = 1001; }, kClanBoss},
        {"aura negative affinity", [](auto& i) { i.clanBoss = validClanBoss(); i.clanBoss->leaderAuras[0].affinityID = -1; }, kClanBoss},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh inputs for each case, so edits never add up across cases.
        auto inputs = validInputs();
        c.edit(inputs);
        // ThrowsMessage matches both the exception type and the exact sentence.
        if (c.sentence)
            EXPECT_THAT([&] { inputs.validate(); }, ThrowsMessage<AccountSnapshotError>(StrEq(c.sentence)));
        else
            EXPECT_NO_THROW(inputs.validate());
    }
}

TEST(CapturedClanBossAura, HashFollowsEqualityOverPresenceAndValue) {
    const CapturedClanBossAura a{{ChampionStat::speed, kOne, true}, 2, std::nullopt, std::nullopt};
    auto b = a;
    EXPECT_EQ(hashValue(a), hashValue(b));
    // Changes both a presence (affinity removed) and a value (faction set), the two things
    // equality and the hash must follow.
    b.factionID = 2;
    b.affinityID.reset();
    EXPECT_NE(a, b);
    // These two unequal auras hash differently; the test checks no other pair.
    EXPECT_NE(hashValue(a), hashValue(b));
}

}  // namespace equipped_stat_inputs_test
}  // namespace raid
