#include "account/account_champion.hpp"

#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace raid {

namespace {

SkillLevels decodeSkillLevels(const json::Object& object, std::string_view key) {
    SkillLevels levels;
    for (const auto& [skill, level] : object.members()) levels.emplace(skill, json::asInt64(level, key));
    return levels;
}

void writeSkillLevels(json::Writer& out, const SkillLevels& levels) {
    out.beginObject();
    for (const auto& [skill, level] : levels) out.field(skill, level);
    out.endObject();
}

}  // namespace

AccountAwakening decodeAccountAwakening(const json::Object& object) {
    return {json::requiredInt64(object, "grade"), json::optionalInt64(object, "blessingID")};
}

void encode(json::Writer& out, const AccountAwakening& awakening) {
    out.beginObject();
    out.field("grade", awakening.grade);
    out.optionalField("blessingID", awakening.blessingID);
    out.endObject();
}

json::Value encode(const AccountAwakening& awakening) { return json::encodeTree(awakening); }

AccountChampion decodeAccountChampion(const json::Object& object) {
    AccountChampion c;
    c.instanceID = json::requiredString(object, "instanceID");
    c.championID = json::requiredString(object, "championID");
    c.rank = json::requiredInt64(object, "rank");
    c.level = json::requiredInt64(object, "level");
    c.stats = decodeEquippedStats(json::requiredObject(object, "stats"));
    c.equipmentSets = json::decodeStrings(object, "equipmentSets");
    c.skillLevels = decodeSkillLevels(json::requiredObject(object, "skillLevels"), "skillLevels");
    c.masteries = json::decodeStrings(object, "masteries");
    if (const auto* gear = json::optionalArray(object, "gear"))
        c.gear = json::decodeObjects(*gear, "gear", decodeAccountGear);
    if (const auto* limits = json::optionalObject(object, "maximumSkillLevels"))
        c.maximumSkillLevels = decodeSkillLevels(*limits, "maximumSkillLevels");
    c.masteryLimit = json::optionalInt64(object, "masteryLimit");
    if (const auto* awakening = json::optionalObject(object, "awakening"))
        c.awakening = decodeAccountAwakening(*awakening);
    c.empowerLevel = json::optionalInt64(object, "empowerLevel");
    if (const auto* relics = json::optionalArray(object, "relics"))
        c.relics = json::decodeObjects(*relics, "relics", decodeAccountRelic);
    if (const auto* inputs = json::optionalObject(object, "statInputs"))
        c.statInputs = decodeEquippedStatInputs(*inputs);
    if (const auto* ids = json::optionalArray(object, "mainFormActiveSkillIDs")) {
        std::vector<std::int64_t> skills;
        skills.reserve(ids->size());
        for (const auto& id : *ids) skills.push_back(json::asInt64(id, "mainFormActiveSkillIDs"));
        c.mainFormActiveSkillIDs = std::move(skills);
    }
    return c;
}

void encode(json::Writer& out, const AccountChampion& c) {
    out.beginObject();
    out.field("instanceID", c.instanceID);
    out.field("championID", c.championID);
    out.field("rank", c.rank);
    out.field("level", c.level);
    out.key("stats");
    encode(out, c.stats);
    out.key("equipmentSets");
    json::writeStrings(out, c.equipmentSets);
    out.key("skillLevels");
    writeSkillLevels(out, c.skillLevels);
    out.key("masteries");
    json::writeStrings(out, c.masteries);
    if (c.gear) {
        out.key("gear");
        json::writeEach(out, *c.gear);
    }
    if (c.maximumSkillLevels) {
        out.key("maximumSkillLevels");
        writeSkillLevels(out, *c.maximumSkillLevels);
    }
    out.optionalField("masteryLimit", c.masteryLimit);
    if (c.awakening) {
        out.key("awakening");
        encode(out, *c.awakening);
    }
    out.optionalField("empowerLevel", c.empowerLevel);
    if (c.relics) {
        out.key("relics");
        json::writeEach(out, *c.relics);
    }
    if (c.statInputs) {
        out.key("statInputs");
        encode(out, *c.statInputs);
    }
    if (c.mainFormActiveSkillIDs) {
        out.key("mainFormActiveSkillIDs");
        out.beginArray();
        for (auto id : *c.mainFormActiveSkillIDs) out.value(id);
        out.endArray();
    }
    out.endObject();
}

json::Value encode(const AccountChampion& c) { return json::encodeTree(c); }

}  // namespace raid
