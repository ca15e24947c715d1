// The reader's self-diagnosis without reading the account: is the game found, does its
// metadata parse and hold the account types, and (when asked) may its memory be read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "reader/game_connection.hpp"

namespace json {
class Value;
}

namespace raid::reader {

struct RaidReaderInspection {
    std::string gameVersion;
    std::int64_t metadataVersion = 0;
    std::int64_t typeCount = 0;
    std::int64_t accountTypesFound = 0;  // of four
    std::optional<std::int64_t> readableRegions;
    bool memoryReadVerified = false;
    std::optional<std::string> accessMessage;

    // The game, the metadata and the memory probe in one line for the player.
    std::string summary() const;

    // Only a missing game, an unreadable metadata file or a failed parse fail the inspection;
    // a memory problem becomes accessMessage.
    static RaidReaderInspection inspect(GameConnection& connection, bool probeMemory);

    friend bool operator==(const RaidReaderInspection&, const RaidReaderInspection&) = default;
};

json::Value encode(const RaidReaderInspection& inspection);

}  // namespace raid::reader
