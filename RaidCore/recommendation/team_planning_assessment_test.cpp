#include "recommendation/team_planning_assessment.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "json/json.hpp"

namespace raid {
namespace team_planning_assessment_test {

TeamPlanningAssessment assessment(SelectionGoal goal, double survival, double damage, double build, std::int64_t unbuilt,
                                  double context) {
    return {goal, "Burn and sustain", survival, damage, build, unbuilt, context, {}, {std::string(kPlanningTradeoff)}};
}

TEST(TeamPlanningAssessment, WeightedScoreByGoal) {
    const struct {
        const char* name;
        TeamPlanningAssessment a;
        double score;
        double expected;
    } cases[] = {
        {"balanced", assessment(SelectionGoal::balanced, 0, 0, 0, 0, 0.8), 100, 80},
        {"reliability", assessment(SelectionGoal::reliability, 1, 0, 0, 0, 0.5), 100, 100 * (0.85 + 0.45) * 0.5},
        {"damage", assessment(SelectionGoal::damage, 0, 0.5, 0, 0, 1), 100, 100 * (0.7 * 0.5 + 0.6)},
        {"fast clear", assessment(SelectionGoal::fastClear, 0.4, 1, 0, 0, 1), 10, 10 * ((0.65 + 0.55) + 0.15 * 0.4)},
        {"low investment penalty", assessment(SelectionGoal::lowInvestment, 0, 0, 0, 2, 1), -10, -10 / 0.35},
        {"factor floor", assessment(SelectionGoal::balanced, 0, 0, 0, 0, 0.001), 5, 0.05},
        {"NaN factor", assessment(SelectionGoal::balanced, 0, 0, 0, 0, std::nan("")), -5, -500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.a.weightedScore(c.score), c.expected);
    }
}

TEST(TeamPlanningAssessment, ComparisonNotesAgainstTheTopPick) {
    auto self = assessment(SelectionGoal::balanced, 0.60, 0.5, 0, 2, 1);
    EXPECT_EQ(self.comparisonNotes(nullptr), self.tradeoffs);

    auto top = assessment(SelectionGoal::balanced, 0.61, 0.5, 0, 2, 1);
    EXPECT_EQ(self.comparisonNotes(&top), self.tradeoffs);

    top.survivalFit = 0.70;
    top.damageFit = 0.2;
    top.unbuiltCount = 0;
    top.strategy = "Direct damage and support";
    EXPECT_EQ(self.comparisonNotes(&top), (std::vector<std::string>{
                                              std::string(kPlanningTradeoff),
                                              "Less survival coverage than the top pick; check the opening and recovery.",
                                              "More offensive capacity in the comparison model.",
                                              "2 members need building, versus 0 in the top pick.",
                                              "Uses a different strategy: Burn and sustain.",
                                          }));
    EXPECT_EQ(top.comparisonNotes(&self)[1], "More survival coverage than the top pick.");
    EXPECT_EQ(top.comparisonNotes(&self)[2], "Trades offensive capacity for other team roles.");
}

TEST(TeamPlanningAssessment, JsonRoundTripNeedsEveryKey) {
    auto a = assessment(SelectionGoal::lowInvestment, 0.25, 0.5, 0.75, 1, 0.875);
    a.warnings = {"w"};
    const auto text = json::write(encode(a));
    EXPECT_EQ(decodeTeamPlanningAssessment(json::parse(text).object()), a);
    EXPECT_EQ(text.find("\"goal\":\"low_investment\"") != std::string::npos, true);
    auto object = json::parse(text).object();
    object.members().erase(object.members().begin() + 7);   // "warnings"
    EXPECT_THROW(decodeTeamPlanningAssessment(object), json::DecodeError);
}

}  // namespace team_planning_assessment_test
}  // namespace raid
