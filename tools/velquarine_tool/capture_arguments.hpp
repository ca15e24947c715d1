// What the subcommands share: the "FILE [--now SECONDS]" arguments, reading a capture file
// within the size limit, reading every option's number and value list, and printing a refusal.
#pragma once

#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "account/account_snapshot.hpp"
#include "common/number_text.hpp"
#include "common/raw_values.hpp"

#include "commands.hpp"

namespace vqtool {

struct CaptureArguments {
    std::string file;
    std::optional<double> now;   // seconds since 1970; absent: the current time
};

// An option's number, read whole as a T (see raid::numberIn). Each option says in its own words
// what it takes.
using raid::numberIn;

// An option's number from `low` to `high`, read as numberIn reads it. A value outside is a usage
// error as "abc" is, naming the option, its range and the value given:
// `--port takes a number from 0 to 65535, not "65536"`.
template <class T>
T numberFrom(const std::string& option, const std::string& text, T low, T high) {
    if (const auto value = numberIn<T>(text, low, high)) return *value;
    std::ostringstream range;
    range << low << " to " << high;
    throw UsageError{option + " takes a number from " + range.str() + ", not \"" + text + "\""};
}

// The value of --now: seconds since 1970 within the dates the store is written with
// (vq::kEarliestStoredDate ... vq::kLatestStoredDate). Throws UsageError otherwise, naming --now
// and the value.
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

// An option's text that goes into a file or a result as text (an id, a name, evidence): UTF-8,
// as every document the tool writes and reads is. Anything else is a usage error naming the
// option and the value: `--evidence takes UTF-8 text, not "ev\xff\xfe"`. A file's path is no
// such text and is taken as given.
const std::string& textOption(const std::string& option, const std::string& text);

// Ids separated by commas, none empty, as textOption takes text. Throws UsageError otherwise.
std::vector<std::string> parseList(const std::string& option, const std::string& text);

// Prints the sentence as one line on standard error, its control characters shown as
// visibleText shows them, and gives the refusal exit code.
int refuse(const std::string& sentence);

}  // namespace vqtool
