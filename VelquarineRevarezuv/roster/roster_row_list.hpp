// The roster's champion rows, all of one height, made only while in view (LazyRowColumn): a
// roster of a thousand champions costs only the rows on screen.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/champion.hpp"

#include "ui/lazy_row_column.hpp"

namespace vq {

class RosterRowList : public LazyRowColumn {
    Q_OBJECT
public:
    using MakeRow = std::function<QWidget*(std::size_t index)>;

    explicit RosterRowList(QWidget* parent = nullptr);
    // Replaces every row: `count` rows of `rowHeight`, `spacing` apart, each made by `makeRow`
    // when it comes into view. A made row whose key is among `keys` stays (LazyRowColumn).
    void setRows(std::size_t count, int rowHeight, int spacing, MakeRow makeRow, std::vector<std::string> keys = {});

    // The height of every ChampionRow (the tile's), measured on a row of `sample` with every mark.
    static int championRowHeight(const raid::Champion& sample);

protected:
    QWidget* makeRow(std::size_t index) override { return makeRow_(index); }

private:
    MakeRow makeRow_;
};

}  // namespace vq
