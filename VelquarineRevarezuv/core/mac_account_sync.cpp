/*
 * Holds the restored phone connection, a restore error and the show flag. The saved connection is
 * restored only in the constructor, and only when persistence is asked for.
 */
#include "core/mac_account_sync.hpp"

namespace vq {

MacAccountSync::MacAccountSync(bool persistConnection, ConnectionItemReader readItem, QObject* parent)
    : QObject(parent), persistConnection_(persistConnection) {
    if (persistConnection_) restore(readItem);
}

void MacAccountSync::setShowConnection(bool show) {
    if (showConnection_ == show) return;
    showConnection_ = show;
    Q_EMIT showConnectionChanged();
}

void MacAccountSync::restore(const ConnectionItemReader& readItem) {
    try {
        // With no reader, or with no saved item, both the connection and the error stay empty.
        const auto data = readItem ? readItem() : std::nullopt;
        if (!data) return;
        const auto stored = vqsync::parseMacConnection(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
        // A stored value passes the same checks as a freshly pasted code.
        connection_ = vqsync::MacConnection::make(stored.host, stored.port, stored.publicKey, stored.token,
                                                  stored.enrollment.value_or(false), stored.deviceID);
    } catch (const std::exception& error) {
        // A parse failure, a refused connection or an exception from the keyring reader all end up
        // here, leaving no connection. No signal is emitted, because this runs inside the
        // constructor.
        error_ = error.what();
    }
}

}  // namespace vq
