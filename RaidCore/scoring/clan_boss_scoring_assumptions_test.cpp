#include "scoring/clan_boss_scoring_assumptions.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "account/account_snapshot_error.hpp"
#include "json/json.hpp"
#include "scoring/clan_boss_shield_assessment.hpp"

namespace raid {
namespace clan_boss_scoring_assumptions_test {

using A = ClanBossScoringAssumptions;

bool passes(const A& a, const std::set<std::string>& known = {}) {
    try {
        a.validate(known);
        return true;
    } catch (const AccountSnapshotError& e) {
        EXPECT_STREQ(e.what(), "Invalid diagnostic assumptions or unknown exact-copy strike adjustment.");
        return false;
    }
}

TEST(ClanBossScoringAssumptions, ValidateChecksIdLengthScalesAndCopiesAtTheirBounds) {
    struct Case {
        const char* what;
        void (*change)(A&);
        bool ok;
    };
    const Case cases[] = {
        {"baseline", [](A&) {}, true},
        {"id of 160 bytes", [](A& a) { a.id = std::string(160, 'x'); }, true},
        {"id of 161 bytes", [](A& a) { a.id = std::string(161, 'x'); }, false},
        {"id of 159 bytes and a two-byte letter", [](A& a) { a.id = std::string(159, 'x') + "\xC3\xA9"; }, false},
        {"empty id", [](A& a) { a.id.clear(); }, false},
        {"scale 4", [](A& a) { a.protectionCreditScale = 4.0; }, true},
        {"scale above 4", [](A& a) { a.protectionCreditScale = 4.000001; }, false},
        {"scale 0", [](A& a) { a.ordinaryStrikeScale = 0.0; }, true},
        {"scale -0", [](A& a) { a.ordinaryStrikeScale = -0.0; }, true},
        {"negative scale", [](A& a) { a.maxHPStrikeScale = -0.5; }, false},
        {"infinite scale", [](A& a) { a.alliedAttackScale = std::numeric_limits<double>::infinity(); }, false},
        {"NaN scale", [](A& a) { a.shieldCreditScale = std::numeric_limits<double>::quiet_NaN(); }, false},
        {"known copy at 4", [](A& a) { a.strikeScaleByInstanceID["c1"] = 4.0; }, true},
        {"known copy NaN", [](A& a) { a.strikeScaleByInstanceID["c1"] = std::numeric_limits<double>::quiet_NaN(); },
         false},
        {"known copy negative", [](A& a) { a.strikeScaleByInstanceID["c1"] = -0.5; }, false},
        {"unknown copy at 1", [](A& a) { a.strikeScaleByInstanceID["c9"] = 1.0; }, false},
    };
    for (const Case& c : cases) {
        A a = A::baseline();
        c.change(a);
        EXPECT_EQ(passes(a, {"c1", "c2"}), c.ok) << c.what;
    }
    EXPECT_TRUE(passes(A::baseline(), {}));
}

TEST(ClanBossScoringAssumptions, DiagnosticsAreTheBaselineAndFifteenValidVariantsInOrder) {
    const auto& d = A::diagnostics();
    std::vector<std::string> ids;
    for (const A& a : d) {
        ids.push_back(a.id);
        EXPECT_TRUE(passes(a)) << a.id;
        EXPECT_TRUE(a.strikeScaleByInstanceID.empty());
    }
    EXPECT_THAT(ids, ::testing::ElementsAre("baseline", "ordinary-strikes-half", "ordinary-strikes-1.5x",
                                            "max-hp-strikes-half", "max-hp-strikes-1.5x", "ally-attacks-half",
                                            "ally-attacks-1.5x", "retaliation-half", "retaliation-double",
                                            "shield-credit-zero", "shield-credit-half", "shield-credit-1.5x",
                                            "protection-credit-zero", "protection-credit-1.5x",
                                            "combined-carry-discount", "slot-multiplier-removed"));
    EXPECT_EQ(d[0], A::baseline());
    // One spot check per column; the other columns stay at the baseline.
    const auto scales = [](const A& a) {
        return std::vector<double>{a.ordinaryStrikeScale, a.maxHPStrikeScale, a.alliedAttackScale,
                                   a.retaliationScale,    a.shieldCreditScale, a.protectionCreditScale};
    };
    EXPECT_THAT(scales(d[2]), ::testing::ElementsAre(1.5, 1, 1, 1, 1, 1));
    EXPECT_THAT(scales(d[8]), ::testing::ElementsAre(1, 1, 1, 2.0, 1, 1));
    EXPECT_THAT(scales(d[9]), ::testing::ElementsAre(1, 1, 1, 1, 0.0, 1));
    EXPECT_THAT(scales(d[12]), ::testing::ElementsAre(1, 1, 1, 1, 1, 0.0));
    EXPECT_THAT(scales(d[14]), ::testing::ElementsAre(1, 0.5, 0.5, 2.0, 0.5, 1));
    EXPECT_FALSE(d[14].removeDamageSlotMultiplier);
    EXPECT_THAT(scales(d[15]), ::testing::ElementsAre(1, 1, 1, 1, 1, 1));
    EXPECT_TRUE(d[15].removeDamageSlotMultiplier);
}

TEST(ClanBossScoringAssumptions, JsonKeepsKeyOrderAndRequiresEveryKey) {
    A a = A::baseline();
    a.id = "copy-strikes-half:c1";
    a.strikeScaleByInstanceID["c1"] = 0.5;
    const std::string text = json::write(encode(a));
    EXPECT_EQ(text,
              R"({"id":"copy-strikes-half:c1","ordinaryStrikeScale":1,"maxHPStrikeScale":1,)"
              R"("alliedAttackScale":1,"retaliationScale":1,"shieldCreditScale":1,"protectionCreditScale":1,)"
              R"("removeDamageSlotMultiplier":false,"strikeScaleByInstanceID":{"c1":0.5}})");
    EXPECT_EQ(decodeClanBossScoringAssumptions(json::parse(text).object()), a);

    // Out-of-range values decode; only validate refuses them.
    json::Value v = encode(a);
    v.object().members()[1].second = -3.0;
    EXPECT_EQ(decodeClanBossScoringAssumptions(v.object()).ordinaryStrikeScale, -3.0);
    v.object().members().erase(v.object().members().begin() + 7);
    EXPECT_THROW(decodeClanBossScoringAssumptions(v.object()), json::DecodeError);
}

TEST(ClanBossScoringAssumptions, ZeroAndMinusZeroAreEqualAndHashAlike) {
    A a = A::baseline(), b = A::baseline();
    a.shieldCreditScale = 0.0;
    b.shieldCreditScale = -0.0;
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashValue(a), hashValue(b));
    b.id = "other";
    EXPECT_NE(a, b);
}

TEST(ClanBossShieldAssessment, SurvivalCreditCapsRatiosAndScalesByIncomingDamage) {
    struct Case {
        ClanBossShieldAssessment shield;
        double credit;
    };
    const Case cases[] = {
        {{1.5, 1.0, 2.0, false, 1.0}, 0.0},
        {{1.5, 1.0, 2.0, true, 1.0}, 1.0},
        {{0.5, 0.8, 1.0, true, 2.0}, 0.2},
        {{1.0, 1.0, 1.0, true, 0.5}, 1.0},   // a light boss never earns more than full credit
    };
    for (const Case& c : cases) EXPECT_NEAR(c.shield.survivalCredit(), c.credit, 1e-12);
}

TEST(ClanBossShieldAssessment, WarningsListOnlyWhatFallsShort) {
    const ClanBossShieldAssessment sufficient{1.0, 1.0, 1.0, true, 1.0};
    ASSERT_EQ(sufficient.warnings().size(), 1u);
    EXPECT_THAT(sufficient.warnings()[0], ::testing::StartsWith("Shield survival is unverified:"));
    // Within a millionth of 1 is not short.
    EXPECT_EQ(ClanBossShieldAssessment({0.9999995, 1.0, 0.9999995, true, 1.0}).warnings().size(), 1u);

    const auto all = ClanBossShieldAssessment{0.5, 0.5, 0.5, false, 1.0}.warnings();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_THAT(all[1], ::testing::StartsWith("A shield, growth or extension source lacks captured stats"));
    EXPECT_THAT(all[2], ::testing::StartsWith("Average buff extension is below"));
    EXPECT_THAT(all[3], ::testing::StartsWith("The captured team-shield source is slower"));
    EXPECT_THAT(all[4], ::testing::StartsWith("The weakest starting HP/DEF build"));
}

}  // namespace clan_boss_scoring_assumptions_test
}  // namespace raid
