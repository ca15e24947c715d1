// What the live reader's tests share: the catalogue of the sample account, a reader over a
// fake game connection with a fixed clock, and the sample account's stat modifiers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "catalogue/champion_dataset.hpp"
#include "reader/live_reader.hpp"
#include "reader/testing/fake_account.hpp"
#include "reader/testing/fake_connection.hpp"

namespace raid::reader::fake {

// The clock the fixtures' captures are dated by.
inline constexpr double kNow = 1754000000;

// "Kael" and "Athel", the sample account's champions.
ChampionDataset sampleCatalogue();

// A reader of the game behind `connection`, with the given catalogue and the fixed clock.
RaidLiveReaderOptions readerOptions(std::shared_ptr<GameConnection> connection, ChampionDataset catalogue = sampleCatalogue());

// The sample account's game, built, with its connection.
struct SampleGame {
    explicit SampleGame(const Account& account = sampleAccount());
    // With more classes and objects added to the game before it is built.
    SampleGame(const Account& account, const std::function<void(BuiltAccount&)>& extend);

    BuiltAccount built;
    FakeImage image;
    std::shared_ptr<FakeGameConnection> connection;
};

}  // namespace raid::reader::fake
