// Captures and setups for the rotation research tools: a current-version capture whose first
// five copies are the reviewed team with verified skill books and Clan Boss stat inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "account/account_snapshot.hpp"
#include "clanboss/rotation_experiment.hpp"
#include "clanboss/rotation_setup.hpp"

namespace raid::testing::rotation {

inline constexpr double kCaptureTime = 1754000000;
inline constexpr const char* kCurrentSource = "velquarine test reader; RAID 11.90.1 / metadata v39";

// Copies 0-4: Wixwell, Mikage, Acrizia, Mad Hatter, Geomancer (instance ids "copy-1" ... "copy-5"),
// copy 5 a Kael ("copy-6") with its own main-form list. Valid as of kCaptureTime.
AccountSnapshot reviewedTeamCapture();

// Gives a copy the champion and main-form skills at their maximum level (game ids type × 10 + place).
void makeCopyOf(AccountChampion& copy, const std::string& championID, const std::vector<std::int64_t>& skillIDs);

// A generated capture in full detail (Clan Boss stat inputs included) of copies drawn from the
// champions whose main-form skills the shipped formula table lists, each copy carrying those
// skill ids, so that a forecast of any five of them plays its fights. Not marked as a sample;
// valid as of kCaptureTime.
AccountSnapshot forecastCapture(std::size_t copyCount, std::uint64_t seed = 23);

// An experiment on the capture's first five copies, the first leading, against the Magic boss
// (the capture valid as of kCaptureTime).
ClanBossRotationExperiment firstFiveExperiment(const AccountSnapshot& capture);

// The five reviewed copies in table order, Wixwell leading, 6 boss turns against a Void boss,
// the stun on Acrizia and Intercept falling back to Acrizia.
ClanBossRotationSetup::Choices reviewedTeamChoices();
ClanBossRotationSetup reviewedTeamSetup(const AccountSnapshot& snapshot);

}  // namespace raid::testing::rotation
