#include "reader/testing/watched_connection.hpp"

namespace raid::reader::fake {

namespace {

class WatchedMemory final : public ProcessMemory {
public:
    WatchedMemory(std::shared_ptr<const ProcessMemory> inner, WatchedConnection& connection)
        : inner_(std::move(inner)), connection_(connection) {}
    std::vector<ProcessMemoryRegion> regions() const override { return inner_->regions(); }

protected:
    void readChecked(std::uint64_t address, std::span<std::byte> into) const override {
        inner_->read(address, into);
        ++connection_.reads;
        if (connection_.afterRead) connection_.afterRead(connection_.reads);
    }

private:
    std::shared_ptr<const ProcessMemory> inner_;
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
