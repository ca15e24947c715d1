#include "catalogue/champion_finder.hpp"

#include <gtest/gtest.h>

#include "testing/catalogue_fixtures.hpp"

namespace raid {
namespace champion_finder_test {

using testing::champion;
using testing::effect;
using testing::skill;

std::vector<std::string> ids(const std::vector<ChampionFinderResult>& results) {
    std::vector<std::string> out;
    for (const auto& r : results) out.push_back(r.champion->id);
    return out;
}

// stunner: one stun. breaker: stun and decrease_def. healer: heals (one without target on
// an ally_all skill), support role. tank: decrease_def twice, tagged tank.
std::vector<Champion> roster() {
    Champion stunner = champion("stunner", "Stunner", {skill("Bash", SkillTarget::enemySingle, {effect(EffectKind::stun)})});
    Champion breaker = champion("breaker", "breaker",
                                {skill("Crack", SkillTarget::enemyAll, {effect(EffectKind::decreaseDef)}),
                                 skill("Slam", SkillTarget::enemySingle, {effect(EffectKind::stun)})});
    Champion healer = champion("healer", "Healer",
                               {skill("Mend", SkillTarget::allyAll, {effect(EffectKind::heal)}),
                                skill("Smite", SkillTarget::enemySingle, {effect(EffectKind::heal, SkillTarget::selfOnly)})});
    healer.role = Role::support;
    healer.tags = {ChampionTag::nuker};
    Champion tank = champion("tank", "Anvil",
                             {skill("Rend", SkillTarget::enemySingle,
                                    {effect(EffectKind::decreaseDef), effect(EffectKind::decreaseDef)})});
    tank.role = Role::defense;
    tank.tags = {ChampionTag::tank};
    return {stunner, breaker, healer, tank};
}

TEST(ChampionFinder, QueryEmptiness) {
    ChampionFinderQuery q;
    EXPECT_TRUE(q.isEmpty());
    q.effectTarget = ChampionFinderTarget::allies;
    q.effectMatchMode = ChampionFinderMatchMode::any;
    EXPECT_TRUE(q.isEmpty());
    q.tags = {ChampionTag::tank};
    EXPECT_FALSE(q.isEmpty());
}

TEST(ChampionFinder, FiltersAndEffectConditions) {
    using K = EffectKind;
    const struct {
        const char* name;
        ChampionFinderQuery query;
        std::vector<std::string> ids;
    } cases[] = {
        {"empty query: everyone, most effects first, then name ignoring case",
         {}, {"tank", "breaker", "healer", "stunner"}},
        {"all: both kinds required", {.effects = {K::stun, K::decreaseDef}}, {"breaker"}},
        {"any: either kind", {.effects = {K::stun, K::decreaseDef}, .effectMatchMode = ChampionFinderMatchMode::any},
         {"tank", "breaker", "stunner"}},
        {"role filter without effects", {.roles = {Role::support}}, {"healer"}},
        {"tags are any-of", {.tags = {ChampionTag::tank, ChampionTag::nuker}}, {"tank", "healer"}},
        {"target inherited from the skill counts for allies",
         {.effects = {K::heal}, .effectTarget = ChampionFinderTarget::allies}, {"healer"}},
        {"no heal lands on enemies", {.effects = {K::heal}, .effectTarget = ChampionFinderTarget::enemies}, {}},
        {"faction filter", {.factions = {Faction::orcs}}, {}},
    };
    const auto champions = roster();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(ChampionFinder::search(champions, c.query, "en_US")), c.ids);
    }
}

TEST(ChampionFinder, MatchesCarryTheEffectDetails) {
    Champion c = champion("c", "C", {skill("Ward", SkillTarget::allyAll, {effect(EffectKind::shield)})});
    c.skills[0].effects[0].duration = 2;
    c.skills[0].effects[0].amount = 30;
    const auto result = ChampionFinder::match(c, {.effects = {EffectKind::shield}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->champion, &c);
    ASSERT_EQ(result->effectMatches.size(), 1u);
    EXPECT_EQ(result->effectMatches[0],
              (ChampionFinderEffectMatch{EffectKind::shield, "Ward", SkillTarget::allyAll, 1.0, 2, 30.0}));

    // Only matching kinds are listed with `any`.
    const auto breaker = roster()[1];
    const auto anyResult = ChampionFinder::match(
        breaker, {.effects = {EffectKind::stun, EffectKind::freeze}, .effectMatchMode = ChampionFinderMatchMode::any});
    ASSERT_TRUE(anyResult);
    ASSERT_EQ(anyResult->effectMatches.size(), 1u);
    EXPECT_EQ(anyResult->effectMatches[0].skillName, "Slam");
    EXPECT_FALSE(ChampionFinder::match(breaker, {.roles = {Role::hp}}));
}

TEST(ChampionFinder, NameOrderIgnoresCaseInEveryLocaleAndKeepsTies) {
    const std::vector<Champion> champions{champion("b", "Banana"), champion("a", "apple"), champion("k2", "kael"),
                                          champion("k1", "Kael"), champion("e", "Élan")};
    for (const char* locale : {"en_US", "tr_TR", "en_US_POSIX", "C", ""}) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(ids(ChampionFinder::search(champions, {}, locale)),
                  (std::vector<std::string>{"a", "b", "e", "k2", "k1"}));
    }
}

}  // namespace champion_finder_test
}  // namespace raid
