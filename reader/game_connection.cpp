/*
 * Implements the Linux connection by delegating each step: the running game is found under the
 * configured proc root, the game object reads its own metadata, and memory opens by pid and start
 * time.
 */
#include "reader/game_connection.hpp"

#include "reader/process/linux_process_memory.hpp"

namespace raid::reader {

InstalledRaidGame LinuxGameConnection::findGame() { return InstalledRaidGame::running(procRoot_); }

std::vector<std::uint8_t> LinuxGameConnection::readMetadata(const InstalledRaidGame& game,
                                                            std::vector<std::uint8_t> buffer) {
    return game.readMetadata(std::move(buffer));
}

std::shared_ptr<const ProcessMemory> LinuxGameConnection::openMemory(const InstalledRaidGame& game) {
    return std::make_shared<LinuxProcessMemory>(static_cast<pid_t>(game.pid), game.startTime);
}

}  // namespace raid::reader
