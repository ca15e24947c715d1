/*
 * Builds the damage formula table in stages. readTypeIDs maps each detail file's id to a type id,
 * entryFromDetails turns one champion's skill list into an Entry keyed by game skill id, and the
 * overlay then drops, adds or patches entries. refuseSharedSkillIDs runs only after the overlay,
 * since overlay ids can clash with generated ones. Entries sit in a std::map keyed by catalogue
 * id, which fixes the output order, and the finished document is parsed back with the program's
 * own loader before it is returned.
 */
#include "formula_generator.hpp"

#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "champion_fields.hpp"
#include "clanboss/clan_boss_formulas.hpp"
#include "damage_multiplier.hpp"
#include "data_reading.hpp"
#include "shield_text.hpp"
#include "skill_text.hpp"

namespace formulagen {

namespace {

namespace fs = std::filesystem;

// Game skill ids are the champion's type id × 10 plus the skill's place (1 to 9), so a tenth
// skill would reach into the next type id's numbers.
constexpr std::size_t kMaxSkillPlace = 9;

// One champion's part of the table while it is built. skillIDs may hold ids that have no entry in
// skills, when a damage formula could not be read; isComplete then counts the entry as incomplete.
struct Entry {
    std::vector<std::int64_t> skillIDs;
    std::vector<std::int64_t> passiveIDs;
    std::map<std::string, json::Value> skills;   // by the id's decimal text
    // Set only by the overlay; entryFromDetails never fills it.
    std::optional<json::Value> rules;
    std::string origin;                          // names the entry in failures
};

// The whole text must be a decimal number: "100" passes, while "105", "-10" and "100x" throw.
// Since value ≤ INT64_MAX / 100, value × 10 + 9 still fits in int64_t.
std::int64_t parseTypeID(const std::string& text, const std::string& where) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A type id is a positive multiple of ten whose skill ids stay within 64 bits.
    if (error != std::errc() || end != text.data() + text.size() || value <= 0 || value % 10 != 0 ||
        value > INT64_MAX / 100)
        throw std::runtime_error(where + ": type id \"" + text + "\" is not a champion type id");
    return value;
}

// champions-by-id.json: the detail file's "id" (the list's "key") to the champion's type id.
std::map<std::string, std::int64_t> readTypeIDs(const fs::path& dataFolder) {
    const fs::path file = dataFolder / "champions-by-id.json";
    std::map<std::string, std::int64_t> ids;
    const json::Value document = catgen::readJson(file, catgen::kListLimit);
    for (const json::Value& item : json::asArray(document, "champions-by-id")) {
        const json::Object& o = json::asObject(item, "champions-by-id");
        const std::string key = json::requiredString(o, "key");
        // A key listed twice throws instead of letting a later type id replace the first.
        if (!ids.emplace(key, parseTypeID(json::requiredString(o, "id"), file.string())).second)
            throw std::runtime_error(file.string() + ": \"" + key + "\" listed twice");
    }
    return ids;
}

// Only the stats the multiplier uses are written. count is written only when it differs from 1, so
// a single hit reads {"attack": 2}, and a three-hit skill adds "count": 3.
json::Value hitValue(const catgen::DamageMultiplier& m, long long count) {
    json::Object hit;
    json::addOptional(hit, "attack", m.attack);
    json::addOptional(hit, "defense", m.defense);
    json::addOptional(hit, "hp", m.hp);
    json::addOptional(hit, "targetMaxHP", m.enemyMaxHp);
    if (count != 1) hit.add("count", count);
    return hit;
}

// The chance, after books, that the skill removes the target's buffs; nothing when it does not.
std::optional<double> removeBuffChance(const catgen::ParsedSkill& parsed, const catgen::DataSkill& data) {
    // Without books the bonus is 0. In the test data, a 40% removal with a +10% book gives 0.5.
    const double books = data.books ? catgen::chanceFromBooks(*data.books) : 0;
    // Only the first remove_buffs effect aimed at an enemy counts. It counts as certain (1.0) when
    // it has no chance percent, or when bookedChance returns nothing.
    for (const auto& effect : parsed.effects)
        if (effect.kind == "remove_buffs" && catgen::isEnemy(effect.target))
            return effect.chancePercent ? catgen::bookedChance(effect.chancePercent, books).value_or(1.0) : 1.0;
    return std::nullopt;
}

// Ids come from the skill's position in the data list, not from a count of the kept skills, so a
// skipped aura still uses up its place. For the test's Warden (type 100), places 1 and 2 become
// 1001 and 1002, the passive becomes 1003, and the aura in place 4 gets no id.
Entry entryFromDetails(const json::Object& details, std::int64_t typeID, const std::string& id,
                       std::vector<std::string>& notes) {
    // Every skill is read before any id is made, because readSkill is given the names of all of
    // them.
    std::vector<catgen::DataSkill> skills;
    for (const json::Value& v : json::requiredArray(details, "skills"))
        skills.push_back(catgen::readDataSkill(json::asObject(v, "skill")));
    std::vector<std::string> names;
    for (const auto& s : skills) names.push_back(s.name);

    Entry entry;
    for (std::size_t i = 0; i < skills.size(); ++i) {
        const catgen::DataSkill& data = skills[i];
        if (catgen::isListedAura(data, i)) continue;
        // This check comes after the aura skip, so a listed aura in tenth place does not throw.
        if (i + 1 > kMaxSkillPlace) throw std::runtime_error(id + ": more than nine skills; their ids would overlap");
        // Type id 110 with a skill in third place gives 1103.
        const std::int64_t skillID = typeID * 10 + static_cast<std::int64_t>(i + 1);
        const catgen::SkillReading reading = catgen::readSkill(data, i, names);
        // A passive gets an id but no formula in skills.
        if (reading.passive) {
            entry.passiveIDs.push_back(skillID);
            continue;
        }
        // The id is recorded before the formula is read, so a skill dropped below still counts
        // against completeness.
        entry.skillIDs.push_back(skillID);

        json::Array hits;
        // A skill that attacks no one still gets a "hits" key holding an empty array.
        if (reading.parsed.attackTarget) {
            const auto multiplier = data.damageMultiplier ? catgen::parseDamageMultiplier(*data.damageMultiplier)
                                                          : std::nullopt;
            // A missing formula and an unparsable one ("? ATK" in the test) are treated alike: a
            // note is added and no skill entry is written.
            if (!multiplier) {
                notes.push_back(id + ": " + data.name + " (" + std::to_string(skillID) + "): damage formula \"" +
                                data.damageMultiplier.value_or("") + "\" unreadable; the skill is left out");
                continue;
            }
            // parsed.hits is the hit count read from the text; when it is absent, one hit is
            // assumed.
            hits.push_back(hitValue(*multiplier, reading.parsed.hits.value_or(1)));
        }
        json::Object skill;
        skill.add("hits", std::move(hits));
        if (const auto shield = shieldSize(data.description)) {
            json::Object s;
            s.add("stat", shield->stat);
            s.add("multiplier", catgen::round6(shield->multiplier));
            skill.add("shield", std::move(s));
        }
        json::addOptional(skill, "removeBuffChance", removeBuffChance(reading.parsed, data));
        // The key is the id's decimal text, the form a JSON object key needs.
        entry.skills.emplace(std::to_string(skillID), std::move(skill));
    }
    return entry;
}

std::vector<std::int64_t> integerList(const json::Object& o, std::string_view key) {
    std::vector<std::int64_t> list;
    for (const json::Value& v : json::requiredArray(o, key)) list.push_back(json::asInt64(v, key));
    return list;
}

// An overlay entry's fields replace the generated ones; its skills replace or add skills one
// by one, so a reworked skill is corrected without restating the others. "omit" drops a
// generated champion whose data is wrong (its ids clash with ids the game itself gave).
void applyOverlayEntry(const json::Object& e, std::map<std::string, Entry>& entries, std::vector<std::string>& notes,
                       const std::string& where) {
    // An entry is checked in a fixed order: id, then source, then omit, then each field present.
    // Fields that are absent leave the generated values as they are.
    const std::string id = json::requiredString(e, "id");
    // Every overlay entry must name a source, an omitted one included.
    if (json::requiredString(e, "source").empty()) throw std::runtime_error(where + ": \"" + id + "\" has no source");
    // omit returns before any other field is read, so other fields on an omitted entry are
    // ignored.
    if (json::optionalBool(e, "omit").value_or(false)) {
        // Omitting an id that was never generated, or was already omitted by an earlier overlay
        // entry, throws.
        if (!entries.erase(id)) throw std::runtime_error(where + ": \"" + id + "\" is omitted but not generated");
        notes.push_back(id + ": left out by the overlay");
        return;
    }
    // try_emplace makes an empty Entry for a new id. An existing entry is changed in place and
    // keeps the detail file as its origin.
    auto [it, added] = entries.try_emplace(id);
    Entry& entry = it->second;
    if (added) {
        entry.origin = where;
        notes.push_back(id + ": added by the overlay");
    } else {
        notes.push_back(id + ": corrected by the overlay");
    }
    // Id lists are replaced whole, not merged with the generated ones.
    if (json::optional(e, "skillIDs")) entry.skillIDs = integerList(e, "skillIDs");
    if (json::optional(e, "passiveIDs")) entry.passiveIDs = integerList(e, "passiveIDs");
    if (const json::Object* skills = json::optionalObject(e, "skills"))
        for (const auto& [key, value] : skills->members()) entry.skills[key] = value;
    if (const json::Value* rules = json::optional(e, "rules")) entry.rules = *rules;
}

// Every game skill id belongs to one champion: the forecast and the skill mapping look skills
// up by id, and an id shared by two champions would give one of them the other's formula.
void refuseSharedSkillIDs(const std::map<std::string, Entry>& entries) {
    // The pointers refer to the keys of entries, which stay valid because entries is not changed
    // here.
    std::map<std::int64_t, const std::string*> owners;
    for (const auto& [id, entry] : entries) {
        // The set merges an id repeated within one champion's own lists, so only clashes between
        // champions throw.
        std::set<std::int64_t> own(entry.skillIDs.begin(), entry.skillIDs.end());
        own.insert(entry.passiveIDs.begin(), entry.passiveIDs.end());
        // Skill keys claim ids too, so a formula filed under another champion's id is caught even
        // when no id list names it.
        for (const auto& [key, skill] : entry.skills) own.insert(json::asIntegerKey(key, "skills"));
        for (std::int64_t skillID : own) {
            // Entries are visited in id order, so the first owner named is the earlier id: "thief"
            // is named before "warden", and "cut_off" before "thief".
            const auto [at, fresh] = owners.emplace(skillID, &id);
            if (!fresh)
                throw std::runtime_error("game skill id " + std::to_string(skillID) + " is claimed by both \"" +
                                         *at->second + "\" and \"" + id + "\"");
        }
    }
}

json::Value integers(const std::vector<std::int64_t>& values) {
    json::Array array;
    for (std::int64_t v : values) array.emplace_back(static_cast<long long>(v));
    return array;
}

// An entry is complete only when it has at least one active id and a formula for each one; passive
// ids are not checked. The test's Warden is complete, while Cut Off, with no formula for 1102, is
// not.
bool isComplete(const Entry& entry) {
    if (entry.skillIDs.empty()) return false;
    for (std::int64_t skillID : entry.skillIDs)
        if (!entry.skills.count(std::to_string(skillID))) return false;
    return true;
}

}  // namespace

// Every data file is read before the overlay, so the overlay sees every generated entry and can
// omit or correct it.
GeneratedFormulas generateFormulas(const fs::path& dataFolder, const fs::path& overlayFile) {
    GeneratedFormulas out;
    const std::map<std::string, std::int64_t> typeIDs = readTypeIDs(dataFolder);

    std::map<std::string, Entry> entries;   // by catalogue champion id: the output order
    for (const fs::path& file : catgen::detailFiles(dataFolder)) {
        const json::Value document = catgen::readJson(file, catgen::kDetailLimit);
        try {
            const json::Object& details = json::asObject(document, "champion");
            // The catalogue id comes from the champion's name; the file's "id" field is used only
            // to find the type id.
            const std::string id = catgen::championId(json::requiredString(details, "name"));
            const auto typeID = typeIDs.find(json::optionalString(details, "id").value_or(""));
            // A file whose id is not listed in champions-by-id.json is left out with a note, not
            // an error.
            if (typeID == typeIDs.end()) {
                out.notes.push_back(id + ": left out, the data gives no type id");
                continue;
            }
            Entry entry = entryFromDetails(details, typeID->second, id, out.notes);
            // A champion with no skills, or only auras, is left out. One whose active skills all
            // lacked formulas still has skillIDs, so it stays.
            if (entry.skillIDs.empty() && entry.passiveIDs.empty()) {
                out.notes.push_back(id + ": left out, the data lists no skills");
                continue;
            }
            entry.origin = file.string();
            if (!entries.emplace(id, std::move(entry)).second)
                throw std::runtime_error("id \"" + id + "\" given twice");
        } catch (const json::DecodeError& e) {
            // The DecodeError is rethrown with the file's path, so the failure names the file that
            // could not be read.
            throw std::runtime_error(file.string() + ": " + e.what());
        }
    }

    const json::Value overlay = catgen::readJson(overlayFile, catgen::kListLimit);
    const json::Object& overlayObject = json::asObject(overlay, "overlay");
    std::int64_t overlayRevision = 0;
    std::string gameVersion;
    try {
        overlayRevision = json::requiredInt64(overlayObject, "revision");
        gameVersion = json::requiredString(overlayObject, "gameVersion");
        for (const json::Value& item : json::requiredArray(overlayObject, "champions"))
            applyOverlayEntry(json::asObject(item, "overlay entry"), entries, out.notes, overlayFile.string());
    } catch (const json::DecodeError& e) {
        throw std::runtime_error(overlayFile.string() + ": " + e.what());
    }
    // This check runs after the overlay, so ids the overlay added or replaced are checked as well.
    refuseSharedSkillIDs(entries);

    json::Object champions;
    for (const auto& [id, entry] : entries) {
        json::Object o;
        // Empty id lists are left out instead of being written as [].
        if (!entry.skillIDs.empty()) o.add("skillIDs", integers(entry.skillIDs));
        if (!entry.passiveIDs.empty()) o.add("passiveIDs", integers(entry.passiveIDs));
        json::Object skills;
        for (const auto& [key, skill] : entry.skills) skills.add(key, skill);
        o.add("skills", std::move(skills));
        if (entry.rules) o.add("rules", *entry.rules);
        champions.add(id, std::move(o));
        // Every written entry counts, including entries the overlay added.
        ++out.coverage.champions;
        if (isComplete(entry)) ++out.coverage.complete;
    }

    json::Object document;
    // The format and schema version come from the loader's own class, so the header always matches
    // what it accepts.
    document.add("format", std::string(raid::ClanBossFormulas::formatID));
    document.add("schemaVersion", raid::ClanBossFormulas::supportedSchemaVersion);
    document.add("gameVersion", gameVersion);
    // Informational, and ignored by the loader: where the formulas came from.
    document.add("source", catgen::dataVersion(dataFolder) + "; clan boss formula generator " +
                               std::to_string(kGeneratorRevision) + "; overlay " + std::to_string(overlayRevision));
    document.add("champions", std::move(champions));
    // The document is stored before the check, which writes it out through formulasText and parses
    // that text.
    out.document = std::move(document);

    // The program reads the table with its own loader; a file it would refuse is no output.
    if (!raid::ClanBossFormulas::parse(formulasText(out.document)))
        throw std::runtime_error("the generated table does not load; check the overlay's skills and rules");
    return out;
}

// sortKeys makes the bytes independent of the order in which members were added, which keeps
// repeated runs identical.
std::string formulasText(const json::Value& document) {
    json::WriteOptions options;
    options.sortKeys = true;
    options.pretty = true;
    return json::write(document, options) + "\n";
}

std::string coverageLine(const Coverage& coverage) {
    // Tenths of a per cent, rounded half up, in integers: no locale can change the digits.
    const std::size_t tenths = coverage.champions ? (coverage.complete * 2000 + coverage.champions) / (2 * coverage.champions) : 0;
    // With 2 of 3 complete, the sum is (4000 + 3) / 6 = 667, printed as "66.7". Adding champions
    // before dividing by 2 × champions rounds half up. No champions gives "0.0".
    return "Complete formula tables: " + std::to_string(coverage.complete) + " of " +
           std::to_string(coverage.champions) + " champions (" + std::to_string(tenths / 10) + "." +
           std::to_string(tenths % 10) + " %)";
}

}  // namespace formulagen
