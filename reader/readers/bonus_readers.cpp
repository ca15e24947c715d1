/*
 * Reads account progress that is not gear from the game's runtime objects: the account's Great
 * Hall upgrades from the village data, and one hero's double ascension. Both readers turn runtime
 * dictionaries or objects into plain account records.
 */
#include "reader/readers/bonus_readers.hpp"

#include <algorithm>
#include <tuple>

namespace raid::reader {

std::vector<AccountBonusUpgrade> readBonusUpgrades(IL2CPPRuntime& runtime, std::uint64_t gameData) {
    using System = AccountBonusUpgrade::System;
    const auto village = runtime.object(runtime.object(gameData).uint64("VillageData"));
    std::vector<AccountBonusUpgrade> upgrades;
    // Each village table maps a scope to an inner dictionary of stat to level, and every inner row
    // becomes one upgrade tagged with its system.
    const std::pair<const char*, System> tables[] = {
        {"CapitolBonusLevelByStatByElement", System::greatHallAffinity},
        {"ObservatoryBonusLevelByStatByLocation", System::greatHallArea},
    };
    for (const auto& [field, system] : tables) {
        const auto scopes =
            runtime.readDictionary(village.uint64(field), {128, IL2CPPRuntime::DictionaryValues::objects, true, false});
        for (const auto& scope : scopes)
            for (const auto& stat :
                 runtime.readDictionary(scope.value, {32, IL2CPPRuntime::DictionaryValues::int32, false, true}))
                upgrades.push_back({system, scope.key, stat.key, static_cast<std::int64_t>(stat.value)});
    }
    // The systems' raw texts sort in declaration order.
    std::sort(upgrades.begin(), upgrades.end(), [](const AccountBonusUpgrade& a, const AccountBonusUpgrade& b) {
        // Sorting by system, then scope, then stat makes the result independent of dictionary
        // order, so two reads of unchanged tables compare equal.
        return std::tie(a.system, a.scopeID, a.statID) < std::tie(b.system, b.scopeID, b.statID);
    });
    return upgrades;
}

AccountAwakening readAwakening(IL2CPPRuntime& runtime, const IL2CPPRuntime::Object& hero) {
    const std::uint64_t data = hero.uint64("DoubleAscendData");
    // A null pointer means the hero has no double-ascension data, and the default record is
    // returned.
    if (data == 0) return {};
    const auto ascend = runtime.object(data, "SharedModel.Meta.DoubleAscend.User.HeroDoubleAscendData");
    AccountAwakening awakening;
    awakening.grade = ascend.int32("Grade");
    // BlessingId is nullable; when it is empty the record keeps its default blessing.
    if (const auto blessing = ascend.nullableInt32("BlessingId")) awakening.blessingID = *blessing;
    return awakening;
}

}  // namespace raid::reader
