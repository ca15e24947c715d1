// The live reader's frame: the checks before the game is read, the metadata found in the
// game's memory, the class caches kept per game process, and the metadata buffer reuse.
#include "reader/live_reader.hpp"

#include <gtest/gtest.h>

#include "reader/reader_error.hpp"
#include "reader/testing/reader_error_testing.hpp"
#include "reader/testing/reader_fixtures.hpp"

namespace raid::reader {
namespace live_reader_test {

TEST(LiveReader, AFixedPointFormatOtherThan32FractionBitsStopsBeforeTheGameIsOpened) {
    fake::Account account = fake::sampleAccount();
    // 2^16 means 16 fraction bits, which makeContext's format check rejects.
    account.enums.fixedOne = std::uint64_t{1} << 16;
    fake::SampleGame game(account);
    RaidLiveReader reader(fake::readerOptions(game.connection));
    EXPECT_EQ(errorOf([&] { reader.captureAccount(); }), ReaderError::runtime("unsupported fixed-point stat format"));
    // Zero opens proves the format check runs before the game's memory is opened.
    EXPECT_EQ(game.connection->opens, 0);
}

// Covers both parts of the match: the path test (case and backslashes folded, file name required)
// and the rule that exactly one region matches.
TEST(LiveReader, FindsTheMetadataInTheGamesMemoryByItsPathAndFirstBytes) {
    const ReaderError unidentified = ReaderError::runtime(
        "could not identify the installed metadata in the running game; restart RAID after an update");
    fake::SampleGame sample;
    const struct {
        const char* name;
        std::string path;
        bool secondCopy;
        std::optional<ReaderError> error;
    } cases[] = {
        {"a Windows path in capitals", "Z:\\Games\\Raid\\Raid_Data\\il2cpp_data\\Metadata\\GLOBAL-METADATA.DAT", false,
         std::nullopt},
        {"another file", "/games/Raid.app/Contents/Resources/Data/il2cpp_data/Metadata/other.dat", false, unidentified},
        {"the file mapped twice", "/games/raid/global-metadata.dat", true, unidentified},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake::FakeImage image = sample.image;
        // Adds a second segment holding the same metadata bytes at another address, so two regions
        // pass the path and header tests and the count rule refuses them.
        if (c.secondCopy)
            image.segments.push_back({0x3d0000000000, image.metadata.size(), image.metadata, 0, false});
        auto connection = std::make_shared<fake::FakeGameConnection>(image, c.path);
        RaidLiveReader reader(fake::readerOptions(connection));
        if (c.error)
            EXPECT_EQ(errorOf([&] { reader.captureAccount(); }), *c.error);
        else
            EXPECT_EQ(reader.captureAccount().champions.size(), 3u);
    }
}

TEST(LiveReader, ClassesAreSearchedOncePerGameProcess) {
    fake::SampleGame game;
    RaidLiveReader reader(fake::readerOptions(game.connection));
    const std::uint64_t appClass = game.built.game.classAddress(game.built.classId("Client.Model.AppModel"));
    const std::uint64_t resolver = game.built.game.classAddress(
        game.built.classId("SharedModel.Meta.Artifacts.ArtifactStorage.ArtifactStorageResolver"));
    // Counts the memory reads of one capture, so searches show up as extra reads.
    const auto readsOfCapture = [&] {
        game.connection->memory().resetReadCount();
        reader.captureAccount();
        return game.connection->memory().readCount();
    };
    // The first capture pays for both class searches; the later ones reuse the cached addresses,
    // read less, and read the same amount each time.
    const std::uint64_t searching = readsOfCapture();
    EXPECT_EQ(reader.cachedPID(), 4242u);
    EXPECT_EQ(reader.cachedAppClass(), appClass);
    EXPECT_EQ(reader.cachedArtifactResolver(), resolver);
    const std::uint64_t cached = readsOfCapture();
    EXPECT_LT(cached, searching);
    EXPECT_EQ(readsOfCapture(), cached);

    // The game restarted: another process, searched again.
    game.connection->restart(game.image, 5151);
    // A new pid discards both caches, so the count returns to the searching figure.
    EXPECT_EQ(readsOfCapture(), searching);
    EXPECT_EQ(reader.cachedPID(), 5151u);

    // The same process id now holds another build whose classes lie elsewhere: the cached
    // addresses fail their test and are searched again, not reported.
    fake::Account moved = fake::sampleAccount();
    // The heap offset moves the classes, so under the same pid the cached addresses fail
    // cachedOrFound's name check and are replaced by the new ones.
    moved.heapOffset = 4096;
    const fake::BuiltAccount built = fake::buildAccount(moved);
    game.connection->restart(built.game.build(), 5151);
    EXPECT_EQ(reader.captureAccount().champions.size(), 3u);
    EXPECT_EQ(reader.cachedAppClass(), built.game.classAddress(built.classId("Client.Model.AppModel")));
    EXPECT_EQ(reader.cachedArtifactResolver(),
              built.game.classAddress(built.classId("SharedModel.Meta.Artifacts.ArtifactStorage.ArtifactStorageResolver")));
}

TEST(LiveReader, TheNextReadFillsTheLastReadsMetadataBuffer) {
    fake::SampleGame game;
    RaidLiveReader reader(fake::readerOptions(game.connection));
    reader.captureAccount();
    // The first capture has no buffer to offer, so its offered capacity is zero.
    EXPECT_EQ(game.connection->offeredCapacity, 0u);
    reader.captureAccount();
    // The first capture's recycle kept the bytes, so the second offers at least the metadata's
    // size.
    EXPECT_GE(game.connection->offeredCapacity, game.image.metadata.size());
}

TEST(LiveReader, NoRunningGameIsItsOwnError) {
    fake::SampleGame game;
    game.connection->running = false;
    RaidLiveReader reader(fake::readerOptions(game.connection));
    // With no game running, the capture fails with gameNotRunning rather than with the error of
    // some later step.
    EXPECT_EQ(errorOf([&] { reader.captureAccount(); }), ReaderError::gameNotRunning());
}

}  // namespace live_reader_test
}  // namespace raid::reader
