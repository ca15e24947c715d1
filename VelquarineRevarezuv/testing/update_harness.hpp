// The update check for screen tests and the gallery: the real model with a loader that keeps
// each request until the test answers it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/mac_update_model.hpp"

namespace vq::testing {

class HeldUpdateLoader {
public:
    MacUpdateModel::Loader loader();
    int pending() const { return int(pending_.size()); }
    // Answers the oldest request.
    void answer(MacUpdateModel::LoaderResult result);

private:
    std::vector<std::function<void(MacUpdateModel::LoaderResult)>> pending_;
};

struct UpdateHarness {
    // The check compares releases against this installed version and build.
    explicit UpdateHarness(std::string installedVersion = "1.0.0", std::string installedBuild = "100");

    HeldUpdateLoader updates;
    MacUpdateModel model;
};

}  // namespace vq::testing
