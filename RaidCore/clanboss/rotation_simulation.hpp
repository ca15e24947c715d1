// One Clan Boss fight on the discrete turn-meter model: every tick each combatant's meter
// grows by 7% of its effective SPD and the fullest meter at 100% or more takes a turn. In the
// timing mode (no forecast) the fight plays the requested boss turns, applies the recorded
// procs and writes events; in the forecast mode it plays a seeded fight until nobody lives.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "clanboss/outcome_state.hpp"
#include "clanboss/rotation_report.hpp"
#include "clanboss/shield_scenario.hpp"
#include "clanboss/turn_meter.hpp"

namespace raid::ClanBossRotation {

// The work of one run. Joined attacks and recorded procs are no turns, so the turn and tick
// bounds alone do not bound a run: a skill may queue many joined attacks, and each event
// copies every member's state. Within 1500 turns a fight in which every skill joins each of
// five members at most once, with every recorded proc, writes at most 10000 events; a run
// that would do more, or whose events would pass the report size below, stops with a warning.
inline constexpr std::int64_t kMaxRunActions = 10000;
// About the pretty JSON of the events. The reviewed team's events take about 6 KB each, so
// even 10000 of them stay within it; members carrying far more statuses, or texts at their
// bounds, stop here before the report outgrows memory.
inline constexpr std::size_t kMaxRunEventBytes = 64u * 1024 * 1024;
inline constexpr std::string_view kWorkLimitWarning =
    "Simulation stopped at its bounded work limit (10000 events or 64 MiB of events) before the requested horizon.";

struct TimedStatus {
    Status value;
    // The bearer's own turn number when it placed the status on itself in that turn: the
    // status then loses no turn at the end of that same turn.
    std::optional<std::int64_t> placedOnOwnerTurn;
    std::optional<double> shieldHP;   // remaining absorption while a shield scenario is replayed

    double strength() const { return shieldHP ? *shieldHP : value.amount; }
};

// One member's mutable state.
struct State {
    const Member* member = nullptr;   // the input's record; never changed
    TurnMeter meter;                  // may pass 100% until the member's turn starts
    std::int64_t turns = 0;           // own turns, skipped and extra turns included
    std::int64_t actionsTaken = 0;    // skills actually used
    SkillCooldowns cooldowns;                        // missing: ready
    std::vector<TimedStatus> statuses;               // placement order
    std::optional<double> hp;                        // none when HP is not tracked
    Q32 speed;                                       // the member's SPD as its 32.32 value

    bool isLiving() const { return !hp || *hp != 0; }
    bool has(StatusKind kind) const;
};

enum class Placement { placed, noSlot, notAdded };

// The per-turn accumulators that a member turn hands to each effect of its skill.
struct TurnAccumulators {
    std::vector<int> allyAttackQueue;
    std::map<int, std::int64_t> extendedTurnsByMember;
    std::vector<std::string> notes;
};

class Simulation {
public:
    // `input` must have passed its check and outlive the simulation; so must `forecast`.
    Simulation(const Input& input, std::optional<ShieldScenario> shieldScenario,
               std::map<std::string, double> startingHPByCopy, OutcomeState* forecast);
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    void run();
    // Runs the fight and returns its report; once per simulation.
    Report makeReport();

    // --- the state, read by the turn rules, the report and the research tools -----------
    const Input& input;
    std::optional<ShieldScenario> shieldScenario;
    std::map<std::string, double> startingHPByCopy;
    OutcomeState* forecast = nullptr;
    std::vector<State> states;
    TurnMeter bossMeter;
    std::int64_t tick = 0;
    std::int64_t turn = 0;       // turns by anyone; joined attacks are no turns
    std::int64_t bossTurn = 0;
    std::deque<int> extraTurns;  // member positions owed an extra turn, first in first out
    bool openingShieldsPlaced = false;
    std::vector<Status> bossStatuses;
    std::map<int, std::string> selectedTargets;   // member position → the ally its selector points at
    std::set<std::size_t> usedTargetChoices;      // positions in the input's target choices
    std::map<BossDebuffOutcome::Key, const BossDebuffOutcome*> bossDebuffOutcomes;
    std::set<BossDebuffOutcome::Key> usedBossDebuffOutcomes;
    std::map<BuffSlotObservation::Key, const BuffSlotObservation*> buffSlotObservations;
    std::map<BuffSlotObservation::Key, std::int64_t> recordedSlotCounts;
    std::int64_t appliedMercilessOutcomes = 0;
    std::int64_t appliedAnchoredCooldowns = 0;
    std::vector<Event> events;
    std::int64_t actions = 0;     // turns, joined attacks and recorded procs played
    std::size_t eventBytes = 0;   // about the report's JSON of `events`
    bool workLimitReached = false;
    std::vector<BossWindow> windows;
    std::vector<ShieldReplay::BossAttack> resolvedAttacks;
    std::optional<std::int64_t> firstDeathBossTurn;
    // Off: only boss turns carry the members' snapshot. For callers that read nothing else of
    // the events, such as the preset screening; the run itself is unchanged.
    bool snapshotMemberEvents = true;

    // The position that stands for the boss wherever a combatant is chosen by position.
    int bossIndex() const { return static_cast<int>(states.size()); }
    std::vector<int> livingIndices() const;
    int indexOf(std::string_view instanceID) const;   // -1 when no member has that id

    double effectiveSpeed(const State& state) const;
    std::optional<double> effectiveAccuracy(const State& state) const;
    std::map<std::string, double> shieldHPBySource(const State& state) const;
    double effectiveAttack(int member) const;
    double effectiveCriticalDamage(int member) const;
    std::vector<ActorState> actorStates() const;

    // --- turns -------------------------------------------------------------------------
    void playBossTurn();
    void playMemberTurn(int member);
    void endOwnerTurn(int member, std::vector<std::string>& notes);
    void refreshCounterattack(int member);
    void cycleOfMagicProc(int member);

    // --- skill choice ------------------------------------------------------------------
    const Action& chooseSkill(int member);
    std::optional<std::string> defaultAutoHoldReason(const Action& action, int member) const;
    bool isActionAvailable(const Action& action, const std::vector<std::string>& disabled,
                           const std::map<std::string, std::int64_t>& delays, int member) const;
    static void sortByDefaultAutoRank(std::vector<std::string>& skillIDs,
                                      const std::map<std::string, const Action*>& actionsByID);

    // --- effects -----------------------------------------------------------------------
    Placement placeStatus(const Status& status, int target, int caster, bool outsideOwnTurn,
                          std::optional<double> shieldHP, std::optional<std::int64_t> recordedSlots);
    // `owner` is the member whose turn it is when `actor` joins its attack; none in the
    // actor's own turn.
    void applyEffect(const Effect& effect, const std::string& skillID, int actor, std::optional<int> owner,
                     bool weakHitsOnly, TurnAccumulators& accumulators);
    std::vector<int> targets(const Effect& effect, int caster);
    std::optional<double> skillShieldHP(const Effect& effect, const std::string& skillID, int caster, int target);

    // --- hits ----------------------------------------------------------------------------
    void applyBossHits(const std::map<std::string, double>& damageRow, std::vector<std::string>& notes);
    void recordDamage(const std::string& copyID, std::int64_t gameSkillID, double amount);

    // --- forecast --------------------------------------------------------------------------
    // The member's build in a forecast fight; none without a forecast or past the builds.
    const ClanBossOutcome::Build* forecastBuild(int member) const;
    bool forecastPickPrecedes(int a, int b) const;
    std::optional<int> forecastTarget() const;
    // Rolls and credits the damage of one skill on the boss; true when no hit landed normally
    // (every hit a weak hit), which keeps the cast's boss debuffs off. False without a forecast.
    bool forecastSkillDamage(int member, const std::string& skillID, bool counterattack);
    // The whole boss attack of a forecast fight, after the boss meter is reset and the boss
    // turn counted: hits, credits, stun, counterattacks, Decrease ACC, the boss status tick.
    void forecastBossAttack(std::string_view attack);
    // The factor of the boss's defense on a member's hits: Decrease DEF, Destroy DEF and the
    // build's ignore-DEF, a floor of 15 % kept.
    double forecastBossDefenseFactor(const ClanBossOutcome::Build& build) const;

private:
    void placeBossStatus(const Effect& effect, const std::string& skillID, int actor, bool ownTurn,
                         bool weakHitsOnly, std::vector<std::string>& notes);
    void applyProcs(std::size_t firstEventOfTurn);
    void appendEvent(std::string_view kind, int actor, std::string skillID, std::string skillName,
                     double meterBeforeReset, std::vector<std::string> notes,
                     std::optional<std::string> selectedAllyID);

    std::unordered_map<std::string, int> indexByID_;
    // The first recorded target choice of each (actor, own turn, skill).
    std::map<std::tuple<std::string, std::int64_t, std::string>, std::size_t> targetChoiceByCast_;
};

// The simulation's entry points: the input check (and the scenario check), then one run.
Report simulate(const Input& input);
Report simulate(const Input& input, const ShieldScenario& shieldScenario,
                const std::map<std::string, double>& startingHPByCopy);

}  // namespace raid::ClanBossRotation
