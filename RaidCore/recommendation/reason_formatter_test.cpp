#include "recommendation/reason_formatter.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace raid {
namespace reason_formatter_test {

using Kind = Reason::Kind;
using std::nullopt;

Reason reason(Kind kind, std::string label, std::optional<std::string> champion = nullopt,
              std::optional<std::string> skill = nullopt, std::optional<EffectKind> effect = nullopt) {
    return Reason{kind, std::move(label), std::move(champion), std::move(skill), effect};
}

struct LabelCase {
    const char* label;
    const char* text;
};

TEST(ReasonFormatter, NamesEveryEffect) {
    const struct {
        EffectKind effect;
        const char* name;
    } cases[] = {
        {EffectKind::decreaseDef, "Decrease DEF"},
        {EffectKind::decreaseAtk, "Decrease ATK"},
        {EffectKind::weaken, "Weaken"},
        {EffectKind::decreaseSpeed, "Decrease SPD"},
        {EffectKind::poison, "Poison"},
        {EffectKind::hpBurn, "HP Burn"},
        {EffectKind::activateHpBurn, "HP Burn activation"},
        {EffectKind::decreaseAccuracy, "Decrease ACC"},
        {EffectKind::stun, "Stun"},
        {EffectKind::freeze, "Freeze"},
        {EffectKind::sleep, "Sleep"},
        {EffectKind::provoke, "Provoke"},
        {EffectKind::fear, "Fear"},
        {EffectKind::trueFear, "True Fear"},
        {EffectKind::decreaseResistance, "Decrease RES"},
        {EffectKind::continuousHeal, "Continuous Heal"},
        {EffectKind::stoneSkin, "Stone Skin"},
        {EffectKind::transferDebuffs, "Transfer debuffs"},
        {EffectKind::blockBuffs, "Block Buffs"},
        {EffectKind::blockCooldownSkills, "Block Active Skills"},
        {EffectKind::blockRevive, "Block Revive"},
        {EffectKind::healReduction, "Heal Reduction"},
        {EffectKind::leech, "Leech"},
        {EffectKind::increaseAtk, "Increase ATK"},
        {EffectKind::increaseCritRate, "Increase C.RATE"},
        {EffectKind::increaseCritDamage, "Increase C.DMG"},
        {EffectKind::increaseSpeed, "Increase SPD"},
        {EffectKind::increaseDef, "Increase DEF"},
        {EffectKind::increaseAccuracy, "Increase ACC"},
        {EffectKind::increaseResistance, "Increase RES"},
        {EffectKind::shield, "Shield"},
        {EffectKind::blockDebuffs, "Block Debuffs"},
        {EffectKind::allyProtection, "Ally Protection"},
        {EffectKind::unkillable, "Unkillable"},
        {EffectKind::blockDamage, "Block Damage"},
        {EffectKind::counterattack, "Counterattack"},
        {EffectKind::veil, "Veil"},
        {EffectKind::turnMeterBoost, "Turn Meter boost"},
        {EffectKind::turnMeterReduction, "Turn Meter drain"},
        {EffectKind::heal, "Healing"},
        {EffectKind::revive, "Revive"},
        {EffectKind::cleanseDebuffs, "Cleanse"},
        {EffectKind::removeBuffs, "Buff removal"},
        {EffectKind::stealBuffs, "Buff steal"},
        {EffectKind::extraTurn, "Extra Turn"},
        {EffectKind::enemyMaxHpDamage, "MAX HP damage"},
        {EffectKind::jointAttack, "Joint Attack"},
        {EffectKind::passiveCounterattack, "Counterattack"},
        {EffectKind::allyCooldownReduction, "Cooldown reduction"},
        {EffectKind::extendBuffs, "Buff extension"},
        {EffectKind::growShield, "Shield growth"},
        {EffectKind::damageReduction, "Damage reduction"},
        {EffectKind::bossDamageReduction, "Damage reduction against bosses"},
        {EffectKind::intercept, "Intercept"},
        {EffectKind::hex, "Hex"},
        {EffectKind::poisonSensitivity, "Poison Sensitivity"},
        {EffectKind::strengthen, "Strengthen"},
        {EffectKind::perfectVeil, "Perfect Veil"},
        {EffectKind::damage, "Damage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.effect));
        EXPECT_EQ(ReasonFormatter::effectName(c.effect), c.name);
    }
    EXPECT_EQ(ReasonFormatter::effectName(nullopt), "Support");
}

TEST(ReasonFormatter, CoverageSentenceForEveryNeed) {
    const LabelCase cases[] = {
        {"decrease_def", "Decrease DEF from Kael's Dark Bolt amplifies everyone's damage"},
        {"defense_strip", "Decrease DEF from Kael's Dark Bolt amplifies everyone's damage"},
        {"weaken", "Weaken from Kael's Dark Bolt makes the boss take more damage"},
        {"decrease_atk", "Decrease ATK from Kael's Dark Bolt keeps the team alive"},
        {"damage_dealers", "Kael turns those debuffs into raw damage"},
        {"boss_damage", "Kael hits hard, and total damage decides the chest"},
        {"dungeon_damage", "Kael's Dark Bolt brings the damage that finishes the boss"},
        {"minion_control", "Poison from Kael's Dark Bolt keeps the Golem's minions off their turns"},
        {"minion_mitigation", "Decrease ATK from Kael's Dark Bolt reaches the Golem's minions as well as the Golem"},
        {"minion_denial", "Block Revive from Kael's Dark Bolt stops the minions it kills coming back"},
        {"hex_link", "Hex from Kael's Dark Bolt copies damage between Hexed enemies, so spiderling hits reach the queen"},
        {"poison_damage", "Poison from Kael's Dark Bolt adds steady damage every turn"},
        {"sustain", "Kael's Dark Bolt keeps the team healthy"},
        {"hydra_leech", "Leech from Kael's Dark Bolt lets allies heal by attacking; check recovery for low-damage supports"},
        {"cb_protected_rotation", "Kael's Dark Bolt supports a protection rotation; speeds and setup still need checking"},
        {"cb_growing_shields", "Kael's Dark Bolt supports shield growth and buff upkeep; builds and setup still need checking"},
        {"cb_damage_reduction", "Kael's Dark Bolt reduces incoming team damage; this protection is included in effective durability"},
        {"counterattack_synergy", "Poison from Kael's Dark Bolt turns hits taken into damage"},
        {"team_protection", "Poison from Kael's Dark Bolt blunts the boss's AoE hits"},
        {"debuff_cleanse", "Poison from Kael's Dark Bolt keeps the boss's debuffs off the team"},
        {"spiderling_control", "Poison from Kael's Dark Bolt stops spiderlings stacking poisons on you"},
        {"shield_counterattack", "Counterattack from Kael's Dark Bolt turns the boss's attacks into extra shield hits"},
        {"buff_protection", "Poison from Kael's Dark Bolt protects your key turns"},
        {"skill_cycling", "Kael's Dark Bolt brings big cooldowns back faster"},
        {"wave_clear", "Kael's Dark Bolt clears waves with AoE damage"},
        {"boss_control", "Poison from Kael's Dark Bolt keeps the boss off its turns"},
        {"shield_breaker", "Kael's Dark Bolt lands multiple hits per use to knock the shield down"},
        {"max_hp_damage", "Kael's Dark Bolt deals damage based on the boss's max HP"},
        {"burn_the_nest", "HP Burn from Kael's Dark Bolt damages the queen and every spiderling at once"},
        {"crowd_control", "Poison from Kael's Dark Bolt locks enemies down"},
        {"speed_support", "Poison from Kael's Dark Bolt keeps your team ahead on turns"},
        {"opener", "Kael's Dark Bolt supports your opening turn order; compare actual speeds"},
        {"nuke", "Kael's Dark Bolt is your AoE damage threat"},
        {"sleep_the_devil", "Kael's Dark Bolt puts him to sleep so the team's debuffs can land"},
        {"sand_devil_revive_loop", "Kael's self-save and cooldown-reset revive can use the Sand Devil's own Sleep window; timing still needs testing"},
        {"freeze_control", "Freeze from Kael's Dark Bolt reduces Hard Fire Knight's Turn Meter after his shield falls"},
        {"shield_ally_attack", "Kael's Dark Bolt can add shield hits from eligible allies; check join restrictions and timing"},
        {"heal_reduction", "Heal Reduction from Kael's Dark Bolt limits the Fire Knight's recovery once his shield is down"},
        {"spiderling_kills", "Kael's Dark Bolt helps kill spiderlings, damaging the Hard Spider"},
        {"burn_damage", "HP Burn from Kael's Dark Bolt supplies damage against Poison-immune Hard Ice Golem"},
        {"arena_damage", "Kael supplies a damage threat after your team survives the opening"},
        {"max_hp_pressure", "Poison from Kael's Dark Bolt scales with his MAX HP"},
        {"damage_amp", "Poison from Kael's Dark Bolt amplifies your nuke"},
        {"buff_removal", "Kael's Dark Bolt can remove enemy buffs before you commit damage"},
        {"comeback", "Kael's Dark Bolt brings fallen champions back"},
        {"enemy_revive_backup", "Kael's Dark Bolt can restore allies when the selected enemy attempts a revive; it is not an on-demand rescue"},
        {"counterattack_pressure", "Poison from Kael's Dark Bolt punishes attackers"},
        {"debuff_immunity", "Poison from Kael's Dark Bolt shrugs off enemy debuffs"},
        {"concealment", "Poison from Kael's Dark Bolt limits targeting and reduces AoE damage; it does not block debuffs"},
        {"durability", "Poison from Kael's Dark Bolt helps the team withstand incoming damage"},
        {"speed_contest", "Kael's Dark Bolt contests the opening turn"},
        {"opponent_buff_counter", "Kael's Dark Bolt counters buffs on the selected enemy team"},
        {"opponent_revive_counter", "Kael's Dark Bolt helps stop the selected enemy team from recovering"},
        {"opponent_control_counter", "Kael's Dark Bolt helps the team withstand the selected enemy's control"},
        {"opponent_speed_contest", "Kael's Dark Bolt helps contest the selected enemy team's opening"},
        {"decay_provoke", "Provoke from Kael's Dark Bolt stops the Head of Decay cleansing the heads"},
        {"hydra_block_buffs", "Block Buffs from Kael's Dark Bolt stops buff steals, Poison Cloud and Wrath's ATK buff"},
        {"hydra_cleanse", "Kael's Dark Bolt clears Fear and the heads' debuffs from the team"},
        {"hex", "Hex from Kael's Dark Bolt stops the Head of Mischief redirecting attacks"},
        {"burn_the_blight", "HP Burn from Kael's Dark Bolt hits Blight twice as hard and cancels Poison Cloud"},
        {"weaken_guard", "Poison from Kael's Dark Bolt keeps Suffering's Weaken off the team"},
        {"damage_mitigation", "Poison from Kael's Dark Bolt softens the heads' biggest hits"},
        {"speed_control", "Poison from Kael's Dark Bolt helps your supports out-turn the heads"},
        {"poison_sensitivity", "Poison Sensitivity from Kael's Dark Bolt makes poisons tick harder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ReasonFormatter::coverageSentence(reason(Kind::coverage, c.label, "Kael", "Dark Bolt", EffectKind::poison)),
                  c.text);
    }
}

TEST(ReasonFormatter, CoverageSentenceSpecialCasesAndDefaults) {
    const struct {
        const char* name;
        Reason reason;
        const char* text;
    } cases[] = {
        {"Block Buffs cannot remove buffs",
         reason(Kind::coverage, "buff_removal", "Kael", "Dark Bolt", EffectKind::blockBuffs),
         "Kael's Dark Bolt prevents new enemy buffs when Block Buffs can land; it does not remove existing buffs"},
        {"real buff removal", reason(Kind::coverage, "buff_removal", "Kael", "Dark Bolt", EffectKind::removeBuffs),
         "Kael's Dark Bolt can remove enemy buffs before you commit damage"},
        {"Perfect Veil answers Torment",
         reason(Kind::coverage, "hydra_cleanse", "Kael", "Dark Bolt", EffectKind::perfectVeil),
         "Perfect Veil from Kael's Dark Bolt lets the team hit Torment without True Fear"},
        {"a cleanse is the usual sentence",
         reason(Kind::coverage, "hydra_cleanse", "Kael", "Dark Bolt", EffectKind::cleanseDebuffs),
         "Kael's Dark Bolt clears Fear and the heads' debuffs from the team"},
        {"no champion, no skill", reason(Kind::coverage, "decrease_def"),
         "Decrease DEF from ?'s ? amplifies everyone's damage"},
        {"no effect in the effect form", reason(Kind::coverage, "boss_control", "Kael", "Dark Bolt"),
         "Support from Kael's Dark Bolt keeps the boss off its turns"},
        {"unknown label with an effect", reason(Kind::coverage, "brand_new_need", "Kael", "Dark Bolt", EffectKind::stun),
         "Stun from Kael's Dark Bolt"},
        {"unknown label without anything", reason(Kind::coverage, "brand_new_need"), "Support from ?'s ?"},
        {"labels are case-sensitive", reason(Kind::coverage, "Decrease_Def", "Kael", "Dark Bolt"),
         "Support from Kael's Dark Bolt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReasonFormatter::coverageSentence(c.reason), c.text);
    }
}

TEST(ReasonFormatter, SynergySentenceForEveryRule) {
    const struct {
        const char* label;
        std::optional<std::string> champion, partners;
        const char* text;
    } cases[] = {
        {"poison_detonation", "Kael", "Frozen Banshee", "Kael detonates the poisons Frozen Banshee keeps stacked"},
        {"poison_detonation", "Kael", "Frozen Banshee, Seeker",
         "Kael detonates the poisons Frozen Banshee and Seeker keep stacked"},
        {"poison_detonation", "Kael", nullopt, "Kael detonates the poisons teammates keep stacked"},
        {"poison_detonation", "Kael", ", Frozen Banshee, ", "Kael detonates the poisons Frozen Banshee keeps stacked"},
        {"shield_payoff", "Gorgorab", "Martyr", "Gorgorab's damage scales with the shields Martyr provides"},
        {"shield_payoff", "Gorgorab", "Martyr, Skullcrusher, Roshcard",
         "Gorgorab's damage scales with the shields Martyr, Skullcrusher and Roshcard provide"},
        {"debuff_payoff", "Kael", "Seeker", "Kael hits harder for every debuff, and this team keeps the target covered"},
        {"debuff_extension", "Kael", "Seeker", "Kael keeps the team's debuffs up longer"},
        {"debuff_spread", nullopt, "Seeker", "? spreads single-target debuffs to every enemy"},
        {"counter_provoke", "Fahrakin", "Skullcrusher, Valkyrie",
         "Taunted enemies swing into counterattacks from Fahrakin, Skullcrusher and Valkyrie"},
        {"counter_provoke", "Fahrakin", nullopt, "Taunted enemies swing into counterattacks from Fahrakin"},
        {"tm_drain_stack", "Kael", "Seeker",
         "Stacked turn meter drain from Kael and Seeker keeps the boss off its turns"},
        {"burn_activation", "Vrask", "Kael", "Vrask cashes in the HP Burn Kael places in one burst"},
        {"burn_activation", "Vrask", nullopt, "Vrask cashes in the HP Burn teammates place in one burst"},
        {"sleep_debuff_stack", "Kael", "Seeker, Apothecary",
         "Once Kael puts him to sleep, debuffs from Seeker and Apothecary each strip 15% of his damage reduction"},
        {"affinity_favored", "Kael +2", "Magic", "Kael +2: Magic affinity advantage against this dungeon boss"},
        {"affinity_favored", "Kael", nullopt, "Kael: Favored affinity advantage against this dungeon boss"},
        {"affinity_favored", nullopt, "Void", "Void affinity has the advantage against this dungeon boss"},
        {"affinity_favored", nullopt, nullopt, "Favored affinity has the advantage against this dungeon boss"},
        {"brand_new_rule", "Kael", "Seeker, Apothecary", "Kael synergizes with Seeker and Apothecary"},
        {"brand_new_rule", nullopt, nullopt, "? synergizes with teammates"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ReasonFormatter::synergySentence(reason(Kind::synergy, c.label, c.champion, c.partners)), c.text);
    }
}

TEST(ReasonFormatter, GapSentenceForEveryFixedLabel) {
    const LabelCase cases[] = {
        {"sustain", "Without a healer, long fights will wear this team down"},
        {"decrease_def", "Without Decrease DEF, damage will feel weak"},
        {"defense_strip", "Without Decrease DEF, damage will feel weak"},
        {"weaken", "Without Weaken, you're leaving boss damage on the table"},
        {"decrease_atk", "Without Decrease ATK, expect heavy incoming damage"},
        {"poison_damage", "No poisons or HP Burn, which Clan Boss damage lives and dies on"},
        {"damage_dealers", "No dedicated damage dealer, and debuffs alone don't fill chests"},
        {"boss_damage", "Too few hitters: Hydra chests are paid on total damage"},
        {"dungeon_damage", "No damage dealer: control and healing alone won't finish the boss"},
        {"cb_rotation_setup", "Protection plan needs correct speeds, booked cooldowns, skill presets and stun targeting; continuous coverage is not verified"},
        {"cb_shield_setup", "Shield plan needs booked cooldowns, buff upkeep and enough starting shields to survive the opening hits; shield strength is not verified"},
        {"cb_missing_stats", "Some copies lack complete captured combat stats; their output and durability remain unknown"},
        {"cb_damage_slots", "This setup has fewer than two dedicated boss-damage slots; counterattack and tank support do not replace a nuker"},
        {"wave_clear", "Without enough AoE, waves will take too long"},
        {"shield_breaker", "Without multi-hit skills, the shield never comes down"},
        {"max_hp_damage", "Nothing scales off the boss's max HP, so the queen's pool will outlast you"},
        {"boss_control", "Without turn-meter control, the boss keeps taking turns"},
        {"opener", "Without a turn meter boost, you'll often move second"},
        {"nuke", "No AoE nuker to close out the fight"},
        {"sleep_the_devil", "No Sleep, the only debuff he takes while awake"},
        {"max_hp_pressure", "Without Poison, HP Burn or MAX HP damage, his HP pool will outlast you"},
        {"durability", "No team protection to withstand focus fire"},
        {"sand_devil_revive_setup", "Revive cycle needs tested regeneration, books, speeds and death/revive timing; a self-save is not a proven tune"},
        {"arena_go_second_setup", "Go-second plan needs starting protection and tested recovery; active protection may arrive after the enemy's opening"},
        {"arena_damage", "No damage threat to finish the fight after recovering"},
        {"spiderling_kills", "No AoE damage plan for killing Hard Spider's spiderlings"},
        {"decay_provoke", "Without Provoke, the Head of Decay will keep cleansing your debuffs"},
        {"hydra_block_buffs", "Without Block Buffs, Mischief steals buffs and Poison Cloud blanks your hits"},
        {"hydra_cleanse", "Without a cleanse or Perfect Veil, Torment's Fear will lock your team down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Fixed gap sentences name nobody, whatever the reason carries.
        EXPECT_EQ(ReasonFormatter::gapSentence(reason(Kind::gap, c.label, "Kael", "Dark Bolt", EffectKind::poison)),
                  c.text);
    }
}

TEST(ReasonFormatter, GapSentenceRules) {
    const struct {
        const char* name;
        Reason reason;
        const char* text;
    } cases[] = {
        {"head without a skill", reason(Kind::gap, "hydra_head_decay"), "Decay: check counter coverage"},
        {"head with a skill", reason(Kind::gap, "hydra_head_torMENT", nullopt, "needs Cleanse"),
         "Torment: needs Cleanse"},
        {"head words capitalised", reason(Kind::gap, "hydra_head_head of decay"), "Head Of Decay: check counter coverage"},
        {"extra healer", reason(Kind::gap, "excess_sustain"),
         "An extra healer takes a slot that would do more as a damage dealer"},
        {"redundant need", reason(Kind::gap, "excess_boss_damage"),
         "Redundant boss damage, where a damage dealer would serve better"},
        {"three weak members", reason(Kind::gap, "affinity_weak_hit", "Kael, Seeker, Apothecary"),
         "Kael, Seeker and Apothecary are weak against the boss, so expect weaker hits"},
        {"one weak member", reason(Kind::gap, "affinity_weak_hit", "Kael, ", "Spirit"),
         "Kael is weak against Spirit, so expect weaker hits"},
        {"weak, nobody named", reason(Kind::gap, "affinity_weak_hit", nullopt, "Force"),
         "This champion is weak against Force, so expect weaker hits"},
        {"unknown label", reason(Kind::gap, "two_words"), "Missing two words"},
        {"labels are case-sensitive", reason(Kind::gap, "Sustain"), "Missing Sustain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReasonFormatter::gapSentence(c.reason), c.text);
    }
}

TEST(ReasonFormatter, LiabilitySentences) {
    const struct {
        const char* name;
        Reason reason;
        const char* text;
    } cases[] = {
        {"breaks_slumber", reason(Kind::liability, "breaks_slumber", "Kael", "Dark Bolt"),
         "Kael's Dark Bolt hits several times, and every hit counts down the Sand Devil's sleep"},
        {"turn_meter_backlash", reason(Kind::liability, "turn_meter_backlash", "Kael", "Dark Bolt"),
         "Kael's Dark Bolt reduces Turn Meter, and the Sand Devil makes Kael pay for it in MAX HP"},
        {"backlash, nobody named", reason(Kind::liability, "turn_meter_backlash"),
         "A team member's kit reduces Turn Meter, and the Sand Devil makes A team member pay for it in MAX HP"},
        {"ally_attack_hits", reason(Kind::liability, "ally_attack_hits", "Kael", "Dark Bolt"),
         "Kael's Dark Bolt calls in ally attacks, and each extra hit counts down the Sand Devil's sleep"},
        {"unknown label", reason(Kind::liability, "poison_immune_boss", "Kael", "Dark Bolt", EffectKind::poison),
         "Kael's Dark Bolt brings Poison, which works against you in this fight"},
        {"unknown label, nothing known", reason(Kind::liability, "poison_immune_boss"),
         "A team member's kit brings Support, which works against you in this fight"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReasonFormatter::liabilitySentence(c.reason), c.text);
    }
}

TEST(ReasonFormatter, RosterAdviceSentences) {
    const LabelCase cases[] = {
        {"invalid_encounter_context", "Check the encounter stage, head selection and skill presets, then try again."},
        {"roster_too_small", "Add more champions from the Roster tab to build a full team"},
        {"locked_team_too_large", "More champions are locked than this content allows, so unlock one or more to build a valid team"},
        {"roster_missing_hydra_slow", "Nobody in your roster brings Decrease SPD for Hydra's head cycle yet, so work toward a champion who does"},
        {"roster_missing_sustain", "Nobody in your roster brings healing yet, so work toward a champion who does"},
        {"roster_missing_brand_new_need", "Nobody in your roster brings brand new need yet, so work toward a champion who does"},
        {"some_new_advice", "some new advice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ReasonFormatter::rosterAdviceSentence(c.label), c.text);
    }
}

TEST(ReasonFormatter, NeedNames) {
    const LabelCase cases[] = {
        {"decrease_def", "Decrease DEF"},
        {"defense_strip", "Decrease DEF"},
        {"decrease_atk", "Decrease ATK"},
        {"poison_damage", "poisons or HP Burn"},
        {"sustain", "healing"},
        {"wave_clear", "AoE damage"},
        {"dungeon_damage", "a damage dealer"},
        {"shield_breaker", "multi-hit skills"},
        {"max_hp_damage", "MAX HP damage"},
        {"opener", "a turn meter boost"},
        {"nuke", "an AoE nuke"},
        {"sleep_the_devil", "a Sleep debuff"},
        {"max_hp_pressure", "Poison, HP Burn or MAX HP damage"},
        {"durability", "shields or Ally Protection"},
        {"decay_provoke", "Provoke for the Head of Decay"},
        {"hydra_block_buffs", "Block Buffs"},
        {"hydra_cleanse", "a cleanse or Perfect Veil"},
        {"hydra_slow", "Decrease SPD for Hydra's head cycle"},
        {"brand_new_need", "brand new need"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ReasonFormatter::needName(c.label), c.text);
    }
}

TEST(ReasonFormatter, SentenceChoosesByKind) {
    const struct {
        const char* name;
        Reason reason;
        const char* text;
    } cases[] = {
        {"coverage", reason(Kind::coverage, "sustain", "Kael", "Dark Bolt"), "Kael's Dark Bolt keeps the team healthy"},
        {"gap", reason(Kind::gap, "sustain", "Kael", "Dark Bolt"),
         "Without a healer, long fights will wear this team down"},
        {"aura", reason(Kind::aura, "speed_lead", "Kael", "Speed Aura"),
         "Lead with Kael so their Speed Aura applies to this battle"},
        {"aura without a skill", reason(Kind::aura, "speed_lead", "Kael"),
         "Lead with Kael so their aura applies to this battle"},
        {"aura, nothing known", reason(Kind::aura, "speed_lead"), "Lead with ? so their aura applies to this battle"},
        {"synergy", reason(Kind::synergy, "debuff_extension", "Kael"), "Kael keeps the team's debuffs up longer"},
        {"liability", reason(Kind::liability, "breaks_slumber"),
         "A team member's kit hits several times, and every hit counts down the Sand Devil's sleep"},
        {"roster advice uses the label alone",
         reason(Kind::rosterAdvice, "invalid_encounter_context", "Kael", "Stage 26 is out of range", EffectKind::stun),
         "Check the encounter stage, head selection and skill presets, then try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReasonFormatter::sentence(c.reason), c.text);
    }
}

TEST(ReasonFormatter, JoinsNames) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(ReasonFormatter::joinNames(Names{}), "");
    EXPECT_EQ(ReasonFormatter::joinNames(Names{"Kael"}), "Kael");
    EXPECT_EQ(ReasonFormatter::joinNames(Names{"Kael", "Seeker"}), "Kael and Seeker");
    EXPECT_EQ(ReasonFormatter::joinNames(Names{"Kael", "Seeker", "Apothecary"}), "Kael, Seeker and Apothecary");
}

}  // namespace reason_formatter_test
}  // namespace raid
