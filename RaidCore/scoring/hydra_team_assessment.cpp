#include "scoring/hydra_team_assessment.hpp"

#include "common/hasher.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace raid {

namespace {

using Coverage = HydraTeamAssessment::HeadPlan::Coverage;

Coverage decodeCoverage(const json::Object& object) {
    return decodeRaw(kHydraCoverageRaw, json::requiredString(object, "coverage"), "coverage");
}

void addStrings(Hasher& h, const std::vector<std::string>& texts) {
    h.addInt(static_cast<std::int64_t>(texts.size()));
    for (const auto& t : texts) h.addString(t);
}

}  // namespace

std::size_t hashValue(const HydraTeamAssessment::HeadPlan& plan) {
    Hasher h;
    h.addString(plan.head).addString(rawValue(plan.coverage)).addString(plan.plan);
    addStrings(h, plan.providers);
    return h.value();
}

std::size_t hashValue(const HydraTeamAssessment::SupportPlan& plan) {
    Hasher h;
    h.addString(plan.role).addString(rawValue(plan.coverage));
    addStrings(h, plan.providers);
    h.addString(plan.plan);
    return h.value();
}

std::size_t hashValue(const HydraTeamAssessment& a) {
    Hasher h;
    h.addString(a.model).addInt(static_cast<std::int64_t>(a.heads.size()));
    for (const auto& head : a.heads) h.addHash(hashValue(head));
    addStrings(h, a.carries);
    h.addInt(a.capturedBuildCount);
    addStrings(h, a.warnings);
    h.addOptional(a.supportPlans, [](Hasher& hh, const auto& plans) {
        hh.addInt(static_cast<std::int64_t>(plans.size()));
        for (const auto& p : plans) hh.addHash(hashValue(p));
    });
    return h.value();
}

HydraTeamAssessment::HeadPlan decodeHydraHeadPlan(const json::Object& object) {
    return {json::requiredString(object, "head"), decodeCoverage(object), json::requiredString(object, "plan"),
            json::decodeStrings(object, "providers")};
}

HydraTeamAssessment::SupportPlan decodeHydraSupportPlan(const json::Object& object) {
    return {json::requiredString(object, "role"), decodeCoverage(object), json::decodeStrings(object, "providers"),
            json::requiredString(object, "plan")};
}

HydraTeamAssessment decodeHydraTeamAssessment(const json::Object& object) {
    HydraTeamAssessment a;
    a.model = json::requiredString(object, "model");
    a.heads = json::decodeObjects(object, "heads", decodeHydraHeadPlan);
    a.carries = json::decodeStrings(object, "carries");
    a.capturedBuildCount = json::requiredInt64(object, "capturedBuildCount");
    a.warnings = json::decodeStrings(object, "warnings");
    if (const auto* plans = json::optionalArray(object, "supportPlans"))
        a.supportPlans = json::decodeObjects(*plans, "supportPlans", decodeHydraSupportPlan);
    return a;
}

json::Value encode(const HydraTeamAssessment::HeadPlan& plan) {
    json::Object o;
    o.add("head", plan.head);
    o.add("coverage", rawValue(plan.coverage));
    o.add("plan", plan.plan);
    o.add("providers", json::encodeStrings(plan.providers));
    return o;
}

json::Value encode(const HydraTeamAssessment::SupportPlan& plan) {
    json::Object o;
    o.add("role", plan.role);
    o.add("coverage", rawValue(plan.coverage));
    o.add("providers", json::encodeStrings(plan.providers));
    o.add("plan", plan.plan);
    return o;
}

json::Value encode(const HydraTeamAssessment& a) {
    json::Object o;
    o.add("model", a.model);
    o.add("heads", json::encodeEach(a.heads));
    o.add("carries", json::encodeStrings(a.carries));
    o.add("capturedBuildCount", a.capturedBuildCount);
    o.add("warnings", json::encodeStrings(a.warnings));
    if (a.supportPlans) o.add("supportPlans", json::encodeEach(*a.supportPlans));
    return o;
}

}  // namespace raid
