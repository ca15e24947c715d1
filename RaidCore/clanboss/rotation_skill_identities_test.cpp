/*
 * Tests how rotation skill identities are resolved: the fixed table overriding a copy's captured
 * list, positional numbering with repeated ids, and the formula table as a last resort that must
 * be asked for. It also checks the key form of the table's skills, the exact-team check, the
 * historical openers and the default presets. Each test builds copies through copyOf, where a
 * missing skill list means that nothing was captured.
 */
#include "clanboss/rotation_skill_identities.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/account_champion.hpp"

namespace raid {
namespace rotation_skill_identities_test {

using ::testing::ElementsAre;

// The instance id only needs a distinct value; the captured skill list is left empty (nullopt)
// unless one is given.
AccountChampion copyOf(std::string championID, std::optional<std::vector<std::int64_t>> skills = std::nullopt) {
    AccountChampion c;
    c.instanceID = "raid-hero:" + championID;
    c.championID = std::move(championID);
    c.mainFormActiveSkillIDs = std::move(skills);
    return c;
}

TEST(RotationSkillIdentities, ReviewedTableOverridesTheCaptureAndOtherCopiesUseTheirOwnList) {
    // The captured list holds an id the table does not, and the table's list wins.
    const AccountChampion geomancer = copyOf("geomancer", std::vector<std::int64_t>{48801, 48802, 48803});
    EXPECT_EQ(rotationSkillID(geomancer, 48803), std::nullopt);
    EXPECT_EQ(rotationSkillID(geomancer, 48804), "a3");
    EXPECT_THAT(rotationSkillIDs(geomancer), ElementsAre("a1", "a2", "a3"));
    // No capture is needed for a champion in the table.
    EXPECT_THAT(rotationSkillIDs(copyOf("lady_mikage")), ElementsAre("a1", "a2", "a3"));
    EXPECT_EQ(rotationSkillID("lady_mikage", 82502), "a2");
    EXPECT_EQ(rotationSkillID("lady_mikage", 82504), std::nullopt);
    EXPECT_EQ(rotationSkillID("kael", 5), std::nullopt);

    // 5 appears at positions 1 and 3; lookup gives the first, while the count of identities still
    // covers all three entries.
    const AccountChampion other = copyOf("kael", std::vector<std::int64_t>{5, 6, 5});
    EXPECT_EQ(rotationSkillID(other, 5), "a1");
    EXPECT_EQ(rotationSkillID(other, 6), "a2");
    EXPECT_EQ(rotationSkillID(other, 7), std::nullopt);
    EXPECT_THAT(rotationSkillIDs(other), ElementsAre("a1", "a2", "a3"));

    // Without a captured list and outside the table, nothing resolves unless the formula table is
    // allowed.
    const AccountChampion bare = copyOf("kael");
    EXPECT_TRUE(rotationSkillIDs(bare).empty());
    EXPECT_EQ(rotationSkillID(bare, 5), std::nullopt);
    EXPECT_EQ(mainFormSkillIDs(bare, false), std::nullopt);
    // Last comes the shipped formula table, and only when asked for.
    EXPECT_EQ(mainFormSkillIDs(bare, true), (std::vector<std::int64_t>{15101, 15102, 15103}));
    // An id unknown to every source gives nothing even with the formula table allowed.
    EXPECT_EQ(mainFormSkillIDs(copyOf("no_such_champion"), true), std::nullopt);
    // An empty captured list ends the search, so the formula table's list is not returned.
    EXPECT_EQ(mainFormSkillIDs(copyOf("kael", std::vector<std::int64_t>{}), true), std::vector<std::int64_t>{});
}

TEST(RotationSkillIdentities, ReviewedKeysTeamAndOpeners) {
    EXPECT_THAT(*reviewedSkillKeys("acrizia"),
                ElementsAre("raid-skill:47201", "raid-skill:47202", "raid-skill:47203"));
    EXPECT_EQ(reviewedSkillKeys("kael"), std::nullopt);

    std::vector<AccountChampion> team{copyOf("geomancer"), copyOf("mad_hatter"), copyOf("acrizia"),
                                      copyOf("lady_mikage"), copyOf("vault_keeper_wixwell")};
    EXPECT_TRUE(isReviewedRotationTeam(team));
    // Four distinct ids no longer equal the table's five.
    team[4] = copyOf("geomancer");
    EXPECT_FALSE(isReviewedRotationTeam(team));

    EXPECT_EQ(historicalDefaultOpener("vault_keeper_wixwell"), "a3");
    EXPECT_EQ(historicalDefaultOpener("lady_mikage"), "a3");
    EXPECT_EQ(historicalDefaultOpener("acrizia"), std::nullopt);
}

TEST(RotationSkillIdentities, DefaultPresets) {
    const auto wixwell = copyOf("vault_keeper_wixwell");
    ClanBossRotation::Preset p = defaultPreset(wixwell, true);
    EXPECT_EQ(p.opener, "a3");
    // Three table skills, reversed and without a1.
    EXPECT_THAT(p.priorities, ElementsAre("a3", "a2"));
    EXPECT_TRUE(p.disabled.empty());
    EXPECT_TRUE(p.delays.empty());
    EXPECT_EQ(p.defaultAutoSkills, std::nullopt);
    EXPECT_EQ(defaultPreset(wixwell, false).opener, std::nullopt);

    // The historical opener is requested but "ninja" has none; the captured list of four drives
    // the rest.
    p = defaultPreset(copyOf("ninja", std::vector<std::int64_t>{1, 2, 3, 4}), true);
    EXPECT_EQ(p.opener, std::nullopt);
    EXPECT_THAT(p.priorities, ElementsAre("a4", "a3", "a2"));
    EXPECT_THAT(*p.defaultAutoSkills, ElementsAre("a1", "a2", "a3", "a4"));

    p = defaultPreset(copyOf("ninja"), false);
    EXPECT_TRUE(p.priorities.empty());
    // No list found, yet defaultAutoSkills is set to an empty list rather than left unset.
    EXPECT_EQ(p.defaultAutoSkills, std::vector<std::string>{});
    // A single skill gives only "a1", which is never a priority.
    EXPECT_TRUE(defaultPreset(copyOf("kael", std::vector<std::int64_t>{7}), false).priorities.empty());
}

}  // namespace rotation_skill_identities_test
}  // namespace raid
