// What the capture subcommands share: the "FILE [--now SECONDS]" arguments, reading a capture
// file within the size limit, and printing a refusal.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "account/account_snapshot.hpp"
#include "common/raw_values.hpp"

#include "commands.hpp"

namespace vqtool {

struct CaptureArguments {
    std::string file;
    std::optional<double> now;   // seconds since 1970; absent: the current time
};

// The value of --now: seconds since 1970, finite. Throws UsageError otherwise.
double parseSeconds(const std::string& text);

// Throws UsageError for a missing or second file, a bad --now or an unknown option.
CaptureArguments parseCaptureArguments(const Args& args);

// At most one byte past `limit`: enough to tell an oversized file without reading all of it.
// Only a regular file is read, and never waited on; anything else, or a file that cannot be
// read, throws reader::FileReadError with its sentence.
std::string readFileUpTo(const std::string& path, std::size_t limit);
// The same within the capture limit.
std::string readCaptureFile(const std::string& path);
// The capture file decoded (not yet validated); a file that is no capture is a UserFacingError
// whose sentence says so.
raid::AccountSnapshot decodeCaptureFile(const std::string& path, double now);

// An option's raw value from its enumeration's table; UsageError names the known values.
template <class E, std::size_t N>
E parseRaw(const raid::RawValues<E, N>& table, const std::string& option, const std::string& text) {
    if (auto value = table.parse(text)) return *value;
    std::string known;
    for (const auto& [e, raw] : table.entries) known += (known.empty() ? "" : ", ") + std::string(raw);
    throw UsageError{option + " takes one of " + known + ", not \"" + text + "\""};
}

// Ids separated by commas, none empty. Throws UsageError otherwise.
std::vector<std::string> parseList(const std::string& option, const std::string& text);

// Prints the sentence as one line and gives the refusal exit code.
int refuse(std::string sentence);

}  // namespace vqtool
