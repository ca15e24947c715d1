#include "core/mac_capture_file_monitor.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "account/account_coding.hpp"
#include "account/account_snapshot_error.hpp"
#include "reader/cancellation.hpp"
#include "reader/common/regular_file.hpp"

namespace vq {

namespace {

constexpr const char* kTooLarge = "The account capture is too large.";

MacCaptureFileMonitor::Signature signatureOf(const struct stat& status) {
    return {static_cast<std::int64_t>(status.st_size), static_cast<std::int64_t>(status.st_mtim.tv_sec),
            static_cast<std::int64_t>(status.st_mtim.tv_nsec), static_cast<std::uint64_t>(status.st_ino)};
}

[[noreturn]] void throwErrno(const std::filesystem::path& file) {
    throw std::system_error(errno, std::generic_category(), file.string());
}

}  // namespace

MacCaptureFileMonitor::MacCaptureFileMonitor(std::function<double()> now)
    : now_(now ? std::move(now) : std::function<double()>(raid::currentCaptureTime)) {}

std::optional<raid::AccountSnapshot> MacCaptureFileMonitor::read(const std::filesystem::path& file,
                                                                 const std::stop_token& stop) {
    try {
        return readChanged(file, stop);
    } catch (const raid::reader::Cancelled&) {
        throw;
    } catch (...) {
        // The content seen last is no longer what the file holds: the capture it held before,
        // put back, is read and checked again, so that its reader learns the file is good again.
        lastDigest_.reset();
        throw;
    }
}

std::optional<raid::AccountSnapshot> MacCaptureFileMonitor::readChanged(const std::filesystem::path& file,
                                                                        const std::stop_token& stop) {
    // Open first and judge the descriptor: a path checked by name and then read could be a
    // link to a device, a FIFO or a file that grew in between.
    std::optional<raid::reader::RegularFile> opened;
    try {
        opened.emplace(raid::reader::RegularFile::open(file));
    } catch (const raid::reader::FileReadError& e) {
        if (e.kind() == raid::reader::FileReadError::Kind::missing) {
            lastSignature_.reset();
            return std::nullopt;
        }
        if (e.kind() == raid::reader::FileReadError::Kind::notRegular) throw raid::AccountSnapshotError(kTooLarge);
        throw;
    }
    const struct stat& first = opened->status();
    if (first.st_size > static_cast<off_t>(raid::kAccountCaptureSizeLimit)) throw raid::AccountSnapshotError(kTooLarge);
    const Signature before = signatureOf(first);
    if (lastSignature_ == before) return std::nullopt;

    opened->readUpTo(buffer_, raid::kAccountCaptureSizeLimit);
    const std::size_t used = buffer_.size();
    if (used > raid::kAccountCaptureSizeLimit) throw raid::AccountSnapshotError(kTooLarge);
    raid::reader::throwIfCancelled(stop);
    const std::string_view bytes(buffer_.data(), used);

    const raid::Sha256Digest digest = raid::sha256(bytes);
    std::optional<raid::AccountSnapshot> result;
    if (lastDigest_ != digest) result = raid::AccountCoding::decode(bytes, now_());

    // The name may point elsewhere by now: only a file that stayed the same is remembered.
    struct stat second {};
    if (::stat(file.c_str(), &second) != 0) throwErrno(file);
    if (signatureOf(second) == before && static_cast<std::int64_t>(used) == before.size)
        lastSignature_ = before;
    else
        lastSignature_.reset();
    lastDigest_ = digest;
    return result;
}

}  // namespace vq
