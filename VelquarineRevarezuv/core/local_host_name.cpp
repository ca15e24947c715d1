/*
 * Asks Avahi over the system D-Bus for its fully qualified host name and, failing that, scans
 * network interfaces for a private IPv4 address. localHostName tries the two in that order.
 */
#include "core/local_host_name.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHostAddress>
#include <QNetworkInterface>

#include "mac_connection.hpp"

namespace vq {

std::string avahiHostName() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return {};
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Avahi"), QStringLiteral("/"),
                                                       QStringLiteral("org.freedesktop.Avahi.Server"),
                                                       QStringLiteral("GetHostNameFqdn"));
    // The call blocks for at most 1000 ms, so a daemon that does not answer delays the caller by a
    // second at most. An error reply or a reply with no arguments gives an empty name.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    const std::string name = reply.arguments().front().toString().toStdString();
    // Only a multicast DNS name leads a phone here; anything else Avahi could say would not.
    if (name.size() <= 6 || name.substr(name.size() - 6) != ".local") return {};
    return name;
}

std::string firstPrivateIPv4() {
    // Interfaces are scanned in Qt's order, and the first qualifying address wins.
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.protocol() != QAbstractSocket::IPv4Protocol || address.isLoopback()) continue;
            const std::string text = address.toString().toStdString();
            // MacConnection::isLocalIPv4 decides what counts as private. Addresses starting with
            // "127." are refused here as well.
            if (vqsync::MacConnection::isLocalIPv4(text) && text.rfind("127.", 0) != 0) return text;
        }
    }
    return {};
}

std::string localHostName() {
    if (auto name = avahiHostName(); !name.empty()) return name;
    return firstPrivateIPv4();
}

}  // namespace vq
