/*
 * Checks the template choice against a table of ratios covering each strict bound, shapes in the
 * gaps and invalid numbers, then compares both templates field by field.
 */
#include "rosterscan/roster_grid_template.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace raid {
namespace roster_grid_template_test {

TEST(RosterGridTemplateCatalog, PicksByAspectRatioWithStrictBounds) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double ratio;
        // Stands for the chosen template, so one comparison covers both grids and the no-template
        // cases.
        std::int64_t columns;   // 0: no template
    } cases[] = {
        {1.81, 11}, {2400.0 / 1080.0, 11}, {1.5, 13}, {2048.0 / 1536.0, 13}, {1.16, 13}, {1.8, 0}, {1.7, 0}, {1.15, 0},
        {1.75, 0},  {16.0 / 9.0, 0},        {1.0, 0},  {0.5, 0},               {0, 0},    {-2, 0},  {inf, 0},  {std::nan(""), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        const auto grid = RosterGridTemplateCatalog::gridTemplate(c.ratio);
        // A missing template reads as 0 columns and so compares with the table.
        EXPECT_EQ(grid ? grid->columns : 0, c.columns);
    }
    const RosterScanGrid wide = *RosterGridTemplateCatalog::gridTemplate(2.0);
    EXPECT_EQ(wide, (RosterScanGrid{11, 5, {0.048, 0.168, 0.678, 0.832}, {0.09, 0.2, 0.82, 0.45}}));
    const RosterScanGrid tall = *RosterGridTemplateCatalog::gridTemplate(1.4);
    EXPECT_EQ(tall, (RosterScanGrid{13, 8, {0.014, 0.014, 0.972, 0.97}, {0.08, 0.06, 0.8, 0.64}}));
}

}  // namespace roster_grid_template_test
}  // namespace raid
