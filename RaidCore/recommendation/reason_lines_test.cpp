/*
 * Checks the ReasonFormatter functions against fixed expectations: group titles for each known
 * need and for effect lists, synergy titles, turn-order phrases, how reasons are grouped and
 * ordered into lines, when effects are named in source lines, the detail row and hashing. Reasons
 * are built with lineReason, passed through groupedLines or groupedLine, and compared whole
 * against GroupedLine values through its defaulted equality. Table-driven tests use SCOPED_TRACE
 * so a failing case reports its label or name.
 */
#include "recommendation/reason_lines.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace raid {
namespace reason_lines_test {

using Kind = Reason::Kind;
using ReasonFormatter::GroupedLine;
using std::nullopt;
using Lines = std::vector<std::string>;

// Fills a Reason in the order kind, label, champion, skill, effect, with the last three absent
// unless given. A case can then give only what it needs, for example a gap with just a label.
Reason lineReason(Kind kind, std::string label, std::optional<std::string> champion = nullopt,
              std::optional<std::string> skill = nullopt, std::optional<EffectKind> effect = nullopt) {
    return Reason{kind, std::move(label), std::move(champion), std::move(skill), effect};
}

// An input label paired with the exact text expected for it; plain C strings let each test keep
// its cases in a constant array.
struct LineLabelCase {
    const char* label;
    const char* text;
};

// Both effects are passed to every need. Needs whose title is built from the effects text
// therefore read "Poison and HP Burn", as minion_control does. Needs with fixed titles ignore the
// effects. Some needs share a title, such as decrease_def and defense_strip, or boss_damage and
// hydra_carry.
TEST(ReasonLines, GroupTitleForEveryNeed) {
    // Titles that follow the effects text read it from these two effects.
    const std::vector<EffectKind> effects{EffectKind::poison, EffectKind::hpBurn};
    const LineLabelCase cases[] = {
        {"decrease_def", "Decrease DEF: more damage from everyone"},
        {"defense_strip", "Decrease DEF: more damage from everyone"},
        {"weaken", "Weaken: the boss takes more damage"},
        {"decrease_atk", "Decrease ATK: survive the boss's hits"},
        {"damage_dealers", "Damage dealers: debuffs become chest damage"},
        {"cb_captured_build", "Captured builds shape this ranking"},
        {"cb_boss_damage_slots", "Dedicated boss-damage slots"},
        {"cb_allied_attacks", "Ally attacks use this team's damage builds"},
        {"cb_burn_retaliation", "Retaliation depends on this copy's HP Burn"},
        {"cb_damage_reduction", "Team damage reduction: less pressure on HP and shields"},
        {"boss_damage", "Carries enabled by this team's supports"},
        {"hydra_carry", "Carries enabled by this team's supports"},
        {"dungeon_damage", "Damage dealers: the boss still has to fall"},
        {"minion_control", "Poison and HP Burn: keeps his minions off their turns"},
        {"minion_mitigation", "AoE Decrease ATK: his minions hit softer too"},
        {"minion_denial", "Block Revive: fallen minions stay down"},
        {"hex_link", "Hex: hits on spiderlings also land on the queen"},
        {"hydra_ally_attack", "Ally attacks use the eligible teammates"},
        {"hydra_counterattacks", "Counterattacks add conditional A1 damage"},
        {"hydra_slow", "Decrease SPD: helps preserve the head cycle"},
        {"hydra_leech", "Leech: attacking helps recover HP"},
        {"poison_damage", "Poison and HP Burn: steady damage every turn"},
        {"sustain", "Sustain: keeps the team healthy"},
        {"cb_protected_rotation", "Unkillable or Block Damage plan"},
        {"cb_growing_shields", "Growing shields with buff extension"},
        {"counterattack_synergy", "Poison and HP Burn: hits taken become damage"},
        {"team_protection", "Poison and HP Burn: blunts the boss's AoE"},
        {"debuff_cleanse", "Poison and HP Burn: keeps the boss's debuffs off you"},
        {"spiderling_control", "Poison and HP Burn: keeps spiderlings off their turns"},
        {"shield_counterattack", "Team Counterattack: extra hits on the shield"},
        {"shield_ally_attack", "Ally attacks: extra shield hits when allies can join"},
        {"heal_reduction", "Heal Reduction: limits recovery after the shield falls"},
        {"freeze_control", "Freeze: reduces Hard Fire Knight's Turn Meter"},
        {"spiderling_kills", "Spiderling kills damage the Hard Spider"},
        {"burn_damage", "HP Burn: damage through Hard Ice Golem's Poison immunity"},
        {"sand_devil_revive_loop", "Revive-cycle candidate using the boss's own Sleep"},
        {"arena_damage", "Damage threat after surviving the opening"},
        {"buff_protection", "Poison and HP Burn: protects your key turns"},
        {"skill_cycling", "Cooldown cycling"},
        {"wave_clear", "AoE wave clear"},
        {"boss_control", "Boss turn control"},
        {"shield_breaker", "Multi-hit skills: break the shield fast"},
        {"max_hp_damage", "Max HP damage: cuts through the boss's huge pool"},
        {"burn_the_nest", "HP Burn: one debuff damages the whole nest"},
        {"crowd_control", "Crowd control"},
        {"speed_support", "Speed support"},
        {"opener", "Turn meter support for the opening"},
        {"nuke", "AoE nuke threat"},
        {"damage_amp", "Damage amplification"},
        {"buff_removal", "Enemy buff control"},
        {"comeback", "Revive backup"},
        {"enemy_revive_backup", "Conditional recovery on an enemy revive attempt"},
        {"counterattack_pressure", "Punishes attackers"},
        {"debuff_immunity", "Debuff immunity"},
        {"concealment", "Veil: protects target selection and reduces AoE damage"},
        {"durability", "Durability"},
        {"speed_contest", "Speed contest"},
        {"opponent_buff_counter", "Counter enemy buffs"},
        {"opponent_revive_counter", "Counter enemy revives"},
        {"opponent_control_counter", "Resist enemy control"},
        {"opponent_speed_contest", "Contest enemy speed"},
        {"decay_provoke", "Provoke on Decay: stops its cleanse"},
        {"hydra_block_buffs", "Block Buffs: prevents Poison Cloud and limits stolen buffs"},
        {"hydra_cleanse", "Cleanse: clears Torment's Fear"},
        {"hex", "Hex: stops Mischief redirecting attacks"},
        {"burn_the_blight", "HP Burn: double damage to Blight"},
        {"weaken_guard", "Poison and HP Burn: keeps Suffering's Weaken off"},
        {"damage_mitigation", "Poison and HP Burn: absorbs the heads' big hits"},
        {"speed_control", "Speed control: out-turn the heads"},
        {"poison_sensitivity", "Poison Sensitivity: poisons hit harder"},
        {"sleep_the_devil", "Sleep: the only debuff he takes while awake"},
        {"max_hp_pressure", "Poison and HP Burn: cuts through his huge HP pool"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ReasonFormatter::groupTitle(c.label, effects), c.text);
    }
}

// Effects text rules: no effects gives "Support", one effect gives its name, two are joined by
// "and", and three take a comma and then "and" with no comma before it. An unknown need gets the
// effects text alone. Only hydra_cleanse looks at Perfect Veil. With another effect the title
// names Cleanse, not that effect. Alone it gets its own title. Without it the fixed Cleanse title
// holds, even with no effects.
TEST(ReasonLines, GroupTitleEffectsTextAndCleanseChoice) {
    const struct {
        const char* name;
        const char* need;
        std::vector<EffectKind> effects;
        const char* title;
    } cases[] = {
        {"no effects say Support", "poison_damage", {}, "Support: steady damage every turn"},
        {"one effect", "poison_damage", {EffectKind::poison}, "Poison: steady damage every turn"},
        {"three effects", "damage_mitigation", {EffectKind::shield, EffectKind::allyProtection, EffectKind::blockDamage},
         "Shield, Ally Protection and Block Damage: absorbs the heads' big hits"},
        {"need without a title", "brand_new_need", {EffectKind::stun, EffectKind::freeze}, "Stun and Freeze"},
        {"need without a title or effects", "brand_new_need", {}, "Support"},
        {"Perfect Veil with another effect", "hydra_cleanse", {EffectKind::perfectVeil, EffectKind::blockBuffs},
         "Cleanse and Perfect Veil: answer Torment's Fear"},
        {"Perfect Veil alone", "hydra_cleanse", {EffectKind::perfectVeil}, "Perfect Veil: hit Torment without True Fear"},
        {"cleanse only", "hydra_cleanse", {EffectKind::cleanseDebuffs}, "Cleanse: clears Torment's Fear"},
        {"cleanse, no effects", "hydra_cleanse", {}, "Cleanse: clears Torment's Fear"},
        {"Perfect Veil elsewhere changes nothing", "sustain", {EffectKind::perfectVeil},
         "Sustain: keeps the team healthy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReasonFormatter::groupTitle(c.need, c.effects), c.title);
    }
}

// A rule label missing from the table comes back with underscores turned into spaces, so
// "brand_new_rule" reads "brand new rule".
TEST(ReasonLines, SynergyTitles) {
    const LineLabelCase cases[] = {
        {"poison_detonation", "Poison detonation combo"},
        {"shield_payoff", "Shield-scaling damage"},
        {"debuff_payoff", "Debuff-scaling damage"},
        {"debuff_extension", "Debuff duration extension"},
        {"debuff_spread", "Debuff spreading"},
        {"counter_provoke", "Provoke + Counterattack"},
        {"tm_drain_stack", "Turn meter lockdown"},
        {"burn_activation", "Burn activation burst"},
        {"sleep_debuff_stack", "Sleep, then stack debuffs"},
        {"affinity_favored", "Affinity advantage"},
        {"brand_new_rule", "brand new rule"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ReasonFormatter::synergyTitle(c.label), c.text);
    }
}

// Lookup is case-sensitive. "Captured_Speed" does not match "captured_speed" and falls through to
// the unknown-label rule, which only swaps underscores for spaces and keeps the capital letters.
TEST(ReasonLines, TurnOrderPhrases) {
    const LineLabelCase cases[] = {
        {"captured_speed", "captured Speed"},
        {"opener", "boosts the team before anyone commits"},
        {"head_control", "controls the heads (Provoke on Decay, Block Buffs) before they act"},
        {"head_provoke", "provokes the Head of Decay before it can cleanse"},
        {"head_block_buffs", "blocks the heads' buffs before they act"},
        {"strip", "strips enemy buffs before damage goes in"},
        {"debuff_setup", "lands debuffs before the hitters swing"},
        {"poison_setup", "poisons early so they tick sooner"},
        {"detonator", "acts after poisons are placed to detonate them"},
        {"damage", "swings once debuffs are up"},
        {"sleep_setup", "puts the Sand Devil to sleep before anyone hits"},
        {"shield_setup", "uses multi-hits to open a shield-breaking window"},
        {"freeze_setup", "places Freeze after Hard Fire Knight's shield falls"},
        {"support", "acts whenever the team needs it"},
        {"brand_new_role", "brand new role"},
        {"Captured_Speed", "Captured Speed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ReasonFormatter::turnOrderPhrase(c.label), c.text);
    }
}

// Coverage groups follow the order their need first appears: "x" comes before "sustain". Seeker's
// later "x" reason joins Kael's group instead of starting a new one. Synergy lines come next in
// reason order, then the aura line. The gap, liability and rosterAdvice reasons are dropped. A
// missing skill shows as "?". For an unknown synergy rule the skill field supplies the partner's
// name, giving "Kael synergizes with Seeker".
TEST(ReasonLines, GroupsCoverageByNeedThenSynergiesThenAuras) {
    const std::vector<Reason> reasons{
        lineReason(Kind::synergy, "debuff_extension", "Kael"),
        lineReason(Kind::coverage, "x", "Kael", "Dark Bolt"),
        lineReason(Kind::aura, "speed_lead", "Seeker"),
        lineReason(Kind::gap, "sustain"),
        lineReason(Kind::coverage, "sustain", "Apothecary", "Herbal Remedy"),
        lineReason(Kind::liability, "breaks_slumber"),
        lineReason(Kind::coverage, "x", "Seeker"),
        lineReason(Kind::rosterAdvice, "roster_too_small"),
        lineReason(Kind::synergy, "brand_new_rule", "Kael", "Seeker"),
    };
    const std::vector<GroupedLine> expected{
        {"x", "Support", {"Kael's Dark Bolt", "Seeker's ?"}},
        {"sustain", "Sustain: keeps the team healthy", {"Apothecary's Herbal Remedy"}},
        {"synergy:debuff_extension", "Debuff duration extension", {"Kael keeps the team's debuffs up longer"}},
        {"synergy:brand_new_rule", "brand new rule", {"Kael synergizes with Seeker"}},
        {"aura", "Leader slot", {"Seeker's aura applies to this battle"}},
    };
    EXPECT_EQ(ReasonFormatter::groupedLines(reasons), expected);
    // A list holding only kinds that are not shown yields no lines at all.
    EXPECT_TRUE(ReasonFormatter::groupedLines({lineReason(Kind::gap, "sustain"), lineReason(Kind::liability, "x"),
                                               lineReason(Kind::rosterAdvice, "roster_too_small")})
                    .empty());
}

// Source lines name their effect only when the group holds two or more distinct effects. With only
// poison, the title names Poison but the lines do not. In the two-effect case, poison and HP Burn
// form the title in first-seen order. The effect-less Wing Rider line gets no parenthesis. A
// reason with neither champion nor skill shows "?'s ?". Each case also checks that groupedLines
// returns exactly that one group.
TEST(ReasonLines, EffectsAreNamedOnlyWhenTheyTellSourcesApart) {
    const struct {
        const char* name;
        std::vector<Reason> reasons;
        GroupedLine line;
    } cases[] = {
        {"one distinct effect",
         {lineReason(Kind::coverage, "poison_damage", "Kael", "Dark Bolt", EffectKind::poison),
          lineReason(Kind::coverage, "poison_damage", "Seeker", nullopt, EffectKind::poison)},
         {"poison_damage", "Poison: steady damage every turn", {"Kael's Dark Bolt", "Seeker's ?"}}},
        {"two distinct effects",
         {lineReason(Kind::coverage, "poison_damage", "Kael", "Dark Bolt", EffectKind::poison),
          lineReason(Kind::coverage, "poison_damage", "Vrask", "Hellfire", EffectKind::hpBurn),
          lineReason(Kind::coverage, "poison_damage", "Seeker", "Wing Rider"),
          lineReason(Kind::coverage, "poison_damage", nullopt, nullopt, EffectKind::poison)},
         {"poison_damage",
          "Poison and HP Burn: steady damage every turn",
          {"Kael's Dark Bolt (Poison)", "Vrask's Hellfire (HP Burn)", "Seeker's Wing Rider", "?'s ? (Poison)"}}},
        {"no effects",
         {lineReason(Kind::coverage, "poison_damage", "Kael", "Dark Bolt")},
         {"poison_damage", "Support: steady damage every turn", {"Kael's Dark Bolt"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReasonFormatter::groupedLine("poison_damage", c.reasons), c.line);
        EXPECT_EQ(ReasonFormatter::groupedLines(c.reasons), std::vector<GroupedLine>{c.line});
    }
}

// Sources are joined with two spaces on each side of the UTF-8 middle dot. An empty list gives an
// empty string and a single source comes back unchanged, with no separator.
TEST(ReasonLines, DetailJoinsSourcesWithAMiddleDot) {
    EXPECT_EQ((GroupedLine{"x", "t", {}}).detail(), "");
    EXPECT_EQ((GroupedLine{"x", "t", {"a"}}).detail(), "a");
    EXPECT_EQ((GroupedLine{"x", "t", {"a", "b", "c"}}).detail(), "a  \xC2\xB7  b  \xC2\xB7  c");
}

// Equal lines must hash equally, and source order counts toward equality. The last check expects
// {"a","b"} and {"ab"} to hash differently, so the hash cannot rest on the sources' joined text
// alone.
TEST(ReasonLines, EqualLinesHashAlike) {
    const GroupedLine line{"x", "t", {"a", "b"}};
    EXPECT_EQ(hashValue(line), hashValue(GroupedLine{"x", "t", {"a", "b"}}));
    EXPECT_NE(line, (GroupedLine{"x", "t", {"b", "a"}}));
    EXPECT_NE(hashValue(line), hashValue(GroupedLine{"x", "t", {"ab"}}));
}

}  // namespace reason_lines_test
}  // namespace raid
