// What a team card's actions open: the swap sheet's snapshot of a shown team (SwapRequest),
// the champion profile with the team as its context (ProfileRequest) and the battle-record
// sheet for the team's setup (BattleRecordRequest); and the texts of the two notes below the
// teams that undo the player's steering of the roster for the content ("Clear locks",
// "Bring back"). The store changes behind the actions are the screen state's
// (recommendation_screen_state.hpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/team_battle_setup.hpp"
#include "champions/profile_text.hpp"
#include "common/uuid.hpp"
#include "recommendation/recommendation_result.hpp"
#include "recommendations/recommendation_request.hpp"

namespace vq {

struct SwapRequest {
    struct OtherTeam {
        std::string title;                 // "Top pick", "Alternative 1", …
        std::set<std::string> memberIDs;   // instance ids

        friend bool operator==(const OtherTeam&, const OtherTeam&) = default;
    };

    raid::Uuid id;
    raid::GameContent content = raid::GameContent::clanBoss;
    std::string recommendationKey;   // the refresh key the shown result belongs to
    std::int64_t teamIndex = 0;      // the single-carry alternative: the number of teams
    raid::TeamRecommendation team;   // as shown, swaps applied
    raid::TeamMember member;         // the member to replace
    RecommendationRequest request;   // of the run that showed the team
    std::shared_ptr<const raid::ChampionDataset> dataset;
    std::optional<raid::Affinity> bossAffinity;
    std::set<std::string> opponentIDs;
    std::set<std::string> unavailableIDs;   // Hydra: the other keys' members
    std::vector<OtherTeam> otherTeams;      // other contents: the other shown teams
    bool preserveSingleCarry = false;
};

struct ProfileRequest {
    raid::Uuid id;
    raid::Champion champion;   // the catalogue champion of the member's base id
    // Why the card picked it; the member named as the card names it, copy number included.
    ChampionProfileTeamContext context;
};

struct BattleRecordRequest {
    raid::Uuid id;
    raid::TeamBattleSetup setup;
};

// "Top pick" for the first team, "Alternative N" for the team at index N.
std::string otherTeamTitle(std::int64_t index);

// "Locked champions anchor your Key 1 team." for Hydra; else "Locked champions stay in every
// <content> team.".
std::string lockNoteText(raid::GameContent content);
// "Left out of every <content> team."
std::string leftOutNoteText(raid::GameContent content);
// The catalogue names of the rows marked not available, in plain character order; rows of
// champions the catalogue lacks are skipped.
std::vector<std::string> leftOutNames(const std::vector<std::shared_ptr<OwnedChampion>>& unavailableRows,
                                      const CatalogueIndex& catalogue);

}  // namespace vq
