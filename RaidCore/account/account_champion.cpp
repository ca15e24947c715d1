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

json::Value encodeSkillLevels(const SkillLevels& levels) {
    json::Object object;
    object.reserve(levels.size());
    for (const auto& [skill, level] : levels) object.add(skill, level);
    return object;
}

}  // namespace

AccountAwakening decodeAccountAwakening(const json::Object& object) {
    return {json::requiredInt64(object, "grade"), json::optionalInt64(object, "blessingID")};
}

json::Value encode(const AccountAwakening& awakening) {
    json::Object object;
    object.reserve(2);
    object.add("grade", awakening.grade);
    json::addOptional(object, "blessingID", awakening.blessingID);
    return object;
}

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

json::Value encode(const AccountChampion& c) {
    json::Object object;
    object.reserve(16);
    object.add("instanceID", c.instanceID);
    object.add("championID", c.championID);
    object.add("rank", c.rank);
    object.add("level", c.level);
    object.add("stats", encode(c.stats));
    object.add("equipmentSets", json::encodeStrings(c.equipmentSets));
    object.add("skillLevels", encodeSkillLevels(c.skillLevels));
    object.add("masteries", json::encodeStrings(c.masteries));
    if (c.gear) object.add("gear", json::encodeEach(*c.gear));
    if (c.maximumSkillLevels) object.add("maximumSkillLevels", encodeSkillLevels(*c.maximumSkillLevels));
    json::addOptional(object, "masteryLimit", c.masteryLimit);
    if (c.awakening) object.add("awakening", encode(*c.awakening));
    json::addOptional(object, "empowerLevel", c.empowerLevel);
    if (c.relics) object.add("relics", json::encodeEach(*c.relics));
    if (c.statInputs) object.add("statInputs", encode(*c.statInputs));
    if (c.mainFormActiveSkillIDs) {
        json::Array ids;
        ids.reserve(c.mainFormActiveSkillIDs->size());
        for (auto id : *c.mainFormActiveSkillIDs) ids.push_back(id);
        object.add("mainFormActiveSkillIDs", std::move(ids));
    }
    return object;
}

}  // namespace raid
