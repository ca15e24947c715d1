// The account capture against the in-process fake game: the sample account comes back equal
// in every captured field, and each reader's rules show where they decide something.
#include "reader/snapshot_assembly.hpp"

#include <gtest/gtest.h>

#include "account/account_coding.hpp"
#include "account/equipped_stats_calculator.hpp"
#include "reader/cancellation.hpp"
#include "reader/reader_error.hpp"
#include "reader/testing/reader_error_testing.hpp"
#include "reader/testing/reader_fixtures.hpp"
#include "testing/catalogue_fixtures.hpp"

namespace raid::reader {
namespace snapshot_assembly_test {

using fake::q32;
using Source = CapturedStatGroup::Source;

// Integer division of the q32 raw value, so any remainder below one raw unit is dropped; share(5,
// 100) is the raw form of five hundredths.
constexpr std::int64_t share(std::int64_t numerator, std::int64_t denominator) { return q32(numerator) / denominator; }
// Divides a raw value by 2^32 to give the decimal that the expected gear lines hold.
double fraction(std::int64_t raw) { return static_cast<double>(raw) / 4294967296.0; }

// The third member is what separates percent from flat modifiers; everything else is the stat and
// its raw amount.
CapturedStatModifier percent(ChampionStat stat, std::int64_t raw) { return {stat, raw, true}; }
CapturedStatModifier flat(ChampionStat stat, std::int64_t raw) { return {stat, raw, false}; }
// The two trailing members are left value-initialised; the helmet and weapon lines set
// rarityBonusValue and glyphValue afterwards.
GearStat line(std::string stat, double value, bool isPercentage = false) { return {std::move(stat), value, isPercentage, {}, {}}; }

using S = ChampionStat;

// Kael's and Athel's inputs but for what depends on the copy.
EquippedStatInputs kaelInputs(std::int64_t rank) {
    EquippedStatInputs inputs;
    inputs.staticDataRevision = 77;
    inputs.baseRaw = {q32(1050), q32(110), q32(60), q32(100), q32(15), q32(50), q32(30), q32(0)};
    // Pairs per rank: rank r reads index 2r - 2 as its rank multiplier and 2r - 1 as its level
    // multiplier, so rank 6 gives 2.0 and 3.0 and rank 4 gives 1.6 and 2.4. Only ranks 1 to 6 are
    // inside the array.
    const double growth[] = {1, 1.5, 1.2, 1.8, 1.4, 2.1, 1.6, 2.4, 1.8, 2.7, 2.0, 3.0};
    inputs.rankMultiplier = growth[2 * rank - 2];
    inputs.levelMultiplier = growth[2 * rank - 1];
    // Rank 6 gives 60, rank 5 gives 50 and rank 4 gives 40, the same as the expected levels of the
    // three heroes.
    inputs.maximumLevel = rank * 10;
    // The order is positional: later code reaches empowerment, awakening, relics and masteries as
    // groups[3] to groups[6] and the Great Hall and guardians as groups[0] and groups[2].
    inputs.groups = {
        // Element 1: health level 1, attack level 2 (critical damage level 0 adds nothing).
        {Source::greatHall, {percent(S::hp, share(1, 100)), percent(S::attack, share(2, 100))}},
        // 2,500 points without platinum status: the 2,000-point league, not platinum's.
        {Source::classicArena, {percent(S::attack, share(10, 100)), percent(S::defense, share(5, 100))}},
        // Faction 2, rarity 3: the first slot has both heroes, the second only one.
        {Source::factionGuardians, {percent(S::hp, share(1, 100)), percent(S::attack, share(1, 100))}},
        {Source::empowerment, {}}, {Source::awakening, {}}, {Source::relics, {}}, {Source::masteries, {}},
    };
    // Affinity 1, faction 2 and rarity 3 describe the first hero type; the other type overrides
    // all three.
    CapturedClanBossStats clanBoss;
    clanBoss.affinityID = 1;
    clanBoss.factionID = 2;
    clanBoss.rarityID = 3;
    clanBoss.areaModifiers = {percent(S::attack, share(5, 100))};
    clanBoss.areaIgnoreDefenseRaw = share(4, 100);
    // The Clan Boss aura and the one without an area; the Arena aura is left out.
    clanBoss.leaderAuras = {{percent(S::attack, share(20, 100)), std::nullopt, std::nullopt, std::nullopt},
                            {flat(S::speed, q32(4)), 1, std::nullopt, 3}};
    inputs.clanBoss = clanBoss;
    return inputs;
}

// Stats come from the same calculator the reader feeds, with equipment scope, so the test checks
// the captured inputs and totals without writing the totals out by hand.
AccountChampion calculated(AccountChampion copy) {
    copy.stats = EquippedStatsCalculator::calculate(copy, StatCalculationScope::equipment).totals;
    return copy;
}

std::vector<AccountChampion> expectedChampions() {
    AccountChampion full;
    full.instanceID = "raid-hero:12";
    full.championID = "kael";
    full.rank = 6;
    full.level = 60;
    full.skillLevels = {{"raid-skill:1011", 5}, {"raid-skill:1012", 3}, {"raid-skill:1013", 1}};
    full.maximumSkillLevels = SkillLevels{{"raid-skill:1011", 5}, {"raid-skill:1012", 4}, {"raid-skill:1013", 1}};
    // Mastery 9 is the one the "a mastery twice" case pushes a second time.
    full.masteries = {"raid-mastery:500151", "raid-mastery:500161", "raid-mastery:500343", "raid-mastery:9"};
    full.masteryLimit = 15;
    // Grade 2 is the grade that groups[4] below takes tiers for.
    full.awakening = AccountAwakening{2, 7};
    full.empowerLevel = 2;
    full.mainFormActiveSkillIDs = std::vector<std::int64_t>{1011, 1012};
    // The glyph adds one percent on top of the five percent line; both are given in percent, hence
    // 100 times the fraction.
    GearStat critical = line("criticalRate", 100 * fraction(share(5, 100)), true);
    critical.glyphValue = 100 * fraction(share(1, 100));
    GearStat helmetAttack = line("attack", 100 * fraction(0x12345678), true);
    helmetAttack.rarityBonusValue = 300;
    // Vectors compare element by element, so this is the order the reader must return the gear in,
    // not the id order.
    full.gear = std::vector<AccountGear>{
        // The updated copy of the boots, not the stale one in the cache.
        {"raid-artifact:7004", GearSlot::boots, 6, 16, GearRarity::mythical, 2, std::nullopt, std::nullopt,
         line("speed", 45), {}, std::nullopt},
        {"raid-artifact:7002", GearSlot::helmet, 5, 12, GearRarity::epic, 1, "Life", 2, line("hp", 2000), {helmetAttack},
         line("attack", 10)},
        {"raid-artifact:7003", GearSlot::ring, 6, 16, GearRarity::legendary, 0, std::nullopt, std::nullopt,
         line("hp", 1500), {}, std::nullopt},
        {"raid-artifact:7001", GearSlot::weapon, 6, 16, GearRarity::legendary, 1, "Life", std::nullopt,
         line("attack", 265), {critical, line("speed", 12.5), line("raid-stat:19", fraction(0x123456789))}, std::nullopt},
    };
    full.equipmentSets = {"Life"};
    full.relics = std::vector<AccountRelic>{
        {"raid-relic:31", 501, 3, 3, {{1, "raid-relic-stone:41", 17}, {2, std::nullopt, std::nullopt}}},
        {"raid-relic:4", 502, 1, 0, {}},
    };
    // The full copy is rank 6; groups 3 to 6 and the sets are the parts that depend on what this
    // copy owns.
    EquippedStatInputs inputs = kaelInputs(6);
    inputs.groups[3].modifiers = {percent(S::attack, share(5, 100)), percent(S::hp, share(5, 100)), flat(S::speed, q32(2))};
    // Grade 2 takes the grade 1 and grade 2 tiers, wherever they stand in the list.
    inputs.groups[4].modifiers = {flat(S::attack, q32(50)), percent(S::hp, share(5, 100)), flat(S::defense, q32(20))};
    // Relic 31 at level 3 (stats open at 0 and 2), relic 4 at level 0.
    inputs.groups[5].modifiers = {flat(S::attack, q32(20)), flat(S::speed, q32(2)), percent(S::hp, share(2, 100))};
    inputs.groups[6].modifiers = {flat(S::attack, q32(75)), percent(S::defense, share(5, 100))};
    inputs.loreOfSteelRaw = share(15, 100);
    // Two pieces of the two-piece set; one piece of the tiered set reaches its one-piece tier.
    inputs.sets = {{1, 2, true, {percent(S::hp, share(15, 100))}}, {2, 1, false, {flat(S::speed, q32(5))}}};
    full.statInputs = inputs;

    AccountChampion plain;
    plain.instanceID = "raid-hero:9";
    plain.championID = "athel";  // by its default name: the localised one is not in the catalogue
    plain.rank = 5;
    plain.level = 50;
    plain.skillLevels = {{"raid-skill:1021", 1}};
    plain.maximumSkillLevels = SkillLevels{{"raid-skill:1021", 1}};
    plain.masteryLimit = 15;
    plain.gear = std::vector<AccountGear>{};
    plain.awakening = AccountAwakening{};
    plain.empowerLevel = 0;
    plain.relics = std::vector<AccountRelic>{};
    plain.mainFormActiveSkillIDs = std::vector<std::int64_t>{1021};
    // The second type reuses the first one's shape at rank 5, then gets its own base stats, Great
    // Hall line, empty guardian group, Clan Boss identity and no leader auras.
    EquippedStatInputs athel = kaelInputs(5);
    athel.baseRaw = {q32(1200), q32(90), q32(80), q32(98), q32(15), q32(50), q32(40), q32(10)};
    athel.groups[0].modifiers = {percent(S::defense, share(3, 100))};
    athel.groups[2].modifiers = {};  // faction 3, rarity 4: no full slot
    athel.clanBoss->affinityID = 2;
    athel.clanBoss->factionID = 3;
    athel.clanBoss->rarityID = 4;
    athel.clanBoss->leaderAuras = {};
    plain.statInputs = athel;

    AccountChampion second;
    second.instanceID = "raid-hero:10";
    second.championID = "kael";
    second.rank = 4;
    second.level = 40;
    second.skillLevels = {{"raid-skill:1011", 1}, {"raid-skill:1012", 1}, {"raid-skill:1013", 1}};
    // The same champion type has the same skill maximums, whatever this copy's levels.
    second.maximumSkillLevels = full.maximumSkillLevels;
    second.masteryLimit = 15;
    second.gear = std::vector<AccountGear>{{"raid-artifact:7005", GearSlot::gloves, 4, 8, GearRarity::rare, 1, "Life",
                                            std::nullopt, line("criticalRate", 100 * fraction(share(20, 100)), true), {},
                                            std::nullopt}};
    second.equipmentSets = {"Life"};
    second.awakening = AccountAwakening{};
    second.empowerLevel = 0;
    second.relics = std::vector<AccountRelic>{};
    second.mainFormActiveSkillIDs = std::vector<std::int64_t>{1011, 1012};
    EquippedStatInputs kael = kaelInputs(4);
    // Only the two-piece set entry is expected for this copy; the tiered set does not appear.
    kael.sets = {{1, 2, true, {percent(S::hp, share(15, 100))}}};
    second.statInputs = kael;

    // Instance ids as text: 10, 12, then 9.
    return {calculated(second), calculated(full), calculated(plain)};
}

TEST(AccountCapture, ReadsTheSampleAccountInEveryField) {
    fake::SampleGame game;
    RaidLiveReader reader(fake::readerOptions(game.connection));
    const AccountSnapshot snapshot = reader.captureAccount();

    // Every field of the snapshot is fixed by the sample game, apart from the revision, which is
    // checked for shape and freshness below.
    EXPECT_EQ(snapshot.schemaVersion, 1);
    // The pseudonym of account 9000123; its prefix must never change.
    EXPECT_EQ(snapshot.accountID, "raid:" + AccountDigest::sha256Hex("vq-raid-acct:9000123"));
    EXPECT_EQ(snapshot.accountName, "Velq");
    EXPECT_EQ(snapshot.source, "Velquarine / RAID 9.40.0 / metadata v39");
    EXPECT_EQ(snapshot.capturedAt, fake::kNow);
    EXPECT_FALSE(snapshot.isSample);
    EXPECT_TRUE(snapshot.isComplete);
    using System = AccountBonusUpgrade::System;
    // Vectors compare in order, so these upgrades must come back in exactly this sequence.
    EXPECT_EQ(snapshot.bonusUpgrades,
              (std::vector<AccountBonusUpgrade>{{System::greatHallAffinity, 1, 1, 1}, {System::greatHallAffinity, 1, 2, 2},
                                                {System::greatHallAffinity, 1, 8, 0}, {System::greatHallAffinity, 2, 3, 3},
                                                {System::greatHallArea, 3, 1, 4}, {System::greatHallArea, 5, 2, 1},
                                                {System::greatHallArea, 5, 10, 2}}));
    const auto expected = expectedChampions();
    // ASSERT stops here if the counts differ, so the loop below never indexes past either vector.
    ASSERT_EQ(snapshot.champions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].instanceID);
        const AccountChampion& got = snapshot.champions[i];
        // Gear, relics and stat inputs are compared before the whole champion, so a mismatch names
        // the part that differs; the last check covers every remaining field.
        EXPECT_EQ(got.gear, expected[i].gear);
        EXPECT_EQ(got.relics, expected[i].relics);
        EXPECT_EQ(got.statInputs, expected[i].statInputs);
        EXPECT_EQ(got, expected[i]);
    }
    // A revision is a fresh upper-case UUID for every capture of the same account.
    EXPECT_EQ(snapshot.revision.size(), 36u);
    // Upper case means no lower-case hex digit appears anywhere in it.
    EXPECT_EQ(snapshot.revision.find_first_of("abcdef"), std::string::npos);
    // The same reader captures again: the account id stays, the revision changes.
    const AccountSnapshot again = reader.captureAccount();
    EXPECT_NE(again.revision, snapshot.revision);
    EXPECT_EQ(again.accountID, snapshot.accountID);
}

}  // namespace snapshot_assembly_test
}  // namespace raid::reader

namespace raid::reader {
namespace snapshot_assembly_test {

// The sample game with a change made to its memory before the capture.
struct Damaged {
    const char* name;
    std::function<void(fake::SampleGame&, fake::FakeRemoteMemory&)> damage;
    ReaderError error;
};

// The address of a named field of an object, as recorded when the fake game was built.
std::uint64_t fieldOf(const fake::SampleGame& game, std::uint64_t object, std::string_view field) {
    return game.built.field(object, field);
}

// Each case gets its own fresh game, so damage from one case never reaches the next.
void expectCaptureFails(const std::vector<Damaged>& cases, const fake::Account& account = fake::sampleAccount()) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake::SampleGame game(account);
        // Memory is damaged before the reader exists, so its first capture already meets the
        // change.
        c.damage(game, game.connection->memory());
        RaidLiveReader reader(fake::readerOptions(game.connection));
        // The whole error is compared, kind and message alike.
        EXPECT_EQ(errorOf([&] { reader.captureAccount(); }), c.error);
    }
}

TEST(AccountCapture, HostileMemoryEndsTheCaptureWithAReaderError) {
    using Game = fake::SampleGame;
    using Memory = fake::FakeRemoteMemory;
    expectCaptureFails({
        {"a list claiming 2^31 - 1 items",
         [](Game& g, Memory& m) {
             // The hero's Skills field holds the list's address; its _size is then set to 2^31 -
             // 1.
             const std::uint64_t skills = m.peek64(fieldOf(g, g.built.heroes.at(12), "Skills"));
             m.poke32(fieldOf(g, skills, "_size"), 0x7FFFFFFF);
         },
         ReaderError::runtime("invalid list size")},
        {"a string longer than its bound",
         [](Game& g, Memory& m) { m.poke32(g.built.accountName + 16, 129); }, ReaderError::runtime("invalid string length")},
        {"a pointer into unmapped memory",
         [](Game& g, Memory& m) { m.poke64(fieldOf(g, g.built.heroes.at(9), "Skills"), 0x100000); },
         ReaderError::memoryRead(EFAULT)},
        {"a localisation chain that loops",
         [](Game& g, Memory& m) {
             // The first recorded node is the head of the first bucket; pointing its _next at
             // itself makes the chain endless, and the reader must refuse it instead of walking it
             // forever.
             const std::uint64_t node = g.built.localizationNodes.front();
             m.poke64(fieldOf(g, node, "_next"), node);
         },
         ReaderError::runtime("invalid localization dictionary")},
        {"a skill level of 21",
         [](Game& g, Memory& m) {
             // Follows the hero's Skills list to its backing array, takes the reference stored 32
             // bytes in, and writes 21 into that skill's Level.
             const std::uint64_t skills = m.peek64(fieldOf(g, g.built.heroes.at(10), "Skills"));
             const std::uint64_t items = m.peek64(fieldOf(g, skills, "_items"));
             m.poke32(fieldOf(g, m.peek64(items + 32), "Level"), 21);
         },
         ReaderError::runtime("invalid skill data")},
    });
}

TEST(AccountCapture, AccountsTheReadersRefuse) {
    // Each case edits a copy of the sample account before the game is built, so the refusal comes
    // from the account's content rather than from damaged memory.
    const struct {
        const char* name;
        std::function<void(fake::Account&)> change;
        ReaderError error;
    } cases[] = {
        {"no heroes", [](fake::Account& a) { a.heroes.clear(); },
         ReaderError::runtime("the account has no readable champion base stats")},
        {"a hero of a type the game does not list", [](fake::Account& a) { a.heroes[2].type = 999; },
         ReaderError::runtime("the game's hero type dictionary is incomplete")},
        // Deleted while assigned: the game is between two states, on every attempt.
        {"an artifact both worn and deleted", [](fake::Account& a) { a.deletedArtifacts = {7003}; },
         ReaderError::changingAccount()},
        {"an artifact in no slot", [](fake::Account& a) { a.heroes[0].artifacts[2].kind = 10; },
         ReaderError::runtime("unsupported equipped gear slot")},
        {"an artifact of no rarity", [](fake::Account& a) { a.heroes[0].artifacts[2].rarity = 7; },
         ReaderError::runtime("invalid artifact identity or rarity")},
        {"a mastery id of 0", [](fake::Account& a) { a.heroes[0].masteries->push_back(0); },
         ReaderError::runtime("invalid mastery ID")},
        {"a mastery twice", [](fake::Account& a) { a.heroes[0].masteries->push_back(9); },
         ReaderError::runtime("duplicate mastery ID")},
        {"a mastery limit of 101", [](fake::Account& a) { a.statics.maxMasteries = 101; },
         ReaderError::runtime("invalid mastery limit")},
        {"two Clan Boss observatory tiers", [](fake::Account& a) { a.statics.observatoryTiers[0].locations.push_back(5); },
         ReaderError::runtime("the Clan Boss Great Hall table could not be resolved")},
        {"fewer arena points than any league asks",
         [](fake::Account& a) {
             // With the first league removed, 50 points reach none of the remaining leagues.
             a.arenaPoints = 50;
             a.statics.leagues.erase(a.statics.leagues.begin());
         },
         ReaderError::runtime("the current Arena stat bonus could not be resolved")},
        {"an awakening table shorter than the grade", [](fake::Account& a) { a.heroes[0].doubleAscend->first = 4; },
         ReaderError::invalidRead()},
        {"empowerment beyond its list", [](fake::Account& a) { a.heroes[0].empowerLevel = 4; },
         ReaderError::invalidRead()},
        {"a relic type the game does not list", [](fake::Account& a) { a.relics[1].type = 999; },
         ReaderError::invalidRead()},
    };
    // A fresh copy of the sample account per case keeps each change alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Account account = fake::sampleAccount();
        c.change(account);
        fake::SampleGame game(account);
        RaidLiveReader reader(fake::readerOptions(game.connection));
        EXPECT_EQ(errorOf([&] { reader.captureAccount(); }), c.error);
    }
}

// A tier is the highest one reached; below the smallest there is none, and the set adds
// nothing rather than refusing the account.
TEST(AccountCapture, ATieredSetBelowItsSmallestTierAddsNothing) {
    // Raising the first tier of the second set to 2 pieces puts the one-piece wearer below every
    // tier.
    fake::Account account = fake::sampleAccount();
    (*account.statics.sets[1].tiers)[0].first = 2;
    fake::SampleGame game(account);
    RaidLiveReader reader(fake::readerOptions(game.connection));
    const AccountSnapshot snapshot = reader.captureAccount();
    // Index 1 is the full copy, because champions come back ordered by instance id as text.
    const AccountChampion& full = snapshot.champions[1];
    ASSERT_EQ(full.instanceID, "raid-hero:12");
    ASSERT_EQ(full.statInputs->sets.size(), 2u);
    // The set is still listed, with an empty modifier list.
    EXPECT_EQ(full.statInputs->sets[1], (CapturedSetBonus{2, 2, true, {}}));
    const auto breakdown = EquippedStatsCalculator::calculate(full, StatCalculationScope::equipment);
    // Totals still match the calculator, so the empty set entry is consistent with the stats.
    EXPECT_EQ(full.stats, breakdown.totals);
}

TEST(AccountCapture, NamesMapThroughTheCatalogueOrAreListed) {
    const struct {
        const char* name;
        std::vector<Champion> catalogue;
        std::optional<ReaderError> error;
    } cases[] = {
        {"neither champion known", {raid::testing::champion("galek", "Galek")},
         ReaderError::unmappedChampions({"Athel (Crusader)", "Kael"})},
        {"names that differ only in case and punctuation",
         {raid::testing::champion("kael", "Kael"), raid::testing::champion("kael_2", "K'AEL"),
          raid::testing::champion("athel", "Athel")},
         ReaderError::runtime("ambiguous champion name mapping")},
        {"accents and case are not part of a name",
         {raid::testing::champion("kael", "KÄEL"), raid::testing::champion("athel", "athel")}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake::SampleGame game;
        // Only the catalogue changes between cases; the sample game stays the same.
        ChampionDataset catalogue;
        catalogue.champions = c.catalogue;
        RaidLiveReader reader(fake::readerOptions(game.connection, catalogue));
        // Cases with an error expect the whole capture to fail; the rest expect all three heroes
        // mapped.
        if (c.error)
            EXPECT_EQ(errorOf([&] { reader.captureAccount(); }), *c.error);
        else
            EXPECT_EQ(reader.captureAccount().champions.size(), 3u);
    }
}

TEST(AccountCapture, AChangeDuringTheReadIsReadAgainAndAChangeEveryTimeIsReported) {
    fake::SampleGame game;
    fake::FakeRemoteMemory& memory = game.connection->memory();
    RaidLiveReader reader(fake::readerOptions(game.connection));
    reader.captureAccount();  // warm: the classes are found
    // The read count of one warm capture is the baseline the later attempts are measured against.
    memory.resetReadCount();
    reader.captureAccount();
    const std::uint64_t reads = memory.readCount();
    // The hero dictionary's _version field is where the game marks a change to its heroes.
    const std::uint64_t version = game.built.field(game.built.heroById, "_version");

    // A hero bought once, midway through the first attempt.
    memory.resetReadCount();
    // One write midway changes the version once: the first attempt sees it and fails, the next one
    // reads cleanly, so the capture succeeds after more reads than a single attempt.
    memory.setAfterRead([&](std::uint64_t read, std::uint64_t) {
        if (read == reads / 2) memory.poke32(version, 99);
    });
    EXPECT_EQ(reader.captureAccount().champions.size(), 3u);
    const std::uint64_t readOnceMore = memory.readCount();
    EXPECT_GT(readOnceMore, reads);

    // The account never stops changing.
    memory.setAfterRead([&](std::uint64_t read, std::uint64_t) {
        if (read % 64 == 0) memory.poke32(version, static_cast<std::uint32_t>(read));
    });
    memory.resetReadCount();
    EXPECT_EQ(errorOf([&] { reader.captureAccount(); }), ReaderError::changingAccount());
    // More reads than the two attempts above shows that a third one ran.
    EXPECT_GT(memory.readCount(), readOnceMore);  // a third attempt
}

TEST(AccountCapture, AStopRequestEndsTheReadAsCancelledNotAsAReaderError) {
    fake::SampleGame game;
    RaidLiveReader reader(fake::readerOptions(game.connection));
    std::stop_source stop;
    // Stop is requested before the capture begins, so the first per-hero check throws Cancelled
    // and no ReaderError is made.
    stop.request_stop();
    EXPECT_THROW(reader.captureAccount(stop.get_token()), Cancelled);
}

}  // namespace snapshot_assembly_test
}  // namespace raid::reader
