/*
 * Builds one captured champion copy from a hero object. Skills and masteries are read and checked
 * here, while gear, relics, skill caps, main-form skills and stat inputs come from the attempt's
 * shared readers. The equipment-scope stats are computed last from the finished copy. The order
 * matters: maximum skill levels and main-form skills take the skill levels read first, and the
 * stat readers receive the copy as filled so far. Malformed skill or mastery data throws
 * ReaderError::runtime, and a hero id below 1 is reported as a changing account.
 */
#include "reader/readers/champion_reader.hpp"

#include <algorithm>

#include "account/equipped_stats_calculator.hpp"
#include "reader/il2cpp/little_endian.hpp"
#include "reader/reader_error.hpp"
#include "reader/readers/bonus_readers.hpp"

namespace raid::reader {

AccountChampion readChampion(IL2CPPRuntime& runtime, const IL2CPPRuntime::Object& hero,
                             const IL2CPPRuntime::Object& heroType, const std::string& championID,
                             RaidEquipmentReader& equipment, RaidRelicReader& relics, RaidStatInputReader& stats) {
    const std::int64_t heroID = hero.int32("Id");
    if (heroID < 1) throw ReaderError::changingAccount();

    AccountChampion copy;
    const auto skills = runtime.readList(hero.uint64("Skills"), 8, 32);
    // The skills list holds 8-byte object pointers, so a 24-byte read gives three skill objects.
    std::vector<std::uint64_t> skillObjects(skills.size() / 8);
    for (std::size_t i = 0; i < skillObjects.size(); ++i) skillObjects[i] = loadU64(skills.data() + 8 * i);
    // All skill objects are handed to prefetch before the loop reads them one at a time.
    runtime.prefetch(skillObjects);
    for (const std::uint64_t skillObject : skillObjects) {
        const auto skill = runtime.object(skillObject, "SharedModel.Meta.Skills.Skill");
        const std::int64_t type = skill.int32("TypeId");
        const std::int64_t level = skill.int32("Level");
        // Each skill type must be positive and its level within 1 to 20. The type must also be
        // new, since emplace reports false for a repeated key. For example, a type 3 skill at
        // level 21, or a second type 3 skill, throws.
        if (type < 1 || level < 1 || level > 20 ||
            !copy.skillLevels.emplace("raid-skill:" + std::to_string(type), level).second)
            throw ReaderError::runtime("invalid skill data");
    }
    // A null MasteryData or a null Masteries list both mean the hero has no masteries.
    if (const std::uint64_t data = hero.uint64("MasteryData"); data != 0) {
        const std::uint64_t list =
            runtime.object(data, "SharedModel.Meta.Masteries.HeroMasteryData").uint64("Masteries");
        if (list != 0) {
            const auto ids = runtime.readList(list, 4, 100);
            // Mastery ids are 4-byte values; a zero id or a repeated id throws instead of being
            // skipped.
            for (std::size_t i = 0; i < ids.size(); i += 4) {
                const std::uint32_t id = loadU32(ids.data() + i);
                if (id == 0) throw ReaderError::runtime("invalid mastery ID");
                std::string text = "raid-mastery:" + std::to_string(id);
                if (std::find(copy.masteries.begin(), copy.masteries.end(), text) != copy.masteries.end())
                    throw ReaderError::runtime("duplicate mastery ID");
                copy.masteries.push_back(std::move(text));
            }
        }
    }
    copy.gear = equipment.gear(heroID);
    copy.instanceID = "raid-hero:" + std::to_string(heroID);
    copy.championID = championID;
    copy.rank = hero.int32("Grade");
    copy.level = hero.int32("Level");
    // Only distinct set names are kept, and items without a set are skipped.
    for (const AccountGear& item : *copy.gear)
        if (item.setName && std::find(copy.equipmentSets.begin(), copy.equipmentSets.end(), *item.setName) ==
                                copy.equipmentSets.end())
            copy.equipmentSets.push_back(*item.setName);
    // Sorting the set names and masteries removes any dependence on gear or list order, so an
    // unchanged hero gives an equal copy.
    std::sort(copy.equipmentSets.begin(), copy.equipmentSets.end());
    std::sort(copy.masteries.begin(), copy.masteries.end());
    copy.maximumSkillLevels = equipment.maximumSkillLevels(copy.skillLevels);
    copy.masteryLimit = equipment.masteryLimit();
    copy.awakening = readAwakening(runtime, hero);
    copy.empowerLevel = hero.int32("EmpowerLevel");
    copy.relics = relics.relics(heroID);
    copy.mainFormActiveSkillIDs = equipment.mainFormActiveSkillIDs(heroType, copy.skillLevels);
    // The stat input reader gets the copy as built so far, so anything it reads must be set above
    // this line.
    copy.statInputs = stats.inputs(heroType, copy);
    // Only the totals of the equipment-scope calculation are kept.
    copy.stats = EquippedStatsCalculator::calculate(copy, StatCalculationScope::equipment).totals;
    return copy;
}

}  // namespace raid::reader
