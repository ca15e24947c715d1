// The list keys' rule, on rows of known places: where each key takes the current row.
#include "ui/list_keys.hpp"

#include <gtest/gtest.h>

namespace vq {
namespace list_keys_test {

// Ten rows 50 high, 10 apart (row i from 60·i to 60·i + 50), in a view 200 high: three rows
// and a part of a fourth show at once.
std::vector<ListRowSpan> tenRows() {
    std::vector<ListRowSpan> rows;
    for (int i = 0; i < 10; ++i) rows.push_back({60 * i, 60 * i + 50});
    return rows;
}

TEST(ListKeys, EachKeyTakesTheCurrentRowWhereAListDoesAndStopsAtTheEnds) {
    const struct {
        const char* name;
        std::size_t from;
        int key;
        std::optional<std::size_t> to;
    } cases[] = {
        {"Down: the next row", 4, Qt::Key_Down, 5},
        {"Up: the row above", 4, Qt::Key_Up, 3},
        {"Down on the last row stays", 9, Qt::Key_Down, 9},
        {"Up on the first row stays", 0, Qt::Key_Up, 0},
        {"Home: the first row", 6, Qt::Key_Home, 0},
        {"End: the last row", 2, Qt::Key_End, 9},
        // Rows 2, 3 and 4 end within 200 below the top of row 2; row 5 does not.
        {"Page Down: the last row wholly in a page below", 2, Qt::Key_PageDown, 4},
        {"Page Up: the first row wholly in a page above", 6, Qt::Key_PageUp, 4},
        {"Page Down near the end: the last row", 8, Qt::Key_PageDown, 9},
        {"Page Down on the last row stays", 9, Qt::Key_PageDown, 9},
        {"Page Up near the top: the first row", 1, Qt::Key_PageUp, 0},
        {"Page Up on the first row stays", 0, Qt::Key_PageUp, 0},
        {"Not a list key", 3, Qt::Key_Left, std::nullopt},
        {"No such row", 10, Qt::Key_Down, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowAfterListKey(tenRows(), c.from, c.key, 200), c.to);
    }
}

// A row taller than a page (an expanded battle record): Page Down and Page Up still move a row.
TEST(ListKeys, PageKeysMoveAtLeastOneRowPastARowTallerThanAPage) {
    const std::vector<ListRowSpan> rows{{0, 40}, {50, 450}, {460, 500}, {510, 550}};
    EXPECT_EQ(rowAfterListKey(rows, 1, Qt::Key_PageDown, 200), 2u);
    EXPECT_EQ(rowAfterListKey(rows, 2, Qt::Key_PageUp, 200), 1u);
    EXPECT_EQ(rowAfterListKey(rows, 0, Qt::Key_PageDown, 200), 1u);
}

TEST(ListKeys, AnEmptyListHasNoRowToGoTo) {
    EXPECT_EQ(rowAfterListKey({}, 0, Qt::Key_Home, 200), std::nullopt);
}

}  // namespace list_keys_test
}  // namespace vq
