/*
 * Checks that SnapshotMailbox starts with the no-capture message, that each publish replaces the
 * whole reply, that copies taken earlier keep their contents, and that a reader running alongside
 * a publisher only ever sees whole replies.
 */
#include "snapshot_mailbox.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "testing/capture_fixtures.hpp"

namespace vqsync {
namespace snapshot_mailbox_test {

TEST(SnapshotMailbox, StartsWithTheNoCaptureMessageAndReplacesWholeReplies) {
    SnapshotMailbox mailbox;
    const SyncReply initial = mailbox.currentReply();
    EXPECT_FALSE(initial.snapshot);
    EXPECT_EQ(initial.message, "The computer is connected. Start reading RAID in Velquarine to publish a capture.");

    SyncReply withCapture;
    withCapture.snapshot = ReplyCapture::make(raid::testing::smallCapture());
    mailbox.publish(withCapture);
    // The published reply had no message, and none is carried over from the initial one.
    EXPECT_EQ(mailbox.currentReply(), withCapture) << "the message went with the old reply";

    SyncReply messageOnly;
    messageOnly.message = "Paused";
    mailbox.publish(messageOnly);
    EXPECT_EQ(mailbox.currentReply(), messageOnly) << "no capture is kept from before";
    EXPECT_EQ(initial.message, "The computer is connected. Start reading RAID in Velquarine to publish a capture.")
        << "a copy taken earlier stays as it was";
}

// A publisher thread publishes 2000 times, b on even i and a on odd i, while this thread keeps
// reading; any reply equal to none of initial, a and b counts as mixed.
TEST(SnapshotMailbox, ReadersSeeWholeRepliesWhilePublishing) {
    SnapshotMailbox mailbox;
    const SyncReply initial = mailbox.currentReply();
    SyncReply a, b;
    a.snapshot = ReplyCapture::make(raid::testing::smallCapture());
    a.message = "a";
    b.message = "b";
    std::atomic<bool> done = false;
    std::thread publisher([&] {
        for (int i = 0; i < 2000; ++i) mailbox.publish(i % 2 ? a : b);
        done = true;
    });
    int mixed = 0;
    while (!done) {
        const SyncReply seen = mailbox.currentReply();
        if (!(seen == initial || seen == a || seen == b)) ++mixed;
    }
    publisher.join();
    EXPECT_EQ(mixed, 0);
}

}  // namespace snapshot_mailbox_test
}  // namespace vqsync
