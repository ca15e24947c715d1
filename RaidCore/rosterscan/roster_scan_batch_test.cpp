/*
 * Table-driven tests that pin the exact refusal sentences of RosterScanBatch::columns, and the
 * merge plan RosterImportMergePlanner builds from existing and detected copy counts.
 */
#include "rosterscan/roster_scan_batch.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "rosterscan/roster_import_merge_planner.hpp"

namespace raid {
namespace roster_scan_batch_test {

using ::testing::ThrowsMessage;
using ::testing::StrEq;

// Only columns and rows matter to the column check, so both rectangles are fixed unit rectangles.
RosterScanGrid grid(std::int64_t columns, std::int64_t rows) { return {columns, rows, {0, 0, 1, 1}, {0, 0, 1, 1}}; }

TEST(RosterScanBatch, CommonColumnsOrTheLayoutSentence) {
    const char* invalid = "No valid champion grid was found.";
    const char* mixed =
        "These screenshots use different champion grid layouts. Scan screenshots with the same number of cards across "
        "together, and import the other layout separately.";
    // Row counts may differ between grids; only the column counts must agree.
    EXPECT_EQ(RosterScanBatch::columns({grid(11, 5), grid(11, 3)}), 11);
    const struct {
        const char* name;
        std::vector<RosterScanGrid> grids;
        const char* sentence;
    } refusals[] = {
        {"mixed", {grid(11, 5), grid(13, 8)}, mixed},
        {"a grid without rows", {grid(11, 5), grid(11, 0)}, invalid},
        {"validity before columns", {grid(13, 8), grid(11, 0)}, invalid},
        {"no grids", {}, invalid},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT([&] { RosterScanBatch::columns(c.grids); }, ThrowsMessage<RosterScanBatch::LayoutError>(StrEq(c.sentence)));
    }
}

// In the cases, a detected count above the existing one raises it (b 1 → 3), an unknown id is
// added (c), and a lower detection leaves the existing count (a stays 2). An existing count of 0
// is treated as an addition, additions come in id order, and a detected 0 adds nothing.
TEST(RosterImportMergePlanner, AddsAndRaisesInIdOrderNeverLowers) {
    const struct {
        const char* name;
        std::map<std::string, std::int64_t> existing, detected;
        RosterImportMergePlan plan;
    } cases[] = {
        {"raise, add, keep", {{"a", 2}, {"b", 1}}, {{"c", 1}, {"b", 3}, {"a", 1}}, {{{"c", 1}}, {{"b", 1, 3}}}},
        {"owned with no copies is added", {{"a", 0}}, {{"a", 2}}, {{{"a", 2}}, {}}},
        {"ids in order", {}, {{"z", 1}, {"a", 1}}, {{{"a", 1}, {"z", 1}}, {}}},
        {"nothing detected", {}, {{"x", 0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RosterImportMergePlan plan = RosterImportMergePlanner::plan(c.existing, c.detected);
        EXPECT_EQ(plan, c.plan);
        // hasChanges must be true exactly when the plan has an addition or a copy update.
        EXPECT_EQ(plan.hasChanges(), !c.plan.additions.empty() || !c.plan.copyUpdates.empty());
    }
}

}  // namespace roster_scan_batch_test
}  // namespace raid
