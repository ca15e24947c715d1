// The Hydra team fit: answers to the six heads, sustain, the carries' damage and what
// amplifies it, less what the team lacks or leans on one member for. The search calls this
// for every candidate team without details, so that path builds no text.
#include <algorithm>
#include <array>
#include <cctype>

#include "scoring/hydra_team_scoring.hpp"

namespace raid::HydraTeamScoring {

namespace {

constexpr std::size_t kKinds = static_cast<std::size_t>(EffectKind::damage) + 1;
// A real decides a warning or a grade only when it clears the threshold by more than this.
constexpr double kWarningMargin = 0.000001;

using Coverage = HydraTeamAssessment::HeadPlan::Coverage;

constexpr std::size_t at(EffectKind k) { return static_cast<std::size_t>(k); }

double union2(double a, double b) { return 1 - (1 - a) * (1 - b); }

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

// What is left of a per-member value when the member that matters most is lost.
template <typename Value>
double remainder(std::size_t n, Value value) {
    if (n < 2) return 0;
    double smallest = 1;
    for (std::size_t j = 0; j < n; ++j) {
        double keep = 1;
        for (std::size_t m = 0; m < n; ++m)
            if (m != j) keep *= 1 - clamp01(value(m));
        smallest = std::min(smallest, 1 - keep);
    }
    return smallest;
}

struct HeadRow {
    const char* name;
    std::vector<EffectKind> providers;
    const char* plan;
};

const std::array<HeadRow, 6>& headRows() {
    static const std::array<HeadRow, 6> rows{{
        {"Decay", {EffectKind::provoke}, "Provoke before cleanse / Life Barrier; check the dangerous turn in your preset."},
        {"Blight",
         {EffectKind::blockBuffs, EffectKind::hpBurn},
         "Prevent Poison Cloud with Block Buffs; Burn is a partial bypass and placement can weak-hit."},
        {"Torment",
         {EffectKind::perfectVeil, EffectKind::cleanseDebuffs},
         "Perfect Veil or immediate fear removal; ordinary cleanse recovers after Fear and can lose turns."},
        {"Mischief",
         {EffectKind::hex, EffectKind::blockBuffs},
         "Hex answers redirection; Block Buffs limits stolen buffs. Verify buff counts and any RES bait separately."},
        {"Wrath",
         {EffectKind::decreaseAtk, EffectKind::strengthen, EffectKind::allyProtection, EffectKind::blockDamage,
          EffectKind::shield, EffectKind::heal},
         "Decrease ATK and protection against Vengeance; Block Buffs cannot remove Vengeance."},
        {"Suffering",
         {EffectKind::blockBuffs, EffectKind::removeBuffs, EffectKind::stealBuffs, EffectKind::strengthen,
          EffectKind::blockDebuffs, EffectKind::cleanseDebuffs},
         "Prevent/strip Reflect and Ally Protection before burst; prevent or cleanse irresistible Weaken."},
    }};
    return rows;
}

const std::array<HeadRow, 3>& supportRows() {
    static const std::array<HeadRow, 3> rows{{
        {"Healing",
         {EffectKind::heal, EffectKind::leech},
         "Team healing and Leech restore HP. Check cooldowns, healing amounts and whether supports can recover too."},
        {"Protection",
         {EffectKind::strengthen, EffectKind::allyProtection, EffectKind::blockDamage, EffectKind::shield},
         "Shields and damage prevention reduce incoming pressure. They do not establish a sustainable healing plan."},
        {"Revive backup",
         {EffectKind::revive},
         "Revive is optional backup. Verify its cooldown and conditions; it cannot rescue a swallowed champion."},
    }};
    return rows;
}

constexpr std::pair<EffectKind, const char*> kSupportReasons[] = {
    {EffectKind::heal, "sustain"},           {EffectKind::leech, "hydra_leech"},
    {EffectKind::revive, "comeback"},        {EffectKind::decreaseDef, "decrease_def"},
    {EffectKind::weaken, "weaken"},          {EffectKind::decreaseSpeed, "hydra_slow"},
    {EffectKind::increaseSpeed, "speed_support"}, {EffectKind::allyCooldownReduction, "skill_cycling"},
};

// Team coverage goes through 1 - (1 - c), which moves a member's 0.15 or 0.7 by a rounding
// step; a grade changes only when the value clears its threshold by more than that.
Coverage headGrade(double score) {
    if (score >= 0.7 - kWarningMargin) return Coverage::strong;
    return score > 0.15 + kWarningMargin ? Coverage::partial : Coverage::missing;
}

Coverage supportGrade(double value) {
    if (value >= 0.7 - kWarningMargin) return Coverage::strong;
    return value > kWarningMargin ? Coverage::partial : Coverage::missing;
}

struct AllyAttackNote {
    const Profile* attacker;
    const Skill* skill;
    bool estimated;
    std::vector<const Profile*> named;
};

}  // namespace

Calculation evaluate(const std::vector<Champion>& team, const ProfileCache* cache, bool useCapturedBuilds,
                     bool includeDetails) {
    const std::size_t n = team.size();

    // Step 1: profiles in id order; fresh ones are kept alive here.
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return team[a].id < team[b].id; });
    std::vector<const Profile*> members(n);
    std::vector<SharedProfile> fresh;
    for (std::size_t i = 0; i < n; ++i) {
        const Champion& c = team[order[i]];
        const Profile* found = nullptr;
        if (cache && !cache->empty()) {
            auto it = cache->find(c.id);
            if (it != cache->end() && it->second) found = it->second.get();
        }
        if (!found) {
            fresh.push_back(std::make_shared<const Profile>(Profile::init(c, useCapturedBuilds)));
            found = fresh.back().get();
        }
        members[i] = found;
    }

    // Team coverage of every kind: the chance that at least one member keeps it up.
    std::array<double, kKinds> keep;
    keep.fill(1.0);
    for (const Profile* p : members)
        for (const auto& [kind, value] : p->coverage) keep[at(kind)] *= 1 - clamp01(value);
    auto cov = [&](EffectKind k) { return 1 - keep[at(k)]; };

    // Step 2: team measures.
    const double healing = std::max(0.65 * cov(EffectKind::leech), cov(EffectKind::heal));
    const double protection = std::max({cov(EffectKind::strengthen), cov(EffectKind::allyProtection),
                                        cov(EffectKind::blockDamage), cov(EffectKind::shield)});
    double tormentKeep = 1;
    for (const Profile* p : members) tormentKeep *= 1 - clamp01(p->torment);
    const double torment = 1 - tormentKeep;
    const double sustain = 1 - (1 - 0.45 * cov(EffectKind::revive)) * (1 - protection) * (1 - 0.7 * healing);
    const std::array<double, 6> head{
        cov(EffectKind::provoke),
        std::max(0.7 * cov(EffectKind::hpBurn), cov(EffectKind::blockBuffs)),
        torment,
        0.45 * cov(EffectKind::blockBuffs) + 0.55 * cov(EffectKind::hex),
        union2(0.65 * cov(EffectKind::decreaseAtk), 0.65 * sustain),
        0.6 * std::max(cov(EffectKind::blockBuffs),
                       0.7 * std::max(cov(EffectKind::removeBuffs), cov(EffectKind::stealBuffs))) +
            0.4 * std::max({cov(EffectKind::strengthen), cov(EffectKind::blockDebuffs),
                            0.5 * cov(EffectKind::cleanseDebuffs)}),
    };

    // Step 3: damage.
    std::vector<const Profile*> dealers;
    for (const Profile* p : members)
        if (p->damage > 0.5) dealers.push_back(p);
    std::stable_sort(dealers.begin(), dealers.end(), [](const Profile* a, const Profile* b) { return a->damage > b->damage; });
    static constexpr double kPlaceWeights[] = {1, 0.85, 0.3, 0.15, 0.08};
    double carry = 0;
    for (std::size_t i = 0; i < dealers.size(); ++i) carry += dealers[i]->damage * (i < 5 ? kPlaceWeights[i] : 0.04);

    double allyDamage = 0;
    std::vector<AllyAttackNote> notes;
    std::vector<const Profile*> partners;
    for (const Profile* attacker : members) {
        for (std::int64_t index : attacker->allyAttackSkillIndices) {
            if (index < 0 || static_cast<std::size_t>(index) >= attacker->skills.size()) continue;
            const Skill& skill = attacker->skills[static_cast<std::size_t>(index)];
            if (!skill.allyAttack) continue;
            const AllyAttack& attack = *skill.allyAttack;
            partners.clear();
            for (const Profile* p : members)
                if (p->champion.id != attacker->champion.id && (!attack.faction || p->champion.faction == *attack.faction))
                    partners.push_back(p);
            const std::size_t count = partners.size();
            const std::size_t joiners =
                attack.selection == AllyAttack::Selection::all
                    ? count
                    : std::min<std::size_t>(static_cast<std::size_t>(std::max<std::int64_t>(attack.count, 0)), count);
            bool estimated = attack.selection == AllyAttack::Selection::random;
            if (attack.selection == AllyAttack::Selection::highestCriticalDamage) {
                auto critical = [](const Profile* p) {
                    return p->stats && p->stats->criticalDamage ? *p->stats->criticalDamage : 0.0;
                };
                std::stable_sort(partners.begin(), partners.end(),
                                 [&](const Profile* a, const Profile* b) { return critical(a) > critical(b); });
                estimated = std::any_of(partners.begin(), partners.end(),
                                        [](const Profile* p) { return !(p->stats && p->stats->criticalDamage); });
            }
            double value = 0;
            if (estimated) {
                for (const Profile* p : partners) value += p->defaultAttackDamage;
                value = value * static_cast<double>(joiners) / static_cast<double>(std::max<std::size_t>(count, 1));
            } else {
                for (std::size_t i = 0; i < joiners; ++i) value += partners[i]->defaultAttackDamage;
            }
            const std::size_t position = static_cast<std::size_t>(index);
            allyDamage += value * (position < attacker->frequency.size() ? attacker->frequency[position] : 0.0);
            if (includeDetails && value > 0) {
                std::vector<const Profile*> named(partners.begin(),
                                                  estimated ? partners.end() : partners.begin() + static_cast<std::ptrdiff_t>(joiners));
                notes.push_back({attacker, &skill, estimated, std::move(named)});
            }
        }
    }

    const double teamCounterattack = cov(EffectKind::counterattack);
    double counterDamage = 0;
    for (const Profile* p : members)
        counterDamage += p->defaultAttackDamage * std::min(std::max(teamCounterattack, p->selfCounterattack), 1.0) * 0.35;

    double buffSupport = 0;
    const std::size_t buffed = std::min<std::size_t>(2, dealers.size());
    for (std::size_t i = 0; i < buffed; ++i)
        if (dealers[i]->damageBuff) buffSupport += cov(*dealers[i]->damageBuff);
    if (dealers.size() >= 2) buffSupport /= 2;

    const bool shieldScaler = std::any_of(members.begin(), members.end(), [](const Profile* p) { return p->scalesWithShield; });
    const double shieldBonus = shieldScaler ? 0.12 * cov(EffectKind::shield) : 0.0;

    // Step 4: the score.
    const double heads = 8 * head[0] + 9 * head[1] + 10 * head[2] + 5 * head[3] + 5 * head[4] + 5 * head[5];
    const double pillars = 0.25 + 0.25 * torment + 0.2 * head[1] + 0.15 * cov(EffectKind::provoke) + 0.15 * sustain;
    const double damageTerm =
        (1 + 0.08 * cov(EffectKind::allyCooldownReduction) + 0.14 * buffSupport + shieldBonus) *
        (1 + 0.15 * cov(EffectKind::decreaseSpeed) + 0.12 * cov(EffectKind::increaseSpeed)) *
        (1 + 0.22 * cov(EffectKind::decreaseDef) + 0.12 * cov(EffectKind::weaken) + 0.12 * cov(EffectKind::hex)) *
        (carry + std::min(allyDamage + counterDamage, 1.2));
    double score = 6 * cov(EffectKind::revive) + 10 * cov(EffectKind::decreaseSpeed) + 9 * sustain + heads +
                   40 * pillars * damageTerm - 6 * std::max(0.0, 1 - cov(EffectKind::provoke) / 0.3) -
                   4 * std::max(0.0, 1 - cov(EffectKind::decreaseSpeed) / 0.4);
    if (dealers.empty()) score -= 35;

    const bool singleTorment = torment > 0.2 && remainder(n, [&](std::size_t m) { return members[m]->torment; }) < 0.15;
    if (singleTorment) score -= 4;
    const bool singleBlockBuffs =
        cov(EffectKind::blockBuffs) > 0.2 &&
        remainder(n, [&](std::size_t m) { return members[m]->coverageOf(EffectKind::blockBuffs); }) < 0.15;
    if (singleBlockBuffs) score -= 3;
    const bool retaliation = std::any_of(members.begin(), members.end(), [](const Profile* p) { return p->hasBurnRetaliation; });
    const auto burners = std::count_if(members.begin(), members.end(),
                                       [](const Profile* p) { return p->coverageOf(EffectKind::hpBurn) > 0; });
    const bool competingBurners = retaliation && burners >= 2;
    if (competingBurners) score -= 12;

    Calculation result;
    result.score = score;
    if (!includeDetails) return result;

    // Step 5: details.
    auto providersOf = [&](const std::vector<EffectKind>& kinds, bool fearCleansers) {
        std::vector<std::string> names;
        for (const Profile* p : members) {
            const bool provides =
                std::any_of(kinds.begin(), kinds.end(), [&](EffectKind k) { return p->coverageOf(k) > 0; }) ||
                (fearCleansers && p->champion.hasTrait(SynergyTrait::fearCleanser));
            if (provides) names.push_back(p->champion.name);
        }
        return names;
    };

    HydraTeamAssessment assessment;
    assessment.model = "hydra-team-fit-4";
    for (std::size_t h = 0; h < headRows().size(); ++h) {
        const HeadRow& row = headRows()[h];
        assessment.heads.push_back({row.name, headGrade(head[h]), row.plan, providersOf(row.providers, h == 2)});
    }
    const std::array<double, 3> supportValues{healing, protection, cov(EffectKind::revive)};
    std::vector<HydraTeamAssessment::SupportPlan> plans;
    for (std::size_t s = 0; s < supportRows().size(); ++s) {
        const HeadRow& row = supportRows()[s];
        plans.push_back({row.name, supportGrade(supportValues[s]), providersOf(row.providers, false), row.plan});
    }

    std::vector<std::string>& warnings = assessment.warnings;
    warnings.push_back("Relative team fit, not predicted damage. Strong coverage is a kit estimate, not guaranteed uptime.");
    warnings.push_back(
        "Verify difficulty, head affinities, ACC/RES, booked skills, speed and auto targeting. New heads and Serpent's "
        "Will interrupt damage.");
    warnings.push_back(
        "Direct damage uses a role-based stat proxy where multipliers are unavailable; gear set, blessing and relic "
        "interactions are not simulated.");
    if (!(healing > kWarningMargin))
        warnings.push_back(
            "No team healing or Leech credited: survival relies on prevention and individual recovery. Gear-based "
            "healing is not verified.");
    else if (healing < 0.3 - kWarningMargin)
        warnings.push_back(
            "Limited team healing: check recovery between head attacks, especially for supports. Protection alone does "
            "not restore lost HP.");
    const double revive = cov(EffectKind::revive);
    if (!(revive > kWarningMargin))
        warnings.push_back(
            "No usable ally revive credited: losing a champion may end the run. A team with enough healing and "
            "protection can still be viable.");
    else if (revive < 0.3 - kWarningMargin)
        warnings.push_back(
            "Limited revive backup: check cooldowns and conditional triggers before relying on it to recover the team.");
    std::vector<std::string> reviveTriggered;
    for (const Profile* p : members)
        if (p->hasEnemyReviveTrigger) reviveTriggered.push_back(p->champion.name);
    if (!reviveTriggered.empty())
        warnings.push_back(joined(reviveTriggered) +
                           ": enemy-revive-triggered support receives no credit against Hydra. Head regrowth is not a "
                           "revive attempt.");
    if (healing >= 0.3 - kWarningMargin) {
        double smallest = n < 2 ? 0.0 : 1.0;
        for (std::size_t j = 0; j < n && n >= 2; ++j) {
            double heal = 1, leech = 1;
            for (std::size_t m = 0; m < n; ++m) {
                if (m == j) continue;
                heal *= 1 - clamp01(members[m]->coverageOf(EffectKind::heal));
                leech *= 1 - clamp01(members[m]->coverageOf(EffectKind::leech));
            }
            smallest = std::min(smallest, std::max(1 - heal, 0.65 * (1 - leech)));
        }
        if (smallest < 0.15 - kWarningMargin)
            warnings.push_back("Team healing depends on one champion; plan a rescue when that champion is devoured.");
    }
    if (cov(EffectKind::decreaseSpeed) < 0.5 - kWarningMargin)
        warnings.push_back("Limited Decrease SPD coverage: supports may lose the head cycle.");
    if (singleTorment)
        warnings.push_back("Torment protection depends on one champion; plan a rescue when that champion is devoured.");
    if (singleBlockBuffs)
        warnings.push_back("Block Buffs depends on one champion; save damage to free a swallowed counter.");
    if (competingBurners)
        warnings.push_back(
            "Competing HP Burns can replace Geomancer's own Burn and reduce retaliation; set priorities or change the "
            "burner.");
    if (cov(EffectKind::allyCooldownReduction) > kWarningMargin)
        warnings.push_back(
            "Cooldown reduction receives limited support credit; a repeatable reset loop has not been verified.");
    if (std::any_of(members.begin(), members.end(), [](const Profile* p) {
            return p->champion.clanBossBuild && p->champion.clanBossBuild->fullyUpgradedSkills == false;
        }))
        warnings.push_back("Some captured skills are not fully upgraded; booked catalog cycles may overstate coverage.");
    const auto captured = std::count_if(members.begin(), members.end(), [](const Profile* p) { return p->stats.has_value(); });
    if (static_cast<std::size_t>(captured) < n)
        warnings.push_back(
            "Some copies use kit-only estimates; equipped stats are unavailable or excluded by planning mode.");

    std::vector<Reason> reasons;
    for (std::size_t i = 0; i < buffed; ++i)
        reasons.push_back({Reason::Kind::coverage, "hydra_carry", dealers[i]->champion.name,
                           "kit and available build, enabled by this team's head counters", std::nullopt});
    for (const AllyAttackNote& note : notes) {
        std::vector<std::string> names;
        for (const Profile* p : note.named) names.push_back(p->champion.name);
        std::string text = note.skill->name + " \u2192 " + (note.estimated ? "eligible pool: " : "") + joined(names);
        reasons.push_back({Reason::Kind::coverage, "hydra_ally_attack", note.attacker->champion.name, std::move(text),
                           std::nullopt});
    }
    if (counterDamage > 0) {
        std::vector<std::string> names;
        for (const Profile* p : members)
            if (p->appliesCounterattack) names.push_back(p->champion.name);
        reasons.push_back({Reason::Kind::coverage, "hydra_counterattacks", joined(names),
                           "conditional extra default attacks; incoming hits and targeting need verification",
                           std::nullopt});
    }
    for (const auto& [kind, label] : kSupportReasons) {
        const Profile* best = nullptr;
        for (const Profile* p : members)   // members are in id order, so ties keep the smaller id
            if (p->coverageOf(kind) > 0 && (!best || p->coverageOf(kind) > best->coverageOf(kind))) best = p;
        if (!best) continue;
        auto skill = best->supportSkills.find(kind);
        if (skill == best->supportSkills.end()) continue;
        reasons.push_back({Reason::Kind::coverage, label, best->champion.name, skill->second.name, kind});
    }

    std::vector<Reason> gaps;
    for (const HydraTeamAssessment::HeadPlan& plan : assessment.heads) {
        if (plan.coverage == Coverage::strong) continue;
        std::string label = "hydra_head_";
        for (char ch : plan.head) label += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        gaps.push_back({Reason::Kind::gap, std::move(label), joined(plan.providers),
                        plan.coverage == Coverage::missing ? "Missing counter" : "Partial cycle coverage", std::nullopt});
    }

    for (std::size_t i = 0; i < buffed; ++i) assessment.carries.push_back(dealers[i]->champion.name);
    assessment.capturedBuildCount = static_cast<std::int64_t>(captured);
    assessment.supportPlans = std::move(plans);

    result.details = Evaluation{score, std::move(assessment), std::move(reasons), std::move(gaps)};
    return result;
}

}  // namespace raid::HydraTeamScoring
