// Writing the tool's output files: atomically, so a reader never sees half a file, and under
// a lock where a file is read, changed and written back.
#pragma once

#include <string>

namespace vqtool {

// Replaces `path` with `bytes` atomically, through a temporary file beside it.
void writeFileReplacing(const std::string& bytes, const std::string& path);

// Held while a file is read, changed and written back, so that two runs changing one file at
// the same time take turns instead of one losing the other's change. The lock is on
// ".<name>.lock" beside the file, which stays: the file itself is replaced by a rename, and a
// lock on a replaced file would guard nothing. Waits for the lock; fails with a sentence
// (std::runtime_error) when the lock file cannot be opened.
class FileChangeLock {
public:
    explicit FileChangeLock(const std::string& path);
    ~FileChangeLock();
    FileChangeLock(const FileChangeLock&) = delete;
    FileChangeLock& operator=(const FileChangeLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace vqtool
