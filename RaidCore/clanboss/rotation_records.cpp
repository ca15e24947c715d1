/*
 * Implements the behaviour of the turn-model records: bounds checks for a timed status, queries
 * over a skill's effects, an order-aware hash of a preset, and lookups by skill ID. The small
 * predicates at the end inspect skill lists, effect lists and delay maps. The lookups scan
 * linearly and return the first match.
 */
#include "clanboss/rotation_records.hpp"

#include <algorithm>
#include <cmath>

#include "account/account_snapshot_error.hpp"
#include "common/hasher.hpp"

namespace raid::ClanBossRotation {

// Vacuously true for an empty list.
bool areBossDebuffKinds(const std::vector<StatusKind>& kinds) {
    return std::all_of(kinds.begin(), kinds.end(), [](StatusKind k) { return isBossDebuffKind(k); });
}

// Requires `remaining` between 1 and 1000, `amount` finite between 0 and 100, and a source of 1 to
// 256 characters. Any failure throws the same message.
void Status::validate() const {
    const bool valid = remaining >= 1 && remaining <= 1000 && std::isfinite(amount) && amount >= 0 && amount <= 100 &&
                       !source.empty() && source.size() <= 256;
    if (!valid) throw AccountSnapshotError("Invalid timed status.");
}

bool Action::hasOperation(Operation operation) const {
    return std::any_of(effects.begin(), effects.end(), [&](const Effect& e) { return e.operation == operation; });
}

bool Action::targets(Target target) const {
    return std::any_of(effects.begin(), effects.end(), [&](const Effect& e) { return e.target == target; });
}

// The length prefix on each list keeps priorities and disabled apart. For example, priorities
// ["a2"] with disabled [] hashes differently from priorities [] with disabled ["a2"]. The delay
// count is hashed next to the combined entry hash.
std::size_t hashValue(const Preset& preset) {
    Hasher h;
    h.addOptional(preset.opener, [](Hasher& hh, const std::string& s) { hh.addString(s); });
    const auto addList = [](Hasher& hh, const std::vector<std::string>& list) {
        hh.addInt(static_cast<std::int64_t>(list.size()));
        for (const std::string& s : list) hh.addString(s);
    };
    addList(h, preset.priorities);
    addList(h, preset.disabled);
    // Entry hashes combined by exclusive or: equal maps hash alike whatever their build order.
    std::size_t delays = 0;
    for (const auto& [id, delay] : preset.delays) delays ^= Hasher().addString(id).addInt(delay).value();
    h.addInt(static_cast<std::int64_t>(preset.delays.size())).addHash(delays);
    h.addOptional(preset.defaultAutoSkills, addList);
    return h.value();
}

const Action* Member::action(std::string_view id) const { return findAction(actions, id); }

std::vector<std::string> actionIDs(const std::vector<Action>& actions) {
    std::vector<std::string> ids;
    ids.reserve(actions.size());
    for (const Action& a : actions) ids.push_back(a.id);
    return ids;
}

// Returns a pointer into `actions`, valid only while that vector is unchanged, or null when no ID
// matches.
const Action* findAction(const std::vector<Action>& actions, std::string_view id) {
    for (const Action& a : actions)
        if (a.id == id) return &a;
    return nullptr;
}

// An unset `requiresFallenAlly` counts as not required.
bool hasUsableA1(const std::vector<Action>& actions) {
    return std::any_of(actions.begin(), actions.end(), [](const Action& a) {
        return a.id == "a1" && a.cooldown == 0 && a.requiresFallenAlly != true;
    });
}

// False both for a missing skill and for one with cooldown 0.
bool hasCooldownSkill(const std::vector<Action>& actions, std::string_view id) {
    const Action* a = findAction(actions, id);
    return a && a->cooldown > 0;
}

bool hasSelectedAllyEffect(const std::vector<Action>& actions, std::string_view id) {
    const Action* a = findAction(actions, id);
    return a && a->targets(Target::selectedAlly);
}

// Boss statuses placed with `placeBossStatus` never count, and neither does a `placeStatus` effect
// with no status.
bool placesBuff(const std::vector<Effect>& effects) {
    return std::any_of(effects.begin(), effects.end(), [](const Effect& e) {
        return e.operation == Operation::placeStatus && e.status && !isBossDebuffKind(e.status->kind);
    });
}

std::size_t matchingBossDebuffEffectCount(const std::vector<Effect>& effects, StatusKind kind) {
    return static_cast<std::size_t>(std::count_if(effects.begin(), effects.end(), [&](const Effect& e) {
        return e.operation == Operation::placeBossStatus && e.status && e.status->kind == kind;
    }));
}

// An empty map passes; both bounds are inclusive.
bool hasValidDelays(const std::map<std::string, std::int64_t>& delays) {
    return std::all_of(delays.begin(), delays.end(), [](const auto& d) { return d.second >= 0 && d.second <= 100; });
}

}  // namespace raid::ClanBossRotation
