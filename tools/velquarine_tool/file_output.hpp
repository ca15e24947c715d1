// Writing the tool's output files: atomically, so a reader never sees half a file, and under
// a lock where a file is read, changed and written back.
#pragma once

#include <string>
#include <string_view>

namespace vqtool {

// Writes an output file (--out): a new name or a regular file is replaced atomically, through a
// temporary file beside it (0600, missing folders made 0700). A pipe or character device already
// there (/dev/null, a terminal, a FIFO) is written into as it is, as any Unix tool does, never
// replaced; a FIFO that no program is reading is refused at once instead of waiting for one. One
// of this process's descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N, or a link to one) is
// written into at its own position, as `>&N` would, whatever file it is open on; one not open
// for writing, or not among those the process started with (noteStartingDescriptors), is
// refused. Written into a stream, the document ends its last line. Any other symbolic link is followed to what it leads to and stays. A folder, socket
// or block device is refused, and so is an empty path. Every failure is a sentence
// (raid::UserFacingError) naming the path given, with the system's reason. When the document
// went to this process's standard output, the tool's later lines on std::cout go to standard
// error instead, so that the document stays alone.
void writeFileReplacing(std::string_view bytes, const std::string& path);

// Notes the descriptors the process was started with, the only ones --out then writes into:
// called first in main, before the tool opens anything of its own.
void noteStartingDescriptors();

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
