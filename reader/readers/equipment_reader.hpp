// The account's gear from the game's artifact storage, and three questions about a champion
// that need the game's static skill and mastery tables: each skill's maximum level, the
// mastery limit and the active skills of the main form. One reader serves one capture
// attempt; verifyUnchanged() proves at the end that the storage did not move meanwhile.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "account/account_champion.hpp"
#include "account/account_gear.hpp"
#include "reader/il2cpp/il2cpp_runtime.hpp"

namespace raid::reader {

// Localisation texts by key.
using LocalizedTexts = std::map<std::string, std::string, std::less<>>;

class RaidEquipmentReader {
public:
    // `app` is the application model object, `gameData` the account's user game data,
    // `resolver` the artifact storage resolver class, `names` the localisation texts.
    RaidEquipmentReader(IL2CPPRuntime& runtime, std::uint64_t app, std::uint64_t gameData, std::uint64_t userID,
                        const IL2CPPRuntime::Class& resolver, const LocalizedTexts& names);

    // ReaderError::changingAccount when a storage pointer, revision or collection version moved.
    void verifyUnchanged();

    // The hero's gear by slot name; empty for a hero without artifact data.
    std::vector<AccountGear> gear(std::int64_t heroID);

    // Each skill's maximum level; nothing when one cannot be told or lies below the level.
    std::optional<SkillLevels> maximumSkillLevels(const SkillLevels& levels);
    std::optional<std::int64_t> maximumSkillLevel(std::int64_t skillType, std::set<std::int64_t> visited);
    // The main form's active skill types in form order; nothing when they cannot be told.
    std::optional<std::vector<std::int64_t>> mainFormActiveSkillIDs(const IL2CPPRuntime::Object& heroType,
                                                                    const SkillLevels& levels);

    std::int64_t masteryLimit() const { return masteryLimit_; }

private:
    // Each bonus object's stat (nothing for an address of 0), the bonuses read together and
    // then their values.
    std::vector<std::optional<GearStat>> readBonuses(std::span<const std::uint64_t> bonuses);

    IL2CPPRuntime& runtime_;
    std::uint64_t source_ = 0, implementation_ = 0, cache_ = 0;
    std::int64_t cacheRevision_ = 0, sourceRevision_ = 0;
    std::uint64_t cachedDictionary_ = 0, updates_ = 0, owners_ = 0, deleted_ = 0;
    std::int64_t cachedVersion_ = 0, updatesVersion_ = 0, ownersVersion_ = 0, deletedVersion_ = 0;
    std::unordered_map<std::int64_t, std::uint64_t> itemsByID_, ownerDataByID_, skillTypes_;
    std::unordered_set<std::int64_t> deletedIDs_;
    std::unordered_map<std::int64_t, std::string> setNames_;
    std::optional<std::int64_t> passiveSkillGroup_;
    std::unordered_map<std::int64_t, std::int64_t> maximums_;
    std::int64_t masteryLimit_ = 0;
};

}  // namespace raid::reader
