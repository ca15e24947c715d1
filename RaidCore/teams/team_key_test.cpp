/*
 * Checks that team keys sort member ids as plain byte strings and join them with "|".
 */
#include "teams/team_key.hpp"

#include <gtest/gtest.h>

#include "testing/catalogue_fixtures.hpp"

namespace raid {
namespace team_key_test {

std::vector<Champion> team(std::initializer_list<const char*> ids) {
    std::vector<Champion> t;
    for (const char* id : ids) t.push_back(testing::champion(id, id));
    return t;
}

TEST(TeamKey, SortsTheMemberIDsAsPlainStrings) {
    EXPECT_EQ(teamKey(team({"b", "a", "c"})), "a|b|c");
    EXPECT_EQ(teamKey(team({"a", "b", "c"})), "a|b|c");
    // Upper-case "B" sorts first, and "a#copy10" comes before "a#copy2" because '1' < '2'.
    EXPECT_EQ(teamKey(team({"b", "B", "a#copy2", "a#copy10"})), "B|a#copy10|a#copy2|b");
    EXPECT_EQ(teamKey({}), "");
}

}  // namespace team_key_test
}  // namespace raid
