/*
 * Reports the first stored field that fails its check: the four text fields in turn against
 * kMaxIdentityBytes, then capturedAt and receivedAt, returning that message, or nullopt when all
 * pass.
 */
#include "store/mac_sync_state.hpp"

#include "store/stored_limits.hpp"

namespace vq {

std::optional<std::string> MacSyncState::storedDamage() const {
    for (const auto& [text, column] : {std::pair<const std::string*, const char*>{&id, "id"},
                                       {&accountID, "accountID"},
                                       {&accountName, "accountName"},
                                       {&revision, "revision"}})
        if (auto damage = textDamage(*text, kMaxIdentityBytes, column)) return damage;
    if (auto damage = dateDamage(capturedAt, "capturedAt")) return damage;
    return dateDamage(receivedAt, "receivedAt");
}

}  // namespace vq
