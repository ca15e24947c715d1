// What a screenshot's check row says about its grid check: a title and one line of
// explanation, the advice for retaking a screenshot that cannot be used.
#pragma once

#include <string>

#include "rosterscan/roster_grid_aligner.hpp"

namespace raid {

struct RosterGridCheckTexts {
    std::string title;
    std::string explanation;
    friend bool operator==(const RosterGridCheckTexts&, const RosterGridCheckTexts&) = default;
};

RosterGridCheckTexts rosterGridCheckTexts(const RosterGridCheckFailure& failure);
// "Champion grid found" and, for example, "5 full rows of 11 cards".
RosterGridCheckTexts rosterGridCheckTexts(const RosterGridFit& fit);
RosterGridCheckTexts rosterGridCheckTexts(const RosterGridCheck& check);

}  // namespace raid
