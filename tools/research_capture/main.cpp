// make-research-capture COPIES [--sample | --forecast]: a generated capture for the research
// commands' shell tests (copies 1 to 6 are the reviewed Wixwell team and a Gnut), written to
// stdout. Valid from 1754000100 - 300 seconds on. With --forecast, every copy is of a champion
// whose skills the formula table lists, so the Clan Boss forecast can play any five of them
// (the formula table is found as the program's resources are). A capture that would pass the
// capture limit (forecast copies beyond about 650) is refused with its sentence and exit 1.
#include <cstdlib>
#include <iostream>
#include <string>

#include "account/account_coding.hpp"
#include "account/account_snapshot_error.hpp"
#include "reader/common/standard_output.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/research_fixtures.hpp"
#include "testing/rotation_capture_fixtures.hpp"

int main(int argc, char** argv) {
    raid::reader::StandardOutput output;
    const std::string option = argc == 3 ? argv[2] : "";
    if (argc < 2 || argc > 3 || (argc == 3 && option != "--sample" && option != "--forecast")) {
        std::cerr << "usage: make-research-capture COPIES [--sample | --forecast]\n";
        return 2;
    }
    const long copies = std::strtol(argv[1], nullptr, 10);
    if (copies < 6 || copies > 1000) {
        std::cerr << "make-research-capture: COPIES from 6 to 1000\n";
        return 2;
    }
    const auto count = static_cast<std::size_t>(copies);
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
