#include "clanboss/clan_boss_formulas.hpp"

#include <string>

#include "common/raw_values.hpp"
#include "common/resources.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace raid {
namespace {

using Formulas = ClanBossFormulas;

std::vector<std::int64_t> decodeIntegers(const json::Array& array, std::string_view what) {
    std::vector<std::int64_t> values;
    values.reserve(array.size());
    for (const json::Value& v : array) values.push_back(json::asInt64(v, what));
    return values;
}

std::optional<std::vector<std::int64_t>> optionalIntegers(const json::Object& o, std::string_view key) {
    if (const json::Array* array = json::optionalArray(o, key)) return decodeIntegers(*array, key);
    return std::nullopt;
}

Formulas::Hit decodeHit(const json::Object& o) {
    Formulas::Hit hit;
    hit.attack = json::optionalDouble(o, "attack").value_or(0);
    hit.defense = json::optionalDouble(o, "defense").value_or(0);
    hit.hp = json::optionalDouble(o, "hp").value_or(0);
    hit.targetMaxHP = json::optionalDouble(o, "targetMaxHP").value_or(0);
    hit.count = json::optionalInt64(o, "count").value_or(1);
    // Counts size the forecast's hit loops; a wild one is a broken file, not a formula.
    if (hit.count < 0 || hit.count > Formulas::maxHitCount) throw json::DecodeError("count: out of range");
    return hit;
}

Formulas::Skill decodeSkill(const json::Object& o) {
    Formulas::Skill skill;
    skill.hits = json::decodeObjects(o, "hits", decodeHit);
    skill.destroyDefense = json::optionalDouble(o, "destroyDefense");
    skill.lifesteal = json::optionalDouble(o, "lifesteal");
    if (const json::Object* shield = json::optionalObject(o, "shield"))
        skill.shield = Formulas::Shield{
            decodeRaw(ClanBossRotation::kShieldStatRaw, json::requiredString(*shield, "stat"), "stat"),
            json::requiredDouble(*shield, "multiplier")};
    skill.removeBuffChance = json::optionalDouble(o, "removeBuffChance");
    if (const json::Array* notes = json::optionalArray(o, "notes")) skill.notes = json::decodeStrings(*notes, "notes");
    return skill;
}

Formulas::Rules decodeRules(const json::Object& o) {
    Formulas::Rules rules;
    rules.aoeDamageTakenMultiplier = json::optionalDouble(o, "aoeDamageTakenMultiplier");
    if (const json::Object* crit = json::optionalObject(o, "critShield"))
        rules.critShield = Formulas::Rules::CritShield{json::requiredString(*crit, "action"),
                                                      json::requiredDouble(*crit, "maxHPPerCriticalHit")};
    if (const json::Object* burn = json::optionalObject(o, "burnReflect"))
        rules.burnReflect = Formulas::Rules::BurnReflect{
            json::requiredInt64(*burn, "skillID"), json::requiredDouble(*burn, "allyDamageReduction"),
            json::requiredDouble(*burn, "selfDamageReduction"), json::requiredDouble(*burn, "bonusHitChance")};
    return rules;
}

// Skill keys are looked up by the id's plain decimal text, so any other spelling of a number
// ("048801", "+5", "-5") could never be found: the file is refused instead.
void checkSkillKey(std::string_view key) {
    if (json::asIntegerKey(key, "skills") < 0) throw json::DecodeError("skills: negative skill id");
}

Formulas::Champion decodeChampion(const json::Object& o) {
    Formulas::Champion champion;
    champion.skillIDs = optionalIntegers(o, "skillIDs");
    for (const auto& [key, value] : json::requiredObject(o, "skills").members()) {
        checkSkillKey(key);
        champion.skills.emplace(key, decodeSkill(json::asObject(value, "skills")));
    }
    champion.passiveIDs = optionalIntegers(o, "passiveIDs");
    if (const json::Object* rules = json::optionalObject(o, "rules")) champion.rules = decodeRules(*rules);
    return champion;
}

Formulas decodeFormulas(const json::Object& o) {
    Formulas table;
    table.format = json::requiredString(o, "format");
    table.schemaVersion = json::requiredInt64(o, "schemaVersion");
    table.gameVersion = json::requiredString(o, "gameVersion");
    for (const auto& [id, value] : json::requiredObject(o, "champions").members())
        table.champions.emplace(id, decodeChampion(json::asObject(value, "champions")));
    return table;
}

}  // namespace

const Formulas::Skill* Formulas::Champion::skill(std::string_view skillKey) const {
    const auto found = skills.find(skillKey);
    return found == skills.end() ? nullptr : &found->second;
}

const Formulas::Skill* Formulas::Champion::skill(std::int64_t skillID) const {
    return skill(std::string_view(std::to_string(skillID)));
}

const Formulas::Champion* Formulas::champion(std::string_view championID) const {
    const auto found = champions.find(championID);
    return found == champions.end() ? nullptr : &found->second;
}

std::optional<Formulas> Formulas::parse(std::string_view text) {
    if (text.size() > maxFileBytes) return std::nullopt;
    try {
        Formulas table = decodeFormulas(json::asObject(json::parse(text), "file"));
        if (table.format != formatID || table.schemaVersion != supportedSchemaVersion) return std::nullopt;
        return table;
    } catch (const std::exception&) {
        // Decoding errors and running out of memory alike: the consumers report the absence.
        return std::nullopt;
    }
}

std::optional<Formulas> Formulas::load(const std::filesystem::path& file) {
    const std::optional<std::string> text = readFileAtMost(file, maxFileBytes);
    if (!text) return std::nullopt;
    return parse(*text);
}

const Formulas* Formulas::loaded() {
    // A function-local static: initialised once, thread-safe, and never retried after a failure.
    static const std::optional<Formulas> table = []() -> std::optional<Formulas> {
        const auto file = resourceFile(resourceName);
        if (!file) return std::nullopt;
        return load(*file);
    }();
    return table ? &*table : nullptr;
}

}  // namespace raid
