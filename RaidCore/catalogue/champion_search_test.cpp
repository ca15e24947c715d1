#include "catalogue/champion_search.hpp"

#include <gtest/gtest.h>

#include "testing/catalogue_fixtures.hpp"

namespace raid {
namespace champion_search_test {

TEST(ChampionSearch, TokensAndBlankQueries) {
    EXPECT_EQ(ChampionSearch::tokens("Bad-el-Kazar"), (std::vector<std::string>{"bad", "el", "kazar"}));
    EXPECT_EQ(ChampionSearch::tokens("  ÉLHAIN, the 2nd "), (std::vector<std::string>{"elhain", "the", "2nd"}));
    EXPECT_EQ(ChampionSearch::tokens("Ma'Shalled"), (std::vector<std::string>{"ma", "shalled"}));
    EXPECT_EQ(ChampionSearch::tokens("Straße Ⅻ 北斗"), (std::vector<std::string>{"strasse", "ⅻ", "北斗"}));
    for (const char* blank : {"", "   ", "-'!?.", "\t—\n"}) EXPECT_TRUE(ChampionSearch::isBlankQuery(blank)) << blank;
    for (const char* text : {"a", "7", "é"}) EXPECT_FALSE(ChampionSearch::isBlankQuery(text)) << text;
}

TEST(ChampionSearch, RanksWholeNamePrefixWordStartThenInside) {
    std::vector<Champion> champions;
    for (const char* name : {"Lady Kimi", "Kimi", "Kimimaro", "Akimi", "Frozen Banshee", "Bad-el-Kazar",
                             "Élhain", "Elhain Rider", "Kael", "kael", "Lady Mikage", "Mikage Lady"})
        champions.push_back(testing::champion(name, name));
    const struct {
        const char* query;
        std::vector<std::string> names;
    } cases[] = {
        {"kimi", {"Kimi", "Kimimaro", "Lady Kimi", "Akimi"}},
        {"KIMI", {"Kimi", "Kimimaro", "Lady Kimi", "Akimi"}},
        {"frozen banshee", {"Frozen Banshee"}},
        {"frozen-banshee", {"Frozen Banshee"}},
        {"FROZENBANSHEE", {"Frozen Banshee"}},
        {"bad el kazar", {"Bad-el-Kazar"}},
        {"elhain", {"Élhain", "Elhain Rider"}},
        {"ÉLHAIN", {"Élhain", "Elhain Rider"}},
        {"kael", {"Kael", "kael"}},   // equal rank: plain code point order puts capitals first
        {"azar", {"Bad-el-Kazar"}},   // inside a word only: rank 3
        {"mikage", {"Mikage Lady", "Lady Mikage"}},
        {"mikage lady", {"Mikage Lady"}},
        // The joined query "ladymi" starts "Lady Mikage" (rank 1); "ki" is missing from the rest.
        {"lady mi", {"Lady Mikage"}},
        {"!!", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        std::vector<std::string> names;
        for (const Champion* champion : ChampionSearch::search(champions, c.query)) names.push_back(champion->name);
        EXPECT_EQ(names, c.names);
    }
}

TEST(ChampionSearch, FirstQueryTokenAtAWordStartRanksTwo) {
    std::vector<Champion> champions{testing::champion("x", "Old Shadow Mikage"), testing::champion("y", "Shadowmikager")};
    std::vector<std::string> names;
    for (const Champion* champion : ChampionSearch::search(champions, "shadow mikage")) names.push_back(champion->name);
    // "Shadowmikager" starts with the joined query (rank 1); the other holds it after "old",
    // with "shadow" at a word start (rank 2).
    EXPECT_EQ(names, (std::vector<std::string>{"Shadowmikager", "Old Shadow Mikage"}));
}

}  // namespace champion_search_test
}  // namespace raid
