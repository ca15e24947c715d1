#include "scoring/clan_boss_build_capture.hpp"

#include "account/account_champion.hpp"
#include "account/equipped_stats_calculator.hpp"
#include "clanboss/rotation_skill_identities.hpp"
#include "teams/equipped_timing_modifiers.hpp"

namespace raid {

namespace {

// Whether every skill stands at its recorded maximum; nothing when that cannot be told. The
// reviewed champions are judged on their reviewed skills only, whatever else the copy lists.
std::optional<bool> fullyUpgraded(const AccountChampion& copy) {
    if (!copy.maximumSkillLevels) return std::nullopt;
    const SkillLevels& maximum = *copy.maximumSkillLevels;
    std::vector<std::string> keys;
    if (auto reviewed = reviewedSkillKeys(copy.championID))
        keys = std::move(*reviewed);
    else
        for (const auto& [key, level] : maximum) keys.push_back(key);
    if (keys.empty()) return std::nullopt;
    bool full = true;
    for (const std::string& key : keys) {
        const auto max = maximum.find(key);
        const auto level = copy.skillLevels.find(key);
        if (max == maximum.end() || level == copy.skillLevels.end()) return std::nullopt;
        // Equality, not "at least": a level above its recorded maximum is a capture to distrust.
        if (level->second != max->second) full = false;
    }
    return full;
}

}  // namespace

std::optional<ClanBossBuild> makeClanBossBuild(const AccountChampion& copy) {
    if (copy.stats.presentValues().size() != 8) return std::nullopt;
    ClanBossBuild build;
    try {
        const EquippedStatsCalculator::Result result =
            EquippedStatsCalculator::calculate(copy, StatCalculationScope::clanBoss, nullptr);
        build.stats = result.totals;
        build.baseStats = result.baseTotals;
        build.areaCaptured = true;
        if (copy.statInputs) {
            build.staticDataRevision = copy.statInputs->staticDataRevision;
            if (const auto& clanBoss = copy.statInputs->clanBoss) {
                build.affinityID = clanBoss->affinityID;
                build.factionID = clanBoss->factionID;
                build.rarityID = clanBoss->rarityID;
                build.leaderAuras = clanBoss->leaderAuras;
            }
        }
    } catch (const std::exception&) {
        // The copy still counts with the stats the game displayed; areaCaptured tells them apart.
        build = ClanBossBuild{};
        build.stats = copy.stats;
    }
    build.receivedTurnMeterMultiplier = 1 + EquippedTimingModifiers::turnMeterFill(copy).bonusPercent / 100;
    build.fullyUpgradedSkills = fullyUpgraded(copy);
    return build;
}

}  // namespace raid
