#include <iostream>
#include <string>

#include "account/account_coding.hpp"
#include "account/capture_fingerprint.hpp"
#include "capture_arguments.hpp"
#include "commands.hpp"
#include "json/json.hpp"

namespace vqtool {

int checkCapture(const Args& args) {
    const CaptureArguments arguments = parseCaptureArguments(args);
    const std::string bytes = readCaptureFile(arguments.file);
    const double clock = arguments.now.value_or(raid::currentCaptureTime());
    try {
        const raid::AccountSnapshot snapshot = raid::AccountCoding::decode(bytes, clock);
        const std::string fingerprint = raid::canonicalSHA256(snapshot, clock);
        std::cout << "digest " << raid::AccountDigest::sha256Hex(bytes) << '\n'
                  << "fingerprint " << fingerprint << '\n';
        return 0;
    } catch (const raid::AccountSnapshotError& e) {
        return refuse(e.what());
    } catch (const json::DecodeError& e) {
        return refuse(e.what());
    }
}

}  // namespace vqtool
