// The capture fingerprint: the SHA-256 of a capture's canonical JSON (sorted keys, compact,
// "/" escaped), which ties research records to exactly one capture.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "account/account_coding.hpp"

namespace raid {

// Validates as of `now` first, so an invalid capture never gets a fingerprint. The clock
// does not enter the hashed text: a valid capture gives the same 64 characters at any time.
std::string canonicalSHA256(const AccountSnapshot& snapshot, double now = currentCaptureTime());

// How many fingerprints this process has computed. A computation that builds many records
// from one capture should fingerprint it once; tests read this to see that it does.
std::uint64_t fingerprintsComputed();

// A capture validated as of one moment, with its fingerprint: what every research record
// built from it checks first. A computation that builds many records from one capture checks
// it once and hands this on. It refers to the capture, which must outlive it.
class CheckedCapture {
public:
    // Validation's error passes unchanged.
    static CheckedCapture check(const AccountSnapshot& snapshot, double now);

    const AccountSnapshot& snapshot() const { return *snapshot_; }
    const std::string& sha256() const { return sha256_; }

private:
    CheckedCapture(const AccountSnapshot& snapshot, std::string sha256)
        : snapshot_(&snapshot), sha256_(std::move(sha256)) {}

    const AccountSnapshot* snapshot_;
    std::string sha256_;
};

}  // namespace raid
