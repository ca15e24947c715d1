// make-research-capture COPIES [--sample | --forecast]: a generated capture for the research
// commands' shell tests (copies 1 to 6 are the reviewed Wixwell team and a Gnut), written to
// stdout. Valid from 1754000100 - 300 seconds on. With --forecast, every copy is of a champion
// whose skills the formula table lists, so the Clan Boss forecast can play any five of them
// (the formula table is found as the program's resources are). A capture that would pass the
// capture limit (forecast copies beyond about 650) is refused with its sentence and exit 1.
// --help or -h prints the usage; COPIES other than a whole number from 6 to 1000 ("6x", "1e3")
// is a usage error, exit 2.
#include <iostream>
#include <string>

#include "account/account_coding.hpp"
#include "account/account_snapshot_error.hpp"
#include "common/number_text.hpp"
#include "reader/common/standard_output.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/research_fixtures.hpp"
#include "testing/rotation_capture_fixtures.hpp"

namespace {

constexpr const char* kUsage = "usage: make-research-capture COPIES [--sample | --forecast]\n";

// A mistake in the command line: what was wrong, then the usage, and the usage exit code.
int usageError(const std::string& sentence) {
    std::cerr << "make-research-capture: " << sentence << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    raid::reader::StandardOutput output;
    if (const auto answered = raid::reader::answerHelp(output, argc, argv, kUsage)) return *answered;
    const std::string option = argc == 3 ? argv[2] : "";
    if (argc < 2 || argc > 3 || (argc == 3 && option != "--sample" && option != "--forecast")) {
        std::cerr << kUsage;
        return 2;
    }
    const auto copies = raid::numberIn<std::size_t>(argv[1], 6, 1000);
    if (!copies) return usageError(std::string("COPIES takes a number from 6 to 1000, not \"") + argv[1] + "\"");
    const std::size_t count = *copies;
    raid::AccountSnapshot snapshot = option == "--forecast" ? raid::testing::rotation::forecastCapture(count)
                                                            : raid::testing::researchCapture(count);
    snapshot.isSample = option == "--sample";
    try {
        std::cout << raid::AccountCoding::encode(snapshot, raid::testing::kCaptureNow);
    } catch (const raid::AccountSnapshotError& e) {
        // A forecast copy keeps every detail the forecast reads (about 6 KB), so fewer than
        // 1000 fit within the capture limit.
        std::cerr << "make-research-capture: " << e.what() << " Ask for fewer copies.\n";
        return 1;
    }
    if (const auto failure = output.finish()) {
        std::cerr << *failure << '\n';
        return 1;
    }
    return 0;
}
