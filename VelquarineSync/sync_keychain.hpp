// The only door of the sync subsystem to the system's secret store: small byte values (JSON
// documents) kept as items of one service, one item per account name. Every call goes
// through one process-wide lock and answers the caller's choice of whether the store may ask
// the user (unlock a locked keyring) or must fail with an interaction status instead.
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "bytes.hpp"
#include "common/user_facing_error.hpp"

namespace vqsync {

inline constexpr const char* kSyncKeychainService = "com.brimwellpath.velquarine.local-sync";

// Status numbers of item calls. The application tells a store that needs the user's approval
// from a real failure by these numbers, never by a sentence.
namespace KeychainStatus {
inline constexpr int success = 0;
inline constexpr int userCanceled = -128;
inline constexpr int internalComponent = -2070;     // the store failed in a way of its own
inline constexpr int notAvailable = -25291;         // no secret store answers
inline constexpr int noDefaultKeychain = -25307;    // no default collection, and none was made
inline constexpr int authFailed = -25293;
inline constexpr int duplicateItem = -25299;
inline constexpr int itemNotFound = -25300;
inline constexpr int interactionNotAllowed = -25308;
inline constexpr int decode = -26275;
}  // namespace KeychainStatus

// A failed keychain call; what() says what happened and what the player can do about it,
// status() is the number the program tells failures apart by.
class KeychainError : public raid::UserFacingError {
public:
    explicit KeychainError(int status);
    int status() const { return status_; }

private:
    int status_;
};

// The item calls of one service of a secret store, each answering with a status. They may
// block; the keychain calls them under its lock, one at a time per process.
class KeychainBackend {
public:
    virtual ~KeychainBackend() = default;
    // success with `data` set (or left empty when the store gave no bytes), or a failure.
    virtual int copyData(const std::string& account, bool allowInteraction, std::optional<SecretBytes>& data) = 0;
    // Creates the item only when none with this account exists: duplicateItem otherwise,
    // also against another process adding at the same moment.
    virtual int addItem(const std::string& account, ByteView data, const std::optional<std::string>& label,
                        bool allowInteraction) = 0;
    // Replaces the bytes (and the label when one is given) of an existing item; itemNotFound
    // when there is none.
    virtual int updateItem(const std::string& account, ByteView data, const std::optional<std::string>& label,
                           bool allowInteraction) = 0;
    virtual int deleteItem(const std::string& account, bool allowInteraction) = 0;
};

class SyncKeychain {
public:
    explicit SyncKeychain(KeychainBackend& backend) : backend_(backend) {}

    // The item's bytes, or nothing when there is no such item. Throws KeychainError.
    std::optional<SecretBytes> read(const std::string& account, bool allowInteraction);
    // True when it created the item; false when one with this account exists, which stays
    // unchanged. Throws KeychainError on any other failure.
    bool add(ByteView data, const std::string& account, const std::string& label, bool allowInteraction);
    // Replaces the item's bytes (and its label, when one is given) or creates the item.
    void save(ByteView data, const std::string& account, const std::optional<std::string>& label,
              bool allowInteraction);
    // A missing item is no error.
    void remove(const std::string& account, bool allowInteraction);

    // A failure that asks for the user's approval rather than a real one: interaction not
    // allowed, authentication failed, or the user cancelled.
    static bool isInteractionFailure(const std::exception& error);
    static KeychainError statusError(int status) { return KeychainError(status); }

private:
    KeychainBackend& backend_;
};

}  // namespace vqsync
