/*
 * Tests the capture writers end to end on a temporary folder. It checks the file contents and the
 * 0600 and 0700 modes of what is created, and that an existing folder keeps its mode. It checks
 * that a capture the encoder rejects, or one holding bytes that are not UTF-8, writes nothing and
 * leaves the old file as it was. It checks that failed renames and writes cut short by the size
 * limit leak no descriptor and leave no temporary file, and that a link planted at the temporary
 * name is refused.
 */
#include "reader/readers/account_capture_file.hpp"

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <system_error>

#include "account/account_snapshot_error.hpp"
#include "reader/reader_error.hpp"
#include "reader/readers/atomic_file_writer.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/testing.hpp"

namespace raid::reader {
namespace account_capture_file_test {

namespace fs = std::filesystem;

// Masks to the nine permission bits, so the file type and set-id bits do not affect the
// comparisons.
unsigned permissions(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 0777;
}

// Sorted because the order of directory_iterator is unspecified.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The count includes the descriptor the iterator itself holds open. That adds the same amount on
// every call, so equal counts before and after an operation mean it leaked nothing.
int openDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

TEST(AccountCaptureFile, WritesTheEncodedCaptureIntoNewPrivateFolders) {
    raid::testing::TemporaryDirectory temporary;
    const fs::path destination = temporary / "new" / "deeper" / "account.json";
    const AccountSnapshot snapshot = raid::testing::smallCapture();
    // A fixed time makes the written bytes equal to an encode with the same time.
    AccountCaptureFile::write(snapshot, destination, raid::testing::kCaptureNow);
    EXPECT_EQ(raid::testing::readFile(destination), AccountCoding::encode(snapshot, raid::testing::kCaptureNow));
    // The file gets 0600 and both new folders 0700, whatever the process umask is.
    EXPECT_EQ(permissions(destination), 0600u);
    EXPECT_EQ(permissions(temporary / "new"), 0700u);
    EXPECT_EQ(permissions(temporary / "new" / "deeper"), 0700u);
    EXPECT_EQ(entries(temporary / "new" / "deeper"), std::vector<std::string>{"account.json"});

    // Replacing keeps an existing folder's permissions and leaves one file.
    ::chmod((temporary / "new" / "deeper").c_str(), 0750);
    // Only missing folders are created with 0700, so the 0750 set just above survives the
    // replacement.
    AccountCaptureFile::writeAtomically("{}", destination);
    EXPECT_EQ(raid::testing::readFile(destination), "{}");
    EXPECT_EQ(permissions(temporary / "new" / "deeper"), 0750u);
}

TEST(AccountCaptureFile, AnInvalidCaptureWritesNothing) {
    raid::testing::TemporaryDirectory temporary;
    AccountSnapshot snapshot = raid::testing::smallCapture();
    // The encoder rejects schema version 2, and the empty folder shows that no temporary file was
    // left either.
    snapshot.schemaVersion = 2;
    EXPECT_THROW(AccountCaptureFile::write(snapshot, temporary / "account.json", raid::testing::kCaptureNow),
                 AccountSnapshotError);
    EXPECT_TRUE(entries(temporary.path()).empty());
}

// A text the game gave as bytes that are no UTF-8 (its version, in the capture's source): the
// file would be refused by every reader, so it is not written and the old one stays.
TEST(AccountCaptureFile, ACaptureNoReaderWouldTakeWritesNothing) {
    raid::testing::TemporaryDirectory temporary;
    const fs::path destination = temporary / "account.json";
    AccountCaptureFile::write(raid::testing::smallCapture(), destination, raid::testing::kCaptureNow);
    const std::string before = raid::testing::readFile(destination);
    AccountSnapshot snapshot = raid::testing::smallCapture();
    // 0xFF never occurs in valid UTF-8, so one such byte is enough for readableDocument to refuse
    // the document.
    snapshot.source = "Velquarine / RAID 9.40\xFF / metadata v39";
    try {
        AccountCaptureFile::write(snapshot, destination, raid::testing::kCaptureNow);
        ADD_FAILURE() << "written";
    } catch (const ReaderError& e) {
        // Checks both the case with its payload and the full sentence built from it.
        EXPECT_EQ(e, ReaderError::runtime("a text read from the game is not valid UTF-8"));
        EXPECT_STREQ(e.what(), "RAID reader: a text read from the game is not valid UTF-8. Keeping the last successful capture.");
    }
    EXPECT_EQ(raid::testing::readFile(destination), before);
    EXPECT_EQ(entries(temporary.path()), std::vector<std::string>{"account.json"});
}

TEST(AccountCaptureFile, FailuresLeaveTheOldFileAndNoTemporaryBehind) {
    raid::testing::TemporaryDirectory temporary;
    const fs::path destination = temporary / "account.json";
    AccountCaptureFile::writeAtomically("old", destination);
    // A rename onto a non-empty folder fails.
    const fs::path folderDestination = temporary / "folder";
    fs::create_directory(folderDestination);
    { std::ofstream(folderDestination / "inside") << "x"; }
    const int before = openDescriptors();
    EXPECT_THROW(AccountCaptureFile::writeAtomically("new", folderDestination), std::system_error);
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(entries(temporary.path()), (std::vector<std::string>{"account.json", "folder"}));

    // A write the file size limit cuts short: the descriptor is closed once and nothing stays.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // With a limit of 2 bytes, the 16-byte text gets its first write cut to 2 bytes, and the next
    // write in the loop fails with EFBIG.
    small.rlim_cur = 2;
    ::setrlimit(RLIMIT_FSIZE, &small);
    try {
        AccountCaptureFile::writeAtomically("a longer capture", destination);
        ADD_FAILURE() << "the write went through";
    } catch (const std::system_error& error) {
        // The code must be the kernel's EFBIG, carried through throwErrno unchanged.
        EXPECT_EQ(error.code().value(), EFBIG);
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, SIG_DFL);
    // The limit is restored first, so these checks and the folder listing run normally.
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(raid::testing::readFile(destination), "old");
    EXPECT_EQ(entries(temporary.path()), (std::vector<std::string>{"account.json", "folder"}));
}

TEST(AccountCaptureFile, ALinkAtTheTemporaryPathIsNeverFollowed) {
    // A link planted at the temporary name: exclusive, no-follow creation refuses it.
    raid::testing::TemporaryDirectory temporary;
    const fs::path target = temporary / "target";
    const fs::path link = temporary / ".capture-planted.json";
    fs::create_symlink(target, link);
    // O_CREAT with O_EXCL fails on any existing name, a link included, so the file the link points
    // to is never created.
    EXPECT_THROW(writeFileAtomically("x", temporary / "account.json", ".capture-planted.json"), std::system_error);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(temporary / "account.json"));
}

}  // namespace account_capture_file_test
}  // namespace raid::reader
