// The settings of one recommendation search and the working records its stages pass on:
// a champion's claim on a need, a team's evaluation and the per-search caches. The stages
// are the engine's operations, declared here and defined beside the concern they serve.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalogue/champion.hpp"
#include "catalogue/game_content.hpp"
#include "recommendation/encounter_context.hpp"
#include "recommendation/encounter_planning.hpp"
#include "recommendation/rubric.hpp"
#include "scoring/content_scorers.hpp"
#include "teams/effect_kind_set.hpp"
#include "teams/reason.hpp"

namespace raid {

namespace detail {
struct EvaluationFacts;
}

struct RankedTeam;
struct RecommendationResult;
struct RecommendationSearchAudit;
struct TeamMember;
struct TeamRecommendation;
struct TurnOrderEntry;

using ChampionIDSet = std::set<std::string>;
using InvestmentBonuses = std::map<std::string, double>;   // champion id -> bonus
// A team as the search keeps it: pointers into the search's own roster.
using TeamView = std::vector<const Champion*>;

class RecommendationEngine {
public:
    // One champion's claim on one need.
    struct Contribution {
        double value = 0;                     // 1 is a full contribution; more occurs
        Skill skill;                          // the skill that makes the claim
        std::optional<EffectKind> effect;     // absent for claims by attack shape or damage
        bool isPassive = false;

        friend bool operator==(const Contribution&, const Contribution&) = default;
    };

    // One team's score and explanation.
    struct TeamEvaluation {
        double score = 0;
        std::vector<Reason> reasons;          // kinds coverage, aura, synergy
        std::vector<Reason> gaps;             // kinds gap, liability
        std::optional<std::string> leaderID;
        std::optional<ClanBossTeamAssessment> clanBossAssessment;
        std::optional<HydraTeamAssessment> hydraAssessment;
        std::optional<TeamPlanningAssessment> planningAssessment;
        std::optional<double> rawScore;       // before goal weighting or playout, when applied
        // Only the score, leader and goal weighting were worked out (a Clan Boss team scored
        // from captured builds while many are ranked); searchScore gives the whole evaluation.
        bool summary = false;

        friend bool operator==(const TeamEvaluation&, const TeamEvaluation&) = default;
    };

    // Per-champion work made once per search, keyed by champion id; for an id met twice the
    // first champion's entry is kept.
    struct EvaluationContext {
        // One element per need of the rubric, in rubric order.
        std::unordered_map<std::string, std::vector<std::optional<Contribution>>> contributionsByChampion;
        std::unordered_map<std::string, ClanBossSurvival::Profile> survivalProfiles;   // clan_boss only
        ClanBossProfiles clanBossProfiles;    // clan_boss, when some champion has complete stats
        bool hasClanBossProfiles = false;
        HydraProfiles hydraProfiles;          // hydra only
        EncounterPlanning::Profiles planningProfiles;   // customised encounters only

        // The same knowledge laid out for the team evaluation's inner loop, with the rubric
        // and settings it was made for. Shared read-only between copies of the context; it is
        // made with the maps above, so a map changed afterwards is not seen through it. Without
        // it (a context assembled by hand) the evaluation reads the maps.
        std::shared_ptr<const detail::EvaluationFacts> facts;
    };

    // A team with its evaluation; key is the team key, kept for the ranking order.
    struct Entry {
        std::vector<Champion> team;
        TeamEvaluation evaluation;
        std::string key;
    };

    // Which side a skill effect must be aimed at to count.
    enum class TargetMode { any = 0, allied = 1, enemy = 2, enemyArea = 3 };

    // A member's skill that triggers a liability, with the effect that did, if any.
    struct LiabilityMatch {
        const Skill* skill = nullptr;   // points into the champion
        std::optional<EffectKind> effect;
    };

    // --- settings (fixed per search) ---
    double weakAffinityPenalty = 10.0;
    std::int64_t maxPoolSize = 16;
    std::int64_t arenaMaxPoolSize = 24;
    double preferredBonus = 10.0;
    ClanBossDifficulty clanBossDifficulty = ClanBossDifficulty::ultraNightmare;
    bool useCapturedClanBossBuilds = false;
    bool useCapturedHydraBuilds = false;
    DungeonDifficulty dungeonDifficulty = DungeonDifficulty::normal;
    ArenaStrategy arenaStrategy = ArenaStrategy::speed;
    EncounterContext encounter;
    bool useCapturedPlanningBuilds = false;
    std::set<ChampionIDSet> rejectedLineups;
    // The Hydra and Clan Boss scorers this search calls; the process-wide ones unless a
    // caller (a test, a research run) hands in its own. Must outlive the engine.
    const ContentScorers* scorers = &contentScorers();

    RecommendationEngine(ClanBossDifficulty clanBossDifficulty, bool useCapturedClanBossBuilds,
                         bool useCapturedHydraBuilds, DungeonDifficulty dungeonDifficulty,
                         ArenaStrategy arenaStrategy, EncounterContext encounter, bool useCapturedPlanningBuilds,
                         std::set<ChampionIDSet> rejectedLineups, const ContentScorers& scorers = contentScorers());

    // --- teams and ranking ---

    static Entry makeEntry(std::vector<Champion> team, TeamEvaluation evaluation);
    // Score highest first, equal scores by team key, smaller first; stable.
    static bool ranksBefore(const Entry& a, const Entry& b);
    static void rank(std::vector<Entry>& entries);

    // The first champion that is a self-saving reviver with a revive and ally cooldown
    // reduction on one active skill aimed at a single ally, and has a damage partner. Points
    // into the given list.
    static const Champion* sandDevilLoopChampion(const std::vector<Champion>& champions);

    // --- scoring helpers ---

    // position: the skill's index among the champion's skills, when known.
    static double skillUseFrequency(const Skill& skill, const SkillEffect& effect, std::optional<std::size_t> position);
    static std::optional<Contribution> effectContribution(const Champion& champion, EffectKindSet kinds, TargetMode mode);
    static std::optional<double> auraScore(AuraStat stat, AuraArea area, const Rubric& rubric, double amount);
    static std::optional<double> teamAuraScore(const Aura& aura, const Champion& leader, const std::vector<Champion>& team,
                                               const Rubric& rubric);
    static std::string auraLabel(AuraStat stat, std::optional<Rarity> rarity);
    static std::optional<LiabilityMatch> liabilityMatch(EffectKindSet kinds, bool multiHit, const Champion& champion,
                                                        std::int64_t minimumHits);
    static bool hasReviver(const std::vector<Champion>& champions);
    static std::vector<Champion> strongAgainstBoss(const std::vector<Champion>& champions, Affinity boss);
    static std::vector<Champion> weakAgainstBoss(const std::vector<Champion>& champions, Affinity boss);
    // Clan Boss only: the damage-over-time playout turned into a score bonus.
    TeamEvaluation applyPlayout(TeamEvaluation evaluation, const std::vector<Champion>& team, GameContent content) const;

    // --- per-search caches ---

    EvaluationContext makeEvaluationContext(const std::vector<Champion>& champions, const Rubric& rubric) const;

    // --- team evaluation ---

    // Never fails; the same inputs always give the same evaluation. context may be null.
    TeamEvaluation evaluate(const std::vector<Champion>& team, const Rubric& rubric, const ChampionIDSet& preferredIDs,
                            const std::vector<Champion>& opponents, const InvestmentBonuses& investmentBonuses,
                            const EvaluationContext* context, bool detail) const;
    // The Clan Boss score from captured builds with the shared sums, as evaluate gives it, but
    // only score and leader (a summary); nothing when the team is not scored that way.
    std::optional<TeamEvaluation> capturedClanBossSummary(const std::vector<Champion>& team, const Rubric& rubric,
                                                          const ChampionIDSet& preferredIDs,
                                                          const InvestmentBonuses& investmentBonuses,
                                                          const EvaluationContext* context) const;

    // --- champion fit and candidate search ---

    std::optional<Contribution> contribution(const Champion& champion, const Need& need) const;
    // The champions with a contribution to the need, in the given order.
    std::vector<Champion> needProviders(const std::vector<Champion>& champions, const Need& need) const;
    // The team's contributions to the need at needIndex of the rubric, value highest first,
    // ties by champion id ascending.
    std::vector<std::pair<Champion, Contribution>> needContributors(const std::vector<Champion>& team, const Need& need,
                                                                    std::size_t needIndex,
                                                                    const EvaluationContext* context) const;
    ChampionIDSet slotClaimers(const std::vector<Champion>& team, const Rubric& rubric,
                               const EvaluationContext* context) const;
    double rubricFit(const Champion& champion, const Rubric& rubric) const;
    // Reasons and bonus of the champion against the chosen arena enemies.
    std::pair<std::vector<Reason>, double> opponentCounters(const Champion& champion,
                                                            const std::vector<Champion>& opponents) const;
    double fit(const Champion& champion, const Rubric& rubric, const ChampionIDSet& preferredIDs,
               const std::vector<Champion>& opponents, const InvestmentBonuses& investmentBonuses) const;
    std::vector<Reason> missingNeedAdvice(const std::vector<Champion>& roster, const Rubric& rubric) const;
    std::vector<Champion> synergyPartners(const std::vector<Champion>& rosterInFitOrder, GameContent content) const;
    // Appends the champions of list in order until the pool holds limit champions, passing
    // over ids already pooled.
    static void addToPool(const std::vector<Champion>& list, std::vector<Champion>& pool, std::int64_t limit,
                          ChampionIDSet& pooledIDs);
    bool isRejected(const std::vector<Champion>& team) const;
    // 2 when a rejected lineup of the team's size shares all its ids, 1 when one shares all
    // but one, else 0.
    int rejectionCloseness(const std::vector<Champion>& team) const;

    // --- members and turn order ---

    // A place in the suggested turn order: lower priorities act earlier.
    struct TurnSlot {
        std::int64_t priority = 0;
        std::string label;

        friend bool operator==(const TurnSlot&, const TurnSlot&) = default;
    };

    // In team order; the member whose id is leaderID is the leader.
    std::vector<TeamMember> members(const std::vector<Champion>& team, const Rubric& rubric,
                                    const std::optional<std::string>& leaderID) const;
    std::optional<std::string> designatedHealer(const std::vector<Champion>& team, const Rubric& rubric) const;
    // First to act first.
    std::vector<TurnOrderEntry> turnOrder(const std::vector<Champion>& team, const Rubric& rubric) const;
    // debuffs: the content's debuff list of the turn order.
    TurnSlot turnSlot(const Champion& champion, const std::vector<Champion>& team, const Rubric& rubric,
                      EffectKindSet debuffs) const;

    // --- refinement and assembly (teams point into the search's roster) ---

    // 1 when the encounter accepts a single Clan Boss damage dealer, else 2.
    std::int64_t damageSlotMinimum() const;
    // evaluate, then for a customised encounter the planning assessment and goal weighting,
    // then, when asked, the playout.
    TeamEvaluation searchScore(const std::vector<Champion>& team, const Rubric& rubric,
                               const ChampionIDSet& preferredIDs, const std::vector<Champion>& opponents,
                               const InvestmentBonuses& investmentBonuses, const EvaluationContext* context,
                               bool detail, bool playout) const;
    // The same score as searchScore, for ranking many teams: a Clan Boss team scored from
    // captured builds comes back as a summary, which `complete` writes out in full.
    TeamEvaluation rankingScore(const std::vector<Champion>& team, const Rubric& rubric,
                                const ChampionIDSet& preferredIDs, const std::vector<Champion>& opponents,
                                const InvestmentBonuses& investmentBonuses, const EvaluationContext* context,
                                bool detail, bool playout) const;
    // Goal weighting by the planning assessment, for a customised encounter.
    void weighByPlan(TeamEvaluation& evaluation, const std::vector<Champion>& team, const Rubric& rubric,
                     const InvestmentBonuses& investmentBonuses, const EvaluationContext* context) const;
    void complete(RankedTeam& entry, const Rubric& rubric, const ChampionIDSet& preferredIDs,
                  const std::vector<Champion>& opponents, const InvestmentBonuses& investmentBonuses,
                  const EvaluationContext* context, bool detail, bool playout) const;
    RankedTeam bestSingleSwap(const RankedTeam& start, std::span<const Champion* const> pool,
                              const ChampionIDSet& lockedIDs, const Rubric& rubric, const ChampionIDSet& preferredIDs,
                              const std::vector<Champion>& opponents, const InvestmentBonuses& investmentBonuses,
                              const EvaluationContext* context, bool singleCarry,
                              RecommendationSearchAudit* audit) const;
    RankedTeam refineBySwaps(const RankedTeam& start, std::span<const Champion* const> pool,
                             const ChampionIDSet& lockedIDs, const Rubric& rubric, const ChampionIDSet& preferredIDs,
                             const std::vector<Champion>& opponents, const InvestmentBonuses& investmentBonuses,
                             const EvaluationContext* context) const;
    std::vector<RankedTeam> diverseTeams(const std::vector<RankedTeam>& ranked, std::int64_t count,
                                         std::int64_t teamSize, GameContent content) const;
    TeamRecommendation makeRecommendation(const RankedTeam& entry, GameContent content, const Rubric& rubric,
                                          const ChampionIDSet& preferredIDs, const InvestmentBonuses& investmentBonuses,
                                          const EvaluationContext* context) const;
    // Nothing when one of the teams is the same team.
    std::optional<TeamRecommendation> alternativeRecommendation(const RankedTeam& entry,
                                                                const std::vector<TeamRecommendation>& teams,
                                                                GameContent content, const Rubric& rubric,
                                                                const ChampionIDSet& preferredIDs,
                                                                const InvestmentBonuses& investmentBonuses,
                                                                const EvaluationContext* context) const;
    // The first team with exactly these member ids.
    static std::optional<std::size_t> teamIndex(const std::vector<RankedTeam>& teams, const ChampionIDSet& ids);

    // --- the search ---

    // Never throws: a rejected encounter or preset, too many locks and too small a roster come
    // back as roster advice. The short form searches with strategies and the single-carry
    // alternative and keeps no audit.
    RecommendationResult recommend(const std::vector<Champion>& roster, GameContent content,
                                   std::optional<Affinity> bossAffinity, std::int64_t teamCount,
                                   const ChampionIDSet& preferredIDs, const ChampionIDSet& lockedIDs,
                                   const std::vector<Champion>& opponents,
                                   const InvestmentBonuses& investmentBonuses) const;
    RecommendationResult recommend(const std::vector<Champion>& roster, GameContent content,
                                   std::optional<Affinity> bossAffinity, std::int64_t teamCount,
                                   const ChampionIDSet& preferredIDs, const ChampionIDSet& lockedIDs,
                                   const std::vector<Champion>& opponents, const InvestmentBonuses& investmentBonuses,
                                   bool useStrategySearch, bool includeSingleCarry,
                                   RecommendationSearchAudit* audit) const;
    // Several Hydra teams, found one by one on what the earlier teams left.
    RecommendationResult recommendHydraTeams(const std::vector<Champion>& roster, std::optional<Affinity> bossAffinity,
                                             std::int64_t teamCount, const ChampionIDSet& preferredIDs,
                                             const ChampionIDSet& lockedIDs, const std::vector<Champion>& opponents,
                                             const InvestmentBonuses& investmentBonuses) const;
    // The first ranked team no rejected lineup comes close to, else the first that is not one.
    const RankedTeam* bestTeam(const std::vector<RankedTeam>& ranked) const;
    // Summaries by team key. A search and its control search rank the same teams of the same
    // roster, so the control reads the summaries the search made.
    using RankingMemo = std::unordered_map<std::string, TeamEvaluation>;
    // The candidates (members and keys) with their ranking scores, in candidate order; no
    // playout. Clan Boss teams scored from captured builds are summaries until completed.
    // memo, when given, is read first and takes every summary made.
    std::vector<RankedTeam> evaluateAll(std::vector<RankedTeam> candidates, const Rubric& rubric,
                                        const ChampionIDSet& preferredIDs, const std::vector<Champion>& opponents,
                                        const InvestmentBonuses& investmentBonuses, const EvaluationContext& context,
                                        RankingMemo* memo = nullptr) const;
    // The search with a lineup the player proved pinned at its head (pinnedIDs: the lineup's
    // member ids, or none).
    RecommendationResult recommendWithProvenLineup(const std::vector<Champion>& roster, GameContent content,
                                                   std::optional<Affinity> bossAffinity, std::int64_t teamCount,
                                                   const ChampionIDSet& preferredIDs, const ChampionIDSet& lockedIDs,
                                                   const std::vector<Champion>& opponents,
                                                   const InvestmentBonuses& investmentBonuses,
                                                   const std::optional<ChampionIDSet>& pinnedIDs) const;

private:
    // The long recommend, with the memo a control search shares with its search.
    RecommendationResult search(const std::vector<Champion>& roster, GameContent content,
                                std::optional<Affinity> bossAffinity, std::int64_t teamCount,
                                const ChampionIDSet& preferredIDs, const ChampionIDSet& lockedIDs,
                                const std::vector<Champion>& opponents, const InvestmentBonuses& investmentBonuses,
                                bool useStrategySearch, bool includeSingleCarry, RecommendationSearchAudit* audit,
                                RankingMemo* memo) const;
};

}  // namespace raid
