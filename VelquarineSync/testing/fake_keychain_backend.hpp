// An in-memory secret store for unit tests: items by account, a lock the user may or may not
// lift, one-shot failures and a hook that lets "another process" act just before an add.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "sync_keychain.hpp"

namespace vqsync::testing {

class FakeKeychainBackend : public KeychainBackend {
public:
    struct Item {
        SecretBytes data;
        std::string label;
    };

    // Locked: a call that may not ask the user fails with interactionNotAllowed; one that may
    // gets `unlockAnswer` (success: the user unlocked it).
    bool locked = false;
    int unlockAnswer = KeychainStatus::userCanceled;
    // Status of the next call, whatever it is.
    std::optional<int> failNext;
    // Runs at the start of every add, before the store looks for the account.
    std::function<void(FakeKeychainBackend&)> beforeAdd;

    void put(const std::string& account, ByteView data, const std::string& label = "");
    std::optional<Item> item(const std::string& account) const;
    void erase(const std::string& account);
    std::size_t itemCount() const;
    int writes() const;   // successful adds, updates and deletes

    int copyData(const std::string& account, bool allowInteraction, std::optional<SecretBytes>& data) override;
    int addItem(const std::string& account, ByteView data, const std::optional<std::string>& label,
                bool allowInteraction) override;
    int updateItem(const std::string& account, ByteView data, const std::optional<std::string>& label,
                   bool allowInteraction) override;
    int deleteItem(const std::string& account, bool allowInteraction) override;

private:
    int gate(bool allowInteraction);   // under mutex_

    mutable std::mutex mutex_;
    std::map<std::string, Item> items_;
    int writes_ = 0;
};

}  // namespace vqsync::testing
