// The grid fit: whether a screenshot shows the game's champion card grid and where, measured
// from the periodic vertical and horizontal edges of its gray image.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "common/user_facing_error.hpp"
#include "rosterscan/imaging/rgba_image.hpp"
#include "rosterscan/roster_scan_grid.hpp"

namespace raid {

struct RosterGridFit {
    RosterScanGrid grid;
    double columnPeriodicity = 0;
    double rowPeriodicity = 0;
    std::int64_t boundariesFound = 0;
    std::int64_t boundariesExpected = 0;
    double columnPitch = 0;       // measured, even when the grid snapped to the template
    double horizontalShift = 0;   // applied; 0 when snapped
    double measuredShift = 0;     // measured, applied or not

    friend bool operator==(const RosterGridFit&, const RosterGridFit&) = default;
};

struct RosterGridCheckFailure {
    enum class Kind { noCardColumns, partialGrid, noCardRows, unsupportedShape, noFullRows };
    Kind kind = Kind::noFullRows;
    double periodicity = 0;                  // noCardColumns, noCardRows
    std::int64_t boundariesFound = 0;        // partialGrid
    std::int64_t boundariesExpected = 0;     // partialGrid

    static RosterGridCheckFailure noCardColumns(double periodicity) { return {Kind::noCardColumns, periodicity, 0, 0}; }
    static RosterGridCheckFailure partialGrid(std::int64_t found, std::int64_t expected) {
        return {Kind::partialGrid, 0, found, expected};
    }
    static RosterGridCheckFailure noCardRows(double periodicity) { return {Kind::noCardRows, periodicity, 0, 0}; }
    static RosterGridCheckFailure unsupportedShape() { return {Kind::unsupportedShape, 0, 0, 0}; }
    static RosterGridCheckFailure noFullRows() { return {Kind::noFullRows, 0, 0, 0}; }

    friend bool operator==(const RosterGridCheckFailure&, const RosterGridCheckFailure&) = default;
};

// The failure thrown by `fit`; what() is the check row's explanation of it.
class RosterGridCheckError : public UserFacingError {
public:
    explicit RosterGridCheckError(RosterGridCheckFailure failure);
    const RosterGridCheckFailure& failure() const { return failure_; }

private:
    RosterGridCheckFailure failure_;
};

using RosterGridCheck = std::variant<RosterGridFit, RosterGridCheckFailure>;

// Where the fit looks, from the image size and the template alone.
struct RosterGridGeometry {
    double left = 0;                  // J: the template grid's left edge, in pixels
    double columnPitch = 0;           // L: the template's column pitch
    std::int64_t windowStart = 0;     // the column profile runs from here …
    std::int64_t windowEnd = 0;       // … to here (exclusive), half a pitch beyond the grid each side
    std::int64_t firstUsableRow = 0;  // y0: 15 % of the height
    double rowPitch = 0;              // O: the template's row pitch

    friend bool operator==(const RosterGridGeometry&, const RosterGridGeometry&) = default;
};

namespace RosterGridAligner {

RosterGridGeometry geometry(std::int64_t width, std::int64_t height, const RosterScanGrid& gridTemplate);

// One check, two forms of its outcome.
RosterGridCheck check(const RgbaImage& image, const RosterScanGrid& gridTemplate);
RosterGridFit fit(const RgbaImage& image, const RosterScanGrid& gridTemplate);   // throws RosterGridCheckError

// Integer Rec.601 luma of the colour over black, one byte a pixel, rows top to bottom;
// nothing for an invalid image.
std::optional<std::vector<std::uint8_t>> grayscalePixels(const RgbaImage& image);

// The bucket (an absolute pixel position modulo the period) with the highest mean value.
std::optional<double> strongestPhase(const std::vector<double>& values, double offset, double period);

// Tops of the rows, `pitch` apart through `phase`, whose portrait (top and bottom as
// fractions of a cell) lies between `firstUsableRow` and the image bottom.
std::vector<double> rowStarts(double imageHeight, double phase, double pitch, double portraitTop,
                              double portraitBottom, double firstUsableRow);

}  // namespace RosterGridAligner

}  // namespace raid
