// The capture fingerprint: the SHA-256 of a capture's canonical JSON (sorted keys, compact,
// "/" escaped), which ties research records to exactly one capture.
#pragma once

#include <string>

#include "account/account_coding.hpp"

namespace raid {

// Validates as of `now` first, so an invalid capture never gets a fingerprint. The clock
// does not enter the hashed text: a valid capture gives the same 64 characters at any time.
std::string canonicalSHA256(const AccountSnapshot& snapshot, double now = currentCaptureTime());

}  // namespace raid
