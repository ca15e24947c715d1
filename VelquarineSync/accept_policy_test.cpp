/*
 * Exercises AcceptPolicy with injected interface lists and a fixed clock. It checks the order of
 * the checks, the per-host window and the cap on tracked hosts.
 */
#include "accept_policy.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>

namespace vqsync {
namespace accept_policy_test {

constexpr double kStart = 5000;

// Returns four bytes for IPv4 text and the sixteen-byte form otherwise; text that is neither fails
// the test.
Bytes ip(const std::string& text) {
    Bytes bytes(16);
    if (inet_pton(AF_INET, text.c_str(), bytes.data()) == 1) return Bytes(bytes.begin(), bytes.begin() + 4);
    EXPECT_EQ(inet_pton(AF_INET6, text.c_str(), bytes.data()), 1) << text;
    return bytes;
}

AcceptPolicy policyWithoutInterfaces() {
    return AcceptPolicy([] { return InterfaceList(std::vector<NetworkInterface>{}); });
}

TEST(AcceptPolicy, SessionLimitAndPeerTestComeFirstAndRefusalsAreNotCounted) {
    AcceptPolicy policy = policyWithoutInterfaces();
    EXPECT_FALSE(policy.admit(ip("192.168.1.20"), 16, 0, kStart));
    EXPECT_FALSE(policy.admit(ip("203.0.113.5"), 0, 0, kStart));
    EXPECT_EQ(policy.hostCount(), 0u);
    EXPECT_TRUE(policy.admit(ip("192.168.1.20"), 15, 0, kStart));
    EXPECT_EQ(policy.hostCount(), 1u);
}

TEST(AcceptPolicy, OneHostGetsOneHundredTwentyConnectionsPerFixedWindow) {
    AcceptPolicy policy = policyWithoutInterfaces();
    // Half of them arrive as IPv4-mapped addresses: the same host either way.
    for (int i = 0; i < 120; ++i) {
        ASSERT_TRUE(policy.admit(ip(i % 2 ? "::ffff:10.0.0.9" : "10.0.0.9"), 0, 0, kStart + i * 0.4)) << i;
    }
    // The 120 admissions ran from kStart to kStart + 47.6, all in one window begun at kStart, so
    // the 121st is refused.
    EXPECT_FALSE(policy.admit(ip("10.0.0.9"), 0, 0, kStart + 50));
    EXPECT_FALSE(policy.admit(ip("10.0.0.9"), 0, 0, kStart + 59.9)) << "refused attempts do not extend the window";
    EXPECT_TRUE(policy.admit(ip("10.0.0.10"), 0, 0, kStart + 59.9)) << "other hosts are not affected";

    // Exactly 60 s after the start the old window counts as expired and is erased, so this opens a
    // new window at kStart + 60 with count 1.
    EXPECT_TRUE(policy.admit(ip("10.0.0.9"), 0, 0, kStart + 60)) << "a new window opens 60 s after the first began";
    for (int i = 1; i < 120; ++i) ASSERT_TRUE(policy.admit(ip("10.0.0.9"), 0, 0, kStart + 61)) << i;
    EXPECT_FALSE(policy.admit(ip("10.0.0.9"), 0, 0, kStart + 61));
}

TEST(AcceptPolicy, AtMostTenTwentyFourHostsAreTracked) {
    AcceptPolicy policy([] {
        return InterfaceList(std::vector<NetworkInterface>{{true, false, ip("100.64.0.1"), ip("255.192.0.0")}});
    });
    for (int i = 0; i < 1024; ++i) {
        const std::string host = "100.64." + std::to_string(i / 256) + "." + std::to_string(i % 256);
        ASSERT_TRUE(policy.admit(ip(host), 0, 0, kStart + i * 0.01)) << host;
    }
    EXPECT_EQ(policy.hostCount(), 1024u);
    EXPECT_FALSE(policy.admit(ip("192.168.7.7"), 0, 0, kStart + 20)) << "a new host while the table is full";
    EXPECT_TRUE(policy.admit(ip("100.64.3.255"), 0, 0, kStart + 20)) << "known hosts still come in";
    // At kStart + 80 every window, the latest begun at kStart + 10.23, is at least 60 s old and is
    // erased, leaving only the new host.
    EXPECT_TRUE(policy.admit(ip("192.168.7.7"), 0, 0, kStart + 80)) << "expired windows make room";
    EXPECT_EQ(policy.hostCount(), 1u);
}

}  // namespace accept_policy_test
}  // namespace vqsync
