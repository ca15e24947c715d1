#include "ui/scroll_anchor.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

}  // namespace scroll_anchor_test
}  // namespace vq
