#include "skill_text.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace catgen {
namespace skill_text_test {

// One effect written compactly: kind@target c=chance d=duration x=stacks a=amount.
std::string describe(const ParsedEffect& e) {
    std::ostringstream out;
    out << e.kind << '@' << targetRaw(e.target);
    if (e.chancePercent) out << " c=" << *e.chancePercent;
    if (e.duration) out << " d=" << *e.duration;
    if (e.stacks) out << " x=" << *e.stacks;
    if (e.amount) out << " a=" << *e.amount;
    return out.str();
}

std::vector<std::string> describe(const ParsedSkill& skill) {
    std::vector<std::string> out;
    for (const auto& e : skill.effects) out.push_back(describe(e));
    return out;
}

std::string attackOf(const ParsedSkill& skill) {
    if (!skill.attackTarget) return "none";
    return std::string(targetRaw(*skill.attackTarget)) + " x" + std::to_string(skill.hits.value_or(0));
}

// Real sentences of the public data, each with what the reader must take from it.
TEST(SkillText, ReadsTheEffectsOfRealSkillTexts) {
    const struct {
        const char* text;
        bool passive;
        const char* attack;
        std::vector<std::string> effects;
    } cases[] = {
        {"Attacks 4 times at random. Each hit has a 25% chance of placing a 100% [Heal Reduction] debuff for 2 turns.",
         false, "enemy_single x4", {"heal_reduction@enemy_single c=25 d=2 a=100"}},
        {"Attacks all enemies. Has a 30% chance of placing a 50% [Decrease ACC] debuff for 1 turn.", false,
         "enemy_all x1", {"decrease_accuracy@enemy_all c=30 d=1 a=50"}},
        // A bracket named as a condition is not placed.
        {"Attacks 1 enemy 2 times. Each hit has an 80% chance pf placing a 5% [Poison] debuff for 2 turns if the target "
         "is under a [Poison Sensitivity] debuff.",
         false, "enemy_single x2", {"poison@enemy_single d=2 a=5"}},
        {"Attacks 1 enemy. Has a 75% chance of placing three 5% [Poison] debuffs and a 25% [Poison Sensitivity] debuff "
         "for 3 turns.",
         false, "enemy_single x1", {"poison@enemy_single c=75 d=3 x=3 a=5", "poison_sensitivity@enemy_single c=75 d=3 a=25"}},
        // A list shares the target and the duration written after it.
        {"Places a 50% [Increase ATK] buff and a 30% [Increase C.RATE] buff on all allies for 2 turns.", false, "none",
         {"increase_atk@ally_all d=2 a=50", "increase_crit_rate@ally_all d=2 a=30"}},
        {"Attacks all enemies. Has a 75% chance of placing a 60% [Decrease DEF] debuff for 2 turns. If the target is "
         "under a [Decrease ATK] debuff, it will place a [Sleep] debuff for 1 turn.",
         false, "enemy_all x1", {"decrease_def@enemy_all c=75 d=2 a=60", "sleep@enemy_all d=1"}},
        {"Attacks 1 enemy. Removes 1 random debuff from this Champion and places it on the target.", false,
         "enemy_single x1", {"transfer_debuffs@self"}},
        {"Places a 30% [Increase Speed] buff on all allies for 2 turns. Fills the Turn Meter of all allies by 15%.", false,
         "none", {"increase_speed@ally_all d=2 a=30", "turn_meter_boost@ally_all a=15"}},
        {"Revives all dead allies to 35% HP, then fills the Turn Meters of all allies by 20%. Grants an Extra Turn to "
         "this Champion if an ally was successfully revived.",
         false, "none", {"revive@ally_all", "turn_meter_boost@ally_all a=20", "extra_turn@self"}},
        {"Heals a target ally by 30% of their MAX HP. Places a 60% [Increase DEF] buff for 2 turns.", false, "none",
         {"heal@ally_single a=30", "increase_def@ally_single d=2 a=60"}},
        {"Attacks 1 enemy. Fully depletes the Turn Meter. Has an extra 30% chance of inflicting a critical hit.", false,
         "enemy_single x1", {"turn_meter_reduction@enemy_single a=100"}},
        // Another champion's placement is a trigger, not an effect of this skill.
        {"Heals this Champion by 20% of their MAX HP and boosts the Turn Meter by 50% whenever an enemy places a "
         "[Stun], [Freeze], [Sleep] or [Provoke] on this Champion.",
         true, "none", {"heal@self a=20", "turn_meter_boost@self a=50"}},
        // The data sometimes drops the brackets.
        {"Attacks 1 enemy. Has a 35% chance of placing a 50% Decrease ACC debuff for 2 turns.", false, "enemy_single x1",
         {"decrease_accuracy@enemy_single c=35 d=2 a=50"}},
        {"Attacks 1 enemy with 2 random allies. Allies joining the attack use their default skills.", false,
         "enemy_single x1", {}},
        {"Decreases the cooldown of all ally skills by 2 turns.", false, "none", {"ally_cooldown_reduction@ally_all a=2"}},
        {"Revives an ally with 50% HP and places a 50% [Ally Protection] buff on them for 2 turns.", false, "none",
         {"revive@ally_single a=50", "ally_protection@ally_single d=2 a=50"}},
        {"Attacks 1 enemy. Instantly activates any [HP Burn] debuffs on the target.", false, "enemy_single x1",
         {"activate_hp_burn@enemy_single"}},
        {"Attacks 1 enemy. Enemies killed by this skill cannot be revived.", false, "enemy_single x1",
         {"block_revive@enemy_single"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseSkillText(c.text, c.passive);
        EXPECT_EQ(attackOf(parsed), c.attack);
        EXPECT_EQ(describe(parsed), c.effects);
        EXPECT_TRUE(parsed.problems.empty());
    }
}

TEST(SkillText, ReadsTriggersAllyAttacksAndDamageNumbers) {
    EXPECT_EQ(parseSkillText("Places a [Shield] buff on this Champion equal to 10% of their MAX HP at the start of each "
                             "turn.",
                             true)
                  .passiveTrigger,
              "owner_turn_start");
    EXPECT_EQ(parseSkillText("Heals this Champion by 15% of their MAX HP when hit with a critical hit. When attacked, "
                             "places a [Counterattack] buff on this Champion.",
                             true)
                  .passiveTrigger,
              "hit_received");
    EXPECT_EQ(parseSkillText("Denies enemy revive attempts. Whenever an enemy Champion is revived, fills this "
                             "Champion's Turn Meter by 30%.",
                             true)
                  .passiveTrigger,
              "enemy_revive_attempt");

    const auto rally = parseSkillText("Attacks 1 enemy with 1 random ally.", false);
    ASSERT_TRUE(rally.allyAttack);
    EXPECT_EQ(rally.allyAttack->selection, "random");
    EXPECT_EQ(rally.allyAttack->count, 1);

    const auto heartseeker = parseSkillText("Attacks 1 enemy. Has an extra 30% chance of inflicting a critical hit.", false);
    EXPECT_EQ(heartseeker.criticalRateBonus, 30);
    EXPECT_EQ(parseSkillText("Attacks 1 enemy. Will ignore 30% of the target's DEF.", false).ignoreDefensePercent, 30);
}

TEST(SkillText, NamesTheTraitsItsWordsPointAt) {
    const struct {
        const char* text;
        const char* trait;
    } cases[] = {
        {"Attacks all enemies. Instantly activates all [Poison] debuffs on the target.", "poison_activator"},
        {"Attacks 1 enemy. Applies a [Debuff Spread] effect, taking 2 random debuffs from the target and placing them "
         "on all enemies.",
         "debuff_spreader"},
        {"Attacks 1 enemy. Increases the duration of all debuffs on the target by 1 turn.", "debuff_extender"},
        {"Attacks 1 enemy. Damage increases by 10% for each debuff on the target.", "debuff_scaler"},
        {"Removes all [Fear] and [True Fear] debuffs from all allies.", "fear_cleanser"},
        {"Deals damage from all [Poison] debuffs on all enemies instantly.", "poison_activator"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseSkillText(c.text, false).traitHints, std::set<std::string>{c.trait});
    }
}

TEST(SkillText, ReportsWhatItCannotRead) {
    // Cut off in the middle of a bracket.
    const auto riho = parseSkillText(
        "Places a [Stun] debuff on a target enemy for 1 turn, as well as a 50% [Decrease ATK] debuff, and a 30% [Decrease",
        false);
    EXPECT_FALSE(riho.problems.empty());
    // A bracketed name that is no effect and no skill of the champion.
    EXPECT_FALSE(parseSkillText("Attacks 1 enemy. Places a [Glittering Doom] debuff for 2 turns.", false).problems.empty());
    // The champion's own skill named in brackets is fine.
    EXPECT_TRUE(parseSkillText("Decreases the cooldown of the [Cut Apart] skill by 1 turn.", false, {"Cut Apart"})
                    .problems.empty());
    // Editorial remarks are dropped, not read.
    EXPECT_TRUE(parseSkillText("Revives this Champion with 75% HP when killed. [Only available when <a href=\"x\">Sikara</a> "
                               "is on the same team]",
                               true)
                    .problems.empty());
}

}  // namespace skill_text_test
}  // namespace catgen
