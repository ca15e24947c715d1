// The JSON form of the rotation records: one object per record, keys the field names,
// optional fields left out when absent (a null reads as absent), enumerations as their case
// names, integer-keyed maps keyed by canonical decimal text. Decoding throws json::DecodeError
// and never runs the input check; encoding fails only on a number JSON cannot hold.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "clanboss/rotation_report.hpp"
#include "clanboss/shield_scenario.hpp"
#include "json/json.hpp"

namespace raid::ClanBossRotation {

Status decodeStatus(const json::Object& object);
Effect decodeEffect(const json::Object& object);
AutoRefresh decodeAutoRefresh(const json::Object& object);
Action decodeAction(const json::Object& object);
Preset decodePreset(const json::Object& object);
Member decodeMember(const json::Object& object);
ScheduledAction decodeScheduledAction(const json::Object& object);
Proc decodeProc(const json::Object& object);
TargetChoice decodeTargetChoice(const json::Object& object);
BossDebuffOutcome decodeBossDebuffOutcome(const json::Object& object);
BuffSlotObservation decodeBuffSlotObservation(const json::Object& object);
Input decodeInput(const json::Object& object);

ActorState decodeActorState(const json::Object& object);
Event decodeEvent(const json::Object& object);
BossWindow decodeBossWindow(const json::Object& object);
Report decodeReport(const json::Object& object);
ObservedTurn decodeObservedTurn(const json::Object& object);
Comparison decodeComparison(const json::Object& object);

ShieldScenario decodeShieldScenario(const json::Object& object);
ShieldReplay::Hit decodeShieldReplayHit(const json::Object& object);
ShieldReplay::BossAttack decodeShieldReplayBossAttack(const json::Object& object);
ShieldReplay decodeShieldReplay(const json::Object& object);

// The per-boss-turn copy lists of a Magic boss's accuracy drops, keyed by decimal boss turn.
std::map<std::int64_t, std::vector<std::string>> decodeAccuracyDropTargets(const json::Object& object);
json::Value encodeAccuracyDropTargets(const std::map<std::int64_t, std::vector<std::string>>& byBossTurn);

json::Value encode(const Status& status);
// The records a report holds many of, written as they are made (keys in byte order).
void encode(json::Writer& out, const Status& status);
void encode(json::Writer& out, const ActorState& state);
void encode(json::Writer& out, const Event& event);
json::Value encode(const ShieldScaling& scaling);
json::Value encode(const Effect& effect);
json::Value encode(const AutoRefresh& refresh);
json::Value encode(const Action& action);
json::Value encode(const Preset& preset);
json::Value encode(const Member& member);
json::Value encode(const ScheduledAction& action);
json::Value encode(const Proc& proc);
json::Value encode(const TargetChoice& choice);
json::Value encode(const BossDebuffOutcome& outcome);
json::Value encode(const BuffSlotObservation& observation);
json::Value encode(const Input& input);

json::Value encode(const ActorState& state);
json::Value encode(const Event& event);
json::Value encode(const BossWindow& window);
json::Value encode(const Report& report);
json::Value encode(const ObservedTurn& turn);
json::Value encode(const Comparison& comparison);

json::Value encode(const ShieldScenario::OpeningShield& shield);
json::Value encode(const ShieldScenario& scenario);
json::Value encode(const ShieldReplay::Hit& hit);
json::Value encode(const ShieldReplay::BossAttack& attack);
json::Value encode(const ShieldReplay& replay);

}  // namespace raid::ClanBossRotation
