/*
 * Small builders that fill only the fields a planning test needs on Skill, SkillEffect and
 * Champion, leaving the rest at their defaults. withEffect composes attack, effect and champion.
 */
#include "testing/planning_fixtures.hpp"

namespace raid::testing::planning {

Skill attack(std::string name, SkillTarget target, std::optional<std::int64_t> cooldown) {
    Skill s;
    s.name = std::move(name);
    s.target = target;
    s.cooldown = cooldown;
    return s;
}

SkillEffect effect(EffectKind kind, EffectType type) {
    SkillEffect e;
    e.type = type;
    e.effect = kind;
    return e;
}

Champion champion(std::string id, std::vector<Skill> skills, Role role) {
    Champion c;
    // Copied before name is moved from id, so both fields hold the same text.
    c.id = id;
    c.name = std::move(id);
    c.role = role;
    c.skills = std::move(skills);
    return c;
}

Champion withEffect(std::string id, EffectKind kind) {
    Skill s = attack("S");
    s.effects = {effect(kind)};
    return champion(std::move(id), {s});
}

}  // namespace raid::testing::planning
