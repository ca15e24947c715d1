/*
 * Exercises the encounter context from end to end: range checks at both sides of each bound,
 * preset rules, the fingerprint and its exact input bytes, defaults and goal titles, sorting by
 * make(), lossless JSON round trips and refusal of malformed JSON. Each table case begins from a
 * fresh default context, which passes validation, and changes one thing.
 */
#include "recommendation/encounter_context.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <limits>

#include "account/account_snapshot_error.hpp"
#include "common/sha256.hpp"
#include "json/json.hpp"

namespace raid {
namespace encounter_context_test {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Held as std::string so StrEq can compare the thrown message with the exact sentence.
const std::string kGeneral(kEncounterCheckSentence);
const std::string kPreset(kPresetCheckSentence);

// Every failing case here must throw the general sentence, including the case that also carries an
// invalid preset.
TEST(EncounterContext, GeneralChecksHoldAtTheirBounds) {
    const struct {
        const char* name;
        std::function<void(EncounterContext&)> change;
        bool passes;
    } cases[] = {
        {"stage 1", [](auto& c) { c.stage = 1; }, true},
        {"stage 1000", [](auto& c) { c.stage = 1000; }, true},
        {"stage 0", [](auto& c) { c.stage = 0; }, false},
        {"stage 1001", [](auto& c) { c.stage = 1001; }, false},
        {"rotation of 128 bytes", [](auto& c) { c.rotation = std::string(126, 'a') + "\xc3\xa9"; }, true},
        {"rotation of 129 bytes in 65 characters", [](auto& c) {
             // Sixty-four two-byte sequences plus one ASCII byte make 129 bytes in only 65
             // characters, so the byte count, not the character count, is what gets refused.
             c.rotation.clear();
             for (int i = 0; i < 64; ++i) c.rotation += "\xc3\xa9";
             c.rotation += "x";
         }, false},
        {"six heads", [](auto& c) { for (auto h : kAllHydraHeads) c.heads.push_back({h, std::nullopt, false}); }, true},
        {"seven heads", [](auto& c) {
             for (auto h : kAllHydraHeads) c.heads.push_back({h, std::nullopt, false});
             // A seventh head must repeat one of the six kinds, so the head count and the
             // duplicate check both reject this case.
             c.heads.push_back({HydraHead::decay, std::nullopt, false});
         }, false},
        {"one head twice with different affinities", [](auto& c) {
             // The head kind alone counts as a repeat; different affinities do not make two wrath
             // heads distinct.
             c.heads = {{HydraHead::wrath, Affinity::magic, false}, {HydraHead::wrath, Affinity::force, false}};
         }, false},
        {"four active heads", [](auto& c) { for (int i = 0; i < 4; ++i) c.heads.push_back({kAllHydraHeads[i], std::nullopt, true}); }, true},
        {"five active heads", [](auto& c) { for (int i = 0; i < 5; ++i) c.heads.push_back({kAllHydraHeads[i], std::nullopt, true}); }, false},
        {"boss speed 5000", [](auto& c) { c.bossSpeed = 5000; }, true},
        {"boss speed 0", [](auto& c) { c.bossSpeed = 0; }, false},
        {"boss speed negative", [](auto& c) { c.bossSpeed = -1; }, false},
        {"boss speed infinite", [](auto& c) { c.bossSpeed = std::numeric_limits<double>::infinity(); }, false},
        {"boss speed NaN", [](auto& c) { c.bossSpeed = std::nan(""); }, false},
        {"boss speed 5000.5", [](auto& c) { c.bossSpeed = 5000.5; }, false},
        {"accuracy 10000", [](auto& c) { c.accuracyReference = 10000; }, true},
        {"accuracy 10001", [](auto& c) { c.accuracyReference = 10001; }, false},
        {"shield hits 0", [](auto& c) { c.shieldHits = 0; }, false},
        {"shield hits 100", [](auto& c) { c.shieldHits = 100; }, true},
        {"shield hits 101", [](auto& c) { c.shieldHits = 101; }, false},
        {"1500 presets", [](auto& c) { for (int i = 0; i < 1500; ++i) c.presets["c" + std::to_string(i)] = {}; }, true},
        {"1501 presets", [](auto& c) { for (int i = 0; i < 1501; ++i) c.presets["c" + std::to_string(i)] = {}; }, false},
        {"5000 unbuilt", [](auto& c) { c.unbuiltIDs.assign(5000, "x"); }, true},
        {"5001 unbuilt", [](auto& c) { c.unbuiltIDs.assign(5001, "x"); }, false},
        {"bad stage beside a bad preset", [](auto& c) {
             c.stage = 0;
             // Disabling A1 would break a preset rule, yet the stage check runs first, so the
             // general sentence wins.
             c.presets["a"].disabled = {1};
         }, false},
    };
    // SCOPED_TRACE adds the case name to any failure message; the context is rebuilt for each case
    // so changes do not carry over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EncounterContext context;
        c.change(context);
        if (c.passes)
            EXPECT_NO_THROW(context.validate());
        else
            EXPECT_THAT([&] { context.validate(); }, ThrowsMessage<AccountSnapshotError>(StrEq(kGeneral)));
    }
}

// The aggregate order is disabled, priorities, opener, cooldowns. In "ordinary", disabled is {2},
// priorities are 3 then 1, the opener is 3 and action 2 has 4 turns.
TEST(EncounterContext, PresetRules) {
    const struct {
        const char* name;
        std::string id;
        BattleSkillPreset preset;
        bool passes;
    } cases[] = {
        {"ordinary", "a", {{2}, {3, 1}, 3, {{2, 4}}}, true},
        {"opener also prioritised", "a", {{}, {2}, 2, {}}, true},
        {"disables A1", "a", {{1}, {}, std::nullopt, {}}, false},
        {"names action 13", "a", {{}, {13}, std::nullopt, {}}, false},
        {"names action 0 as a cooldown", "a", {{}, {}, std::nullopt, {{0, 3}}}, false},
        {"repeats a priority", "a", {{}, {2, 2}, std::nullopt, {}}, false},
        {"repeats a disabled action", "a", {{3, 3}, {}, std::nullopt, {}}, false},
        {"prioritises a disabled action", "a", {{2}, {2}, std::nullopt, {}}, false},
        {"opens with a disabled action", "a", {{2}, {}, 2, {}}, false},
        {"cooldown 0", "a", {{}, {}, std::nullopt, {{2, 0}}}, false},
        {"cooldown 30", "a", {{}, {}, std::nullopt, {{2, 30}}}, true},
        {"cooldown 31", "a", {{}, {}, std::nullopt, {{2, 31}}}, false},
        {"empty champion id", "", {}, false},
        {"champion id of 256 bytes", std::string(256, 'x'), {}, true},
        {"champion id of 257 bytes", std::string(257, 'x'), {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EncounterContext context;
        // A context holding only this preset can fail nothing but the preset rules, so failures
        // must carry the preset sentence.
        context.presets[c.id] = c.preset;
        if (c.passes)
            EXPECT_NO_THROW(context.validate());
        else
            EXPECT_THAT([&] { context.validate(); }, ThrowsMessage<AccountSnapshotError>(StrEq(kPreset)));
    }
}

TEST(EncounterContext, FingerprintIgnoresListOrderButNotPriorityOrder) {
    // Builds contexts that differ only in list order, fed in directly without make(), so any
    // sorting has to come from fingerprint().
    const auto context = [](std::vector<HydraHead> heads, std::vector<std::string> unbuilt, std::vector<std::int64_t> disabled,
                            std::vector<std::int64_t> priorities) {
        EncounterContext c;
        for (auto h : heads) c.heads.push_back({h, std::nullopt, false});
        c.unbuiltIDs = std::move(unbuilt);
        c.presets["a"] = {std::move(disabled), std::move(priorities), std::nullopt, {}};
        return c;
    };
    const auto base = context({HydraHead::wrath, HydraHead::decay}, {"b", "a"}, {3, 2}, {4, 5}).fingerprint();
    EXPECT_EQ(base.size(), 64u);
    // Heads, unbuilt ids and disabled actions are all reordered here, and the digest stays the
    // same.
    EXPECT_EQ(context({HydraHead::decay, HydraHead::wrath}, {"a", "b"}, {2, 3}, {4, 5}).fingerprint(), base);
    // Swapping the priorities to 5, 4 changes the digest because priority order is kept.
    EXPECT_NE(context({HydraHead::decay, HydraHead::wrath}, {"a", "b"}, {2, 3}, {5, 4}).fingerprint(), base);

    EncounterContext invalid;
    // Stage 0 fails validation, so fingerprint() throws before hashing anything.
    invalid.stage = 0;
    EXPECT_THAT([&] { (void)invalid.fingerprint(); }, ThrowsMessage<AccountSnapshotError>(StrEq(kGeneral)));
}

TEST(EncounterContext, FingerprintIsTheDigestOfSortedKeyJson) {
    EncounterContext c;
    c.goal = SelectionGoal::fastClear;
    c.rotation = "week 3/4";
    c.presets["b"] = {{3, 2}, {4}, 4, {{10, 3}, {2, 5}}};
    c.bossSpeed = 250.5;
    // The expected text shows the normalisation: keys sorted, cooldown key "10" before "2",
    // disabled stored as 3, 2 but written 2, 3, the slash escaped, and absent stage, difficulty
    // and similar fields omitted.
    EXPECT_EQ(c.fingerprint(),
              sha256Hex(R"({"bossSpeed":250.5,"fullAuto":true,"goal":"fast_clear","heads":[],"presets":{"b":{"cooldowns":)"
                        R"({"10":3,"2":5},"disabled":[2,3],"opener":4,"priorities":[4]}},"rotation":"week 3\/4","unbuiltIDs":[]})"));
}

TEST(EncounterContext, DefaultsAndGoals) {
    // A default-constructed context is the reference, so changing fullAuto alone, or adding one
    // empty preset, counts as customised.
    EXPECT_FALSE(EncounterContext{}.isCustomized());
    EncounterContext manual;
    manual.fullAuto = false;
    EXPECT_TRUE(manual.isCustomized());
    EncounterContext withPreset;
    withPreset.presets["a"] = {};
    EXPECT_TRUE(withPreset.isCustomized());

    // Walks every goal so a goal added to kAllSelectionGoals is covered; streaming the raw value
    // names the failing goal.
    for (auto goal : kAllSelectionGoals) {
        EncounterContext c;
        c.goal = goal;
        EXPECT_EQ(c.acceptsSingleDamageSlot(), goal == SelectionGoal::reliability || goal == SelectionGoal::lowInvestment)
            << rawValue(goal);
    }
    EXPECT_EQ(title(HydraDifficulty::brutal), "Brutal");
    EXPECT_EQ(title(SelectionGoal::fastClear), "Fast clear candidate");
    // Parsing takes lowercase raw names only, so the title spelling is refused.
    EXPECT_FALSE(kHydraHeadRaw.parse("Decay"));
}

TEST(EncounterContext, MakeSortsAndJsonRoundTripsWithoutSorting) {
    // The heads arrive as wrath (active), blight, wrath (magic); make() should give blight first,
    // then both wraths in input order.
    const auto made = EncounterContext::make(
        SelectionGoal::damage, 12, HydraDifficulty::brutal, "r",
        {{HydraHead::wrath, std::nullopt, true}, {HydraHead::blight, Affinity::void_, false}, {HydraHead::wrath, Affinity::magic, false}},
        false, {{"x", BattleSkillPreset::make({4, 2}, {3, 1}, 1, {{2, 6}})}}, 180.25, 225, 9, {"z", "a"});
    EXPECT_EQ(made.heads[0].head, HydraHead::blight);
    // The active wrath stays ahead of the magic one, which shows the head sort is stable.
    EXPECT_EQ(made.heads[1].startsActive, true);   // equal heads keep their order
    EXPECT_EQ(made.unbuiltIDs, (std::vector<std::string>{"a", "z"}));
    EXPECT_EQ(made.presets.at("x").disabled, (std::vector<std::int64_t>{2, 4}));
    EXPECT_EQ(made.presets.at("x").priorities, (std::vector<std::int64_t>{3, 1}));

    auto unsorted = made;
    // Undoing the sort on unbuilt ids shows that the JSON path keeps order: any sorting in decode
    // would make read differ from unsorted.
    std::swap(unsorted.unbuiltIDs[0], unsorted.unbuiltIDs[1]);
    const auto read = decodeEncounterContext(json::parse(json::write(encode(unsorted))).object());
    EXPECT_EQ(read, unsorted);
    EXPECT_EQ(hashValue(read), hashValue(unsorted));

    const auto defaults = json::write(encode(EncounterContext{}));
    // Written without sorted keys, the default shows declaration order and leaves out every absent
    // optional.
    EXPECT_EQ(defaults, R"({"goal":"balanced","rotation":"","heads":[],"fullAuto":true,"presets":{},"unbuiltIDs":[]})");
}

TEST(EncounterContext, RefusesMalformedJson) {
    // The prefix has no closing brace; each presets text is appended and then closed with "}".
    const std::string head = R"({"goal":"balanced","rotation":"","heads":[],"fullAuto":true,"unbuiltIDs":[],"presets":)";
    const char* presets[] = {
        R"({"a":{"disabled":[],"priorities":[],"cooldowns":{"02":3}}})",
        R"({"a":{"disabled":[],"priorities":[],"cooldowns":{"two":3}}})",
        R"({"a":{"disabled":[],"priorities":[],"cooldowns":{"2":3.5}}})",
        R"({"a":{"disabled":[],"cooldowns":{}}})",
    };
    // The cases are a non-canonical "02" key, a non-numeric key, a fractional cooldown and a
    // preset missing its priorities; each must be refused while decoding.
    for (const char* p : presets) {
        SCOPED_TRACE(p);
        EXPECT_THROW(decodeEncounterContext(json::parse(head + p + "}").object()), json::DecodeError);
    }
    // "fastClear" is refused because the raw name is "fast_clear".
    EXPECT_THROW(decodeEncounterContext(json::parse(R"({"goal":"fastClear","rotation":"","heads":[],"fullAuto":true,"presets":{},"unbuiltIDs":[]})").object()),
                 json::DecodeError);
    // Decoding checks no ranges: a "-1" key and a null opener are read, and only validate() would
    // refuse the -1.
    EXPECT_NO_THROW(decodeEncounterContext(json::parse(head + R"({"a":{"disabled":[],"priorities":[],"cooldowns":{"-1":3},"opener":null}}})").object()));
}

}  // namespace encounter_context_test
}  // namespace raid
