// Reads one roster screenshot page: cuts every card of the fitted grid out of the page, makes
// the print of each card's portrait and finds its nearest reference prints.
#pragma once

#include <cstdint>
#include <exception>
#include <stop_token>
#include <string>
#include <vector>

#include "common/user_facing_error.hpp"
#include "rosterscan/imaging/rgba_image.hpp"
#include "rosterscan/roster_scan_grid.hpp"
#include "rosterscan/roster_scan_matching.hpp"

namespace raid {

struct RosterScanCell {
    std::int64_t row = 0;
    std::int64_t column = 0;
    RosterScanPixelRect cardRect;               // the whole cell, for showing the card
    std::vector<RosterScanMatch> candidates;    // at most 10, nearest first, one per champion

    // Row and column in decimal with a colon between ("2:5").
    std::string id() const { return std::to_string(row) + ":" + std::to_string(column); }
    friend bool operator==(const RosterScanCell&, const RosterScanCell&) = default;
};

class RosterScanServiceError : public UserFacingError {
public:
    enum class Kind {
        emptyReferenceDatabase,
        invalidGrid,
        featurePrintUnavailable,
        unsupportedFeaturePrint,
    };
    explicit RosterScanServiceError(Kind kind);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The scan was stopped by its caller; no result, and nothing to tell the user.
class RosterScanCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The roster scan was cancelled."; }
};

namespace RosterScanService {

// How many nearest champions each card keeps.
inline constexpr std::int64_t kCandidateLimit = 10;

// One cell per grid cell in row-major order. Tests `stop` before every card and then fails
// with RosterScanCancelled; fails with RosterScanServiceError as its cases say. References of
// another print length drop out of matching; a catalogue made at another print revision than
// ours has no comparable reference at all, and every card gets no candidates.
std::vector<RosterScanCell> scan(const RgbaImage& page, const RosterScanGrid& grid,
                                 const RosterScanReferenceDatabase& catalogue, std::stop_token stop = {});

// The print of one portrait at `revision`, as little-endian floats. Fails with
// featurePrintUnavailable for a revision we do not compute or an invalid image.
std::vector<std::uint8_t> featurePrint(const RgbaImage& portrait, std::int64_t revision);

}  // namespace RosterScanService

}  // namespace raid
