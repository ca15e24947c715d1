// Whether the sync listener takes one more connection: at most 16 open sessions, at most 4
// of them from one peer address, only local network peers, and at most 120 counted
// connections per host in a fixed 60-second window that starts at the host's first counted
// connection, over at most 1024 hosts.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>

#include "bytes.hpp"
#include "local_network_peer.hpp"

namespace vqsync {

inline constexpr std::size_t kMaxSyncSessions = 16;
// One machine holding idle connections must not keep the phone out.
inline constexpr std::size_t kMaxSessionsPerPeer = 4;
inline constexpr double kAttemptWindow = 60;   // seconds
inline constexpr std::size_t kAttemptsPerWindow = 120;
inline constexpr std::size_t kMaxAttemptHosts = 1024;

class AcceptPolicy {
public:
    explicit AcceptPolicy(std::function<InterfaceList()> listInterfaces = systemInterfaces)
        : listInterfaces_(std::move(listInterfaces)) {}

    // `address` is the peer's 4 or 16 raw bytes, `openFromPeer` the sessions that address
    // holds now, `now` seconds on any steady count. True: the connection is taken and
    // counted. Refused connections are never counted.
    bool admit(ByteView address, std::size_t openSessions, std::size_t openFromPeer, double now);

    std::size_t hostCount() const { return attempts_.size(); }

private:
    struct Window {
        double start = 0;
        std::size_t count = 0;
    };

    std::function<InterfaceList()> listInterfaces_;
    std::unordered_map<std::string, Window> attempts_;   // by the host's text
};

}  // namespace vqsync
