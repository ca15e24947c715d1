/*
 * Turns stored roster rows, the catalogue, stored feedback and the screen's settings into a
 * self-contained RecommendationRequest, then configures and runs the engine from it.
 * makeRecommendationRequest drops rows the catalogue lacks and runs the roster planner over the
 * rest. From that plan it keeps only the copies the plan includes, recording each one with the
 * captured build of the same copy index. runEngine and battleSetup read only the request's own
 * fields, plus the catalogue for opponents. battleSetup gives a member its account and captured
 * build only when the stored copy, under the encounter's presets, equals the shown champion.
 */
#include "recommendations/recommendation_request.hpp"

#include <algorithm>
#include <utility>

#include "recommendation/roster_planner.hpp"

namespace vq {

CatalogueIndex::CatalogueIndex(const raid::ChampionDataset& dataset) : dataset_(dataset) {
    byID_.reserve(dataset.champions.size());
    // try_emplace keeps the first champion for each id and ignores later duplicates. The keys are
    // views into the dataset's own id strings, so the dataset must stay unchanged while the index
    // lives.
    for (const raid::Champion& champion : dataset.champions) byID_.try_emplace(champion.id, &champion);
}

const raid::Champion* CatalogueIndex::find(std::string_view id) const {
    const auto found = byID_.find(id);
    return found == byID_.end() ? nullptr : found->second;
}

RecommendationRequest makeRecommendationRequest(raid::GameContent content,
                                                const std::vector<std::shared_ptr<OwnedChampion>>& owned,
                                                const CatalogueIndex& catalogue, const TeamFeedbackList& feedback,
                                                const RecommendationSettings& settings,
                                                const raid::EncounterContext& encounter) {
    // kept and entries grow together, so both hold the surviving rows in the same order.
    std::vector<std::pair<const OwnedChampion*, const raid::Champion*>> kept;
    std::vector<raid::RosterPlanner::Entry> entries;
    for (const auto& row : owned) {
        const raid::Champion* champion = catalogue.find(row->championId);
        // A row skipped here is neither planned nor counted among the excluded champions.
        if (!champion) continue;
        kept.emplace_back(row.get(), champion);
        entries.push_back(row->plannerEntry(content));
    }
    // The plan decides which instance ids enter the pool. It also supplies the preferred, locked
    // and unbuilt ids, the readiness bonuses and the exclusion counts.
    raid::RosterPlanner::Plan plan = raid::RosterPlanner::plan(entries, settings.planningMode);

    RecommendationRequest request;
    request.content = content;
    request.mode = settings.planningMode;
    request.clanBossDifficulty = settings.clanBossDifficulty;
    request.dungeonDifficulty = settings.dungeonDifficulty;
    request.arenaStrategy = settings.arenaStrategy;
    for (const auto& [row, catalogueChampion] : kept) {
        const std::vector<std::string> ids = row->instanceIDs();
        const auto& copies = row->syncedBuilds().copies;
        for (raid::Champion& champion : row->champions(*catalogueChampion)) {
            // Copies the plan leaves out get no roster entry and no battle member.
            if (!plan.includedInstanceIDs.contains(champion.id)) continue;
            // The copy's position in the row's instance-id list is matched to a synced copy's
            // index. If the id is not in the list, the position equals ids.size().
            const auto position = std::find(ids.begin(), ids.end(), champion.id) - ids.begin();
            raid::TeamBattleMember member{champion, row->syncAccountID, std::nullopt};
            if (copies) {
                // Only a present copy at the same index counts. For example, the third instance id
                // has position 2 and takes the synced copy whose copyIndex is 2.
                const auto captured = std::find_if(copies->begin(), copies->end(), [&](const raid::SyncedCopy& copy) {
                    return copy.copyIndex == position && copy.isPresent;
                });
                if (captured != copies->end()) member.capturedCopy = captured->champion;
            }
            // The member was built from the champion before the champion is moved into the roster,
            // so it holds the champion's full value. A repeated instance id replaces the earlier
            // member.
            request.battleMembers.insert_or_assign(champion.id, std::move(member));
            request.roster.push_back(std::move(champion));
        }
    }
    // The engine learns the unbuilt copies from the plan alone, never from the stored list.
    request.encounter = encounter;
    // The unbuilt ids are copied here, in ascending set order, because they are moved into the
    // request further down.
    request.encounter.unbuiltIDs.assign(plan.unbuiltInstanceIDs.begin(), plan.unbuiltInstanceIDs.end());
    request.savedVerdicts = loadSavedVerdicts(feedback, content);
    request.savedProofs = loadSavedProofs(feedback, content);
    // These moves come after the unbuilt ids were copied into the encounter, which still needs
    // them intact.
    request.preferredIDs = std::move(plan.preferredInstanceIDs);
    request.lockedIDs = std::move(plan.lockedInstanceIDs);
    request.investmentBonuses = std::move(plan.readinessBonuses);
    request.unbuiltInstanceIDs = std::move(plan.unbuiltInstanceIDs);
    request.excludedChampionCount = plan.excludedChampionCount;
    request.excludedDuplicateCount = plan.excludedDuplicateCount;
    request.datasetVersion = catalogue.dataset().datasetVersion;
    return request;
}

raid::RecommendationEngine RecommendationRequest::engine(std::set<raid::ChampionIDSet> rejectedLineups) const {
    // The one flag turns on captured builds in three engine arguments, and it is on only in
    // ready-now mode. Any other mode turns all three off.
    const bool captured = mode == raid::TeamPlanningMode::readyNow;
    raid::RecommendationEngine engine(clanBossDifficulty, captured, captured, dungeonDifficulty, arenaStrategy, encounter,
                                      captured, std::move(rejectedLineups));
    // These tuning values are set after construction and are the same for every run.
    engine.weakAffinityPenalty = 10.0;
    engine.maxPoolSize = 16;
    engine.arenaMaxPoolSize = 24;
    engine.preferredBonus = 10.0;
    return engine;
}

raid::RecommendationResult RecommendationRequest::runEngine(const CatalogueIndex& catalogue,
                                                            std::optional<raid::Affinity> bossAffinity,
                                                            const std::set<std::string>& opponentIDs,
                                                            std::set<raid::ChampionIDSet> rejectedLineups,
                                                            const std::optional<raid::ChampionIDSet>& provenLineup) const {
    std::vector<raid::Champion> opponents;
    for (const std::string& id : opponentIDs)   // ascending
        if (const raid::Champion* champion = catalogue.find(id)) opponents.push_back(*champion);
    // The engine is rebuilt for each call and takes the rejected lineups by move. It is asked for
    // kRecommendedTeamCount, that is 3, teams.
    return engine(std::move(rejectedLineups))
        .recommendWithProvenLineup(roster, content, bossAffinity, kRecommendedTeamCount, preferredIDs, lockedIDs,
                                   opponents, investmentBonuses, provenLineup);
}

raid::TeamBattleSetup RecommendationRequest::battleSetup(const raid::TeamRecommendation& team,
                                                         std::optional<raid::Affinity> bossAffinity,
                                                         const std::set<std::string>& opponentIDs) const {
    std::optional<std::string> leader;
    std::vector<raid::TeamBattleMember> members;
    for (const raid::TeamMember& shown : team.members) {
        // The first member flagged as leader wins; if no member is flagged, the setup has no
        // leader.
        if (!leader && shown.isLeader) leader = shown.champion.id;
        raid::TeamBattleMember member{shown.champion, std::nullopt, std::nullopt};
        // The account and captured copy belong to the member only while the stored copy, with
        // the encounter's presets, is exactly the champion shown.
        if (const auto entry = battleMembers.find(shown.champion.id); entry != battleMembers.end()) {
            // If applying the preset throws, the member is kept without an account or captured
            // copy instead of the whole setup failing.
            try {
                if (encounter.applyPreset(entry->second.champion, content) == shown.champion) {
                    member.accountID = entry->second.accountID;
                    member.capturedCopy = entry->second.capturedCopy;
                }
            } catch (const std::exception&) {
            }
        }
        members.push_back(std::move(member));
    }
    // The encounter goes into the setup only when it is customized. The opponents go in ascending
    // order, as iterated from the set.
    return raid::TeamBattleSetup::make(content, datasetVersion, mode, clanBossDifficulty, dungeonDifficulty,
                                       arenaStrategy, bossAffinity, {opponentIDs.begin(), opponentIDs.end()}, leader,
                                       std::move(members),
                                       encounter.isCustomized() ? std::optional(encounter) : std::nullopt);
}

}  // namespace vq
