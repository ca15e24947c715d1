/*
 * Tests that Rubric::init builds the expected table for each content. Each rubric is flattened to
 * text: rows() gives one line per need and extras() one line for auras, tags, weights and the
 * liability count. These strings are compared with the literal tables in baseTables(). The variant
 * tests copy a base table and replace single rows, so any change to a base row also flows into the
 * hard-dungeon expectations. requirementText also checks that each requirement's kind vector and
 * its mask agree.
 */
#include "recommendation/rubric.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace raid {
namespace rubric_test {

// Turns a snake_case raw value into camelCase, for example "hp_burn" to "hpBurn". The character
// after an underscore is shifted by the distance from 'a' to 'A', which only gives a capital for a
// lower-case ASCII letter. Runs of underscores raise just the next character, and a trailing
// underscore is dropped.
std::string camel(std::string_view raw) {
    std::string text;
    bool upper = false;
    for (char c : raw) {
        if (c == '_') {
            upper = true;
            continue;
        }
        text.push_back(upper ? static_cast<char>(c - 'a' + 'A') : c);
        upper = false;
    }
    return text;
}

// Uses %g so table cells carry no trailing zeros: 25 prints as "25", 0.6 as "0.6", 0.85 as "0.85".
// Only six significant digits are kept, so weights that differ further out would print the same.
std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// Renders a requirement the way the table rows spell it, for example "enemyEffect: poison, hpBurn"
// or "multiHit (minimumHits 3)". While doing so it checks that the mask holds exactly the listed
// kinds. names.at throws for a kind missing from the map, so a new Kind value must be added here.
std::string requirementText(const Need::Requirement& r) {
    using K = Need::Requirement::Kind;
    static const std::map<K, std::string> names{
        {K::anyEffect, "anyEffect"},     {K::enemyEffect, "enemyEffect"}, {K::enemyAreaEffect, "enemyAreaEffect"},
        {K::alliedEffect, "alliedEffect"}, {K::multiHit, "multiHit"},    {K::aoeAttack, "aoeAttack"},
        {K::damageRole, "damageRole"},   {K::bossDamage, "bossDamage"},   {K::alliedSustain, "alliedSustain"}};
    std::string text = names.at(r.kind);
    // multiHit is not one of the effect kinds, so it returns here with its hit count and never
    // reaches the kind list.
    if (r.kind == K::multiHit) return text + " (minimumHits " + std::to_string(r.minimumHits) + ")";
    if (!r.isEffectKind()) return text;
    text += ":";
    for (std::size_t i = 0; i < r.kinds.size(); ++i) {
        // The first kind follows the colon after a single blank and later kinds follow ", ". Kinds
        // are printed in vector order, so the test also pins the order the table gives them.
        text += (i ? ", " : " ") + camel(rawValue(r.kinds[i]));
        EXPECT_TRUE(r.kindSet.contains(r.kinds[i]));
    }
    // Compares the whole mask with one rebuilt from the vector. Together with the per-kind check
    // above, this catches a mask that holds extra kinds the vector lacks.
    EXPECT_EQ(r.kindSet, EffectKindSet::of(r.kinds));
    return text;
}

// One row as the tables print it: label|requirement|weight|critical|max|excess|claims|diminishing.
std::vector<std::string> rows(const Rubric& rubric) {
    std::vector<std::string> result;
    // Needs are emitted in rubric order, so comparing the vectors checks that order as well as the
    // contents of each row.
    for (const Need& n : rubric.needs)
        result.push_back(n.label + "|" + requirementText(n.requirement) + "|" + number(n.weight) + "|" +
                         (n.critical ? "yes" : "no") + "|" + std::to_string(n.maxContributors) + "|" +
                         number(n.excessPenalty) + "|" + (n.claimsSlot ? "yes" : "no") + "|" + number(n.diminishing));
    return result;
}

// Builds one summary line, for example "areas all; weights hp:4 atk:3 speed:6 accuracy:6; tags
// cb_staple; tagWeight 4; affinityWeight 6; liabilities 0". Liabilities appear only as a count;
// their contents are checked in SandDevilLiabilities.
std::string extras(const Rubric& rubric) {
    std::string text = "areas";
    for (AuraArea area : rubric.auraAreas) text += " " + std::string(rawValue(area));
    text += "; weights";
    // Walks the weight array by index and casts each index back to AuraStat. Stats with no weight
    // are skipped, so clan boss lists only four stats.
    for (std::size_t i = 0; i < rubric.auraStatWeights.size(); ++i)
        if (rubric.auraStatWeights[i])
            text += " " + std::string(rawValue(static_cast<AuraStat>(i))) + ":" + number(*rubric.auraStatWeights[i]);
    text += "; tags";
    for (ChampionTag tag : rubric.bonusTags) text += " " + std::string(rawValue(tag));
    return text + "; tagWeight " + number(rubric.tagWeight) + "; affinityWeight " + number(rubric.affinityWeight) +
           "; liabilities " + std::to_string(rubric.liabilities.size());
}

// Expected text for one content at normal difficulty with the speed strategy: its need rows, in
// order, and its extras line.
struct ContentTable {
    GameContent content;
    std::vector<std::string> needs;
    std::string extras;
};

// A function-local static built on first use. The rows are listed in the order evaluation walks
// the needs. The first test ties the number of tables to the number of contents.
const std::vector<ContentTable>& baseTables() {
    static const std::vector<ContentTable> tables{
        {GameContent::clanBoss,
         {
             "poison_damage|enemyEffect: poison, hpBurn|25|yes|3|0|no|0.6",
             "decrease_def|enemyEffect: decreaseDef|22|yes|1|0|no|0.6",
             "weaken|enemyEffect: weaken|12|no|1|0|no|0.6",
             "decrease_atk|enemyEffect: decreaseAtk|14|yes|1|0|no|0.6",
             "damage_dealers|damageRole|14|no|2|0|no|0.6",
             "sustain|alliedSustain|12|yes|1|16|no|0.6",
             "counterattack_synergy|alliedEffect: counterattack|16|no|1|0|no|0.6",
             "team_protection|alliedEffect: allyProtection, blockDamage|6|no|1|0|no|0.6",
             "poison_sensitivity|enemyEffect: poisonSensitivity|5|no|1|0|no|0.6",
             "buff_protection|alliedEffect: blockDebuffs, unkillable|5|no|1|0|no|0.6",
             "skill_cycling|alliedEffect: allyCooldownReduction|4|no|1|0|no|0.6",
         },
         "areas all; weights hp:4 atk:3 speed:6 accuracy:6; tags cb_staple; tagWeight 4; affinityWeight 6; liabilities 0"},
        {GameContent::hydra,
         {
             "boss_damage|bossDamage|18|yes|2|0|no|0.85",
             "hydra_block_buffs|enemyEffect: blockBuffs|20|yes|2|0|yes|0.6",
             "hydra_cleanse|alliedEffect: cleanseDebuffs, perfectVeil|20|yes|2|0|yes|0.6",
             "decay_provoke|enemyEffect: provoke|16|yes|2|0|yes|0.6",
             "hydra_slow|enemyEffect: decreaseSpeed|12|yes|2|0|no|0.6",
             "decrease_def|enemyEffect: decreaseDef|12|no|1|0|no|0.6",
             "hex|enemyEffect: hex|10|no|1|0|no|0.6",
             "weaken|enemyEffect: weaken|8|no|1|0|no|0.6",
             "decrease_atk|enemyEffect: decreaseAtk|8|no|1|0|no|0.6",
             "sustain|alliedSustain|8|no|2|0|no|0.6",
             "comeback|alliedEffect: revive|6|no|1|0|no|0.6",
             "burn_the_blight|enemyEffect: hpBurn|6|no|1|0|no|0.6",
             "weaken_guard|alliedEffect: strengthen, blockDebuffs|5|no|1|0|no|0.6",
             "damage_mitigation|alliedEffect: shield, blockDamage, allyProtection|5|no|2|0|no|0.6",
             "speed_support|alliedEffect: increaseSpeed, turnMeterBoost|5|no|1|0|no|0.6",
             "skill_cycling|alliedEffect: allyCooldownReduction, jointAttack|5|no|1|0|no|0.6",
         },
         "areas all; weights hp:4 atk:4 speed:8 accuracy:7 resistance:5; tags; tagWeight 0; affinityWeight 6; "
         "liabilities 0"},
        {GameContent::dragon,
         {
             "wave_clear|aoeAttack|18|yes|3|0|no|0.6",
             "decrease_def|enemyEffect: decreaseDef|20|yes|1|0|no|0.6",
             "decrease_atk|enemyEffect: decreaseAtk|12|yes|1|0|no|0.6",
             "poison_damage|enemyEffect: poison, hpBurn|12|no|2|0|no|0.6",
             "weaken|enemyEffect: weaken|8|no|1|0|no|0.6",
             "debuff_cleanse|alliedEffect: cleanseDebuffs, blockDebuffs|8|no|1|0|no|0.6",
             "sustain|alliedSustain|12|yes|1|6|no|0.6",
             "speed_support|alliedEffect: turnMeterBoost, increaseSpeed|10|no|2|0|no|0.6",
         },
         "areas all dungeons; weights hp:3 speed:8 accuracy:6; tags dungeon_staple; tagWeight 4; affinityWeight 6; "
         "liabilities 0"},
        {GameContent::iceGolem,
         {
             "wave_clear|aoeAttack|16|yes|3|0|no|0.6",
             "decrease_def|enemyEffect: decreaseDef|20|yes|1|0|no|0.6",
             "decrease_atk|enemyEffect: decreaseAtk|14|yes|1|0|no|0.6",
             "weaken|enemyEffect: weaken|8|no|1|0|no|0.6",
             "poison_damage|enemyEffect: poison, hpBurn|14|no|2|0|no|0.6",
             "sustain|alliedSustain|14|yes|1|6|no|0.6",
             "debuff_cleanse|alliedEffect: cleanseDebuffs, blockDebuffs|8|no|1|0|no|0.6",
             "boss_control|enemyEffect: turnMeterReduction, decreaseSpeed|10|no|2|0|no|0.6",
             "minion_control|enemyEffect: stun, freeze, sleep, fear, trueFear, provoke|6|no|1|0|no|0.6",
             "minion_mitigation|enemyAreaEffect: decreaseAtk|6|no|1|0|no|0.6",
             "minion_denial|enemyEffect: blockRevive|6|no|1|0|no|0.6",
             "speed_support|alliedEffect: turnMeterBoost, increaseSpeed|8|no|2|0|no|0.6",
         },
         "areas all dungeons; weights hp:4 def:3 speed:8 accuracy:6; tags dungeon_staple; tagWeight 4; "
         "affinityWeight 6; liabilities 0"},
        {GameContent::spider,
         {
             "wave_clear|aoeAttack|8|no|1|0|no|0.6",
             "burn_the_nest|enemyAreaEffect: hpBurn|22|no|1|0|no|0.6",
             "max_hp_damage|enemyEffect: enemyMaxHpDamage|16|no|2|0|no|0.6",
             "dungeon_damage|bossDamage|10|no|2|0|no|0.85",
             "decrease_def|enemyEffect: decreaseDef|8|no|1|0|no|0.6",
             "decrease_atk|enemyEffect: decreaseAtk|6|no|1|0|no|0.6",
             "hex_link|enemyEffect: hex|10|no|1|0|no|0.6",
             "boss_control|enemyEffect: turnMeterReduction, decreaseSpeed|15|no|2|0|no|0.6",
             "poison_damage|enemyEffect: poison|8|no|2|0|no|0.6",
             "spiderling_control|enemyEffect: stun, freeze, fear, trueFear, provoke|8|no|1|0|no|0.6",
             "sustain|alliedSustain|10|no|1|6|no|0.6",
             "speed_support|alliedEffect: turnMeterBoost, increaseSpeed|8|no|2|0|no|0.6",
         },
         "areas all dungeons; weights hp:3 speed:8 accuracy:7; tags dungeon_staple; tagWeight 4; affinityWeight 6; "
         "liabilities 0"},
        {GameContent::fireKnight,
         {
             "shield_breaker|multiHit (minimumHits 3)|24|yes|3|0|no|0.6",
             "shield_counterattack|alliedEffect: counterattack|12|no|1|0|no|0.6",
             "shield_ally_attack|alliedEffect: jointAttack|12|no|1|0|no|0.6",
             "wave_clear|aoeAttack|12|yes|2|0|no|0.6",
             "dungeon_damage|bossDamage|10|yes|2|0|no|0.85",
             "decrease_def|enemyEffect: decreaseDef|16|yes|1|0|no|0.6",
             "weaken|enemyEffect: weaken|6|no|1|0|no|0.6",
             "boss_control|enemyEffect: turnMeterReduction|15|no|2|0|no|0.6",
             "heal_reduction|enemyEffect: healReduction|8|no|1|0|no|0.6",
             "poison_damage|enemyEffect: poison, hpBurn|10|no|2|0|no|0.6",
             "crowd_control|enemyEffect: stun, freeze, sleep|6|no|1|0|no|0.6",
             "sustain|alliedSustain|10|yes|1|6|no|0.6",
             "speed_support|alliedEffect: turnMeterBoost, increaseSpeed|8|no|2|0|no|0.6",
         },
         "areas all dungeons; weights atk:3 speed:8 accuracy:7; tags dungeon_staple; tagWeight 4; affinityWeight 6; "
         "liabilities 0"},
        {GameContent::sandDevil,
         {
             "sleep_the_devil|enemyEffect: sleep|26|yes|1|0|yes|0.6",
             "max_hp_pressure|enemyEffect: enemyMaxHpDamage, poison, hpBurn|18|yes|3|0|no|0.6",
             "decrease_def|enemyEffect: decreaseDef|12|no|1|0|no|0.6",
             "weaken|enemyEffect: weaken|8|no|1|0|no|0.6",
             "comeback|alliedEffect: revive|12|no|1|0|no|0.6",
             "sustain|alliedSustain|8|no|1|6|no|0.6",
             "debuff_cleanse|alliedEffect: cleanseDebuffs, blockDebuffs|8|no|1|0|no|0.6",
             "speed_support|alliedEffect: turnMeterBoost, increaseSpeed|6|no|1|0|no|0.6",
         },
         "areas all dungeons; weights hp:4 speed:8 accuracy:8; tags; tagWeight 0; affinityWeight 6; liabilities 3"},
        {GameContent::arenaOffense,
         {
             "opener|alliedEffect: turnMeterBoost, increaseSpeed|22|yes|2|0|no|0.6",
             "nuke|aoeAttack|20|yes|2|0|no|0.6",
             "damage_amp|alliedEffect: increaseAtk, increaseCritDamage|15|no|2|0|no|0.6",
             "defense_strip|enemyEffect: decreaseDef, weaken|12|no|2|0|no|0.6",
             "buff_removal|enemyEffect: removeBuffs, stealBuffs, blockBuffs|8|no|1|0|no|0.6",
         },
         "areas all arena; weights speed:15; tags arena_staple nuker; tagWeight 4; affinityWeight 6; liabilities 0"},
        {GameContent::arenaDefense,
         {
             "comeback|alliedEffect: revive|15|no|2|0|no|0.6",
             "counterattack_pressure|anyEffect: counterattack, provoke|12|no|2|0|no|0.6",
             "debuff_immunity|alliedEffect: blockDebuffs|10|no|2|0|no|0.6",
             "concealment|alliedEffect: veil, perfectVeil|5|no|1|0|no|0.6",
             "durability|alliedEffect: shield, allyProtection, increaseDef|12|yes|2|0|no|0.6",
             "crowd_control|enemyEffect: stun, freeze, fear, trueFear|8|no|2|0|no|0.6",
             "speed_contest|alliedEffect: turnMeterBoost|8|no|2|0|no|0.6",
             "arena_damage|damageRole|12|yes|1|0|no|0.6",
             "nuke|aoeAttack|6|no|1|0|no|0.6",
             "sustain|alliedSustain|4|no|1|12|no|0.6",
         },
         "areas all arena; weights hp:10 def:10 speed:8 resistance:6; tags arena_staple tank; tagWeight 4; "
         "affinityWeight 6; liabilities 0"},
    };
    return tables;
}

// Returns a copy, so callers may edit it. A content with no table gives an empty vector, which
// then fails the comparison instead of crashing.
std::vector<std::string> baseRows(GameContent content) {
    for (const auto& t : baseTables())
        if (t.content == content) return t.needs;
    return {};
}

// Every table is built with no boss affinity, normal difficulty and the speed strategy, the same
// inputs the base tables describe.
TEST(Rubric, BaseTablesOfEveryContent) {
    ASSERT_EQ(baseTables().size(), kAllGameContents.size());
    for (const auto& table : baseTables()) {
        // Puts the content's raw value into the message of any failure inside this iteration.
        SCOPED_TRACE(std::string(rawValue(table.content)));
        const Rubric rubric = Rubric::init(table.content, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::speed);
        EXPECT_EQ(rubric.content, table.content);
        EXPECT_EQ(rows(rubric), table.needs);
        EXPECT_EQ(extras(rubric), table.extras);
    }
}

// Compares whole Liability values through the defaulted ==. Label, trigger kind, kind vector,
// mask, minimum hits, penalty and list order must all match.
TEST(Rubric, SandDevilLiabilities) {
    const Rubric rubric = Rubric::init(GameContent::sandDevil, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::speed);
    const std::vector<Liability> expected{
        {"breaks_slumber", Liability::Trigger::multiHitDefaultSkill(3), 4},
        {"ally_attack_hits", Liability::Trigger::effects({EffectKind::jointAttack}), 4},
        {"turn_meter_backlash", Liability::Trigger::effects({EffectKind::turnMeterReduction}), 5},
    };
    EXPECT_EQ(rubric.liabilities, expected);
}

// Hard difficulty changes only chosen rows. Dragon gets a critical cleanse worth 16, ice golem
// swaps poison_damage for burn_damage at index 4, and fire knight swaps boss_control for
// freeze_control at index 7. Spider is rewritten whole: it goes from 12 rows to 9, with
// spiderling_kills first and an area-only spiderling_control last. Contents without a dungeon
// difficulty keep their needs.
TEST(Rubric, HardDungeonVariantsKeepPositions) {
    // Takes the rows by value, so the shared base table is left unchanged. The index is not
    // range-checked, so it must fall inside the base table.
    const auto withRow = [](std::vector<std::string> rows, std::size_t index, std::string row) {
        rows[index] = std::move(row);
        return rows;
    };
    const struct {
        GameContent content;
        std::vector<std::string> needs;
    } cases[] = {
        {GameContent::dragon, withRow(baseRows(GameContent::dragon), 5,
                                      "debuff_cleanse|alliedEffect: cleanseDebuffs, blockDebuffs|16|yes|1|0|no|0.6")},
        {GameContent::iceGolem,
         withRow(baseRows(GameContent::iceGolem), 4, "burn_damage|enemyEffect: hpBurn|18|no|1|0|no|0.6")},
        {GameContent::spider,
         {
             "spiderling_kills|aoeAttack|26|yes|2|0|no|0.6",
             "max_hp_damage|enemyEffect: enemyMaxHpDamage|16|no|2|0|no|0.6",
             "decrease_def|enemyEffect: decreaseDef|8|no|1|0|no|0.6",
             "decrease_atk|enemyEffect: decreaseAtk|6|no|1|0|no|0.6",
             "hex_link|enemyEffect: hex|10|no|1|0|no|0.6",
             "poison_damage|enemyEffect: poison|8|no|2|0|no|0.6",
             "sustain|alliedSustain|10|no|1|6|no|0.6",
             "speed_support|alliedEffect: turnMeterBoost, increaseSpeed|8|no|2|0|no|0.6",
             "spiderling_control|enemyAreaEffect: stun, fear, trueFear, provoke|6|no|1|0|no|0.6",
         }},
        {GameContent::fireKnight,
         withRow(baseRows(GameContent::fireKnight), 7, "freeze_control|enemyEffect: freeze|20|no|2|0|no|0.6")},
        // Contents without a dungeon difficulty keep their needs but still report hard.
        {GameContent::clanBoss, baseRows(GameContent::clanBoss)},
        {GameContent::hydra, baseRows(GameContent::hydra)},
        {GameContent::sandDevil, baseRows(GameContent::sandDevil)},
        {GameContent::arenaOffense, baseRows(GameContent::arenaOffense)},
        {GameContent::arenaDefense, baseRows(GameContent::arenaDefense)},
    };
    // Each content is built at both difficulties so the hard build can be compared field by field
    // with the normal one.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.content)));
        const Rubric hard = Rubric::init(c.content, std::nullopt, DungeonDifficulty::hard, ArenaStrategy::speed);
        EXPECT_EQ(rows(hard), c.needs);
        // The difficulty is stored as given even for contents whose needs ignore it.
        EXPECT_EQ(hard.dungeonDifficulty, DungeonDifficulty::hard);
        const Rubric normal = Rubric::init(c.content, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::speed);
        // Hard difficulty must leave aura weights and liabilities unchanged; only the needs may
        // differ.
        EXPECT_EQ(hard.auraStatWeights, normal.auraStatWeights);
        EXPECT_EQ(hard.liabilities, normal.liabilities);
    }
}

// Going second replaces the whole arena offense table and moves the aura weights from speed:15 to
// hp, def, resistance and a lower speed. The tags and tag weight stay as they were. Arena defense
// keeps its base needs under the same strategy but still stores it.
TEST(Rubric, ArenaOffenseGoingSecondAtEitherDifficulty) {
    const std::vector<std::string> expected{
        "durability|alliedEffect: shield, allyProtection, strengthen, increaseDef, blockDamage, damageReduction|22|yes|2|0|"
        "no|0.6",
        "debuff_cleanse|alliedEffect: cleanseDebuffs, blockDebuffs, increaseResistance|18|yes|1|0|no|0.6",
        "arena_damage|damageRole|22|yes|1|0|no|0.6",
        "comeback|alliedEffect: revive|12|no|1|0|no|0.6",
        "sustain|alliedSustain|8|no|1|0|no|0.6",
        "buff_removal|enemyEffect: removeBuffs, stealBuffs, blockBuffs|8|no|1|0|no|0.6",
        "defense_strip|enemyEffect: decreaseDef, weaken|8|no|1|0|no|0.6",
        "damage_amp|alliedEffect: increaseAtk, increaseCritDamage|6|no|1|0|no|0.6",
    };
    // Runs every difficulty to show that difficulty has no effect on the arena offense
    // going-second table.
    for (DungeonDifficulty difficulty : kAllDungeonDifficulties) {
        const Rubric rubric = Rubric::init(GameContent::arenaOffense, std::nullopt, difficulty, ArenaStrategy::goSecond);
        EXPECT_EQ(rows(rubric), expected);
        EXPECT_EQ(extras(rubric), "areas all arena; weights hp:10 def:10 speed:5 resistance:8; tags arena_staple nuker; "
                                  "tagWeight 4; affinityWeight 6; liabilities 0");
        EXPECT_EQ(rubric.arenaStrategy, ArenaStrategy::goSecond);
    }
    const Rubric defense =
        Rubric::init(GameContent::arenaDefense, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::goSecond);
    EXPECT_EQ(rows(defense), baseRows(GameContent::arenaDefense));
    EXPECT_EQ(defense.arenaStrategy, ArenaStrategy::goSecond);
}

// The boss affinity is stored exactly as passed, both a set value and nullopt, for every content.
TEST(Rubric, StoresBossAffinityForEveryContent) {
    for (GameContent content : kAllGameContents) {
        SCOPED_TRACE(std::string(rawValue(content)));
        EXPECT_EQ(Rubric::init(content, Affinity::force, DungeonDifficulty::normal, ArenaStrategy::speed).bossAffinity,
                  Affinity::force);
        EXPECT_EQ(Rubric::init(content, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::speed).bossAffinity,
                  std::nullopt);
    }
}

// Looks up a need by label in a freshly built rubric and returns its title. The poison_damage
// wording depends on the requirement: poison with HP Burn gives "Poison / HP Burn damage" and
// poison alone gives "Poison damage". A need with the same label but an allied HP Burn requirement
// falls back to the generic capitalised label.
TEST(Rubric, NeedTitles) {
    const auto titleOf = [](GameContent content, DungeonDifficulty difficulty, std::string_view label) {
        for (const Need& n : Rubric::init(content, std::nullopt, difficulty, ArenaStrategy::speed).needs)
            if (n.label == label) return n.title();
        // A marker text, so a missing label fails the comparison with readable output.
        return std::string("(missing)");
    };
    EXPECT_EQ(titleOf(GameContent::sandDevil, DungeonDifficulty::normal, "max_hp_pressure"), "Max Hp Pressure");
    EXPECT_EQ(titleOf(GameContent::clanBoss, DungeonDifficulty::normal, "poison_damage"), "Poison / HP Burn damage");
    EXPECT_EQ(titleOf(GameContent::spider, DungeonDifficulty::normal, "poison_damage"), "Poison damage");
    EXPECT_EQ(titleOf(GameContent::clanBoss, DungeonDifficulty::normal, "decrease_def"), "Decrease Def");
    EXPECT_EQ(titleOf(GameContent::iceGolem, DungeonDifficulty::hard, "burn_damage"), "Burn Damage");
    // Only the label and requirement are given; every other field takes its default.
    Need allied{"poison_damage", Need::Requirement::alliedEffect({EffectKind::hpBurn})};
    EXPECT_EQ(allied.title(), "Poison Damage");
}

}  // namespace rubric_test
}  // namespace raid
