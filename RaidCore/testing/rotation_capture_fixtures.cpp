#include "testing/rotation_capture_fixtures.hpp"

#include "clanboss/rotation_skill_identities.hpp"
#include "testing/capture_generator.hpp"

namespace raid::testing::rotation {

void makeCopyOf(AccountChampion& copy, const std::string& championID, const std::vector<std::int64_t>& skillIDs) {
    copy.championID = championID;
    copy.skillLevels.clear();
    copy.maximumSkillLevels.emplace();
    for (const std::int64_t id : skillIDs) {
        const std::string key = "raid-skill:" + std::to_string(id);
        copy.skillLevels[key] = 6;
        (*copy.maximumSkillLevels)[key] = 6;
    }
    copy.mainFormActiveSkillIDs = skillIDs;
}

AccountSnapshot reviewedTeamCapture() {
    AccountSnapshot snapshot = generateCapture({.seed = 22, .copyCount = 6, .capturedAt = kCaptureTime});
    snapshot.isSample = false;
    snapshot.source = kCurrentSource;
    const std::vector<std::string>& team = reviewedRotationChampionIDs();
    for (std::size_t i = 0; i < snapshot.champions.size(); ++i) {
        AccountChampion& copy = snapshot.champions[i];
        copy.instanceID = "copy-" + std::to_string(i + 1);
        if (i < team.size()) makeCopyOf(copy, team[i], *reviewedMainFormSkillIDs(team[i]));
        else makeCopyOf(copy, "kael", {1001, 1002, 1003});
    }
    return snapshot;
}

ClanBossRotationSetup::Choices reviewedTeamChoices() {
    ClanBossRotationSetup::Choices c;
    c.memberInstanceIDs = {"copy-1", "copy-2", "copy-3", "copy-4", "copy-5"};
    c.leaderInstanceID = "copy-1";
    c.bossTurns = 6;
    c.affinity = Affinity::void_;
    c.stunTargetID = "copy-3";
    c.interceptTargetID = "copy-3";
    c.evidence = "Recorded from a test battle.";
    return c;
}

ClanBossRotationSetup reviewedTeamSetup(const AccountSnapshot& snapshot) {
    return ClanBossRotationSetup::make(snapshot, reviewedTeamChoices(), kCaptureTime);
}

}  // namespace raid::testing::rotation
