/*
 * Wraps a Linux game connection so that tests can count memory reads. Game lookup and metadata
 * reads pass straight through. Each memory object it opens adds every successful read to reads and
 * then calls afterRead with the new total.
 */
#include "reader/testing/watched_connection.hpp"

namespace raid::reader::fake {

namespace {

class WatchedMemory final : public ProcessMemory {
public:
    WatchedMemory(std::shared_ptr<const ProcessMemory> inner, WatchedConnection& connection)
        : inner_(std::move(inner)), connection_(connection) {}
    std::vector<ProcessMemoryRegion> regions() const override { return inner_->regions(); }
    void confirmSameProcess() const override { inner_->confirmSameProcess(); }

protected:
    // Counted only after the inner read returns, so a read that throws is not counted.
    void readChecked(std::uint64_t address, std::span<std::byte> into) const override {
        inner_->read(address, into);
        counted();
    }
    // Many ranges in one call of the game's memory count as one read.
    void readEachChecked(std::span<const Range> ranges, std::vector<bool>& done) const override {
        done = inner_->readEach(ranges);
        counted();
    }

private:
    void counted() const {
        ++connection_.reads;
        if (connection_.afterRead) connection_.afterRead(connection_.reads);
    }

    std::shared_ptr<const ProcessMemory> inner_;
    // Held by reference, so the WatchedConnection must outlive every memory object it hands out.
    WatchedConnection& connection_;
};

}  // namespace

InstalledRaidGame WatchedConnection::findGame() { return linux_.findGame(); }

std::vector<std::uint8_t> WatchedConnection::readMetadata(const InstalledRaidGame& game,
                                                          std::vector<std::uint8_t> buffer) {
    return linux_.readMetadata(game, std::move(buffer));
}

std::shared_ptr<const ProcessMemory> WatchedConnection::openMemory(const InstalledRaidGame& game) {
    return std::make_shared<WatchedMemory>(linux_.openMemory(game), *this);
}

}  // namespace raid::reader::fake
