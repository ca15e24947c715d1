/*
 * Builds test captures and rotation setups by generating an account capture with generateCapture
 * and then rewriting each copy's champion and skills through makeCopyOf. reviewedTeamCapture
 * numbers the copies "copy-1" onward and places the reviewed team first, while forecastCapture
 * draws each copy's champion from the formula table by seed. The choices here name copies by those
 * instance ids, so reviewedTeamSetup expects a capture from reviewedTeamCapture.
 */
#include "testing/rotation_capture_fixtures.hpp"

#include <stdexcept>
#include <utility>

#include "clanboss/clan_boss_formulas.hpp"
#include "clanboss/rotation_skill_identities.hpp"
#include "testing/capture_generator.hpp"
#include "testing/research_fixtures.hpp"

namespace raid::testing::rotation {

void makeCopyOf(AccountChampion& copy, const std::string& championID, const std::vector<std::int64_t>& skillIDs) {
    copy.championID = championID;
    copy.skillLevels.clear();
    // emplace replaces any earlier map with an empty one, so only the listed skills keep a
    // maximum; id 1001 becomes key "raid-skill:1001" at level 6 in both maps.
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
        // Copies beyond the team all become the same Kael with skills 1001 to 1003.
        if (i < team.size()) makeCopyOf(copy, team[i], *reviewedMainFormSkillIDs(team[i]));
        else makeCopyOf(copy, "kael", {1001, 1002, 1003});
    }
    return snapshot;
}

AccountSnapshot forecastCapture(std::size_t copyCount, std::uint64_t seed) {
    const ClanBossFormulas* table = ClanBossFormulas::loaded();
    // Without a loaded table there is no list of eligible champions to draw from.
    if (!table) throw std::runtime_error("forecastCapture needs the shipped formula table");
    std::vector<std::pair<std::string, std::vector<std::int64_t>>> listed;
    for (const Champion& champion : shippedCatalogue().champions) {
        const auto entry = table->champions.find(champion.id);
        // Only champions with a non-empty skill list are eligible.
        if (entry != table->champions.end() && entry->second.skillIDs && !entry->second.skillIDs->empty())
            listed.emplace_back(champion.id, *entry->second.skillIDs);
    }
    AccountSnapshot snapshot = generateCapture({.seed = seed, .copyCount = copyCount, .capturedAt = kCaptureTime});
    snapshot.isSample = false;
    // Each copy's pick follows from the seed alone, so the same seed and count give the same
    // champions.
    std::uint64_t state = seed * 0x9e3779b97f4a7c15ull + 1;
    for (AccountChampion& copy : snapshot.champions) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The upper bits of the state choose the champion.
        const auto& [championID, skillIDs] = listed[(state >> 33) % listed.size()];
        makeCopyOf(copy, championID, skillIDs);
    }
    return snapshot;
}

ClanBossRotationExperiment firstFiveExperiment(const AccountSnapshot& capture) {
    ClanBossRotationSetup::Choices c;
    // at() throws if the capture holds fewer than five copies.
    for (std::size_t i = 0; i < 5; ++i) c.memberInstanceIDs.push_back(capture.champions.at(i).instanceID);
    c.leaderInstanceID = c.memberInstanceIDs[0];
    c.bossTurns = 200;
    c.affinity = Affinity::magic;
    c.evidence = "The capture's first five copies.";
    return ClanBossRotationExperiment::make(capture, ClanBossRotationSetup::make(capture, c, kCaptureTime));
}

ClanBossRotationSetup::Choices reviewedTeamChoices() {
    ClanBossRotationSetup::Choices c;
    // These ids match the ones reviewedTeamCapture assigns.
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
