/*
 * Sets up a screen's environment over a roster store file in a QTemporaryDir, with fake services
 * and either the given catalogue or one shared copy of the source tree's. The store opens while
 * the environment is built, and addRow inserts a hand-entered row and saves it.
 */
#include "testing/store_environment.hpp"

#include "shell/stored_roster.hpp"
#include "testing/research_fixtures.hpp"

namespace vq::testing {

namespace {

// One copy of the catalogue per process: screens hold it by shared pointer.
std::shared_ptr<const raid::ChampionDataset> sourceTreeCatalogue() {
    static const auto shipped = std::make_shared<const raid::ChampionDataset>(raid::testing::shippedCatalogue());
    return shipped;
}

}  // namespace

StoreEnvironment::StoreEnvironment(RosterStore::Options options, std::shared_ptr<const raid::ChampionDataset> catalogue)
    : file(std::filesystem::path(folder.path().toStdString()) / std::string(RosterStore::kFileName)) {
    // A null catalogue falls back to the one shared process-wide copy.
    env.championDataset = catalogue ? std::move(catalogue) : sourceTreeCatalogue();
    env.store = std::make_shared<StoredRosterContext>(RosterStore::open(file, options));
    env.services = fakes.services();
}

std::shared_ptr<OwnedChampion> StoreEnvironment::addRow(const std::string& championId) {
    auto row = std::make_shared<OwnedChampion>(
        OwnedChampion::make(championId, 6, std::nullopt, 1754000000, false, {}, 1, BuildReadiness::usable));
    store().insert(row);
    store().save();
    return row;
}

}  // namespace vq::testing
