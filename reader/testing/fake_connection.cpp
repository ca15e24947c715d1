/*
 * FakeGameConnection answers the reader's connection calls from a FakeImage. findGame reports
 * fixed install paths with the configured pid and version, readMetadata hands back the image's
 * metadata bytes, and openMemory returns the one shared FakeRemoteMemory, which restart replaces.
 */
#include "reader/testing/fake_connection.hpp"

#include "reader/reader_error.hpp"

namespace raid::reader::fake {

FakeGameConnection::FakeGameConnection(const FakeImage& image, std::uint32_t pid, std::string version)
    : pid_(pid), version_(std::move(version)), metadata_(image.metadata), memory_(std::make_shared<FakeRemoteMemory>(image)) {}

FakeGameConnection::FakeGameConnection(const FakeImage& image, std::string metadataPath)
    : pid_(4242), version_("9.40.0"), metadata_(image.metadata), metadataPath_(std::move(metadataPath)),
      memory_(std::make_shared<FakeRemoteMemory>(image, metadataPath_)) {}

InstalledRaidGame FakeGameConnection::findGame() {
    // Tests clear `running` to make every lookup fail the way an absent game does.
    if (!running) throw ReaderError::gameNotRunning();
    InstalledRaidGame game;
    game.pid = pid_;
    game.version = version_;
    game.metadataURL = "/games/Raid.app/Contents/Resources/Data/il2cpp_data/Metadata/global-metadata.dat";
    game.executableURL = "/games/Raid.app/Contents/MacOS/Raid";
    return game;
}

std::vector<std::uint8_t> FakeGameConnection::readMetadata(const InstalledRaidGame&, std::vector<std::uint8_t> buffer) {
    // The capacity is recorded before assign, which keeps the offered storage when it is already
    // large enough.
    offeredCapacity = buffer.capacity();
    buffer.assign(metadata_.begin(), metadata_.end());
    return buffer;
}

std::shared_ptr<const ProcessMemory> FakeGameConnection::openMemory(const InstalledRaidGame&) {
    // Every opening returns the same shared memory, so a change the test makes shows up for all
    // earlier openers too.
    ++opens;
    return memory_;
}

void FakeGameConnection::restart(const FakeImage& image, std::uint32_t pid) {
    pid_ = pid;
    metadata_ = image.metadata;
    // Only pid, metadata and memory change; the version and the metadata path stay as constructed.
    memory_ = std::make_shared<FakeRemoteMemory>(image, metadataPath_);
}

}  // namespace raid::reader::fake
