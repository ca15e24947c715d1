// The accounts the reader's tests and benchmarks run against.
#include "reader/testing/fake_account.hpp"

#include "testing/catalogue_fixtures.hpp"

namespace raid::reader::fake {

namespace {

// A fraction as 32.32 fixed point: numerator / denominator of one.
constexpr std::int64_t share(std::int64_t numerator, std::int64_t denominator) {
    // The multiplication comes before the division, so the fraction is truncated only once, toward
    // zero: share(5, 100) is 5·2^32 / 100 = 214748364.
    return q32(numerator) / denominator;
}

// Stat kinds of the default enumeration values.
constexpr std::int32_t kHealth = 1, kAttack = 2, kDefence = 3, kSpeed = 4, kResistance = 5, kAccuracy = 6,
                       kCriticalChance = 7, kCriticalDamage = 8, kIgnoreDefence = 10;

// Artifact bonus kinds.
constexpr std::int32_t kBonusHp = 1, kBonusAttack = 2, kBonusSpeed = 4, kBonusCriticalRate = 7;

// Builds the static tables both accounts share. Each BonusValue or StatBonus pairs an absolute
// flag with a raw 32.32 value: percentages come from share with the flag false, and flat amounts
// come from q32 with the flag true.
StaticTables sampleStatics() {
    StaticTables t;
    // Each stat's vector holds one value per step: Attack and Defence have three steps, Health two
    // and Critical Damage one.
    t.capitolBonusByStat = {
        {kAttack, {{false, share(1, 100)}, {false, share(2, 100)}, {false, share(3, 100)}}},
        {kHealth, {{false, share(1, 100)}, {false, share(2, 100)}}},
        {kDefence, {{false, share(1, 100)}, {false, share(2, 100)}, {false, share(3, 100)}}},
        {kCriticalDamage, {{false, share(1, 100)}}},
    };
    // The second tier covers location 5, which is GameEnums::clanBossObservatory. The sample
    // account levels Attack 1 and Ignore Defence 2 there, and Health 4 at location 3, the last
    // step of each list.
    t.observatoryTiers = {
        {{3}, {{kHealth, {{false, share(1, 100)}, {false, share(2, 100)}, {false, share(3, 100)}, {false, share(4, 100)}}}}},
        {{5, 6}, {{kAttack, {{false, share(5, 100)}}}, {kIgnoreDefence, {{false, share(2, 100)}, {false, share(4, 100)}}}}},
    };
    // Awakening exists only for rarity 3, Kael's rarity, and its tiers are listed in grade order
    // 1, 3, 2 rather than sorted.
    t.awakeningByRarity = {
        {3,
         {{1, {{kAttack, true, q32(50)}}},
          {3, {{kSpeed, true, q32(5)}}},
          {2, {{kHealth, false, share(5, 100)}, {kDefence, true, q32(20)}}}}},
    };
    // Mastery bonuses are keyed by mastery id; the stat -1 entry is the Lore of Steel marker. Ids
    // a hero lists without an entry here, such as 9, have no bonus.
    t.masteries = {
        {500151, {kAttack, true, q32(75)}},
        {500161, {kDefence, false, share(5, 100)}},
        {500343, {-1, false, share(15, 100)}},
    };
    // Only rarity 3 has guardian bonuses: one dictionary that raises Attack and Health by 1% each.
    t.guardianBonusesByRarity = {{3, {{{kAttack, {false, share(1, 100)}}, {kHealth, {false, share(1, 100)}}}}}};
    // Three empowerment levels; the first hero uses level 2, whose dictionary mixes a Health
    // percentage with a flat Speed bonus.
    t.empower = {{{kAttack, {false, share(5, 100)}}},
                 {{kHealth, {false, share(5, 100)}}, {kSpeed, {true, q32(2)}}},
                 {{kSpeed, {true, q32(3)}}}};
    // A separate one-level table; Athel's rarity 4 equals GameEnums::epicRarity.
    t.epicEmpower = {{{kDefence, {false, share(5, 100)}}}};
    // Type 501 boosts Attack and Speed and type 502 boosts Health. The relicLevels table below
    // gives each of these stats its own list of level steps.
    t.relicTypes = {{501, {kAttack, kSpeed}}, {502, {kHealth}}};
    t.relicLevels = {
        {kAttack, {{true, q32(5)}, {true, q32(10)}, {true, q32(15)}, {true, q32(20)}}},
        {kSpeed, {{true, q32(1)}, {true, q32(2)}}},
        {kHealth, {{false, share(2, 100)}}},
    };
    // Opening thresholds for relic sockets.
    t.relicOpenings = {0, 2};
    // Set 1 has one named bonus. Set 2 has no name, so its localisation key stays unresolved, and
    // it gives its bonuses only through tiers at 1 and 3 pieces. Set 3 pairs a main Speed bonus
    // with an extra flat Accuracy bonus.
    t.sets = {
        {1, "Life", 2, StatBonus{kHealth, false, share(15, 100)}, {}, std::nullopt},
        {2, std::nullopt, 0, std::nullopt, {},
         std::vector<std::pair<std::int32_t, std::vector<StatBonus>>>{{1, {{kSpeed, true, q32(5)}}},
                                                                      {3, {{kSpeed, true, q32(12)}}}}},
        {3, "Speed", 4, StatBonus{kSpeed, false, share(12, 100)}, {{kAccuracy, true, q32(10)}}, std::nullopt},
    };
    // Leagues start at 0, 2000 and 2400 points. The accounts' 2500 points lie past the last
    // threshold, in league 6, which is GameEnums::platinumLeague.
    t.leagues = {
        {1, 0, {0, share(2, 100), 0, 0, 0, 0, 0, 0}},
        {5, 2000, {0, share(10, 100), share(5, 100), 0, 0, 0, 0, 0}},
        {6, 2400, {0, share(20, 100), 0, 0, 0, 0, 0, 0}},
    };
    return t;
}

}  // namespace

Account sampleAccount() {
    Account a;
    a.statics = sampleStatics();
    // Element 1 carries a Critical Damage entry at level 0 next to levelled stats; Defence at
    // level 3 reaches its third step.
    a.capitolLevels = {{1, {{kAttack, 2}, {kHealth, 1}, {kCriticalDamage, 0}}}, {2, {{kDefence, 3}}}};
    a.observatoryLevels = {{5, {{kAttack, 1}, {kIgnoreDefence, 2}}}, {3, {{kHealth, 4}}}};
    a.arenaPoints = 2500;
    // Faction 2, rarity 3 has one filled slot and one with only a first hero, and faction 3,
    // rarity 4 has an empty slot list. The hero ids 1, 2 and 3 belong to no hero of this account.
    a.guardianSlots = {{2, {{3, {{1, 2}, {3, std::nullopt}}}}}, {3, {{4, {}}}}};

    // Rarity 3, fraction 2, element 1. The base stats follow reader stat order, ending with an
    // Accuracy of zero.
    HeroType kael{101, "Kael", "Kael", 3, 2, 1,
                  {q32(1050), q32(110), q32(60), q32(100), q32(15), q32(50), q32(30), q32(0)},
                  {1011, 1012, 1013}, 1, {}};
    // The first two leader skills are bound to areas 7 (GameEnums::clanBossArea) and 3. The third
    // has no area, a flat Speed amount, and filters on element 1 and rarity 3.
    kael.leaderSkills = {
        {7, kAttack, false, share(20, 100), std::nullopt, std::nullopt, std::nullopt},
        {3, kHealth, false, share(10, 100), std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, kSpeed, true, q32(4), 1, std::nullopt, 3},
    };
    // A localised name that differs from the default name.
    HeroType athel{102, "Athel", "Athel (Crusader)", 4, 3, 2,
                   {q32(1200), q32(90), q32(80), q32(98), q32(15), q32(50), q32(40), q32(10)},
                   {1021}, 1, {}};
    a.heroTypes = {kael, athel};
    // 1011 reaches level 5 (4 bonuses + 1) and 1012 level 4. 1013 is passive through group 1, and
    // a levelBonuses of 0 caps it at level 1.
    a.skillTypes = {{1011, 0, std::nullopt, 4}, {1012, 0, std::nullopt, 3}, {1013, 1, std::nullopt, 0},
                    {1021, 0, std::nullopt, 0}};

    // Skill 1011 sits at its maximum of 5 and 1012 at 3, one below its maximum. Mastery 9 has no
    // table entry. Relics 31 and 4 and a double ascension of grade 2 with blessing 7 complete the
    // hero.
    Hero full{12, 101, 6, 60, 2, {{1011, 5}, {1012, 3}, {1013, 1}}, std::vector<std::int32_t>{500161, 9, 500343, 500151},
              {}, {31, 4}, std::pair<std::int32_t, std::optional<std::int32_t>>{2, 7}};
    // Kind 5 at rank 6, level 16, rarity 5, in set 1, with no ascension.
    Artifact weapon{7001, 5, 6, 16, 5, 1, std::nullopt, ArtifactBonus{kBonusAttack, {true, q32(265)}, 0, std::nullopt}, {}, std::nullopt};
    // Kind 19 is outside the named bonus kinds.
    weapon.secondaries = {
        {kBonusCriticalRate, {false, share(5, 100)}, share(1, 100), std::nullopt},
        {kBonusSpeed, {true, 0x0000000C80000000}, 0, std::nullopt},
        {19, {true, 0x0000000123456789}, 0, std::nullopt},
    };
    // Rank 5, level 12, rarity 4, ascended to level 2 with its own ascend bonus; also set 1, so
    // two set-1 pieces.
    Artifact helmet{7002, 1, 5, 12, 4, 1, 2, ArtifactBonus{kBonusHp, {true, q32(2000)}, 0, std::nullopt}, {},
                    ArtifactBonus{kBonusAttack, {true, q32(10)}, 0, std::nullopt}};
    // The only secondary with a rarity-based raw value.
    helmet.secondaries = {{kBonusAttack, {false, 0x0000000012345678}, 0, q32(3)}};
    Artifact ring{7003, 7, 6, 16, 5, 0, std::nullopt, ArtifactBonus{kBonusHp, {true, q32(1500)}, 0, std::nullopt}, {},
                  std::nullopt};
    // Set 2 at rarity 6; the trailing true marks it as the stale copy in UpdatedArtifacts.
    Artifact boots{7004, 4, 6, 16, 6, 2, std::nullopt, ArtifactBonus{kBonusSpeed, {true, q32(45)}, 0, std::nullopt}, {},
                   std::nullopt, true};
    full.artifacts = {weapon, helmet, ring, boots};

    // Masteries are nullopt here: no mastery data at all, unlike the empty list of the next hero.
    Hero plain{9, 102, 5, 50, 0, {{1021, 1}}, std::nullopt, {}, {}, std::nullopt};
    // Shares type 101 with the first hero; an empty mastery list means no masteries are learnt.
    Hero second{10, 101, 4, 40, 0, {{1011, 1}, {1012, 1}, {1013, 1}}, std::vector<std::int32_t>{}, {}, {}, std::nullopt};
    second.artifacts = {{7005, 3, 4, 8, 3, 1, std::nullopt,
                         ArtifactBonus{kBonusCriticalRate, {false, share(20, 100)}, 0, std::nullopt}, {}, std::nullopt}};
    a.heroes = {full, plain, second};
    // Relic 31 is type 501, rank 3, level 3: socket 1 holds stone 41 and socket 2 is empty. Relic
    // 4 has no sockets.
    a.relics = {{31, 501, 3, 3, {{1, 41}, {2, std::nullopt}}}, {4, 502, 1, 0, {}}};
    a.stones = {{41, 17}};
    a.texts = {{"l10n:skill/1011/name", "Fire Blade"}, {"l10n:ui/menu", "Menu"}};
    // Preset 1 has a null middle slot, an opener with priorities for hero 12, and a sequence for
    // hero 9. Preset 2 has no name and a slot for hero 77, which is not a hero of the account.
    a.presets = std::vector<Preset>{
        {1, "Clan Boss",
         {PresetSlot{12, 1012, {{1011, 2}, {1012, 5}}, {}}, std::nullopt,
          PresetSlot{9, std::nullopt, {}, {{1021, {{1021, 3}}}}}}},
        {2, std::nullopt, {PresetSlot{77, std::nullopt, {}, {}}}},
    };
    return a;
}

// Shares sampleStatics with the sample account, but has fewer Great Hall and observatory levels
// and one guardian slot.
Account largeAccount(int heroes, int texts) {
    Account a;
    a.statics = sampleStatics();
    a.capitolLevels = {{1, {{kAttack, 2}, {kHealth, 1}}}, {2, {{kDefence, 3}}}};
    a.observatoryLevels = {{5, {{kAttack, 1}, {kIgnoreDefence, 2}}}};
    a.arenaPoints = 2500;
    a.guardianSlots = {{2, {{3, {{1, 2}}}}}};
    // Fifteen masteries: the three with bonuses and twelve others.
    std::vector<std::int32_t> masteries{500151, 500161, 500343};
    // Ids 600000–600011 have no entry in the mastery table, so only the first three give bonuses.
    for (std::int32_t m = 0; m < 12; ++m) masteries.push_back(600000 + m);
    a.statics.maxMasteries = 15;

    const std::vector<Champion> names = raid::testing::syntheticChampions(50);
    for (std::int32_t t = 0; t < 50; ++t) {
        const std::int32_t id = 1000 + t;
        HeroType type{id, names[static_cast<std::size_t>(t)].name, std::nullopt, 3, 2, 1,
                      {q32(1000 + t), q32(100), q32(80), q32(95 + t % 10), q32(15), q32(50), q32(30), q32(10)},
                      {id * 10 + 1, id * 10 + 2, id * 10 + 3, id * 10 + 4}, 1, {}};
        // Even types get a localised name equal to the default one; odd types have none.
        if (t % 2 == 0) type.localizedName = type.defaultName;
        a.heroTypes.push_back(type);
        // Skill ids are the type id × 10 + 1…4, the fourth passive; 5 level bonuses give a maximum
        // level of 6.
        for (std::int32_t s = 1; s <= 4; ++s) a.skillTypes.push_back({id * 10 + s, s == 4 ? 1 : 0, std::nullopt, 5});
    }
    // Artifact ids run on across heroes, so hero h wears ids 9h+1 through 9h+9.
    std::int32_t artifactID = 1;
    for (std::int32_t h = 0; h < heroes; ++h) {
        // Heroes cycle through the 50 types: h = 0 and h = 50 both get type 1000.
        const std::int32_t type = 1000 + h % 50;
        // Hero h+1 lists relic h+1, the relic pushed for it below.
        Hero hero{h + 1, type, 6, 60, 1, {}, masteries, {}, {h + 1}, std::pair<std::int32_t, std::optional<std::int32_t>>{1, std::nullopt}};
        // Levels run 1 to 5, within the maximum of 6: h = 0, s = 1 gives 1 + 1 % 5 = 2.
        for (std::int32_t s = 1; s <= 4; ++s) hero.skills.emplace_back(type * 10 + s, 1 + (h + s) % 5);
        for (std::int32_t kind = 1; kind <= 9; ++kind) {
            // Kinds 1–6 are in set 1 with ascend level 1; kinds 7–9 have no set and no ascend
            // level. No piece gets an ascend bonus.
            Artifact item{artifactID++, kind, 6, 16, 5, kind <= 6 ? 1 : 0, kind <= 6 ? std::optional<std::int32_t>(1) : std::nullopt,
                          ArtifactBonus{kBonusHp, {true, q32(1000 + kind)}, 0, std::nullopt}, {}, std::nullopt};
            item.secondaries = {{kBonusAttack, {true, q32(10)}, q32(2), std::nullopt},
                                {kBonusSpeed, {true, q32(5)}, 0, std::nullopt},
                                {kBonusCriticalRate, {false, share(6, 100)}, 0, q32(1)},
                                {kBonusHp, {false, share(5, 100)}, share(1, 100), std::nullopt}};
            hero.artifacts.push_back(item);
        }
        a.heroes.push_back(std::move(hero));
        // Type 501, rank 3, level 3 with one empty socket.
        a.relics.push_back({h + 1, 501, 3, 3, {{1, std::nullopt}}});
    }
    // The loop starts past the hero type count: with texts = 200 it adds keys text-51 through
    // text-199, 149 entries.
    for (int i = static_cast<int>(a.heroTypes.size()) + 1; i < texts; ++i)
        a.texts.emplace_back("l10n:ui/text-" + std::to_string(i), "Text " + std::to_string(i));
    // An empty preset list, not a null one.
    a.presets = std::vector<Preset>{};
    return a;
}

}  // namespace raid::reader::fake
