// The record of a finished fight: the input echoed, the event log with a snapshot of every
// member after each event, one window per boss turn, the fixed assumptions and the warnings;
// and the comparison of its turn order with turns observed in a real battle.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "clanboss/rotation_input.hpp"
#include "clanboss/shield_scenario.hpp"
#include "clanboss/skill_cooldowns.hpp"

namespace json {
class Writer;
}

namespace raid::ClanBossRotation {

inline constexpr std::string_view kTimingModelVersion = "unm-rotation-14";
inline constexpr std::string_view kShieldReplayModelVersion = "unm-shield-replay-12";

// One member in the snapshot an event carries.
struct ActorState {
    std::string instanceID;
    std::int64_t turnCount = 0;
    double turnMeterPercent = 0;
    double effectiveSpeed = 0;
    std::optional<double> effectiveAccuracy;   // absent when the member has no accuracy
    SkillCooldowns cooldowns;
    std::vector<Status> statuses;
    std::optional<double> hp;
    std::optional<std::map<std::string, double>> shieldHPBySource;   // only in a shield replay

    friend bool operator==(const ActorState&, const ActorState&) = default;
};

// Event kinds: a turn that used a skill (boss or member), a turn lost to a stun, a joined
// attack (no turn of its own) and a recorded proc.
inline constexpr std::string_view kTurnEvent = "turn";
inline constexpr std::string_view kSkippedEvent = "skipped";
inline constexpr std::string_view kAllyAttackEvent = "ally_attack";
inline constexpr std::string_view kProcEvent = "proc";

struct Event {
    std::int64_t index = 0;   // from 1
    std::int64_t turn = 0;
    std::int64_t tick = 0;
    std::int64_t bossTurn = 0;
    std::string actorID;
    std::string actorName;
    std::string kind;
    std::string skillID;
    std::string skillName;
    double meterBeforeReset = 0;
    std::vector<std::string> notes;
    std::vector<ActorState> states;
    std::optional<std::vector<Status>> bossStatuses;
    std::optional<std::string> selectedAllyID;

    friend bool operator==(const Event&, const Event&) = default;
};

struct BossWindow {
    std::int64_t bossTurn = 0;
    std::int64_t tick = 0;
    std::string attack;
    std::map<std::string, std::int64_t> shieldTurnsByCopy;   // most turns left on a shield, 0 for none
    std::vector<std::string> unshieldedCopyIDs;               // member order

    friend bool operator==(const BossWindow&, const BossWindow&) = default;
};

struct Report {
    std::string modelVersion;
    Input input;
    std::vector<Event> events;
    std::vector<BossWindow> bossWindows;
    std::int64_t completedBossTurns = 0;
    bool horizonReached = false;
    std::map<std::string, std::int64_t> turnCounts;
    std::vector<std::string> assumptions;
    std::vector<std::string> warnings;   // unique, ascending by code point
    std::string validationStatus;
    std::optional<ShieldReplay> shieldReplay;

    // Pretty-printed JSON with sorted keys.
    std::string encoded() const;
    // The same text handed to `sink` in pieces, so that the events of a long fight are never
    // held as one text beside their records.
    void write(const std::function<void(std::string_view)>& sink) const;

    friend bool operator==(const Report&, const Report&) = default;
};

struct ObservedTurn {
    std::string actorID;
    std::string skillID;
    std::optional<std::int64_t> tick;

    friend bool operator==(const ObservedTurn&, const ObservedTurn&) = default;
};

struct Comparison {
    std::string status;   // "unavailable", "observed_prefix_matches" or "mismatch"
    std::int64_t matchingTurns = 0;
    std::optional<std::int64_t> firstDivergentTurn;   // from 1
    std::optional<ObservedTurn> expected;
    std::optional<ObservedTurn> observed;

    friend bool operator==(const Comparison&, const Comparison&) = default;
};

// Writes the report into `out` (its pretty JSON with sorted keys when `out` is a text writer
// with those options whose open objects began in key order); between events the text so far
// goes to `sink`, when one is given. A tree writer gets the report's document.
void writeReport(json::Writer& out, const Report& report,
                 const std::function<void(std::string_view)>& sink = nullptr);

// How far the observed turns agree with the report's turns and lost turns, in order.
Comparison compare(const Report& report, const std::vector<ObservedTurn>& observed);

// The note on Lady Mikage's joined attack, when three or more Shadowkin allies make it random.
std::optional<std::string> mikageJoinedAttackNote(const Input& input);

// The assumptions every report lists: the five common texts, then those of the mode.
std::vector<std::string> reportAssumptions(bool shieldReplay);

}  // namespace raid::ClanBossRotation
