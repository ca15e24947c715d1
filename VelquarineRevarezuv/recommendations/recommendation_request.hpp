// The inputs of one engine run for one content, built on the GUI thread from the stored
// roster, the catalogue, the stored verdicts and the screen's settings, then handed by value
// to the background run. It holds no reference to a stored record, so records may change
// while a run is in flight. The request of the last completed run also names the battle setup
// under which a shown team's verdicts and battle records are kept.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "battle/team_battle_setup.hpp"
#include "catalogue/champion_dataset.hpp"
#include "recommendation/encounter_context.hpp"
#include "recommendation/recommendation_engine.hpp"
#include "recommendation/recommendation_result.hpp"
#include "recommendation/team_planning_mode.hpp"
#include "recommendations/lineup_memory.hpp"
#include "scoring/clan_boss_difficulty.hpp"
#include "store/owned_champion.hpp"
#include "store/team_feedback.hpp"

namespace vq {

// The four settings every content screen shares, as the screen reads them.
struct RecommendationSettings {
    raid::TeamPlanningMode planningMode = raid::TeamPlanningMode::readyNow;
    raid::ClanBossDifficulty clanBossDifficulty = raid::ClanBossDifficulty::ultraNightmare;
    raid::DungeonDifficulty dungeonDifficulty = raid::DungeonDifficulty::normal;
    raid::ArenaStrategy arenaStrategy = raid::ArenaStrategy::speed;

    friend bool operator==(const RecommendationSettings&, const RecommendationSettings&) = default;
};

// Catalogue champions by id, pointing into one catalogue, for the many lookups of a refresh
// (the catalogue's own map copies every champion).
// The catalogue must outlive the index.
class CatalogueIndex {
public:
    explicit CatalogueIndex(const raid::ChampionDataset& dataset);
    const raid::ChampionDataset& dataset() const { return dataset_; }
    // The first catalogue champion with exactly this id, or null.
    const raid::Champion* find(std::string_view id) const;

private:
    const raid::ChampionDataset& dataset_;
    std::unordered_map<std::string_view, const raid::Champion*> byID_;
};

// Teams a run asks the engine for.
inline constexpr std::int64_t kRecommendedTeamCount = 3;

struct RecommendationRequest {
    raid::GameContent content = raid::GameContent::clanBoss;
    raid::TeamPlanningMode mode = raid::TeamPlanningMode::readyNow;
    raid::ClanBossDifficulty clanBossDifficulty = raid::ClanBossDifficulty::ultraNightmare;
    raid::DungeonDifficulty dungeonDifficulty = raid::DungeonDifficulty::normal;
    raid::ArenaStrategy arenaStrategy = raid::ArenaStrategy::speed;
    // One champion per owned copy the roster plan includes: id = the copy's instance id, with
    // the copy's name and captured build.
    std::vector<raid::Champion> roster;
    std::set<std::string> preferredIDs;
    std::set<std::string> lockedIDs;
    std::map<std::string, double> investmentBonuses;   // readiness bonus per included instance id
    std::map<std::string, double> feedbackNudges;      // always empty: verdicts act through lineups
    std::vector<SavedVerdict> savedVerdicts;
    std::vector<SavedProof> savedProofs;
    // Every roster instance id as a battle-record member (champion, account, captured copy).
    std::map<std::string, raid::TeamBattleMember> battleMembers;
    std::string datasetVersion;
    // The stored encounter with its unbuilt ids replaced by the plan's, ascending.
    raid::EncounterContext encounter;
    std::set<std::string> unbuiltInstanceIDs;
    std::int64_t excludedChampionCount = 0;    // roster entries with no copy in the pool
    std::int64_t excludedDuplicateCount = 0;   // copies left out by entries that keep one

    // The engine as every run configures it: weak-affinity penalty and preferred bonus 10,
    // pools of 16 (arena offense 24), captured builds exactly in ready-now mode.
    raid::RecommendationEngine engine(std::set<raid::ChampionIDSet> rejectedLineups) const;
    // Three teams for the request's roster, skipping the rejected lineups and putting a
    // usable proven lineup first. Opponent ids the catalogue lacks are dropped. Pure.
    raid::RecommendationResult runEngine(const CatalogueIndex& catalogue, std::optional<raid::Affinity> bossAffinity,
                                         const std::set<std::string>& opponentIDs,
                                         std::set<raid::ChampionIDSet> rejectedLineups,
                                         const std::optional<raid::ChampionIDSet>& provenLineup) const;
    // The setup a shown team's verdicts and records are kept under. Called with the boss
    // affinity and opponents of the run that showed the team, not the current ones.
    raid::TeamBattleSetup battleSetup(const raid::TeamRecommendation& team, std::optional<raid::Affinity> bossAffinity,
                                      const std::set<std::string>& opponentIDs) const;

    // --- lineup memory (lineup_memory.cpp), from the request's values alone ---
    // Newest verdict negative under the current situation; ordered by identity.
    std::vector<RejectedLineup> rejectedLineups(std::optional<raid::Affinity> bossAffinity,
                                                const std::set<std::string>& opponentIDs) const;
    std::optional<ProvenLineupChoice> provenLineup(std::optional<raid::Affinity> bossAffinity,
                                                   const std::set<std::string>& opponentIDs) const;
    // The saved team rebuilt from the current battle members and settings, or nothing when a
    // member left the pool, a preset no longer applies or the verdict fingerprint differs.
    std::optional<std::vector<raid::TeamBattleMember>> currentMembers(const raid::TeamBattleSetup& saved,
                                                                      std::string_view verdictFingerprint,
                                                                      std::optional<raid::Affinity> bossAffinity,
                                                                      const std::set<std::string>& opponentIDs) const;
};

// Rows of champions the catalogue lacks take no part: not planned, not counted. Writes nothing
// and cannot fail. `feedback` is every stored record, of every content.
RecommendationRequest makeRecommendationRequest(raid::GameContent content,
                                                const std::vector<std::shared_ptr<OwnedChampion>>& owned,
                                                const CatalogueIndex& catalogue, const TeamFeedbackList& feedback,
                                                const RecommendationSettings& settings,
                                                const raid::EncounterContext& encounter);

}  // namespace vq
