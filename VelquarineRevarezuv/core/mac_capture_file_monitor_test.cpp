#include "core/mac_capture_file_monitor.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "account/account_coding.hpp"
#include "account/account_snapshot_error.hpp"
#include "reader/cancellation.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/testing.hpp"

namespace vq {
namespace mac_capture_file_monitor_test {

namespace fs = std::filesystem;
using ::testing::ThrowsMessage;
using ::testing::StrEq;

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class MonitorTest : public ::testing::Test {
protected:
    raid::testing::TemporaryDirectory folder;
    fs::path file = folder / "account.json";
    MacCaptureFileMonitor monitor{[] { return raid::testing::kCaptureNow; }};
    std::string bytes = raid::AccountCoding::encode(raid::testing::smallCapture());
};

TEST_F(MonitorTest, ReadsNewContentOnceAndSkipsWhatItHasSeen) {
    EXPECT_FALSE(monitor.read(file));   // no file
    EXPECT_FALSE(monitor.read(file));

    writeText(file, bytes);
    EXPECT_EQ(monitor.read(file), raid::testing::smallCapture());
    EXPECT_FALSE(monitor.read(file));   // unchanged: not read

    // A new modification time alone: read again, same digest, nothing new.
    const auto signature = monitor.lastSignature();
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    EXPECT_FALSE(monitor.read(file));
    EXPECT_NE(monitor.lastSignature(), signature);

    // Deleted and written again with the same bytes: the signature was forgotten, the digest not.
    fs::remove(file);
    EXPECT_FALSE(monitor.read(file));
    EXPECT_FALSE(monitor.lastSignature());
    writeText(file, bytes);
    EXPECT_FALSE(monitor.read(file));
    EXPECT_TRUE(monitor.lastSignature());
}

TEST_F(MonitorTest, ACorruptFileFailsAtEveryCallUntilItChanges) {
    writeText(file, "{\"schemaVersion\": 1");
    EXPECT_ANY_THROW(monitor.read(file));
    EXPECT_ANY_THROW(monitor.read(file));
    EXPECT_FALSE(monitor.lastDigest());
    writeText(file, bytes);
    EXPECT_TRUE(monitor.read(file));

    // The good content put back after a failure is read and returned again, so that the watch
    // sees the file is good again; a too-large file fails the same way.
    for (const std::string& fault : {std::string("{ not json"), std::string(raid::kAccountCaptureSizeLimit + 1, ' ')}) {
        SCOPED_TRACE(fault.size());
        writeText(file, fault);
        EXPECT_ANY_THROW(monitor.read(file));
        writeText(file, bytes);
        EXPECT_EQ(monitor.read(file), raid::testing::smallCapture());
        EXPECT_FALSE(monitor.read(file));
    }
}

TEST_F(MonitorTest, RefusesWhatIsTooLargeOrNoRegularFileWithoutReadingIt) {
    const auto tooLarge = [](auto&& call) {
        EXPECT_THAT(call, ThrowsMessage<raid::AccountSnapshotError>(StrEq("The account capture is too large.")));
    };
    // Exactly the limit is read (and then fails to decode); one byte more is refused.
    writeText(file, std::string(raid::kAccountCaptureSizeLimit, ' '));
    try {
        monitor.read(file);
        ADD_FAILURE() << "decoded blanks";
    } catch (const std::exception& error) {
        EXPECT_STRNE(error.what(), "The account capture is too large.");
    }
    writeText(file, std::string(raid::kAccountCaptureSizeLimit + 1, ' '));
    tooLarge([&] { monitor.read(file); });

    // A link to an endless device and a FIFO pass a check by name; the open descriptor tells.
    fs::remove(file);
    fs::create_symlink("/dev/zero", file);
    tooLarge([&] { monitor.read(file); });
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    tooLarge([&] { monitor.read(file); });
}

TEST_F(MonitorTest, ACancelledReadThrowsAndRemembersNothing) {
    writeText(file, bytes);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(monitor.read(file, stop.get_token()), raid::reader::Cancelled);
    EXPECT_FALSE(monitor.lastDigest());
    EXPECT_TRUE(monitor.read(file));
}

}  // namespace mac_capture_file_monitor_test
}  // namespace vq
