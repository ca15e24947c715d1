// How a test program ends. CTest runs each suite as one process, so the exit code speaks for all
// of its tests: any failure fails it; otherwise a test that skipped (a part of the machine it
// needs is missing, said in its message) marks the suite skipped, never silently passed.
#pragma once

#include <gtest/gtest.h>

namespace raid::testing {

inline constexpr int kSkippedExitCode = 77;

inline int runAllTests() {
    if (RUN_ALL_TESTS() != 0) {
        return 1;
    }
    return ::testing::UnitTest::GetInstance()->skipped_test_count() > 0 ? kSkippedExitCode : 0;
}

}  // namespace raid::testing
