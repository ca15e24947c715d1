/*
 * Turns the outcome of a screenshot's grid check into the title and explanation shown on its check
 * row. The variant overload hands the outcome to the failure overload or to the fit overload. The
 * failure overload gives both missing-card kinds one shared message.
 */
#include "rosterscan/roster_grid_check_texts.hpp"

namespace raid {

RosterGridCheckTexts rosterGridCheckTexts(const RosterGridCheckFailure& failure) {
    using Kind = RosterGridCheckFailure::Kind;
    switch (failure.kind) {
        case Kind::noCardColumns:
        case Kind::noCardRows:
            return {"Not the wide champion grid",
                    "Switch Raid to the wide champion grid and take the screenshot again. This one will be skipped."};
        case Kind::partialGrid:
            return {"Part of the grid is covered",
                    "Close any panel covering the champion grid and take the screenshot again. This one will be skipped."};
        case Kind::unsupportedShape:
            return {"Screen size not supported yet",
                    "Roster scan reads phone screenshots taken in landscape. This one will be skipped."};
        case Kind::noFullRows:
            break;
    }
    // Reached for noFullRows and for any kind value the switch does not list, so a text is always
    // returned.
    return {"No full row of cards", "Scroll so at least one full row of cards shows. This one will be skipped."};
}

RosterGridCheckTexts rosterGridCheckTexts(const RosterGridFit& fit) {
    const std::int64_t rows = fit.grid.rows;
    return {"Champion grid found", std::to_string(rows) + " full row" + (rows == 1 ? "" : "s") + " of " +
                                       std::to_string(fit.grid.columns) + " cards"};
}

RosterGridCheckTexts rosterGridCheckTexts(const RosterGridCheck& check) {
    return std::visit([](const auto& outcome) { return rosterGridCheckTexts(outcome); }, check);
}

}  // namespace raid
