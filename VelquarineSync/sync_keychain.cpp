/*
 * Wraps a KeychainBackend so that each item call runs under one process-wide mutex, then turns the
 * backend's status into a result or a KeychainError whose sentence comes from keychainSentence.
 * read and remove treat itemNotFound as an empty answer, and add treats duplicateItem as false.
 * save tries an update and then an add inside one locked section. isInteractionFailure tells
 * statuses that need the user's approval from real failures by the status number alone.
 */
#include "sync_keychain.hpp"

#include <mutex>

namespace vqsync {

namespace {

// One lock for the whole process and never released: a caller that refuses interaction must
// not share the store with a caller that allows it in the middle of a call.
std::mutex& interactionLock() {
    // Allocated with new and never deleted, so the mutex is never destroyed during static
    // destruction and a call made while the process exits still finds a valid lock.
    static auto* lock = new std::mutex;
    return *lock;
}

}  // namespace

namespace {

// No sentence contains the status number. Statuses without a case, such as internalComponent,
// duplicateItem or -1, all get the default sentence.
const char* keychainSentence(int status) {
    switch (status) {
    case KeychainStatus::interactionNotAllowed:
        return "Your keyring is locked. Unlock it when your desktop asks, then try again.";
    case KeychainStatus::authFailed:
        return "Your keyring could not be unlocked. Try again with your keyring\u2019s password.";
    case KeychainStatus::userCanceled:
        return "Your keyring stayed locked because its password prompt was closed. Try again and enter your keyring\u2019s "
               "password.";
    case KeychainStatus::notAvailable:
        return "No keyring service answered. Start your desktop\u2019s keyring (GNOME Keyring, KWallet, or KeePassXC with "
               "Secret Service integration), then try again.";
    case KeychainStatus::noDefaultKeychain:
        return "Your keyring has no default collection to keep the iPhone connection in, and none was created. Try "
               "again and choose a password for the new keyring when your desktop asks.";
    case KeychainStatus::decode:
        return "Your keyring returned the iPhone connection without its contents. Try again; if this keeps happening, "
               "check the keyring with your desktop\u2019s password manager.";
    default:
        return "Your keyring refused to keep the iPhone connection. Check that your desktop\u2019s keyring is running and "
               "unlocked, then try again.";
    }
}

}  // namespace

KeychainError::KeychainError(int status) : UserFacingError(keychainSentence(status)), status_(status) {}

std::optional<SecretBytes> SyncKeychain::read(const std::string& account, bool allowInteraction) {
    std::optional<SecretBytes> data;
    int status = 0;
    {
        const std::lock_guard guard(interactionLock());
        // The lock is held for the whole backend call, which may block on an unlock prompt when
        // interaction is allowed.
        status = backend_.copyData(account, allowInteraction, data);
    }
    // A missing item is the normal empty answer, not an error.
    if (status == KeychainStatus::itemNotFound) return std::nullopt;
    if (status != KeychainStatus::success) throw KeychainError(status);
    // A success without bytes is reported as decode, so a returned optional always holds data.
    if (!data) throw KeychainError(KeychainStatus::decode);
    return data;
}

bool SyncKeychain::add(ByteView data, const std::string& account, const std::string& label, bool allowInteraction) {
    int status = 0;
    {
        const std::lock_guard guard(interactionLock());
        status = backend_.addItem(account, data, label, allowInteraction);
    }
    // The existing item stays as it was; the caller learns only that nothing was created.
    if (status == KeychainStatus::duplicateItem) return false;
    if (status != KeychainStatus::success) throw KeychainError(status);
    return true;
}

void SyncKeychain::save(ByteView data, const std::string& account, const std::optional<std::string>& label,
                        bool allowInteraction) {
    int status = 0;
    {
        const std::lock_guard guard(interactionLock());
        // Update first and add only when the item is missing, both under one lock, so no other
        // call in this process can create or delete the item between the two steps. If another
        // process adds in that gap, addItem returns duplicateItem, and the line below throws it.
        status = backend_.updateItem(account, data, label, allowInteraction);
        if (status == KeychainStatus::itemNotFound) status = backend_.addItem(account, data, label, allowInteraction);
    }
    if (status != KeychainStatus::success) throw KeychainError(status);
}

void SyncKeychain::remove(const std::string& account, bool allowInteraction) {
    int status = 0;
    {
        const std::lock_guard guard(interactionLock());
        status = backend_.deleteItem(account, allowInteraction);
    }
    // Removing an item that is already gone succeeds, so remove can be repeated.
    if (status != KeychainStatus::success && status != KeychainStatus::itemNotFound) throw KeychainError(status);
}

bool SyncKeychain::isInteractionFailure(const std::exception& error) {
    // Any exception that is not a KeychainError is never an interaction failure, whatever its text
    // says.
    const auto* keychain = dynamic_cast<const KeychainError*>(&error);
    if (keychain == nullptr) return false;
    const int status = keychain->status();
    // notAvailable, noDefaultKeychain, decode and every other status count as real failures.
    return status == KeychainStatus::interactionNotAllowed || status == KeychainStatus::authFailed ||
           status == KeychainStatus::userCanceled;
}

}  // namespace vqsync
