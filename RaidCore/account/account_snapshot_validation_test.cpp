#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "account/account_snapshot.hpp"
#include "account/equipped_stats_calculator.hpp"
#include "testing/capture_fixtures.hpp"

namespace raid {
namespace account_snapshot_validation_test {

using ::testing::StrEq;
using ::testing::ThrowsMessage;
using testing::kCaptureNow;

constexpr const char* kFormat = "Unsupported account format. Update both apps.";
constexpr const char* kEmpty = "The account capture is incomplete or empty. Your roster was not changed.";
constexpr const char* kIdentity = "The account capture has invalid identity or date information.";
constexpr const char* kBonus = "The account capture contains invalid or duplicated bonus upgrades.";
constexpr const char* kCopies = "The account capture contains invalid or duplicated champion copies.";
constexpr const char* kSlots = "The account capture contains duplicated equipment slots.";
constexpr const char* kShared = "An equipment item is assigned to more than one champion copy.";
constexpr const char* kGearData = "The account capture contains invalid equipment progression or identity data.";
constexpr const char* kGearStats = "The account capture contains invalid equipment stat values.";
constexpr const char* kSkillLimits = "The account capture contains invalid skill upgrade limits.";
constexpr const char* kMainForm = "The account capture contains invalid main-form skill identities.";
constexpr const char* kMastery = "The account capture contains invalid mastery limits.";
constexpr const char* kAwakening = "The account capture contains invalid awakening or empowerment progression.";
constexpr const char* kRelicCount = "Too many equipped relics.";
constexpr const char* kRelic = "Invalid or duplicated equipped relic.";
constexpr const char* kStone = "A relic stone is assigned to more than one socket.";
constexpr const char* kMismatch = "Calculated totals do not match the captured stat inputs.";
constexpr const char* kPass = nullptr;

AccountChampion& first(AccountSnapshot& s) { return s.champions[0]; }

// Gives the second copy stat inputs (rank 5 at level 50, no bonuses) and the captured totals
// they produce.
void addStatInputs(AccountSnapshot& s) {
    constexpr std::int64_t one = std::int64_t{1} << 32;
    AccountChampion& copy = s.champions[1];
    EquippedStatInputs inputs;
    inputs.baseRaw = {1000 * one, 800 * one, 700 * one, 101 * one, 15 * one, 50 * one, 30 * one, 10 * one};
    inputs.rankMultiplier = 1.5;
    inputs.levelMultiplier = 2;
    inputs.maximumLevel = 50;
    for (auto source : kAllStatSources) inputs.groups.push_back({source, {}});
    copy.statInputs = inputs;
    copy.gear.emplace();
    copy.stats = EquippedStatsCalculator::calculate(copy, StatCalculationScope::equipment).totals;
}
AccountChampion& second(AccountSnapshot& s) { return s.champions[1]; }
AccountGear& weapon(AccountSnapshot& s) { return (*s.champions[0].gear)[0]; }
AccountRelic& relic(AccountSnapshot& s) { return (*s.champions[0].relics)[0]; }

// Three-byte characters: 86 of them are 258 bytes.
std::string euros(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "\u20ac";
    return text;
}

AccountGear spareGear(const std::string& id, GearSlot slot) {
    AccountGear gear;
    gear.instanceID = id;
    gear.slot = slot;
    gear.rank = 5;
    gear.level = 8;
    return gear;
}

// One row per rule in the order the rules run, with the boundaries that matter; a row whose
// sentence is null must pass.
TEST(CaptureValidation, EachRuleRefusesWithItsSentence) {
    const struct {
        const char* name;
        void (*breakIt)(AccountSnapshot&);
        const char* sentence;
    } cases[] = {
        {"valid fixture", [](AccountSnapshot&) {}, kPass},
        // 1
        {"schema 2 with everything else wrong too",
         [](AccountSnapshot& s) {
             s.schemaVersion = 2;
             s.isComplete = false;
             s.champions.clear();
             s.accountID.clear();
         },
         kFormat},
        // 2
        {"not complete", [](AccountSnapshot& s) { s.isComplete = false; }, kEmpty},
        {"no copies", [](AccountSnapshot& s) { s.champions.clear(); }, kEmpty},
        {"10001 copies",
         [](AccountSnapshot& s) {
             AccountChampion copy = second(s);
             while (s.champions.size() < 10001) {
                 copy.instanceID = "raid-hero:9" + std::to_string(s.champions.size());
                 s.champions.push_back(copy);
             }
         },
         kEmpty},
        {"10000 copies pass",
         [](AccountSnapshot& s) {
             AccountChampion copy = second(s);
             while (s.champions.size() < 10000) {
                 copy.instanceID = "raid-hero:9" + std::to_string(s.champions.size());
                 s.champions.push_back(copy);
             }
         },
         kPass},
        // 3
        {"dated exactly 300 s ahead passes", [](AccountSnapshot& s) { s.capturedAt = kCaptureNow + 300; }, kPass},
        {"dated 1 ms later", [](AccountSnapshot& s) { s.capturedAt = kCaptureNow + 300.001; }, kIdentity},
        {"dated at 1970", [](AccountSnapshot& s) { s.capturedAt = 0; }, kIdentity},
        {"dated before 1970", [](AccountSnapshot& s) { s.capturedAt = -5; }, kIdentity},
        {"empty account id", [](AccountSnapshot& s) { s.accountID.clear(); }, kIdentity},
        {"name of 256 bytes passes", [](AccountSnapshot& s) { s.accountName = std::string(256, 'n'); }, kPass},
        {"name of 86 three-byte characters", [](AccountSnapshot& s) { s.accountName = euros(86); }, kIdentity},
        {"empty revision", [](AccountSnapshot& s) { s.revision.clear(); }, kIdentity},
        {"source of 257 bytes", [](AccountSnapshot& s) { s.source = std::string(257, 's'); }, kIdentity},
        // 4
        {"empty bonus list passes", [](AccountSnapshot& s) { s.bonusUpgrades->clear(); }, kPass},
        {"bonus scope 0 passes", [](AccountSnapshot& s) { (*s.bonusUpgrades)[0].scopeID = 0; }, kPass},
        {"bonus stat 0", [](AccountSnapshot& s) { (*s.bonusUpgrades)[0].statID = 0; }, kBonus},
        {"bonus level 101", [](AccountSnapshot& s) { (*s.bonusUpgrades)[0].level = 101; }, kBonus},
        {"bonus scope 10001", [](AccountSnapshot& s) { (*s.bonusUpgrades)[0].scopeID = 10001; }, kBonus},
        {"same triple, other level",
         [](AccountSnapshot& s) {
             auto copy = (*s.bonusUpgrades)[0];
             copy.level = 1;
             s.bonusUpgrades->push_back(copy);
         },
         kBonus},
        {"same numbers, other system passes",
         [](AccountSnapshot& s) {
             auto copy = (*s.bonusUpgrades)[0];
             copy.system = AccountBonusUpgrade::System::greatHallArea;
             s.bonusUpgrades->push_back(copy);
         },
         kPass},
        {"4097 bonus upgrades",
         [](AccountSnapshot& s) {
             s.bonusUpgrades->clear();
             for (int i = 0; i < 4097; ++i)
                 s.bonusUpgrades->push_back({AccountBonusUpgrade::System::greatHallArea, i % 100, 1 + i / 100, 1});
         },
         kBonus},
        // 5
        {"repeated copy id", [](AccountSnapshot& s) { second(s).instanceID = first(s).instanceID; }, kCopies},
        {"empty champion id", [](AccountSnapshot& s) { second(s).championID.clear(); }, kCopies},
        {"rank 7", [](AccountSnapshot& s) { second(s).rank = 7; }, kCopies},
        {"level 0", [](AccountSnapshot& s) { second(s).level = 0; }, kCopies},
        {"33 equipment sets", [](AccountSnapshot& s) { second(s).equipmentSets.assign(33, "Speed"); }, kCopies},
        {"empty set name passes", [](AccountSnapshot& s) { second(s).equipmentSets = {""}; }, kPass},
        {"mastery of 257 bytes", [](AccountSnapshot& s) { second(s).masteries = {std::string(257, 'm')}; }, kCopies},
        {"skill level 21", [](AccountSnapshot& s) { first(s).skillLevels["raid-skill:69603"] = 21; }, kCopies},
        // 6
        {"negative displayed stat", [](AccountSnapshot& s) { second(s).stats.speed = -1; }, kCopies},
        {"displayed stat above 1e9", [](AccountSnapshot& s) { second(s).stats.hp = 1e9 + 1; }, kCopies},
        {"displayed stat NaN", [](AccountSnapshot& s) { second(s).stats.hp = std::nan(""); }, kCopies},
        // 7
        {"two weapons",
         [](AccountSnapshot& s) { first(s).gear->push_back(spareGear("raid-artifact:1", GearSlot::weapon)); },
         kSlots},
        {"ten items",
         [](AccountSnapshot& s) {
             for (int i = 0; i < 8; ++i) first(s).gear->push_back(spareGear("raid-artifact:x" + std::to_string(i),
                                                                            static_cast<GearSlot>(i % 9)));
         },
         kSlots},
        // 8
        {"item worn by two copies",
         [](AccountSnapshot& s) { second(s).gear = {{spareGear(weapon(s).instanceID, GearSlot::boots)}}; },
         kShared},
        {"repeated item that is also malformed",
         [](AccountSnapshot& s) {
             auto copy = spareGear(weapon(s).instanceID, GearSlot::boots);
             copy.rank = 99;
             second(s).gear = {{copy}};
         },
         kShared},
        // 9
        {"gear level 17", [](AccountSnapshot& s) { weapon(s).level = 17; }, kGearData},
        {"gear set 10001", [](AccountSnapshot& s) { weapon(s).setID = 10001; }, kGearData},
        {"empty set name", [](AccountSnapshot& s) { weapon(s).setName = ""; }, kGearData},
        {"ascension 7", [](AccountSnapshot& s) { weapon(s).ascensionLevel = 7; }, kGearData},
        {"five substats", [](AccountSnapshot& s) { weapon(s).substats.resize(5, weapon(s).substats[0]); }, kGearData},
        // 10
        {"damageDealtPve -12 passes", [](AccountSnapshot& s) { weapon(s).mainStat = GearStat{"damageDealtPve", -12, false, {}, {}}; }, kPass},
        {"raid-stat -3 passes", [](AccountSnapshot& s) { weapon(s).substats[0] = GearStat{"raid-stat:19", -3, false, {}, {}}; }, kPass},
        {"attack -12", [](AccountSnapshot& s) { weapon(s).mainStat = GearStat{"attack", -12, false, {}, {}}; }, kGearStats},
        {"prefix is case-sensitive", [](AccountSnapshot& s) { weapon(s).mainStat = GearStat{"DamageDealtPve", -1, false, {}, {}}; }, kGearStats},
        {"negative glyph", [](AccountSnapshot& s) { weapon(s).substats[0].glyphValue = -1; }, kGearStats},
        {"glyph infinite", [](AccountSnapshot& s) { weapon(s).substats[0].glyphValue = HUGE_VAL; }, kGearStats},
        {"signed line beyond -1e9", [](AccountSnapshot& s) { weapon(s).ascensionBonus->value = -1e9 - 1; }, kGearStats},
        {"empty stat key", [](AccountSnapshot& s) { weapon(s).substats[1].stat.clear(); }, kGearStats},
        // 11
        {"level above its limit", [](AccountSnapshot& s) { (*first(s).maximumSkillLevels)["raid-skill:69601"] = 5; }, kSkillLimits},
        {"limit key missing", [](AccountSnapshot& s) { first(s).maximumSkillLevels->erase("raid-skill:69603"); }, kSkillLimits},
        {"limit key extra",
         [](AccountSnapshot& s) { (*first(s).maximumSkillLevels)["raid-skill:1"] = 2; }, kSkillLimits},
        {"limit 21",
         [](AccountSnapshot& s) { (*first(s).maximumSkillLevels)["raid-skill:69603"] = 21; }, kSkillLimits},
        {"both maps empty passes",
         [](AccountSnapshot& s) { second(s).maximumSkillLevels = SkillLevels{}; }, kPass},
        // 12
        {"empty main-form list", [](AccountSnapshot& s) { first(s).mainFormActiveSkillIDs->clear(); }, kMainForm},
        {"repeated main-form id", [](AccountSnapshot& s) { first(s).mainFormActiveSkillIDs = {{69601, 69601}}; }, kMainForm},
        {"main-form id without skill level", [](AccountSnapshot& s) { first(s).mainFormActiveSkillIDs = {{69604}}; }, kMainForm},
        {"main-form id 0", [](AccountSnapshot& s) { first(s).mainFormActiveSkillIDs = {{0}}; }, kMainForm},
        // 13
        {"mastery limit below masteries", [](AccountSnapshot& s) { first(s).masteryLimit = 1; }, kMastery},
        {"mastery limit 101", [](AccountSnapshot& s) { first(s).masteryLimit = 101; }, kMastery},
        // 14
        {"grade 0 with blessing", [](AccountSnapshot& s) { first(s).awakening = AccountAwakening{0, 5}; }, kAwakening},
        {"grade 0 alone passes", [](AccountSnapshot& s) { first(s).awakening = AccountAwakening{0, {}}; }, kPass},
        {"grade 7", [](AccountSnapshot& s) { first(s).awakening->grade = 7; }, kAwakening},
        {"blessing 10001", [](AccountSnapshot& s) { first(s).awakening->blessingID = 10001; }, kAwakening},
        {"empowerment 11", [](AccountSnapshot& s) { first(s).empowerLevel = 11; }, kAwakening},
        // 15
        {"nine relics", [](AccountSnapshot& s) { first(s).relics->resize(9); }, kRelicCount},
        // 16
        {"relic type 0", [](AccountSnapshot& s) { relic(s).typeID = 0; }, kRelic},
        {"relic level 101", [](AccountSnapshot& s) { relic(s).level = 101; }, kRelic},
        {"stone type without stone id", [](AccountSnapshot& s) { relic(s).sockets[1].stoneTypeID = 7; }, kRelic},
        {"socket shape 0", [](AccountSnapshot& s) { relic(s).sockets[1].shapeID = 0; }, kRelic},
        {"relic on two copies", [](AccountSnapshot& s) { second(s).relics = {{{relic(s).instanceID, 1, 1, 0, {}}}}; }, kRelic},
        // 17
        {"stone in two relics",
         [](AccountSnapshot& s) { second(s).relics = {{{"raid-relic:2", 1, 1, 0, {relic(s).sockets[0]}}}}; },
         kStone},
        // 18
        {"totals matching the stat inputs pass", addStatInputs, kPass},
        {"totals within the tolerance pass",
         [](AccountSnapshot& s) {
             addStatInputs(s);
             *second(s).stats.attack += 0.5e-6;
         },
         kPass},
        {"a total off by 2e-6",
         [](AccountSnapshot& s) {
             addStatInputs(s);
             *second(s).stats.attack += 2e-6;
         },
         kMismatch},
        {"accuracy missing although the calculation succeeds",
         [](AccountSnapshot& s) {
             addStatInputs(s);
             second(s).stats.accuracy.reset();
         },
         kMismatch},
        {"stat inputs without gear give the calculator's sentence",
         [](AccountSnapshot& s) {
             addStatInputs(s);
             second(s).gear.reset();
         },
         "Captured base stats, bonus sources and equipped gear are required."},
        {"invalid stat inputs",
         [](AccountSnapshot& s) {
             addStatInputs(s);
             second(s).statInputs->maximumLevel = 0;
         },
         "Incomplete or invalid captured stat-calculation inputs."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountSnapshot snapshot = testing::smallCapture();
        c.breakIt(snapshot);
        if (c.sentence)
            EXPECT_THAT([&] { snapshot.validate(kCaptureNow); }, ThrowsMessage<AccountSnapshotError>(StrEq(c.sentence)));
        else
            EXPECT_NO_THROW(snapshot.validate(kCaptureNow));
    }
}

TEST(CaptureValidation, CopiesAreCheckedOneAfterAnother) {
    // The first copy's late rule fails before the second copy's early one is looked at.
    AccountSnapshot snapshot = testing::smallCapture();
    snapshot.champions[0].empowerLevel = 11;
    snapshot.champions[1].rank = 0;
    EXPECT_THAT([&] { snapshot.validate(kCaptureNow); }, ThrowsMessage<AccountSnapshotError>(StrEq(kAwakening)));
    // Within one relic, its own checks come before its stones; all of it before the next relic.
    snapshot = testing::smallCapture();
    auto& relics = *snapshot.champions[0].relics;
    relics.push_back({"raid-relic:772", 1, 1, 0, {relics[0].sockets[0]}});
    relics.push_back({"raid-relic:773", 0, 1, 0, {}});
    EXPECT_THAT([&] { snapshot.validate(kCaptureNow); }, ThrowsMessage<AccountSnapshotError>(StrEq(kStone)));
}

}  // namespace account_snapshot_validation_test
}  // namespace raid
