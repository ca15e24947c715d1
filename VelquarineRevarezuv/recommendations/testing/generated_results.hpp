// Engine results for the Build section's rule tests: a generated synced roster on the shipped
// catalogue in a real store, and the real engine's run over it for a content and planning
// mode, each made once per test program.
#pragma once

#include "recommendations/recommendation_run.hpp"
#include "testing/recommendation_fixtures.hpp"

namespace vq::testing {

// 120 generated copies, imported once; read it, never change it.
StoreFolder& generatedRoster();

struct GeneratedRun {
    RecommendationRequest request;
    RecommendationRunOutput output;
};
const GeneratedRun& generatedRun(raid::GameContent content,
                                 raid::TeamPlanningMode mode = raid::TeamPlanningMode::readyNow);

}  // namespace vq::testing
