// Writes account captures to disk atomically.
#pragma once

#include <filesystem>
#include <string_view>

#include "account/account_coding.hpp"
#include "account/account_snapshot.hpp"

namespace raid::reader::AccountCaptureFile {

// Encodes the snapshot (validated as of `now`; AccountSnapshotError passes through and
// nothing is written) and writes it with writeAtomically().
void write(const AccountSnapshot& snapshot, const std::filesystem::path& destination,
           double now = currentCaptureTime());

// writeFileAtomically() with the capture's temporary name ".capture-<uuid>.json".
void writeAtomically(std::string_view bytes, const std::filesystem::path& destination);

}  // namespace raid::reader::AccountCaptureFile
