#include "ui/scroll_anchor.hpp"

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "testing/widget_testing.hpp"
#include "ui/lazy_row_column.hpp"

namespace vq {
namespace scroll_anchor_test {

// A page of named boxes, each with its span on the page and the boxes it holds.
struct Box {
    std::string name;
    int top = 0;
    int bottom = 0;
    std::vector<Box> inside;
    bool scrollsItself = false;
};

std::vector<std::string> chainIn(const Box& page, int viewTop, int viewBottom, bool wholly = false) {
    const auto boxesIn = [](const Box* holder) {
        std::vector<AnchorCandidate<const Box*>> candidates;
        for (const Box& box : holder->inside) candidates.push_back({&box, box.top, box.bottom, !box.scrollsItself});
        return candidates;
    };
    std::vector<std::string> names;
    for (const Box* box : scrollAnchorChain(&page, viewTop, viewBottom, boxesIn, wholly)) names.push_back(box->name);
    return names;
}

// The Account & Sync page as it stands, in page pixels.
const Box kPage{"page", 0, 1500,
                {{"header", 0, 120, {}},
                 {"raidAccountCard", 140, 700,
                  {{"raidNotRunningCard", 180, 355, {{"openPlariumPlay", 260, 300, {}}}},
                   {"captureSummary", 365, 460, {{"capturedAccountName", 365, 395, {}}}},
                   {"accountStatusLine", 470, 500, {}}}},
                 {"iphoneCard", 720, 1300,
                  {{"syncRunningBlock", 760, 1000, {{"showPairingQRCode", 900, 940, {}}}}, {"connectedPhones", 1010, 1300, {}}}},
                 // A list beside nothing, that scrolls by itself.
                 {"log", 1320, 1500, {{"logLine", 1320, 1340, {}}}, true}}};

TEST(ScrollAnchor, TheBlockKeptIsTheHighestThatStartsInViewInsideWhatTheViewsTopCuts) {
    const struct {
        const char* name;
        int viewTop, viewBottom;
        std::vector<std::string> chain;   // the block first, then its holders
    } cases[] = {
        {"the view's top cuts a card: the first block inside it that starts in view", 200, 700,
         {"openPlariumPlay", "raidNotRunningCard", "raidAccountCard"}},
        {"a block starting exactly at the view's top", 365, 800, {"captureSummary", "raidAccountCard"}},
        {"between two cards: the next card, whole", 705, 1200, {"iphoneCard"}},
        {"the top cuts a row of the card and its block: the block after", 950, 1200,
         {"connectedPhones", "iphoneCard"}},
        {"the middle of a list that scrolls by itself: the list as a whole", 1330, 1340, {"log"}},
        {"the middle of one tall block: the deepest block the top cuts", 1020, 1200, {"connectedPhones", "iphoneCard"}},
        {"below the page: nothing", 1600, 1900, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chainIn(kPage, c.viewTop, c.viewBottom), c.chain);
    }
}

// Seen upside down, and whole, the same rule finds the last block wholly in view.
TEST(ScrollAnchor, UpsideDownTheBlockKeptIsTheLowestThatEndsInView) {
    const std::function<Box(const Box&)> flip = [&flip](const Box& box) {
        Box flipped{box.name, -box.bottom, -box.top, {}, box.scrollsItself};
        for (const Box& inside : box.inside) flipped.inside.push_back(flip(inside));
        return flipped;
    };
    const Box upsideDown = flip(kPage);
    // The view from 200 to 980: the running block's bottom (1000) is below it, its toggle is not.
    EXPECT_EQ(chainIn(upsideDown, -980, -200, true),
              (std::vector<std::string>{"showPairingQRCode", "syncRunningBlock", "iphoneCard"}));
    // The view from 200 to 710: the account card ends in it, but starts above it.
    EXPECT_EQ(chainIn(upsideDown, -710, -200, true), (std::vector<std::string>{"accountStatusLine", "raidAccountCard"}));
}

TEST(ScrollAnchor, TheScrollKeepsTheBlockWhereItStoodAndAPageAtItsTopGrows) {
    const struct {
        const char* name;
        int scrollWas, anchorWasAt, anchorIsAt, maximum;
        int expected;
    } cases[] = {
        {"a block above appeared: down by its height", 600, 900, 1075, 2000, 775},
        {"a block above went: up by its height", 775, 1075, 900, 2000, 600},
        {"nothing above changed", 600, 900, 900, 2000, 600},
        {"at the page's top the page simply grows", 0, 300, 475, 2000, 0},
        {"no further than the page's end", 600, 900, 1300, 800, 800},
        {"no further than the page's top", 100, 300, 50, 2000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scrollKeepingAnchor(c.scrollWas, c.anchorWasAt, c.anchorIsAt, 0, c.maximum), c.expected);
    }
}

// The rows the player saw, top down, and where each is now: the view follows the focused row,
// else the first, that moved together with a row next to it, never a row that moved alone.
TEST(ScrollAnchor, TheRowsKeptAreTheOnesThatMovedWithTheirNeighboursTheFocusedOneFirst) {
    const auto row = [](int wasAt, std::optional<int> isAt, bool focused = false) { return SeenRow{wasAt, isAt, focused}; };
    const struct {
        const char* name;
        std::vector<SeenRow> rows;
        std::optional<int> move;
    } cases[] = {
        {"ten rows came above them: all moved alike", {row(0, 580), row(58, 638, true), row(116, 696)}, 580},
        {"a row came inside the view above the focused one: the focused one and those below it",
         {row(0, 0), row(58, 58), row(116, 174, true), row(174, 232)}, 58},
        {"the focused row was sorted far away: the rows around it",
         {row(0, 0), row(58, 58), row(116, 2900, true), row(174, 116), row(232, 174)}, 0},
        {"the first row was sorted away: the next rows", {row(0, 1160), row(58, 116), row(116, 174)}, 58},
        {"the focused row went: the first rows, which stayed", {row(0, 0), row(58, 58), row(116, std::nullopt, true), row(174, 116)}, 0},
        {"every row moved its own way: none", {row(0, 300), row(58, 0), row(116, 1200)}, std::nullopt},
        {"every row went: none", {row(0, std::nullopt), row(58, std::nullopt)}, std::nullopt},
        {"one row alone has no neighbour to move with", {row(0, 580, true)}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(seenRowsMove(c.rows), c.move);
    }
}

// A list of keyed rows of one height that places its own rows.
class KeyedRows : public LazyRowColumn {
public:
    static constexpr int kHeight = 40;
    static constexpr int kSpacing = 2;
    void setKeys(std::vector<std::string> keys) {
        keys_ = keys;
        setRowHeights(std::vector<int>(keys_.size(), kHeight), kSpacing, std::move(keys));
    }
    std::vector<std::string> keys_;

protected:
    QWidget* makeRow(std::size_t index) override {
        auto* row = new QPushButton(QString::fromStdString(keys_.at(index)));
        row->setObjectName(QString::fromStdString(keys_.at(index)));
        row->setFocusPolicy(Qt::StrongFocus);
        return row;
    }
};

std::vector<std::string> keyedRows(int from, int to) {
    std::vector<std::string> keys;
    for (int index = from; index < to; ++index) keys.push_back("row-" + std::to_string(index));
    return keys;
}

// A window with a card above a scroll area whose page holds a header block and a keyed list.
struct ListWindow {
    QWidget window;
    QWidget* card = new QWidget;
    QScrollArea* area = new QScrollArea;
    QWidget* header = new QWidget;
    KeyedRows* list = new KeyedRows;

    ListWindow() {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        card->setFixedHeight(80);
        column->addWidget(card);
        auto* page = new QWidget;
        auto* rows = new QVBoxLayout(page);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(8);
        rows->setAlignment(Qt::AlignTop);
        header->setFixedHeight(60);
        rows->addWidget(header);
        rows->addWidget(list);
        list->setKeys(keyedRows(0, 200));
        area->setWidget(page);
        area->setWidgetResizable(true);
        column->addWidget(area, 1);
        keepAnchorInView(area);
        window.resize(400, 600);
        window.show();
        settle();
    }
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testing::waitUntil([] { return false; }, std::chrono::milliseconds(20));
    }
    QWidget* row(const std::string& key) const { return testing::find(list, QString::fromStdString(key)); }
    // A row's top in the window, none when it is not made.
    std::optional<int> onScreen(const std::string& key) const {
        const QWidget* made = row(key);
        if (!made || !made->isVisible()) return std::nullopt;
        return made->mapTo(&window, QPoint(0, 0)).y();
    }
    QScrollBar* bar() const { return area->verticalScrollBar(); }
};

// Rows sorted in above the view, a block above the list growing, or the card above the scroll
// area growing: the rows the player sees stay where they stood on the screen, the focused one
// first; a row sorted far away is not followed; at the list's top, the list simply grows.
TEST(ScrollAnchor, TheRowsInViewOfAListThatPlacesItsOwnRowsKeepTheirPlace) {
    const struct {
        const char* name;
        bool scrolled;
        std::function<void(ListWindow&)> change;
        const char* stays;   // the row whose place on the screen is kept
        int scrollMoves;
    } cases[] = {
        {"ten rows sorted in above the view", true,
         [](ListWindow& w) {
             std::vector<std::string> keys = keyedRows(1000, 1010);
             for (const std::string& key : keyedRows(0, 200)) keys.push_back(key);
             w.list->setKeys(keys);
         },
         "row-60", 10 * (KeyedRows::kHeight + KeyedRows::kSpacing)},
        {"a row sorted in inside the view, above the focused row", true,
         [](ListWindow& w) {
             std::vector<std::string> keys = keyedRows(0, 200);
             keys.insert(keys.begin() + 55, "row-new");
             w.list->setKeys(keys);
         },
         "row-60", KeyedRows::kHeight + KeyedRows::kSpacing},
        {"the focused row sorted to the list's end: the rows around it stay", true,
         [](ListWindow& w) {
             std::vector<std::string> keys = keyedRows(0, 200);
             keys.erase(keys.begin() + 60);
             keys.push_back("row-60");
             w.list->setKeys(keys);
         },
         "row-50", 0},
        {"the block above the list grows", true, [](ListWindow& w) { w.header->setFixedHeight(160); }, "row-60", 100},
        {"the card above the scroll area grows", true, [](ListWindow& w) { w.card->setFixedHeight(118); }, "row-60", 38},
        {"the card above the scroll area shrinks", true, [](ListWindow& w) { w.card->setFixedHeight(42); }, "row-60", -38},
        {"at the list's top, rows sorted in above", false,
         [](ListWindow& w) {
             std::vector<std::string> keys = keyedRows(1000, 1010);
             for (const std::string& key : keyedRows(0, 200)) keys.push_back(key);
             w.list->setKeys(keys);
         },
         "", 0},
        {"at the list's top, the card grows", false, [](ListWindow& w) { w.card->setFixedHeight(118); }, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListWindow w;
        if (c.scrolled) {
            // Row 50 at the view's top, row 60 (focused) lower down, both wholly in view.
            w.bar()->setValue(w.list->mapTo(w.area->widget(), QPoint(0, 0)).y() +
                              50 * (KeyedRows::kHeight + KeyedRows::kSpacing));
            w.settle();
            ASSERT_TRUE(w.row("row-60")) << w.bar()->value() << " of " << w.bar()->maximum() << ", list " << w.list->height()
                                         << ", made " << w.list->madeRows().size();
            w.row("row-60")->setFocus(Qt::OtherFocusReason);
        }
        const int before = w.bar()->value();
        const std::optional<int> stood = c.stays[0] ? w.onScreen(c.stays) : std::nullopt;
        if (c.stays[0]) {
            ASSERT_TRUE(stood);
        }

        c.change(w);
        w.settle();
        EXPECT_EQ(w.bar()->value() - before, c.scrollMoves);
        if (c.stays[0]) {
            EXPECT_EQ(w.onScreen(c.stays), stood);
        }
    }
}

}  // namespace scroll_anchor_test
}  // namespace vq
