#include "catalogue_generator.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <stdexcept>

#include "catalogue_rules.hpp"
#include "champion_fields.hpp"
#include "damage_multiplier.hpp"
#include "data_reading.hpp"
#include "skill_text.hpp"

namespace catgen {

namespace {

namespace fs = std::filesystem;


std::string fallbackTarget(const std::string& text, bool passive) {
    if (passive) return "self";
    const std::string t = asciiLower(text);
    if (t.find("all allies") != std::string::npos) return "ally_all";
    if (t.find("ally") != std::string::npos) return "ally_single";
    if (t.find("all enemies") != std::string::npos) return "enemy_all";
    if (t.find("enemy") != std::string::npos || t.find("target") != std::string::npos) return "enemy_single";
    return "self";
}

DraftEffect dfx(std::string kind, std::string type, std::string target) {
    DraftEffect e;
    e.kind = std::move(kind);
    e.type = std::move(type);
    e.target = std::move(target);
    return e;
}

DraftSkill draftSkill(const DataSkill& data, std::size_t place, const std::vector<std::string>& names,
                      const std::string& gameVersion, DraftChampion& champion) {
    auto& problems = champion.problems;
    const SkillReading reading = readSkill(data, place, names);
    const bool passive = reading.passive;
    const ParsedSkill& parsed = reading.parsed;
    for (const auto& p : parsed.problems) problems.push_back(data.name + ": " + p);
    champion.traitHints.insert(parsed.traitHints.begin(), parsed.traitHints.end());
    if (parsed.selfRevive) champion.selfRevive = true;
    if (data.damageMultiplier && asciiLower(*data.damageMultiplier).find("debuff") != std::string::npos)
        champion.traitHints.insert("debuff_scaler");

    DraftSkill skill;
    skill.name = data.name;
    skill.passive = passive;
    skill.passiveTrigger = parsed.passiveTrigger;
    if (parsed.attackTarget) {
        skill.target = std::string(targetRaw(*parsed.attackTarget));
        skill.hits = parsed.hits;
    } else if (!parsed.effects.empty()) {
        skill.target = std::string(targetRaw(parsed.effects.front().target));
    } else {
        skill.target = fallbackTarget(normalizeDescription(data.description), passive);
    }

    // Cooldowns are the fully booked ones, as every model of the catalogue assumes.
    const long long booked = data.mincd >= 1 ? data.mincd : data.cd;
    if (booked >= 1) skill.cooldown = booked;
    if (!passive && (data.mincd < 0 || (data.cd >= 1 && data.mincd < 1))) problems.push_back(data.name + ": booked cooldown unreadable");
    if (!passive && place > 0 && !skill.cooldown) problems.push_back(data.name + ": active skill without a cooldown");

    const double books = data.books ? chanceFromBooks(*data.books) : 0;

    std::optional<DamageMultiplier> multiplier;
    if (data.damageMultiplier) {
        const std::string& text = *data.damageMultiplier;
        if (text.find('?') != std::string::npos) problems.push_back(data.name + ": damage formula unknown");
        multiplier = parseDamageMultiplier(text);
    }
    if (multiplier && multiplier->enemyMaxHp && parsed.attackTarget) {
        DraftEffect e = dfx("enemy_max_hp_damage", "utility", skill.target);
        e.amount = round6(*multiplier->enemyMaxHp * 100);
        skill.effects.push_back(e);
    }
    for (const auto& p : parsed.effects) {
        DraftEffect e = dfx(p.kind, p.type, std::string(targetRaw(p.target)));
        e.chance = bookedChance(p.chancePercent, books);
        e.duration = p.duration;
        e.stacks = p.stacks;
        e.amount = p.amount;
        skill.effects.push_back(e);
    }
    if (parsed.allyAttack) {
        skill.allyAttackSelection = parsed.allyAttack->selection;
        skill.allyAttackCount = parsed.allyAttack->count;
        const bool several = parsed.allyAttack->selection == "all" || parsed.allyAttack->count >= 2;
        skill.effects.push_back(dfx("joint_attack", "utility", several ? "ally_all" : "ally_single"));
    }

    const bool coefficients = multiplier && (multiplier->attack || multiplier->defense || multiplier->hp);
    if (coefficients || parsed.criticalRateBonus || parsed.ignoreDefensePercent) {
        DraftCombat combat;
        if (coefficients) {
            combat.attackCoefficient = multiplier->attack;
            combat.defenseCoefficient = multiplier->defense;
            combat.hpCoefficient = multiplier->hp;
        }
        combat.criticalRateBonus = parsed.criticalRateBonus;
        combat.ignoreDefensePercent = parsed.ignoreDefensePercent;
        combat.source = coefficients ? "raid-data damage multiplier \"" + *data.damageMultiplier + "\"" : "raid-data skill text";
        if (coefficients && (parsed.criticalRateBonus || parsed.ignoreDefensePercent)) combat.source += " and skill text";
        combat.checked = "game version " + gameVersion + ", skill books not applied to damage";
        skill.combat = combat;
    }
    return skill;
}

struct BaseInfo {
    std::optional<std::string> aura;   // short form
};

DraftChampion draftFromDetails(const json::Object& d, const std::map<std::string, BaseInfo>& baseInfo,
                               std::vector<std::string>& notes, const std::string& where) {
    DraftChampion c;
    c.name = json::requiredString(d, "name");
    c.id = championId(c.name);
    const auto& cls = json::requiredObject(d, "class");
    auto field = [&](const char* key, std::optional<std::string> (*map)(std::string_view)) {
        const std::string& value = json::requiredString(cls, key);
        auto raw = map(value);
        if (!raw) throw std::runtime_error(where + ": " + key + " \"" + value + "\" has no catalogue value");
        return *raw;
    };
    c.faction = field("faction", factionRaw);
    c.rarity = field("rarity", rarityRaw);
    c.affinity = field("affinity", affinityRaw);
    c.role = field("role", roleRaw);
    const std::string gameVersion = json::optionalString(d, "version").value_or("unknown");

    const auto* baseEntry = [&]() -> const BaseInfo* {
        const auto fileId = json::optionalString(d, "id");
        if (!fileId) return nullptr;
        auto it = baseInfo.find(*fileId);
        return it == baseInfo.end() ? nullptr : &it->second;
    }();

    AuraReading aura;
    if (auto text = json::optionalString(d, "aura")) {
        aura = readAuraSentence(*text);
        if (!aura.readable && baseEntry && baseEntry->aura) aura = readAuraShortForm(*baseEntry->aura);
        if (!aura.readable) c.problems.push_back("aura unreadable: " + *text);
    } else if (baseEntry && baseEntry->aura) {
        aura = readAuraShortForm(*baseEntry->aura);
        if (!aura.readable) c.problems.push_back("aura unreadable: " + *baseEntry->aura);
    }
    if (aura.outsideAreas) notes.push_back(c.id + ": campaign-only aura left out (the catalogue has no campaign area)");
    c.aura = aura.aura;

    std::vector<DataSkill> skills;
    for (const auto& v : json::requiredArray(d, "skills")) {
        skills.push_back(readDataSkill(json::asObject(v, "skill")));
    }
    std::vector<std::string> names;
    for (const auto& s : skills) names.push_back(s.name);

    for (std::size_t i = 0; i < skills.size(); ++i) {
        const auto& s = skills[i];
        if (isListedAura(s, i)) {
            if (!c.aura) {
                if (auto a = readAuraSentence(s.description); a.aura) c.aura = a.aura;
            }
            continue;
        }
        if (s.description.empty()) c.problems.push_back(s.name + ": no description");
        c.skills.push_back(draftSkill(s, i, names, gameVersion, c));
    }
    return c;
}

json::Value encodeEffect(const DraftEffect& e, const std::string& skillTarget) {
    json::Object o;
    o.add("type", e.type);
    o.add("effect", e.kind);
    if (e.target != skillTarget) o.add("target", e.target);
    json::addOptional(o, "chance", e.chance);
    json::addOptional(o, "duration", e.duration);
    json::addOptional(o, "stacks", e.stacks);
    json::addOptional(o, "amount", e.amount);
    return o;
}

json::Value encodeSkill(const DraftSkill& s) {
    json::Object o;
    o.add("name", s.name);
    o.add("target", s.target);
    json::addOptional(o, "cooldown", s.cooldown);
    json::addOptional(o, "hits", s.hits);
    json::Array effects;
    for (const auto& e : s.effects) effects.push_back(encodeEffect(e, s.target));
    o.add("effects", std::move(effects));
    json::addOptional(o, "passiveTrigger", s.passiveTrigger);
    if (s.allyAttackSelection) {
        json::Object a;
        a.add("selection", *s.allyAttackSelection);
        a.add("count", s.allyAttackCount);
        o.add("allyAttack", std::move(a));
    }
    o.add("kind", s.passive ? "passive" : "active");
    if (s.combat) {
        json::Object m;
        json::addOptional(m, "criticalRateBonus", s.combat->criticalRateBonus);
        json::addOptional(m, "ignoreDefensePercent", s.combat->ignoreDefensePercent);
        json::addOptional(m, "attackCoefficient", s.combat->attackCoefficient);
        json::addOptional(m, "defenseCoefficient", s.combat->defenseCoefficient);
        json::addOptional(m, "hpCoefficient", s.combat->hpCoefficient);
        m.add("source", s.combat->source);
        m.add("checked", s.combat->checked);
        o.add("combat", std::move(m));
    }
    return o;
}

json::Value encodeChampion(const DraftChampion& c) {
    json::Object o;
    o.add("id", c.id);
    o.add("name", c.name);
    o.add("faction", c.faction);
    o.add("rarity", c.rarity);
    o.add("affinity", c.affinity);
    o.add("role", c.role);
    if (c.aura) {
        json::Object a;
        a.add("stat", c.aura->stat);
        a.add("amount", c.aura->amount);
        a.add("area", c.aura->area);
        json::addOptional(a, "affinity", c.aura->affinity);
        o.add("aura", std::move(a));
    }
    json::Array skills;
    for (const auto& s : c.skills) skills.push_back(encodeSkill(s));
    o.add("skills", std::move(skills));
    json::Array tags;
    for (const auto& t : c.tags) tags.push_back(t);
    o.add("tags", std::move(tags));
    if (!c.traits.empty()) {
        json::Array traits;
        for (const auto& t : c.traits) traits.push_back(t);
        o.add("traits", std::move(traits));
    }
    return o;
}

}  // namespace

GeneratedCatalogue generateCatalogue(const fs::path& dataFolder, const fs::path& overlayFile) {
    GeneratedCatalogue out;

    std::map<std::string, BaseInfo> baseInfo;
    if (std::error_code ec; fs::exists(dataFolder / "champions-base-info.json", ec)) {
        const auto base = readJson(dataFolder / "champions-base-info.json", kListLimit);
        for (const auto& [name, value] : json::asObject(base, "champions-base-info").members()) {
            const auto& o = json::asObject(value, name);
            if (auto id = json::optionalString(o, "id")) baseInfo[*id] = BaseInfo{json::optionalString(o, "aura")};
        }
    }

    const std::vector<fs::path> files = detailFiles(dataFolder);

    std::map<std::string, json::Value> champions;   // by id: the output order
    std::map<std::string, DraftChampion> drafts;
    for (const auto& file : files) {
        const auto document = readJson(file, kDetailLimit);
        DraftChampion c;
        try {
            c = draftFromDetails(json::asObject(document, "champion"), baseInfo, out.notes, file.string());
        } catch (const json::DecodeError& e) {
            throw std::runtime_error(file.string() + ": " + e.what());
        }
        if (c.skills.empty()) {
            out.notes.push_back(c.id + ": left out, the data lists no skills");
            continue;
        }
        if (drafts.count(c.id)) throw std::runtime_error(file.string() + ": id \"" + c.id + "\" given twice");
        drafts.emplace(c.id, std::move(c));
    }

    // The overlay: champions the program needs that the data lacks, as catalogue records or in
    // the data's own detail form. An overlay entry replaces a data champion of the same id.
    const auto overlay = readJson(overlayFile, kListLimit);
    const auto& overlayObject = json::asObject(overlay, "overlay");
    const auto overlayRevision = json::requiredInt64(overlayObject, "revision");
    for (const auto& entry : json::requiredArray(overlayObject, "champions")) {
        const auto& e = json::asObject(entry, "overlay entry");
        if (const auto* record = json::optionalObject(e, "champion")) {
            const std::string id = json::requiredString(*record, "id");
            if (drafts.erase(id)) out.notes.push_back(id + ": taken from the overlay instead of the data");
            if (champions.count(id)) throw std::runtime_error(overlayFile.string() + ": id \"" + id + "\" given twice");
            champions.emplace(id, json::Value(*record));
        } else {
            DraftChampion c = draftFromDetails(json::requiredObject(e, "details"), baseInfo, out.notes, overlayFile.string());
            if (drafts.erase(c.id)) out.notes.push_back(c.id + ": taken from the overlay instead of the data");
            if (champions.count(c.id)) throw std::runtime_error(overlayFile.string() + ": id \"" + c.id + "\" given twice");
            drafts.emplace(c.id, std::move(c));
        }
    }

    for (auto& [id, c] : drafts) {
        if (champions.count(id)) throw std::runtime_error("id \"" + id + "\" given twice");
        applyCatalogueRules(c);
        for (const auto& p : c.problems) out.notes.push_back(id + ": needs data: " + p);
        champions.emplace(id, encodeChampion(c));
    }
    for (auto known : wellKnownIds())
        if (!champions.count(std::string(known)))
            out.notes.push_back("the well-known table names \"" + std::string(known) + "\", which no champion has");

    json::Array list;
    for (auto& [id, value] : champions) list.push_back(std::move(value));
    json::Object document;
    document.add("schemaVersion", 1);
    document.add("datasetVersion", dataVersion(dataFolder) + "; catalogue generator " + std::to_string(kGeneratorRevision) +
                                       "; overlay " + std::to_string(overlayRevision));
    document.add("champions", std::move(list));
    out.document = std::move(document);
    return out;
}

std::string catalogueText(const json::Value& document) {
    json::WriteOptions options;
    options.sortKeys = true;
    options.pretty = true;
    return json::write(document, options) + "\n";
}

}  // namespace catgen
