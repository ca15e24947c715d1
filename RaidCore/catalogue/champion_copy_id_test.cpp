#include "catalogue/champion_copy_id.hpp"

#include <gtest/gtest.h>

namespace raid {
namespace champion_copy_id_test {

TEST(ChampionCopyID, BaseChampionID) {
    EXPECT_EQ(baseChampionID("kael"), "kael");
    EXPECT_EQ(baseChampionID("kael#copy3"), "kael");
    EXPECT_EQ(baseChampionID("#copy1"), "");
    EXPECT_EQ(baseChampionID("a#copy1#copy2"), "a");
}

}  // namespace champion_copy_id_test
}  // namespace raid
