#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recommendation/recommendation_engine.hpp"
#include "recommendation/recommendation_result.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/fake_content_scorers.hpp"

namespace raid {
namespace team_members_test {

using testing::effect;
using testing::skill;

RecommendationEngine membersEngine(bool captured = false, const ContentScorers& scorers = contentScorers()) {
    return RecommendationEngine(ClanBossDifficulty::ultraNightmare, captured, captured, DungeonDifficulty::normal,
                                ArenaStrategy::speed, EncounterContext{}, captured, {}, scorers);
}

Rubric rubricFor(GameContent content, DungeonDifficulty difficulty = DungeonDifficulty::normal) {
    return Rubric::init(content, std::nullopt, difficulty, ArenaStrategy::speed);
}

Champion teamMember(std::string id, Role role, std::vector<SkillEffect> effects, SkillTarget target = SkillTarget::enemyAll) {
    Champion c = testing::champion(id, id, {skill(id + " A1", SkillTarget::enemySingle),
                                            skill(id + " A2", target, std::move(effects))});
    c.skills[1].cooldown = 3;
    c.role = role;
    return c;
}

std::vector<std::string> order(const std::vector<TurnOrderEntry>& turns) {
    std::vector<std::string> result;
    for (const auto& t : turns) result.push_back(t.championName + ":" + t.roleLabel);
    return result;
}

TEST(TurnOrder, SlotsByContentThenByChampionID) {
    const Champion speeder = teamMember("speeder", Role::support, {effect(EffectKind::increaseSpeed)}, SkillTarget::allyAll);
    const Champion breaker = teamMember("breaker", Role::support, {effect(EffectKind::decreaseDef)});
    const Champion poisoner = teamMember("poisoner", Role::support, {effect(EffectKind::poison)});
    const Champion hitter = teamMember("hitter", Role::attack, {});
    const Champion healer = teamMember("healer", Role::hp, {effect(EffectKind::heal)}, SkillTarget::allyAll);
    Champion activator = teamMember("activator", Role::support, {effect(EffectKind::poison)});
    activator.traits = std::vector<SynergyTrait>{SynergyTrait::poisonActivator};
    const Champion controller =
        teamMember("controller", Role::defense, {effect(EffectKind::provoke), effect(EffectKind::blockBuffs)});
    const Champion provoker = teamMember("provoker", Role::defense, {effect(EffectKind::provoke)});
    const Champion sleeper = teamMember("sleeper", Role::support, {effect(EffectKind::sleep)});
    const Champion stripper = teamMember("stripper", Role::support, {effect(EffectKind::removeBuffs)});
    const Champion freezer = teamMember("freezer", Role::support, {effect(EffectKind::freeze)});
    const Champion burner = teamMember("burner", Role::support, {effect(EffectKind::hpBurn)});

    const struct {
        const char* name;
        GameContent content;
        DungeonDifficulty difficulty;
        std::vector<Champion> team;
        std::vector<std::string> expected;
    } cases[] = {
        {"speed on allies opens at Dragon", GameContent::dragon, DungeonDifficulty::normal,
         {hitter, poisoner, breaker, speeder, healer},
         {"speeder:opener", "breaker:debuff_setup", "poisoner:poison_setup", "hitter:damage", "healer:support"}},
        {"but not at the Clan Boss", GameContent::clanBoss, DungeonDifficulty::normal, {speeder, hitter},
         {"hitter:damage", "speeder:support"}},
        {"an activator detonates only after another poisoner", GameContent::clanBoss, DungeonDifficulty::normal,
         {activator, poisoner, hitter}, {"poisoner:poison_setup", "activator:detonator", "hitter:damage"}},
        {"a lone activator sets up poison itself", GameContent::clanBoss, DungeonDifficulty::normal, {activator, hitter},
         {"activator:poison_setup", "hitter:damage"}},
        {"Hydra heads", GameContent::hydra, DungeonDifficulty::normal, {provoker, hitter, controller},
         {"controller:head_control", "provoker:head_provoke", "hitter:damage"}},
        {"the Sand Devil sleeps first", GameContent::sandDevil, DungeonDifficulty::normal, {breaker, sleeper},
         {"sleeper:sleep_setup", "breaker:debuff_setup"}},
        {"arena strips buffs", GameContent::arenaOffense, DungeonDifficulty::normal, {breaker, stripper},
         {"stripper:strip", "breaker:debuff_setup"}},
        {"hard Fire Knight freezes", GameContent::fireKnight, DungeonDifficulty::hard, {hitter, freezer},
         {"freezer:freeze_setup", "hitter:damage"}},
        {"hard Spider burns no nest", GameContent::spider, DungeonDifficulty::hard, {burner, hitter},
         {"hitter:damage", "burner:support"}},
    };
    const RecommendationEngine engine = membersEngine();
    for (const auto& c : cases)
        EXPECT_EQ(order(engine.turnOrder(c.team, rubricFor(c.content, c.difficulty))), c.expected) << c.name;
}

TEST(TurnOrder, CapturedSpeedOnlyWhenEveryMemberHasCompleteStats) {
    auto withSpeed = [](Champion c, double speed) {
        c.equippedStats = EquippedStats{20000, 1000, 1000, speed, 15, 50, 40, 40};
        return c;
    };
    const Champion slow = withSpeed(teamMember("slow", Role::attack, {}), 150);
    Champion fast = withSpeed(teamMember("fast", Role::support, {effect(EffectKind::decreaseDef)}), 210);
    fast.clanBossBuild = ClanBossBuild{};
    fast.clanBossBuild->stats.speed = 90;   // the Clan Boss build's speed counts first
    const Champion quick = withSpeed(teamMember("quick", Role::support, {}), 180);
    const RecommendationEngine engine = membersEngine(true);
    const Rubric rubric = rubricFor(GameContent::clanBoss);

    EXPECT_THAT(order(engine.turnOrder({slow, fast, quick}, rubric)),
                ::testing::ElementsAre("quick:captured_speed", "slow:captured_speed", "fast:captured_speed"));
    Champion unknown = quick;
    unknown.equippedStats->speed.reset();
    EXPECT_THAT(order(engine.turnOrder({slow, fast, unknown}, rubric)),
                ::testing::ElementsAre("fast:debuff_setup", "slow:damage", "quick:support"));
}

TEST(TeamMembers, RolesLeaderAndHealer) {
    Champion lead = teamMember("lead", Role::support, {effect(EffectKind::decreaseDef)});
    lead.aura = Aura{.stat = AuraStat::speed, .amount = 24, .area = AuraArea::all};
    Champion tank = teamMember("tank", Role::defense, {effect(EffectKind::shield)}, SkillTarget::allyAll);
    tank.aura = Aura{.stat = AuraStat::hp, .amount = 30, .area = AuraArea::all};
    const Champion healer = teamMember("healer", Role::hp, {effect(EffectKind::heal)}, SkillTarget::allyAll);
    Champion nuker = teamMember("nuker", Role::attack, {effect(EffectKind::heal)}, SkillTarget::allyAll);
    nuker.tags = {ChampionTag::nuker};
    Champion debuffer =
        teamMember("debuffer", Role::support, {effect(EffectKind::decreaseAtk), effect(EffectKind::weaken)});
    for (SkillEffect& e : debuffer.skills[1].effects) e.type = EffectType::debuff;

    const RecommendationEngine engine = membersEngine();
    const Rubric dragon = rubricFor(GameContent::dragon);
    const auto roles = [&](const std::vector<Champion>& team, const std::optional<std::string>& leader) {
        std::vector<std::string> result;
        for (const TeamMember& m : engine.members(team, dragon, leader))
            result.push_back(m.champion.id + ":" + std::string(rawValue(m.role)) + (m.isLeader ? "*" : ""));
        return result;
    };
    EXPECT_THAT(roles({lead, tank, healer, nuker, debuffer}, "lead"),
                ::testing::ElementsAre("lead:speed_lead*", "tank:protector", "healer:healer", "nuker:damage",
                                       "debuffer:debuffer"));
    // A leader without a speed aura leads but takes its role from its kit.
    EXPECT_THAT(roles({lead, tank, healer}, "tank"),
                ::testing::ElementsAre("lead:flex", "tank:protector*", "healer:healer"));
}

TEST(TeamMembers, OneHydraHealerByHealCoverage) {
    testing::FakeContentScorers scorers;
    scorers.hydra = [](const Champion& c) {
        auto profile = std::make_shared<HydraTeamScoring::Profile>();
        profile->champion = c;
        profile->coverage[EffectKind::heal] = c.id == "strong" ? 0.8 : 0.5;
        return HydraTeamScoring::SharedProfile(profile);
    };
    const Champion weak = teamMember("weak", Role::hp, {effect(EffectKind::heal)}, SkillTarget::allyAll);
    const Champion strong = teamMember("strong", Role::hp, {effect(EffectKind::heal)}, SkillTarget::allyAll);
    const auto team = membersEngine(false, scorers).members({weak, strong}, rubricFor(GameContent::hydra), std::nullopt);
    EXPECT_EQ(team[0].role, TeamRole::flex);
    EXPECT_EQ(team[1].role, TeamRole::healer);
}

}  // namespace team_members_test
}  // namespace raid
