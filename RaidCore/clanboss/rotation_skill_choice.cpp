// Which skill a member uses: the opener first, then the manual priorities, the Default Auto
// skills (those that strip a buffed boss first) by rank, and "a1" last; passing over skills
// that are disabled, cooling down, delayed, waiting for a fallen ally, held for the opening
// shields, or held by a Default Auto condition.
#include <algorithm>
#include <array>
#include <limits>

#include "clanboss/note_text.hpp"
#include "clanboss/rotation_simulation.hpp"
#include "common/value_checks.hpp"

namespace raid::ClanBossRotation {

namespace {

}  // namespace

std::optional<std::string> Simulation::defaultAutoHoldReason(const Action& action, int member) const {
    const State& s = states[static_cast<std::size_t>(member)];
    const Preset& preset = s.member->preset;
    if (s.actionsTaken == 0 && preset.opener == action.id) return std::nullopt;
    if (!preset.defaultAutoSkills || !containsText(*preset.defaultAutoSkills, action.id)) return std::nullopt;
    if (const auto& threshold = action.defaultAutoMinimumBossMeterPercent;
        threshold && bossMeter.compareToPercent(*threshold) < 0)
        return "boss Turn Meter is below the modeled " + decimalText(*threshold) + "% threshold.";
    if (const auto& refresh = action.defaultAutoRefresh) {
        for (StatusKind kind : refresh->bossDebuffs) {
            const auto on = std::find_if(bossStatuses.begin(), bossStatuses.end(),
                                         [&](const Status& b) { return b.kind == kind; });
            if (on != bossStatuses.end() ? on->remaining < refresh->minimumRemainingTurns
                                         : refresh->minimumRemainingTurns > 0)
                return std::nullopt;   // a refresh is due
        }
        return "the modeled boss debuffs do not need refreshing.";
    }
    return std::nullopt;
}

bool Simulation::isActionAvailable(const Action& action, const std::vector<std::string>& disabled,
                                   const std::map<std::string, std::int64_t>& delays, int member) const {
    const State& s = states[static_cast<std::size_t>(member)];
    if (containsText(disabled, action.id)) return false;
    if (const auto cooldown = s.cooldowns.find(action.id); cooldown != s.cooldowns.end() && cooldown->second != 0)
        return false;
    const auto delay = delays.find(action.id);
    if (s.turns <= (delay == delays.end() ? 0 : delay->second)) return false;
    if (action.requiresFallenAlly == true) return false;
    if (action.id != "a1" && input.holdOpeningExtensionsForShields && !openingShieldsPlaced &&
        action.hasOperation(Operation::extendBuffs))
        return false;
    return !defaultAutoHoldReason(action, member).has_value();
}

namespace {

// The Default Auto rank of a skill; none (or no such skill) sorts last.
std::int64_t rankOf(const Action* action) {
    return action && action->defaultAutoRank ? *action->defaultAutoRank : std::numeric_limits<std::int64_t>::max();
}

}  // namespace

void Simulation::sortByDefaultAutoRank(std::vector<std::string>& skillIDs,
                                       const std::map<std::string, const Action*>& actionsByID) {
    const auto rank = [&](const std::string& id) {
        const auto a = actionsByID.find(id);
        return rankOf(a == actionsByID.end() ? nullptr : a->second);
    };
    std::stable_sort(skillIDs.begin(), skillIDs.end(),
                     [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
}

const Action& Simulation::chooseSkill(int member) {
    const State& s = states[static_cast<std::size_t>(member)];
    const Member& m = *s.member;
    const Preset& preset = m.preset;
    static const std::vector<std::string> kNone;
    const std::vector<std::string>& autoSkills = preset.defaultAutoSkills ? *preset.defaultAutoSkills : kNone;
    const auto usable = [&](const Action* a) {
        return a && isActionAvailable(*a, preset.disabled, preset.delays, member);
    };

    // Every member turn chooses, so the lists stay on the stack: a member has at most ten skills.
    if (s.actionsTaken == 0 && preset.opener)
        if (const Action* a = m.action(*preset.opener); usable(a)) return *a;
    for (const std::string& id : preset.priorities)
        if (!containsText(autoSkills, id))
            if (const Action* a = m.action(id); usable(a)) return *a;

    // The Default Auto list: the base order (priorities, the other skills from the last to the
    // first, "a1") restricted to the Default Auto skills, then stably by rank.
    std::array<const Action*, 32> automatic{};
    std::size_t count = 0;
    const auto addIfAuto = [&](const std::string& id) {
        if (count < automatic.size() && containsText(autoSkills, id)) automatic[count++] = m.action(id);
    };
    if (!autoSkills.empty()) {
        for (const std::string& id : preset.priorities) addIfAuto(id);
        for (auto a = m.actions.rbegin(); a != m.actions.rend(); ++a)
            if (a->id != "a1" && !containsText(preset.priorities, a->id)) addIfAuto(a->id);
        if (!containsText(preset.priorities, "a1")) addIfAuto("a1");
        std::stable_sort(automatic.begin(), automatic.begin() + static_cast<std::ptrdiff_t>(count),
                         [](const Action* a, const Action* b) { return rankOf(a) < rankOf(b); });
    }
    if (std::any_of(bossStatuses.begin(), bossStatuses.end(), [](const Status& b) { return !isBossDebuffKind(b.kind); }))
        for (std::size_t i = 0; i < count; ++i) {
            const Action* a = automatic[i];
            if (a && (a->defaultAutoPrefersBuffedBoss == true || a->hasOperation(Operation::removeBossBuffs)) && usable(a))
                return *a;
        }
    for (std::size_t i = 0; i < count; ++i)
        if (usable(automatic[i])) return *automatic[i];
    if (const Action* a1 = m.action("a1"); usable(a1)) return *a1;
    // Reachable only when a Default Auto condition holds back "a1": the game would still act,
    // so the default skill is used.
    if (const Action* a1 = m.action("a1")) return *a1;
    return m.actions.front();
}

bool Simulation::forecastPickPrecedes(int a, int b) const {
    const State& sa = states[static_cast<std::size_t>(a)];
    const State& sb = states[static_cast<std::size_t>(b)];
    const auto fraction = [&](const State& s) {
        const auto start = startingHPByCopy.find(s.member->instanceID);
        return s.hp.value_or(0) / (start == startingHPByCopy.end() ? 1 : start->second);
    };
    const double fa = fraction(sa);
    const double fb = fraction(sb);
    if (std::abs(fa - fb) > 0.0001) return fa < fb;
    const auto weak = [&](int i) {
        const ClanBossOutcome::Build* build = forecastBuild(i);
        return build && isWeakAgainst(build->affinity, input.affinity);
    };
    if (weak(a) != weak(b)) return weak(a);
    const double ha = sa.hp.value_or(0);
    const double hb = sb.hp.value_or(0);
    if (ha != hb) return ha < hb;
    return a < b;
}

std::optional<int> Simulation::forecastTarget() const {
    if (!forecast) return std::nullopt;
    std::optional<int> pick;
    // Not a sort: the 0.0001 tolerance makes the order intransitive over three members.
    for (int i : livingIndices())
        if (!pick || forecastPickPrecedes(i, *pick)) pick = i;
    return pick;
}

}  // namespace raid::ClanBossRotation
