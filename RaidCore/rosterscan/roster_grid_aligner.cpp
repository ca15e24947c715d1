/*
 * Fits a template's card grid to a screenshot. `run` turns the image to gray, sums horizontal edge
 * strength into a column profile over the template's window to get the column pitch, phase and
 * boundary count, then sums vertical edge strength over the fitted columns to get the row pitch
 * and phase and keep the rows whose portraits show whole. Each refusal leaves `run` as a thrown
 * private `Failed`, which `check` turns into the failure side of the variant and `fit` into a
 * RosterGridCheckError. `geometry`, `grayscalePixels`, `strongestPhase` and `rowStarts` are the
 * steps `run` relies on.
 */
#include "rosterscan/roster_grid_aligner.hpp"

#include <cmath>
#include <cstdlib>

#include "rosterscan/roster_grid_check_texts.hpp"
#include "rosterscan/roster_grid_periodicity.hpp"

namespace raid {

RosterGridCheckError::RosterGridCheckError(RosterGridCheckFailure failure)
    : UserFacingError(rosterGridCheckTexts(failure).explanation), failure_(failure) {}

namespace RosterGridAligner {

namespace {

namespace P = RosterGridPeriodicity;

// Fraction of the height above which rows are left out of both profiles and of the row starts;
// 1080 × 0.15 gives row 162.
constexpr double kUsableFrom = 0.15;
// Passed with the template pitch to strongestPeriod for both the column and the row profile.
constexpr double kTolerance = 0.03;
// Column periodicity below this is refused as noCardColumns carrying the strength.
constexpr double kMinColumnStrength = 0.4;
// Row periodicity below this is refused as noCardRows carrying the strength.
constexpr double kMinRowStrength = 0.3;
constexpr double kPhaseSmoothing = 2.5;
// In pitches: the expected card boundary lies this far right of each column start.
constexpr double kCardEdge = 0.027;
// The grid snaps horizontally only when the measured offset is within this share of the template
// pitch (7.4 px at pitch 147.93) and the pitch is within kSnapPitch of it; kSnapPitch also decides
// the row snap.
constexpr double kSnapOffset = 0.05;
constexpr double kSnapPitch = 0.005;
// At least this share of the T.columns + 1 boundaries must be found; 12 expected needs 9.
constexpr double kBoundaryShare = 0.75;

// Carries a failure out of `run` as an exception; only `check` catches it.
struct Failed {
    RosterGridCheckFailure failure;
};

RosterGridFit run(const RgbaImage& image, const RosterScanGrid& T) {
    const auto W = image.width, H = image.height;
    // The profiles take differences between neighbouring pixels, so both sides need at least 2; an
    // invalid image also yields nullopt and is refused the same way.
    auto grayBuffer = (W >= 2 && H >= 2 && T.rows >= 1 && T.columns >= 1) ? grayscalePixels(image) : std::nullopt;
    if (!grayBuffer) throw Failed{RosterGridCheckFailure::noFullRows()};
    const std::vector<std::uint8_t>& gray = *grayBuffer;
    auto at = [&](std::int64_t y, std::int64_t x) {
        return static_cast<int>(gray[static_cast<std::size_t>(y * W + x)]);
    };
    const double Wd = static_cast<double>(W), Hd = static_cast<double>(H);
    // Only tested after the size check, so a tiny image with an unusable template still reports
    // noFullRows.
    if (!T.isUsable()) throw Failed{RosterGridCheckFailure::noCardColumns(0)};

    const RosterGridGeometry g = geometry(W, H, T);
    const std::int64_t y0 = g.firstUsableRow, a = g.windowStart, b = g.windowEnd;
    const double J = g.left, L = g.columnPitch;
    // Keeps the row profile, H − 1 − y0 entries long, at least two entries.
    if (y0 >= H - 2) throw Failed{RosterGridCheckFailure::noFullRows()};
    // The window must be wider than two template pitches, e.g. more than trunc(2 × 147.93) = 295
    // px.
    if (!(static_cast<double>(b - a) > std::trunc(2 * L))) throw Failed{RosterGridCheckFailure::noCardColumns(0)};

    // Column profile: horizontal differences summed over every second row of the usable area.
    std::vector<double> columns(static_cast<std::size_t>(b - a), 0.0);
    // Reading x = a + i + 1 stays inside because `geometry` clamps windowEnd to at most W − 1.
    for (std::int64_t y = y0; y < H; y += 2)
        for (std::int64_t i = 0; i < b - a; ++i)
            columns[static_cast<std::size_t>(i)] += std::abs(at(y, a + i + 1) - at(y, a + i));

    const auto period = P::strongestPeriod(columns, L, kTolerance);
    if (!period) throw Failed{RosterGridCheckFailure::noCardColumns(0)};
    const double R = period->period, Q = period->strength;
    if (Q < kMinColumnStrength) throw Failed{RosterGridCheckFailure::noCardColumns(Q)};
    // Given `a` as offset, the phase comes back as an image x position, which the next lines
    // compare with J.
    const auto P0 = P::phase(columns, static_cast<double>(a), R, kPhaseSmoothing);
    if (!P0) throw Failed{RosterGridCheckFailure::noCardColumns(Q)};

    // w is the measured boundary minus the template's first expected boundary, folded into (−R/2,
    // R/2]: with P0 = 140, J = 115.2 and L = R = 147.93 the expected edge is 119.19 and w = 20.8;
    // fmod can return a negative value, which the second fold handles.
    double w = std::fmod(*P0 - (J + kCardEdge * L), R);
    if (w > R * 0.5) w -= R;
    if (w <= -R * 0.5) w += R;
    const bool snapped = std::fabs(w) <= kSnapOffset * L && std::fabs(R / L - 1) <= kSnapPitch;
    const double v = snapped ? L : R;
    const double u = snapped ? J : J + w;

    // Boundaries are looked for where they were measured (offset w, pitch R) even when the grid
    // snaps to the template: an offset inside the snap tolerance, or a pitch a fraction of a
    // percent off over 13 columns, would otherwise move the expected edges out of their ±3
    // pixel window and refuse a grid that fits.
    std::vector<double> positions;
    for (std::int64_t k = 0; k <= T.columns; ++k) {
        // Positions use the measured J + w and R even when snapped; those outside the image are
        // dropped but still count in `expected`, so they count as missing.
        const double position = ((J + w) + kCardEdge * R) + static_cast<double>(k) * R;
        if (position >= 0 && position < Wd) positions.push_back(position);
    }
    const std::int64_t found = P::countBoundaries(columns, static_cast<double>(a), positions, R);
    const std::int64_t expected = T.columns + 1;
    if (static_cast<double>(found) < kBoundaryShare * static_cast<double>(expected))
        throw Failed{RosterGridCheckFailure::partialGrid(found, expected)};

    // Row profile: vertical differences summed over every fourth column of the grid.
    const double c0Raw = std::trunc(u), c1Raw = std::trunc(u + v * static_cast<double>(T.columns));
    // Both ends are clamped to [0, W] before the integer conversion, so a grid running past either
    // image edge keeps only its visible columns.
    const std::int64_t c0 = c0Raw <= 0 ? 0 : (c0Raw >= Wd ? W : static_cast<std::int64_t>(c0Raw));
    const std::int64_t c1 = c1Raw >= Wd ? W : (c1Raw <= 0 ? 0 : static_cast<std::int64_t>(c1Raw));
    if (c0 >= c1) throw Failed{RosterGridCheckFailure::noCardColumns(Q)};
    // rows[i] sums the change from row y0 + i to y0 + i + 1, sampled at every fourth column from
    // c0.
    std::vector<double> rows(static_cast<std::size_t>(H - 1 - y0), 0.0);
    for (std::int64_t i = 0; i < H - 1 - y0; ++i) {
        double sum = 0;
        for (std::int64_t x = c0; x < c1; x += 4) sum += std::abs(at(y0 + i + 1, x) - at(y0 + i, x));
        rows[static_cast<std::size_t>(i)] = sum;
    }

    const double O = g.rowPitch;
    const auto rowPeriod = P::strongestPeriod(rows, O, kTolerance);
    // A missing period counts as strength 0 and fails the next test, which is what makes
    // dereferencing rowPeriod below valid; a threshold of 0 or less would remove that guard.
    const double U = rowPeriod ? rowPeriod->strength : 0;
    if (U < kMinRowStrength) throw Failed{RosterGridCheckFailure::noCardRows(U)};
    // Rows follow the measured pitch when it is clearly not the template's, as the columns do;
    // at the template pitch a screen whose rows are 1 % apart from it drifts a few pixels a
    // row and crops the lower portraits badly.
    const double pitch = std::fabs(rowPeriod->period / O - 1) <= kSnapPitch ? O : rowPeriod->period;
    // Offset y0 makes the returned bucket an image y position modulo the pitch.
    const auto p = strongestPhase(rows, static_cast<double>(y0), pitch);
    if (!p) throw Failed{RosterGridCheckFailure::noCardRows(U)};

    const RosterScanUnitRect& portrait = T.portraitRectInCell;
    const std::vector<double> starts =
        rowStarts(Hd, *p, pitch, portrait.y, portrait.y + portrait.height, static_cast<double>(y0));
    if (starts.empty()) throw Failed{RosterGridCheckFailure::noFullRows()};

    RosterGridFit fit;
    const auto rowCount = static_cast<std::int64_t>(starts.size());
    // Converted to fractions of the image: x = u / W, y = first row start / H, width = v × columns
    // / W, height = pitch × rows / H.
    fit.grid = {T.columns, rowCount,
                {u / Wd, starts.front() / Hd, v * static_cast<double>(T.columns) / Wd, pitch * static_cast<double>(rowCount) / Hd},
                T.portraitRectInCell};
    fit.columnPeriodicity = Q;
    fit.rowPeriodicity = U;
    fit.boundariesFound = found;
    fit.boundariesExpected = expected;
    fit.columnPitch = R;
    // The applied shift is 0 when snapped, while measuredShift keeps w either way.
    fit.horizontalShift = snapped ? 0 : w;
    fit.measuredShift = w;
    return fit;
}

}  // namespace

// Uses only the image size and the template; for 2400 × 1080 with the wide template this gives
// left 115.2, pitch 147.93, window 41 to 1816 and y0 = 162.
RosterGridGeometry geometry(std::int64_t width, std::int64_t height, const RosterScanGrid& T) {
    const double Wd = static_cast<double>(width), Hd = static_cast<double>(height);
    RosterGridGeometry g;
    g.left = T.gridRect.x * Wd;
    g.columnPitch = (T.gridRect.width * Wd) / static_cast<double>(T.columns);
    // A template far off the image gives a window outside it; clamping first keeps the
    // conversions in range without changing the outcome.
    const double start = std::trunc(g.left - g.columnPitch * 0.5);
    const double end = std::trunc(g.left + T.gridRect.width * Wd + g.columnPitch * 0.5);
    g.windowStart = start <= 0 ? 0 : (start >= Wd ? width : static_cast<std::int64_t>(start));
    // windowEnd is capped at width − 1, not width, so the column profile's right neighbour x + 1
    // stays in the image.
    g.windowEnd = end >= Wd - 1 ? width - 1 : (end <= 0 ? 0 : static_cast<std::int64_t>(end));
    g.firstUsableRow = static_cast<std::int64_t>(Hd * kUsableFrom);
    g.rowPitch = T.gridRect.height * Hd / static_cast<double>(T.rows);
    return g;
}

// Only `Failed` is caught here; any other exception from `run` passes through.
RosterGridCheck check(const RgbaImage& image, const RosterScanGrid& gridTemplate) {
    try {
        return run(image, gridTemplate);
    } catch (const Failed& f) {
        return f.failure;
    }
}

RosterGridFit fit(const RgbaImage& image, const RosterScanGrid& gridTemplate) {
    RosterGridCheck result = check(image, gridTemplate);
    if (auto* failure = std::get_if<RosterGridCheckFailure>(&result)) throw RosterGridCheckError(*failure);
    return std::get<RosterGridFit>(std::move(result));
}

std::optional<std::vector<std::uint8_t>> grayscalePixels(const RgbaImage& image) {
    if (!image.isValid()) return std::nullopt;
    std::vector<std::uint8_t> gray(static_cast<std::size_t>(image.width * image.height));
    const std::uint8_t* p = image.pixels.data();
    for (std::size_t i = 0; i < gray.size(); ++i, p += 4) {
        // Rec.601 weights in thousandths with +500 for rounding; the largest sum, 1000 × 255 +
        // 500, fits easily in 32 bits.
        const std::uint32_t luma = (299u * p[0] + 587u * p[1] + 114u * p[2] + 500u) / 1000u;
        // Scales by alpha with rounding, i.e. the colour over black: white at alpha 128 gives (255
        // × 128 + 127) / 255 = 128.
        gray[i] = static_cast<std::uint8_t>((luma * p[3] + 127u) / 255u);
    }
    return gray;
}

std::optional<double> strongestPhase(const std::vector<double>& values, double offset, double period) {
    // A period of at least 1.5 rounds to at least two buckets; a period not below values.size() +
    // 1 is refused.
    if (!(period >= 1.5) || !(period < static_cast<double>(values.size()) + 1)) return std::nullopt;
    const auto n = static_cast<std::int64_t>(std::round(period));
    if (n < 2 || static_cast<std::int64_t>(values.size()) < n) return std::nullopt;
    std::vector<double> sums(static_cast<std::size_t>(n), 0.0);
    std::vector<std::int64_t> counts(static_cast<std::size_t>(n), 0);
    for (std::size_t j = 0; j < values.size(); ++j) {
        // Truncating the fmod result can give n itself (period 10.4 reaches 10.39, bucket 10), and
        // a negative offset gives negative buckets; the modulo on the next line folds both into
        // [0, n).
        const auto bucket = static_cast<std::int64_t>(std::fmod(offset + static_cast<double>(j), period));
        const auto b = static_cast<std::size_t>(((bucket % n) + n) % n);
        sums[b] += values[j];
        counts[b] += 1;
    }
    std::optional<std::size_t> best;
    double bestMean = 0;
    for (std::size_t b = 0; b < sums.size(); ++b) {
        if (counts[b] == 0) continue;
        const double mean = sums[b] / static_cast<double>(counts[b]);
        // The strict > keeps the lowest bucket on a tie.
        if (!best || mean > bestMean) {
            best = b;
            bestMean = mean;
        }
    }
    if (!best) return std::nullopt;
    // Always a whole bucket index, so the phase is an integer pixel position.
    return static_cast<double>(*best);
}

std::vector<double> rowStarts(double imageHeight, double phase, double pitch, double portraitTop,
                              double portraitBottom, double firstUsableRow) {
    // A pitch this fine would mean more rows than any screen has pixels.
    if (!(pitch > 0) || !std::isfinite(phase) || !std::isfinite(imageHeight) || imageHeight / pitch > 1e6) return {};
    std::vector<double> starts;
    // Starts in [−pitch, 0) for a non-negative phase, so a row whose cell begins above the image
    // is still considered when its portrait fits. With phase 10 and pitch 179.712, g = 10 is
    // dropped (portrait top 45.9 < 162), and 189.7 through 908.6 are kept (last bottom 1025.4).
    for (double g = std::fmod(phase, pitch) - pitch; g < imageHeight; g += pitch) {
        const double top = g + pitch * portraitTop, bottom = g + pitch * portraitBottom;
        if (top >= firstUsableRow && bottom <= imageHeight) starts.push_back(g);
    }
    return starts;
}

}  // namespace RosterGridAligner

}  // namespace raid
