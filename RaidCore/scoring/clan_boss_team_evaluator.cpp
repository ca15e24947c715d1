/*
 * Chooses the leader for a Clan Boss team and turns that choice into either a full evaluation or a
 * bare ranking. `prepare` sorts the members by id and pairs each with a cached or freshly made
 * profile. `decide` builds one TeamAssessor over those profiles, then either looks up a fixed
 * leader or scores every leader option through `bestLeader`, and the caller's `finish` callback
 * shapes the result. Because `evaluate` and `rank` share this path and its tie rule, they agree on
 * score and leader. `rankUnderEach` reuses one assessor across several assumption sets by swapping
 * them in.
 */
#include "scoring/clan_boss_team_evaluator.hpp"

#include <algorithm>
#include <deque>
#include <string_view>

#include "scoring/clan_boss_champion_profile.hpp"
#include "scoring/clan_boss_team_assessor.hpp"

namespace raid::ClanBossTeamScoring {

namespace {

// A member can lead when its captured build lists at least one leader aura, or when its catalogue
// aura has area all; a member with only an arena aura is never tried.
bool canLeadClanBoss(const Champion& c) {
    return (c.clanBossBuild && c.clanBossBuild->leaderAuras && !c.clanBossBuild->leaderAuras->empty()) ||
           (c.aura && c.aura->area == AuraArea::all);
}

// A later option wins on a higher score, or on an equal score with a leader id that sorts
// first (no leader reads as empty text, so it wins every tie). NaN never wins.
bool replaces(double score, std::string_view leaderID, double currentScore, std::string_view currentLeaderID) {
    // Example: two options scoring 12 with ids "b" and "c" keep "b"; a leader that only ties the
    // leaderless score never replaces it, since no id sorts before empty text.
    if (score > currentScore) return true;
    return score == currentScore && leaderID < currentLeaderID;
}

// The members in id order with their profiles; cached profiles are used in place, the others
// are made here and kept stable in `made`.
struct Prepared {
    // Positions in this id-sorted vector are the leader indices handed to the assessor.
    std::vector<const Champion*> members;
    // A deque keeps already-made profiles at fixed addresses while more are appended, which the
    // pointers in `profiles` rely on.
    std::deque<Profile> made;
    // One pointer per member, in the same order as `members`, pointing either into the cache or
    // into `made`.
    std::vector<const Profile*> profiles;
};

// Nothing when neither the team nor the cache holds captured stats.
std::optional<Prepared> prepare(std::span<const Champion* const> team, const ClanBossProfiles* cache) {
    Prepared prepared;
    auto& members = prepared.members;
    auto& made = prepared.made;
    auto& profiles = prepared.profiles;
    // Sorting by id makes the result independent of the order the team was passed in; the stable
    // sort keeps duplicate ids in input order.
    members.assign(team.begin(), team.end());
    std::stable_sort(members.begin(), members.end(),
                     [](const Champion* a, const Champion* b) { return a->id < b->id; });

    profiles.reserve(members.size());
    for (const Champion* c : members) {
        if (cache) {
            // A cached profile is used as it is, even when the champion passed in carries other
            // stats.
            if (auto it = cache->find(c->id); it != cache->end()) {
                profiles.push_back(&it->second);
                continue;
            }
        }
        profiles.push_back(&made.emplace_back(makeProfile(*c, true, 0)));
    }

    const bool teamHasStats = std::any_of(profiles.begin(), profiles.end(), [](const Profile* p) { return p->stats; });
    // A team without stats is still assessed when any cached profile has stats, giving a
    // zero-score evaluation rather than nothing.
    const bool accountHasStats =
        cache && std::any_of(cache->begin(), cache->end(), [](const auto& entry) { return entry.second.stats.has_value(); });
    if (!teamHasStats && !accountHasStats) return std::nullopt;
    return prepared;
}

// The best leader option on scores alone: a position in the id-sorted team, or none, and its score.
std::pair<std::optional<std::size_t>, double> bestLeader(const std::vector<const Champion*>& members,
                                                         const TeamAssessor& assessor) {
    std::optional<std::size_t> best;
    // The leaderless score is the starting bar; candidates are tried in id order, so among equal
    // scores the first one tried keeps its place.
    double bestScore = assessor.score(std::nullopt);
    for (std::size_t m = 0; m < members.size(); ++m) {
        if (!canLeadClanBoss(*members[m])) continue;
        const double option = assessor.score(static_cast<std::int64_t>(m));
        // No current leader is compared as empty text, so a leader must strictly beat the
        // leaderless score to take over.
        if (replaces(option, members[m]->id, bestScore, best ? members[*best]->id : std::string_view())) {
            best = m;
            bestScore = option;
        }
    }
    return {best, bestScore};
}

// Profiles the members, tries every leader option on its score alone and hands the winner
// (a position in the id-sorted team, or none) to `finish`, with its score when already known.
template <class Result, class Finish>
std::optional<Result> decide(const std::vector<Champion>& team, ClanBossDifficulty difficulty, std::optional<Affinity> bossAffinity,
            const ClanBossProfiles* cache, const std::optional<std::string>& leaderID,
            const ClanBossScoringAssumptions& assumptions, std::int64_t damageSlotMinimum, Finish finish) {
    std::vector<const Champion*> pointers;
    pointers.reserve(team.size());
    for (const Champion& c : team) pointers.push_back(&c);
    std::optional<Prepared> prepared = prepare(pointers, cache);
    if (!prepared) return std::nullopt;
    const auto& members = prepared->members;
    const TeamAssessor assessor(prepared->profiles, difficulty, bossAffinity, assumptions, damageSlotMinimum);
    // A fixed leader is found by id among the sorted members and assessed without checking whether
    // it can lead; an unknown id gives nothing. Its score is passed as unknown, so `finish` must
    // compute it.
    if (leaderID) {
        for (std::size_t m = 0; m < members.size(); ++m)
            if (members[m]->id == *leaderID)
                return finish(assessor, static_cast<std::int64_t>(m), members[m]->id, std::nullopt);
        return std::nullopt;
    }

    // On the search path the winning score is already known and is passed on, so `rank` need not
    // score it again.
    const auto [best, bestScore] = bestLeader(members, assessor);
    if (!best) return finish(assessor, std::nullopt, std::nullopt, bestScore);
    return finish(assessor, static_cast<std::int64_t>(*best), members[*best]->id, bestScore);
}

}  // namespace

std::optional<Evaluation> evaluate(const std::vector<Champion>& team, ClanBossDifficulty difficulty,
                                   std::optional<Affinity> bossAffinity, const ClanBossProfiles* cache,
                                   const std::optional<std::string>& leaderID,
                                   const ClanBossScoringAssumptions& assumptions, std::int64_t damageSlotMinimum) {
    // Only the chosen leader index is used here; the full assessment is rebuilt from it.
    return decide<Evaluation>(team, difficulty, bossAffinity, cache, leaderID, assumptions, damageSlotMinimum,
                  [](const TeamAssessor& assessor, std::optional<std::int64_t> leader, const std::optional<std::string>&,
                     std::optional<double>) { return assessor.assess(leader); });
}

std::optional<Ranking> rank(const std::vector<Champion>& team, ClanBossDifficulty difficulty,
                            std::optional<Affinity> bossAffinity, const ClanBossProfiles* cache,
                            const std::optional<std::string>& leaderID, const ClanBossScoringAssumptions& assumptions,
                            std::int64_t damageSlotMinimum) {
    return decide<Ranking>(team, difficulty, bossAffinity, cache, leaderID, assumptions, damageSlotMinimum,
                  [](const TeamAssessor& assessor, std::optional<std::int64_t> leader,
                     const std::optional<std::string>& leaderID, std::optional<double> score) {
                      // On the fixed-leader path no score exists yet, so it is computed from the
                      // same assessor.
                      return Ranking{score ? *score : assessor.score(leader), leaderID};
                  });
}

std::optional<std::vector<Ranking>> rankUnderEach(std::span<const Champion* const> team, ClanBossDifficulty difficulty,
                                                  std::optional<Affinity> bossAffinity, const ClanBossProfiles* cache,
                                                  std::span<const ClanBossScoringAssumptions> cases,
                                                  std::int64_t damageSlotMinimum) {
    std::vector<Ranking> rankings;
    // An empty case list returns an empty vector before stats are checked, so this gives a value
    // even for a team that `rank` rejects.
    if (cases.empty()) return rankings;
    std::optional<Prepared> prepared = prepare(team, cache);
    if (!prepared) return std::nullopt;
    // The assessor is built once with the first case, and each iteration swaps in its own
    // assumptions before scoring.
    TeamAssessor assessor(prepared->profiles, difficulty, bossAffinity, cases.front(), damageSlotMinimum);
    rankings.reserve(cases.size());
    for (const ClanBossScoringAssumptions& assumptions : cases) {
        assessor.useAssumptions(assumptions);
        const auto [best, score] = bestLeader(prepared->members, assessor);
        rankings.push_back({score, best ? std::optional<std::string>(prepared->members[*best]->id) : std::nullopt});
    }
    return rankings;
}

}  // namespace raid::ClanBossTeamScoring
