// Reads the account capture file for the application model's watch, cheaply: the file is read
// only when its size, modification time or file number changed, and decoded only when the
// SHA-256 of its bytes is new. Not thread-safe: one owner calls read() from one thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>

#include "account/account_snapshot.hpp"
#include "common/sha256.hpp"

namespace vq {

class MacCaptureFileMonitor {
public:
    struct Signature {
        std::int64_t size = 0;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        std::uint64_t inode = 0;

        friend bool operator==(const Signature&, const Signature&) = default;
    };

    // `now` dates the validation of decoded captures (seconds since 1970).
    explicit MacCaptureFileMonitor(std::function<double()> now = nullptr);

    // The capture the file holds when its content is new; nothing when there is no file or
    // nothing new. Throws AccountSnapshotError "The account capture is too large." for more
    // than 4194304 bytes (also for anything that is not a regular file), the decoder's
    // errors, reader::FileReadError when the file cannot be read, and reader::Cancelled when
    // `stop` was requested once the bytes were read. After any failure but a cancellation the
    // next content read is new, even the content read before the failure.
    std::optional<raid::AccountSnapshot> read(const std::filesystem::path& file, const std::stop_token& stop = {});

    const std::optional<Signature>& lastSignature() const { return lastSignature_; }
    const std::optional<raid::Sha256Digest>& lastDigest() const { return lastDigest_; }

private:
    std::optional<raid::AccountSnapshot> readChanged(const std::filesystem::path& file, const std::stop_token& stop);

    std::function<double()> now_;
    std::optional<Signature> lastSignature_;
    std::optional<raid::Sha256Digest> lastDigest_;
    std::string buffer_;   // kept between reads: refilling pages already held is cheaper
};

}  // namespace vq
