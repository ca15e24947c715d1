// Writes the reader's documents to disk atomically: account captures, stat validation
// records and saved skill presets.
#pragma once

#include <filesystem>
#include <string_view>

#include "account/account_coding.hpp"
#include "account/account_snapshot.hpp"
#include "reader/readers/skill_preset_capture.hpp"
#include "research/equipped_stats_validation.hpp"

namespace raid::reader::AccountCaptureFile {

// Encodes the snapshot (validated as of `now`; AccountSnapshotError passes through and
// nothing is written) and writes it with writeAtomically().
void write(const AccountSnapshot& snapshot, const std::filesystem::path& destination,
           double now = currentCaptureTime());

// The validation record checked as of `now` and written as its file form.
void writeValidation(const EquippedStatsValidation& validation, const std::filesystem::path& destination,
                     double now = currentCaptureTime());

// The preset capture in its file form (at most 16 MiB).
void writeSkillPresets(const RaidSkillPresetCapture& capture, const std::filesystem::path& destination);

// writeFileAtomically() with the capture's temporary name ".capture-<uuid>.json".
void writeAtomically(std::string_view bytes, const std::filesystem::path& destination);

}  // namespace raid::reader::AccountCaptureFile
