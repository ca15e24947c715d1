// Small hand-made captures for tests: one valid capture that exercises every optional part,
// and the clock it is judged against.
#pragma once

#include <string>

#include "account/account_snapshot.hpp"

namespace raid::testing {

// Seconds since 1970; the fixtures are dated shortly before it.
inline constexpr double kCaptureNow = 1754000100;

// Two copies: the first with gear (main and accessory), relic with a filled and an empty
// socket, awakening, empowerment, skill limits, mastery limit and main-form skills; the
// second with none of the optional parts. Valid as of kCaptureNow.
AccountSnapshot smallCapture();

// One copy ("raid-hero:1" of kael) with empty gear and stat inputs of static-data revision 3:
// rank 6 at level 60 with multipliers of 1, so the scaled base is the captured base (HP × 15),
// and an empty bonus group for every source.
AccountChampion plainCalculatedCopy();

// The whole content of a file, bytes unchanged.
std::string readFile(const std::string& path);

// The path of a file under RaidCore/testing/data.
std::string testDataPath(const std::string& name);

}  // namespace raid::testing
