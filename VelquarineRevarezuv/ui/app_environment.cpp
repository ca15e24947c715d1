/*
 * Builds once, on first call, a shared read-only catalogue of schema 1 and version "empty",
 * otherwise default-constructed.
 */
#include "ui/app_environment.hpp"

namespace vq {

const std::shared_ptr<const raid::ChampionDataset>& emptyChampionDataset() {
    // A function-local static, so every caller gets the same pointer by reference.
    static const std::shared_ptr<const raid::ChampionDataset> empty = [] {
        auto dataset = std::make_shared<raid::ChampionDataset>();
        dataset->schemaVersion = 1;
        dataset->datasetVersion = "empty";
        return std::shared_ptr<const raid::ChampionDataset>(std::move(dataset));
    }();
    return empty;
}

}  // namespace vq
