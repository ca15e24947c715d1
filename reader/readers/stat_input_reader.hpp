// Everything the equipped-stats calculator needs to recompute a copy's stats, read from the
// game: base stats and growth, the seven bonus sources, set bonuses, Lore of Steel and the
// Clan Boss area and auras. The static tables are read once per capture attempt and shared
// by every copy; verifyUnchanged() proves at the end that they and the account's arena and
// guardians did not change.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "account/account_bonus_upgrade.hpp"
#include "account/account_champion.hpp"
#include "account/equipped_stat_inputs.hpp"
#include "reader/il2cpp/il2cpp_runtime.hpp"

namespace raid::reader {

class RaidStatInputReader {
public:
    using Guardians = std::map<std::string, std::vector<CapturedStatModifier>>;  // "faction:rarity"

    // `sampleHeroType` is any hero type object: its first form leads to the class holding the
    // growth multipliers. `upgrades` are the account's Great Hall upgrades.
    RaidStatInputReader(IL2CPPRuntime& runtime, std::uint64_t app, std::uint64_t gameData, std::uint64_t sampleHeroType,
                        std::vector<AccountBonusUpgrade> upgrades);

    // The copy's inputs, from its hero type and the copy as read so far (rank, gear,
    // masteries, awakening, empowerment and relics); validated before they are returned.
    EquippedStatInputs inputs(const IL2CPPRuntime::Object& heroType, const AccountChampion& copy);

    // ReaderError::changingAccount when the static data, its revision, the arena standing or
    // the guardians changed.
    void verifyUnchanged();

    Guardians readGuardians();

private:
    using List = std::vector<std::uint64_t>;
    using ListTable = std::unordered_map<std::int64_t, List>;

    std::optional<ChampionStat> statOf(std::int64_t kind) const;
    List references(std::uint64_t list, std::int64_t maximum);
    ListTable listTable(std::uint64_t dictionary);
    std::unordered_map<std::int64_t, std::uint64_t> objectTable(std::uint64_t dictionary, std::int64_t maximum);
    std::optional<CapturedStatModifier> bonusValue(std::uint64_t object, std::int64_t kind);
    std::optional<CapturedStatModifier> statBonus(std::uint64_t object);
    // A "Bonuses" dictionary's modifiers in ascending stat kind order.
    std::vector<CapturedStatModifier> bonusDictionary(std::uint64_t holder);
    std::vector<CapturedStatModifier> statBonusList(std::uint64_t list);
    CapturedSetBonus setBonus(std::int64_t setID, std::int64_t pieces);
    // A tier's "StatBonusByKindId" modifiers in ascending id order.
    std::vector<CapturedStatModifier> tierBonuses(std::uint64_t tier);

    IL2CPPRuntime& runtime_;
    std::uint64_t app_, game_, staticData_ = 0;
    std::int64_t revision_ = 0;
    std::unordered_map<std::int64_t, ChampionStat> keys_;
    std::vector<double> growth_;
    std::vector<AccountBonusUpgrade> upgrades_;
    ListTable hall_, awakening_, guardianBonuses_, relicLevels_;
    std::unordered_map<std::int64_t, std::uint64_t> masteries_, relicTypes_, sets_;
    Guardians guardians_;
    List empower_, epicEmpower_;
    std::int64_t epicRarity_ = 0;
    std::vector<std::int64_t> relicOpenings_;
    std::uint64_t arenaPoints_ = 0;
    bool inPlatinum_ = false;
    std::vector<CapturedStatModifier> arenaModifiers_, clanBossArea_;
    std::int64_t clanBossIgnoreDefense_ = 0;
    std::int64_t clanBossAuraAreaID_ = 0;

    // Conversions of static objects, made once per attempt: the static data's revision is
    // checked again at the end, so they cannot go stale unnoticed.
    std::map<std::pair<std::uint64_t, std::int64_t>, std::optional<CapturedStatModifier>> bonusValues_;
    std::unordered_map<std::uint64_t, std::optional<CapturedStatModifier>> statBonuses_;
    std::map<std::pair<std::int64_t, std::int64_t>, CapturedSetBonus> setBonuses_;
    std::unordered_map<std::uint64_t, std::vector<CapturedStatModifier>> dictionaries_, tiers_;
    std::unordered_map<std::uint64_t, std::int64_t> tierGrades_;
};

}  // namespace raid::reader
