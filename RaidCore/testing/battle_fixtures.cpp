/*
 * Builds the shared battle fixtures. syncedMember gives the catalogue champion and its captured
 * copy the same stats, and derives the copy's champion id from the member id. clanBossSetup makes
 * five such members and passes them through TeamBattleSetup::make. completedAttempt fills a draft
 * with fixed values on that setup and passes it through TeamBattleEvidence::record, so repeated
 * calls give equal records.
 */
#include "testing/battle_fixtures.hpp"

#include "catalogue/champion_copy_id.hpp"
#include "testing/catalogue_fixtures.hpp"

namespace raid::testing {

TeamBattleMember syncedMember(const std::string& id, const std::string& account) {
    EquippedStats stats{20000.0, 1500.0, 1200.0, 180.0, 60.0, 150.0, 50.0, 220.0};
    TeamBattleMember member;
    member.champion = champion(id, "Champion " + id);
    member.champion.equippedStats = stats;
    member.accountID = account;
    AccountChampion copy;
    copy.instanceID = "copy-" + id;
    // baseChampionID keeps the copy's champion id tied to the catalogue id even for "#copy" ids.
    copy.championID = baseChampionID(id);
    copy.rank = 6;
    copy.level = 60;
    copy.stats = stats;
    // An empty gear list, as opposed to none, marks the gear as captured.
    copy.gear.emplace();
    member.capturedCopy = copy;
    return member;
}

TeamBattleSetup clanBossSetup() {
    std::vector<TeamBattleMember> members;
    // Members are added out of id order; "m1" is passed separately as the leader.
    for (const char* id : {"m3", "m1", "m5", "m2", "m4"}) members.push_back(syncedMember(id));
    return TeamBattleSetup::make(GameContent::clanBoss, "2025.08", TeamPlanningMode::readyNow,
                                 ClanBossDifficulty::nightmare, DungeonDifficulty::hard, ArenaStrategy::speed,
                                 Affinity::magic, {}, "m1", std::move(members), EncounterContext{});
}

TeamBattleEvidence completedAttempt() {
    TeamBattleEvidence draft;
    draft.id = "5C1B2A3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D";
    draft.recordedAt = 1754000000.5;
    draft.setup = clanBossSetup();
    draft.outcome = TeamBattleEvidence::Outcome::completed;
    draft.goal = "One key, 40 M damage";
    draft.goalMet = true;
    draft.damage = 41234567.0;
    draft.durationSeconds = 1500.0;
    draft.bossTurns = 50;
    draft.reachedTurnLimit = true;
    draft.fullAuto = true;
    draft.encounterNote = "UNM, magic rotation";
    draft.presetNote = "m1 opens with A3";
    draft.failureReason = "";
    draft.source = "Battle results screen";
    draft.confirmedSetup = true;
    // The result comes from record, not the draft, so whatever record checks or adds applies.
    return TeamBattleEvidence::record(draft);
}

}  // namespace raid::testing
