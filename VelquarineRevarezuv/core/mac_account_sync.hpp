// The application's phone-connection state. Its working part is `showConnection`, a request
// to show Account & Sync over whatever the main window shows; at creation it can also
// restore a saved phone connection from the keyring (the application creates it without).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QObject>

#include "bytes.hpp"
#include "mac_connection.hpp"

namespace vq {

class MacAccountSync : public QObject {
    Q_OBJECT

public:
    // Reads the item "iphone.connection" of the sync service, interaction allowed: its bytes,
    // nothing when there is no item; throws the keyring's error.
    using ConnectionItemReader = std::function<std::optional<vqsync::SecretBytes>()>;

    // With `persistConnection` the saved connection is restored now; a failed restore shows
    // only in error(). `readItem` is required then.
    explicit MacAccountSync(bool persistConnection, ConnectionItemReader readItem = {}, QObject* parent = nullptr);

    const std::optional<vqsync::MacConnection>& connection() const { return connection_; }
    const std::optional<std::string>& error() const { return error_; }
    bool showConnection() const { return showConnection_; }
    void setShowConnection(bool show);
    bool persistConnection() const { return persistConnection_; }

Q_SIGNALS:
    void connectionChanged();
    void errorChanged();
    void showConnectionChanged();

private:
    void restore(const ConnectionItemReader& readItem);

    std::optional<vqsync::MacConnection> connection_;
    std::optional<std::string> error_;
    bool showConnection_ = false;
    const bool persistConnection_;
};

inline constexpr const char* kPhoneConnectionAccount = "iphone.connection";

}  // namespace vq
