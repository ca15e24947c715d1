// A screen's environment on a roster.store file of its own (in a temporary folder) and the
// shipped catalogue, with fake desktop services: for screen tests, the gallery and benchmarks
// that need real stored rows.
#pragma once

#include <filesystem>
#include <memory>

#include <QTemporaryDir>

#include "store/roster_store.hpp"
#include "testing/fake_services.hpp"
#include "ui/app_environment.hpp"

namespace vq::testing {

struct StoreEnvironment {
    // An empty store; `options` as the store opens with them (a short busy wait, say). Without
    // a catalogue, the one in RaidCore/resources of the source tree.
    explicit StoreEnvironment(RosterStore::Options options = {},
                              std::shared_ptr<const raid::ChampionDataset> catalogue = nullptr);
    StoreEnvironment(const StoreEnvironment&) = delete;
    StoreEnvironment& operator=(const StoreEnvironment&) = delete;

    RosterStore& store() { return *env.store->rosterStore(); }
    // Inserts and saves a row entered by hand: rank 6, one copy rated usable.
    std::shared_ptr<OwnedChampion> addRow(const std::string& championId);

    QTemporaryDir folder;
    std::filesystem::path file;   // roster.store
    FakeServices fakes;
    AppEnvironment env;
};

}  // namespace vq::testing
