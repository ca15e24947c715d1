// One captured game account, the capture format of the whole system. Including this header
// brings every capture record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "account/account_bonus_upgrade.hpp"
#include "account/account_champion.hpp"
#include "account/account_snapshot_error.hpp"
#include "account/synced_copy.hpp"

namespace raid {

// The most champion copies a capture may hold; validate refuses more.
inline constexpr std::size_t kMaxCopies = 10000;

struct AccountSnapshot {
    std::int64_t schemaVersion = 1;
    std::string accountID;   // "raid:" and 64 hexadecimal digits in captures read from the game
    std::string accountName;
    std::string revision;    // a fresh UUID per capture
    double capturedAt = 0;   // seconds since 1970
    std::string source;      // program and game versions that produced it
    bool isSample = false;
    bool isComplete = false;
    std::vector<AccountChampion> champions;   // in the order the reader found them
    std::optional<std::vector<AccountBonusUpgrade>> bonusUpgrades;

    // The one rule set for a capture, judged as of `now` (seconds since 1970). Fails with the
    // first broken rule's sentence as AccountSnapshotError; later rules are not looked at.
    void validate(double now) const;

    friend bool operator==(const AccountSnapshot&, const AccountSnapshot&) = default;
};

// Reads the form only (presence, types, raw values); validate judges the content.
AccountSnapshot decodeAccountSnapshot(json::ObjectView object);   // throws json::DecodeError
json::Value encode(const AccountSnapshot& snapshot);
void encode(json::Writer& out, const AccountSnapshot& snapshot);

}  // namespace raid
