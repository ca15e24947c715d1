#include "recommendation/feedback_nudge.hpp"

#include <gtest/gtest.h>

namespace raid {
namespace feedback_nudge_test {

TEST(FeedbackNudge, SumsVerdictsPerContentWithinTheLimit) {
    using Record = FeedbackNudge::Record;
    const std::vector<Record> records{
        {"hydra", {"a", "b"}, 1}, {"hydra", {"a"}, 1}, {"hydra", {"a"}, 1}, {"hydra", {"a"}, 1},
        {"dragon", {"b"}, -1},    {"hydra", {"c", "c"}, -1},                {"hydra", {"d"}, -5},
    };
    const auto nudges = FeedbackNudge::nudges(GameContent::hydra, records);
    EXPECT_EQ(nudges, (std::map<std::string, double>{{"a", 6}, {"b", 2}, {"c", -2}, {"d", -6}}));
    EXPECT_TRUE(FeedbackNudge::nudges(GameContent::spider, records).empty());
}

}  // namespace feedback_nudge_test
}  // namespace raid
