/*
 * Provides the hashes that unordered containers use for scheduled actions and record keys. It also
 * has factories for the two ways a recorded proc is anchored, and small helpers for the input
 * check: member IDs and lookup, copy-ID limits and cooldown-skill naming. The repeating boss
 * attack cycle lives here too.
 */
#include "clanboss/rotation_input.hpp"

#include <algorithm>

#include "common/hasher.hpp"

namespace raid::ClanBossRotation {

// Hashes the same three fields that operator== compares, so equal actions hash equal.
std::size_t hashValue(const ScheduledAction& action) {
    return Hasher().addString(action.actorID).addInt(action.ownerTurn).addString(action.skillID).value();
}

// The status kind enters through its raw value string, after the action fields.
std::size_t hashValue(const BossDebuffOutcome::Key& key) {
    return Hasher()
        .addString(key.actorID)
        .addInt(key.ownerTurn)
        .addString(key.skillID)
        .addString(rawValue(key.kind))
        .value();
}

// Folds in the action's own hash, keeping this key consistent with hashValue(ScheduledAction).
std::size_t hashValue(const BuffSlotObservation::Key& key) {
    return Hasher().addHash(hashValue(key.action)).addString(key.targetID).value();
}

// Fills afterTurn and leaves afterAction empty.
Proc Proc::afterTurnNumber(std::int64_t afterTurn, std::string targetID, Operation operation, double amount,
                           std::optional<std::string> skillID, std::string evidence,
                           std::optional<std::string> mercilessDamageSkillID) {
    Proc p;
    p.afterTurn = afterTurn;
    p.targetID = std::move(targetID);
    p.operation = operation;
    p.amount = amount;
    p.skillID = std::move(skillID);
    p.evidence = std::move(evidence);
    p.mercilessDamageSkillID = std::move(mercilessDamageSkillID);
    return p;
}

// The operation is always reduceCooldowns; afterTurn and mercilessDamageSkillID stay empty.
Proc Proc::cooldownAfter(ScheduledAction afterAction, std::string targetID, double amount, std::string skillID,
                         std::string evidence) {
    Proc p;
    p.afterAction = std::move(afterAction);
    p.targetID = std::move(targetID);
    p.operation = Operation::reduceCooldowns;
    p.amount = amount;
    p.skillID = std::move(skillID);
    p.evidence = std::move(evidence);
    return p;
}

// One key per outcome, in the same order; duplicates are kept.
std::vector<BossDebuffOutcome::Key> BossDebuffOutcome::keys(const std::vector<BossDebuffOutcome>& outcomes) {
    std::vector<Key> keys;
    keys.reserve(outcomes.size());
    for (const BossDebuffOutcome& o : outcomes) keys.push_back(o.key());
    return keys;
}

std::vector<BuffSlotObservation::Key> BuffSlotObservation::keys(const std::vector<BuffSlotObservation>& observations) {
    std::vector<Key> keys;
    keys.reserve(observations.size());
    for (const BuffSlotObservation& o : observations) keys.push_back(o.key());
    return keys;
}

void Input::setTargetChoices(std::vector<TargetChoice> choices) {
    if (choices.empty())
        targetChoices.reset();
    else
        targetChoices = std::move(choices);
}

std::vector<std::string> memberIDs(const std::vector<Member>& members) {
    std::vector<std::string> ids;
    ids.reserve(members.size());
    for (const Member& m : members) ids.push_back(m.instanceID);
    return ids;
}

// Returns the first match as a pointer into the vector, or nullptr.
const Member* findMember(const std::vector<Member>& members, std::string_view id) {
    for (const Member& m : members)
        if (m.instanceID == id) return &m;
    return nullptr;
}

// The 256 limit counts bytes; an empty list passes.
bool hasValidCopyIDs(const std::vector<std::string>& ids) {
    return std::all_of(ids.begin(), ids.end(), [](const std::string& id) { return !id.empty() && id.size() <= 256; });
}

// A proc without a skillID never qualifies.
bool namesCooldownSkill(const Proc& proc, const std::vector<Action>& actions) {
    return proc.skillID && hasCooldownSkill(actions, *proc.skillID);
}

std::string_view bossAttack(std::int64_t bossTurn) {
    static constexpr std::string_view kCycle[] = {"aoe1", "aoe2", "stun"};
    // Turn 1 gives aoe1, 2 aoe2, 3 stun and 4 aoe1 again. Adding 3 keeps C++'s negative remainder
    // in range: turn 0 gives (-1 % 3 + 3) % 3 = 2, which is stun.
    return kCycle[static_cast<std::size_t>(((bossTurn - 1) % 3 + 3) % 3)];
}

}  // namespace raid::ClanBossRotation
