/*
 * Checks the vocabulary against fixed expectations. It covers effect names that differ from their
 * case names and the tint of every kind by declaration index. It checks that each effect symbol
 * resolves to a bundled icon that renders, and the picker groups' titles, sizes, membership and
 * order. It also runs a picker search for "reduction" and checks the names of roles, rarities,
 * affinities, contents, build ratings and all factions.
 */
#include "champions/champion_vocabulary.hpp"

#include <algorithm>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/icons.hpp"

namespace vq {
namespace champion_vocabulary_test {

using raid::EffectKind;

TEST(ChampionVocabulary, EffectNamesThatDoNotFollowTheirCaseNames) {
    const struct {
        EffectKind kind;
        const char* name;
    } cases[] = {
        {EffectKind::increaseCritRate, "Increase C. RATE"},
        {EffectKind::increaseCritDamage, "Increase C. DMG"},
        {EffectKind::jointAttack, "Ally Attack"},
        {EffectKind::extendBuffs, "Buff Extension"},
        {EffectKind::growShield, "Shield Growth"},
        {EffectKind::activateHpBurn, "HP Burn Activation"},
        {EffectKind::bossDamageReduction, "Damage Reduction Against Bosses"},
        {EffectKind::enemyMaxHpDamage, "Enemy MAX HP Damage"},
        {EffectKind::decreaseSpeed, "Decrease SPD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(displayName(c.kind), c.name);
    }
}

// The tint rule as the vocabulary states it by colour, over all 59 kinds by declaration index.
TEST(ChampionVocabulary, EveryEffectTintFollowsTheRuleByColour) {
    // The sets hold declaration indices; any index not listed is green. Example: index 37,
    // turnMeterBoost, is cyan, while 38, turnMeterReduction, is indigo.
    std::set<int> red{0, 1, 2, 3, 4, 5, 7, 14, 18, 19, 20, 21, 22, 54, 55};
    std::set<int> orange{6, 17, 42, 43, 45, 46, 47, 48, 58};
    std::set<int> indigo{8, 9, 10, 11, 12, 13, 38};
    std::set<int> cyan{23, 24, 25, 26, 28, 37, 44};
    for (int i = 0; i < int(raid::kAllEffectKinds.size()); ++i) {
        SCOPED_TRACE(i);
        const EffectTint expected = red.count(i)      ? EffectTint::red
                                    : orange.count(i) ? EffectTint::orange
                                    : indigo.count(i) ? EffectTint::indigo
                                    : cyan.count(i)   ? EffectTint::cyan
                                                      : EffectTint::green;
        EXPECT_EQ(tint(raid::kAllEffectKinds[std::size_t(i)]), expected);
    }
    // Spot checks by name: increaseDef is green while the other increases shown here are cyan.
    EXPECT_EQ(tint(EffectKind::increaseDef), EffectTint::green);
    EXPECT_EQ(tint(EffectKind::increaseAtk), EffectTint::cyan);
    EXPECT_EQ(tint(EffectKind::turnMeterReduction), EffectTint::indigo);
    EXPECT_EQ(tint(EffectKind::turnMeterBoost), EffectTint::cyan);
}

// Each symbol must be found among the bundled resources and must render a non-null 16-pixel pixmap
// in its kind's tint.
TEST(ChampionVocabulary, EveryEffectSymbolIsDrawnFromTheBundledIcons) {
    for (const auto kind : raid::kAllEffectKinds) {
        SCOPED_TRACE(std::string(raid::rawValue(kind)));
        EXPECT_TRUE(symbolResource(symbolName(kind)).has_value());
        EXPECT_FALSE(symbolPixmap(symbolName(kind), 16, tintColor(kind)).isNull());
    }
    EXPECT_EQ(symbolName(EffectKind::turnMeterBoost), "gauge.with.dots.needle.50percent");
    EXPECT_EQ(symbolName(EffectKind::jointAttack), "person.2.fill");
}

// The group sizes add up to 15 + 5 + 17 + 14 = 51, which is 59 kinds minus the 8 left ungrouped
// below.
TEST(ChampionVocabulary, PickerGroupsOfferFiftyOneKindsOnceEachInTheirOwnOrder) {
    const auto& groups = FinderEffectGroup::all();
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].title, "Debuffs & damage");
    EXPECT_EQ(groups[1].title, "Control");
    EXPECT_EQ(groups[2].title, "Team buffs & protection");
    EXPECT_EQ(groups[3].title, "Recovery & utility");
    EXPECT_EQ(groups[0].effects.size(), 15u);
    EXPECT_EQ(groups[1].effects.size(), 5u);
    EXPECT_EQ(groups[2].effects.size(), 17u);
    EXPECT_EQ(groups[3].effects.size(), 14u);

    // A multiset, so a kind placed in two groups, or twice in one, counts 2 and fails the per-kind
    // check.
    std::multiset<EffectKind> offered;
    for (const auto& group : groups) offered.insert(group.effects.begin(), group.effects.end());
    const std::set<EffectKind> unoffered{EffectKind::activateHpBurn,  EffectKind::trueFear,       EffectKind::continuousHeal,
                                         EffectKind::stoneSkin,       EffectKind::transferDebuffs, EffectKind::blockRevive,
                                         EffectKind::damageReduction, EffectKind::bossDamageReduction};
    for (const auto kind : raid::kAllEffectKinds) {
        SCOPED_TRACE(std::string(raid::rawValue(kind)));
        EXPECT_EQ(offered.count(kind), unoffered.count(kind) ? 0u : 1u);
    }

    using ::testing::ElementsAre;
    EXPECT_THAT(groups[1].effects, ElementsAre(EffectKind::stun, EffectKind::freeze, EffectKind::sleep,
                                               EffectKind::provoke, EffectKind::fear));
    const auto& buffs = groups[2].effects;
    EXPECT_EQ(buffs.back(), EffectKind::intercept);
    EXPECT_EQ(buffs[buffs.size() - 2], EffectKind::strengthen);
    // Indices are zero-based: counterattack has position 13 among the buffs, and
    // passiveCounterattack has position 11 in recovery.
    EXPECT_EQ(buffs[12], EffectKind::counterattack);
    EXPECT_EQ(groups[3].effects[10], EffectKind::passiveCounterattack);
    EXPECT_EQ(groups[0].effects.back(), EffectKind::damage);
}

// Names are lower-cased before the search. damageReduction and bossDamageReduction are ungrouped,
// so only the three grouped "Reduction" names can be found.
TEST(ChampionVocabulary, SearchingThePickerForReductionNeverFindsUngroupedKinds) {
    std::vector<std::string_view> found;
    for (const auto& group : FinderEffectGroup::all())
        for (const auto kind : group.effects) {
            std::string name(displayName(kind));
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            if (name.find("reduction") != std::string::npos) found.push_back(displayName(kind));
        }
    EXPECT_THAT(found, ::testing::UnorderedElementsAre("Heal Reduction", "Turn Meter Reduction", "Ally Cooldown Reduction"));
}

TEST(ChampionVocabulary, CatalogueValueNames) {
    EXPECT_EQ(displayName(raid::Role::hp), "HP");
    EXPECT_EQ(displayName(raid::Role::support), "Support");
    EXPECT_EQ(displayName(raid::Rarity::mythical), "Mythical");
    EXPECT_EQ(displayName(raid::Affinity::void_), "Void");
    EXPECT_EQ(displayName(raid::GameContent::iceGolem), "Ice Golem");
    EXPECT_EQ(title(BuildReadiness::notRated), "Not rated");
    EXPECT_EQ(championSubtitle(raid::Rarity::rare, raid::Affinity::magic, raid::Role::hp), "Rare \u00B7 Magic \u00B7 HP");

    // Listed in kAllFactions order, the order the loop below compares them in.
    const char* factions[] = {"Banner Lords", "High Elves",      "Sacred Order",    "Barbarians",    "Ogryn Tribes",
                              "Lizardmen",    "Skinwalkers",     "Orcs",            "Demonspawn",    "Undead Hordes",
                              "Dark Elves",   "Knights Revenant", "Dwarves",        "Shadowkin",     "Sylvan Watchers",
                              "The Corrupted", "Crossover",      "Argonites"};
    for (std::size_t i = 0; i < raid::kAllFactions.size(); ++i) EXPECT_EQ(displayName(raid::kAllFactions[i]), factions[i]);
}

}  // namespace champion_vocabulary_test
}  // namespace vq
