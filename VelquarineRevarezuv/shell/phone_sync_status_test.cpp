/*
 * Checks the phone-sync rules using states built by a small helper. The block test sets two
 * conditions true at once to show that the earlier rule wins. The second test checks the running
 * block's rows, the sync controls and the two labels.
 */
#include "shell/phone_sync_status.hpp"

#include <gtest/gtest.h>

namespace vq {
namespace phone_sync_status_test {

// Starts from a default PhoneSyncState and lets the lambda set only the fields a case needs, so
// all other fields keep their defaults.
template <class Set>
PhoneSyncState phone(Set set) {
    PhoneSyncState state;
    set(state);
    return state;
}

TEST(PhoneSyncStatus, BlockIsTheFirstRuleThatHolds) {
    // Each case is named after the pair of rules it sets against each other; SCOPED_TRACE prints
    // that name when a case fails.
    const struct {
        const char* name;
        PhoneSyncState state;
        PhoneSyncBlock block;
    } cases[] = {
        {"approval beats an error", phone([](auto& s) { s.pairingNeedsApproval = true; s.error = "e"; }), PhoneSyncBlock::approvalNeeded},
        {"an error beats a shown code", phone([](auto& s) { s.error = "e"; s.connectionCode = "velquarine-sync://connect"; }), PhoneSyncBlock::failed},
        {"a code beats starting", phone([](auto& s) { s.connectionCode = "c"; s.isStarting = true; }), PhoneSyncBlock::running},
        {"starting", phone([](auto& s) { s.isStarting = true; }), PhoneSyncBlock::starting},
        {"off", {}, PhoneSyncBlock::off},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(phoneSyncBlock(c.state), c.block);
    }
}

TEST(PhoneSyncStatus, RunningRowsAndSyncControls) {
    // A bare connection code with no transfer or snapshot gives the unpaired look: the qrcode
    // symbol and neither extra row.
    EXPECT_EQ(runningBlock(phone([](auto& s) { s.connectionCode = "c"; })).title, "Ready to pair");
    EXPECT_EQ(runningBlock(phone([](auto& s) { s.connectionCode = "c"; })).symbol, "qrcode");
    EXPECT_FALSE(runningBlock(phone([](auto& s) { s.connectionCode = "c"; })).lastConnectionRow);
    EXPECT_FALSE(runningBlock(phone([](auto& s) { s.connectionCode = "c"; })).reviewHint);
    const auto connected = runningBlock(phone([](auto& s) { s.connectionCode = "c"; s.hasLastTransfer = true; s.hasSnapshot = true; }));
    EXPECT_EQ(connected.title, "iPhone connected previously");
    EXPECT_EQ(connected.symbol, "checkmark.circle");
    EXPECT_TRUE(connected.lastConnectionRow);
    EXPECT_TRUE(connected.reviewHint);

    // The controls stay hidden while isSyncEnabled is false, even with a code shown.
    EXPECT_FALSE(syncControls(phone([](auto& s) { s.connectionCode = "c"; })).shown);
    // "Replace saved pairing…" needs no code and a pending approval or error.
    EXPECT_FALSE(syncControls(phone([](auto& s) { s.error = "e"; s.connectionCode = "c"; s.isSyncEnabled = true; })).replaceSavedPairing);
    EXPECT_TRUE(syncControls(phone([](auto& s) { s.error = "e"; s.isSyncEnabled = true; })).replaceSavedPairing);
    EXPECT_TRUE(syncControls(phone([](auto& s) { s.pairingNeedsApproval = true; s.isSyncEnabled = true; })).replaceSavedPairing);
    // A start in progress disables the controls.
    EXPECT_FALSE(syncControls(phone([](auto& s) { s.isStarting = true; s.isSyncEnabled = true; })).enabled);
    EXPECT_EQ(approveLabel(true), "Opening saved pairing\u2026");
    EXPECT_EQ(copyLabel(true), "Connection code copied");
}

}  // namespace phone_sync_status_test
}  // namespace vq
