/*
 * Decides whether a peer address counts as local: socket addresses from getifaddrs are turned into
 * raw 4- or 16-byte forms, IPv4-mapped IPv6 addresses are reduced to IPv4, then the address is
 * checked against fixed private, loopback and link-local ranges and, failing that, against the
 * subnets of usable interfaces. isLocalNetworkPeer chains these steps and calls its interface
 * lister only after the fixed ranges say no.
 */
#include "local_network_peer.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <memory>

namespace vqsync {

namespace {

constexpr std::size_t kIPv4Size = 4;
constexpr std::size_t kIPv6Size = 16;

// Families other than IPv4 and IPv6 give empty bytes, which then fail every size check below.
Bytes rawAddress(const sockaddr* address) {
    if (address == nullptr) return {};
    if (address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        // in_addr and in6_addr hold the address in network order, so the bytes come out first
        // octet first.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&in->sin_addr);
        return Bytes(bytes, bytes + kIPv4Size);
    }
    if (address->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&in6->sin6_addr);
        return Bytes(bytes, bytes + kIPv6Size);
    }
    return {};
}

// The mapped form is ten zero bytes, then 0xFF 0xFF, then the four IPv4 bytes.
bool isMappedIPv4(ByteView address) {
    return address.size() == kIPv6Size && std::all_of(address.begin(), address.begin() + 10, [](auto b) { return b == 0; }) &&
           address[10] == 0xFF && address[11] == 0xFF;
}

}  // namespace

InterfaceList systemInterfaces() {
    ifaddrs* list = nullptr;
    // A failed listing becomes nullopt, which the subnet test treats as no match; the unique_ptr
    // then frees the list on every return.
    if (getifaddrs(&list) != 0) return std::nullopt;
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(list, freeifaddrs);
    std::vector<NetworkInterface> interfaces;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // Every entry is kept, including those with no address or netmask, which later checks skip
        // by size.
        interfaces.push_back({(entry->ifa_flags & IFF_UP) != 0, (entry->ifa_flags & IFF_POINTOPOINT) != 0,
                              rawAddress(entry->ifa_addr), rawAddress(entry->ifa_netmask)});
    }
    return interfaces;
}

Bytes unmappedAddress(ByteView address) {
    if (isMappedIPv4(address)) return Bytes(address.begin() + 12, address.end());
    return Bytes(address.begin(), address.end());
}

bool isInFixedLocalRange(ByteView a) {
    if (a.size() == kIPv4Size) {
        // 172.16/12 is tested as a second octet from 16 to 31.
        return a[0] == 10 || a[0] == 127 || (a[0] == 169 && a[1] == 254) || (a[0] == 172 && a[1] >= 16 && a[1] <= 31) ||
               (a[0] == 192 && a[1] == 168);
    }
    if (a.size() == kIPv6Size) {
        const bool loopback = std::all_of(a.begin(), a.end() - 1, [](auto b) { return b == 0; }) && a[15] == 1;
        // fc00::/7 keeps the top 7 bits of the first byte; fe80::/10 needs a first byte of 0xFE
        // and the top two bits of the second equal to 10, so febf:: matches and fec0:: does not.
        return loopback || (a[0] & 0xFE) == 0xFC || (a[0] == 0xFE && (a[1] & 0xC0) == 0x80);
    }
    return false;
}

bool isOnInterfaceSubnet(ByteView peer, const InterfaceList& interfaces) {
    if (!interfaces || (peer.size() != kIPv4Size && peer.size() != kIPv6Size)) return false;
    for (const NetworkInterface& entry : *interfaces) {
        if (!entry.up || entry.pointToPoint) continue;
        if (entry.address.size() != peer.size() || entry.netmask.size() != peer.size()) continue;
        // An all-zero netmask would match every address of its family.
        if (std::all_of(entry.netmask.begin(), entry.netmask.end(), [](auto b) { return b == 0; })) continue;
        std::uint8_t difference = 0;
        for (std::size_t i = 0; i < peer.size(); ++i) difference |= (peer[i] ^ entry.address[i]) & entry.netmask[i];
        if (difference == 0) return true;
    }
    return false;
}

bool isLocalNetworkPeer(ByteView address, const std::function<InterfaceList()>& listInterfaces) {
    // Unmapping first lets a dual-stack peer match IPv4 ranges and IPv4 interfaces.
    const Bytes peer = unmappedAddress(address);
    if (isInFixedLocalRange(peer)) return true;
    return isOnInterfaceSubnet(peer, listInterfaces());
}

std::string addressText(ByteView address) {
    char text[INET6_ADDRSTRLEN] = {};
    // Sizes other than 4 or 16 bytes, and inet_ntop failures, give an empty string.
    const int family = address.size() == kIPv4Size ? AF_INET : address.size() == kIPv6Size ? AF_INET6 : -1;
    if (family < 0 || inet_ntop(family, address.data(), text, sizeof text) == nullptr) return {};
    return text;
}

}  // namespace vqsync
