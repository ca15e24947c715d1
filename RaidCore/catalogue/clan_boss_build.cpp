#include "catalogue/clan_boss_build.hpp"

#include "common/hasher.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace raid {

std::size_t hashValue(const ClanBossBuild& b) {
    Hasher h;
    h.addHash(hashValue(b.stats));
    h.addOptional(b.baseStats, [](Hasher& hh, const EquippedStats& s) { hh.addHash(hashValue(s)); });
    h.addOptional(b.staticDataRevision, [](Hasher& hh, std::int64_t v) { hh.addInt(v); });
    h.addOptional(b.affinityID, [](Hasher& hh, std::int64_t v) { hh.addInt(v); });
    h.addOptional(b.factionID, [](Hasher& hh, std::int64_t v) { hh.addInt(v); });
    h.addOptional(b.rarityID, [](Hasher& hh, std::int64_t v) { hh.addInt(v); });
    h.addOptional(b.leaderAuras, [](Hasher& hh, const std::vector<CapturedClanBossAura>& auras) {
        hh.addInt(static_cast<std::int64_t>(auras.size()));
        for (const auto& a : auras) hh.addHash(hashValue(a));
    });
    h.addBool(b.areaCaptured);
    h.addDouble(b.receivedTurnMeterMultiplier);
    h.addOptional(b.fullyUpgradedSkills, [](Hasher& hh, bool v) { hh.addBool(v); });
    return h.value();
}

ClanBossBuild decodeClanBossBuild(const json::Object& o) {
    ClanBossBuild b;
    b.stats = decodeEquippedStats(json::requiredObject(o, "stats"));
    if (const json::Object* base = json::optionalObject(o, "baseStats")) b.baseStats = decodeEquippedStats(*base);
    b.staticDataRevision = json::optionalInt64(o, "staticDataRevision");
    b.affinityID = json::optionalInt64(o, "affinityID");
    b.factionID = json::optionalInt64(o, "factionID");
    b.rarityID = json::optionalInt64(o, "rarityID");
    if (const json::Array* auras = json::optionalArray(o, "leaderAuras"))
        b.leaderAuras = json::decodeObjects(*auras, "leaderAuras", decodeCapturedClanBossAura);
    b.areaCaptured = json::requiredBool(o, "areaCaptured");
    b.receivedTurnMeterMultiplier = json::requiredDouble(o, "receivedTurnMeterMultiplier");
    b.fullyUpgradedSkills = json::optionalBool(o, "fullyUpgradedSkills");
    return b;
}

json::Value encode(const ClanBossBuild& b) {
    json::Object o;
    o.add("stats", encode(b.stats));
    if (b.baseStats) o.add("baseStats", encode(*b.baseStats));
    json::addOptional(o, "staticDataRevision", b.staticDataRevision);
    json::addOptional(o, "affinityID", b.affinityID);
    json::addOptional(o, "factionID", b.factionID);
    json::addOptional(o, "rarityID", b.rarityID);
    if (b.leaderAuras) o.add("leaderAuras", json::encodeEach(*b.leaderAuras));
    o.add("areaCaptured", b.areaCaptured);
    o.add("receivedTurnMeterMultiplier", b.receivedTurnMeterMultiplier);
    json::addOptional(o, "fullyUpgradedSkills", b.fullyUpgradedSkills);
    return o;
}

}  // namespace raid
