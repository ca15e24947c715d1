#include "rosterscan/roster_screenshot_stitcher.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace raid {
namespace roster_screenshot_stitcher_test {

using Confidence = RosterScreenshotJoinConfidence;

// "a b c|d e f" is a page of two rows; "~" stands for an unmatched card.
RosterScreenshotPage pageOf(const std::string& text) {
    RosterScreenshotPage page;
    std::stringstream rows(text);
    std::string row;
    int unmatchedCount = 0;
    while (std::getline(rows, row, '|')) {
        RosterScreenshotRow r;
        std::stringstream ids(row);
        std::string id;
        while (ids >> id) r.championIDs.push_back(id == "~" ? "unmatched_p9r9c" + std::to_string(unmatchedCount++) : id);
        page.rows.push_back(r);
    }
    return page;
}

std::string rowsText(const std::vector<RosterScreenshotRow>& rows) {
    std::string text;
    for (const auto& row : rows) {
        if (!text.empty()) text += '|';
        for (std::size_t i = 0; i < row.championIDs.size(); ++i) text += (i ? " " : "") + row.championIDs[i];
    }
    return text;
}

TEST(RosterScreenshotStitcher, JoinsOverlappingPages) {
    const struct {
        const char* name;
        std::vector<std::string> pages;
        std::set<std::int64_t> keptSeparate;
        std::string rows;
        std::vector<RosterScreenshotJoin> joins;
    } cases[] = {
        {"one shared row", {"a b c|d e f", "d e f|g h i"}, {}, "a b c|d e f|g h i", {{0, 1, 1, Confidence::needsReview}}},
        {"two shared rows", {"a b c|d e f", "a b c|d e f|g h i"}, {}, "a b c|d e f|g h i", {{0, 1, 2, Confidence::automatic}}},
        {"one of five differs", {"a b c d e", "a b c d x|f g h i j"}, {}, "a b c d e|f g h i j", {{0, 1, 1, Confidence::needsReview}}},
        {"two of five differ", {"a b c d e", "a b c x y"}, {}, "a b c d e", {{0, 1, 1, Confidence::needsReview}}},
        {"three of five differ", {"a b c d e", "a b x y z"}, {}, "a b c d e|a b x y z", {{0, 1, 0, Confidence::none}}},
        {"too few comparable", {"a ~ ~ ~", "a b c d"}, {}, "a unmatched_p9r9c0 unmatched_p9r9c1 unmatched_p9r9c2|a b c d",
         {{0, 1, 0, Confidence::none}}},
        {"unmatched filled from the next page", {"~ b c", "a b c"}, {}, "a b c", {{0, 1, 1, Confidence::needsReview}}},
        {"recognised ids are never replaced", {"a b c d e", "x b c d e"}, {}, "a b c d e", {{0, 1, 1, Confidence::needsReview}}},
        {"different lengths", {"a b c d e", "a b c d"}, {}, "a b c d e|a b c d", {{0, 1, 0, Confidence::none}}},
        {"kept separate", {"x y z|a b c|d e f", "a b c|d e f|g h i"}, {1}, "x y z|a b c|d e f|a b c|d e f|g h i",
         {{0, 1, 0, Confidence::keptSeparate}}},
        {"kept separate without overlap is none", {"a b c", "d e f"}, {1}, "a b c|d e f", {{0, 1, 0, Confidence::none}}},
        {"overlap reaches back past a short page", {"A|B|C", "C|D", "B|C|D|E"}, {}, "A|B|C|D|E",
         {{0, 1, 1, Confidence::needsReview}, {1, 2, 3, Confidence::automatic}}},
        {"a single page", {"a b|c d"}, {}, "a b|c d", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RosterScreenshotPage> pages;
        for (const auto& text : c.pages) pages.push_back(pageOf(text));
        const auto result = RosterScreenshotStitcher::stitch(pages, c.keptSeparate);
        EXPECT_EQ(rowsText(result.rows), c.rows);
        EXPECT_EQ(result.joins, c.joins);
    }
    EXPECT_EQ(RosterScreenshotStitcher::stitch({}, {}), RosterScreenshotStitchResult{});
}

TEST(RosterScreenshotStitcher, UncertainUnlessEveryJoinIsAutomatic) {
    RosterScreenshotStitchResult result;
    EXPECT_FALSE(result.hasUncertainJoins());
    result.joins = {{0, 1, 2, Confidence::automatic}};
    EXPECT_FALSE(result.hasUncertainJoins());
    result.joins.push_back({1, 2, 1, Confidence::needsReview});
    EXPECT_TRUE(result.hasUncertainJoins());
}

}  // namespace roster_screenshot_stitcher_test
}  // namespace raid
