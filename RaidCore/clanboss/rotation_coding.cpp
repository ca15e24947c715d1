// JSON of the input records: statuses, effects, skills, presets, members, recorded outcomes and
// the input itself.
#include "clanboss/rotation_coding.hpp"

#include "clanboss/rotation_coding_support.hpp"
#include "json/json_lists.hpp"

namespace raid::ClanBossRotation {

using namespace coding;

// Every field is required and kind is read by its case name through kStatusKindRaw, so a status
// missing its amount or source fails to decode rather than taking a default.
Status decodeStatus(const json::Object& o) {
    Status s;
    s.kind = decodeEnum(kStatusKindRaw, o, "kind");
    s.remaining = json::requiredInt64(o, "remaining");
    s.amount = json::requiredDouble(o, "amount");
    s.source = json::requiredString(o, "source");
    return s;
}

// Keys in byte order: every event copies every member's statuses, so a report writes many.
void encode(json::Writer& out, const Status& s) {
    // The field calls follow the byte order of their keys (amount, kind, remaining, source), so a
    // new field goes where its key sorts.
    out.beginObjectInKeyOrder();
    out.field("amount", s.amount);
    out.field("kind", rawValue(s.kind));
    out.field("remaining", s.remaining);
    out.field("source", s.source);
    out.endObject();
}

// The tree form comes from json::encodeTree rather than from a second field list.
json::Value encode(const Status& s) { return json::encodeTree(s); }

// There is no standalone decoder for this record; decodeEffect reads stat and multiplier inline,
// and both are required once the object is present.
json::Value encode(const ShieldScaling& s) {
    json::Object o;
    o.add("stat", rawValue(s.stat));
    o.add("multiplier", s.multiplier);
    return o;
}

// Operation, target and amount are required, while status and shieldScaling are read only when
// present as objects. Each optional scalar stays empty when its key is missing or null.
Effect decodeEffect(const json::Object& o) {
    Effect e;
    e.operation = decodeEnum(kOperationRaw, o, "operation");
    e.target = decodeEnum(kTargetRaw, o, "target");
    e.amount = json::requiredDouble(o, "amount");
    if (const json::Object* status = json::optionalObject(o, "status")) e.status = decodeStatus(*status);
    if (const json::Object* scaling = json::optionalObject(o, "shieldScaling"))
        e.shieldScaling = ShieldScaling{decodeEnum(kShieldStatRaw, *scaling, "stat"),
                                        json::requiredDouble(*scaling, "multiplier")};
    e.includesCasterInAllyAttack = json::optionalBool(o, "includesCasterInAllyAttack");
    e.growthPercentPerExtendedTurn = json::optionalDouble(o, "growthPercentPerExtendedTurn");
    e.requiresRecordedBossDebuffOutcome = json::optionalBool(o, "requiresRecordedBossDebuffOutcome");
    e.cooldownSkillID = json::optionalString(o, "cooldownSkillID");
    e.forecastChance = json::optionalDouble(o, "forecastChance");
    return e;
}

// Mirrors decodeEffect: empty optionals are left out, so an encoded effect decodes back with the
// same fields absent.
json::Value encode(const Effect& e) {
    json::Object o;
    o.add("operation", rawValue(e.operation));
    o.add("target", rawValue(e.target));
    o.add("amount", e.amount);
    if (e.status) o.add("status", encode(*e.status));
    if (e.shieldScaling) o.add("shieldScaling", encode(*e.shieldScaling));
    json::addOptional(o, "includesCasterInAllyAttack", e.includesCasterInAllyAttack);
    json::addOptional(o, "growthPercentPerExtendedTurn", e.growthPercentPerExtendedTurn);
    json::addOptional(o, "requiresRecordedBossDebuffOutcome", e.requiresRecordedBossDebuffOutcome);
    json::addOptional(o, "cooldownSkillID", e.cooldownSkillID);
    json::addOptional(o, "forecastChance", e.forecastChance);
    return o;
}

AutoRefresh decodeAutoRefresh(const json::Object& o) {
    AutoRefresh r;
    // Each array entry is read as a string naming a status kind; entries keep their order, and an
    // empty array gives an empty list.
    for (const json::Value& kind : json::requiredArray(o, "bossDebuffs"))
        r.bossDebuffs.push_back(decodeRaw(kStatusKindRaw, json::asString(kind, "bossDebuffs"), "bossDebuffs"));
    r.minimumRemainingTurns = json::requiredInt64(o, "minimumRemainingTurns");
    return r;
}

json::Value encode(const AutoRefresh& r) {
    json::Array kinds;
    // Kinds go out as their case names in list order.
    for (StatusKind k : r.bossDebuffs) kinds.emplace_back(rawValue(k));
    json::Object o;
    o.add("bossDebuffs", std::move(kinds));
    o.add("minimumRemainingTurns", r.minimumRemainingTurns);
    return o;
}

Action decodeAction(const json::Object& o) {
    Action a;
    a.id = json::requiredString(o, "id");
    a.name = json::requiredString(o, "name");
    a.cooldown = json::requiredInt64(o, "cooldown");
    // Effects are decoded in array order through decodeEffect, and the optional auto settings
    // below stay empty when absent.
    a.effects = json::decodeObjects(o, "effects", decodeEffect);
    if (const json::Object* refresh = json::optionalObject(o, "defaultAutoRefresh"))
        a.defaultAutoRefresh = decodeAutoRefresh(*refresh);
    a.defaultAutoMinimumBossMeterPercent = json::optionalDouble(o, "defaultAutoMinimumBossMeterPercent");
    a.defaultAutoRank = json::optionalInt64(o, "defaultAutoRank");
    a.defaultAutoPrefersBuffedBoss = json::optionalBool(o, "defaultAutoPrefersBuffedBoss");
    a.requiresFallenAlly = json::optionalBool(o, "requiresFallenAlly");
    return a;
}

json::Value encode(const Action& a) {
    json::Object o;
    o.add("id", a.id);
    o.add("name", a.name);
    o.add("cooldown", a.cooldown);
    o.add("effects", json::encodeEach(a.effects));
    // defaultAutoRefresh is written only when set, matching the optional read in decodeAction.
    if (a.defaultAutoRefresh) o.add("defaultAutoRefresh", encode(*a.defaultAutoRefresh));
    json::addOptional(o, "defaultAutoMinimumBossMeterPercent", a.defaultAutoMinimumBossMeterPercent);
    json::addOptional(o, "defaultAutoRank", a.defaultAutoRank);
    json::addOptional(o, "defaultAutoPrefersBuffedBoss", a.defaultAutoPrefersBuffedBoss);
    json::addOptional(o, "requiresFallenAlly", a.requiresFallenAlly);
    return o;
}

Preset decodePreset(const json::Object& o) {
    Preset p;
    p.opener = json::optionalString(o, "opener");
    p.priorities = json::decodeStrings(o, "priorities");
    p.disabled = json::decodeStrings(o, "disabled");
    p.delays = decodeIntegerMap(o, "delays");
    // An absent defaultAutoSkills leaves the optional empty, while a present empty array gives an
    // empty list, so the two cases stay distinct.
    if (const json::Array* skills = json::optionalArray(o, "defaultAutoSkills"))
        p.defaultAutoSkills = json::decodeStrings(*skills, "defaultAutoSkills");
    return p;
}

json::Value encode(const Preset& p) {
    json::Object o;
    json::addOptional(o, "opener", p.opener);
    o.add("priorities", json::encodeStrings(p.priorities));
    o.add("disabled", json::encodeStrings(p.disabled));
    // Unlike the opener and auto skills, priorities, disabled and delays are always written, even
    // when empty.
    o.add("delays", encodeMap(p.delays));
    if (p.defaultAutoSkills) o.add("defaultAutoSkills", json::encodeStrings(*p.defaultAutoSkills));
    return o;
}

Member decodeMember(const json::Object& o) {
    Member m;
    m.instanceID = json::requiredString(o, "instanceID");
    m.name = json::requiredString(o, "name");
    m.speed = json::requiredDouble(o, "speed");
    m.attack = json::requiredDouble(o, "attack");
    m.criticalDamage = json::requiredDouble(o, "criticalDamage");
    m.actions = json::decodeObjects(o, "actions", decodeAction);
    // The preset is read as a required object, then decodePreset applies its own field rules.
    m.preset = decodePreset(json::requiredObject(o, "preset"));
    m.initialStatuses = json::decodeObjects(o, "initialStatuses", decodeStatus);
    m.selectedAllyID = json::optionalString(o, "selectedAllyID");
    m.cleanseHighestAttackAtStart = json::requiredBool(o, "cleanseHighestAttackAtStart");
    m.turnMeterFillBonusPercent = json::optionalDouble(o, "turnMeterFillBonusPercent");
    m.accuracy = json::optionalDouble(o, "accuracy");
    m.defense = json::optionalDouble(o, "defense");
    m.outgoingShieldBonus = json::optionalDouble(o, "outgoingShieldBonus");
    m.incomingShieldBonus = json::optionalDouble(o, "incomingShieldBonus");
    m.shieldGemBonus = json::optionalDouble(o, "shieldGemBonus");
    m.refreshCounterattack = json::optionalBool(o, "refreshCounterattack");
    m.hasMercilessCooldown = json::optionalBool(o, "hasMercilessCooldown");
    m.openingMagmaShieldHP = json::optionalDouble(o, "openingMagmaShieldHP");
    m.openingArtifactShieldHP = json::optionalDouble(o, "openingArtifactShieldHP");
    m.openingArtifactShieldAfterMagma = json::optionalBool(o, "openingArtifactShieldAfterMagma");
    // Faction is read as a string and mapped through kFactionRaw only when the key is present.
    if (auto faction = json::optionalString(o, "faction")) m.faction = decodeRaw(kFactionRaw, *faction, "faction");
    return m;
}

// Fields are written in the order decodeMember reads them, with each empty optional left out.
json::Value encode(const Member& m) {
    json::Object o;
    o.add("instanceID", m.instanceID);
    o.add("name", m.name);
    o.add("speed", m.speed);
    o.add("attack", m.attack);
    o.add("criticalDamage", m.criticalDamage);
    o.add("actions", json::encodeEach(m.actions));
    o.add("preset", encode(m.preset));
    o.add("initialStatuses", json::encodeEach(m.initialStatuses));
    json::addOptional(o, "selectedAllyID", m.selectedAllyID);
    o.add("cleanseHighestAttackAtStart", m.cleanseHighestAttackAtStart);
    json::addOptional(o, "turnMeterFillBonusPercent", m.turnMeterFillBonusPercent);
    json::addOptional(o, "accuracy", m.accuracy);
    json::addOptional(o, "defense", m.defense);
    json::addOptional(o, "outgoingShieldBonus", m.outgoingShieldBonus);
    json::addOptional(o, "incomingShieldBonus", m.incomingShieldBonus);
    json::addOptional(o, "shieldGemBonus", m.shieldGemBonus);
    json::addOptional(o, "refreshCounterattack", m.refreshCounterattack);
    json::addOptional(o, "hasMercilessCooldown", m.hasMercilessCooldown);
    json::addOptional(o, "openingMagmaShieldHP", m.openingMagmaShieldHP);
    json::addOptional(o, "openingArtifactShieldHP", m.openingArtifactShieldHP);
    json::addOptional(o, "openingArtifactShieldAfterMagma", m.openingArtifactShieldAfterMagma);
    // Faction is written as its case name only when set.
    if (m.faction) o.add("faction", rawValue(*m.faction));
    return o;
}

ScheduledAction decodeScheduledAction(const json::Object& o) {
    // Braced initialisation fills fields in declaration order, so these three reads have to stay
    // in the order ScheduledAction declares its fields.
    return {json::requiredString(o, "actorID"), json::requiredInt64(o, "ownerTurn"), json::requiredString(o, "skillID")};
}

json::Value encode(const ScheduledAction& a) {
    json::Object o;
    o.add("actorID", a.actorID);
    o.add("ownerTurn", a.ownerTurn);
    o.add("skillID", a.skillID);
    return o;
}

Proc decodeProc(const json::Object& o) {
    Proc p;
    // afterTurn and afterAction are both optional and read independently. This decoder neither
    // requires one of them nor checks that only one is given.
    p.afterTurn = json::optionalInt64(o, "afterTurn");
    if (const json::Object* cast = json::optionalObject(o, "afterAction")) p.afterAction = decodeScheduledAction(*cast);
    p.targetID = json::requiredString(o, "targetID");
    p.operation = decodeEnum(kOperationRaw, o, "operation");
    p.amount = json::requiredDouble(o, "amount");
    p.skillID = json::optionalString(o, "skillID");
    p.evidence = json::requiredString(o, "evidence");
    p.mercilessDamageSkillID = json::optionalString(o, "mercilessDamageSkillID");
    return p;
}

json::Value encode(const Proc& p) {
    json::Object o;
    json::addOptional(o, "afterTurn", p.afterTurn);
    // afterAction goes through the ScheduledAction encoder, the same shape decodeScheduledAction
    // reads back.
    if (p.afterAction) o.add("afterAction", encode(*p.afterAction));
    o.add("targetID", p.targetID);
    o.add("operation", rawValue(p.operation));
    o.add("amount", p.amount);
    json::addOptional(o, "skillID", p.skillID);
    o.add("evidence", p.evidence);
    json::addOptional(o, "mercilessDamageSkillID", p.mercilessDamageSkillID);
    return o;
}

TargetChoice decodeTargetChoice(const json::Object& o) {
    // The same braced rule applies here: the five reads follow TargetChoice's field order.
    return {json::requiredString(o, "actorID"), json::requiredInt64(o, "ownerTurn"), json::requiredString(o, "skillID"),
            json::requiredString(o, "targetID"), json::requiredString(o, "evidence")};
}

json::Value encode(const TargetChoice& c) {
    json::Object o;
    o.add("actorID", c.actorID);
    o.add("ownerTurn", c.ownerTurn);
    o.add("skillID", c.skillID);
    o.add("targetID", c.targetID);
    o.add("evidence", c.evidence);
    return o;
}

BossDebuffOutcome decodeBossDebuffOutcome(const json::Object& o) {
    BossDebuffOutcome b;
    b.actorID = json::requiredString(o, "actorID");
    b.ownerTurn = json::requiredInt64(o, "ownerTurn");
    b.skillID = json::requiredString(o, "skillID");
    b.kind = decodeEnum(kStatusKindRaw, o, "kind");
    // landed is required like every other field here, so an outcome cannot leave out whether the
    // debuff hit.
    b.landed = json::requiredBool(o, "landed");
    b.evidence = json::requiredString(o, "evidence");
    return b;
}

json::Value encode(const BossDebuffOutcome& b) {
    json::Object o;
    o.add("actorID", b.actorID);
    o.add("ownerTurn", b.ownerTurn);
    o.add("skillID", b.skillID);
    o.add("kind", rawValue(b.kind));
    o.add("landed", b.landed);
    o.add("evidence", b.evidence);
    return o;
}

BuffSlotObservation decodeBuffSlotObservation(const json::Object& o) {
    // The action is a nested object read by decodeScheduledAction, followed by target, slot count
    // and evidence in BuffSlotObservation's field order.
    return {decodeScheduledAction(json::requiredObject(o, "action")), json::requiredString(o, "targetID"),
            json::requiredInt64(o, "occupiedSlots"), json::requiredString(o, "evidence")};
}

json::Value encode(const BuffSlotObservation& b) {
    json::Object o;
    o.add("action", encode(b.action));
    o.add("targetID", b.targetID);
    o.add("occupiedSlots", b.occupiedSlots);
    o.add("evidence", b.evidence);
    return o;
}

std::map<std::int64_t, std::vector<std::string>> decodeAccuracyDropTargets(const json::Object& drops) {
    std::map<std::int64_t, std::vector<std::string>> byTurn;
    // Each member name is turned into a boss turn by json::asIntegerKey and its value is read as
    // an array of strings. emplace keeps the first list if two names yield the same turn.
    for (const auto& [key, ids] : drops.members())
        byTurn.emplace(json::asIntegerKey(key, "magicAccuracyDropTargetsByBossTurn"),
                       json::decodeStrings(json::asArray(ids, key), key));
    return byTurn;
}

json::Value encodeAccuracyDropTargets(const std::map<std::int64_t, std::vector<std::string>>& byBossTurn) {
    json::Object drops;
    // Keys are written with std::to_string, so boss turn 3 becomes the key "3", the form
    // decodeAccuracyDropTargets reads back.
    for (const auto& [bossTurn, ids] : byBossTurn) drops.add(std::to_string(bossTurn), json::encodeStrings(ids));
    return drops;
}

Input decodeInput(const json::Object& o) {
    Input in;
    in.members = json::decodeObjects(o, "members", decodeMember);
    in.bossTurns = json::requiredInt64(o, "bossTurns");
    in.bossSpeed = json::requiredDouble(o, "bossSpeed");
    in.affinity = decodeEnum(kAffinityRaw, o, "affinity");
    in.stunTargetID = json::optionalString(o, "stunTargetID");
    in.spiritSlowTargetIDs = json::decodeStrings(o, "spiritSlowTargetIDs");
    // The accuracy-drop map stays absent unless the key holds an object, and playBossTurn consults
    // it only when it is present.
    if (const json::Object* drops = json::optionalObject(o, "magicAccuracyDropTargetsByBossTurn"))
        in.magicAccuracyDropTargetsByBossTurn = decodeAccuracyDropTargets(*drops);
    // The optional outcome, observation and target-choice tables stay empty optionals when their
    // arrays are absent, which keeps "not given" distinct from "given but empty".
    if (const json::Array* outcomes = json::optionalArray(o, "bossDebuffOutcomes"))
        in.bossDebuffOutcomes = json::decodeObjects(*outcomes, "bossDebuffOutcomes", decodeBossDebuffOutcome);
    if (const json::Array* observations = json::optionalArray(o, "buffSlotObservations"))
        in.buffSlotObservations =
            json::decodeObjects(*observations, "buffSlotObservations", decodeBuffSlotObservation);
    in.procs = json::decodeObjects(o, "procs", decodeProc);
    if (const json::Array* choices = json::optionalArray(o, "targetChoices"))
        in.targetChoices = json::decodeObjects(*choices, "targetChoices", decodeTargetChoice);
    // The hold flag is required, unlike the optional tables around it.
    in.holdOpeningExtensionsForShields = json::requiredBool(o, "holdOpeningExtensionsForShields");
    in.warnings = json::decodeStrings(o, "warnings");
    return in;
}

json::Value encode(const Input& in) {
    json::Object o;
    o.add("members", json::encodeEach(in.members));
    o.add("bossTurns", in.bossTurns);
    o.add("bossSpeed", in.bossSpeed);
    o.add("affinity", rawValue(in.affinity));
    json::addOptional(o, "stunTargetID", in.stunTargetID);
    o.add("spiritSlowTargetIDs", json::encodeStrings(in.spiritSlowTargetIDs));
    // Each optional table is written only when set, so a present but empty table still goes out as
    // an empty array or object and reads back as present.
    if (in.magicAccuracyDropTargetsByBossTurn)
        o.add("magicAccuracyDropTargetsByBossTurn", encodeAccuracyDropTargets(*in.magicAccuracyDropTargetsByBossTurn));
    if (in.bossDebuffOutcomes) o.add("bossDebuffOutcomes", json::encodeEach(*in.bossDebuffOutcomes));
    if (in.buffSlotObservations) o.add("buffSlotObservations", json::encodeEach(*in.buffSlotObservations));
    o.add("procs", json::encodeEach(in.procs));
    if (in.targetChoices) o.add("targetChoices", json::encodeEach(*in.targetChoices));
    o.add("holdOpeningExtensionsForShields", in.holdOpeningExtensionsForShields);
    o.add("warnings", json::encodeStrings(in.warnings));
    return o;
}

}  // namespace raid::ClanBossRotation
