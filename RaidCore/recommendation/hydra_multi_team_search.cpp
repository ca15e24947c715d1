// Several Hydra teams found one after another are improved as a set: champions move between
// the teams and the bench while the summed scores, with the weakest team counted half again,
// rise. Every team is scored by the engine's own evaluator, so the set reads exactly like
// single-team recommendations.
#include "recommendation/hydra_multi_team_search.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "recommendation/encounter_planning.hpp"
#include "recommendation/recommendation_engine.hpp"
#include "recommendation/recommendation_result.hpp"
#include "teams/team_key.hpp"

namespace raid::HydraTeamScoring {

namespace {

constexpr int kMaximumMoves = 8;
constexpr double kMinimumGain = 0.000001;

double objective(const std::vector<double>& scores) {
    if (scores.empty()) return 0;
    double sum = 0;
    double smallest = std::numeric_limits<double>::infinity();
    for (double s : scores) {
        sum += s;
        smallest = std::min(smallest, s);
    }
    return sum + 0.5 * smallest;
}

bool byID(const Champion& a, const Champion& b) { return a.id < b.id; }

class Search {
public:
    Search(const std::vector<Champion>& roster, const ChampionIDSet& preferredIDs,
           const std::map<std::string, double>& adjustments, const RecommendationEngine& engine)
        : rubric_(Rubric::init(GameContent::hydra, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::speed)),
          context_(engine.makeEvaluationContext(roster, rubric_)),
          preferredIDs_(preferredIDs),
          adjustments_(adjustments),
          engine_(engine) {}

    const Rubric& rubric() const { return rubric_; }

    // The team's search score, from the cache when the same members were scored before.
    double score(const std::vector<Champion>& team) {
        std::string key = teamKey(team);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        const double value = evaluate(team, false).score;
        cache_.emplace(std::move(key), value);
        return value;
    }

    RecommendationEngine::TeamEvaluation evaluate(const std::vector<Champion>& team, bool detail) const {
        RecommendationEngine::TeamEvaluation e =
            engine_.evaluate(team, rubric_, preferredIDs_, {}, adjustments_, &context_, detail);
        if (engine_.encounter.isCustomized()) {
            TeamPlanningAssessment planning = assess(team, engine_.dungeonDifficulty);
            e.rawScore = e.score;
            e.score = planning.weightedScore(e.score);
            e.planningAssessment = std::move(planning);
        }
        return engine_.applyPlayout(std::move(e), team, GameContent::hydra);
    }

    TeamPlanningAssessment assess(const std::vector<Champion>& team, DungeonDifficulty difficulty) const {
        return EncounterPlanning::assess(team, GameContent::hydra, engine_.encounter, adjustments_,
                                         &context_.planningProfiles, engine_.useCapturedPlanningBuilds, difficulty,
                                         *engine_.scorers);
    }

private:
    Rubric rubric_;
    RecommendationEngine::EvaluationContext context_;
    const ChampionIDSet& preferredIDs_;
    const std::map<std::string, double>& adjustments_;
    const RecommendationEngine& engine_;
    std::unordered_map<std::string, double> cache_;
};

struct Move {
    enum class Kind { bench, exchange } kind = Kind::bench;
    std::size_t team = 0, position = 0;
    std::size_t other = 0, otherPosition = 0;   // exchange: the second team; bench: the pool index
    double first = 0, second = 0;               // the changed teams' scores
};

}  // namespace

std::vector<TeamRecommendation> recommendTeams(const std::vector<TeamRecommendation>& greedy,
                                               const std::vector<Champion>& roster, const ChampionIDSet& preferredIDs,
                                               const ChampionIDSet& lockedIDs,
                                               const std::map<std::string, double>& scoreAdjustments,
                                               const RecommendationEngine& engine) {
    Search search(roster, preferredIDs, scoreAdjustments, engine);

    std::vector<std::vector<Champion>> teams;
    teams.reserve(greedy.size());
    for (const TeamRecommendation& r : greedy) {
        std::vector<Champion>& team = teams.emplace_back();
        for (const TeamMember& m : r.members) team.push_back(m.champion);
        std::sort(team.begin(), team.end(), byID);
    }
    std::vector<double> scores;
    for (const auto& team : teams) scores.push_back(search.score(team));

    std::vector<Champion> sortedRoster = roster;
    std::stable_sort(sortedRoster.begin(), sortedRoster.end(), byID);

    for (int applied = 0; applied < kMaximumMoves; ++applied) {
        double best = objective(scores);
        std::optional<Move> move;

        ChampionIDSet used;
        for (const auto& team : teams)
            for (const Champion& c : team) used.insert(c.id);
        std::vector<Champion> pool;
        for (const Champion& c : sortedRoster)
            if (!used.contains(c.id)) pool.push_back(c);

        std::vector<double> trial = scores;
        for (std::size_t t = 0; t < teams.size(); ++t) {
            for (std::size_t i = 0; i < teams[t].size(); ++i) {
                if (lockedIDs.contains(teams[t][i].id)) continue;
                // Candidates are formed by swapping members in place and back again, so no
                // champion is copied per candidate.
                for (std::size_t p = 0; p < pool.size(); ++p) {
                    std::swap(teams[t][i], pool[p]);
                    if (!engine.isRejected(teams[t])) {
                        const double s = search.score(teams[t]);
                        trial[t] = s;
                        const double value = objective(trial);
                        trial[t] = scores[t];
                        if (value > best + kMinimumGain) {
                            best = value;
                            move = Move{Move::Kind::bench, t, i, p, 0, s, 0};
                        }
                    }
                    std::swap(teams[t][i], pool[p]);
                }
                for (std::size_t u = t + 1; u < teams.size(); ++u) {
                    for (std::size_t k = 0; k < teams[u].size(); ++k) {
                        if (lockedIDs.contains(teams[u][k].id)) continue;
                        std::swap(teams[t][i], teams[u][k]);
                        if (!engine.isRejected(teams[t]) && !engine.isRejected(teams[u])) {
                            const double a = search.score(teams[t]);
                            const double b = search.score(teams[u]);
                            trial[t] = a;
                            trial[u] = b;
                            const double value = objective(trial);
                            trial[t] = scores[t];
                            trial[u] = scores[u];
                            if (value > best + kMinimumGain) {
                                best = value;
                                move = Move{Move::Kind::exchange, t, i, u, k, a, b};
                            }
                        }
                        std::swap(teams[t][i], teams[u][k]);
                    }
                }
            }
        }
        if (!move) break;
        if (move->kind == Move::Kind::bench) {
            teams[move->team][move->position] = pool[move->other];
            scores[move->team] = move->first;
        } else {
            std::swap(teams[move->team][move->position], teams[move->other][move->otherPosition]);
            scores[move->team] = move->first;
            scores[move->other] = move->second;
        }
    }

    std::vector<TeamRecommendation> result;
    result.reserve(teams.size());
    for (const auto& team : teams) {
        RecommendationEngine::TeamEvaluation e = search.evaluate(team, true);
        TeamRecommendation r;
        r.members = engine.members(team, search.rubric(), e.leaderID);
        r.turnOrder = engine.turnOrder(team, search.rubric());
        r.planningAssessment =
            e.planningAssessment ? std::move(e.planningAssessment) : search.assess(team, DungeonDifficulty::normal);
        r.score = e.score;
        r.reasons = std::move(e.reasons);
        r.gaps = std::move(e.gaps);
        r.clanBossAssessment = std::move(e.clanBossAssessment);
        r.hydraAssessment = std::move(e.hydraAssessment);
        result.push_back(std::move(r));
    }
    return result;
}

}  // namespace raid::HydraTeamScoring
