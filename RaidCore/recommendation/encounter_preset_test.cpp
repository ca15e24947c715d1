#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/account_snapshot_error.hpp"
#include "catalogue/champion.hpp"
#include "recommendation/encounter_context.hpp"
#include "testing/fake_content_scorers.hpp"

namespace raid {
namespace encounter_preset_test {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Models every non-passive skill: the first on half the turns, the others on a quarter.
class FixedUsage : public testing::FakeContentScorers {
public:
    mutable bool lastCountedBossOnly = false;
    ClanBossTeamScoring::Profile clanBossProfile(const Champion& champion, bool bossEncounter) const override {
        lastCountedBossOnly = bossEncounter;
        ClanBossTeamScoring::Profile profile;
        for (const auto& skill : champion.skills)
            if (!skill.isPassive()) {
                profile.frequency.push_back(profile.skills.empty() ? 0.5 : 0.25);
                profile.skills.push_back(skill);
            }
        return profile;
    }
};

Skill skill(std::string name, std::optional<std::int64_t> cooldown = std::nullopt) {
    Skill s;
    s.name = std::move(name);
    s.cooldown = cooldown;
    return s;
}

TEST(EncounterContext, ApplyPresetNumbersActiveMainFormSkills) {
    Champion champion;
    champion.id = "kael";
    Skill passive = skill("Aura of Death");
    passive.kind = SkillKind::passive;
    Skill namedPassive = skill("Old Bones [P]");
    Skill transformation = skill("Shift", 5);
    transformation.kind = SkillKind::transformation;
    Skill alternate = skill("Other Form", 3);
    alternate.alternateForm = true;
    Skill formChanger = skill("Change", 4);
    formChanger.changesForm = true;
    champion.skills = {skill("Dark Bolt"), passive, skill("Disintegrate", 4), namedPassive, transformation,
                       alternate, formChanger, skill("Pain Points", 5)};

    EncounterContext context;
    context.presets["kael"] = BattleSkillPreset::make({2}, {3, 1}, 3, {{3, 3}});
    FixedUsage usage;
    const Champion applied = context.applyPreset(champion, GameContent::arenaOffense, usage);
    EXPECT_FALSE(usage.lastCountedBossOnly);

    const auto& a1 = applied.skills[0];
    const auto& a2 = applied.skills[2];
    const auto& a3 = applied.skills[7];
    ASSERT_TRUE(a1.execution && a2.execution && a3.execution);
    EXPECT_EQ(a3.execution->priority, 2);
    EXPECT_EQ(a1.execution->priority, 1);
    EXPECT_EQ(a2.execution->priority, std::nullopt);
    EXPECT_TRUE(a2.execution->disabled);
    EXPECT_TRUE(a3.execution->opener);
    EXPECT_FALSE(a1.execution->opener);
    EXPECT_EQ(a3.cooldown, 3);   // booked turns replace the catalogue's 5
    EXPECT_EQ(a2.cooldown, 4);
    // Opportunity comes from the model run on the rebuilt champion; skills it did not model get 0.
    EXPECT_EQ(a1.execution->opportunity, 0.5);
    EXPECT_EQ(a3.execution->opportunity, 0.25);
    for (std::size_t i : {1, 3, 4, 5, 6}) EXPECT_EQ(applied.skills[i], champion.skills[i]) << i;

    EXPECT_EQ(context.applyPreset(champion, GameContent::clanBoss, usage).skills[0].execution, a1.execution);
    EXPECT_TRUE(usage.lastCountedBossOnly);
}

TEST(EncounterContext, ApplyPresetRefusesActionsBeyondTheActiveForm) {
    Champion champion;
    champion.id = "x";
    champion.skills = {skill("A1"), skill("A2", 3), skill("A3", 4)};
    FixedUsage usage;
    for (const auto& preset : {BattleSkillPreset{{}, {4}, std::nullopt, {}}, BattleSkillPreset{{}, {}, std::nullopt, {{4, 2}}},
                               BattleSkillPreset{{}, {}, 4, {}}}) {
        EncounterContext context;
        context.presets["x"] = preset;
        EXPECT_THAT([&] { context.applyPreset(champion, GameContent::clanBoss, usage); },
                    ThrowsMessage<AccountSnapshotError>(StrEq(std::string(kPresetActionSentence))));
    }
}

TEST(EncounterContext, ApplyPresetLeavesChampionsWithoutAPresetAlone) {
    Champion champion;
    champion.id = "x";
    champion.skills = {skill("A1")};
    champion.skills[0].execution = SkillExecution{false, 7, false, 0.9};
    EncounterContext context;
    context.presets["someone_else"] = {};
    EXPECT_EQ(context.applyPreset(champion, GameContent::clanBoss, FixedUsage()), champion);
}

}  // namespace encounter_preset_test
}  // namespace raid
