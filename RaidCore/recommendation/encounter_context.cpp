/*
 * Checks, normalises, fingerprints, hashes and converts to and from JSON the user's encounter
 * settings and their per-champion Auto presets. validate() runs the whole-context checks before
 * any preset check, so a context that is wrong in both places reports the general sentence. make()
 * and fingerprint() both put heads, unbuilt ids and disabled actions into ascending order;
 * decoding and encoding keep whatever order they are given. fingerprint() calls validate() first,
 * then hashes the sorted-key JSON of a normalised copy. hashValue feeds every compared field in
 * stored order, so it agrees with the defaulted operator==.
 */
#include "recommendation/encounter_context.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "account/account_snapshot_error.hpp"
#include "common/hasher.hpp"
#include "common/hex_digest.hpp"
#include "common/sha256.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace raid {

namespace {

template <class T>
bool contains(const std::vector<T>& values, const T& value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// A set keeps one copy of each value, so it is smaller only when something repeats: {2, 2} gives a
// set of size 1 against a vector of size 2.
template <class T>
bool hasDuplicates(const std::vector<T>& values) {
    return std::set<T>(values.begin(), values.end()).size() != values.size();
}

// An absent value passes; both bounds are inclusive.
bool withinRange(std::optional<std::int64_t> value, std::int64_t low, std::int64_t high) {
    return !value || (*value >= low && *value <= high);
}

// NaN and infinities fail isfinite, while zero and negatives fail the > 0 test; the top is
// inclusive, so 5000 passes and 5000.5 fails.
bool positiveFiniteAtMost(std::optional<double> value, double high) {
    return !value || (std::isfinite(*value) && *value > 0 && *value <= high);
}

bool generalChecksPass(const EncounterContext& c) {
    if (!withinRange(c.stage, 1, 1000)) return false;
    if (c.rotation.size() > 128) return false;   // UTF-8 bytes, not characters
    if (c.heads.size() > 6) return false;
    // Duplicates are found by head kind alone: insert reports false for a second wrath even when
    // its affinity or active flag differs.
    std::set<HydraHead> seen;
    for (const auto& h : c.heads)
        if (!seen.insert(h.head).second) return false;
    if (std::count_if(c.heads.begin(), c.heads.end(), [](const auto& h) { return h.startsActive; }) > 4) return false;
    if (!positiveFiniteAtMost(c.bossSpeed, 5000)) return false;
    if (!positiveFiniteAtMost(c.accuracyReference, 10000)) return false;
    if (!withinRange(c.shieldHits, 1, 100)) return false;
    // Only the counts are bounded here; the contents of presets are left to presetIsValid, so
    // validate() still has to run it afterwards.
    return c.presets.size() <= 1500 && c.unbuiltIDs.size() <= 5000;
}

// Takes the map key beside the preset because the champion id must be 1 to 256 bytes long; an
// empty preset under a good id passes.
bool presetIsValid(const std::string& championID, const BattleSkillPreset& p) {
    if (championID.empty() || championID.size() > 256) return false;
    // namedActions gathers the actions from every role, so this single loop confines disabled,
    // prioritised, opening and cooldown actions alike to 1..12; its repeats do no harm to a range
    // check.
    for (auto action : p.namedActions())
        if (action < 1 || action > 12) return false;
    if (contains(p.disabled, std::int64_t{1})) return false;   // A1 always stays available
    if (hasDuplicates(p.disabled) || hasDuplicates(p.priorities)) return false;
    // Priorities and the opener must stay clear of disabled actions, though the opener may also
    // appear among the priorities. Example {disabled 2, priorities 3,1, opener 3, cooldown 2:4}: 2
    // is not 1, no list repeats, neither 3 nor 1 is disabled, 4 turns lies within 1..30, so it
    // passes.
    for (auto action : p.priorities)
        if (contains(p.disabled, action)) return false;
    if (p.opener && contains(p.disabled, *p.opener)) return false;
    for (const auto& [action, turns] : p.cooldowns)
        if (turns < 1 || turns > 30) return false;
    return true;
}

// Compares the raw strings, not enumerator positions, so decay, wrath, blight becomes blight,
// decay, wrath. The stable sort keeps two entries for the same head in their input order.
void sortHeads(std::vector<HydraHeadContext>& heads) {
    std::stable_sort(heads.begin(), heads.end(),
                     [](const auto& a, const auto& b) { return rawValue(a.head) < rawValue(b.head); });
}

// requiredArray throws when the key is missing; asInt64 throws on any element that is not an
// integer.
std::vector<std::int64_t> decodeIntegers(const json::Object& object, std::string_view key) {
    std::vector<std::int64_t> values;
    for (const auto& item : json::requiredArray(object, key)) values.push_back(json::asInt64(item, key));
    return values;
}

// Action numbers travel as object keys; only the canonical decimal form is read, so that two
// spellings can never name one action twice.
std::int64_t decodeActionKey(const std::string& key) {
    std::int64_t value = 0;
    const char* end = key.data() + key.size();
    auto [ptr, ec] = std::from_chars(key.data(), end, value);
    // from_chars accepts a leading minus but not a plus or whitespace, and reports overflow
    // through ec. Formatting the value back and comparing refuses other spellings: "02" reads as
    // 2, but to_string gives "2", and "-0" gives "0". "-1" gets through here; validate() refuses
    // it later.
    if (ec != std::errc() || ptr != end || key.empty() || std::to_string(value) != key)
        throw json::DecodeError("\"cooldowns\" has a key that is no action number: \"" + key + "\".");
    return value;
}

}  // namespace

// An enum value outside the listed cases falls out of each switch below and yields an empty view.
std::string_view title(SelectionGoal goal) {
    switch (goal) {
        case SelectionGoal::balanced: return "Balanced team";
        case SelectionGoal::reliability: return "Reliable completion";
        case SelectionGoal::damage: return "Maximum damage";
        case SelectionGoal::fastClear: return "Fast clear candidate";
        case SelectionGoal::lowInvestment: return "Lower investment";
    }
    return {};
}

std::string_view title(HydraDifficulty difficulty) {
    switch (difficulty) {
        case HydraDifficulty::normal: return "Normal";
        case HydraDifficulty::hard: return "Hard";
        case HydraDifficulty::brutal: return "Brutal";
        case HydraDifficulty::nightmare: return "Nightmare";
    }
    return {};
}

std::string_view title(HydraHead head) {
    switch (head) {
        case HydraHead::decay: return "Decay";
        case HydraHead::torment: return "Torment";
        case HydraHead::blight: return "Blight";
        case HydraHead::mischief: return "Mischief";
        case HydraHead::wrath: return "Wrath";
        case HydraHead::suffering: return "Suffering";
    }
    return {};
}

// Order is disabled, then priorities, then cooldown actions ascending, then the opener; an action
// named in two roles shows up twice.
std::vector<std::int64_t> BattleSkillPreset::namedActions() const {
    std::vector<std::int64_t> actions = disabled;
    actions.insert(actions.end(), priorities.begin(), priorities.end());
    for (const auto& [action, turns] : cooldowns) actions.push_back(action);
    if (opener) actions.push_back(*opener);
    return actions;
}

BattleSkillPreset BattleSkillPreset::make(std::vector<std::int64_t> disabled, std::vector<std::int64_t> priorities,
                                          std::optional<std::int64_t> opener,
                                          std::map<std::int64_t, std::int64_t> cooldowns) {
    // Only disabled is sorted, since priority order carries meaning and the cooldown map is
    // already ordered by action.
    std::sort(disabled.begin(), disabled.end());
    return {std::move(disabled), std::move(priorities), opener, std::move(cooldowns)};
}

EncounterContext EncounterContext::make(SelectionGoal goal, std::optional<std::int64_t> stage,
                                        std::optional<HydraDifficulty> hydraDifficulty, std::string rotation,
                                        std::vector<HydraHeadContext> heads, bool fullAuto,
                                        std::map<std::string, BattleSkillPreset> presets,
                                        std::optional<double> bossSpeed, std::optional<double> accuracyReference,
                                        std::optional<std::int64_t> shieldHits, std::vector<std::string> unbuiltIDs) {
    // Neither make validates: three heads with wrath twice are stored sorted and would fail only
    // at validate().
    sortHeads(heads);
    std::sort(unbuiltIDs.begin(), unbuiltIDs.end());
    return {goal,     stage,          hydraDifficulty, std::move(rotation), std::move(heads), fullAuto, std::move(presets),
            bossSpeed, accuracyReference, shieldHits,  std::move(unbuiltIDs)};
}

// Because the default has empty lists and maps, any head, preset or unbuilt id makes the context
// customised, even an empty preset.
bool EncounterContext::isCustomized() const { return *this != EncounterContext{}; }

bool EncounterContext::acceptsSingleDamageSlot() const {
    return goal == SelectionGoal::reliability || goal == SelectionGoal::lowInvestment;
}

void EncounterContext::validate() const {
    // General checks come first, so a bad stage next to a bad preset throws the general sentence;
    // presets are then checked in ascending id order.
    if (!generalChecksPass(*this)) throw AccountSnapshotError(std::string(kEncounterCheckSentence));
    for (const auto& [id, preset] : presets)
        if (!presetIsValid(id, preset)) throw AccountSnapshotError(std::string(kPresetCheckSentence));
}

std::string EncounterContext::fingerprint() const {
    // Validating first means an invalid context throws instead of yielding a digest.
    validate();
    EncounterContext copy = *this;
    sortHeads(copy.heads);
    std::sort(copy.unbuiltIDs.begin(), copy.unbuiltIDs.end());
    // Sorting the copy makes the digest blind to the order of heads, unbuilt ids and disabled
    // actions while leaving it sensitive to priority order. Since validation forbids repeated
    // heads, the sorted head order is fully determined.
    for (auto& [id, preset] : copy.presets) std::sort(preset.disabled.begin(), preset.disabled.end());
    // Sorted keys and escaped slashes: the byte form of a plain encoder with sorted keys.
    json::WriteOptions options;
    options.sortKeys = true;
    // Sorted keys remove any dependence on the order in which encode adds members; cooldown keys
    // then sort as text, so "10" precedes "2". With escaped slashes a rotation of "week 3/4" is
    // written as "week 3\/4".
    options.escapeSlash = true;
    std::string hex;
    // The per-byte strings of the SHA-256 digest are concatenated; 32 digest bytes give the 64 hex
    // digits.
    for (const auto& byte : hexByteStrings(sha256(json::write(encode(copy), options)))) hex += byte;
    return hex;
}

// --- hashing ----------------------------------------------------------------------------

std::size_t hashValue(const HydraHeadContext& h) {
    Hasher hasher;
    hasher.addString(rawValue(h.head));
    hasher.addOptional(h.affinity, [](Hasher& hh, Affinity a) { hh.addString(kAffinityRaw.raw(a)); });
    // Every field compared by the defaulted operator== is fed in, so equal heads hash equally.
    return hasher.addBool(h.startsActive).value();
}

std::size_t hashValue(const BattleSkillPreset& p) {
    Hasher h;
    // Each list's length goes in before its items, so disabled {1} with priorities {2, 3} and
    // disabled {1, 2} with priorities {3} give different streams.
    for (const auto* list : {&p.disabled, &p.priorities}) {
        h.addInt(static_cast<std::int64_t>(list->size()));
        for (auto v : *list) h.addInt(v);
    }
    h.addOptional(p.opener, [](Hasher& hh, std::int64_t v) { hh.addInt(v); });
    h.addInt(static_cast<std::int64_t>(p.cooldowns.size()));
    for (const auto& [action, turns] : p.cooldowns) h.addInt(action).addInt(turns);
    return h.value();
}

// Lists are hashed in their stored order, matching operator==, which also treats reordered heads
// or ids as different; presets go in by ascending id because the map is ordered.
std::size_t hashValue(const EncounterContext& c) {
    Hasher h;
    h.addString(rawValue(c.goal));
    h.addOptional(c.stage, [](Hasher& hh, std::int64_t v) { hh.addInt(v); });
    h.addOptional(c.hydraDifficulty, [](Hasher& hh, HydraDifficulty d) { hh.addString(rawValue(d)); });
    h.addString(c.rotation).addInt(static_cast<std::int64_t>(c.heads.size()));
    for (const auto& head : c.heads) h.addHash(hashValue(head));
    h.addBool(c.fullAuto).addInt(static_cast<std::int64_t>(c.presets.size()));
    for (const auto& [id, preset] : c.presets) h.addString(id).addHash(hashValue(preset));
    h.addOptional(c.bossSpeed, [](Hasher& hh, double v) { hh.addDouble(v); });
    h.addOptional(c.accuracyReference, [](Hasher& hh, double v) { hh.addDouble(v); });
    h.addOptional(c.shieldHits, [](Hasher& hh, std::int64_t v) { hh.addInt(v); });
    h.addInt(static_cast<std::int64_t>(c.unbuiltIDs.size()));
    for (const auto& id : c.unbuiltIDs) h.addString(id);
    return h.value();
}

// --- JSON -------------------------------------------------------------------------------

HydraHeadContext decodeHydraHeadContext(const json::Object& object) {
    HydraHeadContext h;
    // decodeRaw reads only the lowercase raw names, so "Decay" is refused.
    h.head = decodeRaw(kHydraHeadRaw, json::requiredString(object, "head"), "head");
    if (auto affinity = json::optionalString(object, "affinity")) h.affinity = decodeRaw(kAffinityRaw, *affinity, "affinity");
    h.startsActive = json::requiredBool(object, "startsActive");
    return h;
}

BattleSkillPreset decodeBattleSkillPreset(const json::Object& object) {
    BattleSkillPreset p;
    p.disabled = decodeIntegers(object, "disabled");
    p.priorities = decodeIntegers(object, "priorities");
    p.opener = json::optionalInt64(object, "opener");
    // Every key goes through decodeActionKey, so a value of 3.5 or a key of "two" throws; emplace
    // returns false only when an action number has already been taken.
    for (const auto& [key, value] : json::requiredObject(object, "cooldowns").members())
        if (!p.cooldowns.emplace(decodeActionKey(key), json::asInt64(value, "cooldowns")).second)
            throw json::DecodeError("\"cooldowns\" names an action twice.");
    return p;
}

EncounterContext decodeEncounterContext(const json::Object& object) {
    EncounterContext c;
    // The raw names use underscores: "fast_clear" is read, "fastClear" throws.
    c.goal = decodeRaw(kSelectionGoalRaw, json::requiredString(object, "goal"), "goal");
    c.stage = json::optionalInt64(object, "stage");
    if (auto d = json::optionalString(object, "hydraDifficulty"))
        c.hydraDifficulty = decodeRaw(kHydraDifficultyRaw, *d, "hydraDifficulty");
    c.rotation = json::requiredString(object, "rotation");
    c.heads = json::decodeObjects(object, "heads", decodeHydraHeadContext);
    c.fullAuto = json::requiredBool(object, "fullAuto");
    for (const auto& [id, value] : json::requiredObject(object, "presets").members())
        c.presets.emplace(id, decodeBattleSkillPreset(json::asObject(value, "presets")));
    c.bossSpeed = json::optionalDouble(object, "bossSpeed");
    c.accuracyReference = json::optionalDouble(object, "accuracyReference");
    c.shieldHits = json::optionalInt64(object, "shieldHits");
    // Decoding keeps the input order and checks no ranges; callers wanting canonical order or
    // checked values use make() and validate().
    c.unbuiltIDs = json::decodeStrings(object, "unbuiltIDs");
    return c;
}

json::Value encode(const HydraHeadContext& h) {
    json::Object o;
    o.add("head", rawValue(h.head));
    // An affinity that is absent leaves the member out, the exact case in which the decoder leaves
    // it empty.
    if (h.affinity) o.add("affinity", kAffinityRaw.raw(*h.affinity));
    o.add("startsActive", h.startsActive);
    return o;
}

json::Value encode(const BattleSkillPreset& p) {
    json::Object o;
    o.add("disabled", json::Array(p.disabled.begin(), p.disabled.end()));
    o.add("priorities", json::Array(p.priorities.begin(), p.priorities.end()));
    json::addOptional(o, "opener", p.opener);
    json::Object cooldowns;
    // to_string writes the canonical decimal form, the only one decodeActionKey accepts, so every
    // encoded preset decodes back unchanged.
    for (const auto& [action, turns] : p.cooldowns) cooldowns.add(std::to_string(action), turns);
    o.add("cooldowns", std::move(cooldowns));
    return o;
}

json::Value encode(const EncounterContext& c) {
    // Members are added in declaration order and absent optionals are left out; only fingerprint()
    // asks the writer to sort keys.
    json::Object o;
    o.add("goal", rawValue(c.goal));
    json::addOptional(o, "stage", c.stage);
    if (c.hydraDifficulty) o.add("hydraDifficulty", rawValue(*c.hydraDifficulty));
    o.add("rotation", c.rotation);
    o.add("heads", json::encodeEach(c.heads));
    o.add("fullAuto", c.fullAuto);
    json::Object presets;
    for (const auto& [id, preset] : c.presets) presets.add(id, encode(preset));
    o.add("presets", std::move(presets));
    json::addOptional(o, "bossSpeed", c.bossSpeed);
    json::addOptional(o, "accuracyReference", c.accuracyReference);
    json::addOptional(o, "shieldHits", c.shieldHits);
    o.add("unbuiltIDs", json::encodeStrings(c.unbuiltIDs));
    return o;
}

}  // namespace raid
