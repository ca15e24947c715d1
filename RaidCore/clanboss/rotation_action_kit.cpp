/*
 * Turns one captured champion copy into the actions the clan boss turn model plays, plus a
 * sentence for each part it leaves out. RotationActionKit::make first checks the copy: it needs a
 * main-form skill id list, with every listed skill at its maximum level. It then checks that the
 * catalogue's active skills line up one to one with that list, and throws AccountSnapshotError if
 * any check fails. Five champion ids get hand-written effect tables from reviewedKit, and the
 * catalogue fills in their names and cooldowns. Every other champion goes through catalogueAction,
 * which converts each catalogue effect with rotationEffect and, for the current version, swaps in
 * per-game-skill overrides.
 */
#include "clanboss/rotation_action_kit.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

#include "account/account_champion.hpp"
#include "account/account_snapshot_error.hpp"
#include "catalogue/champion.hpp"
#include "catalogue/skill.hpp"
#include "clanboss/rotation_skill_identities.hpp"

namespace raid {

namespace {

using ClanBossRotation::Action;
using ClanBossRotation::AutoRefresh;
using ClanBossRotation::Effect;
using ClanBossRotation::Operation;
using ClanBossRotation::ShieldScaling;
using ClanBossRotation::ShieldStat;
using ClanBossRotation::Status;
using ClanBossRotation::StatusKind;
using ClanBossRotation::Target;

// Builds a bare effect; the amount defaults to 0, so status placements and effects without a
// magnitude carry amount 0.
Effect effect(Operation operation, Target target, double amount = 0) {
    Effect e;
    e.operation = operation;
    e.target = target;
    e.amount = amount;
    return e;
}

// Every status a kit makes comes from a skill.
Effect withStatus(Operation operation, Target target, StatusKind kind, std::int64_t remaining, double amount) {
    Effect e = effect(operation, target);
    e.status = Status{kind, remaining, amount, "skill"};
    return e;
}

// The status keeps its own amount while the effect's amount stays 0, e.g. increaseDefense/2/60 on
// an effect of amount 0.
Effect placeStatus(Target target, StatusKind kind, std::int64_t remaining, double amount = 0) {
    return withStatus(Operation::placeStatus, target, kind, remaining, amount);
}

// Every boss status gets the target allAllies; only the operation separates it from an ally
// placement.
Effect placeBossStatus(StatusKind kind, std::int64_t remaining, double amount = 0) {
    return withStatus(Operation::placeBossStatus, Target::allAllies, kind, remaining, amount);
}

// Slot ids are one-based: position 1 gives "a1".
std::string slotID(std::size_t position) { return "a" + std::to_string(position); }

// --- the reviewed team ------------------------------------------------------------------

struct ReviewedKit {
    std::vector<Action> actions;   // ids and effects; names and cooldowns come from the catalogue
    std::vector<std::string> notes;
    // Copied unchanged into RotationActionKit by make; only the lady_mikage kit sets it.
    bool cleanseHighestAttackAtStart = false;
    // Stays empty unless a kit sets it; only Wixwell's current-version kit sets true.
    std::optional<bool> refreshCounterattack;
    // Slot id of the skill that places Intercept on a selected ally; Wixwell sets "a3" in both
    // versions.
    std::optional<std::string> interceptSkillID;
};

// Numbers the effect lists in order, so the first list becomes "a1". Name and cooldown stay
// default until make copies them from the catalogue.
std::vector<Action> slots(std::vector<std::vector<Effect>> effects) {
    std::vector<Action> actions;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        Action a;
        a.id = slotID(i + 1);
        a.effects = std::move(effects[i]);
        actions.push_back(std::move(a));
    }
    return actions;
}

// Returns the hand-checked kit for five champion ids, and nullopt for any other id, which sends
// make to the generic conversion. `current` adds what was reviewed for the current game version:
// shield scaling and growth, counterattack refresh, Mikage's a1 and default-Auto hints.
// Geomancer's refresh hint and note are set in both versions.
std::optional<ReviewedKit> reviewedKit(std::string_view championID, bool current) {
    ReviewedKit kit;
    if (championID == "vault_keeper_wixwell") {
        Effect grow = effect(Operation::growShields, Target::allAllies);
        // Growth of 3 percent per extended turn exists only in the current version; older kits
        // keep a plain growShields.
        if (current) grow.growthPercentPerExtendedTurn = 3;
        Effect shield = placeStatus(Target::allAllies, StatusKind::shield, 2);
        if (current) shield.shieldScaling = ShieldScaling{ShieldStat::defense, 3};
        // An empty first list keeps a1 as a playable slot with no modeled effect.
        kit.actions = slots({{},
                             {effect(Operation::extendBuffs, Target::allAllies, 1), grow},
                             {placeStatus(Target::allAllies, StatusKind::increaseDefense, 2, 60), shield,
                              placeStatus(Target::selectedAlly, StatusKind::intercept, 2)}});
        kit.notes = {"Wixwell's Counterattack buff is tracked. The reactive attack is outside timing coverage."};
        if (current) kit.refreshCounterattack = true;
        kit.interceptSkillID = "a3";
    } else if (championID == "lady_mikage") {
        std::vector<Effect> a1;
        // Without `current`, a1 stays an empty list: the slot exists but does nothing in the
        // model.
        if (current) {
            Effect shield = placeStatus(Target::mostInjuredAlly, StatusKind::shield, 2);
            shield.shieldScaling = ShieldScaling{ShieldStat::maxHP, 0.1};
            a1 = {effect(Operation::allyAttack, Target::soleShadowkinAlly), shield};
        }
        Effect join = effect(Operation::allyAttack, Target::allAllies);
        // Only the current version has the caster join the ally attack.
        if (current) join.includesCasterInAllyAttack = true;
        kit.actions = slots({a1,
                             {effect(Operation::reduceDebuffs, Target::allAllies, 1),
                              effect(Operation::extendBuffs, Target::allAllies, 1),
                              effect(Operation::extendBossDebuffs, Target::allAllies, 1)},
                             {placeStatus(Target::allAllies, StatusKind::increaseAttack, 2, 50),
                              placeStatus(Target::allAllies, StatusKind::increaseCriticalDamage, 2, 30), join}});
        kit.notes = {"Lady Mikage's alternate form is outside timing coverage."};
        kit.cleanseHighestAttackAtStart = true;
    } else if (championID == "acrizia") {
        // Only a2 has an effect, a self shield; a1 and a3 are empty actions that still get
        // catalogue names and cooldowns.
        kit.actions = slots({{}, {placeStatus(Target::selfOnly, StatusKind::shield, 2)}, {}});
        if (current) {
            // Index 2 is "a3"; the 30 percent threshold is a default-Auto hint and is set only
            // when current.
            kit.actions[2].defaultAutoMinimumBossMeterPercent = 30;
            kit.notes = {"Acrizia · Default A3 holds below a calibrated 30% boss Turn Meter threshold."};
        }
    } else if (championID == "mad_hatter") {
        kit.actions = slots({{},
                             {placeBossStatus(StatusKind::weaken, 2, 25),
                              effect(Operation::allyAttack, Target::highestCriticalDamageAlly)},
                             {effect(Operation::extendBuffs, Target::allAllies, 1),
                              effect(Operation::reduceDebuffs, Target::allAllies, 1),
                              effect(Operation::fillTurnMeter, Target::allAllies, 20)}});
        if (current) {
            // Index 0 is "a1"; the preference is a default-Auto hint set only when current.
            kit.actions[0].defaultAutoPrefersBuffedBoss = true;
            kit.notes = {"Mad Hatter · Default A1 prefers a buffed boss. Buff-steal outcomes are unmodeled."};
        }
    } else if (championID == "geomancer") {
        kit.actions = slots({{},
                             {effect(Operation::removeBossBuffs, Target::allAllies)},
                             {placeBossStatus(StatusKind::hpBurn, 3), placeBossStatus(StatusKind::weaken, 3, 25)}});
        // Holds a3 while both listed boss debuffs have at least 2 turns left; set whatever the
        // version.
        kit.actions[2].defaultAutoRefresh = AutoRefresh{{StatusKind::hpBurn, StatusKind::weaken}, 2};
        kit.notes = {"Geomancer · Default Auto holds A3 while both modeled debuffs have two turns left and favors "
                     "buff removal against a buffed boss."};
    } else {
        // Unknown ids yield no reviewed kit, so make falls back to the catalogue even for a
        // champion with reviewed main-form ids.
        return std::nullopt;
    }
    return kit;
}

// --- the reviewed rules of the current game version, by game skill id ---------------------

struct Override {
    // Catalogue effect kind this override replaces, or adds when the skill does not list it.
    EffectKind kind;
    Effect effect;
};

// Returns the reviewed effects for one game skill id, or nullptr when the id has none. The table
// is a function-local static built once on first call, so the returned pointer stays valid for the
// program's lifetime. catalogueAction asks only for current-version kits.
const std::vector<Override>* effectOverrides(std::int64_t gameSkillID) {
    static const std::map<std::int64_t, std::vector<Override>> table = [] {
        // One shield effect on the other allies, copied into the table entry that uses it.
        Effect shield = placeStatus(Target::otherAllies, StatusKind::shield, 2);
        // An id may carry several overrides; catalogueAction uses the first one whose kind
        // matches.
        return std::map<std::int64_t, std::vector<Override>>{
            {304, {{EffectKind::turnMeterBoost, effect(Operation::fillTurnMeter, Target::allAllies, 15)}}},
            {31401, {{EffectKind::turnMeterBoost, effect(Operation::fillTurnMeter, Target::selfOnly, 10)}}},
            {31403, {{EffectKind::allyCooldownReduction, effect(Operation::reduceCooldowns, Target::otherAllies, 1)}}},
            {38704,
             {{EffectKind::turnMeterBoost, effect(Operation::fillTurnMeter, Target::allAllies, 15)},
              {EffectKind::extraTurn, effect(Operation::extraTurn, Target::selfOnly)}}},
            {40603, {{EffectKind::cleanseDebuffs, effect(Operation::cleanseDebuffs, Target::allAllies)}}},
            {58603, {{EffectKind::shield, shield}}},
            {62001, {{EffectKind::turnMeterBoost, effect(Operation::fillTurnMeter, Target::selfOnly, 15)}}},
            {73702, {{EffectKind::cleanseDebuffs, effect(Operation::cleanseDebuffs, Target::allAllies)}}},
        };
    }();
    const auto it = table.find(gameSkillID);
    return it == table.end() ? nullptr : &it->second;
}

// A slot bound to this game skill id gets defaultAutoRank 1 in current-version kits.
constexpr std::int64_t kRankedDefaultAutoSkill = 62002;
// Slots bound to either id get requiresFallenAlly in current-version kits.
bool requiresFallenAlly(std::int64_t gameSkillID) { return gameSkillID == 57903 || gameSkillID == 73703; }

// --- the generic road ---------------------------------------------------------------------

bool certain(const SkillEffect& e) { return !e.chance || *e.chance == 1; }

// Only all-ally and self targets map to rotation targets. A single-ally or any other target
// returns nullopt, and rotationEffect then refuses the effect.
std::optional<Target> allyTarget(SkillTarget target) {
    if (target == SkillTarget::allyAll) return Target::allAllies;
    if (target == SkillTarget::selfOnly) return Target::selfOnly;
    return std::nullopt;
}

// Buffs whose catalogue amount carries into the status; rotationEffect refuses them unless both
// duration and amount are present.
std::optional<StatusKind> allyBuffWithAmount(EffectKind kind) {
    switch (kind) {
        case EffectKind::increaseAtk: return StatusKind::increaseAttack;
        case EffectKind::increaseCritDamage: return StatusKind::increaseCriticalDamage;
        case EffectKind::increaseSpeed: return StatusKind::increaseSpeed;
        case EffectKind::increaseDef: return StatusKind::increaseDefense;
        default: return std::nullopt;
    }
}

// Buffs whose status amount is always 0, so any catalogue amount is dropped: a shield stated at 30
// becomes shield/2/0.
std::optional<StatusKind> allyBuffWithoutAmount(EffectKind kind) {
    switch (kind) {
        case EffectKind::shield: return StatusKind::shield;
        case EffectKind::blockDebuffs: return StatusKind::blockDebuffs;
        case EffectKind::unkillable: return StatusKind::unkillable;
        case EffectKind::blockDamage: return StatusKind::blockDamage;
        case EffectKind::counterattack: return StatusKind::counterattack;
        default: return std::nullopt;
    }
}

// Debuffs placed on the boss; hpBurn is the only one accepted without an amount.
std::optional<StatusKind> bossDebuff(EffectKind kind) {
    switch (kind) {
        case EffectKind::weaken: return StatusKind::weaken;
        case EffectKind::decreaseAccuracy: return StatusKind::decreaseAccuracy;
        case EffectKind::hpBurn: return StatusKind::hpBurn;
        default: return std::nullopt;
    }
}

// Damage kinds are dropped without a note, unlike every other kind that fails to convert.
bool skipsSilently(EffectKind kind) { return kind == EffectKind::damage || kind == EffectKind::enemyMaxHpDamage; }

// Note format "<champion> · <skill>: <rest>", e.g. "Test Hero · Strike: weaken requires a recorded
// outcome.".
std::string skillSentence(const Champion& champion, const Skill& skill, std::string_view rest) {
    return champion.name + " · " + skill.name + ": " + std::string(rest);
}

// Adds no separator of its own: each sentence starts with ": ", giving "Test Hero: ...".
AccountSnapshotError refusal(const Champion& champion, std::string_view sentence) {
    return AccountSnapshotError(champion.name + std::string(sentence));
}

// Builds one slot from one catalogue skill bound to gameSkillID and appends notes to the kit's
// shared list in effect order. Effects come in three groups, in this order: the listed catalogue
// effects (overridden or converted), then current-version overrides for kinds the skill does not
// list, then a bound cooldown cut. skillCount is the number of bound slots, the highest slot a cut
// may target.
Action catalogueAction(std::size_t slot, const Skill& skill, std::int64_t gameSkillID, std::size_t skillCount,
                       const Champion& champion, bool current, std::vector<std::string>& notes) {
    Action action;
    action.id = slotID(slot);
    action.name = skill.name;
    // A missing catalogue cooldown counts as 0, which is what a1 carries after binding.
    action.cooldown = skill.cooldown.value_or(0);
    // Only current-version kits use overrides; older ones get nullptr and rely on catalogue
    // conversion alone.
    const std::vector<Override>* overrides = current ? effectOverrides(gameSkillID) : nullptr;
    auto overrideFor = [&](EffectKind kind) -> const Override* {
        if (!overrides) return nullptr;
        for (const Override& o : *overrides)
            if (o.kind == kind) return &o;
        return nullptr;
    };

    for (const SkillEffect& e : skill.effects) {
        // Checked before overrides, so a damage kind is dropped even if an override named it.
        if (skipsSilently(e.effect)) continue;
        // A reviewed override replaces the catalogue effect outright and skips the coverage checks
        // in rotationEffect.
        if (const Override* o = overrideFor(e.effect)) {
            action.effects.push_back(o->effect);
            continue;
        }
        if (std::optional<Effect> converted = rotationEffect(e, skill)) {
            // A boss debuff with chance below 1 is kept but flagged, and the note says an outcome
            // must be recorded.
            if (converted->requiresRecordedBossDebuffOutcome == true)
                notes.push_back(skillSentence(champion, skill, std::string(rawValue(e.effect)) + " requires a recorded outcome."));
            action.effects.push_back(std::move(*converted));
        } else {
            notes.push_back(skillSentence(champion, skill,
                                          std::string(rawValue(e.effect)) +
                                              " is outside timing coverage for this target, trigger or magnitude."));
        }
    }

    // Overrides whose kind appears nowhere in the skill's effects, damage included, are added
    // after the listed ones.
    if (overrides) {
        std::vector<const Override*> added;
        for (const Override& o : *overrides) {
            const bool listed = std::any_of(skill.effects.begin(), skill.effects.end(),
                                            [&](const SkillEffect& e) { return e.effect == o.kind; });
            if (!listed) added.push_back(&o);
        }
        // Added overrides are ordered by the raw value of their kind, not by table order;
        // stable_sort keeps table order only between equal kinds.
        std::stable_sort(added.begin(), added.end(),
                         [](const Override* a, const Override* b) { return rawValue(a->kind) < rawValue(b->kind); });
        for (const Override* o : added) action.effects.push_back(o->effect);
    }

    // An ally attack counts as covered only by a listed jointAttack effect; that effect still gets
    // its own coverage note if it does not convert.
    if (skill.allyAttack && std::none_of(skill.effects.begin(), skill.effects.end(), [](const SkillEffect& e) {
            return e.effect == EffectKind::jointAttack;
        }))
        notes.push_back(skillSentence(champion, skill, "ally attack requires a reviewed rotation effect."));

    // A cut is modeled only when it is boss-only and names a slot from a2 up to the last bound
    // slot; a bound kit's a1 never has a cooldown. With three skills, reducesAction 3 gives a self
    // cut of cooldownReduction turns aimed at "a3". Setting reducesAction to 4, or leaving
    // bossOnly unset, gives the note instead.
    if (skill.combat && skill.combat->cooldownReduction) {
        const SkillCombatMechanics& c = *skill.combat;
        const bool bound = c.bossOnly == true && c.reducesAction && *c.reducesAction >= 2 &&
                           *c.reducesAction <= static_cast<std::int64_t>(skillCount);
        if (bound) {
            Effect cut = effect(Operation::reduceCooldowns, Target::selfOnly, static_cast<double>(*c.cooldownReduction));
            cut.cooldownSkillID = "a" + std::to_string(*c.reducesAction);
            action.effects.push_back(std::move(cut));
        } else {
            notes.push_back(skillSentence(champion, skill, "conditional cooldown reduction requires an explicit outcome."));
        }
    }

    // Both flags depend only on the game skill id and apply only to current-version kits.
    if (current) {
        if (gameSkillID == kRankedDefaultAutoSkill) action.defaultAutoRank = 1;
        if (requiresFallenAlly(gameSkillID)) action.requiresFallenAlly = true;
    }
    return action;
}

}  // namespace

// Picks a branch by effect kind: boss debuffs, then boss buff removal, then ally effects. Each
// branch returns nullopt when the target side is wrong or a required duration or amount is
// missing. Every branch except boss debuffs also returns nullopt when the chance is not certain.
std::optional<Effect> rotationEffect(const SkillEffect& e, const Skill& skill) {
    const SkillTarget target = effectiveTarget(skill, e);
    const bool onEnemy = target == SkillTarget::enemySingle || target == SkillTarget::enemyAll;

    if (const std::optional<StatusKind> debuff = bossDebuff(e.effect)) {
        // Only a missing duration refuses; duration 0 passes, so an hpBurn of duration 0 becomes
        // hpBurn/0/0.
        if (!onEnemy || !e.duration) return std::nullopt;
        if (e.effect != EffectKind::hpBurn && !e.amount) return std::nullopt;
        Effect converted = placeBossStatus(*debuff, *e.duration, e.amount.value_or(0));
        // The chance does not decide coverage: an uncertain landing needs the recorded outcome.
        if (e.chance && *e.chance < 1) {
            // A chance of 0.75 sets the flag and forecastChance 0.75. No chance, or a chance of 1
            // or more (even 1.5), leaves both unset.
            converted.requiresRecordedBossDebuffOutcome = true;
            converted.forecastChance = *e.chance;
        }
        return converted;
    }
    if (e.effect == EffectKind::removeBuffs) {
        // certain() accepts only a missing chance or exactly 1, so 0.999 is refused.
        if (!onEnemy || !certain(e)) return std::nullopt;
        return effect(Operation::removeBossBuffs, Target::allAllies);
    }

    // From here the effect must be certain and land on all allies or on the caster alone.
    const std::optional<Target> ally = allyTarget(target);
    if (!ally || !certain(e)) return std::nullopt;
    // The catalogue amount becomes the effect amount: a boost of 15 fills 15, an extension of 1
    // extends by 1.
    if (e.effect == EffectKind::turnMeterBoost || e.effect == EffectKind::extendBuffs) {
        if (!e.amount) return std::nullopt;
        return effect(e.effect == EffectKind::turnMeterBoost ? Operation::fillTurnMeter : Operation::extendBuffs, *ally,
                      *e.amount);
    }
    if (const std::optional<StatusKind> buff = allyBuffWithAmount(e.effect)) {
        if (!e.duration || !e.amount) return std::nullopt;
        return placeStatus(*ally, *buff, *e.duration, *e.amount);
    }
    if (const std::optional<StatusKind> buff = allyBuffWithoutAmount(e.effect)) {
        if (!e.duration) return std::nullopt;
        return placeStatus(*ally, *buff, *e.duration);
    }
    // Any other kind, stun for example, falls outside the model.
    return std::nullopt;
}

// The checks run in a fixed order, so a copy missing several things gets the first failing
// sentence: main-form ids, then skill books, then catalogue binding.
RotationActionKit RotationActionKit::make(const Champion& champion, const AccountChampion& copy, bool currentVersion,
                                          bool useFormulaTable) {
    const std::optional<std::vector<std::int64_t>> mainForm = mainFormSkillIDs(copy, useFormulaTable);
    if (!mainForm) throw refusal(champion, ": main-form skill identities are missing. Use a fresh capture.");

    // Every main-form id needs a captured level equal to its captured maximum. A missing level, a
    // missing maximum table, or a lower level refuses the copy.
    for (const std::int64_t id : *mainForm) {
        const std::string key = "raid-skill:" + std::to_string(id);
        const auto level = copy.skillLevels.find(key);
        const bool verified = level != copy.skillLevels.end() && copy.maximumSkillLevels &&
                              copy.maximumSkillLevels->contains(key) && copy.maximumSkillLevels->at(key) == level->second;
        if (!verified) throw refusal(champion, ": verified skill books are required for the main-form cooldowns.");
    }

    std::vector<const Skill*> skills = champion.activeSkills();
    const bool reviewed = reviewedMainFormSkillIDs(champion.id) != nullptr;
    // A reviewed champion may list more active skills than the captured main form; the extra ones
    // at the end are dropped before binding.
    if (reviewed && skills.size() > mainForm->size()) skills.resize(mainForm->size());

    const bool needsData =
        std::find(champion.tags.begin(), champion.tags.end(), ChampionTag::needsData) != champion.tags.end();
    // Binding needs equal counts, no cooldown at all on a1 (even 0 refuses), and a positive
    // cooldown on every later skill.
    bool bindable = !needsData && skills.size() == mainForm->size();
    if (bindable && !skills.empty() && skills.front()->cooldown) bindable = false;
    for (std::size_t i = 1; bindable && i < skills.size(); ++i)
        if (!skills[i]->cooldown || *skills[i]->cooldown <= 0) bindable = false;
    if (!bindable) throw refusal(champion, ": the catalog cannot bind the captured main-form skills in order.");

    RotationActionKit kit;
    if (reviewed) {
        // A reviewed champion id without a hand-written kit falls through to the generic
        // conversion below.
        std::optional<ReviewedKit> r = reviewedKit(champion.id, currentVersion);
        if (r) {
            // Names and cooldowns always come from the catalogue; the reviewed tables supply ids
            // and effects only.
            for (std::size_t k = 0; k < r->actions.size() && k < skills.size(); ++k) {
                r->actions[k].name = skills[k]->name;
                r->actions[k].cooldown = skills[k]->cooldown.value_or(0);
            }
            // A reviewed kit longer than the bound skills is cut down to their count.
            r->actions.resize(std::min(r->actions.size(), skills.size()));
            kit.actions = std::move(r->actions);
            kit.notes = std::move(r->notes);
            kit.cleanseHighestAttackAtStart = r->cleanseHighestAttackAtStart;
            kit.refreshCounterattack = r->refreshCounterattack;
            kit.interceptSkillID = std::move(r->interceptSkillID);
            return kit;
        }
    }

    // Game skill ids pair with catalogue skills by position, so the first id goes with a1.
    for (std::size_t j = 0; j < skills.size(); ++j)
        kit.actions.push_back(
            catalogueAction(j + 1, *skills[j], (*mainForm)[j], skills.size(), champion, currentVersion, kit.notes));
    // Passive notes come after every action note, in catalogue order; alternate-form passives are
    // skipped.
    for (const Skill& skill : champion.skills) {
        if (!skill.isPassive() || skill.alternateForm == true) continue;
        kit.notes.push_back(skillSentence(champion, skill, "passive effects require a reviewed rotation rule."));
    }
    return kit;
}

}  // namespace raid
