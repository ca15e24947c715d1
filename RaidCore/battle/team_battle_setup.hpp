// One battle team as fielded (or suggested) for one content: settings, leader, members with
// their builds and captured copies, and the encounter. Verdicts and recorded attempts are
// kept under its fingerprints.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/account_champion.hpp"
#include "catalogue/champion.hpp"
#include "catalogue/game_content.hpp"
#include "recommendation/encounter_context.hpp"
#include "recommendation/team_planning_mode.hpp"
#include "scoring/clan_boss_difficulty.hpp"

namespace raid {

struct TeamBattleMember {
    Champion champion;                          // id: catalogue id, or "<id>#copy<n>" for a roster copy
    std::optional<std::string> accountID;       // the captured account the copy came from
    std::optional<AccountChampion> capturedCopy;   // absent when the champion is not synced

    friend bool operator==(const TeamBattleMember&, const TeamBattleMember&) = default;
};

struct TeamBattleSetup {
    GameContent content = GameContent::clanBoss;
    std::string datasetVersion;
    std::string planningMode{"ready_now"};   // a TeamPlanningMode raw value in a valid setup
    std::optional<ClanBossDifficulty> clanBossDifficulty;
    std::optional<DungeonDifficulty> dungeonDifficulty;
    std::optional<ArenaStrategy> arenaStrategy;
    std::optional<Affinity> bossAffinity;
    std::vector<std::string> opponentIDs;    // arena offense only, ascending
    std::optional<std::string> leaderID;     // a member's champion id
    std::vector<TeamBattleMember> members;   // ascending by champion id
    std::optional<EncounterContext> encounter;

    // Keeps only the settings that apply to the content, sorts opponents and members (stable).
    // Never fails and does not validate.
    static TeamBattleSetup make(GameContent content, std::string datasetVersion, TeamPlanningMode planningMode,
                                ClanBossDifficulty clanBossDifficulty, DungeonDifficulty dungeonDifficulty,
                                ArenaStrategy arenaStrategy, std::optional<Affinity> bossAffinity,
                                std::vector<std::string> opponentIDs, std::optional<std::string> leaderID,
                                std::vector<TeamBattleMember> members, std::optional<EncounterContext> encounter);

    // Throws AccountSnapshotError with the first broken rule's sentence (the encounter's own
    // error for an invalid encounter).
    void validate() const;
    // What the setup does not record, in a fixed order.
    std::vector<std::string> caveats() const;

    // 64 lowercase hex digits over the normalised setup under `version`; throws what
    // validate() throws.
    std::string fingerprint(std::string_view version) const;
    // Under the setup's own catalogue version: this exact team, builds and catalogue.
    std::string fingerprint() const;
    // Under a fixed version: the same team across catalogue updates.
    std::string verdictFingerprint() const;

    friend bool operator==(const TeamBattleSetup&, const TeamBattleSetup&) = default;
};

inline constexpr std::string_view kVerdictFingerprintVersion = "team-verdict-v1";

inline constexpr std::string_view kBattleSetupSentence =
    "A battle setup needs a full team of distinct copies and valid encounter settings.";
inline constexpr std::string_view kBattleAccountSentence = "Invalid battle account identity.";
inline constexpr std::string_view kBattleCopySentence =
    "Captured battle copies must match the displayed builds and have distinct persistent identities.";
inline constexpr std::string_view kBattleAccountsSentence = "A battle team cannot combine different captured accounts.";

// Decoding reads the fields as written: it neither sorts nor validates.
TeamBattleMember decodeTeamBattleMember(const json::Object& object);   // throws json::DecodeError
TeamBattleSetup decodeTeamBattleSetup(const json::Object& object);     // throws json::DecodeError
json::Value encode(const TeamBattleMember& member);
json::Value encode(const TeamBattleSetup& setup);

}  // namespace raid
