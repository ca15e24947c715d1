// The rotation input check: every number in its modelled range, every reference between
// records resolved inside the input, "a1" plain and usable, every recorded outcome naming
// exactly one modelled event. Stops at the first broken rule with that rule's sentence.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <unordered_set>
#include <string_view>

#include "account/account_snapshot_error.hpp"
#include "clanboss/bounded_text.hpp"
#include "clanboss/rotation_input.hpp"
#include "common/value_checks.hpp"

namespace raid::ClanBossRotation {

namespace {

// Byte bound on the evidence text of selected-ally choices, boss debuff outcomes and buff slot
// observations, enforced through isBoundedText; the tests accept 4096 bytes and refuse 4097 or
// white space alone.
constexpr std::size_t kMaxEvidenceBytes = 4096;
// Names are copied into every event and note that mentions their member or skill; the bound
// is that of copy IDs and status sources.
constexpr std::size_t kMaxNameBytes = 256;

// Inclusive; NaN fails every range.
bool isWhole(double value) { return std::isfinite(value) && std::trunc(value) == value; }
// An absent value passes; a present one must lie in the closed range, so with bounds 0 and 1 a
// shield bonus of 1 passes and 1.5 fails.
bool optionalInRange(const std::optional<double>& value, double low, double high) {
    return !value || inClosedRange(*value, low, high);
}

// Copies each item into an ordered set and reports true at the first repeat, so the value type
// must support operator<; an empty range has no duplicates.
template <class Range>
bool hasDuplicates(const Range& items) {
    std::set<typename Range::value_type> seen;
    for (const auto& item : items)
        if (!seen.insert(item).second) return true;
    return false;
}

// A recorded outcome's identity as views into the input: the recorded lists hold up to 1500
// entries each, so they are checked for duplicates by hash without copying their texts.
using CastKey = std::tuple<std::string_view, std::int64_t, std::string_view, std::string_view>;

// Folds the four field hashes with multiply-by-31-and-add, so the order of fields matters; target
// choices leave the fourth view empty, so every choice has the same fourth hash.
struct CastKeyHash {
    std::size_t operator()(const CastKey& k) const {
        const std::hash<std::string_view> text;
        std::size_t h = text(std::get<0>(k));
        h = h * 31 + std::hash<std::int64_t>()(std::get<1>(k));
        h = h * 31 + text(std::get<2>(k));
        return h * 31 + text(std::get<3>(k));
    }
};

// Duplicate detector over cast keys that hold views into the input's lists, so it must not outlive
// the list it was filled from; each check method builds and drops its own set.
class CastKeys {
public:
    // Reserving the list's length up front means up to 1500 inserts run without rehashing.
    explicit CastKeys(std::size_t expected) { seen_.reserve(expected); }
    bool insert(const CastKey& key) { return seen_.insert(key).second; }   // false for a repeat

private:
    std::unordered_set<CastKey, CastKeyHash> seen_;
};

// Every refusal ends here, so the whole check stops at the first broken rule and the caller
// receives exactly one sentence.
[[noreturn]] void fail(const std::string& sentence) { throw AccountSnapshotError(sentence); }

// Takes a C string so most stages can share one sentence literal across many conditions.
void require(bool holds, const char* sentence) {
    if (!holds) fail(sentence);
}

// Holds a reference to the input plus a hashed set of member IDs built once; run executes the
// stages in a fixed order, and that order decides which sentence wins when several rules are
// broken.
class InputCheck {
public:
    // The set collapses repeated IDs, so duplicates are caught only by teamAndEncounter's vector
    // check, not here.
    explicit InputCheck(const Input& input) : input_(input) {
        for (const Member& m : input.members) memberIDs_.insert(m.instanceID);
    }

    // The team stage runs first so every later isTeamCopy and findMember lookup works on one to
    // five distinct IDs, none of them the boss's; members are checked before procs, which reach
    // into member actions.
    void run() {
        teamAndEncounter();
        accuracyRecipients();
        for (const Member& m : input_.members) member(m);
        procs();
        targetChoices();
        bossDebuffOutcomes();
        buffSlotObservations();
    }

private:
    // Builds a std::string from the view for each lookup because the set is keyed by std::string.
    bool isTeamCopy(std::string_view id) const { return memberIDs_.count(std::string(id)) != 0; }

    // All team, horizon and encounter rules share one sentence, so a failure here does not say
    // which rule was broken.
    void teamAndEncounter() const {
        const char* sentence = "Invalid rotation team, horizon or encounter settings.";
        // A vector rather than memberIDs_, because the set would already have hidden a repeated
        // ID.
        const std::vector<std::string> ids = memberIDs(input_.members);
        require(!ids.empty() && ids.size() <= 5, sentence);
        require(!hasDuplicates(ids), sentence);
        // Keeping the boss's ID off the team lets castExists tell boss casts from member casts by
        // actor ID alone.
        require(!containsText(ids, kBossID), sentence);
        require(hasValidCopyIDs(ids), sentence);
        // Inclusive horizon; the tests accept 200 boss turns and refuse 201.
        require(input_.bossTurns >= kMinBossTurns && input_.bossTurns <= kMaxBossTurns, sentence);
        // Closed range, so 1 and 2000 pass while 0.5, 2000.5 and NaN fail.
        require(inClosedRange(input_.bossSpeed, 1, 2000), sentence);
        require(!input_.stunTargetID || isTeamCopy(*input_.stunTargetID), sentence);
        require(!hasDuplicates(input_.spiritSlowTargetIDs), sentence);
        for (const std::string& id : input_.spiritSlowTargetIDs) require(isTeamCopy(id), sentence);
        // A Spirit slow list is accepted only on a Spirit boss; on any other affinity the list
        // must be empty.
        require(input_.affinity == Affinity::spirit || input_.spiritSlowTargetIDs.empty(), sentence);
        require(input_.procs.size() <= 1000, sentence);
    }

    // An absent map skips the stage; a present but empty map passes on any affinity, because the
    // affinity check sits inside the loop.
    void accuracyRecipients() const {
        if (!input_.magicAccuracyDropTargetsByBossTurn) return;
        const char* sentence = "Decrease ACC recipients must identify team copies on a Magic AoE 2 boss turn.";
        for (const auto& [bossTurn, recipients] : *input_.magicAccuracyDropTargetsByBossTurn) {
            require(input_.affinity == Affinity::magic, sentence);
            // Only boss turns 2, 5, 8 and so on, up to the horizon, qualify: with 5 boss turns,
            // turn 5 passes, turn 3 fails on the modulo and turn 8 fails on the horizon.
            require(bossTurn >= 1 && bossTurn <= input_.bossTurns && bossTurn % 3 == 2, sentence);
            require(!hasDuplicates(recipients), sentence);
            for (const std::string& id : recipients) require(isTeamCopy(id), sentence);
        }
    }

    // The name check uses its own fixed sentence because the member's later sentence embeds the
    // name, which must already be known to be bounded.
    void member(const Member& m) const {
        // Before the member's own sentence, which carries its name.
        require(isBoundedText(m.name, kMaxNameBytes) &&
                    std::all_of(m.actions.begin(), m.actions.end(),
                                [](const Action& a) { return isBoundedText(a.name, kMaxNameBytes); }),
                "Each rotation member and skill needs a bounded name.");
        // Built once per member; every later failure in this method throws this same text.
        const std::string sentence = "Invalid speed, skill or preset for " + m.name + ".";
        const auto check = [&](bool holds) {
            if (!holds) fail(sentence);
        };
        check(inClosedRange(m.speed, 1, 2000));
        // A check of >= 0 lets -0.0 through, which the tests accept as an attack value.
        check(std::isfinite(m.attack) && m.attack >= 0);
        check(std::isfinite(m.criticalDamage) && m.criticalDamage >= 0);
        check(optionalInRange(m.turnMeterFillBonusPercent, 0, 1000));
        // Accuracy may be 0, whereas defense below must be strictly positive.
        check(!m.accuracy || (std::isfinite(*m.accuracy) && *m.accuracy >= 0));
        check(!m.defense || (std::isfinite(*m.defense) && *m.defense > 0));
        check(optionalInRange(m.outgoingShieldBonus, 0, 1) && optionalInRange(m.incomingShieldBonus, 0, 1) &&
              optionalInRange(m.shieldGemBonus, 0, 1));
        // A shield capacity, when given, must be at least 1 HP.
        check(optionalInRange(m.openingMagmaShieldHP, 1, 1e12) && optionalInRange(m.openingArtifactShieldHP, 1, 1e12));
        // Magma Shield can only be supplied through openingMagmaShieldHP, never as a starting
        // status.
        check(std::none_of(m.initialStatuses.begin(), m.initialStatuses.end(),
                           [](const Status& s) { return s.kind == StatusKind::magmaShield; }));
        const std::vector<std::string> ids = actionIDs(m.actions);
        // One to ten distinct action IDs; adding a second a2 or an eleventh skill fails.
        check(!ids.empty() && ids.size() <= 10 && !hasDuplicates(ids));
        // The tests refuse an a1 that has a cooldown or needs a fallen ally.
        check(hasUsableA1(m.actions));

        const Preset& preset = m.preset;
        // a1 may never be disabled and, if delayed, only by 0 turns.
        check(!containsText(preset.disabled, "a1"));
        check(!hasDuplicates(preset.disabled));
        const auto a1Delay = preset.delays.find("a1");
        check(a1Delay == preset.delays.end() || a1Delay->second == 0);
        check(!hasDuplicates(preset.priorities));
        const auto isAction = [&](std::string_view id) { return containsText(ids, id); };
        // Every skill the preset names, whether in priorities, disabled or delays, must be one of
        // this member's own actions.
        check(std::all_of(preset.priorities.begin(), preset.priorities.end(), isAction) &&
              std::all_of(preset.disabled.begin(), preset.disabled.end(), isAction) &&
              std::all_of(preset.delays.begin(), preset.delays.end(), [&](const auto& d) { return isAction(d.first); }));
        check(!preset.defaultAutoSkills ||
              std::all_of(preset.defaultAutoSkills->begin(), preset.defaultAutoSkills->end(), isAction));
        // The tests accept a delay of 100 and refuse 101 or -1.
        check(hasValidDelays(preset.delays));
        // An opener must be usable on the first turn: an own action that is not disabled and has
        // no nonzero delay.
        if (preset.opener) {
            const auto delay = preset.delays.find(*preset.opener);
            check(isAction(*preset.opener) && !containsText(preset.disabled, *preset.opener) &&
                  (delay == preset.delays.end() || delay->second == 0));
        }
        // The selected ally may be the member itself, since it only needs to be on the team.
        check(!m.selectedAllyID || isTeamCopy(*m.selectedAllyID));
        check(m.initialStatuses.size() <= 20);

        // Skills and statuses are checked only after every member-level rule passes, so the
        // member's sentence wins over a skill's.
        for (const Action& a : m.actions) action(m, ids, a);
        // Status::validate raises its own sentence, which the tests give as "Invalid timed
        // status."
        for (const Status& s : m.initialStatuses) s.validate();
    }

    void action(const Member& m, const std::vector<std::string>& ids, const Action& a) const {
        // A skill failure uses a sentence without the member's name.
        require(!a.id.empty() && a.id.size() <= kMaxNameBytes && a.cooldown >= 0 && a.cooldown <= 20 &&
                    a.effects.size() <= 20,
                "Invalid rotation skill.");
        // A refresh condition needs a skill other than a1, one to ten distinct boss debuff kinds,
        // and a remaining-turn floor of 1 to 20.
        if (const auto& refresh = a.defaultAutoRefresh) {
            require(a.id != "a1" && !refresh->bossDebuffs.empty() && refresh->bossDebuffs.size() <= 10 &&
                        !hasDuplicates(refresh->bossDebuffs) && areBossDebuffKinds(refresh->bossDebuffs) &&
                        refresh->minimumRemainingTurns >= 1 && refresh->minimumRemainingTurns <= 20,
                    "Invalid Default Auto condition.");
        }
        // Every Default Auto setting, whether threshold, rank or refresh, is refused on a1.
        if (const auto& threshold = a.defaultAutoMinimumBossMeterPercent)
            require(a.id != "a1" && inClosedRange(*threshold, 0, 100), "Invalid Default Auto boss Turn Meter threshold.");
        if (const auto& rank = a.defaultAutoRank)
            require(*rank >= 1 && *rank <= 10 && a.id != "a1", "Invalid Default Auto skill rank.");
        for (const Effect& e : a.effects) effect(m, ids, e);
    }

    // Static because it needs the member only to see whether a defense stat exists for
    // defense-scaled shields.
    static void effect(const Member& m, const std::vector<std::string>& ids, const Effect& e) {
        const char* invalid = "Invalid rotation effect.";
        require(inClosedRange(e.amount, 0, 100), invalid);
        // These operations count whole turns, so 1.5 is refused for a buff extension, while a Turn
        // Meter fill of 12.5 passes.
        const bool countsTurns = e.operation == Operation::extendBuffs || e.operation == Operation::reduceDebuffs ||
                                 e.operation == Operation::reduceCooldowns ||
                                 e.operation == Operation::extendBossDebuffs;
        require(!countsTurns || isWhole(e.amount), invalid);
        const bool placesStatus = e.operation == Operation::placeStatus || e.operation == Operation::placeBossStatus;
        require(!placesStatus || e.status, invalid);
        // A forecast chance is a probability from 0 to 1 and is allowed only on effects that place
        // a boss status or remove boss buffs.
        if (e.forecastChance)
            require((e.operation == Operation::placeBossStatus || e.operation == Operation::removeBossBuffs) &&
                        inClosedRange(*e.forecastChance, 0, 1),
                    invalid);
        // Only a value equal to true triggers the rule; the effect must place a status whose kind
        // is a boss debuff.
        if (e.requiresRecordedBossDebuffOutcome == true)
            require(e.operation == Operation::placeBossStatus && e.status && isBossDebuffKind(e.status->kind),
                    "Only boss debuff effects accept recorded application outcomes.");
        if (e.target == Target::soleShadowkinAlly)
            require(e.operation == Operation::allyAttack, "The Shadowkin ally selector is for joined attacks.");
        // A named cooldown must be a self-only cooldown reduction that names one of the caster's
        // own action IDs.
        if (e.cooldownSkillID)
            require(e.operation == Operation::reduceCooldowns && e.target == Target::selfOnly &&
                        containsText(ids, *e.cooldownSkillID),
                    "A named cooldown reduction must identify one of the caster's skills.");
        // The Magma Shield rule runs before the status's own validate, so that sentence takes
        // precedence.
        if (e.status) {
            require(e.status->kind != StatusKind::magmaShield, "Supply Magma Shield as a battle-start capacity.");
            e.status->validate();
        }
        // Scaling needs a multiplier from 0.01 to 100, a defense stat when it scales with defense,
        // and a placeStatus effect that places a shield.
        if (e.shieldScaling)
            require(inClosedRange(e.shieldScaling->multiplier, 0.01, 100) &&
                        (e.shieldScaling->stat != ShieldStat::defense || m.defense) &&
                        e.operation == Operation::placeStatus && e.status && e.status->kind == StatusKind::shield,
                    "Invalid shield scaling formula or missing scoped stats.");
        // Growth per extended turn, from 0.01 to 100, belongs only to growShields effects.
        if (e.growthPercentPerExtendedTurn)
            require(inClosedRange(*e.growthPercentPerExtendedTurn, 0.01, 100) && e.operation == Operation::growShields,
                    "Invalid growth per extended buff turn.");
    }

    // Collects (cast, target, skill) triples of cast-anchored procs so that two reductions hung on
    // the same cast for the same target and skill are refused.
    void procs() const {
        std::set<std::tuple<ScheduledAction, std::string, std::string>> anchored;
        for (const Proc& p : input_.procs) {
            const char* invalid = "Invalid explicit proc outcome.";
            // Exactly one anchor: a turn number or a scheduled action, never both and never
            // neither.
            require(p.afterTurn.has_value() != p.afterAction.has_value(), invalid);
            require(!p.afterTurn || (*p.afterTurn >= 1 && *p.afterTurn <= 1500), invalid);
            // Everything below dereferences target, so an unknown target ID must fail first.
            const Member* target = findMember(input_.members, p.targetID);
            require(target != nullptr, invalid);
            require(p.operation == Operation::fillTurnMeter || p.operation == Operation::reduceCooldowns ||
                        p.operation == Operation::extraTurn,
                    invalid);
            require(inClosedRange(p.amount, 0, 100), invalid);
            // For procs only emptiness is checked; there is no byte bound as there is for other
            // evidence.
            require(!p.evidence.empty(), invalid);
            require(p.operation != Operation::reduceCooldowns || isWhole(p.amount), invalid);
            // A named skill must belong to the proc's target, and an extra turn may name no skill.
            require(!p.skillID || (target->hasAction(*p.skillID) && p.operation != Operation::extraTurn), invalid);

            // A cast-anchored proc can only be a positive cooldown reduction on a named cooldown
            // skill, and it can never be a Merciless proc.
            if (const auto& cast = p.afterAction) {
                const char* scheduled = "Invalid or duplicate cooldown outcome for a scheduled action.";
                require(castExists(*cast), scheduled);
                require(cast->ownerTurn >= 1 && cast->ownerTurn <= 1500, scheduled);
                require(p.operation == Operation::reduceCooldowns, scheduled);
                require(!p.mercilessDamageSkillID, scheduled);
                require(p.amount > 0, scheduled);
                require(namesCooldownSkill(p, target->actions), scheduled);
                // The triple holds the target and skill, so one cast may anchor reductions for
                // different allies or skills.
                require(anchored.emplace(*cast, p.targetID, *p.skillID).second, scheduled);
            }
            // A Merciless proc needs the target to have the Merciless cooldown flag, a reduction
            // of exactly 1, a damage skill the target owns, and a cooldown skill it names.
            if (p.mercilessDamageSkillID) {
                const char* merciless =
                    "Merciless requires an eligible build, an attack skill and a one-turn reduction to one cooldown.";
                require(target->hasMercilessCooldown == true, merciless);
                require(p.operation == Operation::reduceCooldowns, merciless);
                require(p.amount == 1, merciless);
                require(target->hasAction(*p.mercilessDamageSkillID), merciless);
                require(namesCooldownSkill(p, target->actions), merciless);
            }
        }
    }

    // Boss casts must match the boss's fixed schedule for that turn: turn 3 accepts "stun" and
    // refuses "aoe2", turn 4 accepts "aoe1". Member casts need only an owned skill, and the caller
    // checks the turn range.
    bool castExists(const ScheduledAction& cast) const {
        // The positive-turn test comes before bossAttack is asked for that turn.
        if (cast.actorID == kBossID) return cast.ownerTurn >= 1 && cast.skillID == bossAttack(cast.ownerTurn);
        const Member* actor = findMember(input_.members, cast.actorID);
        return actor && actor->hasAction(cast.skillID);
    }

    // An absent list skips the stage; a present list allows one choice per cast.
    void targetChoices() const {
        if (!input_.targetChoices) return;
        const auto& choices = *input_.targetChoices;
        // The count is checked before reserving the key set.
        require(choices.size() <= 1500, "Too many selected-ally choices.");
        CastKeys casts(choices.size());
        for (const TargetChoice& c : choices) {
            const Member* actor = findMember(input_.members, c.actorID);
            // The key's fourth field is empty, so the same cast with a different target still
            // counts as a repeat; a failed insert ends the check through the shared sentence.
            const bool valid = actor && isTeamCopy(c.targetID) && c.ownerTurn >= 1 && c.ownerTurn <= 1500 &&
                               casts.insert({c.actorID, c.ownerTurn, c.skillID, {}}) &&
                               isBoundedText(c.evidence, kMaxEvidenceBytes) &&
                               hasSelectedAllyEffect(actor->actions, c.skillID);
            require(valid, "Invalid or duplicate selected-ally choice.");
        }
    }

    // Two passes: every duplicate is found before any validity rule, so the duplicate sentence
    // wins over the validity one.
    void bossDebuffOutcomes() const {
        if (!input_.bossDebuffOutcomes) return;
        const auto& outcomes = *input_.bossDebuffOutcomes;
        require(outcomes.size() <= 1500, "Too many or duplicated boss debuff outcomes.");
        CastKeys keys(outcomes.size());
        // The status kind is part of the key, so one cast may record outcomes for several
        // different debuff kinds.
        for (const BossDebuffOutcome& o : outcomes)
            require(keys.insert({o.actorID, o.ownerTurn, o.skillID, rawValue(o.kind)}),
                    "Too many or duplicated boss debuff outcomes.");
        for (const BossDebuffOutcome& o : outcomes) {
            const Member* actor = findMember(input_.members, o.actorID);
            const Action* cast = actor ? actor->action(o.skillID) : nullptr;
            // Exactly one matching effect: a skill that places the kind twice, or not at all, is
            // refused because the outcome would be ambiguous or would have nothing to attach to.
            const bool valid = o.ownerTurn >= 1 && o.ownerTurn <= 1500 && isBossDebuffKind(o.kind) &&
                               isBoundedText(o.evidence, kMaxEvidenceBytes) && cast &&
                               matchingBossDebuffEffectCount(cast->effects, o.kind) == 1;
            require(valid, "A boss debuff outcome must identify one modeled effect on a scheduled cast.");
        }
    }

    // Mirrors bossDebuffOutcomes: a duplicate pass keyed on the cast and the ally, then a validity
    // pass.
    void buffSlotObservations() const {
        if (!input_.buffSlotObservations) return;
        const auto& observations = *input_.buffSlotObservations;
        require(observations.size() <= 1500, "Too many or duplicate buff slot observations.");
        CastKeys keys(observations.size());
        for (const BuffSlotObservation& o : observations)
            require(keys.insert({o.action.actorID, o.action.ownerTurn, o.action.skillID, o.targetID}),
                    "Too many or duplicate buff slot observations.");
        for (const BuffSlotObservation& o : observations) {
            const Member* actor = findMember(input_.members, o.action.actorID);
            const Action* cast = actor ? actor->action(o.action.skillID) : nullptr;
            // A boss cast always fails here, since findMember finds no member with the boss's ID;
            // occupied slots run from 0 to 10.
            const bool valid = o.action.ownerTurn >= 1 && o.action.ownerTurn <= 1500 && isTeamCopy(o.targetID) &&
                               o.occupiedSlots >= 0 && o.occupiedSlots <= 10 &&
                               isBoundedText(o.evidence, kMaxEvidenceBytes) && cast && placesBuff(cast->effects);
            require(valid, "A buff slot observation must identify a modeled buff cast, ally and occupied slot count.");
        }
    }

    // A reference, so the input must outlive the checker; validate makes both within one
    // expression.
    const Input& input_;
    // Filled once in the constructor and read by isTeamCopy throughout run.
    std::unordered_set<std::string> memberIDs_;
};

}  // namespace

// Returns normally only when every stage passes; otherwise it throws AccountSnapshotError carrying
// the first broken rule's sentence.
void Input::validate() const { InputCheck(*this).run(); }

}  // namespace raid::ClanBossRotation
