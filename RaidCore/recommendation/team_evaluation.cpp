// Scoring one candidate team for one content. Hydra teams go to the Hydra scorer, Clan Boss
// teams to the captured-build Clan Boss scorer when captured builds may be used, and every
// other team (and a Clan Boss team that scorer cannot judge) is scored against the rubric.
//
// The rubric way runs for every candidate of a search, so it reads the evaluation context's
// flattened facts and keeps its scratch lists on the stack.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory_resource>

#include "recommendation/evaluation_facts.hpp"
#include "recommendation/synergy_rules.hpp"

namespace raid {

namespace {

using TeamEvaluation = RecommendationEngine::TeamEvaluation;
using detail::ChampionFacts;
using detail::EvaluationFacts;

// Display name used in affinity reasons; any value outside the four listed yields an empty view.
constexpr std::string_view affinityName(Affinity a) {
    switch (a) {
        case Affinity::magic: return "Magic";
        case Affinity::spirit: return "Spirit";
        case Affinity::force: return "Force";
        case Affinity::void_: return "Void";
    }
    return {};
}


// Builds the reason in its place at the end of the list: one evaluation makes a dozen of them.
void addReason(std::vector<Reason>& list, Reason::Kind kind, std::string_view label,
               std::optional<std::string_view> championName = std::nullopt,
               std::optional<std::string_view> skillName = std::nullopt, std::optional<EffectKind> effect = std::nullopt) {
    // The reason is created in place and filled in afterwards. The optional names are copied into
    // the reason's own strings only when they are given.
    Reason& r = list.emplace_back();
    r.kind = kind;
    r.label = label;
    if (championName) r.championName.emplace(*championName);
    if (skillName) r.skillName.emplace(*skillName);
    r.effect = effect;
}

// A stable insertion sort: the lists here hold a team's few members, and the library's stable
// sort would fetch a heap buffer for every call.
template <class It, class Less>
void stableSortSmall(It first, It last, Less less) {
    // Each element shifts left only past strictly greater neighbours, so equal elements keep their
    // input order. For example, ids [b, a, b'] sort to [a, b, b'].
    for (It i = first; i != last; ++i) {
        auto value = *i;
        It j = i;
        for (; j != first && less(value, *(j - 1)); --j) *j = *(j - 1);
        *j = value;
    }
}

// The members in champion-id order (stable), as positions into the team.
template <class Alloc>
void orderByID(const std::vector<Champion>& team, std::vector<std::size_t, Alloc>& order) {
    // Positions 0..n-1 are sorted by id; members with equal ids stay in team order.
    order.resize(team.size());
    for (std::size_t i = 0; i < team.size(); ++i) order[i] = i;
    stableSortSmall(order.begin(), order.end(), [&team](std::size_t a, std::size_t b) { return team[a].id < team[b].id; });
}

// Investment bonus total and count of preferred members; every scoring way adds both to its score.
struct Sums {
    double investment = 0;
    double preferredCount = 0;
};

template <class Alloc>
Sums sharedSums(const std::vector<Champion>& team, const std::vector<std::size_t, Alloc>& order,
                const ChampionIDSet& preferredIDs, const InvestmentBonuses& investmentBonuses) {
    // Summing in id order fixes the floating-point addition order, so reordering the team cannot
    // change the total. Empty sets are skipped without any lookup.
    Sums sums;
    for (std::size_t i : order) {
        const std::string& id = team[i].id;
        if (!preferredIDs.empty() && preferredIDs.count(id)) sums.preferredCount += 1;
        if (!investmentBonuses.empty())
            if (auto it = investmentBonuses.find(id); it != investmentBonuses.end()) sums.investment += it->second;
    }
    return sums;
}

// The rubric way over facts; members are facts indices in champion-id order.
class RubricWay {
public:
    // Holds spans into the caller's scratch vectors, so an instance must not outlive `evaluate`.
    // `claimer_` starts with one zeroed flag per member, allocated from the scratch resource.
    RubricWay(const RecommendationEngine& engine, const Rubric& rubric, const EvaluationFacts& facts,
              std::span<const std::uint32_t> members, std::span<const Champion* const> champions,
              const std::vector<Champion>& opponents, std::pmr::memory_resource* scratch)
        : engine_(engine),
          rubric_(rubric),
          facts_(facts),
          members_(members),
          champions_(champions),
          opponents_(opponents),
          scratch_(scratch),
          claimer_(members.size(), 0, scratch) {}

    // The order of steps matters. Slot claimers are marked first because `isDedicated` reads them.
    // The survival plan is found before the need loop, which reads `plan_`. Liabilities, aura,
    // synergies and the tag bonus follow; the investment and preferred sums come next, then arena
    // counters and boss affinity.
    TeamEvaluation run(const Sums& sums) {
        TeamEvaluation out;
        out.reasons.reserve(12);
        out.gaps.reserve(6);
        markSlotClaimers();
        findSurvivalPlan();
        const std::size_t loop = loopChampion();
        const bool arenaOffense = rubric_.content == GameContent::arenaOffense;
        const bool opponentsRevive = arenaOffense && RecommendationEngine::hasReviver(opponents_);

        double running = 0;
        for (std::size_t n = 0; n < rubric_.needs.size(); ++n) {
            const Need& need = rubric_.needs[n];
            // In Sand Devil, a revive loop replaces the sleep need, earning its full weight along
            // with a setup gap.
            if (loop != kNone && n == facts_.sleepNeed) {
                addReason(out.reasons, Reason::Kind::coverage, "sand_devil_revive_loop", fact(loop).name,
                                                 "Self-save and cooldown-reset revive");
                addReason(out.gaps, Reason::Kind::gap, "sand_devil_revive_setup");
                running += need.weight;
            } else if (plan_ && n == facts_.sustainNeed) {
                running += sustainWithPlan(need, n, out);
            } else if (plan_ && plan_->kind == ClanBossSurvival::Plan::Kind::protectedRotation &&
                       n == facts_.decreaseAtkNeed) {
                continue;
            } else {
                // Enemy-revive trigger claims are kept only in arena offense against opponents
                // that include a reviver.
                running += coverNeed(need, n, arenaOffense && opponentsRevive, out);
            }
        }
        running += liabilities(out);
        running += auraLeader(out);
        running += synergies(out);

        std::size_t tagged = 0;
        for (std::uint32_t m : members_) tagged += fact(m).hasBonusTag ? 1 : 0;
        // At most three tagged members count; for example, five tagged members with a tagWeight of
        // 2 give 6.
        const double tagBonus = rubric_.tagWeight * static_cast<double>(std::min<std::size_t>(tagged, 3));
        double score = sums.investment + (running + tagBonus + engine_.preferredBonus * sums.preferredCount);

        if (arenaOffense) {
            if (!opponents_.empty()) {
                // Opponent facts are derived once per evaluation, and each member's counters are
                // matched against them, adding both score and reasons.
                const detail::EnemyFacts enemy = detail::enemyFacts(opponents_);
                for (std::uint32_t m : members_)
                    score += detail::addCounterReasons(fact(m).counters, enemy, engine_.arenaStrategy, fact(m).name,
                                                       out.reasons);
            }
            // Going second always adds a setup gap, even when no opponents are given.
            if (rubric_.arenaStrategy == ArenaStrategy::goSecond)
                addReason(out.gaps, Reason::Kind::gap, "arena_go_second_setup");
        }
        if (rubric_.bossAffinity) score += bossAffinity(*rubric_.bossAffinity, out);
        out.score = score;
        return out;
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    const ChampionFacts& fact(std::uint32_t index) const { return facts_.champions[index]; }
    const ChampionFacts& factAt(std::size_t position) const { return fact(members_[position]); }
    // A claim is dedicated when it is not passive and its member has no attack role, no damage
    // tag, and has not already claimed a slot for any need.
    bool isDedicated(std::size_t position, const detail::NeedClaim& claim) const {
        const ChampionFacts& f = factAt(position);
        return !claim.isPassive && f.role != Role::attack && !f.hasDamageTag && !claimer_[position];
    }

    // Positions with a claim on need n, value highest first; equal values keep id order.
    std::pmr::vector<std::size_t> contributors(std::size_t n) const {
        // Positions arrive in id order and the stable sort orders them by descending claim value,
        // so members with equal values stay in id order.
        std::pmr::vector<std::size_t> list(scratch_);
        list.reserve(members_.size());
        for (std::size_t p = 0; p < members_.size(); ++p)
            if (facts_.claim(members_[p], n).present) list.push_back(p);
        stableSortSmall(list.begin(), list.end(), [this, n](std::size_t a, std::size_t b) {
            return facts_.claim(members_[a], n).value > facts_.claim(members_[b], n).value;
        });
        return list;
    }

    // A negative maxContributors is clamped to zero and credits nobody; with three available and a
    // max of 2, the result is 2.
    static std::size_t credited(const Need& need, std::size_t available) {
        return std::min(available, static_cast<std::size_t>(std::max<std::int64_t>(need.maxContributors, 0)));
    }

    // For each slot-claiming need, the credited top contributors are flagged. All needs are
    // processed before any is scored, so a member flagged by one need is no longer dedicated for
    // every other need's excess count.
    void markSlotClaimers() {
        for (std::size_t n = 0; n < rubric_.needs.size(); ++n) {
            if (!rubric_.needs[n].claimsSlot) continue;
            const auto list = contributors(n);
            for (std::size_t i = 0; i < credited(rubric_.needs[n], list.size()); ++i) claimer_[list[i]] = true;
        }
    }

    // Runs only for Clan Boss. The profiles point into the facts, and only the scorer's first plan
    // is kept; when no plan comes back, `plan_` stays empty and sustain is scored like any other
    // need.
    void findSurvivalPlan() {
        if (rubric_.content != GameContent::clanBoss) return;
        bool anySource = false;
        std::pmr::vector<const ClanBossSurvival::Profile*> profiles(members_.size(), nullptr, scratch_);
        for (std::size_t p = 0; p < members_.size(); ++p) {
            profiles[p] = &factAt(p).survival;
            anySource = anySource || factAt(p).hasSurvivalSource;
        }
        if (!anySource) return;   // a team without sources has no plan
        auto plans = engine_.scorers->survivalPlansFromProfiles({profiles.data(), members_.size()});
        if (!plans.empty()) plan_ = std::move(plans.front());
    }

    // The first member (id order) that can carry a revive loop and has a damage partner.
    std::size_t loopChampion() const {
        // Returns a facts index rather than a position, which is why `run` passes it to `fact`.
        // The partner must have a different id, so a member cannot partner itself.
        if (rubric_.content != GameContent::sandDevil) return kNone;
        for (std::size_t p = 0; p < members_.size(); ++p) {
            if (!factAt(p).loopCandidate) continue;
            for (std::size_t q = 0; q < members_.size(); ++q)
                if (factAt(q).loopPartner && factAt(q).id != factAt(p).id) return members_[p];
        }
        return kNone;
    }

    // Adds the plan's reasons and a setup gap that depends on the plan kind. The base is weight ×
    // 1.2 + 12; for example, weight 10 gives 24. Every dedicated contributor not named among the
    // plan's sources counts as a provider, and each provider beyond maxContributors costs
    // excessPenalty.
    double sustainWithPlan(const Need& need, std::size_t n, TeamEvaluation& out) const {
        for (Reason& r : engine_.scorers->survivalPlanReasons(plan_->kind, plan_->sources)) out.reasons.push_back(std::move(r));
        addReason(out.gaps, Reason::Kind::gap, plan_->kind == ClanBossSurvival::Plan::Kind::protectedRotation
                                                             ? "cb_rotation_setup"
                                                             : "cb_shield_setup");
        double total = need.weight * 1.2 + 12;
        std::int64_t providers = 0;
        for (std::size_t p : contributors(n)) {
            if (!isDedicated(p, facts_.claim(members_[p], n))) continue;
            const std::string& id = factAt(p).id;
            const bool inPlan = std::any_of(plan_->sources.begin(), plan_->sources.end(),
                                            [&id](const ClanBossSurvival::Source& s) { return s.championID == id; });
            if (!inPlan) ++providers;
        }
        if (providers > need.maxContributors) {
            addReason(out.gaps, Reason::Kind::gap, "excess_" + need.label);
            total -= need.excessPenalty * static_cast<double>(providers - need.maxContributors);
        }
        return total;
    }

    double coverNeed(const Need& need, std::size_t n, bool keepReviveTriggers, TeamEvaluation& out) const {
        // Unless revive triggers are kept, claims that come from an enemy revive trigger are
        // dropped before crediting.
        auto list = contributors(n);
        if (!keepReviveTriggers)
            std::erase_if(list, [&](std::size_t p) { return facts_.claim(members_[p], n).fromEnemyReviveTrigger; });
        // No contributor costs the need's weight only when the need is critical; otherwise the
        // need simply adds nothing.
        if (list.empty()) {
            if (!need.critical) return 0;
            addReason(out.gaps, Reason::Kind::gap, need.label);
            return -need.weight;
        }
        double total = 0;
        double factor = 1;   // diminishing to the power i, by repeated products so no libm enters
        const std::size_t count = credited(need, list.size());
        // The i-th credited claim adds weight × value × diminishing^i. For example, weight 10,
        // diminishing 0.5 and values 1 and 0.8 give 10 + 4 = 14.
        for (std::size_t i = 0; i < count; ++i, factor *= need.diminishing) {
            const detail::NeedClaim& claim = facts_.claim(members_[list[i]], n);
            total += factor * claim.value * need.weight;
            addReason(out.reasons, Reason::Kind::coverage,
                                             claim.fromEnemyReviveTrigger ? std::string_view("enemy_revive_backup") : std::string_view(need.label),
                                             factAt(list[i]).name, claim.skillName, claim.effect);
        }
        // The excess check counts dedicated members across the whole filtered list, not only the
        // credited ones.
        std::int64_t dedicated = 0;
        for (std::size_t p : list) dedicated += isDedicated(p, facts_.claim(members_[p], n)) ? 1 : 0;
        if (dedicated > need.maxContributors && need.excessPenalty > 0) {
            addReason(out.gaps, Reason::Kind::gap, "excess_" + need.label);
            total -= need.excessPenalty * static_cast<double>(dedicated - need.maxContributors);
        }
        return total;
    }

    // Each member hit by a liability costs its penalty once and adds a liability entry to the
    // gaps.
    double liabilities(TeamEvaluation& out) const {
        double total = 0;
        for (std::size_t l = 0; l < rubric_.liabilities.size(); ++l) {
            const Liability& liability = rubric_.liabilities[l];
            for (std::size_t p = 0; p < members_.size(); ++p) {
                const detail::LiabilityHit& hit = facts_.liabilityHit(members_[p], l);
                if (!hit.present) continue;
                addReason(out.gaps, Reason::Kind::liability, liability.label, factAt(p).name, hit.skillName, hit.effect);
                total -= liability.penalty;
            }
        }
        return total;
    }

    // The aura's score in this team, or none; the member's own aura limits apply to the others.
    std::optional<double> teamAuraScore(std::size_t leader) const {
        // An aura with no affinity, faction or rarity limit scores its base amount. A limited aura
        // scales its base by the share of other members that meet every set limit; for example,
        // base 30 with 2 of 3 others matching gives 20.
        const ChampionFacts& f = factAt(leader);
        if (!f.aura || !f.auraBase) return std::nullopt;
        const Aura& aura = *f.aura;
        if (!aura.affinity && !aura.faction && !aura.rarity) return f.auraBase;
        std::size_t others = 0, matches = 0;
        for (std::size_t p = 0; p < members_.size(); ++p) {
            const ChampionFacts& o = factAt(p);
            if (o.id == f.id) continue;
            ++others;
            if ((!aura.affinity || *aura.affinity == o.affinity) && (!aura.faction || *aura.faction == o.faction) &&
                (!aura.rarity || *aura.rarity == o.rarity))
                ++matches;
        }
        // When no other member matches, there is no score, so this member cannot lead.
        if (matches == 0) return std::nullopt;
        return *f.auraBase * static_cast<double>(matches) / static_cast<double>(std::max<std::size_t>(others, 1));
    }

    // A tie on score goes to the larger aura amount. Because the comparison is strict, a full tie
    // keeps the earlier position. No reason or leader is recorded unless the best score is
    // positive.
    double auraLeader(TeamEvaluation& out) const {
        // Highest score, then larger aura amount, then smaller id (members are in id order).
        std::size_t best = kNone;
        double bestScore = 0;
        for (std::size_t p = 0; p < members_.size(); ++p) {
            const auto score = teamAuraScore(p);
            if (!score) continue;
            if (best == kNone || *score > bestScore ||
                (*score == bestScore && factAt(p).aura->amount > factAt(best).aura->amount)) {
                best = p;
                bestScore = *score;
            }
        }
        if (best == kNone || !(bestScore > 0)) return 0;
        const ChampionFacts& leader = factAt(best);
        addReason(out.reasons, Reason::Kind::aura, "aura_lead", leader.name, leader.auraLabel);
        out.leaderID = leader.id;
        return bestScore;
    }

    double synergies(TeamEvaluation& out) const {
        // Supporters are bits of a 32-bit mask, so larger teams earn no synergy bonus.
        if (members_.size() > kMaxMembers) return 0;
        std::pmr::vector<SynergyMarks> marks(members_.size(), SynergyMarks{}, scratch_);
        // The marks come from the facts in member order, which `evaluate` built in the same id
        // order as `champions_`, so the two stay parallel as `matches` requires.
        for (std::size_t p = 0; p < members_.size(); ++p) marks[p] = factAt(p).synergy;
        std::vector<SynergyMatch> matches;   // allocates only when a rule holds
        SynergyRules::matches(champions_, {marks.data(), members_.size()}, matches);
        double total = 0;
        const auto& rules = SynergyRules::rules();
        for (const SynergyMatch& match : matches) {
            const SynergyRule& rule = rules[match.ruleIndex];
            // Supporter names are joined by ", " in position order and passed in the reason's
            // skill-name slot.
            std::string supporters;
            for (std::size_t p = 0; p < members_.size(); ++p) {
                if (!(match.supporters & (std::uint32_t{1} << p))) continue;
                if (!supporters.empty()) supporters += ", ";
                supporters += factAt(p).name;
            }
            addReason(out.reasons, Reason::Kind::synergy, rule.label, factAt(match.anchor).name, supporters);
            total += rule.bonus;
        }
        return total;
    }

    // Members whose affinity beats the boss's are strong; members the boss beats are weak; any
    // other member counts as neither.
    double bossAffinity(Affinity boss, TeamEvaluation& out) const {
        double total = 0;
        std::size_t strong = 0, firstStrong = kNone, weak = 0;
        std::string weakNames;
        for (std::size_t p = 0; p < members_.size(); ++p) {
            const ChampionFacts& f = factAt(p);
            if (beatsAffinity(f.affinity, boss)) {
                if (strong++ == 0) firstStrong = p;
            } else if (beatsAffinity(boss, f.affinity)) {
                if (weak++) weakNames += ", ";
                weakNames += f.name;
            }
        }
        if (strong) {
            std::string name = factAt(firstStrong).name;
            // With four strong members the name reads "X +3", and the bonus counts only three of
            // them.
            if (strong >= 2) name += " +" + std::to_string(strong - 1);
            addReason(out.reasons, Reason::Kind::synergy, "affinity_favored", name,
                                             affinityName(factAt(firstStrong).affinity));
            total += rubric_.affinityWeight * static_cast<double>(std::min<std::size_t>(strong, 3));
        }
        if (weak) {
            addReason(out.gaps, Reason::Kind::gap, "affinity_weak_hit", weakNames,
                                          affinityName(boss));
            // Every weak member costs the full penalty, with no cap.
            total -= engine_.weakAffinityPenalty * static_cast<double>(weak);
        }
        return total;
    }

    // Member positions are the bits of a synergy match; a team has 4 to 6 members.
    static constexpr std::size_t kMaxMembers = 32;

    const RecommendationEngine& engine_;
    const Rubric& rubric_;
    const EvaluationFacts& facts_;
    std::span<const std::uint32_t> members_;
    std::span<const Champion* const> champions_;
    const std::vector<Champion>& opponents_;
    std::pmr::memory_resource* scratch_;
    // Flags are stored as chars indexed by position and set by `markSlotClaimers`.
    std::pmr::vector<char> claimer_;   // slot claimers by position
    // Empty outside Clan Boss, or when no member has a survival source or the scorer returns no
    // plan.
    std::optional<ClanBossSurvival::Plan> plan_;
};

// Tried for Clan Boss only when captured builds are enabled and there is either no context, a
// context with Clan Boss profiles, or some member with complete captured stats.
bool triesCapturedClanBoss(const RecommendationEngine& engine, const std::vector<Champion>& team,
                           const Rubric& rubric, const RecommendationEngine::EvaluationContext* context) {
    return rubric.content == GameContent::clanBoss && engine.useCapturedClanBossBuilds &&
           (!context || context->hasClanBossProfiles ||
            std::any_of(team.begin(), team.end(), detail::hasCompleteCapturedStats));
}

}  // namespace

// A score-only evaluation that carries no reasons and is marked as a summary. It yields none when
// the captured way is not tried or the ranking fails.
std::optional<RecommendationEngine::TeamEvaluation> RecommendationEngine::capturedClanBossSummary(
    const std::vector<Champion>& team, const Rubric& rubric, const ChampionIDSet& preferredIDs,
    const InvestmentBonuses& investmentBonuses, const EvaluationContext* context) const {
    if (!triesCapturedClanBoss(*this, team, rubric, context)) return std::nullopt;
    auto ranking = scorers->rankClanBoss(team, clanBossDifficulty, rubric.bossAffinity,
                                         context ? &context->clanBossProfiles : nullptr, std::nullopt,
                                         ClanBossScoringAssumptions::baseline(), damageSlotMinimum());
    if (!ranking) return std::nullopt;
    // A plain heap vector; `orderByID` is templated over the allocator so it serves both this
    // vector and the scratch one.
    std::vector<std::size_t> order;
    orderByID(team, order);
    const Sums sums = sharedSums(team, order, preferredIDs, investmentBonuses);
    TeamEvaluation out;
    out.score = ranking->score + sums.investment + preferredBonus * sums.preferredCount;
    out.leaderID = std::move(ranking->leaderID);
    out.summary = true;
    return out;
}

RecommendationEngine::TeamEvaluation RecommendationEngine::evaluate(const std::vector<Champion>& team,
                                                                    const Rubric& rubric,
                                                                    const ChampionIDSet& preferredIDs,
                                                                    const std::vector<Champion>& opponents,
                                                                    const InvestmentBonuses& investmentBonuses,
                                                                    const EvaluationContext* context,
                                                                    bool detail) const {
    // Scratch lists of one evaluation live in this buffer; larger teams spill to the heap.
    std::array<std::byte, 2048> buffer;
    // The resource releases everything on return, so `out` must use only default-allocated
    // containers; allocations beyond the 2048 bytes fall back to the default upstream resource.
    std::pmr::monotonic_buffer_resource scratch(buffer.data(), buffer.size());

    // The shared sums go over the members in id order, so the member order never moves a score.
    std::pmr::vector<std::size_t> order(&scratch);
    auto sumsInIDOrder = [&] {
        orderByID(team, order);
        return sharedSums(team, order, preferredIDs, investmentBonuses);
    };

    // Hydra teams get the scorer's score plus the leader's aura score. Any scored aura can take
    // the lead, with equal scores going to the smaller id, but the aura reason is added only for a
    // positive score.
    if (rubric.content == GameContent::hydra) {
        const Sums sums = sumsInIDOrder();
        HydraTeamScoring::Evaluation hydra =
            scorers->evaluateHydra(team, context ? &context->hydraProfiles : nullptr, useCapturedHydraBuilds, detail);
        // Leader: highest aura score, ties by champion id, whatever the score.
        const Champion* leader = nullptr;
        double leaderScore = 0;
        for (const Champion& member : team) {
            if (!member.aura) continue;
            const auto score = teamAuraScore(*member.aura, member, team, rubric);
            if (!score) continue;
            if (!leader || *score > leaderScore || (*score == leaderScore && member.id < leader->id)) {
                leader = &member;
                leaderScore = *score;
            }
        }
        TeamEvaluation out;
        // Reasons, gaps and the assessment are copied over only when detail is requested.
        if (detail) {
            out.reasons = std::move(hydra.reasons);
            out.gaps = std::move(hydra.gaps);
            out.hydraAssessment = std::move(hydra.assessment);
            if (leader && leaderScore > 0)
                addReason(out.reasons, Reason::Kind::aura, "aura_lead", leader->name,
                                                 auraLabel(leader->aura->stat, leader->aura->rarity));
        }
        if (leader) out.leaderID = leader->id;
        out.score = sums.investment + preferredBonus * sums.preferredCount + (hydra.score + (leader ? leaderScore : 0));
        return out;
    }

    if (triesCapturedClanBoss(*this, team, rubric, context)) {
        auto captured = scorers->evaluateClanBoss(team, clanBossDifficulty, rubric.bossAffinity,
                                                  context ? &context->clanBossProfiles : nullptr, std::nullopt,
                                                  ClanBossScoringAssumptions::baseline(), damageSlotMinimum());
        // When the captured scorer returns nothing, control falls through to the rubric way.
        if (captured) {
            const Sums sums = sumsInIDOrder();
            TeamEvaluation out;
            out.score = captured->score + sums.investment + preferredBonus * sums.preferredCount;
            out.reasons = std::move(captured->reasons);
            out.gaps = std::move(captured->gaps);
            out.leaderID = std::move(captured->leaderID);
            out.clanBossAssessment = std::move(captured->assessment);
            return out;
        }
    }

    // Rubric way, read from the context's facts when they cover every member; a facts rank is
    // the champion's place in id order, so sorting by it sorts by id without comparing texts.
    std::pmr::vector<std::uint32_t> members(&scratch);
    members.reserve(team.size());
    const EvaluationFacts* facts = nullptr;
    // Context facts are used only when they were made for this rubric and engine and index every
    // member; a single missing member switches to facts built for this team alone.
    if (context && context->facts && context->facts->madeFor(rubric, *this)) {
        facts = context->facts.get();
        for (const Champion& c : team) {
            auto it = facts->indexByID.find(c.id);
            if (it == facts->indexByID.end()) {
                facts = nullptr;
                break;
            }
            members.push_back(it->second);
        }
    }
    std::optional<EvaluationFacts> local;
    if (!facts) {
        std::vector<const Champion*> all;
        all.reserve(team.size());
        for (const Champion& c : team) all.push_back(&c);
        local = detail::buildEvaluationFacts(all, rubric, *this, context);
        facts = &*local;
        members.clear();
        // `at` finds every member, because the local facts were built from this same team.
        for (const Champion& c : team) members.push_back(local->indexByID.at(c.id));
    }
    // This reuses `order`: positions are sorted by facts rank, which follows id order, so no
    // strings are compared.
    order.resize(team.size());
    for (std::size_t i = 0; i < team.size(); ++i) order[i] = i;
    stableSortSmall(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return facts->champions[members[a]].rank < facts->champions[members[b]].rank;
    });
    std::pmr::vector<std::uint32_t> sorted(&scratch);
    std::pmr::vector<const Champion*> byID(&scratch);
    sorted.reserve(team.size());
    byID.reserve(team.size());
    for (std::size_t i : order) {
        sorted.push_back(members[i]);
        byID.push_back(&team[i]);
    }
    // The sums run over this id order, just as in the other ways.
    const Sums sums = sharedSums(team, order, preferredIDs, investmentBonuses);
    // The temporary RubricWay runs at once, while the scratch vectors it spans are still alive.
    return RubricWay(*this, rubric, *facts, {sorted.data(), sorted.size()}, {byID.data(), byID.size()}, opponents,
                     &scratch)
        .run(sums);
}

}  // namespace raid
