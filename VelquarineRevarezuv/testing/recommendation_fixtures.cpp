/*
 * Builds roster fixtures: the shipped catalogue loaded once from the source tree, a store opened
 * in a temporary folder, rows inserted and saved by hand, seeded generated captures whose champion
 * IDs are redrawn from the catalogue, and teams made of catalogue champions. Every date is a fixed
 * timestamp, so the same arguments always give the same roster.
 */
#include "testing/recommendation_fixtures.hpp"

#include "account/account_snapshot.hpp"
#include "shell/stored_roster.hpp"
#include "store/capture_importer.hpp"
#include "testing/capture_generator.hpp"

namespace vq::testing {

const std::shared_ptr<const raid::ChampionDataset>& shippedCatalogue() {
    // The function-local static is loaded on the first call and handed to every later caller by
    // reference.
    static const std::shared_ptr<const raid::ChampionDataset> catalogue = std::make_shared<const raid::ChampionDataset>(
        raid::ChampionDataset::load(std::filesystem::path(raid::testing::sourceDir()) / "RaidCore/resources/champions.json"));
    return catalogue;
}

// Members initialize in declaration order (folder, context, store), so the folder exists when the
// store opens and `store` binds to the store that `context` already owns.
StoreFolder::StoreFolder()
    : context(std::make_shared<StoredRosterContext>(RosterStore::openInFolder(folder.path()))),
      store(*context->rosterStore()) {}

std::filesystem::path StoreFolder::file() const { return folder / std::string(RosterStore::kFileName); }

std::shared_ptr<OwnedChampion> addOwned(RosterStore& store, const std::string& championID, std::int64_t copies,
                                        BuildReadiness readiness) {
    auto row = std::make_shared<OwnedChampion>(
        OwnedChampion::make(championID, 6, 60, 1754000000, false, {}, copies, readiness));
    // Copy 0 gets its readiness through make; this loop sets indices 1 to copies-1, for example 1
    // and 2 when copies is 3, and does nothing when copies is 1 or less.
    for (std::int64_t i = 1; i < copies; ++i) row->setReadiness(readiness, i);
    store.insert(row);
    store.save();
    return row;
}

raid::AccountSnapshot catalogueCapture(const raid::ChampionDataset& catalogue, std::size_t copies, double at,
                                       std::uint64_t seed) {
    // The generated size grows by 4096 bytes per copy: 10 copies ask for 40960 bytes.
    raid::AccountSnapshot snapshot = raid::testing::generateCapture(
        {.seed = seed, .copyCount = copies, .targetBytes = copies * 4096, .capturedAt = at});
    // A generator seeded from `seed` replaces each copy's champion ID with one from the catalogue
    // and leaves the rest of the copy alone, so a given seed always picks the same champions.
    std::uint64_t state = 0x9e3779b97f4a7c15ull ^ seed;
    for (raid::AccountChampion& copy : snapshot.champions) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The high bits of the state give an index modulo the catalogue's size, so the catalogue
        // must not be empty.
        copy.championID = catalogue.champions[(state >> 33) % catalogue.champions.size()].id;
    }
    return snapshot;
}

void importCatalogueCapture(RosterStore& store, const raid::ChampionDataset& catalogue, std::size_t copies,
                            std::uint64_t seed) {
    const raid::AccountSnapshot capture = catalogueCapture(catalogue, copies, 1754000000, seed);
    // The capture is stamped 100 seconds before the import time; `true` is the sample-data
    // permission the header describes.
    importCapturedRoster(capture, store, catalogue, true, 1754000100);
}

raid::TeamRecommendation teamOf(std::vector<raid::Champion> champions, bool firstLeads) {
    raid::TeamRecommendation team;
    for (std::size_t i = 0; i < champions.size(); ++i)
        team.members.push_back({std::move(champions[i]), raid::TeamRole::flex, firstLeads && i == 0});
    return team;
}

raid::TeamRecommendation teamNamed(std::initializer_list<const char*> names) {
    std::vector<raid::Champion> champions;
    // Names must match exactly. A name with no match adds nothing, and a name that matches several
    // champions adds each one, so the team can be shorter or longer than the list.
    for (const char* name : names)
        for (const raid::Champion& champion : shippedCatalogue()->champions)
            if (champion.name == name) champions.push_back(champion);
    raid::TeamRecommendation team = teamOf(std::move(champions), true);
    // Roles cycle through the first seven TeamRole values by position, so the eighth member gets
    // role 0 again.
    for (std::size_t i = 0; i < team.members.size(); ++i) team.members[i].role = raid::TeamRole(i % 7);
    return team;
}

}  // namespace vq::testing
