/*
 * Replaces a file by writing a new temporary file in the destination's folder, syncing and closing
 * it, renaming it over the destination, and then syncing the folder. With userDocument, folders
 * are not created, the file starts at mode 0666 under the umask, and an existing regular file's
 * permission bits are carried over. With any other kind, missing folders are created as 0700 and
 * the file is forced to 0600. Once the temporary file is open, its name is unlinked whether the
 * write succeeds or fails; after a rename that unlink finds nothing left to remove.
 */
#include "reader/readers/atomic_file_writer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>
#include <vector>

#include "reader/common/unique_fd.hpp"

namespace raid::reader {

namespace {

// An errno of 0 is mapped to EIO, so a failure is never reported as success.
[[noreturn]] void throwErrno(int error, const std::string& what) {
    throw std::system_error(error != 0 ? error : EIO, std::generic_category(), what);
}

// Missing folders are made 0700 whatever the umask; existing ones keep their permissions.
void createFolders(const std::filesystem::path& folder) {
    // Walks up from the folder, gathering each missing ancestor until one exists. The root's
    // parent is itself, so the break keeps the loop from running forever.
    std::vector<std::filesystem::path> missing;
    for (auto p = folder; !p.empty() && !std::filesystem::exists(p); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    // Creates folders from the outermost down. EEXIST is accepted when a directory appeared at
    // that path in the meantime; chmod then sets 0700, because mkdir's mode is reduced by the
    // umask.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0) {
            if (errno == EEXIST && std::filesystem::is_directory(*it)) continue;
            throw std::filesystem::filesystem_error("could not create folder", *it,
                                                    std::error_code(errno, std::generic_category()));
        }
        ::chmod(it->c_str(), 0700);
    }
    // The path may exist but be a file; in that case the missing list was empty and no mkdir ran.
    if (!std::filesystem::is_directory(folder))
        throw std::filesystem::filesystem_error("not a folder", folder, std::make_error_code(std::errc::not_a_directory));
}

// write may take part of the bytes, so the rest is written again; EINTR retries with the same
// bytes, and any other error throws.
void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throwErrno(errno, "write");
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

void writeFileAtomically(std::string_view bytes, const std::filesystem::path& destination,
                         const std::string& temporaryName, WrittenFile kind) {
    // The view is captured without copying the bytes; this is sound only because produce is called
    // before this function returns.
    writeFileAtomically([bytes](const PieceWriter& write) { write(bytes); }, destination, temporaryName, kind);
}

void writeFileAtomically(const PieceProducer& produce, const std::filesystem::path& destination,
                         const std::string& temporaryName, WrittenFile kind) {
    const bool document = kind == WrittenFile::userDocument;
    // A bare file name has an empty parent, so "." makes the temporary file go in the working
    // folder.
    const std::filesystem::path folder = destination.parent_path().empty() ? "." : destination.parent_path();
    if (!document) createFolders(folder);
    // The file replaced keeps its permission bits (not set-id or sticky ones).
    std::optional<mode_t> keptMode;
    // Only for userDocument and an existing regular file. Masking with 0777 drops the set-id and
    // sticky bits.
    if (struct stat existing{}; document && ::stat(destination.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        keptMode = existing.st_mode & 0777;
    const std::filesystem::path temporary = folder / temporaryName;
    // O_EXCL with O_NOFOLLOW fails if anything exists at that name. Failing here throws before
    // Unlink is built, so a name that was not created here is never removed.
    UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, document ? 0666 : 0600));
    if (!fd) throwErrno(errno, "open " + temporary.string());
    // From here on the temporary path is ours: it goes in every case.
    struct Unlink {
        const std::filesystem::path& path;
        ~Unlink() { ::unlink(path.c_str()); }
    } unlink{temporary};
    try {
        // fchmod gives 0600 regardless of the umask, because open's mode is reduced by it.
        if (!document && ::fchmod(fd.get(), 0600) != 0) throwErrno(errno, "chmod");
        if (keptMode && ::fchmod(fd.get(), *keptMode) != 0) throwErrno(errno, "chmod");
        produce([&](std::string_view piece) { writeAll(fd.get(), piece); });
        // fsync runs before the rename, so the destination is never replaced by a file whose data
        // is not yet on storage.
        if (::fsync(fd.get()) != 0) throwErrno(errno, "fsync");
    } catch (...) {
        fd.reset();  // once: a failed close releases the descriptor all the same
        throw;
    }
    // The close result is checked before the rename, so a failed close never replaces the
    // destination.
    if (fd.close() != 0) throwErrno(errno, "close");
    // The temporary file sits in the destination's folder and so on the same filesystem, and
    // rename replaces the destination in one step.
    if (::rename(temporary.c_str(), destination.c_str()) != 0) throwErrno(errno, "rename " + destination.string());
    // The rename is durable once the folder's entry is on storage.
    const UniqueFd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Failing to open or sync the folder is ignored, because by then the new file is already in
    // place.
    if (directory) ::fsync(directory.get());
}

}  // namespace raid::reader
