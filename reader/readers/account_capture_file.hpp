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
// nothing is written), checks it with readableDocument() and writes it with writeAtomically().
void write(const AccountSnapshot& snapshot, const std::filesystem::path& destination,
           double now = currentCaptureTime());

// The validation record checked as of `now` and written as its file form.
void writeValidation(const EquippedStatsValidation& validation, const std::filesystem::path& destination,
                     double now = currentCaptureTime());

// The preset capture in its file form (at most 16 MiB).
void writeSkillPresets(const RaidSkillPresetCapture& capture, const std::filesystem::path& destination);

// The document as it may be written: one that holds a byte that is no part of valid UTF-8 (a
// text the game gave that way, its version say) would be refused by every reader of the file,
// the program's own check included, so it fails here with ReaderError::runtime("a text read
// from the game is not valid UTF-8") and nothing is written. write, writeValidation and
// writeSkillPresets check their documents with it; so does any other writer of a document made
// from the game.
std::string_view readableDocument(std::string_view bytes);

// writeFileAtomically() with the capture's temporary name ".capture-<uuid>.json".
void writeAtomically(std::string_view bytes, const std::filesystem::path& destination);

}  // namespace raid::reader::AccountCaptureFile
