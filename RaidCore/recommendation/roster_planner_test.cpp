#include "recommendation/roster_planner.hpp"

#include <gtest/gtest.h>

namespace raid {
namespace roster_planner_test {

using RosterPlanner::Copy;
using RosterPlanner::Entry;
using RosterPlanner::Plan;
using Ids = std::set<std::string>;

Copy built(const std::string& id, double bonus = 0) { return {id, false, bonus}; }
Copy unbuilt(const std::string& id, double bonus = 0) { return {id, true, bonus}; }

Entry entry(const std::string& champion, std::vector<Copy> copies) {
    Entry e;
    e.championID = champion;
    e.copies = std::move(copies);
    return e;
}

Entry locked(Entry e, std::optional<std::string> copy = std::nullopt) {
    e.isLocked = true;
    e.lockedInstanceID = std::move(copy);
    return e;
}

TEST(RosterPlanner, PlansEachCaseOfTheRules) {
    const struct {
        const char* name;
        std::vector<Entry> entries;
        TeamPlanningMode mode;
        Ids included, lockedIds, unbuiltIds;
        std::int64_t excludedChampions, excludedDuplicates;
    } cases[] = {
        {"empty roster", {}, TeamPlanningMode::readyNow, {}, {}, {}, 0, 0},
        {"unavailable even when locked",
         {[] { auto e = locked(entry("a", {built("a#copy1")})); e.isUnavailable = true; return e; }()},
         TeamPlanningMode::readyNow, {}, {}, {}, 0, 0},
        {"all unbuilt, not locked, ready now",
         {entry("a", {unbuilt("a#copy1"), unbuilt("a#copy2")})},
         TeamPlanningMode::readyNow, {}, {}, {}, 1, 0},
        {"locked copy named is unbuilt",
         {locked(entry("a", {built("a#copy1"), unbuilt("a#copy2"), unbuilt("a#copy3")}), "a#copy2")},
         TeamPlanningMode::readyNow, {"a#copy1", "a#copy2"}, {"a#copy2"}, {"a#copy2"}, 0, 1},
        {"locked, all unbuilt, name matches nothing",
         {locked(entry("a", {unbuilt("a#copy1"), unbuilt("a#copy2"), unbuilt("a#copy3")}), "a#copy9")},
         TeamPlanningMode::readyNow, {"a#copy1"}, {"a#copy1"}, {"a#copy1"}, 0, 2},
        {"locked without a name locks the first built candidate",
         {locked(entry("a", {unbuilt("a#copy1"), built("a#copy2")}))},
         TeamPlanningMode::planUpgrades, {"a#copy1", "a#copy2"}, {"a#copy2"}, {"a#copy1"}, 0, 0},
        {"locked without copies",
         {locked(entry("a", {}))}, TeamPlanningMode::readyNow, {}, {}, {}, 1, 0},
        {"plan upgrades includes everything",
         {entry("a", {unbuilt("a#copy1"), built("a#copy2")}), entry("b", {}), entry("c", {unbuilt("c#copy1")})},
         TeamPlanningMode::planUpgrades, {"a#copy1", "a#copy2", "c#copy1"}, {}, {"a#copy1", "c#copy1"}, 1, 0},
        {"lock name ignored when not locked",
         {[] { auto e = entry("a", {built("a#copy1"), built("a#copy2")}); e.lockedInstanceID = "a#copy2"; return e; }()},
         TeamPlanningMode::readyNow, {"a#copy1", "a#copy2"}, {}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Plan plan = RosterPlanner::plan(c.entries, c.mode);
        EXPECT_EQ(plan.includedInstanceIDs, c.included);
        EXPECT_EQ(plan.lockedInstanceIDs, c.lockedIds);
        EXPECT_EQ(plan.unbuiltInstanceIDs, c.unbuiltIds);
        EXPECT_EQ(plan.excludedChampionCount, c.excludedChampions);
        EXPECT_EQ(plan.excludedDuplicateCount, c.excludedDuplicates);
        Ids bonusKeys;
        for (const auto& [id, bonus] : plan.readinessBonuses) bonusKeys.insert(id);
        EXPECT_EQ(bonusKeys, plan.includedInstanceIDs);
    }
}

TEST(RosterPlanner, BonusesAndPreferenceFollowInclusion) {
    Entry preferred = entry("a", {built("a#copy1", 8), unbuilt("a#copy2", 5)});
    preferred.isPreferred = true;
    const Plan ready = RosterPlanner::plan({preferred, entry("b", {built("b#copy1", 5)})}, TeamPlanningMode::readyNow);
    EXPECT_EQ(ready.readinessBonuses, (std::map<std::string, double>{{"a#copy1", 8}, {"b#copy1", 5}}));
    EXPECT_EQ(ready.preferredInstanceIDs, Ids{"a#copy1"});

    const Plan upgrades = RosterPlanner::plan({preferred}, TeamPlanningMode::planUpgrades);
    EXPECT_EQ(upgrades.readinessBonuses, (std::map<std::string, double>{{"a#copy1", 8}, {"a#copy2", 0}}));
    EXPECT_EQ(upgrades.preferredInstanceIDs, (Ids{"a#copy1", "a#copy2"}));
}

TEST(TeamPlanningMode, RawValuesMatchExactly) {
    EXPECT_EQ(teamPlanningModeFromRaw("ready_now"), TeamPlanningMode::readyNow);
    EXPECT_EQ(teamPlanningModeFromRaw("plan_upgrades"), TeamPlanningMode::planUpgrades);
    EXPECT_EQ(teamPlanningModeFromRaw("readyNow"), std::nullopt);
    EXPECT_EQ(teamPlanningModeFromRaw("Ready_now"), std::nullopt);
    EXPECT_EQ(rawValue(TeamPlanningMode::planUpgrades), "plan_upgrades");
}

}  // namespace roster_planner_test
}  // namespace raid
