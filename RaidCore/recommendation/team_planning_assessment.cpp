#include "recommendation/team_planning_assessment.hpp"

#include <cmath>

#include "common/hasher.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace raid {

namespace {

// A difference counts only above this margin, so near-equal teams get no note.
constexpr double kNoteMargin = 0.02;

double goalFactor(const TeamPlanningAssessment& a) {
    switch (a.goal) {
        case SelectionGoal::balanced: return a.contextFit;
        case SelectionGoal::reliability: return (0.85 * a.survivalFit + 0.45) * a.contextFit;
        case SelectionGoal::damage: return (0.7 * a.damageFit + 0.6) * a.contextFit;
        case SelectionGoal::fastClear: return ((0.65 * a.damageFit + 0.55) + 0.15 * a.survivalFit) * a.contextFit;
        case SelectionGoal::lowInvestment:
            return (0.45 * a.buildFit + 0.7) / (0.5 * static_cast<double>(a.unbuiltCount) + 1) * a.contextFit;
    }
    return a.contextFit;
}

}  // namespace

double TeamPlanningAssessment::weightedScore(double score) const {
    double factor = goalFactor(*this);
    if (std::isnan(factor) || factor <= 0.01) factor = 0.01;
    return score >= 0 ? score * factor : score / factor;
}

std::vector<std::string> TeamPlanningAssessment::comparisonNotes(const TeamPlanningAssessment* top) const {
    std::vector<std::string> notes = tradeoffs;
    if (!top) return notes;
    if (survivalFit - top->survivalFit > kNoteMargin) notes.push_back("More survival coverage than the top pick.");
    if (top->survivalFit - survivalFit > kNoteMargin)
        notes.push_back("Less survival coverage than the top pick; check the opening and recovery.");
    if (damageFit - top->damageFit > kNoteMargin) notes.push_back("More offensive capacity in the comparison model.");
    if (top->damageFit - damageFit > kNoteMargin) notes.push_back("Trades offensive capacity for other team roles.");
    if (unbuiltCount != top->unbuiltCount)
        notes.push_back(std::to_string(unbuiltCount) + " members need building, versus " +
                        std::to_string(top->unbuiltCount) + " in the top pick.");
    if (strategy != top->strategy) notes.push_back("Uses a different strategy: " + strategy + ".");
    return notes;
}

std::size_t hashValue(const TeamPlanningAssessment& a) {
    Hasher h;
    h.addString(rawValue(a.goal))
        .addString(a.strategy)
        .addDouble(a.survivalFit)
        .addDouble(a.damageFit)
        .addDouble(a.buildFit)
        .addInt(a.unbuiltCount)
        .addDouble(a.contextFit);
    for (const auto* list : {&a.warnings, &a.tradeoffs}) {
        h.addInt(static_cast<std::int64_t>(list->size()));
        for (const auto& text : *list) h.addString(text);
    }
    return h.value();
}

TeamPlanningAssessment decodeTeamPlanningAssessment(const json::Object& object) {
    TeamPlanningAssessment a;
    a.goal = decodeRaw(kSelectionGoalRaw, json::requiredString(object, "goal"), "goal");
    a.strategy = json::requiredString(object, "strategy");
    a.survivalFit = json::requiredDouble(object, "survivalFit");
    a.damageFit = json::requiredDouble(object, "damageFit");
    a.buildFit = json::requiredDouble(object, "buildFit");
    a.unbuiltCount = json::requiredInt64(object, "unbuiltCount");
    a.contextFit = json::requiredDouble(object, "contextFit");
    a.warnings = json::decodeStrings(object, "warnings");
    a.tradeoffs = json::decodeStrings(object, "tradeoffs");
    return a;
}

json::Value encode(const TeamPlanningAssessment& a) {
    json::Object o;
    o.add("goal", rawValue(a.goal));
    o.add("strategy", a.strategy);
    o.add("survivalFit", a.survivalFit);
    o.add("damageFit", a.damageFit);
    o.add("buildFit", a.buildFit);
    o.add("unbuiltCount", a.unbuiltCount);
    o.add("contextFit", a.contextFit);
    o.add("warnings", json::encodeStrings(a.warnings));
    o.add("tradeoffs", json::encodeStrings(a.tradeoffs));
    return o;
}

}  // namespace raid
