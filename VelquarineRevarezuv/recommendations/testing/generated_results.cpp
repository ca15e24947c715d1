#include "recommendations/testing/generated_results.hpp"

#include <cstdlib>
#include <filesystem>
#include <map>

namespace vq::testing {

StoreFolder& generatedRoster() {
    static StoreFolder* folder = [] {
        auto* made = new StoreFolder;   // lives as long as the program: its rows are shared
        importCatalogueCapture(made->store, *shippedCatalogue(), 120);
        // The store is never closed, so its folder would outlive every test program that used
        // it; the files go when the program exits (the open store needs them no longer).
        static const std::filesystem::path kept = made->folder.path();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(kept, ignored);
        });
        return made;
    }();
    return *folder;
}

const GeneratedRun& generatedRun(raid::GameContent content, raid::TeamPlanningMode mode) {
    static std::map<std::pair<raid::GameContent, raid::TeamPlanningMode>, GeneratedRun> runs;
    const auto key = std::make_pair(content, mode);
    if (const auto found = runs.find(key); found != runs.end()) return found->second;
    RosterStore& store = generatedRoster().store;
    static const CatalogueIndex catalogue(*shippedCatalogue());
    RecommendationSettings settings;
    settings.planningMode = mode;
    GeneratedRun run;
    run.request = makeRecommendationRequest(content, store.fetch<OwnedChampion>(), catalogue, store.fetch<TeamFeedback>(),
                                            settings, raid::EncounterContext{});
    run.output = runRecommendation(run.request, catalogue, std::nullopt, {});
    return runs.emplace(key, std::move(run)).first->second;
}

}  // namespace vq::testing
