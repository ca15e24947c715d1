/*
 * Measures how an edge profile repeats. strongestPeriod searches the autocorrelation of the
 * mean-free profile for the best lag around an expected pitch. phase folds the profile onto one
 * period to find where its edges fall. countBoundaries tests predicted boundary positions against
 * local peaks and their median background, using median. The functions share no state.
 */
#include "rosterscan/roster_grid_periodicity.hpp"

#include <algorithm>
#include <cmath>

namespace raid::RosterGridPeriodicity {

namespace {

// Halves away from zero; callers have bounded the value to the profile's range first.
std::int64_t nearest(double v) { return static_cast<std::int64_t>(std::round(v)); }

// Modulo that is never negative for positive n: wrap(-1, 8) is 7, where -1 % 8 alone gives -1.
std::int64_t wrap(std::int64_t i, std::int64_t n) { return ((i % n) + n) % n; }

}  // namespace

std::vector<double> autocorrelation(const std::vector<double>& x, std::int64_t maxLag) {
    const std::int64_t lags = std::max<std::int64_t>(maxLag, 0);
    std::vector<double> result(static_cast<std::size_t>(lags) + 1, 0.0);
    const auto n = static_cast<std::int64_t>(x.size());
    if (n == 0) return result;
    double sum = 0;
    for (double v : x) sum += v;
    const double mean = sum / static_cast<double>(n);
    std::vector<double> c(x.size());
    double energy = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
        c[k] = x[k] - mean;
        energy += c[k] * c[k];
    }
    // A constant profile gives zero energy, and a NaN gives NaN energy; the negated test catches
    // both and leaves every lag at 0.
    if (!(energy > 0)) return result;
    // Lags at or past n stay 0. Each sum has n - t terms and is divided by the lag-0 energy, so
    // lag 0 comes out exactly 1.
    for (std::int64_t t = 0; t <= lags && t < n; ++t) {
        double s = 0;
        for (std::int64_t k = 0; k + t < n; ++k) s += c[static_cast<std::size_t>(k)] * c[static_cast<std::size_t>(k + t)];
        result[static_cast<std::size_t>(t)] = s / energy;
    }
    return result;
}

std::optional<Period> strongestPeriod(const std::vector<double>& profile, double expected, double tolerance) {
    const double lo = expected * (1 - tolerance);
    // Negated so that a NaN expected value also returns nothing.
    if (!(lo >= 1)) return std::nullopt;
    const double hi = expected * (1 + tolerance);
    const auto n = static_cast<double>(profile.size());
    if (!(std::ceil(hi) + 1 < n)) return std::nullopt;   // also keeps the conversion below in range
    // One past ceil(hi), so that interpolating at hi can still read a[i + 1]. With expected 20.3
    // and tolerance 0.03, hi is about 20.91 and m is 22.
    const auto m = static_cast<std::int64_t>(std::ceil(hi)) + 1;
    const std::vector<double> a = autocorrelation(profile, m);
    if (lo > hi) return std::nullopt;
    // Linear interpolation between neighbouring lags: at(19.7) is 0.3 × a[19] + 0.7 × a[20].
    auto at = [&](double s) {
        if (s < 0) return 0.0;
        const auto i = static_cast<std::size_t>(s);
        if (i + 1 < a.size()) {
            const double f = s - static_cast<double>(i);
            return (1 - f) * a[i] + f * a[i + 1];
        }
        return a.empty() ? 0.0 : a.back();
    };
    Period best{lo, at(lo)};
    // Strict > keeps the first maximum among equal strengths.
    for (double s = lo + 0.1; s <= hi; s += 0.1) {
        const double v = at(s);
        if (v > best.strength) best = {s, v};
    }
    return best;
}

std::optional<double> phase(const std::vector<double>& profile, double offset, double period, double smoothing) {
    if (!(2 * period >= 3.5) || !std::isfinite(period)) return std::nullopt;   // fewer than 4 bins
    if (static_cast<double>(profile.size()) < std::trunc(period)) return std::nullopt;
    // Bins are half a pixel wide: a period of 20 gives 40 bins, and 1.75 gives 4.
    const std::int64_t bins = nearest(2 * period);
    std::vector<double> sums(static_cast<std::size_t>(bins), 0.0);
    std::vector<std::int64_t> counts(static_cast<std::size_t>(bins), 0);
    for (std::size_t j = 0; j < profile.size(); ++j) {
        const double within = std::fmod(offset + static_cast<double>(j), period);
        // fmod keeps the sign of a negative offset, so the scaled bin can be negative; wrap folds
        // it back into 0 … bins - 1.
        const auto bin = static_cast<std::size_t>(wrap(static_cast<std::int64_t>(within / period * static_cast<double>(bins)), bins));
        sums[bin] += profile[j];
        counts[bin] += 1;
    }
    std::vector<double> means(sums.size(), 0.0);
    for (std::size_t b = 0; b < sums.size(); ++b)
        if (counts[b] > 0) means[b] = sums[b] / static_cast<double>(counts[b]);
    // Triangular weights: with smoothing 2.5 the radius is 5, and bin i + d weighs 6 - |d|.
    const std::int64_t radius = std::max<std::int64_t>(0, nearest(2 * smoothing));
    std::int64_t bestBin = 0;
    double bestScore = 0;
    for (std::int64_t i = 0; i < bins; ++i) {
        double score = 0;
        for (std::int64_t d = -radius; d <= radius; ++d)
            score += means[static_cast<std::size_t>(wrap(i + d, bins))] * static_cast<double>(radius + 1 - std::abs(d));
        // i == 0 seeds the best even when every score is 0 or negative; later ties keep the
        // earlier bin.
        if (i == 0 || score > bestScore) {
            bestBin = i;
            bestScore = score;
        }
    }
    // The middle of the bin. With spikes at pixel 105 and period 20, bin 10 of 40 wins, and 20 ×
    // 10.5 / 40 = 5.25.
    return period * (static_cast<double>(bestBin) + 0.5) / static_cast<double>(bins);
}

std::int64_t countBoundaries(const std::vector<double>& profile, double offset, const std::vector<double>& positions,
                             double pitch) {
    const auto n = static_cast<std::int64_t>(profile.size());
    const auto half = static_cast<std::int64_t>(pitch * 0.5);
    std::vector<double> peaks;
    std::vector<double> backgrounds;
    for (double position : positions) {
        const double index = std::round(position) - offset;
        // Far outside the profile both windows are empty; this also keeps the conversion in range.
        if (!(index > -static_cast<double>(half) - 4 && index < static_cast<double>(n + half) + 4)) continue;
        const auto c = static_cast<std::int64_t>(index);
        const std::int64_t peakFrom = std::max<std::int64_t>(0, c - 3), peakTo = std::min(n - 1, c + 3);
        const std::int64_t backFrom = std::max<std::int64_t>(0, c - half), backTo = std::min(n, c + half);
        if (peakFrom > peakTo || backFrom >= backTo) continue;
        peaks.push_back(*std::max_element(profile.begin() + peakFrom, profile.begin() + peakTo + 1));
        backgrounds.push_back(median({profile.begin() + backFrom, profile.begin() + backTo}));
    }
    if (peaks.empty()) return 0;
    const double typical = median(peaks);
    std::int64_t count = 0;
    for (std::size_t i = 0; i < peaks.size(); ++i)
        if (peaks[i] > 0 && peaks[i] >= 2 * backgrounds[i] && peaks[i] >= 0.35 * typical) ++count;
    return count;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace raid::RosterGridPeriodicity
