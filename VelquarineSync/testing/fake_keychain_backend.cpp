/*
 * Keeps keychain items in memory, keyed by account, each holding secret bytes and a label, all
 * behind one mutex. put, item, erase and itemCount work on the map directly, without the gate or
 * the write counter. copyData, addItem, updateItem and deleteItem first pass through gate, which
 * replays a queued failure, a locked state or an unlock answer, and they return keychain status
 * codes. Successful adds, updates and deletes are counted in writes. beforeAdd runs before addItem
 * takes the lock, so it may call the other methods.
 */
#include "testing/fake_keychain_backend.hpp"

namespace vqsync::testing {

// Seeds or replaces an item directly: no gate runs and writes is not counted.
void FakeKeychainBackend::put(const std::string& account, ByteView data, const std::string& label) {
    const std::lock_guard guard(mutex_);
    items_[account] = {copyBytes<SecretBytes>(data), label};
}

std::optional<FakeKeychainBackend::Item> FakeKeychainBackend::item(const std::string& account) const {
    const std::lock_guard guard(mutex_);
    const auto found = items_.find(account);
    if (found == items_.end()) return std::nullopt;
    return found->second;
}

void FakeKeychainBackend::erase(const std::string& account) {
    const std::lock_guard guard(mutex_);
    items_.erase(account);
}

std::size_t FakeKeychainBackend::itemCount() const {
    const std::lock_guard guard(mutex_);
    return items_.size();
}

int FakeKeychainBackend::writes() const {
    const std::lock_guard guard(mutex_);
    return writes_;
}

// Runs with mutex_ held. A queued failNext status is returned once and cleared, ahead of
// everything else. When locked, a call that may not interact is refused; one that may gets
// unlockAnswer, and success also unlocks later calls. Callers stop on any nonzero result, which
// relies on KeychainStatus::success being zero.
int FakeKeychainBackend::gate(bool allowInteraction) {
    if (failNext) {
        const int status = *failNext;
        failNext.reset();
        return status;
    }
    if (!locked) return KeychainStatus::success;
    if (!allowInteraction) return KeychainStatus::interactionNotAllowed;
    if (unlockAnswer == KeychainStatus::success) locked = false;
    return unlockAnswer;
}

int FakeKeychainBackend::copyData(const std::string& account, bool allowInteraction, std::optional<SecretBytes>& data) {
    const std::lock_guard guard(mutex_);
    if (const int status = gate(allowInteraction)) return status;
    const auto found = items_.find(account);
    if (found == items_.end()) return KeychainStatus::itemNotFound;
    data = found->second.data;
    return KeychainStatus::success;
}

int FakeKeychainBackend::addItem(const std::string& account, ByteView data, const std::optional<std::string>& label,
                                 bool allowInteraction) {
    // Runs before the lock is taken, so the hook can call back into this backend, for example
    // adding the same account so this add meets duplicateItem.
    if (beforeAdd) beforeAdd(*this);
    const std::lock_guard guard(mutex_);
    if (const int status = gate(allowInteraction)) return status;
    // An existing item is never overwritten here; replacing one goes through updateItem.
    if (items_.contains(account)) return KeychainStatus::duplicateItem;
    // A missing label is stored as empty text.
    items_[account] = {copyBytes<SecretBytes>(data), label.value_or("")};
    ++writes_;
    return KeychainStatus::success;
}

int FakeKeychainBackend::updateItem(const std::string& account, ByteView data, const std::optional<std::string>& label,
                                    bool allowInteraction) {
    const std::lock_guard guard(mutex_);
    if (const int status = gate(allowInteraction)) return status;
    const auto found = items_.find(account);
    if (found == items_.end()) return KeychainStatus::itemNotFound;
    found->second.data = copyBytes<SecretBytes>(data);
    // Without a new label the old one is kept, and only the data is replaced.
    if (label) found->second.label = *label;
    ++writes_;
    return KeychainStatus::success;
}

int FakeKeychainBackend::deleteItem(const std::string& account, bool allowInteraction) {
    const std::lock_guard guard(mutex_);
    if (const int status = gate(allowInteraction)) return status;
    if (items_.erase(account) == 0) return KeychainStatus::itemNotFound;
    ++writes_;
    return KeychainStatus::success;
}

}  // namespace vqsync::testing
