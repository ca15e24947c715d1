#include "catalogue/champion.hpp"

#include <algorithm>

#include "catalogue/record_hashing.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace raid {

std::vector<const Skill*> Champion::activeSkills() const {
    std::vector<const Skill*> active;
    active.reserve(skills.size());
    for (const Skill& skill : skills)
        if (skill.isUsableActive()) active.push_back(&skill);
    return active;
}

std::vector<SkillEffectRef> Champion::skillEffects() const {
    std::vector<SkillEffectRef> pairs;
    for (const Skill& skill : skills)
        for (const SkillEffect& effect : skill.effects) pairs.push_back({&skill, &effect});
    return pairs;
}

std::vector<SkillEffectRef> Champion::activeSkillEffects() const {
    std::vector<SkillEffectRef> pairs;
    for (const Skill* skill : activeSkills())
        for (const SkillEffect& effect : skill->effects) pairs.push_back({skill, &effect});
    return pairs;
}

bool Champion::hasEffect(EffectKind kind) const {
    for (const Skill& skill : skills)
        for (const SkillEffect& effect : skill.effects)
            if (effect.effect == kind) return true;
    return false;
}

bool Champion::hasActiveEffect(EffectKind kind) const {
    for (const Skill& skill : skills) {
        if (!skill.isUsableActive()) continue;
        for (const SkillEffect& effect : skill.effects)
            if (effect.effect == kind) return true;
    }
    return false;
}

namespace {

bool isAllyOrSelf(SkillTarget t) { return isAllyTarget(t) || t == SkillTarget::selfOnly; }

// A skill aimed at allies or self supports allies. A support champion's skill aimed at enemies
// also does, when it is not the A1, hits at most once, and every effect either lands on the
// team or is a heal; otherwise a heal riding on an attack is not counted as ally support.
bool isAllySupportSkill(const Champion& champion, const Skill& skill) {
    if (isAllyOrSelf(skill.target)) return true;
    if (champion.role != Role::support) return false;
    if (!champion.skills.empty() && skill == champion.skills.front()) return false;
    if (skill.hits && *skill.hits > 1) return false;
    return std::all_of(skill.effects.begin(), skill.effects.end(), [&](const SkillEffect& e) {
        return isAllyOrSelf(effectiveTarget(skill, e)) || e.effect == EffectKind::heal;
    });
}

}  // namespace

std::vector<SkillEffectRef> Champion::allyHealAndReviveEffects() const {
    std::vector<SkillEffectRef> result;
    for (const SkillEffectRef& pair : activeSkillEffects()) {
        const SkillTarget target = pair.target();
        if (pair.effect->effect == EffectKind::heal) {
            if (isAllyTarget(target) && isAllySupportSkill(*this, *pair.skill)) result.push_back(pair);
        } else if (pair.effect->effect == EffectKind::revive) {
            if (target != SkillTarget::selfOnly) result.push_back(pair);
        }
    }
    return result;
}

std::vector<SkillEffectRef> Champion::passiveAllyHeals() const {
    std::vector<SkillEffectRef> result;
    for (const Skill& skill : skills) {
        if (!skill.isPassive()) continue;
        for (const SkillEffect& effect : skill.effects)
            if (effect.effect == EffectKind::heal && isAllyTarget(effectiveTarget(skill, effect)))
                result.push_back({&skill, &effect});
    }
    return result;
}

const std::vector<SynergyTrait>& Champion::traitsOrEmpty() const {
    static const std::vector<SynergyTrait> kNone;
    return traits ? *traits : kNone;
}

bool Champion::hasTrait(SynergyTrait trait) const {
    const auto& all = traitsOrEmpty();
    return std::find(all.begin(), all.end(), trait) != all.end();
}

bool Champion::hasDamageTag() const {
    return std::any_of(tags.begin(), tags.end(), [](ChampionTag t) {
        return t == ChampionTag::bossDamage || t == ChampionTag::nuker || t == ChampionTag::waveClear;
    });
}

bool Champion::isDamageDealer() const { return role == Role::attack || hasDamageTag(); }

std::size_t hashValue(const Champion& c) {
    using namespace record_hashing;
    Hasher h;
    feed(h, c.id);
    feed(h, c.name);
    feed(h, c.faction);
    feed(h, c.rarity);
    feed(h, c.affinity);
    feed(h, c.role);
    h.addOptional(c.aura, kFeed);
    feed(h, c.skills);
    feed(h, c.tags);
    h.addOptional(c.traits, kFeed);
    h.addOptional(c.equippedStats, kFeed);
    h.addOptional(c.clanBossBuild, kFeed);
    return h.value();
}

namespace {

template <class E, std::size_t N>
std::vector<E> decodeRawList(const json::Array& array, const RawValues<E, N>& table, std::string_view key) {
    std::vector<E> values;
    values.reserve(array.size());
    for (const json::Value& v : array) values.push_back(decodeRaw(table, json::asString(v, key), key));
    return values;
}

template <class E>
json::Array encodeRawList(const std::vector<E>& values) {
    json::Array array;
    array.reserve(values.size());
    for (E v : values) array.emplace_back(rawValue(v));
    return array;
}

}  // namespace

Champion decodeChampion(const json::Object& o) {
    Champion c;
    c.id = json::requiredString(o, "id");
    c.name = json::requiredString(o, "name");
    c.faction = decodeRaw(kFactionRaw, json::requiredString(o, "faction"), "faction");
    c.rarity = decodeRaw(kRarityRaw, json::requiredString(o, "rarity"), "rarity");
    c.affinity = decodeRaw(kAffinityRaw, json::requiredString(o, "affinity"), "affinity");
    c.role = decodeRaw(kRoleRaw, json::requiredString(o, "role"), "role");
    if (const json::Object* aura = json::optionalObject(o, "aura")) c.aura = decodeAura(*aura);
    c.skills = json::decodeObjects(o, "skills", decodeSkill);
    c.tags = decodeRawList(json::requiredArray(o, "tags"), kChampionTagRaw, "tags");
    if (const json::Array* traits = json::optionalArray(o, "traits"))
        c.traits = decodeRawList(*traits, kSynergyTraitRaw, "traits");
    if (const json::Object* stats = json::optionalObject(o, "equippedStats"))
        c.equippedStats = decodeEquippedStats(*stats);
    if (const json::Object* build = json::optionalObject(o, "clanBossBuild"))
        c.clanBossBuild = decodeClanBossBuild(*build);
    return c;
}

json::Value encode(const Champion& c) {
    json::Object o;
    o.add("id", c.id);
    o.add("name", c.name);
    o.add("faction", rawValue(c.faction));
    o.add("rarity", rawValue(c.rarity));
    o.add("affinity", rawValue(c.affinity));
    o.add("role", rawValue(c.role));
    if (c.aura) o.add("aura", encode(*c.aura));
    o.add("skills", json::encodeEach(c.skills));
    o.add("tags", encodeRawList(c.tags));
    if (c.traits) o.add("traits", encodeRawList(*c.traits));
    if (c.equippedStats) o.add("equippedStats", encode(*c.equippedStats));
    if (c.clanBossBuild) o.add("clanBossBuild", encode(*c.clanBossBuild));
    return o;
}

}  // namespace raid
