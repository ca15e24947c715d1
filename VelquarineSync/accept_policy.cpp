/*
 * Applies the listener's admission checks in order: open-session limits, then the local-network
 * test, then the per-host window. Every refusal returns before anything is counted.
 */
#include "accept_policy.hpp"

namespace vqsync {

bool AcceptPolicy::admit(ByteView address, std::size_t openSessions, std::size_t openFromPeer, double now) {
    if (openSessions >= kMaxSyncSessions || openFromPeer >= kMaxSessionsPerPeer) return false;
    if (!isLocalNetworkPeer(address, listInterfaces_)) return false;

    // Expired windows are dropped first. This frees table room and lets a returning host start a
    // fresh window below.
    std::erase_if(attempts_, [&](const auto& entry) { return now - entry.second.start >= kAttemptWindow; });

    // Mapped IPv4 peers are keyed by their IPv4 text, as the peer test sees them.
    const std::string key = addressText(unmappedAddress(address));
    const auto found = attempts_.find(key);
    if (found != attempts_.end() && found->second.count >= kAttemptsPerWindow) return false;
    if (found == attempts_.end() && attempts_.size() >= kMaxAttemptHosts) return false;
    Window& window = found != attempts_.end() ? found->second : attempts_[key];
    if (window.count == 0) window.start = now;
    ++window.count;
    return true;
}

}  // namespace vqsync
