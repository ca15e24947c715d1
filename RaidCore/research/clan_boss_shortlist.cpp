/*
 * Builds a ranked shortlist of five-copy Clan Boss lineups from a checked capture. rankLineups
 * checks the request, the capture's fingerprint and any proven lineup. It then filters the
 * capture's copies into a roster with eligibleRoster, asks the recommendation engine for teams,
 * calls the supplied LineupForecast once for each five-member team and orders the results with
 * ranksBefore. shortlist checks the capture once and supplies a forecast that runs each lineup
 * through lineupSetup. The encode overloads turn entries into JSON in their ranked order.
 */
#include "research/clan_boss_shortlist.hpp"

#include <algorithm>
#include <cmath>

#include "account/account_snapshot.hpp"
#include "account/account_snapshot_error.hpp"
#include "account/build_assessment.hpp"
#include "catalogue/champion_dataset.hpp"
#include "clanboss/rotation_experiment.hpp"
#include "recommendation/recommendation_engine.hpp"
#include "recommendation/recommendation_result.hpp"
#include "scoring/clan_boss_build_capture.hpp"
#include "scoring/clan_boss_champion_profile.hpp"

namespace raid::ClanBossOutcome {

namespace {

// One entry paired with its team's position in the engine's result, kept so that ranksBefore can
// fall back to the engine's order.
struct Ranked {
    ShortlistEntry entry;
    std::size_t teamIndex = 0;
};

// Proven first; then entries with a forecast (larger mean first, a mean that is not a
// number never ahead), then the engine's order.
bool ranksBefore(const Ranked& a, const Ranked& b) {
    if (a.entry.proven != b.entry.proven) return a.entry.proven;
    const bool ha = a.entry.meanDamage.has_value();
    const bool hb = b.entry.meanDamage.has_value();
    // Entries whose forecast failed carry no mean, so they sort after every entry that has a
    // forecast.
    if (ha != hb) return ha;
    if (ha) {
        const double ma = *a.entry.meanDamage;
        const double mb = *b.entry.meanDamage;
        // With exactly one NaN, the other mean goes first, since isnan(mb) is true only when b
        // holds the NaN. With both NaN, neither comparison below holds, so the pair falls through
        // to the engine's order and the sort still gets a consistent ordering. For example, means
        // 5 and NaN put the 5 first, and means 5 and 9 put the 9 first.
        if (std::isnan(ma) != std::isnan(mb)) return std::isnan(mb);
        if (ma > mb) return true;
        if (ma < mb) return false;
    }
    return a.teamIndex < b.teamIndex;
}

// A copy is dropped when its champion is missing from the dataset, when no Clan Boss build can be
// made, when its stats are incomplete, or when it is assessed as unbuilt and is not among the
// proven IDs. A copy with no assessment at all is kept.
std::vector<Champion> eligibleRoster(const AccountSnapshot& capture, const ChampionDataset& dataset,
                                     const std::set<std::string>& proven) {
    std::vector<Champion> roster;
    for (const AccountChampion& copy : capture.champions) {
        const Champion* champion = dataset.champion(copy.championID);
        if (!champion) continue;
        std::optional<ClanBossBuild> build = makeClanBossBuild(copy);
        if (!build || !ClanBossTeamScoring::hasCompleteStats(&build->stats)) continue;
        const std::optional<BuildAssessment> assessment = BuildAssessment::assess(copy);
        if (assessment && assessment->rating == BuildAssessment::Rating::unbuilt && !proven.count(copy.instanceID))
            continue;
        Champion entry = *champion;
        // The catalogue entry takes the copy's instance ID, so the engine's team members carry
        // instance IDs that compare directly against the setup's members and the proven set.
        entry.id = copy.instanceID;
        entry.equippedStats = build->stats;
        entry.clanBossBuild = std::move(build);
        roster.push_back(std::move(entry));
    }
    return roster;
}

// The experiment's setup with a lineup's copies and leader, and only the presets of those
// copies; everything else, the capture included, stays as it was.
ClanBossRotationSetup lineupSetup(const ClanBossRotationSetup& setup, const ShortlistLineup& lineup) {
    ClanBossRotationSetup changed = setup;
    changed.memberInstanceIDs = lineup.memberIDs;
    changed.leaderInstanceID = lineup.leaderID;
    // preset.first is compared with member IDs, so only presets keyed by a copy in the lineup
    // survive.
    std::erase_if(changed.presets, [&](const auto& preset) {
        return std::find(lineup.memberIDs.begin(), lineup.memberIDs.end(), preset.first) == lineup.memberIDs.end();
    });
    return changed;
}

}  // namespace

void checkShortlistRequest(int samples, Affinity bossAffinity) {
    // Both bounds are inclusive. The message is split after the hex escape because a \x escape
    // would otherwise absorb the digits that follow it.
    if (samples < 1 || samples > kMaximumSamples || bossAffinity != Affinity::magic)
        throw AccountSnapshotError(
            "The experimental shortlist supports Magic Ultra-Nightmare and 1\xE2\x80\x93" "512 samples.");
}

std::vector<ShortlistEntry> rankLineups(const CheckedCapture& capture, const ClanBossRotationSetup& setup,
                                        const ChampionDataset& dataset, int samples,
                                        const std::set<std::string>& proven, const LineupForecast& forecastLineup) {
    checkShortlistRequest(samples, setup.affinity);
    // The setup must come from this very capture: its stored fingerprint has to equal the checked
    // capture's.
    if (capture.sha256() != setup.snapshotSHA256)
        throw AccountSnapshotError("The shortlist needs its original frozen capture.");

    const std::vector<Champion> roster = eligibleRoster(capture.snapshot(), dataset, proven);
    // Fewer make no team: said so, rather than an empty list.
    if (roster.size() < 5)
        throw AccountSnapshotError("The shortlist needs five eligible copies (in the catalogue, with complete Clan Boss "
                                   "stats, not rated unbuilt); the capture has " +
                                   std::to_string(roster.size()) + ".");
    if (!proven.empty()) {
        const bool allEligible = std::all_of(proven.begin(), proven.end(), [&](const std::string& id) {
            return std::any_of(roster.begin(), roster.end(), [&](const Champion& c) { return c.id == id; });
        });
        // The proven set must name exactly five copies that all survived eligibility. Four IDs, or
        // five with one unknown or filtered out, are refused here, before the engine runs.
        if (proven.size() != 5 || !allEligible)
            throw AccountSnapshotError("A proven lineup must identify five eligible copies in the capture.");
    }

    const RecommendationEngine engine(ClanBossDifficulty::ultraNightmare, true, true, DungeonDifficulty::normal,
                                      ArenaStrategy::speed, EncounterContext{}, true, {});
    const RecommendationResult result = engine.recommendWithProvenLineup(
        roster, GameContent::clanBoss, std::nullopt, 30, {}, {}, {}, {},
        proven.empty() ? std::nullopt : std::optional<ChampionIDSet>(proven));

    const std::set<std::string> setupIDs(setup.memberInstanceIDs.begin(), setup.memberInstanceIDs.end());
    std::vector<Ranked> ranked;
    for (std::size_t index = 0; index < result.teams.size(); ++index) {
        const TeamRecommendation& team = result.teams[index];
        if (team.members.size() != 5) continue;
        std::set<std::string> ids;
        for (const TeamMember& m : team.members) ids.insert(m.champion.id);

        ShortlistLineup lineup;
        // A team equal to the setup's members as a set reuses the setup's fight order and leader,
        // so its forecast matches the experiment's own lineup. Other teams take the engine's order
        // and its flagged leader, or the first member when none is flagged.
        if (ids == setupIDs) {
            lineup = {setup.memberInstanceIDs, setup.leaderInstanceID};
        } else {
            for (const TeamMember& m : team.members) lineup.memberIDs.push_back(m.champion.id);
            const auto leader = std::find_if(team.members.begin(), team.members.end(),
                                             [](const TeamMember& m) { return m.isLeader; });
            lineup.leaderID = (leader == team.members.end() ? team.members.front() : *leader).champion.id;
        }

        Ranked r;
        r.teamIndex = index;
        try {
            const Forecast f = forecastLineup(lineup);
            r.entry.meanDamage = f.meanDamage;
            r.entry.lowDamage = f.lowDamage;
            r.entry.highDamage = f.highDamage;
            r.entry.wipeRate = f.wipeRate;
            r.entry.limitations = f.limitations;
        } catch (const AccountSnapshotError& e) {
            r.entry.forecastUnavailable = e.what();
        }
        // Names are gathered in lineup order, so names[i] belongs to memberIDs[i] even when the
        // setup's order differs from the engine's.
        for (const std::string& id : lineup.memberIDs) {
            const auto m = std::find_if(team.members.begin(), team.members.end(),
                                        [&](const TeamMember& t) { return t.champion.id == id; });
            if (m != team.members.end()) r.entry.names.push_back(m->champion.name);
        }
        r.entry.memberIDs = std::move(lineup.memberIDs);
        r.entry.leaderID = std::move(lineup.leaderID);
        r.entry.proven = !proven.empty() && ids == proven;
        r.entry.indexScore = team.score;
        ranked.push_back(std::move(r));
    }
    // ranksBefore ends on the unique team index, so the order is fully determined, and failed
    // entries keep the engine's order among themselves.
    std::stable_sort(ranked.begin(), ranked.end(), ranksBefore);
    std::vector<ShortlistEntry> entries;
    entries.reserve(ranked.size());
    for (Ranked& r : ranked) entries.push_back(std::move(r.entry));
    return entries;
}

std::vector<ShortlistEntry> shortlist(const ClanBossRotationExperiment& experiment, const ChampionDataset& dataset,
                                      int samples, std::uint64_t seed, const std::set<std::string>& proven,
                                      double modelErrorFraction, double now) {
    checkShortlistRequest(samples, experiment.setup.affinity);
    // The capture is validated and fingerprinted once here. Every forecast below reuses this
    // CheckedCapture by reference, and it lives until rankLineups returns.
    const CheckedCapture capture = CheckedCapture::check(experiment.snapshot, now);
    return rankLineups(capture, experiment.setup, dataset, samples, proven, [&](const ShortlistLineup& lineup) {
        return forecast(capture, lineupSetup(experiment.setup, lineup), dataset, samples, seed, modelErrorFraction);
    });
}

json::Value encode(const ShortlistEntry& e) {
    json::Object o;
    o.reserve(11);
    json::Array members;
    for (const std::string& id : e.memberIDs) members.push_back(id);
    o.add("memberIDs", std::move(members));
    json::Array names;
    for (const std::string& n : e.names) names.push_back(n);
    o.add("names", std::move(names));
    o.add("leaderID", e.leaderID);
    o.add("indexScore", e.indexScore);
    o.add("proven", e.proven);
    // Optional values are written only when present, so a failed forecast has no meanDamage key at
    // all rather than a null.
    if (e.meanDamage) o.add("meanDamage", *e.meanDamage);
    if (e.lowDamage) o.add("lowDamage", *e.lowDamage);
    if (e.highDamage) o.add("highDamage", *e.highDamage);
    if (e.wipeRate) o.add("wipeRate", *e.wipeRate);
    if (e.limitations) {
        json::Array l;
        for (const std::string& text : *e.limitations) l.push_back(text);
        o.add("limitations", std::move(l));
    }
    if (e.forecastUnavailable) o.add("forecastUnavailable", *e.forecastUnavailable);
    return o;
}

json::Value encode(const std::vector<ShortlistEntry>& entries) {
    json::Array a;
    a.reserve(entries.size());
    for (const ShortlistEntry& e : entries) a.push_back(encode(e));
    return a;
}

}  // namespace raid::ClanBossOutcome
