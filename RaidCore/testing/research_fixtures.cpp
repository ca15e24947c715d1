#include "testing/research_fixtures.hpp"

#include <array>
#include <string_view>

#include "testing/capture_generator.hpp"
#include "testing/testing.hpp"

namespace raid::testing {

const ChampionDataset& shippedCatalogue() {
    static const ChampionDataset catalogue = ChampionDataset::load(sourceDir() + "/RaidCore/resources/champions.json");
    return catalogue;
}

AccountSnapshot researchCapture(std::size_t copyCount, std::uint64_t seed) {
    static constexpr std::array<std::string_view, 6> kReviewed{"vault_keeper_wixwell", "lady_mikage", "acrizia",
                                                                "mad_hatter", "geomancer", "gnut"};
    const ChampionDataset& catalogue = shippedCatalogue();
    // About 4 KB a copy keeps gear, stat inputs and complete stats on most copies.
    AccountSnapshot snapshot = generateCapture({.seed = seed, .copyCount = copyCount, .targetBytes = copyCount * 4096});
    snapshot.isSample = false;   // the generator marks its captures as samples; research files refuse those
    std::uint64_t state = seed * 0x9e3779b97f4a7c15ull + 1;
    for (std::size_t i = 0; i < snapshot.champions.size(); ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        snapshot.champions[i].championID =
            i < kReviewed.size() ? std::string(kReviewed[i])
                                 : catalogue.champions[(state >> 33) % catalogue.champions.size()].id;
    }
    return snapshot;
}

}  // namespace raid::testing
