/*
 * Builds the real update model on a held loader, which queues each request's completion until the
 * test calls answer; answers go to the oldest request first.
 */
#include "testing/update_harness.hpp"

namespace vq::testing {

MacUpdateModel::Loader HeldUpdateLoader::loader() {
    return [this](std::function<void(MacUpdateModel::LoaderResult)> done) { pending_.push_back(std::move(done)); };
}

void HeldUpdateLoader::answer(MacUpdateModel::LoaderResult result) {
    auto done = std::move(pending_.front());
    pending_.erase(pending_.begin());
    done(std::move(result));
}

UpdateHarness::UpdateHarness(std::string installedVersion, std::string installedBuild)
    : model({updates.loader(), {}, std::move(installedVersion), std::move(installedBuild)}) {}

}  // namespace vq::testing
