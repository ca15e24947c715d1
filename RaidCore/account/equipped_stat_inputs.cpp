#include "account/equipped_stat_inputs.hpp"

#include <bitset>
#include <cmath>
#include <string_view>

#include "account/account_snapshot_error.hpp"
#include "common/hasher.hpp"
#include "json/json.hpp"
#include "json/json_fields.hpp"
#include "json/json_lists.hpp"

namespace raid {

namespace {

constexpr json::Keys kModifierKeys{"stat", "rawValue", "isPercentage"};
constexpr json::Keys kGroupKeys{"source", "modifiers"};
constexpr json::Keys kSetKeys{"setID", "requiredPieces", "repeatable", "modifiers"};
constexpr json::Keys kAuraKeys{"modifier", "affinityID", "factionID", "rarityID"};
constexpr json::Keys kClanBossKeys{"affinityID",    "factionID",           "rarityID",
                                   "areaModifiers", "areaIgnoreDefenseRaw", "leaderAuras"};
constexpr json::Keys kInputsKeys{"schemaVersion",   "staticDataRevision", "baseRaw", "rankMultiplier",
                                 "levelMultiplier", "maximumLevel",       "groups",  "sets",
                                 "loreOfSteelRaw",  "clanBoss"};

constexpr const char* kClanBossSentence = "Invalid captured Clan Boss area or aura inputs.";
constexpr const char* kInputsSentence = "Incomplete or invalid captured stat-calculation inputs.";

constexpr std::uint64_t kOneRaw = 4294967296ull;                  // 1.0
constexpr std::uint64_t kMaxAmountRaw = 4294967296000000000ull;   // 1e9

// Captured amounts are compared as unsigned, so a negative raw value is a huge amount and
// falls outside every range.
constexpr bool inRange(std::int64_t value, std::uint64_t low, std::uint64_t high) {
    const auto u = static_cast<std::uint64_t>(value);
    return u >= low && u <= high;
}

bool modifiersWithinAmount(const std::vector<CapturedStatModifier>& modifiers) {
    for (const auto& m : modifiers)
        if (!inRange(m.rawValue, 0, kMaxAmountRaw)) return false;
    return true;
}

bool optionalIdWithin(const std::optional<std::int64_t>& id, std::uint64_t low, std::uint64_t high) {
    return !id || inRange(*id, low, high);
}

void addModifier(Hasher& h, const CapturedStatModifier& m) {
    h.addString(kChampionStatRaw.raw(m.stat)).addInt(m.rawValue).addBool(m.isPercentage);
}

std::vector<CapturedStatModifier> decodeModifiers(json::ArrayView array, std::string_view key) {
    return json::view::decodeObjects(array, key, decodeCapturedStatModifier);
}


}  // namespace

void CapturedClanBossStats::validate() const {
    const bool valid = inRange(affinityID, 0, 100) && inRange(factionID, 0, 1000) &&
                       optionalIdWithin(rarityID, 1, 6) && areaModifiers.size() <= 32 &&
                       leaderAuras.size() <= 16 && inRange(areaIgnoreDefenseRaw, 0, kOneRaw) &&
                       modifiersWithinAmount(areaModifiers);
    if (!valid) throw AccountSnapshotError(kClanBossSentence);
    for (const auto& aura : leaderAuras)
        if (!inRange(aura.modifier.rawValue, 0, kMaxAmountRaw)) throw AccountSnapshotError(kClanBossSentence);
    for (const auto& aura : leaderAuras)
        if (!optionalIdWithin(aura.affinityID, 0, 100) || !optionalIdWithin(aura.factionID, 0, 1000) ||
            !optionalIdWithin(aura.rarityID, 1, 6))
            throw AccountSnapshotError(kClanBossSentence);
}

void EquippedStatInputs::validate() const {
    if (clanBoss) clanBoss->validate();
    auto require = [](bool ok) {
        if (!ok) throw AccountSnapshotError(kInputsSentence);
    };
    require(schemaVersion == 1 && staticDataRevision >= 0);
    require(baseRaw.size() == 8);
    for (auto raw : baseRaw) require(inRange(raw, 0, kMaxAmountRaw));
    require(baseRaw[statIndex(ChampionStat::hp)] > 0 && baseRaw[statIndex(ChampionStat::speed)] > 0);
    require(std::isfinite(rankMultiplier) && rankMultiplier >= 0.01 && rankMultiplier <= 100);
    require(std::isfinite(levelMultiplier) && levelMultiplier >= 1 && levelMultiplier <= 100);
    require(maximumLevel >= 1 && maximumLevel <= 60);
    require(groups.size() == kAllStatSources.size());
    std::bitset<kAllStatSources.size()> seen;
    for (const auto& group : groups) {
        const auto index = static_cast<std::size_t>(group.source);
        require(!seen[index]);
        seen.set(index);
        require(group.modifiers.size() <= 128);
    }
    require(sets.size() <= 32);
    // At most 32 sets: pairwise comparison needs no allocation.
    for (std::size_t i = 0; i < sets.size(); ++i)
        for (std::size_t j = i + 1; j < sets.size(); ++j) require(sets[i].setID != sets[j].setID);
    for (const auto& set : sets)
        require(set.setID >= 1 && set.setID <= 10000 && set.requiredPieces >= 1 && set.requiredPieces <= 9 &&
                set.modifiers.size() <= 64);
    for (const auto& group : groups) require(modifiersWithinAmount(group.modifiers));
    for (const auto& set : sets) require(modifiersWithinAmount(set.modifiers));
    require(inRange(loreOfSteelRaw, 0, kOneRaw));
}

std::size_t hashValue(const CapturedStatModifier& modifier) {
    Hasher h;
    addModifier(h, modifier);
    return h.value();
}

std::size_t hashValue(const CapturedClanBossAura& aura) {
    Hasher h;
    addModifier(h, aura.modifier);
    auto addId = [](Hasher& hasher, std::int64_t id) { hasher.addInt(id); };
    h.addOptional(aura.affinityID, addId).addOptional(aura.factionID, addId).addOptional(aura.rarityID, addId);
    return h.value();
}

CapturedStatModifier decodeCapturedStatModifier(json::ObjectView object) {
    const json::view::Fields<kModifierKeys> fields(object);
    return {decodeRaw(kChampionStatRaw, fields.requiredString("stat"), "stat"), fields.requiredInt64("rawValue"),
            fields.requiredBool("isPercentage")};
}

CapturedStatGroup decodeCapturedStatGroup(json::ObjectView object) {
    const json::view::Fields<kGroupKeys> fields(object);
    return {decodeRaw(kStatSourceRaw, fields.requiredString("source"), "source"),
            decodeModifiers(fields.requiredArray("modifiers"), "modifiers")};
}

CapturedSetBonus decodeCapturedSetBonus(json::ObjectView object) {
    const json::view::Fields<kSetKeys> fields(object);
    return {fields.requiredInt64("setID"), fields.requiredInt64("requiredPieces"), fields.requiredBool("repeatable"),
            decodeModifiers(fields.requiredArray("modifiers"), "modifiers")};
}

CapturedClanBossAura decodeCapturedClanBossAura(json::ObjectView object) {
    const json::view::Fields<kAuraKeys> fields(object);
    return {decodeCapturedStatModifier(fields.requiredObject("modifier")), fields.optionalInt64("affinityID"),
            fields.optionalInt64("factionID"), fields.optionalInt64("rarityID")};
}

CapturedClanBossStats decodeCapturedClanBossStats(json::ObjectView object) {
    const json::view::Fields<kClanBossKeys> fields(object);
    CapturedClanBossStats stats;
    stats.affinityID = fields.requiredInt64("affinityID");
    stats.factionID = fields.requiredInt64("factionID");
    stats.rarityID = fields.optionalInt64("rarityID");
    stats.areaModifiers = decodeModifiers(fields.requiredArray("areaModifiers"), "areaModifiers");
    stats.areaIgnoreDefenseRaw = fields.requiredInt64("areaIgnoreDefenseRaw");
    stats.leaderAuras =
        json::view::decodeObjects(fields.requiredArray("leaderAuras"), "leaderAuras", decodeCapturedClanBossAura);
    return stats;
}

EquippedStatInputs decodeEquippedStatInputs(json::ObjectView object) {
    const json::view::Fields<kInputsKeys> fields(object);
    EquippedStatInputs inputs;
    inputs.schemaVersion = fields.requiredInt64("schemaVersion");
    inputs.staticDataRevision = fields.requiredInt64("staticDataRevision");
    const json::ArrayView base = fields.requiredArray("baseRaw");
    inputs.baseRaw.reserve(base.size());
    for (const json::ValueView item : base) inputs.baseRaw.push_back(json::view::asInt64(item, "baseRaw"));
    inputs.rankMultiplier = fields.requiredDouble("rankMultiplier");
    inputs.levelMultiplier = fields.requiredDouble("levelMultiplier");
    inputs.maximumLevel = fields.requiredInt64("maximumLevel");
    inputs.groups = json::view::decodeObjects(fields.requiredArray("groups"), "groups", decodeCapturedStatGroup);
    inputs.sets = json::view::decodeObjects(fields.requiredArray("sets"), "sets", decodeCapturedSetBonus);
    inputs.loreOfSteelRaw = fields.requiredInt64("loreOfSteelRaw");
    if (const auto clanBoss = fields.optionalObject("clanBoss")) inputs.clanBoss = decodeCapturedClanBossStats(*clanBoss);
    return inputs;
}

void encode(json::Writer& out, const CapturedStatModifier& m) {
    json::writeFields<kModifierKeys>(out, kChampionStatRaw.raw(m.stat), m.rawValue, m.isPercentage);
}

void encode(json::Writer& out, const CapturedStatGroup& group) {
    json::writeFields<kGroupKeys>(out, kStatSourceRaw.raw(group.source), group.modifiers);
}

void encode(json::Writer& out, const CapturedSetBonus& set) {
    json::writeFields<kSetKeys>(out, set.setID, set.requiredPieces, set.repeatable, set.modifiers);
}

void encode(json::Writer& out, const CapturedClanBossAura& aura) {
    json::writeFields<kAuraKeys>(out, aura.modifier, aura.affinityID, aura.factionID, aura.rarityID);
}

void encode(json::Writer& out, const CapturedClanBossStats& stats) {
    json::writeFields<kClanBossKeys>(out, stats.affinityID, stats.factionID, stats.rarityID, stats.areaModifiers,
                                     stats.areaIgnoreDefenseRaw, stats.leaderAuras);
}

void encode(json::Writer& out, const EquippedStatInputs& inputs) {
    json::writeFields<kInputsKeys>(out, inputs.schemaVersion, inputs.staticDataRevision, inputs.baseRaw,
                                   inputs.rankMultiplier, inputs.levelMultiplier, inputs.maximumLevel, inputs.groups,
                                   inputs.sets, inputs.loreOfSteelRaw, inputs.clanBoss);
}

json::Value encode(const CapturedStatModifier& modifier) { return json::encodeTree(modifier); }
json::Value encode(const CapturedStatGroup& group) { return json::encodeTree(group); }
json::Value encode(const CapturedSetBonus& set) { return json::encodeTree(set); }
json::Value encode(const CapturedClanBossAura& aura) { return json::encodeTree(aura); }
json::Value encode(const CapturedClanBossStats& stats) { return json::encodeTree(stats); }
json::Value encode(const EquippedStatInputs& inputs) { return json::encodeTree(inputs); }

}  // namespace raid
