#include "testing/rotation_capture_fixtures.hpp"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "account/account_coding.hpp"
#include "json/json.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/testing.hpp"

namespace raid::testing::rotation {
namespace rotation_capture_fixtures_test {

// samples/rotation_capture.json is this fixture as a file, for the README's worked example and
// the command-line test. VQ_REGENERATE_SAMPLES=1 rewrites it.
TEST(RotationCaptureSample, MatchesTheFixture) {
    const std::string path = sourceDir() + "/samples/rotation_capture.json";
    const std::string expected =
        json::write(json::parse(AccountCoding::encode(reviewedTeamCapture(), kCaptureTime)), {.pretty = true}) + "\n";
    if (std::getenv("VQ_REGENERATE_SAMPLES")) std::ofstream(path, std::ios::binary) << expected;
    EXPECT_EQ(readFile(path), expected) << "regenerate with VQ_REGENERATE_SAMPLES=1";
    EXPECT_NO_THROW(AccountCoding::decode(readFile(path), kCaptureTime));
}

}  // namespace rotation_capture_fixtures_test
}  // namespace raid::testing::rotation
