#include "account/account_champion.hpp"

#include "json/json.hpp"
#include "json/json_fields.hpp"
#include "json/json_lists.hpp"

namespace raid {

namespace {

SkillLevels decodeSkillLevels(json::ObjectView object, std::string_view key) {
    SkillLevels levels;
    for (const auto [skill, level] : object) levels.emplace(skill, json::view::asInt64(level, key));
    return levels;
}

constexpr json::Keys kAwakeningKeys{"grade", "blessingID"};
constexpr json::Keys kChampionKeys{"instanceID",         "championID",   "rank",          "level",
                                   "stats",              "equipmentSets", "skillLevels",  "masteries",
                                   "gear",               "maximumSkillLevels", "masteryLimit", "awakening",
                                   "empowerLevel",       "relics",       "statInputs",    "mainFormActiveSkillIDs"};

}  // namespace

AccountAwakening decodeAccountAwakening(json::ObjectView object) {
    return {json::view::requiredInt64(object, "grade"), json::view::optionalInt64(object, "blessingID")};
}

void encode(json::Writer& out, const AccountAwakening& awakening) {
    json::writeFields<kAwakeningKeys>(out, awakening.grade, awakening.blessingID);
}

json::Value encode(const AccountAwakening& awakening) { return json::encodeTree(awakening); }

AccountChampion decodeAccountChampion(json::ObjectView object) {
    AccountChampion c;
    c.instanceID = json::view::requiredString(object, "instanceID");
    c.championID = json::view::requiredString(object, "championID");
    c.rank = json::view::requiredInt64(object, "rank");
    c.level = json::view::requiredInt64(object, "level");
    c.stats = decodeEquippedStats(json::view::requiredObject(object, "stats"));
    c.equipmentSets = json::view::decodeStrings(object, "equipmentSets");
    c.skillLevels = decodeSkillLevels(json::view::requiredObject(object, "skillLevels"), "skillLevels");
    c.masteries = json::view::decodeStrings(object, "masteries");
    if (const auto gear = json::view::optionalArray(object, "gear"))
        c.gear = json::view::decodeObjects(*gear, "gear", decodeAccountGear);
    if (const auto limits = json::view::optionalObject(object, "maximumSkillLevels"))
        c.maximumSkillLevels = decodeSkillLevels(*limits, "maximumSkillLevels");
    c.masteryLimit = json::view::optionalInt64(object, "masteryLimit");
    if (const auto awakening = json::view::optionalObject(object, "awakening"))
        c.awakening = decodeAccountAwakening(*awakening);
    c.empowerLevel = json::view::optionalInt64(object, "empowerLevel");
    if (const auto relics = json::view::optionalArray(object, "relics"))
        c.relics = json::view::decodeObjects(*relics, "relics", decodeAccountRelic);
    if (const auto inputs = json::view::optionalObject(object, "statInputs"))
        c.statInputs = decodeEquippedStatInputs(*inputs);
    if (const auto ids = json::view::optionalArray(object, "mainFormActiveSkillIDs")) {
        std::vector<std::int64_t> skills;
        skills.reserve(ids->size());
        for (const json::ValueView id : *ids) skills.push_back(json::view::asInt64(id, "mainFormActiveSkillIDs"));
        c.mainFormActiveSkillIDs = std::move(skills);
    }
    return c;
}

void encode(json::Writer& out, const AccountChampion& c) {
    json::writeFields<kChampionKeys>(out, c.instanceID, c.championID, c.rank, c.level, c.stats, c.equipmentSets,
                                     c.skillLevels, c.masteries, c.gear, c.maximumSkillLevels, c.masteryLimit,
                                     c.awakening, c.empowerLevel, c.relics, c.statInputs, c.mainFormActiveSkillIDs);
}

json::Value encode(const AccountChampion& c) { return json::encodeTree(c); }

}  // namespace raid
