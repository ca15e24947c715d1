/*
 * Stores secrets per account in the desktop's Secret Service through libsecret. Each public call
 * opens its own connection with a session and searches for items whose service and account
 * attributes match. It unlocks them when they are locked and prompting is allowed, then reads,
 * creates, replaces or deletes. Results are KeychainStatus integers, zero meaning success, and
 * statusOf maps GLib and libsecret errors onto them. Helpers therefore return status instead of
 * throwing, and callers stop at the first non-zero one.
 */
#include "secret_service_keychain.hpp"

#include <fcntl.h>
#include <libsecret/secret.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>
#include <mutex>

namespace vqsync {

namespace {

const SecretSchema* schema() {
    // The schema names the two string attributes used both to search and to create items; the
    // nullptr entry ends the attribute list.
    static const SecretSchema kSchema = {
        kSyncKeychainService,
        SECRET_SCHEMA_NONE,
        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &kSchema;
}

struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectRelease>;

struct ErrorRelease {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorRelease>;

struct ValueRelease {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using ValuePtr = std::unique_ptr<SecretValue, ValueRelease>;

// Owns the search result: the destructor frees the list and drops the reference held on each item.
struct ItemList {
    GList* items = nullptr;
    ~ItemList() { g_list_free_full(items, g_object_unref); }
    // Callers use this only after search returned success, which guarantees a non-empty list.
    SecretItem* first() const { return items ? SECRET_ITEM(items->data) : nullptr; }
};

struct HashTableRelease {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};

// What a failed call of the store means to the caller.
int statusOf(const GError* error) {
    // A failure reported without a GError is treated as an internal error.
    if (error == nullptr) return KeychainStatus::internalComponent;
    if (error->domain == SECRET_ERROR) {
        if (error->code == SECRET_ERROR_IS_LOCKED) return KeychainStatus::interactionNotAllowed;
        if (error->code == SECRET_ERROR_NO_SUCH_OBJECT) return KeychainStatus::itemNotFound;
        if (error->code == SECRET_ERROR_ALREADY_EXISTS) return KeychainStatus::duplicateItem;
    }
    if (error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR) return KeychainStatus::notAvailable;
    // A session started without a bus: GDBus tries to start one with dbus-launch, which is
    // missing (a spawn error) or fails (an exit error). Either way no keyring service answered.
    if (error->domain == G_SPAWN_ERROR || error->domain == G_SPAWN_EXIT_ERROR) return KeychainStatus::notAvailable;
    return KeychainStatus::internalComponent;
}

// The connection to the Secret Service, with a session for moving secrets.
GObjectPtr<SecretService> connect(int& status) {
    GError* raw = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &raw);
    const ErrorPtr error(raw);
    // On success status is left untouched, so callers preset it to success.
    if (service == nullptr) status = error ? statusOf(error.get()) : KeychainStatus::notAvailable;
    if (error && service != nullptr) status = KeychainStatus::notAvailable;
    return GObjectPtr<SecretService>(service);
}

std::unique_ptr<GHashTable, HashTableRelease> attributes(const std::string& service, const std::string& account) {
    // The table is made without destroy functions and borrows the two strings, so they must
    // outlive it; here they outlive the synchronous call that uses it.
    std::unique_ptr<GHashTable, HashTableRelease> table(g_hash_table_new(g_str_hash, g_str_equal));
    g_hash_table_insert(table.get(), const_cast<char*>("service"), const_cast<char*>(service.c_str()));
    g_hash_table_insert(table.get(), const_cast<char*>("account"), const_cast<char*>(account.c_str()));
    return table;
}

// The items of the account, with their secrets when they are unlocked.
int search(SecretService* service, const std::string& serviceName, const std::string& account, ItemList& found) {
    GError* raw = nullptr;
    found.items = secret_service_search_sync(service, schema(), attributes(serviceName, account).get(),
                                             static_cast<SecretSearchFlags>(SECRET_SEARCH_LOAD_SECRETS), nullptr, &raw);
    const ErrorPtr error(raw);
    if (error) return statusOf(error.get());
    // An empty result is reported as itemNotFound, so a success always carries at least one item.
    return found.items ? KeychainStatus::success : KeychainStatus::itemNotFound;
}

// Unlocks a locked object when the caller allows the store to ask the user.
int unlock(SecretService* service, gpointer object, bool allowInteraction) {
    if (!allowInteraction) return KeychainStatus::interactionNotAllowed;
    // A one-element list built on the stack, since the unlock call takes a list of objects.
    GList single{object, nullptr, nullptr};
    GError* raw = nullptr;
    const gint unlocked = secret_service_unlock_sync(service, &single, nullptr, nullptr, &raw);
    const ErrorPtr error(raw);
    if (error) return statusOf(error.get());
    // A count of zero with no error means the prompt was dismissed.
    return unlocked > 0 ? KeychainStatus::success : KeychainStatus::userCanceled;   // the prompt was dismissed
}

int unlockedItem(SecretService* service, SecretItem* item, bool allowInteraction) {
    if (!secret_item_get_locked(item)) return KeychainStatus::success;
    if (const int status = unlock(service, item, allowInteraction)) return status;
    GError* raw = nullptr;
    // The search could not load the secret of a locked item, so it is loaded after the unlock
    // succeeds.
    secret_item_load_secret_sync(item, nullptr, &raw);
    const ErrorPtr error(raw);
    return error ? statusOf(error.get()) : KeychainStatus::success;
}

GObjectPtr<SecretCollection> collectionForDefaultAlias(SecretService* service, int& status) {
    GError* raw = nullptr;
    GObjectPtr<SecretCollection> collection(
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &raw));
    const ErrorPtr error(raw);
    status = error ? statusOf(error.get()) : KeychainStatus::success;
    return collection;
}

// The collection new items go to. A desktop whose keyring has none yet gets one made the way
// other programs make it: the service asks the player for the new keyring's password. That
// prompt is the service's own first-run step, not an unlock of anything saved, so it is made
// whether or not the caller lets the store ask.
int defaultCollection(SecretService* service, GObjectPtr<SecretCollection>& collection) {
    int status = KeychainStatus::success;
    collection = collectionForDefaultAlias(service, status);
    // Returns at once on an error or when the alias already names a collection; only a missing
    // default goes on to creation.
    if (status || collection) return status;
    GError* raw = nullptr;
    collection.reset(secret_collection_create_sync(service, "Default keyring", SECRET_COLLECTION_DEFAULT,
                                                   SECRET_COLLECTION_CREATE_NONE, nullptr, &raw));
    const ErrorPtr error(raw);
    if (collection) return KeychainStatus::success;
    // A dismissed prompt and a refusal fail alike here; asking again tells them from a service
    // that went away.
    collection = collectionForDefaultAlias(service, status);
    if (status || collection) return status;
    return KeychainStatus::noDefaultKeychain;
}

ValuePtr valueOf(ByteView data) {
    // The bytes are passed with their length, so zero bytes inside a secret are kept.
    return ValuePtr(secret_value_new(reinterpret_cast<const gchar*>(data.data()), static_cast<gssize>(data.size()),
                                     "application/octet-stream"));
}

// Serialises adds across the program's processes; the keychain's own lock does so within one.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
        // flock blocks until it gets the exclusive lock; if it fails the descriptor is closed, so
        // held() reports false.
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);   // releases the lock
    }
    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

}  // namespace

SecretServiceKeychain::SecretServiceKeychain(std::filesystem::path lockFile, std::string service)
    : lockFile_(std::move(lockFile)), service_(std::move(service)) {}

int SecretServiceKeychain::copyData(const std::string& account, bool allowInteraction, std::optional<SecretBytes>& data) {
    int status = KeychainStatus::success;
    const auto service = connect(status);
    if (!service) return status;
    ItemList found;
    if ((status = search(service.get(), service_, account, found))) return status;
    SecretItem* item = found.first();
    if ((status = unlockedItem(service.get(), item, allowInteraction))) return status;
    // If the item carries no secret value, data is left untouched and the call still reports
    // success.
    const ValuePtr value(secret_item_get_secret(item));
    if (value) {
        gsize length = 0;
        const gchar* bytes = secret_value_get(value.get(), &length);
        data = SecretBytes(bytes, bytes + length);
    }
    return KeychainStatus::success;
}

int SecretServiceKeychain::addItem(const std::string& account, ByteView data, const std::optional<std::string>& label,
                                   bool allowInteraction) {
    // The lock spans the search and the create, so two processes cannot both find no item and both
    // add one.
    const FileLock lock(lockFile_);
    if (!lock.held()) return KeychainStatus::internalComponent;
    int status = KeychainStatus::success;
    const auto service = connect(status);
    if (!service) return status;
    ItemList found;
    status = search(service.get(), service_, account, found);
    // An existing item for the account is reported as duplicateItem rather than overwritten.
    if (status == KeychainStatus::success) return KeychainStatus::duplicateItem;
    if (status != KeychainStatus::itemNotFound) return status;

    GObjectPtr<SecretCollection> collection;
    if ((status = defaultCollection(service.get(), collection))) return status;
    if (secret_collection_get_locked(collection.get())) {
        // Unlike creating the default collection, unlocking it needs the caller's permission to
        // prompt.
        if ((status = unlock(service.get(), collection.get(), allowInteraction))) return status;
    }
    const ValuePtr value = valueOf(data);
    GError* raw = nullptr;
    const GObjectPtr<SecretItem> item(secret_item_create_sync(collection.get(), schema(),
                                                              attributes(service_, account).get(),
                                                              label.value_or(account).c_str(), value.get(),
                                                              SECRET_ITEM_CREATE_NONE, nullptr, &raw));
    const ErrorPtr createError(raw);
    // A null item with no error maps to internalComponent through statusOf.
    if (createError || !item) return statusOf(createError.get());
    return KeychainStatus::success;
}

int SecretServiceKeychain::updateItem(const std::string& account, ByteView data, const std::optional<std::string>& label,
                                      bool allowInteraction) {
    int status = KeychainStatus::success;
    const auto service = connect(status);
    if (!service) return status;
    ItemList found;
    if ((status = search(service.get(), service_, account, found))) return status;
    // Only the first matching item is updated.
    SecretItem* item = found.first();
    if ((status = unlockedItem(service.get(), item, allowInteraction))) return status;
    const ValuePtr value = valueOf(data);
    GError* raw = nullptr;
    if (!secret_item_set_secret_sync(item, value.get(), nullptr, &raw)) {
        const ErrorPtr error(raw);
        return statusOf(error.get());
    }
    // raw is still null here, because it is reused only after the secret was set without error.
    if (label && !secret_item_set_label_sync(item, label->c_str(), nullptr, &raw)) {
        const ErrorPtr error(raw);
        return statusOf(error.get());
    }
    return KeychainStatus::success;
}

// Deletes every matching item, unlocking each locked one first. A failure stops the loop, leaving
// items already deleted gone.
int SecretServiceKeychain::deleteItem(const std::string& account, bool allowInteraction) {
    int status = KeychainStatus::success;
    const auto service = connect(status);
    if (!service) return status;
    ItemList found;
    if ((status = search(service.get(), service_, account, found))) return status;
    for (GList* entry = found.items; entry != nullptr; entry = entry->next) {
        SecretItem* item = SECRET_ITEM(entry->data);
        if (secret_item_get_locked(item) && (status = unlock(service.get(), item, allowInteraction))) return status;
        GError* raw = nullptr;
        if (!secret_item_delete_sync(item, nullptr, &raw)) {
            const ErrorPtr error(raw);
            return statusOf(error.get());
        }
    }
    return KeychainStatus::success;
}

}  // namespace vqsync
