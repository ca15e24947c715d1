#include "account/account_champion.hpp"

#include "json/json.hpp"
#include "json/json_fields.hpp"
#include "json/json_lists.hpp"

namespace raid {

namespace {

SkillLevels decodeSkillLevels(json::ObjectView object, std::string_view key) {
    SkillLevels levels;
    // Writers give the keys in order, so each goes in at the end without a search.
    for (const auto [skill, level] : object) levels.emplace_hint(levels.end(), skill, json::view::asInt64(level, key));
    return levels;
}

constexpr json::Keys kAwakeningKeys{"grade", "blessingID"};
constexpr json::Keys kChampionKeys{"instanceID",         "championID",   "rank",          "level",
                                   "stats",              "equipmentSets", "skillLevels",  "masteries",
                                   "gear",               "maximumSkillLevels", "masteryLimit", "awakening",
                                   "empowerLevel",       "relics",       "statInputs",    "mainFormActiveSkillIDs"};

}  // namespace

AccountAwakening decodeAccountAwakening(json::ObjectView object) {
    const json::view::Fields<kAwakeningKeys> fields(object);
    return {fields.requiredInt64("grade"), fields.optionalInt64("blessingID")};
}

void encode(json::Writer& out, const AccountAwakening& awakening) {
    json::writeFields<kAwakeningKeys>(out, awakening.grade, awakening.blessingID);
}

json::Value encode(const AccountAwakening& awakening) { return json::encodeTree(awakening); }

AccountChampion decodeAccountChampion(json::ObjectView object) {
    const json::view::Fields<kChampionKeys> fields(object);
    AccountChampion c;
    c.instanceID = fields.requiredString("instanceID");
    c.championID = fields.requiredString("championID");
    c.rank = fields.requiredInt64("rank");
    c.level = fields.requiredInt64("level");
    c.stats = decodeEquippedStats(fields.requiredObject("stats"));
    c.equipmentSets = json::view::decodeStrings(fields.requiredArray("equipmentSets"), "equipmentSets");
    c.skillLevels = decodeSkillLevels(fields.requiredObject("skillLevels"), "skillLevels");
    c.masteries = json::view::decodeStrings(fields.requiredArray("masteries"), "masteries");
    if (const auto gear = fields.optionalArray("gear")) c.gear = json::view::decodeObjects(*gear, "gear", decodeAccountGear);
    if (const auto limits = fields.optionalObject("maximumSkillLevels"))
        c.maximumSkillLevels = decodeSkillLevels(*limits, "maximumSkillLevels");
    c.masteryLimit = fields.optionalInt64("masteryLimit");
    if (const auto awakening = fields.optionalObject("awakening")) c.awakening = decodeAccountAwakening(*awakening);
    c.empowerLevel = fields.optionalInt64("empowerLevel");
    if (const auto relics = fields.optionalArray("relics"))
        c.relics = json::view::decodeObjects(*relics, "relics", decodeAccountRelic);
    if (const auto inputs = fields.optionalObject("statInputs")) c.statInputs = decodeEquippedStatInputs(*inputs);
    if (const auto ids = fields.optionalArray("mainFormActiveSkillIDs")) {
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
