#include "scoring/clan_boss_team_assessment.hpp"

#include <algorithm>

#include "common/hasher.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace raid {

std::int64_t ClanBossTeamAssessment::capturedMemberCount() const {
    return std::count_if(members.begin(), members.end(), [](const Member& m) { return m.stats.has_value(); });
}

std::size_t hashValue(const ClanBossTeamAssessment::Member& m) {
    Hasher h;
    h.addString(m.instanceID).addString(m.name);
    h.addOptional(m.stats, [](Hasher& hh, const EquippedStats& s) { hh.addHash(hashValue(s)); });
    h.addBool(m.areaCaptured).addDouble(m.estimatedTurnsPerBossTurn).addDouble(m.attackIndex);
    return h.value();
}

std::size_t hashValue(const ClanBossTeamAssessment& a) {
    Hasher h;
    h.addString(a.modelVersion).addString(rawValue(a.difficulty));
    h.addInt(static_cast<std::int64_t>(a.members.size()));
    for (const auto& m : a.members) h.addHash(hashValue(m));
    h.addDouble(a.directAttackIndex)
        .addDouble(a.alliedAttackIndex)
        .addDouble(a.poisonBurnIndex)
        .addDouble(a.retaliationIndex)
        .addDouble(a.survivalIndex)
        .addDouble(a.extensionSupply)
        .addInt(a.dedicatedDamageCount);
    h.addInt(static_cast<std::int64_t>(a.warnings.size()));
    for (const auto& w : a.warnings) h.addString(w);
    h.addOptional(a.minimumDamageReduction, [](Hasher& hh, double v) { hh.addDouble(v); });
    h.addOptional(a.shieldAssessment, [](Hasher& hh, const ClanBossShieldAssessment& s) { hh.addHash(hashValue(s)); });
    return h.value();
}

ClanBossTeamAssessment::Member decodeClanBossTeamAssessmentMember(const json::Object& object) {
    ClanBossTeamAssessment::Member m;
    m.instanceID = json::requiredString(object, "instanceID");
    m.name = json::requiredString(object, "name");
    if (const auto* stats = json::optionalObject(object, "stats")) m.stats = decodeEquippedStats(*stats);
    m.areaCaptured = json::requiredBool(object, "areaCaptured");
    m.estimatedTurnsPerBossTurn = json::requiredDouble(object, "estimatedTurnsPerBossTurn");
    m.attackIndex = json::requiredDouble(object, "attackIndex");
    return m;
}

ClanBossTeamAssessment decodeClanBossTeamAssessment(const json::Object& object) {
    ClanBossTeamAssessment a;
    a.modelVersion = json::requiredString(object, "modelVersion");
    a.difficulty = decodeRaw(kClanBossDifficultyRaw, json::requiredString(object, "difficulty"), "difficulty");
    a.members = json::decodeObjects(object, "members", decodeClanBossTeamAssessmentMember);
    a.directAttackIndex = json::requiredDouble(object, "directAttackIndex");
    a.alliedAttackIndex = json::requiredDouble(object, "alliedAttackIndex");
    a.poisonBurnIndex = json::requiredDouble(object, "poisonBurnIndex");
    a.retaliationIndex = json::requiredDouble(object, "retaliationIndex");
    a.survivalIndex = json::requiredDouble(object, "survivalIndex");
    a.extensionSupply = json::requiredDouble(object, "extensionSupply");
    a.dedicatedDamageCount = json::requiredInt64(object, "dedicatedDamageCount");
    a.warnings = json::decodeStrings(object, "warnings");
    a.minimumDamageReduction = json::optionalDouble(object, "minimumDamageReduction");
    if (const auto* shield = json::optionalObject(object, "shieldAssessment"))
        a.shieldAssessment = decodeClanBossShieldAssessment(*shield);
    return a;
}

json::Value encode(const ClanBossTeamAssessment::Member& m) {
    json::Object o;
    o.add("instanceID", m.instanceID);
    o.add("name", m.name);
    if (m.stats) o.add("stats", encode(*m.stats));
    o.add("areaCaptured", m.areaCaptured);
    o.add("estimatedTurnsPerBossTurn", m.estimatedTurnsPerBossTurn);
    o.add("attackIndex", m.attackIndex);
    return o;
}

json::Value encode(const ClanBossTeamAssessment& a) {
    json::Object o;
    o.add("modelVersion", a.modelVersion);
    o.add("difficulty", rawValue(a.difficulty));
    o.add("members", json::encodeEach(a.members));
    o.add("directAttackIndex", a.directAttackIndex);
    o.add("alliedAttackIndex", a.alliedAttackIndex);
    o.add("poisonBurnIndex", a.poisonBurnIndex);
    o.add("retaliationIndex", a.retaliationIndex);
    o.add("survivalIndex", a.survivalIndex);
    o.add("extensionSupply", a.extensionSupply);
    o.add("dedicatedDamageCount", a.dedicatedDamageCount);
    o.add("warnings", json::encodeStrings(a.warnings));
    json::addOptional(o, "minimumDamageReduction", a.minimumDamageReduction);
    if (a.shieldAssessment) o.add("shieldAssessment", encode(*a.shieldAssessment));
    return o;
}

}  // namespace raid
