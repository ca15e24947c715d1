// One simulation input: one to five members in team-slot order, the boss encounter and the
// outcomes recorded in real battles (landed boss debuffs, procs, selected allies, buff slots).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/champion_enums.hpp"
#include "clanboss/rotation_records.hpp"

namespace raid::ClanBossRotation {

inline constexpr std::string_view kBossID = "boss";

// One cast: a member's skill on its own turn n, or the boss's attack of boss turn n.
struct ScheduledAction {
    std::string actorID;   // member id or "boss"
    std::int64_t ownerTurn = 0;
    std::string skillID;   // boss: "aoe1", "aoe2" or "stun"

    friend bool operator==(const ScheduledAction&, const ScheduledAction&) = default;
    friend auto operator<=>(const ScheduledAction&, const ScheduledAction&) = default;
};
std::size_t hashValue(const ScheduledAction& action);

// A recorded outcome applied after a turn: anchored to a global turn number or to one cast.
struct Proc {
    std::optional<std::int64_t> afterTurn;
    std::optional<ScheduledAction> afterAction;
    std::string targetID;
    Operation operation = Operation::fillTurnMeter;   // fillTurnMeter, reduceCooldowns or extraTurn
    double amount = 0;
    std::optional<std::string> skillID;   // the cooldown reduced; none reduces all
    std::string evidence;
    std::optional<std::string> mercilessDamageSkillID;

    // Anchored to the global turn `afterTurn`.
    static Proc afterTurnNumber(std::int64_t afterTurn, std::string targetID, Operation operation, double amount,
                                std::optional<std::string> skillID, std::string evidence,
                                std::optional<std::string> mercilessDamageSkillID = std::nullopt);
    // A cooldown outcome anchored to one cast.
    static Proc cooldownAfter(ScheduledAction afterAction, std::string targetID, double amount, std::string skillID,
                              std::string evidence);

    friend bool operator==(const Proc&, const Proc&) = default;
};

struct TargetChoice {
    std::string actorID;
    std::int64_t ownerTurn = 0;
    std::string skillID;
    std::string targetID;
    std::string evidence;

    friend bool operator==(const TargetChoice&, const TargetChoice&) = default;
};

struct BossDebuffOutcome {
    struct Key {
        std::string actorID;
        std::int64_t ownerTurn = 0;
        std::string skillID;
        StatusKind kind = StatusKind::stun;

        friend bool operator==(const Key&, const Key&) = default;
        friend auto operator<=>(const Key&, const Key&) = default;
    };

    std::string actorID;
    std::int64_t ownerTurn = 0;
    std::string skillID;
    StatusKind kind = StatusKind::stun;
    bool landed = false;
    std::string evidence;

    Key key() const { return {actorID, ownerTurn, skillID, kind}; }
    static std::vector<Key> keys(const std::vector<BossDebuffOutcome>& outcomes);

    friend bool operator==(const BossDebuffOutcome&, const BossDebuffOutcome&) = default;
};
std::size_t hashValue(const BossDebuffOutcome::Key& key);

struct BuffSlotObservation {
    struct Key {
        ScheduledAction action;
        std::string targetID;

        friend bool operator==(const Key&, const Key&) = default;
        friend auto operator<=>(const Key&, const Key&) = default;
    };

    ScheduledAction action;
    std::string targetID;
    std::int64_t occupiedSlots = 0;   // buff slots occupied before the cast's buffs
    std::string evidence;

    Key key() const { return {action, targetID}; }
    static std::vector<Key> keys(const std::vector<BuffSlotObservation>& observations);

    friend bool operator==(const BuffSlotObservation&, const BuffSlotObservation&) = default;
};
std::size_t hashValue(const BuffSlotObservation::Key& key);

// Hash functors for the keys above, for unordered containers.
struct RecordHash {
    template <class T>
    std::size_t operator()(const T& value) const { return hashValue(value); }
};

// The horizon a rotation is run to: 1 to 200 boss turns.
inline constexpr std::int64_t kMinBossTurns = 1;
inline constexpr std::int64_t kMaxBossTurns = 200;

struct Input {
    std::vector<Member> members;   // team-slot order breaks exact turn-meter ties
    std::int64_t bossTurns = 0;   // kMinBossTurns ... kMaxBossTurns
    double bossSpeed = 0;
    Affinity affinity = Affinity::magic;
    std::optional<std::string> stunTargetID;
    std::vector<std::string> spiritSlowTargetIDs;
    std::optional<std::map<std::int64_t, std::vector<std::string>>> magicAccuracyDropTargetsByBossTurn;
    std::optional<std::vector<BossDebuffOutcome>> bossDebuffOutcomes;
    std::optional<std::vector<BuffSlotObservation>> buffSlotObservations;
    std::vector<Proc> procs;
    // An empty list is kept as absent, so an input built without choices writes no key.
    std::optional<std::vector<TargetChoice>> targetChoices;
    bool holdOpeningExtensionsForShields = false;
    std::vector<std::string> warnings;

    // Stores an empty list of target choices as absent.
    void setTargetChoices(std::vector<TargetChoice> choices);

    // The rotation input check: fails with AccountSnapshotError carrying the sentence of the
    // first broken rule. Every run of the simulation passes it first.
    void validate() const;

    friend bool operator==(const Input&, const Input&) = default;
};

// --- small rules of the input check ------------------------------------------------

std::vector<std::string> memberIDs(const std::vector<Member>& members);
const Member* findMember(const std::vector<Member>& members, std::string_view id);
// Every id is non-empty and at most 256 bytes of UTF-8.
bool hasValidCopyIDs(const std::vector<std::string>& ids);
// The proc's `skillID` names an action of `actions` with a cooldown.
bool namesCooldownSkill(const Proc& proc, const std::vector<Action>& actions);

// The boss attack of boss turn n (from 1): "aoe1", "aoe2", "stun", repeating.
std::string_view bossAttack(std::int64_t bossTurn);

}  // namespace raid::ClanBossRotation
