// A recommendation runner for tests that holds every run at its start until the test lets it
// go, as a long run on a real machine does, so that what the screen shows meanwhile can be seen.
#pragma once

#include <atomic>
#include <optional>
#include <set>
#include <string>

#include <QSemaphore>
#include <QThread>

#include "recommendations/recommendation_run.hpp"
#include "recommendations/recommendation_screen_state.hpp"

namespace vq::testing {

struct HeldRuns {
    QSemaphore permits;
    std::atomic<int> waiting{0};
    RecommendationRunner runner() {
        return [this](const RecommendationRequest& request, const CatalogueIndex& catalogue,
                      std::optional<raid::Affinity> affinity, const std::set<std::string>& opponents) {
            ++waiting;
            permits.acquire();
            --waiting;
            return runRecommendation(request, catalogue, affinity, opponents);
        };
    }
    ~HeldRuns() {
        // No worker may stay blocked once the test has ended.
        permits.release(100);
        while (waiting > 0) QThread::msleep(1);
    }
};

}  // namespace vq::testing
