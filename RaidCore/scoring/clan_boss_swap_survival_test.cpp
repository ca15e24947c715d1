#include "scoring/clan_boss_swap_survival.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scoring/clan_boss_team_assessment.hpp"
#include "teams/reason.hpp"

namespace raid {
namespace clan_boss_swap_survival_test {

using Risk = ClanBossSwapSurvival::Risk;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

const std::string kEvidence =
    "Complete build evidence is unavailable for this comparison; survival cannot be fully compared.";
const std::string kRotationCore =
    "This swap removes the complete Unkillable / Block Damage rotation core. A different survival strategy needs "
    "separate validation.";
const std::string kShieldCore =
    "This swap removes the complete shield-growth core. A different survival strategy needs separate validation.";
const std::string kSurvival =
    "The team's modeled survival potential decreases. Extra offensive credit does not establish a better battle result.";
const std::string kShieldLost = "This swap removes the assessed shield-growth core or leaves its build evidence unknown.";
const std::string kExtension =
    "This swap reduces extension relative to the fastest ally; recheck shield refresh timing.";
const std::string kStartup = "This swap lowers the weakest starting HP/DEF durability.";
const std::string kPace = "This swap delays the opening shield relative to the boss.";
const std::string kShieldBuild = "The replacement leaves a shield-support build unknown.";
const std::string kBattleTest =
    "Battle-test this lineup before treating a higher ranking index as an improvement. Actual Auto timing, targets and "
    "fight length remain unverified.";

ClanBossTeamAssessment assessment(bool statsComplete = true) {
    ClanBossTeamAssessment a;
    for (int i = 0; i < 5; ++i) {
        ClanBossTeamAssessment::Member m;
        m.instanceID = "member_" + std::to_string(i);
        if (statsComplete || i > 0) m.stats = EquippedStats{};
        a.members.push_back(m);
    }
    a.survivalIndex = 10;
    a.minimumDamageReduction = 0.554;
    a.shieldAssessment = ClanBossShieldAssessment{1.2, 1.5, 1.1, true, 0.446};
    return a;
}

std::vector<Reason> labels(std::initializer_list<const char*> names) {
    std::vector<Reason> reasons;
    for (const char* n : names) reasons.push_back(Reason{Reason::Kind::coverage, n, std::nullopt, std::nullopt, std::nullopt});
    return reasons;
}

const auto kRotation = labels({"synergy_a", "cb_protected_rotation"});
const auto kShields = labels({"cb_growing_shields"});
const auto kNone = labels({"aura"});

struct SwapCase {
    const char* name;
    std::optional<ClanBossTeamAssessment> before, after;
    std::vector<Reason> reasonsBefore, reasonsAfter;
    Risk risk;
    std::vector<std::string> warnings;   // before the battle-test reminder
};

class ClanBossSwapSurvivalCompare : public ::testing::TestWithParam<SwapCase> {};

TEST_P(ClanBossSwapSurvivalCompare, GradesTheWorstFindingAndExplainsEachInOrder) {
    const auto& c = GetParam();
    const auto result = ClanBossSwapSurvival::compare(c.before, c.after, c.reasonsBefore, c.reasonsAfter);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->risk, c.risk);
    std::vector<std::string> expected = c.warnings;
    expected.push_back(kBattleTest);
    EXPECT_THAT(result->warnings, ElementsAreArray(expected));
}

ClanBossTeamAssessment with(auto change) {
    ClanBossTeamAssessment a = assessment();
    change(a);
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, ClanBossSwapSurvivalCompare,
    ::testing::Values(
        SwapCase{"identical", assessment(), assessment(), kRotation, kRotation, Risk::noDetectedLoss, {}},
        SwapCase{"before absent", std::nullopt, assessment(), kRotation, kNone, Risk::brokenSurvivalCore,
                 {kEvidence, kRotationCore}},
        SwapCase{"after absent loses shields", assessment(), std::nullopt, kShields, kNone, Risk::missingBuildEvidence,
                 {kEvidence, kShieldCore}},
        SwapCase{"after absent keeps no shield plan", assessment(), std::nullopt, kNone, kNone,
                 Risk::missingBuildEvidence, {kEvidence, kShieldLost}},
        SwapCase{"rotation lost with stats missing", assessment(false), assessment(), kRotation, kNone,
                 Risk::brokenSurvivalCore, {kEvidence, kRotationCore}},
        SwapCase{"shield assessment gone", assessment(),
                 with([](auto& a) { a.shieldAssessment.reset(); }), kNone, kNone, Risk::brokenSurvivalCore,
                 {kShieldLost}},
        SwapCase{"damage reduction falls", assessment(),
                 with([](auto& a) { a.minimumDamageReduction = 0.3; }), kNone, kNone, Risk::reducedMargin,
                 {"Team damage reduction falls from 55% to 30%. Check survival before using this swap."}},
        SwapCase{"survival within tolerance", assessment(),
                 with([](auto& a) { a.survivalIndex -= 0.0000005; }), kNone, kNone, Risk::noDetectedLoss, {}},
        SwapCase{"survival falls", assessment(), with([](auto& a) { a.survivalIndex -= 0.00001; }), kNone, kNone,
                 Risk::reducedMargin, {kSurvival}},
        SwapCase{"every shield measure worse", assessment(),
                 with([](auto& a) { a.shieldAssessment = ClanBossShieldAssessment{1.0, 1.0, 0.9, false, 0.446}; }),
                 kNone, kNone, Risk::missingBuildEvidence, {kExtension, kStartup, kPace, kShieldBuild}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(ClanBossSwapSurvival, NothingToCompareWithoutEitherAssessment) {
    EXPECT_FALSE(ClanBossSwapSurvival::compare(std::nullopt, std::nullopt, kRotation, kNone));
}

TEST(ClanBossSwapSurvival, RisksReadBackOnlyFromTheirFourRawValuesWithTheirTitles) {
    EXPECT_EQ(swapSurvivalRisk(2), Risk::missingBuildEvidence);
    EXPECT_FALSE(swapSurvivalRisk(4));
    EXPECT_FALSE(swapSurvivalRisk(-1));
    EXPECT_EQ(title(Risk::brokenSurvivalCore), "Breaks survival core");
    EXPECT_EQ(title(Risk::noDetectedLoss), "Candidate to test");
}

}  // namespace clan_boss_swap_survival_test
}  // namespace raid
