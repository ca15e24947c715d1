// The sync keyring items as Secret Service items (libsecret), under a schema named after the
// sync service with the string attributes "service" and "account". The store asks the user
// only when the caller allows it: a locked item or collection is otherwise reported with the
// interaction status. A keyring with no default collection gets one on the first add, the
// service asking the player for its password as it does for other programs. Secret Service
// has no exclusive add, so an add looks for the account and creates the item under a lock
// file that every process of the program shares.
#pragma once

#include <filesystem>
#include <string>

#include "sync_keychain.hpp"

namespace vqsync {

// The lock file's name in the application folder, shared by every process of the program.
inline constexpr const char* kKeyringLockFileName = "sync-keyring.lock";

class SecretServiceKeychain : public KeychainBackend {
public:
    // `lockFile` is created (0600) when missing; it lives in the application folder.
    explicit SecretServiceKeychain(std::filesystem::path lockFile, std::string service = kSyncKeychainService);

    int copyData(const std::string& account, bool allowInteraction, std::optional<SecretBytes>& data) override;
    int addItem(const std::string& account, ByteView data, const std::optional<std::string>& label,
                bool allowInteraction) override;
    int updateItem(const std::string& account, ByteView data, const std::optional<std::string>& label,
                   bool allowInteraction) override;
    int deleteItem(const std::string& account, bool allowInteraction) override;

private:
    std::filesystem::path lockFile_;
    std::string service_;
};

}  // namespace vqsync
