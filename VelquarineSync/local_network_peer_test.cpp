/*
 * Tests the local-peer rules with a hand-made interface list in which each entry is disqualified
 * in a different way, checks that interfaces are listed only when needed and that a failed listing
 * makes no peer local, and then checks the real getifaddrs result and the text form of addresses.
 */
#include "local_network_peer.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>

namespace vqsync {
namespace local_network_peer_test {

// Tries IPv4 text first and returns 4 bytes, else parses IPv6 into all 16; a mapped address
// therefore stays 16 bytes until it is unmapped.
Bytes ip(const char* text) {
    Bytes bytes(16);
    if (inet_pton(AF_INET, text, bytes.data()) == 1) return Bytes(bytes.begin(), bytes.begin() + 4);
    EXPECT_EQ(inet_pton(AF_INET6, text, bytes.data()), 1) << text;
    return bytes;
}

NetworkInterface interface(const char* address, const char* netmask, bool up = true, bool pointToPoint = false) {
    return {up, pointToPoint, ip(address), ip(netmask)};
}

TEST(LocalNetworkPeer, FixedRangesThenTheSubnetsOfUsableInterfaces) {
    // Only the first entry and the IPv6 one can match; the others are a tunnel, an all-zero mask,
    // a down interface and an entry with no netmask.
    const InterfaceList interfaces = std::vector<NetworkInterface>{
        interface("100.64.0.2", "255.192.0.0"),                    // carrier-grade NAT LAN, 100.64/10
        interface("203.0.113.1", "255.255.255.0", true, true),     // a tunnel
        interface("198.51.100.1", "0.0.0.0"),                      // all-zero netmask
        interface("198.18.0.1", "255.254.0.0", false),             // down
        interface("2001:db8::1", "ffff:ffff:ffff:ffff::"),
        {true, false, ip("192.0.2.1"), {}},                        // no netmask
    };
    const struct {
        const char* peer;
        bool local;
    } cases[] = {
        {"192.168.1.20", true}, {"10.0.0.5", true}, {"127.0.0.1", true}, {"169.254.3.4", true},
        {"172.16.0.1", true}, {"172.31.255.255", true}, {"172.32.0.1", false}, {"192.169.1.20", false},
        {"203.0.113.5", false},   // only a tunnel leads there
        {"100.64.0.1", true},     // through the subnet test only
        {"198.51.100.7", false}, {"198.18.0.5", false}, {"192.0.2.9", false},
        {"::1", true}, {"fe80::1", true}, {"febf::1", true}, {"fec0::1", false}, {"fd12::1", true}, {"fc00::1", true},
        {"2001:db8::5", true}, {"2001:db9::5", false},
        // A dual-stack listener sees IPv4 phones as mapped addresses; they are judged as IPv4,
        // also by the subnet of an IPv4 interface.
        {"::ffff:10.0.0.7", true}, {"::ffff:198.51.100.7", false}, {"::ffff:100.64.0.1", true},
        {"::ffff:203.0.113.5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peer);
        EXPECT_EQ(isLocalNetworkPeer(ip(c.peer), [&] { return interfaces; }), c.local);
    }

    int listings = 0;
    // Counts its calls, to show when isLocalNetworkPeer asks for the interfaces.
    const auto failing = [&]() -> InterfaceList {
        ++listings;
        return std::nullopt;
    };
    EXPECT_TRUE(isLocalNetworkPeer(ip("192.168.1.20"), failing));
    EXPECT_EQ(listings, 0) << "interfaces are listed only when the fixed ranges say no";
    EXPECT_FALSE(isLocalNetworkPeer(ip("100.64.0.1"), failing)) << "a failed listing makes no peer local";
    // A 5-byte address is neither IPv4 nor IPv6 in size, so both tests refuse it.
    EXPECT_FALSE(isLocalNetworkPeer(Bytes(5, 10), failing));
}

TEST(LocalNetworkPeer, SystemInterfacesIncludeTheLoopback) {
    const InterfaceList interfaces = systemInterfaces();
    ASSERT_TRUE(interfaces);
    const bool loopback = std::any_of(interfaces->begin(), interfaces->end(), [](const NetworkInterface& entry) {
        return entry.up && entry.address == ip("127.0.0.1") && entry.netmask == ip("255.0.0.0");
    });
    EXPECT_TRUE(loopback);
    EXPECT_EQ(addressText(ip("10.0.0.7")), "10.0.0.7");
    EXPECT_EQ(addressText(unmappedAddress(ip("::ffff:10.0.0.7"))), "10.0.0.7");
    EXPECT_EQ(addressText(ip("fe80::1")), "fe80::1");
}

}  // namespace local_network_peer_test
}  // namespace vqsync
