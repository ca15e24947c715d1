// The measurements behind the grid fit: how strongly an edge profile repeats with a period
// near the expected card pitch, where in that period its edges lie, and how many expected
// card boundaries really show as edges.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace raid::RosterGridPeriodicity {

// Normalised autocorrelation of the mean-free profile for lags 0 … max(maxLag, 0); every
// entry is 0 when the profile has no energy.
std::vector<double> autocorrelation(const std::vector<double>& profile, std::int64_t maxLag);

struct Period {
    double period = 0;
    double strength = 0;   // the autocorrelation there, at most 1
    friend bool operator==(const Period&, const Period&) = default;
};

// The lag of highest autocorrelation within expected × (1 ± tolerance), in steps of 0.1 from
// the low end, the first maximum winning; nothing when the period is under about one pixel
// or the profile is too short for the lags.
std::optional<Period> strongestPeriod(const std::vector<double>& profile, double expected, double tolerance);

// Position within one period of the strongest edge, in half-pixel bins smoothed by a
// circular triangular kernel of `smoothing` pixels; nothing for a period under 1.75 pixels
// or a profile shorter than one period.
std::optional<double> phase(const std::vector<double>& profile, double offset, double period, double smoothing);

// How many of `positions` carry an edge: a peak within ±3 pixels at least twice the median
// of the half pitch around it and at least 0.35 of the median peak.
std::int64_t countBoundaries(const std::vector<double>& profile, double offset, const std::vector<double>& positions,
                             double pitch);

double median(std::vector<double> values);

}  // namespace raid::RosterGridPeriodicity
