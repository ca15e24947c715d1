// Every screenshot of one scan must show the same kind of grid: cards are laid out in rows of
// one width and pages are compared row by row.
#pragma once

#include <cstdint>
#include <vector>

#include "common/user_facing_error.hpp"
#include "rosterscan/roster_scan_grid.hpp"

namespace raid {

namespace RosterScanBatch {

class LayoutError : public UserFacingError {
public:
    enum class Kind { invalidGrid, mixedColumns };
    explicit LayoutError(Kind kind);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The common column count of the grids, in screenshot order. Every grid's validity is tested
// before any columns are compared.
std::int64_t columns(const std::vector<RosterScanGrid>& grids);

}  // namespace RosterScanBatch

}  // namespace raid
