// Rosters for the Build section's tests, gallery and benchmarks: a roster store in a private
// folder, rows added by hand or imported from a generated capture on the shipped catalogue,
// and teams made from roster copies.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/champion_dataset.hpp"
#include "recommendation/recommendation_result.hpp"
#include "store/build_readiness.hpp"
#include "store/roster_store.hpp"
#include "testing/testing.hpp"
#include "ui/roster_store.hpp"

namespace vq::testing {

// The catalogue the program ships, loaded once.
const std::shared_ptr<const raid::ChampionDataset>& shippedCatalogue();

// A roster store file in a folder of its own, removed with it; also the environment's store.
struct StoreFolder {
    raid::testing::TemporaryDirectory folder{"vq-build"};
    std::shared_ptr<RosterStoreContext> context;
    RosterStore& store;

    StoreFolder();
    std::filesystem::path file() const;
};

// A saved row for the champion: `copies` copies, each rated `readiness`.
std::shared_ptr<OwnedChampion> addOwned(RosterStore& store, const std::string& championID, std::int64_t copies = 1,
                                        BuildReadiness readiness = BuildReadiness::usable);

// A capture of `copies` generated copies on champions drawn from the catalogue (some drawn
// more than once), dated `at`; the same arguments give the same capture.
raid::AccountSnapshot catalogueCapture(const raid::ChampionDataset& catalogue, std::size_t copies, double at,
                                       std::uint64_t seed = 7);
// Imports such a capture into the store (as sample data allowed).
void importCatalogueCapture(RosterStore& store, const raid::ChampionDataset& catalogue, std::size_t copies,
                            std::uint64_t seed = 7);

// A team of these champions (their roles left flex); the first leads when asked.
raid::TeamRecommendation teamOf(std::vector<raid::Champion> champions, bool firstLeads = false);
// The shipped catalogue's champions of these names, in this order, as a team led by the first,
// their roles taken in turn from the roles' order.
raid::TeamRecommendation teamNamed(std::initializer_list<const char*> names);

}  // namespace vq::testing
