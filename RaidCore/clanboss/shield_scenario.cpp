/*
 * Checks a shield scenario and its starting HP against a rotation input before anything is
 * replayed. It throws AccountSnapshotError with a fixed sentence at the first rule that fails. The
 * checks run in a fixed order: starting HP and scalar bounds, then the members named by opening
 * shields and capacities, then each member's shield skills, then one damage row per boss turn.
 * Because the first failure throws, this order decides which sentence a caller sees when several
 * rules are broken.
 */
#include "clanboss/shield_scenario.hpp"

#include <algorithm>
#include <set>

#include "account/account_snapshot_error.hpp"
#include "clanboss/bounded_text.hpp"
#include "common/value_checks.hpp"

namespace raid::ClanBossRotation {

namespace {

// Every rule goes through here, so validation stops at the first false condition and nothing after
// it is checked.
void require(bool holds, const std::string& sentence) {
    if (!holds) throw AccountSnapshotError(sentence);
}

// Only a present status of kind shield counts; other kinds, such as magmaShield, do not.
bool carriesShield(const Effect& e) { return e.status && e.status->kind == StatusKind::shield; }

// An action is a shield skill only if one of its effects places a shield status; a shield carried
// under any other operation does not qualify the action.
bool isShieldAction(const Action& a) {
    return std::any_of(a.effects.begin(), a.effects.end(),
                       [](const Effect& e) { return e.operation == Operation::placeStatus && carriesShield(e); });
}

}  // namespace

void ShieldScenario::validate(const Input& input, const std::map<std::string, double>& startingHPByCopy) const {
    const std::string invalid = "Invalid shield scenario or starting HP.";
    // Member ids as a set, the reference for every id the scenario names.
    std::set<std::string> ids;
    for (const Member& m : input.members) ids.insert(m.instanceID);

    // Equal sizes plus every key being a member id means the HP map names each member exactly
    // once: members {a, b} with HP for {a, c} fails on c, and HP for {a} alone fails on size.
    require(startingHPByCopy.size() == ids.size() &&
                std::all_of(startingHPByCopy.begin(), startingHPByCopy.end(),
                            [&](const auto& entry) { return ids.count(entry.first) != 0; }),
            invalid);
    for (const auto& [id, hp] : startingHPByCopy) require(inClosedRange(hp, 1, 1e12), invalid);
    require(inClosedRange(shieldHPCap, 1, 1e12), invalid);
    // An absent growth percentage passes here; its absence matters below, where each growShields
    // effect must then carry its own percentage.
    require(!growthPercent || inClosedRange(*growthPercent, 0, 100), invalid);
    require(isBoundedText(evidence, 4096), invalid);
    if (openingShieldsByCopy) {
        for (const auto& [id, shield] : *openingShieldsByCopy) require(ids.count(id) != 0, invalid);
        // The cap has already passed its own range check, so the upper bound used for opening
        // shield HP is itself within 1 to 1e12.
        for (const auto& [id, shield] : *openingShieldsByCopy)
            require(shield.turns >= 1 && shield.turns <= 1000 && inClosedRange(shield.hp, 1, shieldHPCap), invalid);
    }
    for (const auto& [id, capacities] : skillShieldHPByCaster) require(ids.count(id) != 0, invalid);

    // All of the shield-skill rules below share this one sentence, so the message alone does not
    // say which of them failed.
    const std::string capacitiesSentence =
        "Supply capacities for shield skills without a reviewed formula. Put starting shields in the scenario.";
    for (const Member& m : input.members) {
        if (!growthPercent) {
            for (const Action& a : m.actions)
                for (const Effect& e : a.effects)
                    require(e.operation != Operation::growShields || e.growthPercentPerExtendedTurn,
                            "Supply a growth percentage for shield growth without a reviewed formula.");
        }
        // Members without an entry get this shared empty map, so the rules below treat them like a
        // caster who lists no capacities.
        static const std::map<std::string, double> kNone;
        const auto entry = skillShieldHPByCaster.find(m.instanceID);
        const std::map<std::string, double>& capacities = entry == skillShieldHPByCaster.end() ? kNone : entry->second;

        // Starting shields belong in openingShieldsByCopy; any shield among a member's initial
        // statuses is refused.
        require(std::none_of(m.initialStatuses.begin(), m.initialStatuses.end(),
                             [](const Status& s) { return s.kind == StatusKind::shield; }),
                capacitiesSentence);
        for (const Action& a : m.actions) {
            if (!isShieldAction(a)) continue;
            // A shield effect without shieldScaling has no formula for its HP, so its action needs
            // a capacity keyed by the action id; a fully scaled action may still list one.
            const bool unreviewed = std::any_of(a.effects.begin(), a.effects.end(),
                                                [](const Effect& e) { return carriesShield(e) && !e.shieldScaling; });
            require(!unreviewed || capacities.count(a.id) != 0, capacitiesSentence);
        }
        // Each listed capacity must name one of this caster's own shield actions; an unknown skill
        // id, or a skill that places no shield, fails.
        for (const auto& [skillID, hp] : capacities) {
            const Action* a = m.action(skillID);
            require(a && isShieldAction(*a), capacitiesSentence);
        }
        for (const auto& [skillID, hp] : capacities) require(inClosedRange(hp, 1, shieldHPCap), capacitiesSentence);
        for (const Action& a : m.actions) {
            if (!isShieldAction(a)) continue;
            // Every shield carried by any effect of a shield action must have source "skill"; any
            // other source fails with the capacities sentence.
            for (const Effect& e : a.effects)
                require(!carriesShield(e) || e.status->source == "skill", capacitiesSentence);
        }
    }

    // Exactly one row per boss turn: row 0 is boss turn 1.
    require(incomingDamage.size() == static_cast<std::size_t>(input.bossTurns),
            "Supply a damage row for every requested boss turn.");
    for (std::size_t row = 0; row < incomingDamage.size(); ++row) {
        const auto bossTurn = static_cast<std::int64_t>(row + 1);
        std::set<std::string> targets;
        // Turns not divisible by 3 expect every member; turns 3, 6 and so on expect only the stun
        // target. With no stun target the set stays empty, so that turn's row always fails.
        if (bossTurn % 3 != 0)
            targets = ids;
        else if (input.stunTargetID)
            targets = {*input.stunTargetID};
        const auto& damage = incomingDamage[row];
        // Equal size plus every key being a target means the row names exactly the targets, zeros
        // included. On turn 3 with stun target b, {b: 0} passes and {a: 0, b: 0} fails.
        const bool valid = !targets.empty() && damage.size() == targets.size() &&
                           std::all_of(damage.begin(), damage.end(), [&](const auto& entry) {
                               return targets.count(entry.first) != 0 && inClosedRange(entry.second, 0, 1e12);
                           });
        require(valid, "Boss turn " + std::to_string(bossTurn) +
                           " requires explicit net damage for each target, including zero when applicable.");
    }
}

}  // namespace raid::ClanBossRotation
