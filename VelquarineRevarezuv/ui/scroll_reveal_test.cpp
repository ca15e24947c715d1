/*
 * Checks scrollRevealing on a 400-pixel viewport: a region in view stays put, a cut or hidden one
 * moves the least, and a taller one shows its top.
 */
#include "ui/scroll_reveal.hpp"

#include <gtest/gtest.h>

namespace vq {
namespace scroll_reveal_test {

TEST(ScrollReveal, ScrollingRevealsARegionWithTheLeastMove) {
    const struct {
        const char* name;
        int scroll, top, bottom, expected;   // a viewport 400 high
    } cases[] = {
        {"in view: stays", 100, 150, 450, 100},
        {"cut at the bottom: up by the cut", 100, 300, 600, 200},
        {"above the viewport: to its top", 300, 150, 450, 150},
        {"taller than the viewport: its top", 0, 100, 600, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the cut case the bottom 600 passes 100 + 400, so the scroll becomes 600 - 400 = 200.
        EXPECT_EQ(scrollRevealing(c.scroll, 400, c.top, c.bottom), c.expected);
    }
}

}  // namespace scroll_reveal_test
}  // namespace vq
