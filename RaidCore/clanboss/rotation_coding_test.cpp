/*
 * Checks the rotation codec end to end: values are encoded, written as key-sorted JSON text,
 * decoded again and compared with the originals. The helpers turn an Input into text and text back
 * into an Input, so most tests work on the written form. The refusal test edits one exact
 * substring of a fully populated input's text per case and expects json::DecodeError each time.
 * Other tests cover optional and unknown keys, how enumerations and integer keys are spelled,
 * preset equality and hashing, and the report, shield scenario and comparison records.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "clanboss/rotation_coding.hpp"
#include "clanboss/rotation_simulation.hpp"
#include "json/json.hpp"
#include "testing/rotation_fixtures.hpp"

namespace raid::ClanBossRotation {
namespace rotation_coding_test {

using namespace testing::rotation;
using ::testing::HasSubstr;

// Returns the encoded value's object by value, so a test can look up keys in it.
json::Object objectOf(const json::Value& value) { return value.object(); }

Input decodeText(std::string_view text) { return decodeInput(json::parse(text).object()); }

// Sorted keys make the text the same on every run, which the substring searches below rely on.
std::string written(const Input& in) { return json::write(encode(in), {.sortKeys = true}); }

TEST(RotationCoding, InputRoundTripsEveryFieldAndKeepsAbsentApartFromEmpty) {
    const Input full = everyFieldInput();
    // The fully populated fixture must come back equal after a round trip.
    EXPECT_EQ(decodeText(written(full)), full);

    Input plain = input({member("a", 150)});
    plain.bossDebuffOutcomes = std::vector<BossDebuffOutcome>{};   // present but empty
    const Input read = decodeText(written(plain));
    EXPECT_EQ(read, plain);
    // A field that was never set stays absent, while the empty vector set above comes back present
    // and empty, so the codec keeps the two cases apart.
    EXPECT_FALSE(read.buffSlotObservations.has_value());
    ASSERT_TRUE(read.bossDebuffOutcomes.has_value());
    EXPECT_TRUE(read.bossDebuffOutcomes->empty());
}

TEST(RotationCoding, WritesEnumerationsAsCaseNamesAndIntegerKeysAsDecimalText) {
    const std::string text = written(everyFieldInput());
    EXPECT_THAT(text, HasSubstr(R"("kind":"decreaseDefense")"));
    EXPECT_THAT(text, HasSubstr(R"("operation":"placeBossStatus")"));
    EXPECT_THAT(text, HasSubstr(R"("stat":"maxHP")"));
    // The integer keys 2 and 5 are written as the text keys "2" and "5", and an empty list is kept
    // as [] rather than dropped.
    EXPECT_THAT(text, HasSubstr(R"("magicAccuracyDropTargetsByBossTurn":{"2":["copy-1"],"5":[]})"));
    EXPECT_THAT(text, HasSubstr(R"("faction":"shadowkin")"));
}

TEST(RotationCoding, InputWithoutTargetChoicesWritesNoKey) {
    Input in = input({member("a", 150)});
    // An empty list of target choices leaves no targetChoices key in the encoded object at all,
    // not an empty array.
    in.setTargetChoices({});
    EXPECT_FALSE(objectOf(encode(in)).find("targetChoices"));
}

TEST(RotationCoding, OptionalKeysMayBeNullOrMissingAndUnknownKeysAreIgnored) {
    // Null for an optional key reads as absent, and the unknown addedLater key is skipped without
    // error.
    const Effect e = decodeEffect(json::parse(R"({"operation":"fillTurnMeter","target":"allAllies","amount":15,
        "status":null,"cooldownSkillID":null,"addedLater":{"x":1}})").object());
    EXPECT_FALSE(e.status.has_value());
    EXPECT_FALSE(e.cooldownSkillID.has_value());
    // Absent optionals are not written back, so re-encoding yields only the three keys that are
    // present.
    EXPECT_EQ(json::write(encode(e), {.sortKeys = true}), R"({"amount":15,"operation":"fillTurnMeter","target":"allAllies"})");
}

TEST(RotationCoding, RefusesMissingRequiredKeysWrongTypesAndUnknownRawValues) {
    // Removing a key together with its trailing comma keeps the JSON well formed, so each failure
    // comes from the decoder's rules and not from the parser.
    const std::string member = written(everyFieldInput());
    const struct {
        const char* name;
        std::string from;
        std::string to;
    } cases[] = {
        {"member without cleanseHighestAttackAtStart", R"("cleanseHighestAttackAtStart":false,)", ""},
        {"input without holdOpeningExtensionsForShields", R"("holdOpeningExtensionsForShields":true,)", ""},
        {"status kind in snake case", R"("kind":"decreaseDefense")", R"("kind":"decrease_defense")"},
        {"status kind capitalised", R"("kind":"decreaseDefense")", R"("kind":"DecreaseDefense")"},
        {"integer key in words", R"("2":["copy-1"])", R"("two":["copy-1"])"},
        {"integer key with a leading zero", R"("2":["copy-1"])", R"("02":["copy-1"])"},
        {"integer key with a sign", R"("2":["copy-1"])", R"("+2":["copy-1"])"},
        {"fractional integer", R"("bossTurns":6)", R"("bossTurns":6.5)"},
        {"required null", R"("bossTurns":6)", R"("bossTurns":null)"},
        {"number as text", R"("bossSpeed":190)", R"("bossSpeed":"190")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = member;
        const auto at = text.find(c.from);
        // Stops the case if the substring is no longer in the fixture text, so a case cannot
        // quietly decode the unchanged text.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        EXPECT_THROW(decodeText(text), json::DecodeError);
    }
}

TEST(RotationCoding, PresetsCompareDelaysAsAMapAndPrioritiesInOrder) {
    Preset a;
    a.priorities = {"a2", "a3"};
    a.delays.emplace("a2", 1);
    a.delays.emplace("a3", 2);
    Preset b = a;
    b.delays.clear();
    b.delays.emplace("a3", 2);
    b.delays.emplace("a2", 1);
    // The delays were inserted in the opposite order yet compare and hash equal, because only
    // their contents count.
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashValue(a), hashValue(b));

    Preset reordered = a;
    reordered.priorities = {"a3", "a2"};
    // Swapping the two priorities changes both equality and the hash, so priority order is
    // significant.
    EXPECT_NE(a, reordered);
    EXPECT_NE(hashValue(a), hashValue(reordered));
    Preset withEmptyAuto = a;
    withEmptyAuto.defaultAutoSkills = std::vector<std::string>{};
    // An empty defaultAutoSkills list is different from an absent one, and that difference
    // survives a round trip.
    EXPECT_NE(a, withEmptyAuto);
    EXPECT_EQ(decodePreset(encode(withEmptyAuto).object()), withEmptyAuto);
}

TEST(RotationCoding, ReportAndShieldRecordsRoundTrip) {
    Input in = input({member("a", 150), member("b", 140)}, 3);
    in.stunTargetID = "a";
    ShieldScenario scenario;
    scenario.shieldHPCap = 50000;
    scenario.openingShieldsByCopy = std::map<std::string, ShieldScenario::OpeningShield>{{"a", {3000, 3}}};
    // Each row is one boss turn and maps a copy to the damage it takes; the third row names only
    // copy a.
    scenario.incomingDamage = {{{"a", 4000}, {"b", 100}}, {{"a", 0}, {"b", 0}}, {{"a", 500}}};
    scenario.evidence = "Measured";
    const Report report = simulate(in, scenario, {{"a", 10000}, {"b", 9000}});
    // The replay must be present and events must exist, so that the round trip below actually
    // covers them.
    ASSERT_TRUE(report.shieldReplay.has_value());
    ASSERT_FALSE(report.events.empty());

    const json::Value value = json::parse(report.encoded());
    EXPECT_EQ(decodeReport(value.object()), report);
    // encoded() writes pretty, key-sorted text, so assumptions comes out as the first key.
    EXPECT_THAT(report.encoded(), HasSubstr("{\n  \"assumptions\" : ["));   // sorted keys, pretty

    const ShieldScenario bare = decodeShieldScenario(
        json::parse(R"({"skillShieldHPByCaster":{},"shieldHPCap":5,"incomingDamage":[],"evidence":"x"})").object());
    EXPECT_FALSE(bare.growthPercent.has_value());
    EXPECT_FALSE(bare.openingShieldsByCopy.has_value());
    EXPECT_THROW(decodeShieldScenario(
                     json::parse(R"({"skillShieldHPByCaster":{},"shieldHPCap":5,"incomingDamage":[]})").object()),
                 json::DecodeError);

    // The second observed turn has no third value, so this round trip also covers an absent
    // optional.
    const Comparison comparison{"mismatch", 2, 3, ObservedTurn{"a", "a1", 7}, ObservedTurn{"b", "a1", std::nullopt}};
    EXPECT_EQ(decodeComparison(encode(comparison).object()), comparison);
}

}  // namespace rotation_coding_test
}  // namespace raid::ClanBossRotation
