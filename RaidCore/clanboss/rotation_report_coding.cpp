// JSON of the report records, the comparison, the shield scenario and the shield replay.
#include "clanboss/rotation_coding.hpp"
#include "clanboss/rotation_coding_support.hpp"
#include "json/json_lists.hpp"

namespace raid::ClanBossRotation {

using namespace coding;

// Fields read with the required readers must be present. The optional readers leave their member
// empty when the key is missing.
ActorState decodeActorState(const json::Object& o) {
    ActorState s;
    s.instanceID = json::requiredString(o, "instanceID");
    s.turnCount = json::requiredInt64(o, "turnCount");
    s.turnMeterPercent = json::requiredDouble(o, "turnMeterPercent");
    s.effectiveSpeed = json::requiredDouble(o, "effectiveSpeed");
    s.effectiveAccuracy = json::optionalDouble(o, "effectiveAccuracy");
    // Cooldowns are decoded as an integer map and then moved one entry at a time into the
    // SkillCooldowns table.
    for (auto& [id, turns] : decodeIntegerMap(o, "cooldowns")) s.cooldowns.emplace(id, turns);
    s.statuses = json::decodeObjects(o, "statuses", decodeStatus);
    s.hp = json::optionalDouble(o, "hp");
    // An absent key leaves shieldHPBySource as nullopt, while an empty object gives an empty map,
    // so the two cases stay distinct across a round trip.
    if (const json::Object* shields = json::optionalObject(o, "shieldHPBySource"))
        s.shieldHPBySource = decodeNumberMap(*shields, "shieldHPBySource");
    return s;
}

// Keys are written by hand in ascending byte order, which beginObjectInKeyOrder depends on. Any
// new field must be placed at its sorted position among these, not appended at the end.
void encode(json::Writer& out, const ActorState& s) {
    out.beginObjectInKeyOrder();
    out.key("cooldowns");
    out.beginObjectInKeyOrder();   // the table is sorted by skill id
    for (const auto& [id, turns] : s.cooldowns) out.field(id, turns);
    out.endObject();
    out.optionalField("effectiveAccuracy", s.effectiveAccuracy);
    out.field("effectiveSpeed", s.effectiveSpeed);
    out.optionalField("hp", s.hp);
    out.field("instanceID", s.instanceID);
    // The shield table appears only when it is set, matching the optional decode above.
    if (s.shieldHPBySource) {
        out.key("shieldHPBySource");
        out.beginObjectInKeyOrder();
        for (const auto& [source, hp] : *s.shieldHPBySource) out.field(source, hp);
        out.endObject();
    }
    out.key("statuses");
    json::writeEach(out, s.statuses);
    out.field("turnCount", s.turnCount);
    out.field("turnMeterPercent", s.turnMeterPercent);
    out.endObject();
}

json::Value encode(const ActorState& s) { return json::encodeTree(s); }

// Every scalar field is required. bossStatuses and selectedAllyID are the only members that may be
// missing.
Event decodeEvent(const json::Object& o) {
    Event e;
    e.index = json::requiredInt64(o, "index");
    e.turn = json::requiredInt64(o, "turn");
    e.tick = json::requiredInt64(o, "tick");
    e.bossTurn = json::requiredInt64(o, "bossTurn");
    e.actorID = json::requiredString(o, "actorID");
    e.actorName = json::requiredString(o, "actorName");
    e.kind = json::requiredString(o, "kind");
    e.skillID = json::requiredString(o, "skillID");
    e.skillName = json::requiredString(o, "skillName");
    e.meterBeforeReset = json::requiredDouble(o, "meterBeforeReset");
    e.notes = json::decodeStrings(o, "notes");
    e.states = json::decodeObjects(o, "states", decodeActorState);
    // A missing bossStatuses array stays nullopt, while an empty array becomes an empty list.
    if (const json::Array* boss = json::optionalArray(o, "bossStatuses"))
        e.bossStatuses = json::decodeObjects(*boss, "bossStatuses", decodeStatus);
    e.selectedAllyID = json::optionalString(o, "selectedAllyID");
    return e;
}

// The keys follow byte order. "actorID" precedes "actorName" because 'I' < 'N', and "bossStatuses"
// precedes "bossTurn" because 'S' < 'T'.
void encode(json::Writer& out, const Event& e) {
    out.beginObjectInKeyOrder();
    out.field("actorID", e.actorID);
    out.field("actorName", e.actorName);
    if (e.bossStatuses) {
        out.key("bossStatuses");
        json::writeEach(out, *e.bossStatuses);
    }
    out.field("bossTurn", e.bossTurn);
    out.field("index", e.index);
    out.field("kind", e.kind);
    out.field("meterBeforeReset", e.meterBeforeReset);
    out.key("notes");
    json::writeStrings(out, e.notes);
    out.optionalField("selectedAllyID", e.selectedAllyID);
    out.field("skillID", e.skillID);
    out.field("skillName", e.skillName);
    out.key("states");
    // The member snapshots are most of an event's text. Writing them inline means writeReport's
    // flushes after each event keep the pieces near their size limit.
    json::writeEach(out, e.states);
    out.field("tick", e.tick);
    out.field("turn", e.turn);
    out.endObject();
}

json::Value encode(const Event& e) { return json::encodeTree(e); }

BossWindow decodeBossWindow(const json::Object& o) {
    BossWindow w;
    w.bossTurn = json::requiredInt64(o, "bossTurn");
    w.tick = json::requiredInt64(o, "tick");
    w.attack = json::requiredString(o, "attack");
    w.shieldTurnsByCopy = decodeIntegerMap(o, "shieldTurnsByCopy");
    w.unshieldedCopyIDs = json::decodeStrings(o, "unshieldedCopyIDs");
    return w;
}

// The window is built as a tree whose keys are added in field order, not sorted order.
json::Value encode(const BossWindow& w) {
    json::Object o;
    o.add("bossTurn", w.bossTurn);
    o.add("tick", w.tick);
    o.add("attack", w.attack);
    o.add("shieldTurnsByCopy", encodeMap(w.shieldTurnsByCopy));
    o.add("unshieldedCopyIDs", json::encodeStrings(w.unshieldedCopyIDs));
    return o;
}

// modelVersion is read as stored and is not compared with the current version constants.
// shieldReplay is decoded only when its key is present.
Report decodeReport(const json::Object& o) {
    Report r;
    r.modelVersion = json::requiredString(o, "modelVersion");
    r.input = decodeInput(json::requiredObject(o, "input"));
    r.events = json::decodeObjects(o, "events", decodeEvent);
    r.bossWindows = json::decodeObjects(o, "bossWindows", decodeBossWindow);
    r.completedBossTurns = json::requiredInt64(o, "completedBossTurns");
    r.horizonReached = json::requiredBool(o, "horizonReached");
    r.turnCounts = decodeIntegerMap(o, "turnCounts");
    r.assumptions = json::decodeStrings(o, "assumptions");
    r.warnings = json::decodeStrings(o, "warnings");
    r.validationStatus = json::requiredString(o, "validationStatus");
    if (const json::Object* replay = json::optionalObject(o, "shieldReplay")) r.shieldReplay = decodeShieldReplay(*replay);
    return r;
}

// A tree writer with no sink never flushes, so take() returns the whole document. The tests
// compare this document, written with sorted keys and pretty output, against the streamed text.
json::Value encode(const Report& r) {
    json::Writer out(json::Writer::Tree{});
    writeReport(out, r);
    return out.take();
}

ObservedTurn decodeObservedTurn(const json::Object& o) {
    // The braced list follows ObservedTurn's field order: actor, skill, then the optional tick.
    return {json::requiredString(o, "actorID"), json::requiredString(o, "skillID"), json::optionalInt64(o, "tick")};
}

json::Value encode(const ObservedTurn& t) {
    json::Object o;
    o.add("actorID", t.actorID);
    o.add("skillID", t.skillID);
    json::addOptional(o, "tick", t.tick);
    return o;
}

// expected and observed are decoded only when present, mirroring encode(Comparison), which adds
// them only when set.
Comparison decodeComparison(const json::Object& o) {
    Comparison c;
    c.status = json::requiredString(o, "status");
    c.matchingTurns = json::requiredInt64(o, "matchingTurns");
    c.firstDivergentTurn = json::optionalInt64(o, "firstDivergentTurn");
    if (const json::Object* expected = json::optionalObject(o, "expected")) c.expected = decodeObservedTurn(*expected);
    if (const json::Object* observed = json::optionalObject(o, "observed")) c.observed = decodeObservedTurn(*observed);
    return c;
}

json::Value encode(const Comparison& c) {
    json::Object o;
    o.add("status", c.status);
    o.add("matchingTurns", c.matchingTurns);
    json::addOptional(o, "firstDivergentTurn", c.firstDivergentTurn);
    if (c.expected) o.add("expected", encode(*c.expected));
    if (c.observed) o.add("observed", encode(*c.observed));
    return o;
}

// Every scenario field is required except openingShieldsByCopy and growthPercent.
ShieldScenario decodeShieldScenario(const json::Object& o) {
    ShieldScenario s;
    if (const json::Object* opening = json::optionalObject(o, "openingShieldsByCopy")) {
        // The map is created as soon as the key exists, so an empty object decodes to an empty map
        // rather than nullopt. Each entry must be an object holding hp and turns.
        auto& shields = s.openingShieldsByCopy.emplace();
        for (const auto& [id, shield] : opening->members()) {
            const json::Object& so = json::asObject(shield, id);
            shields.emplace(id, ShieldScenario::OpeningShield{json::requiredDouble(so, "hp"),
                                                              json::requiredInt64(so, "turns")});
        }
    }
    // Each caster's value must be an object of numbers, which is decoded into that caster's inner
    // map.
    for (const auto& [caster, skills] : json::requiredObject(o, "skillShieldHPByCaster").members())
        s.skillShieldHPByCaster.emplace(caster, decodeNumberMap(json::asObject(skills, caster), caster));
    s.growthPercent = json::optionalDouble(o, "growthPercent");
    s.shieldHPCap = json::requiredDouble(o, "shieldHPCap");
    // incomingDamage is an array of number maps, and row order is kept as stored.
    for (const json::Value& row : json::requiredArray(o, "incomingDamage"))
        s.incomingDamage.push_back(decodeNumberMap(json::asObject(row, "incomingDamage"), "incomingDamage"));
    s.evidence = json::requiredString(o, "evidence");
    return s;
}

json::Value encode(const ShieldScenario::OpeningShield& shield) {
    json::Object o;
    o.add("hp", shield.hp);
    o.add("turns", shield.turns);
    return o;
}

json::Value encode(const ShieldScenario& s) {
    json::Object o;
    // The opening shields are written only when the optional is set, so nullopt and an empty map
    // encode differently.
    if (s.openingShieldsByCopy) {
        json::Object opening;
        for (const auto& [id, shield] : *s.openingShieldsByCopy) opening.add(id, encode(shield));
        o.add("openingShieldsByCopy", std::move(opening));
    }
    json::Object capacities;
    for (const auto& [caster, skills] : s.skillShieldHPByCaster) capacities.add(caster, encodeMap(skills));
    o.add("skillShieldHPByCaster", std::move(capacities));
    json::addOptional(o, "growthPercent", s.growthPercent);
    o.add("shieldHPCap", s.shieldHPCap);
    json::Array rows;
    for (const auto& row : s.incomingDamage) rows.push_back(encodeMap(row));
    o.add("incomingDamage", std::move(rows));
    o.add("evidence", s.evidence);
    return o;
}

// magmaDamageReturned is the hit's only optional field.
ShieldReplay::Hit decodeShieldReplayHit(const json::Object& o) {
    ShieldReplay::Hit h;
    h.copyID = json::requiredString(o, "copyID");
    h.incomingDamage = json::requiredDouble(o, "incomingDamage");
    h.shieldHPBefore = decodeNumberMap(json::requiredObject(o, "shieldHPBefore"), "shieldHPBefore");
    h.shieldHPAfter = decodeNumberMap(json::requiredObject(o, "shieldHPAfter"), "shieldHPAfter");
    h.hpBefore = json::requiredDouble(o, "hpBefore");
    h.hpAfter = json::requiredDouble(o, "hpAfter");
    h.magmaDamageReturned = json::optionalDouble(o, "magmaDamageReturned");
    return h;
}

json::Value encode(const ShieldReplay::Hit& h) {
    json::Object o;
    o.add("copyID", h.copyID);
    o.add("incomingDamage", h.incomingDamage);
    o.add("shieldHPBefore", encodeMap(h.shieldHPBefore));
    o.add("shieldHPAfter", encodeMap(h.shieldHPAfter));
    o.add("hpBefore", h.hpBefore);
    o.add("hpAfter", h.hpAfter);
    json::addOptional(o, "magmaDamageReturned", h.magmaDamageReturned);
    return o;
}

ShieldReplay::BossAttack decodeShieldReplayBossAttack(const json::Object& o) {
    // The braced list follows BossAttack's field order: bossTurn, then hits.
    return {json::requiredInt64(o, "bossTurn"), json::decodeObjects(o, "hits", decodeShieldReplayHit)};
}

json::Value encode(const ShieldReplay::BossAttack& a) {
    json::Object o;
    o.add("bossTurn", a.bossTurn);
    o.add("hits", json::encodeEach(a.hits));
    return o;
}

ShieldReplay decodeShieldReplay(const json::Object& o) {
    ShieldReplay r;
    r.scenario = decodeShieldScenario(json::requiredObject(o, "scenario"));
    r.startingHPByCopy = decodeNumberMap(json::requiredObject(o, "startingHPByCopy"), "startingHPByCopy");
    r.attacks = json::decodeObjects(o, "attacks", decodeShieldReplayBossAttack);
    // firstDeathBossTurn stays empty when the key is missing, and encode below leaves it out when
    // empty.
    r.firstDeathBossTurn = json::optionalInt64(o, "firstDeathBossTurn");
    r.validationStatus = json::requiredString(o, "validationStatus");
    return r;
}

json::Value encode(const ShieldReplay& r) {
    json::Object o;
    o.add("scenario", encode(r.scenario));
    o.add("startingHPByCopy", encodeMap(r.startingHPByCopy));
    o.add("attacks", json::encodeEach(r.attacks));
    json::addOptional(o, "firstDeathBossTurn", r.firstDeathBossTurn);
    o.add("validationStatus", r.validationStatus);
    return o;
}

}  // namespace raid::ClanBossRotation
