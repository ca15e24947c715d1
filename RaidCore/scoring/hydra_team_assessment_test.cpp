#include "scoring/hydra_team_assessment.hpp"

#include <gtest/gtest.h>

#include "json/json.hpp"

namespace raid {
namespace hydra_team_assessment_test {

using Coverage = HydraTeamAssessment::HeadPlan::Coverage;

HydraTeamAssessment sampleAssessment() {
    HydraTeamAssessment a;
    a.model = "hydra-team-fit-4";
    a.heads = {{"Decay", Coverage::strong, "Provoke it.", {"Fayne", "Mithrala"}},
               {"Blight", Coverage::missing, "Block its buffs.", {}}};
    a.carries = {"Fayne"};
    a.capturedBuildCount = 4;
    a.warnings = {"Two members have no captured build."};
    a.supportPlans = std::vector<HydraTeamAssessment::SupportPlan>{
        {"Healing", Coverage::partial, {"Mithrala"}, "Heal through the wrath head."}};
    return a;
}

HydraTeamAssessment roundTrip(const HydraTeamAssessment& a) {
    return decodeHydraTeamAssessment(json::parse(json::write(encode(a))).object());
}

TEST(HydraTeamAssessment, RoundTripsWithEqualHash) {
    const auto a = sampleAssessment();
    EXPECT_EQ(roundTrip(a), a);
    EXPECT_EQ(hashValue(roundTrip(a)), hashValue(a));
}

TEST(HydraTeamAssessment, AbsentAndEmptySupportPlansDiffer) {
    auto absent = sampleAssessment();
    absent.supportPlans.reset();
    auto empty = sampleAssessment();
    empty.supportPlans.emplace();
    EXPECT_EQ(encode(absent).object().find("supportPlans"), nullptr);
    EXPECT_EQ(json::write(*encode(empty).object().find("supportPlans")), "[]");
    EXPECT_NE(absent, empty);
    EXPECT_NE(hashValue(absent), hashValue(empty));
    EXPECT_EQ(roundTrip(absent), absent);
}

TEST(HydraTeamAssessment, PlanKeyOrderDiffersBetweenHeadAndSupportPlans) {
    EXPECT_EQ(json::write(encode(HydraTeamAssessment::HeadPlan{"h", Coverage::strong, "p", {"a"}})),
              R"({"head":"h","coverage":"strong","plan":"p","providers":["a"]})");
    EXPECT_EQ(json::write(encode(HydraTeamAssessment::SupportPlan{"r", Coverage::partial, {"a"}, "p"})),
              R"({"role":"r","coverage":"partial","providers":["a"],"plan":"p"})");
}

TEST(HydraTeamAssessment, RefusesBadDocuments) {
    const char* cases[] = {
        R"({"model":"m","heads":[{"head":"Decay","coverage":"Strong","plan":"p","providers":[]}],"carries":[],"capturedBuildCount":0,"warnings":[]})",
        R"({"model":"m","heads":[],"carries":[],"warnings":[]})",
        R"({"model":"m","heads":[],"carries":[],"capturedBuildCount":1.5,"warnings":[]})",
        R"({"model":"m","heads":[],"carries":[1],"capturedBuildCount":0,"warnings":[]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(decodeHydraTeamAssessment(json::parse(text).object()), json::DecodeError);
    }
    EXPECT_FALSE(decodeHydraTeamAssessment(
                     json::parse(R"({"model":"m","heads":[],"carries":[],"capturedBuildCount":0,"warnings":[],"supportPlans":null})")
                         .object())
                     .supportPlans);
}

}  // namespace hydra_team_assessment_test
}  // namespace raid
