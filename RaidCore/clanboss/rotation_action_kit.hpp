// The rotation actions of one captured copy: the catalogue's skills turned into what the turn
// model can play out (buffs, boss debuffs, extensions, fills, ally attacks, cooldown cuts),
// with a sentence for every part it does not model. The reviewed team gets hand-checked kits;
// every other champion is converted from its catalogue effects under strict coverage rules.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "clanboss/rotation_records.hpp"

namespace raid {

struct AccountChampion;
struct Champion;
struct Skill;
struct SkillEffect;

struct RotationActionKit {
    std::vector<ClanBossRotation::Action> actions;   // one per main-form skill, "a1" first
    std::vector<std::string> notes;                  // for the input's warnings, in the order made
    bool cleanseHighestAttackAtStart = false;
    std::optional<bool> refreshCounterattack;
    std::optional<std::string> interceptSkillID;     // a skill placing Intercept on a selected ally

    // Refuses, as AccountSnapshotError after the champion's name, a copy without a main-form
    // skill list, without verified skill books for it, or whose list the catalogue cannot bind
    // in order. `currentVersion` adds the rules reviewed for the current game version.
    static RotationActionKit make(const Champion& champion, const AccountChampion& copy, bool currentVersion,
                                  bool useFormulaTable);
};

// One catalogue effect as a rotation effect, when its target, chance, duration and amount are
// within the timing model; nothing otherwise. The effect's own target, else the skill's.
std::optional<ClanBossRotation::Effect> rotationEffect(const SkillEffect& effect, const Skill& skill);

}  // namespace raid
