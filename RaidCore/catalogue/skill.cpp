#include "catalogue/skill.hpp"

#include <cmath>

#include "catalogue/text_folding.hpp"
#include "catalogue/record_hashing.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace raid {

bool Skill::isPassive() const {
    if (kind) return *kind == SkillKind::passive;
    if (passiveTrigger) return true;
    if (containsIgnoringCase(name, "passive")) return true;
    constexpr std::string_view suffix = " [P]";   // case-sensitive, unlike the word test
    return name.size() >= suffix.size() && std::string_view(name).substr(name.size() - suffix.size()) == suffix;
}

bool Skill::isTransformation() const { return kind == SkillKind::transformation || changesForm == true; }

bool Skill::isUsableActive() const {
    const bool active = kind ? *kind == SkillKind::active : !isPassive();
    if (!active || changesForm == true || alternateForm == true) return false;
    if (!execution) return true;
    if (execution->disabled) return false;
    // NaN fails the comparison and so drops the skill, like zero and negative values.
    return !execution->opportunity || *execution->opportunity > 0;
}

std::size_t hashValue(const AllyAttack& a) {
    using namespace record_hashing;
    Hasher h;
    feed(h, a.selection);
    feed(h, a.count);
    h.addOptional(a.faction, kFeed);
    return h.value();
}

std::size_t hashValue(const Skill& s) {
    using namespace record_hashing;
    Hasher h;
    feed(h, s.name);
    feed(h, s.target);
    h.addOptional(s.cooldown, kFeed);
    h.addOptional(s.hits, kFeed);
    feed(h, s.effects);
    h.addOptional(s.passiveTrigger, kFeed);
    h.addOptional(s.allyAttack, kFeed);
    h.addOptional(s.alternateForm, kFeed);
    h.addOptional(s.changesForm, kFeed);
    h.addOptional(s.kind, kFeed);
    h.addOptional(s.combat, kFeed);
    h.addOptional(s.execution, kFeed);
    return h.value();
}

AllyAttack decodeAllyAttack(const json::Object& o) {
    AllyAttack a;
    a.selection = decodeRaw(kAllyAttackSelectionRaw, json::requiredString(o, "selection"), "selection");
    a.count = json::requiredInt64(o, "count");
    if (auto faction = json::optionalString(o, "faction")) a.faction = decodeRaw(kFactionRaw, *faction, "faction");
    return a;
}

Skill decodeSkill(const json::Object& o) {
    Skill s;
    s.name = json::requiredString(o, "name");
    s.target = decodeRaw(kSkillTargetRaw, json::requiredString(o, "target"), "target");
    s.cooldown = json::optionalInt64(o, "cooldown");
    s.hits = json::optionalInt64(o, "hits");
    s.effects = json::decodeObjects(o, "effects", decodeSkillEffect);
    if (auto trigger = json::optionalString(o, "passiveTrigger"))
        s.passiveTrigger = decodeRaw(kPassiveTriggerRaw, *trigger, "passiveTrigger");
    if (const json::Object* attack = json::optionalObject(o, "allyAttack")) s.allyAttack = decodeAllyAttack(*attack);
    s.alternateForm = json::optionalBool(o, "alternateForm");
    s.changesForm = json::optionalBool(o, "changesForm");
    if (auto kind = json::optionalString(o, "kind")) s.kind = decodeRaw(kSkillKindRaw, *kind, "kind");
    if (const json::Object* combat = json::optionalObject(o, "combat")) s.combat = decodeSkillCombatMechanics(*combat);
    if (const json::Object* execution = json::optionalObject(o, "execution"))
        s.execution = decodeSkillExecution(*execution);
    return s;
}

json::Value encode(const AllyAttack& a) {
    json::Object o;
    o.add("selection", rawValue(a.selection));
    o.add("count", a.count);
    if (a.faction) o.add("faction", rawValue(*a.faction));
    return o;
}

json::Value encode(const Skill& s) {
    json::Object o;
    o.add("name", s.name);
    o.add("target", rawValue(s.target));
    json::addOptional(o, "cooldown", s.cooldown);
    json::addOptional(o, "hits", s.hits);
    o.add("effects", json::encodeEach(s.effects));
    if (s.passiveTrigger) o.add("passiveTrigger", rawValue(*s.passiveTrigger));
    if (s.allyAttack) o.add("allyAttack", encode(*s.allyAttack));
    json::addOptional(o, "alternateForm", s.alternateForm);
    json::addOptional(o, "changesForm", s.changesForm);
    if (s.kind) o.add("kind", rawValue(*s.kind));
    if (s.combat) o.add("combat", encode(*s.combat));
    if (s.execution) o.add("execution", encode(*s.execution));
    return o;
}

}  // namespace raid
