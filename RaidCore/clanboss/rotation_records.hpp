// The vocabulary of the Clan Boss turn model: statuses, skill effects with their targets and
// operations, skills with their Default Auto settings, the player's preset and one fighting
// member. Nothing here is random: every chance-based outcome is supplied or left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/champion_enums.hpp"
#include "common/raw_values.hpp"

namespace raid::ClanBossRotation {

// Declaration order is the stored order; raw values are the case names in lower camel case.
enum class StatusKind {
    shield, magmaShield, increaseDefense, increaseAttack, increaseCriticalDamage, increaseSpeed,
    decreaseSpeed, decreaseAccuracy, stun, blockDebuffs, blockDamage, unkillable, intercept,
    counterattack, hpBurn, weaken, decreaseAttack, decreaseDefense,
};
inline constexpr RawValues<StatusKind, 18> kStatusKindRaw{{{
    {StatusKind::shield, "shield"},
    {StatusKind::magmaShield, "magmaShield"},
    {StatusKind::increaseDefense, "increaseDefense"},
    {StatusKind::increaseAttack, "increaseAttack"},
    {StatusKind::increaseCriticalDamage, "increaseCriticalDamage"},
    {StatusKind::increaseSpeed, "increaseSpeed"},
    {StatusKind::decreaseSpeed, "decreaseSpeed"},
    {StatusKind::decreaseAccuracy, "decreaseAccuracy"},
    {StatusKind::stun, "stun"},
    {StatusKind::blockDebuffs, "blockDebuffs"},
    {StatusKind::blockDamage, "blockDamage"},
    {StatusKind::unkillable, "unkillable"},
    {StatusKind::intercept, "intercept"},
    {StatusKind::counterattack, "counterattack"},
    {StatusKind::hpBurn, "hpBurn"},
    {StatusKind::weaken, "weaken"},
    {StatusKind::decreaseAttack, "decreaseAttack"},
    {StatusKind::decreaseDefense, "decreaseDefense"},
}}};

enum class Target {
    selfOnly, allAllies, otherAllies, selectedAlly, highestCriticalDamageAlly, mostInjuredAlly, soleShadowkinAlly,
};
inline constexpr RawValues<Target, 7> kTargetRaw{{{
    {Target::selfOnly, "selfOnly"},
    {Target::allAllies, "allAllies"},
    {Target::otherAllies, "otherAllies"},
    {Target::selectedAlly, "selectedAlly"},
    {Target::highestCriticalDamageAlly, "highestCriticalDamageAlly"},
    {Target::mostInjuredAlly, "mostInjuredAlly"},
    {Target::soleShadowkinAlly, "soleShadowkinAlly"},
}}};

enum class Operation {
    placeStatus, extendBuffs, reduceDebuffs, cleanseDebuffs, growShields, fillTurnMeter, allyAttack,
    reduceCooldowns, extraTurn, placeBossStatus, extendBossDebuffs, removeBossBuffs,
};
inline constexpr RawValues<Operation, 12> kOperationRaw{{{
    {Operation::placeStatus, "placeStatus"},
    {Operation::extendBuffs, "extendBuffs"},
    {Operation::reduceDebuffs, "reduceDebuffs"},
    {Operation::cleanseDebuffs, "cleanseDebuffs"},
    {Operation::growShields, "growShields"},
    {Operation::fillTurnMeter, "fillTurnMeter"},
    {Operation::allyAttack, "allyAttack"},
    {Operation::reduceCooldowns, "reduceCooldowns"},
    {Operation::extraTurn, "extraTurn"},
    {Operation::placeBossStatus, "placeBossStatus"},
    {Operation::extendBossDebuffs, "extendBossDebuffs"},
    {Operation::removeBossBuffs, "removeBossBuffs"},
}}};

enum class ShieldStat { defense, maxHP };
inline constexpr RawValues<ShieldStat, 2> kShieldStatRaw{{{
    {ShieldStat::defense, "defense"},
    {ShieldStat::maxHP, "maxHP"},
}}};

constexpr std::string_view rawValue(StatusKind v) { return kStatusKindRaw.raw(v); }
constexpr std::string_view rawValue(Target v) { return kTargetRaw.raw(v); }
constexpr std::string_view rawValue(Operation v) { return kOperationRaw.raw(v); }
constexpr std::string_view rawValue(ShieldStat v) { return kShieldStatRaw.raw(v); }

// The seven debuff kinds; every other kind is a buff, on members and boss alike.
constexpr bool isBossDebuffKind(StatusKind kind) {
    switch (kind) {
        case StatusKind::stun:
        case StatusKind::decreaseSpeed:
        case StatusKind::decreaseAccuracy:
        case StatusKind::hpBurn:
        case StatusKind::weaken:
        case StatusKind::decreaseAttack:
        case StatusKind::decreaseDefense: return true;
        default: return false;
    }
}
bool areBossDebuffKinds(const std::vector<StatusKind>& kinds);   // true for an empty list

struct Status {
    StatusKind kind = StatusKind::shield;
    std::int64_t remaining = 0;   // turns left
    double amount = 0;            // percent for stat buffs and debuffs; 0 where the kind has no strength
    std::string source;           // "skill", "passive", "magma", "artifact", ...

    // Fails with "Invalid timed status.".
    void validate() const;

    friend bool operator==(const Status&, const Status&) = default;   // 0 equals -0
};

struct ShieldScaling {
    ShieldStat stat = ShieldStat::maxHP;
    double multiplier = 0;

    friend bool operator==(const ShieldScaling&, const ShieldScaling&) = default;
};

// One modelled effect of a skill; a skill's effects apply in list order.
struct Effect {
    Operation operation = Operation::placeStatus;
    Target target = Target::selfOnly;
    double amount = 0;   // percent for fills; turns for extensions, reductions and cooldowns
    std::optional<Status> status;
    std::optional<ShieldScaling> shieldScaling;
    std::optional<bool> includesCasterInAllyAttack;
    std::optional<double> growthPercentPerExtendedTurn;
    std::optional<bool> requiresRecordedBossDebuffOutcome;
    std::optional<std::string> cooldownSkillID;
    std::optional<double> forecastChance;

    friend bool operator==(const Effect&, const Effect&) = default;
};

struct AutoRefresh {
    std::vector<StatusKind> bossDebuffs;
    std::int64_t minimumRemainingTurns = 0;

    friend bool operator==(const AutoRefresh&, const AutoRefresh&) = default;
};

// One skill of a member, named "a1" to "aN"; "a1" is the default skill.
struct Action {
    std::string id;
    std::string name;
    std::int64_t cooldown = 0;
    std::vector<Effect> effects;
    std::optional<AutoRefresh> defaultAutoRefresh;
    std::optional<double> defaultAutoMinimumBossMeterPercent;
    std::optional<std::int64_t> defaultAutoRank;   // lower first; none last
    std::optional<bool> defaultAutoPrefersBuffedBoss;
    std::optional<bool> requiresFallenAlly;        // never cast by the timing model

    bool hasOperation(Operation operation) const;
    bool targets(Target target) const;   // some effect aims at it

    friend bool operator==(const Action&, const Action&) = default;
};

// The player's skill preset for one member.
struct Preset {
    std::optional<std::string> opener;
    std::vector<std::string> priorities;        // highest priority first
    std::vector<std::string> disabled;
    std::map<std::string, std::int64_t> delays;   // usable once the member's own turns exceed it
    std::optional<std::vector<std::string>> defaultAutoSkills;

    friend bool operator==(const Preset&, const Preset&) = default;
};

// Over the five fields in order; `delays` without regard to entry order.
std::size_t hashValue(const Preset& preset);

struct PresetHash {
    std::size_t operator()(const Preset& p) const { return hashValue(p); }
};

// One fighting champion copy.
struct Member {
    std::string instanceID;
    std::string name;
    double speed = 0;
    double attack = 0;
    double criticalDamage = 0;   // percent
    std::vector<Action> actions;
    Preset preset;
    std::vector<Status> initialStatuses;
    std::optional<std::string> selectedAllyID;
    bool cleanseHighestAttackAtStart = false;
    std::optional<double> turnMeterFillBonusPercent;
    std::optional<double> accuracy;
    std::optional<double> defense;
    std::optional<double> outgoingShieldBonus;   // fractions: 0.1 is 10 %
    std::optional<double> incomingShieldBonus;
    std::optional<double> shieldGemBonus;
    std::optional<bool> refreshCounterattack;
    std::optional<bool> hasMercilessCooldown;
    std::optional<double> openingMagmaShieldHP;
    std::optional<double> openingArtifactShieldHP;
    std::optional<bool> openingArtifactShieldAfterMagma;
    std::optional<Faction> faction;

    const Action* action(std::string_view id) const;   // none when no action has that id
    bool hasAction(std::string_view id) const { return action(id) != nullptr; }

    friend bool operator==(const Member&, const Member&) = default;
};

// --- small rules of the input check ------------------------------------------------

std::vector<std::string> actionIDs(const std::vector<Action>& actions);
const Action* findAction(const std::vector<Action>& actions, std::string_view id);
// An "a1" with cooldown 0 that needs no fallen ally.
bool hasUsableA1(const std::vector<Action>& actions);
bool hasCooldownSkill(const std::vector<Action>& actions, std::string_view id);
bool hasSelectedAllyEffect(const std::vector<Action>& actions, std::string_view id);
// A "placeStatus" effect whose status is a buff kind.
bool placesBuff(const std::vector<Effect>& effects);
// "placeBossStatus" effects whose status has this kind.
std::size_t matchingBossDebuffEffectCount(const std::vector<Effect>& effects, StatusKind kind);
bool hasValidDelays(const std::map<std::string, std::int64_t>& delays);   // every value 0 to 100

}  // namespace raid::ClanBossRotation
