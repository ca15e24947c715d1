/*
 * Checks saveDocumentAtomically against real folders. Each case makes a temporary folder,
 * optionally an existing file, and sets a folder mode. It then saves under a chosen umask with the
 * folder-override capabilities lowered. Finally it checks the content, the mode, the failure
 * sentence, and that only the expected entry remains. WithoutOverridingPermissions and Umask are
 * scoped guards that restore the process state when they are destroyed.
 */
#include "teams/document_export.hpp"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "testing/capture_fixtures.hpp"
#include "testing/testing.hpp"

namespace vq {
namespace document_export_test {

namespace fs = std::filesystem;

// Keeps only the permission and special bits. The result is 0 when stat fails, and no expected
// mode equals 0.
mode_t modeOf(const fs::path& file) {
    struct stat status{};
    return ::stat(file.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Root writes into any folder: for the length of a call, this thread does without the
// capabilities that let it, as a player's own program would.
class WithoutOverridingPermissions {
public:
    WithoutOverridingPermissions() {
        // If the read fails, lowered_ stays false and the destructor restores nothing.
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        // Version 3 uses two data words. All three capabilities are below 32, so only the first
        // word's effective set changes.
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~WithoutOverridingPermissions() {
        if (lowered_) ::syscall(SYS_capset, &header_, saved_);
    }
    // Holds for a non-root process, which has no override to give up, or when the lowering
    // succeeded.
    bool holds() const { return ::geteuid() != 0 || lowered_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

class Umask {
public:
    // umask returns the old mask, which the destructor puts back.
    explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
    ~Umask() { ::umask(previous_); }

private:
    mode_t previous_;
};

TEST(DocumentExport, WritesThePlayersFileWithTheUsualModeOrSaysWhereItFailed) {
    const struct {
        const char* name;
        mode_t umask;
        const char* file;
        std::optional<mode_t> existingMode;   // a file already there with this mode
        mode_t folderMode = 0755;
        mode_t expectedMode = 0;             // of the saved file; 0 when the save fails
        const char* reason = nullptr;        // the system's words in the failure sentence
    } cases[] = {
        {"a new file, umask 022", 022, "record.json", std::nullopt, 0755, 0644},
        {"a new file, umask 077", 077, "record.json", std::nullopt, 0755, 0600},
        {"an existing 0644 file keeps its mode", 077, "record.json", 0644, 0755, 0644},
        {"an existing 0600 file keeps its mode", 022, "record.json", 0600, 0755, 0600},
        {"a missing folder", 022, "gone/record.json", std::nullopt, 0755, 0, "No such file or directory"},
        {"a read-only folder", 022, "record.json", std::nullopt, 0555, 0, "Permission denied"},
        {"a read-only folder keeps the file there", 022, "record.json", 0644, 0555, 0, "Permission denied"},
    };
    // A temporary guard checked once before the loop, then restored immediately.
    if (!WithoutOverridingPermissions().holds())
        GTEST_SKIP() << "this root process cannot give up overriding folder permissions, so no folder is read-only to it";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        raid::testing::TemporaryDirectory folder("vq-export");
        const fs::path destination = folder / c.file;
        if (c.existingMode) {
            std::ofstream(destination) << "old";
            ASSERT_EQ(::chmod(destination.c_str(), *c.existingMode), 0);
        }
        // The folder mode is set after any existing file is written, so read-only cases still hold
        // their old file.
        ASSERT_EQ(::chmod(folder.path().c_str(), c.folderMode), 0);
        std::optional<std::string> failure;
        {
            const Umask mask(c.umask);
            const WithoutOverridingPermissions asAPlayer;
            failure = saveDocumentAtomically("{\"new\":true}", destination, "The battle record could not be saved");
        }
        ::chmod(folder.path().c_str(), 0700);

        if (c.expectedMode != 0) {
            EXPECT_EQ(failure, std::nullopt);
            EXPECT_EQ(raid::testing::readFile(destination), "{\"new\":true}");
            EXPECT_EQ(modeOf(destination), c.expectedMode);
        } else {
            EXPECT_EQ(failure, "The battle record could not be saved to " + destination.string() + ": " + c.reason + ".");
            // A failed save leaves an existing file in place with its old content, and creates no
            // file otherwise.
            EXPECT_EQ(fs::exists(destination), c.existingMode.has_value());
            if (c.existingMode) EXPECT_EQ(raid::testing::readFile(destination), "old");
        }
        // Written whole or not at all: no temporary file is left beside it, no missing folder made.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), (c.expectedMode != 0 || c.existingMode) ? 1 : 0);
    }
}

}  // namespace document_export_test
}  // namespace vq
