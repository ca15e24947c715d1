// Which peers count as being on the local network: fixed private, loopback and link-local
// ranges, or an address on the subnet of one of this computer's interfaces.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bytes.hpp"

namespace vqsync {

struct NetworkInterface {
    bool up = false;
    bool pointToPoint = false;   // a tunnel: its "subnet" says nothing about the local network
    Bytes address;               // 4 or 16 bytes, empty when the entry has none
    Bytes netmask;               // of the same family, empty when none
};

using InterfaceList = std::optional<std::vector<NetworkInterface>>;   // nothing: listing failed

// The system's interfaces (getifaddrs), in its order.
InterfaceList systemInterfaces();

// An IPv4-mapped IPv6 address (::ffff:a.b.c.d) as its 4 IPv4 bytes; any other unchanged. A
// dual-stack listener sees every IPv4 phone in the mapped form.
Bytes unmappedAddress(ByteView address);

// 10/8, 127/8, 169.254/16, 172.16/12, 192.168/16; ::1, fc00::/7, fe80::/10.
bool isInFixedLocalRange(ByteView address);

// On the subnet of an interface that is up, not point-to-point and of the address's family,
// with a netmask that is not all zero.
bool isOnInterfaceSubnet(ByteView address, const InterfaceList& interfaces);

// The peer test of the listener: mapped addresses are taken as IPv4 first, then the fixed
// ranges, and only when they say no, the subnets of the interfaces (listed only then).
bool isLocalNetworkPeer(ByteView address, const std::function<InterfaceList()>& listInterfaces);

// The address's usual text ("192.168.1.20", "fe80::1"); stable for one peer.
std::string addressText(ByteView address);

}  // namespace vqsync
