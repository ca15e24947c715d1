// Phone sync as the installed program runs it: the Mac's pairing identity and each identity's
// paired phones as Secret Service items of the sync service, served by the sync subsystem's
// TCP server. Making one touches neither the keyring nor the network.
#pragma once

#include <filesystem>
#include <memory>

#include "core/phone_sync_backend.hpp"
#include "local_sync_server.hpp"

namespace vq {

struct SystemKeyring;

class SystemPhoneSync final : public PhoneSyncBackend {
public:
    // `lockFile`: the keyring's lock file in the application folder, made by the first add.
    explicit SystemPhoneSync(std::filesystem::path lockFile, vqsync::LocalSyncServer::Options serverOptions = {});
    ~SystemPhoneSync() override;

    SyncIdentity loadIdentity(bool allowInteraction) override;
    void replaceIdentity() override;
    std::shared_ptr<SyncPairing> makePairing(const SyncIdentity& identity) override;
    // `pairing` must be one this backend made.
    std::unique_ptr<SyncServerHandle> makeServer(const SyncIdentity& identity,
                                                 std::shared_ptr<vqsync::SnapshotMailbox> mailbox,
                                                 std::shared_ptr<SyncPairing> pairing,
                                                 std::function<void()> onTransfer) override;
    bool isInteractionFailure(const std::exception& error) const override;

private:
    std::shared_ptr<SystemKeyring> keyring_;
    vqsync::LocalSyncServer::Options serverOptions_;
};

}  // namespace vq
