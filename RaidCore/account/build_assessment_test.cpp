#include "account/build_assessment.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/account_champion.hpp"

namespace raid {
namespace build_assessment_test {

using Rating = BuildAssessment::Rating;
using Lines = std::vector<std::string>;

// Rank 6, level 60, six 6-star main items at +16, three accessories at +12, 15 of 15
// masteries and every skill at its maximum: the strong case the others bend.
AccountChampion developedCopy() {
    AccountChampion copy;
    copy.rank = 6;
    copy.level = 60;
    std::vector<AccountGear> gear;
    for (const auto& [slot, raw] : kGearSlotRaw.entries) {
        AccountGear item;
        item.instanceID = std::string(raw);
        item.slot = slot;
        item.rank = 6;
        item.level = isAccessory(slot) ? 12 : 16;
        gear.push_back(item);
    }
    copy.gear = gear;
    copy.masteries.assign(15, "raid-mastery:1");
    copy.masteryLimit = 15;
    copy.skillLevels = {{"raid-skill:1", 6}, {"raid-skill:2", 4}};
    copy.maximumSkillLevels = copy.skillLevels;
    return copy;
}

AccountGear& item(AccountChampion& copy, GearSlot slot) {
    for (auto& g : *copy.gear)
        if (g.slot == slot) return g;
    throw std::logic_error("slot not worn");
}

void setMainLevels(AccountChampion& copy, std::vector<std::int64_t> levels) {
    std::size_t i = 0;
    for (auto& g : *copy.gear)
        if (!isAccessory(g.slot)) g.level = levels[i++];
}

constexpr const char* kReachEndgame = "Reach rank 6 and level 60 for a developed endgame build.";
constexpr const char* kFillSlots = "Fill the missing main gear slots.";
constexpr const char* kUpgradeTo12 = "Upgrade main gear to at least +12.";
constexpr const char* kAccessories = "Equip the missing accessories.";
constexpr const char* kMasteries = "Finish the mastery build.";
constexpr const char* kSkills = "Review upgrades for this champion's important skills.";
constexpr const char* kUpgradeTo16 = "Finish main gear upgrades to +16.";
constexpr const char* kStrongLine = "Developed gear, skills and masteries";

TEST(BuildAssessment, WorkedCases) {
    const struct {
        const char* name;
        void (*change)(AccountChampion&);
        Rating rating;
        Lines reasons;
        Lines nextSteps;
    } cases[] = {
        {"developed copy", [](AccountChampion&) {}, Rating::strong,
         {"Rank 6, level 60", "6/6 main gear slots equipped", "Main gear averages +16", "15/15 masteries",
          "8/8 skill upgrades", kStrongLine},
         {}},
        {"empty gear list",
         [](AccountChampion& c) {
             c.rank = 3;
             c.level = 30;
             c.gear->clear();
         },
         Rating::unbuilt, {"Rank 3, level 30", "0/6 main gear slots equipped"}, {kReachEndgame, kFillSlots}},
        {"one accessory at +11", [](AccountChampion& c) { item(c, GearSlot::amulet).level = 11; }, Rating::usable,
         {"Rank 6, level 60", "6/6 main gear slots equipped", "Main gear averages +16", "15/15 masteries",
          "8/8 skill upgrades"},
         {}},
        {"no mastery limit", [](AccountChampion& c) { c.masteryLimit.reset(); }, Rating::usable,
         {"Rank 6, level 60", "6/6 main gear slots equipped", "Main gear averages +16", "8/8 skill upgrades"},
         {kMasteries}},
        {"masteries short of the limit", [](AccountChampion& c) { c.masteries.resize(12); }, Rating::usable,
         {"Rank 6, level 60", "6/6 main gear slots equipped", "Main gear averages +16", "12/15 masteries",
          "8/8 skill upgrades"},
         {kMasteries}},
        {"skills without upgrades",
         [](AccountChampion& c) { c.skillLevels = *(c.maximumSkillLevels = SkillLevels{{"raid-skill:1", 1}}); },
         Rating::strong,
         {"Rank 6, level 60", "6/6 main gear slots equipped", "Main gear averages +16", "15/15 masteries",
          kStrongLine},
         {}},
        {"no skill limits", [](AccountChampion& c) { c.maximumSkillLevels.reset(); }, Rating::usable,
         {"Rank 6, level 60", "6/6 main gear slots equipped", "Main gear averages +16", "15/15 masteries"}, {}},
        {"skills at 5 of 8 upgrades",
         [](AccountChampion& c) { c.skillLevels = {{"raid-skill:1", 3}, {"raid-skill:2", 4}}; }, Rating::usable,
         {"Rank 6, level 60", "6/6 main gear slots equipped", "Main gear averages +16", "15/15 masteries",
          "5/8 skill upgrades"},
         {kSkills}},
        {"skills at 6 of 8 upgrades are enough",
         [](AccountChampion& c) { c.skillLevels = {{"raid-skill:1", 4}, {"raid-skill:2", 4}}; }, Rating::strong,
         {"Rank 6, level 60", "6/6 main gear slots equipped", "Main gear averages +16", "15/15 masteries",
          "6/8 skill upgrades", kStrongLine},
         {}},
        {"rank 5, level 40, main gear at +8: bounds are strict",
         [](AccountChampion& c) {
             c.rank = 5;
             c.level = 40;
             setMainLevels(c, {8, 8, 8, 8, 8, 8});
         },
         Rating::usable,
         {"Rank 5, level 40", "6/6 main gear slots equipped", "Main gear averages +8", "15/15 masteries",
          "8/8 skill upgrades"},
         {kReachEndgame, kUpgradeTo12, kUpgradeTo16}},
        {"average exactly 8 is not unbuilt", [](AccountChampion& c) { setMainLevels(c, {16, 16, 16, 0, 0, 0}); },
         Rating::usable,
         {"Rank 6, level 60", "6/6 main gear slots equipped", "Main gear averages +8", "15/15 masteries",
          "8/8 skill upgrades"},
         {kUpgradeTo12, kUpgradeTo16}},
        {"average below 8 is unbuilt", [](AccountChampion& c) { setMainLevels(c, {16, 16, 15, 0, 0, 0}); },
         Rating::unbuilt, {"Rank 6, level 60", "6/6 main gear slots equipped", "Main gear averages +7"},
         {kUpgradeTo12}},
        {"average is rounded down", [](AccountChampion& c) { setMainLevels(c, {12, 12, 12, 12, 12, 11}); },
         Rating::usable,
         {"Rank 6, level 60", "6/6 main gear slots equipped", "Main gear averages +11", "15/15 masteries",
          "8/8 skill upgrades"},
         {kUpgradeTo12, kUpgradeTo16}},
        {"two accessories",
         [](AccountChampion& c) { std::erase_if(*c.gear, [](const AccountGear& g) { return g.slot == GearSlot::banner; }); },
         Rating::usable,
         {"Rank 6, level 60", "6/6 main gear slots equipped", "Main gear averages +16", "15/15 masteries",
          "8/8 skill upgrades"},
         {kAccessories}},
        {"a 4-star main item", [](AccountChampion& c) { item(c, GearSlot::boots).rank = 4; }, Rating::usable,
         {"Rank 6, level 60", "6/6 main gear slots equipped", "Main gear averages +16", "15/15 masteries",
          "8/8 skill upgrades"},
         {"Replace lower-star main gear with suitable 5\u20136 star pieces."}},
        {"five main items",
         [](AccountChampion& c) { std::erase_if(*c.gear, [](const AccountGear& g) { return g.slot == GearSlot::chest; }); },
         Rating::unbuilt, {"Rank 6, level 60", "5/6 main gear slots equipped", "Main gear averages +16"},
         {kFillSlots}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountChampion copy = developedCopy();
        c.change(copy);
        const auto assessment = BuildAssessment::assess(copy);
        ASSERT_TRUE(assessment);
        EXPECT_EQ(assessment->rating, c.rating);
        EXPECT_EQ(assessment->reasons, c.reasons);
        EXPECT_EQ(assessment->nextSteps, c.nextSteps);
    }
}

TEST(BuildAssessment, HugeSkillLimitsOfAnUncheckedCopySaturate) {
    AccountChampion copy = developedCopy();
    copy.maximumSkillLevels = SkillLevels{{"raid-skill:1", INT64_MAX}, {"raid-skill:2", INT64_MAX}};
    const auto assessment = BuildAssessment::assess(copy);
    ASSERT_TRUE(assessment);
    EXPECT_THAT(assessment->reasons, ::testing::Contains("8/9223372036854775807 skill upgrades"));
}

TEST(BuildAssessment, NeedsGearAndReadsRatings) {
    AccountChampion copy = developedCopy();
    copy.gear.reset();
    EXPECT_FALSE(BuildAssessment::assess(copy));
    EXPECT_EQ(kBuildRatingRaw.parse("usable"), Rating::usable);
    EXPECT_FALSE(kBuildRatingRaw.parse("Strong"));
}

}  // namespace build_assessment_test
}  // namespace raid
