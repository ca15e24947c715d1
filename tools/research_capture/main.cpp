// make-research-capture COPIES [--sample]: a generated capture for the research commands'
// shell tests (copies 1 to 6 are the reviewed Wixwell team and a Gnut), written to stdout.
// Valid from 1754000100 - 300 seconds on.
#include <cstdlib>
#include <iostream>
#include <string>

#include "account/account_coding.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/research_fixtures.hpp"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--sample")) {
        std::cerr << "usage: make-research-capture COPIES [--sample]\n";
        return 2;
    }
    const long copies = std::strtol(argv[1], nullptr, 10);
    if (copies < 6 || copies > 1000) {
        std::cerr << "make-research-capture: COPIES from 6 to 1000\n";
        return 2;
    }
    raid::AccountSnapshot snapshot = raid::testing::researchCapture(static_cast<std::size_t>(copies));
    snapshot.isSample = argc == 3;
    std::cout << raid::AccountCoding::encode(snapshot, raid::testing::kCaptureNow);
    return 0;
}
