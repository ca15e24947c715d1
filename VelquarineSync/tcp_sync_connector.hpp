// The phone's connection to the Mac over TCP: the host is resolved, each of its addresses
// tried in turn, and every wait (connecting, sending, receiving) ends at the exchange's
// deadline or as soon as the exchange is cancelled.
#pragma once

#include "local_sync_client.hpp"

namespace vqsync {

class TcpSyncConnector : public SyncConnector {
public:
    // Fails with SyncError::timeout at the deadline, SyncCancelled when stopped, and
    // std::system_error for a host that does not resolve or a connection that fails.
    std::unique_ptr<SyncLink> connect(const std::string& host, std::uint16_t port,
                                      std::chrono::steady_clock::time_point deadline, std::stop_token stop) override;
};

}  // namespace vqsync
