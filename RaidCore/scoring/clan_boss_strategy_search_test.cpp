#include "scoring/clan_boss_strategy_search.hpp"

#include <cstdio>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/catalogue_fixtures.hpp"

namespace raid {
namespace clan_boss_strategy_search_test {

namespace search = ClanBossStrategySearch;
using Kind = ClanBossSurvival::Plan::Kind;
using Source = ClanBossSurvival::Source;
using Profile = ClanBossSurvival::Profile;
using Ids = std::set<std::string>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

Source source(std::string id, EffectKind effect, std::int64_t cooldown, std::int64_t duration, double amount = 0) {
    return Source{id, id, "skill", effect, cooldown, duration, amount};
}

// A pool of plain champions whose survival sources the test names directly.
struct Fixture {
    std::vector<Champion> pool;
    std::map<std::string, Profile> profiles;

    Profile& add(const std::string& id) {
        Champion c = testing::champion(id, id);
        c.role = Role::support;
        pool.push_back(c);
        return profiles[id];
    }
    std::vector<search::Core> cores() const {
        return search::cores(pool, [this](const Champion& c) {
            const auto it = profiles.find(c.id);
            return it == profiles.end() ? Profile{} : it->second;
        });
    }
};

std::vector<Ids> memberSets(const std::vector<search::Core>& cores, Kind kind) {
    std::vector<Ids> sets;
    for (const auto& c : cores)
        if (c.kind == kind) sets.push_back(c.memberIDs);
    return sets;
}

std::string padded(int i) {
    char id[8];
    std::snprintf(id, sizeof id, "c%02d", i);
    return id;
}

TEST(ClanBossStrategySearch, CoreKeyIsTheKindThenTheSortedIds) {
    EXPECT_EQ(search::coreKey(Kind::protectedRotation, {"b", "a"}), "cb_protected_rotation:a|b");
    EXPECT_EQ(search::coreKey(Kind::growingShields, {"x"}), "cb_growing_shields:x");
}

TEST(ClanBossStrategySearch, ProtectorsFormCoresAloneWithACyclerOrInPairsEachSetOnce) {
    Fixture f;
    f.add("slow").protection = source("slow", EffectKind::unkillable, 5, 2);   // 5 > 2 x 2: not alone
    f.add("block").protection = source("block", EffectKind::blockDamage, 3, 1);
    f.add("cycler").cycling = source("cycler", EffectKind::allyCooldownReduction, 4, 0, 1);
    Profile& both = f.add("both");   // a second protector that also cycles
    both.protection = source("both", EffectKind::unkillable, 4, 2);
    both.cycling = source("both", EffectKind::allyCooldownReduction, 4, 0, 1);
    const auto cores = f.cores();
    EXPECT_THAT(memberSets(cores, Kind::protectedRotation),
                ElementsAre(Ids{"cycler", "slow"}, Ids{"block"}, Ids{"both"}, Ids{"both", "slow"}, Ids{"both", "cycler"}));
    // {slow, both} is found as protector + cycler before the two-protector pairing.
    for (const auto& c : cores)
        if (c.memberIDs == Ids{"both", "slow"}) {
            EXPECT_EQ(c.anchorID, "slow");
        }
}

TEST(ClanBossStrategySearch, GrowingShieldsNeedAFullExtenderTrioAndPreferTheGrowersOwnShield) {
    const auto shieldCores = [](double rate, bool ownShield, bool sameChampion) {
        Fixture f;
        Profile& g = f.add("grower");
        g.growth = source("grower", EffectKind::growShield, 3, 2);
        if (ownShield) g.shield = source("grower", EffectKind::shield, 3, 2);
        f.add("shielder").shield = source("shielder", EffectKind::shield, 3, 2);
        for (const char* id : {"e1", "e2", "e3"})
            f.add(id).extensionSource = source(id, EffectKind::extendBuffs, 1, 0, rate);
        if (sameChampion) f.profiles["e3"].extensionSource->championID = "e1";
        return memberSets(f.cores(), Kind::growingShields);
    };
    EXPECT_THAT(shieldCores(1.0 / 3.0, true, false), ElementsAre(Ids{"e1", "e2", "e3", "grower"}));
    EXPECT_THAT(shieldCores(1.0 / 3.0, false, false), ElementsAre(Ids{"e1", "e2", "e3", "grower", "shielder"}));
    EXPECT_THAT(shieldCores(0.33, true, false), IsEmpty());   // 0.99 a turn
    EXPECT_THAT(shieldCores(1.0, true, true), IsEmpty());
}

TEST(ClanBossStrategySearch, SelectionTakesOneCorePerAnchorPerPassUpToTwentyFour) {
    Fixture f;
    for (const char* id : {"p1", "p2", "p3"}) f.add(id).protection = source(id, EffectKind::unkillable, 3, 2);
    for (int i = 0; i < 8; ++i) {
        const std::string id = "r" + std::to_string(i);
        f.add(id).cycling = source(id, EffectKind::allyCooldownReduction, 4, 0, 1);
    }
    const auto cores = f.cores();   // 30 found: 11 on p1, 10 on p2, 9 on p3
    ASSERT_EQ(cores.size(), 24u);
    std::map<std::string, int> perAnchor;
    for (const auto& c : cores) ++perAnchor[c.anchorID];
    EXPECT_EQ(perAnchor, (std::map<std::string, int>{{"p1", 8}, {"p2", 8}, {"p3", 8}}));
    EXPECT_EQ(cores[0].memberIDs, Ids{"p1"});
    EXPECT_EQ(cores[1].memberIDs, Ids{"p2"});
    EXPECT_EQ(cores[3].memberIDs, (Ids{"p1", "p2"}));   // two members, smallest position sum
}

TEST(ClanBossStrategySearch, TheTwoKindsAlternateAndTheRestFollows) {
    Fixture f;
    f.add("a").protection = source("a", EffectKind::unkillable, 3, 2);
    f.add("b").protection = source("b", EffectKind::unkillable, 3, 2);
    f.add("g").growth = source("g", EffectKind::growShield, 3, 2);
    f.profiles["g"].shield = source("g", EffectKind::shield, 3, 2);
    for (const char* id : {"e1", "e2", "e3"}) f.add(id).extensionSource = source(id, EffectKind::extendBuffs, 1, 0, 1);
    std::vector<Kind> kinds;
    for (const auto& c : f.cores()) kinds.push_back(c.kind);
    EXPECT_THAT(kinds, ElementsAre(Kind::protectedRotation, Kind::growingShields, Kind::protectedRotation,
                                   Kind::protectedRotation));
}

std::vector<Champion> plainPool(int count) {
    std::vector<Champion> pool;
    for (int i = 0; i < count; ++i) {
        pool.push_back(testing::champion(padded(i), padded(i)));
        pool.back().role = Role::support;
    }
    return pool;
}

std::vector<std::string> ids(const std::vector<search::PooledChampion>& team) {
    std::vector<std::string> out;
    for (const Champion& c : team) out.push_back(c.id);
    return out;
}

TEST(ClanBossStrategySearch, LockedChampionsCompleteACoreOrRuleItOut) {
    const auto pool = plainPool(10);
    const search::Core core{Kind::protectedRotation, {"c03", "c07"}, "c03"};
    const auto three = search::candidates(pool, {core}, {"c00", "c01", "c09"});
    ASSERT_EQ(three.size(), 1u);
    EXPECT_THAT(ids(three[0].team), ElementsAre("c00", "c01", "c03", "c07", "c09"));
    EXPECT_EQ(three[0].core, core);
    EXPECT_THAT(search::candidates(pool, {core}, {"c00", "c01", "c02", "c09"}), IsEmpty());
    EXPECT_THAT(search::candidates(pool, {search::Core{Kind::protectedRotation, {"gone"}, "gone"}}, {}), IsEmpty());
    const search::Core pair{Kind::protectedRotation, {"c00", "c01"}, "c00"};
    EXPECT_THAT(search::candidates(plainPool(4), {pair}, {}), IsEmpty());   // two fillers for three places
}

TEST(ClanBossStrategySearch, ASingleMemberCoreYieldsTheFirst512FillerCombinations) {
    const auto pool = plainPool(40);
    const auto teams = search::candidates(pool, {search::Core{Kind::protectedRotation, {"c00"}, "c00"}}, {});
    ASSERT_EQ(teams.size(), 512u);
    EXPECT_THAT(ids(teams.front().team), ElementsAre("c00", "c01", "c02", "c03", "c04"));
    EXPECT_THAT(ids(teams[1].team), ElementsAre("c00", "c01", "c02", "c03", "c05"));
    // (0, 2, 5, 27) of fillers c01 ... c32.
    EXPECT_THAT(ids(teams.back().team), ElementsAre("c00", "c01", "c03", "c06", "c28"));
    for (const auto& t : teams)
        for (const auto& c : t.team) ASSERT_LE(c->id, "c32");
}

TEST(ClanBossStrategySearch, FillerGroupsTakeOneCopyOfEachChampion) {
    auto pool = plainPool(38);
    SkillEffect burn = testing::effect(EffectKind::hpBurn);
    burn.type = EffectType::debuff;
    for (const char* id : {"z#copy1", "z#copy2"}) {
        pool.push_back(testing::champion(id, "Z", {testing::skill("Burn", SkillTarget::enemyAll, {burn})}));
        pool.back().role = Role::support;
    }
    const auto teams = search::candidates(pool, {search::Core{Kind::protectedRotation, {"c00"}, "c00"}}, {});
    bool first = false, second = false;
    for (const auto& t : teams)
        for (const Champion& c : t.team) {
            first |= c.id == "z#copy1";
            second |= c.id == "z#copy2";
        }
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
}

}  // namespace clan_boss_strategy_search_test
}  // namespace raid
