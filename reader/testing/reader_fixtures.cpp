/*
 * Builds the pieces reader tests share: a two-champion catalogue, reader options over a given
 * connection with a fixed clock, and a built sample game with its fake connection.
 */
#include "reader/testing/reader_fixtures.hpp"

#include "testing/catalogue_fixtures.hpp"

namespace raid::reader::fake {

ChampionDataset sampleCatalogue() {
    ChampionDataset catalogue;
    catalogue.datasetVersion = "reader tests";
    catalogue.champions = {raid::testing::champion("kael", "Kael"), raid::testing::champion("athel", "Athel")};
    return catalogue;
}

RaidLiveReaderOptions readerOptions(std::shared_ptr<GameConnection> connection, ChampionDataset catalogue) {
    RaidLiveReaderOptions options;
    options.connection = std::move(connection);
    // Each load returns a copy of the captured catalogue, and the clock always reads kNow.
    options.loadCatalogue = [catalogue = std::move(catalogue)] { return catalogue; };
    options.now = [] { return kNow; };
    return options;
}

// Members are initialised in declaration order (built, image, connection), and each depends on the
// one before.
SampleGame::SampleGame(const Account& account)
    : built(buildAccount(account)), image(built.game.build()), connection(std::make_shared<FakeGameConnection>(image)) {}

// extend runs on the account before the game is built, so its additions reach the image and thus
// the connection.
SampleGame::SampleGame(const Account& account, const std::function<void(BuiltAccount&)>& extend)
    : built(buildAccount(account)) {
    extend(built);
    image = built.game.build();
    connection = std::make_shared<FakeGameConnection>(image);
}

}  // namespace raid::reader::fake
