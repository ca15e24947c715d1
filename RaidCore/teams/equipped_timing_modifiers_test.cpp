/*
 * Checks both timing readers on hand-built copies. Empty copies give the default fill and no set
 * bonus.
 */
#include "teams/equipped_timing_modifiers.hpp"

#include <gtest/gtest.h>

#include "account/account_champion.hpp"

namespace raid {
namespace equipped_timing_modifiers_test {

TEST(EquippedTimingModifiers, CountsInvigoratedStonesInRelicAndSocketOrder) {
    AccountChampion copy;
    EXPECT_EQ(EquippedTimingModifiers::turnMeterFill(copy), EquippedTimingModifiers::TurnMeterFill{});

    // Socket 2 has the right type but no stone instance, and socket 3 has another type, so only
    // stone 7 counts here. With relic 2's stone, that gives two lines and 20 percent.
    AccountRelic first{"raid-relic:1", 5, 5, 10, {{1, "raid-relic-stone:7", 17}, {2, std::nullopt, 17}, {3, "raid-relic-stone:8", 16}}};
    AccountRelic second{"raid-relic:2", 5, 5, 10, {{1, "raid-relic-stone:9", 17}}};
    copy.relics = std::vector<AccountRelic>{first, second};
    const auto fill = EquippedTimingModifiers::turnMeterFill(copy);
    EXPECT_EQ(fill.bonusPercent, 20);
    EXPECT_EQ(fill.sources, (std::vector<std::string>{
                                "Invigorated \u00b7 raid-relic-stone:7 in raid-relic:1 \u00b7 +10% received Turn Meter fill "
                                "(skill 4000016, effect 40000161)",
                                "Invigorated \u00b7 raid-relic-stone:9 in raid-relic:2 \u00b7 +10% received Turn Meter fill "
                                "(skill 4000016, effect 40000161)",
                            }));
}

TEST(EquippedTimingModifiers, MercilessNeedsFourPieces) {
    AccountChampion copy;
    EXPECT_FALSE(EquippedTimingModifiers::hasMercilessSet(copy));
    AccountGear piece;
    piece.setID = 59;
    // Three Merciless pieces are one short of the four needed.
    copy.gear = std::vector<AccountGear>(3, piece);
    EXPECT_FALSE(EquippedTimingModifiers::hasMercilessSet(copy));
    // Changing the slot has no effect on the count: only setID is checked, so this fourth copy
    // completes the set.
    piece.slot = GearSlot::ring;
    copy.gear->push_back(piece);
    EXPECT_TRUE(EquippedTimingModifiers::hasMercilessSet(copy));
}

}  // namespace equipped_timing_modifiers_test
}  // namespace raid
