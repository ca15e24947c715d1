/*
 * Gives the roster's lazily built column one fixed height per row, plus the factory that makes
 * each row when it scrolls into view.
 */
#include "roster/roster_row_list.hpp"

#include <vector>

#include "champions/champion_row.hpp"

namespace vq {

RosterRowList::RosterRowList(QWidget* parent) : LazyRowColumn(parent) { setObjectName(QStringLiteral("rosterRowList")); }

void RosterRowList::setRows(std::size_t count, int rowHeight, int spacing, MakeRow makeRow, std::vector<std::string> keys) {
    makeRow_ = std::move(makeRow);
    // Every row gets the same height, so LazyRowColumn can place rows without making them.
    setRowHeights(std::vector<int>(count, rowHeight), spacing, std::move(keys));
}

int RosterRowList::championRowHeight(const raid::Champion& sample) {
    // Every mark is turned on and elite is chosen, so the measured height fits the tallest any
    // real row can need.
    const ChampionRow row(sample, true, true, true, 2, BuildReadiness::elite, {});
    return static_cast<const QWidget&>(row).sizeHint().height();
}

}  // namespace vq
