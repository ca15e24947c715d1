#include "roster/roster_row_list.hpp"

#include <vector>

namespace vq {

RosterRowList::RosterRowList(QWidget* parent) : LazyRowColumn(parent) { setObjectName(QStringLiteral("rosterRowList")); }

void RosterRowList::setRows(std::size_t count, int rowHeight, int spacing, MakeRow makeRow) {
    makeRow_ = std::move(makeRow);
    setRowHeights(std::vector<int>(count, rowHeight), spacing);
}

}  // namespace vq
