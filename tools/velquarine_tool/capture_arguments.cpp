#include "capture_arguments.hpp"

#include <cerrno>
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "account/account_coding.hpp"
#include "common/user_facing_error.hpp"
#include "json/json.hpp"
#include "plain_text.hpp"
#include "reader/common/regular_file.hpp"
#include "store/stored_limits.hpp"

namespace vqtool {

double parseSeconds(const std::string& text) {
    if (const auto seconds = numberIn<double>(text, vq::kEarliestStoredDate, vq::kLatestStoredDate)) return *seconds;
    // Written out whole: the stream would give the latest date as 2.53402e+11.
    throw UsageError{"--now takes seconds since 1970 from " + json::write(json::Value(vq::kEarliestStoredDate)) + " to " +
                     json::write(json::Value(vq::kLatestStoredDate)) + ", not \"" + text + "\""};
}

CaptureArguments parseCaptureArguments(const Args& args) {
    std::optional<std::string> file;
    std::optional<double> now;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--now") {
            if (now) throw UsageError{"--now given twice"};
            if (i + 1 == args.size()) throw UsageError{"--now needs a value"};
            now = parseSeconds(args[++i]);
        } else if (args[i].starts_with("--")) {
            throw UsageError{"unknown option " + args[i]};
        } else if (file) {
            throw UsageError{"only one capture file is read at a time"};
        } else {
            file = args[i];
        }
    }
    if (!file) throw UsageError{"no capture file given"};
    return {*file, now};
}

std::string readFileUpTo(const std::string& path, std::size_t limit) {
    return raid::reader::readRegularFileUpTo(path, limit);
}

std::string readCaptureFile(const std::string& path) { return readFileUpTo(path, raid::kAccountCaptureSizeLimit); }

raid::AccountSnapshot decodeCaptureFile(const std::string& path, double now) {
    try {
        return raid::AccountCoding::decode(readCaptureFile(path), now);
    } catch (const json::DecodeError& e) {
        throw raid::UserFacingError(std::string("The capture could not be read: ") + e.what());
    }
}


const std::string& textOption(const std::string& option, const std::string& text) {
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t length = utf8SequenceAt(rest);
        if (length == 0) throw UsageError{option + " takes UTF-8 text, not \"" + text + "\""};
        rest.remove_prefix(length);
    }
    return text;
}

std::vector<std::string> parseList(const std::string& option, const std::string& text) {
    textOption(option, text);
    std::vector<std::string> items;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        if (item.empty()) throw UsageError{option + " takes ids separated by commas, not \"" + text + "\""};
        items.push_back(item);
    }
    if (items.empty()) throw UsageError{option + " needs at least one id"};
    return items;
}

int refuse(const std::string& sentence) {
    // A sentence may quote a name or a file's text: one line, and nothing the terminal obeys.
    std::cerr << visibleText(sentence) << '\n';
    return 1;
}

}  // namespace vqtool
