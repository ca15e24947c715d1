// The reader's self-diagnosis against the fake game.
#include "reader/process/reader_examination.hpp"

#include <gtest/gtest.h>

#include "json/json.hpp"
#include "reader/reader_error.hpp"
#include "reader/testing/reader_fixtures.hpp"

namespace raid::reader {
namespace reader_examination_test {

// The fake game whose memory the system refuses to open.
class Refusing final : public GameConnection {
public:
    // Forwards discovery and metadata to the shared fake, so inspection reaches the memory probe
    // and fails only at openMemory.
    explicit Refusing(std::shared_ptr<fake::FakeGameConnection> game) : game_(std::move(game)) {}
    InstalledRaidGame findGame() override { return game_->findGame(); }
    std::vector<std::uint8_t> readMetadata(const InstalledRaidGame& g, std::vector<std::uint8_t> b) override {
        return game_->readMetadata(g, std::move(b));
    }
    std::shared_ptr<const ProcessMemory> openMemory(const InstalledRaidGame&) override {
        throw ReaderError::processAccess(1);
    }

private:
    std::shared_ptr<fake::FakeGameConnection> game_;
};

TEST(ReaderInspection, SaysWhatWasFoundAndWhetherMemoryCanBeRead) {
    fake::SampleGame game;
    // The expected type count comes from the fake's own metadata, so the line follows whatever the
    // fake defines.
    const std::string found = "RAID 9.40.0: metadata v39, " + std::to_string(IL2CPPMetadata(game.image.metadata).types().size()) +
                              " types, 3/4 account types found.";

    const RaidReaderInspection quick = RaidReaderInspection::inspect(*game.connection, false);
    EXPECT_EQ(quick.summary(), found);  // the sample game has no UserHeroData type
    // Without the probe both optional fields stay unset, so neither key is written.
    EXPECT_EQ(json::write(encode(quick)).find("readableRegions"), std::string::npos);
    EXPECT_EQ(json::write(encode(quick)).find("accessMessage"), std::string::npos);

    const RaidReaderInspection probed = RaidReaderInspection::inspect(*game.connection, true);
    EXPECT_TRUE(probed.memoryReadVerified);
    // The count equals all regions, so every region of the fake is readable.
    EXPECT_EQ(probed.readableRegions, static_cast<std::int64_t>(game.connection->memory().regions().size()));
    EXPECT_EQ(probed.summary(),
              found + " External memory read verified. Capture the account to calculate main-form equipped stats.");

    Refusing refusing(game.connection);
    const RaidReaderInspection refused = RaidReaderInspection::inspect(refusing, true);
    // The open failure is caught by the outer handler, which leaves no region count.
    EXPECT_FALSE(refused.readableRegions);
    EXPECT_FALSE(refused.memoryReadVerified);
    EXPECT_EQ(refused.summary(), found + " " + ReaderError::processAccess(1).errorDescription());

    // A game that is not running fails discovery, which inspect() lets through instead of turning
    // into a message.
    game.connection->running = false;
    EXPECT_THROW(RaidReaderInspection::inspect(*game.connection, true), ReaderError);
}

}  // namespace reader_examination_test
}  // namespace raid::reader
