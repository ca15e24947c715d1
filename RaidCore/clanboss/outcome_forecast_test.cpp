/*
 * Tests the Clan Boss outcome forecast from start to finish. prepareFights turns a rotation input,
 * account snapshot, champion catalogue and formula table into per-member builds, amended actions
 * and limitation sentences, or refuses with an exact message. checkForecastRequest guards the
 * request ranges, sampleSeeds and summarise produce seeds and statistics, and playForecast must
 * repeat itself for a repeated seed. ForecastSetup builds a fresh fixture that each test changes
 * before calling prepareFights.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "account/account_snapshot.hpp"
#include "account/account_snapshot_error.hpp"
#include "catalogue/champion_dataset.hpp"
#include "clanboss/outcome_forecast.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/rotation_fixtures.hpp"

namespace raid::ClanBossOutcome {
namespace outcome_forecast_test {

using ClanBossRotation::Effect;
using ClanBossRotation::Operation;
using ClanBossRotation::StatusKind;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
namespace rotation = raid::testing::rotation;

// The adjacent literals join into one sentence. Every refused request in RequestRangesComeFirst
// must throw exactly this text: Magic affinity only, 1 to 512 samples, and a model error from 0 to
// 1.
constexpr const char* kRangeSentence =
    "The experimental forecast supports Magic Ultra-Nightmare, 1\u2013" "512 samples and a 0\u2013" "1 model error.";

// Two champions with an A1 and an A2 whose rotation action places a Shield of unknown size;
// their copies are plain calculated copies (HP 90000, ATK 1000, DEF 3000) with Clan Boss inputs.
struct ForecastSetup {
    // Each champion gets a catalogue entry (A1, A2) and a formula entry keyed by the game skill
    // ids "11" and "12". The three copies and rotation members are added in the same order,
    // because builds are paired with members by position.
    ForecastSetup() {
        // Two champions but three copies, so two members share the name KAEL;
        // PlaysTheSameForecastForTheSameSeed relies on this to check that limitations are
        // deduplicated.
        for (const char* id : {"kael", "athel"}) {
            // These A2 values reappear after preparation as the Decrease DEF status (2 turns, 60)
            // with forecast chance 0.75.
            Skill a2 = raid::testing::skill("A2", SkillTarget::enemyAll, {raid::testing::effect(EffectKind::decreaseDef)});
            a2.effects[0].duration = 2;
            a2.effects[0].amount = 60;
            a2.effects[0].chance = 0.75;
            dataset.champions.push_back(
                raid::testing::champion(id, id, {raid::testing::skill("A1", SkillTarget::enemySingle), a2}));

            ClanBossFormulas::Champion entry;
            // The formula keys are text forms of the ids listed in mainFormActiveSkillIDs; erasing
            // "12" is what triggers the missing-formula refusal.
            entry.skills["11"].hits = {{1.0, 0, 0, 0, 1}};
            ClanBossFormulas::Skill& second = entry.skills["12"];
            // The 2.0 is read back as b.skills[1].hits[0].attack, which checks that formulas
            // follow action order.
            second.hits = {{2.0, 0, 0, 0, 2}};
            // Becomes a removeBossBuffs effect on the A2 action with forecastChance 0.5.
            second.removeBuffChance = 0.5;
            // Notes are joined with "; " into one limitation: "KAEL · Skill a2: hit count
            // estimated; no bonus."
            second.notes = std::vector<std::string>{"hit count estimated", "no bonus"};
            // Any passive ids produce the limitation "NAME: passive skill effects are not
            // modeled."
            entry.passiveIDs = std::vector<std::int64_t>{13};
            table.champions[id] = entry;
        }
        addCopy("raid-hero:1", "kael", "KAEL");
        addCopy("raid-hero:2", "athel", "ATHEL");
        addCopy("raid-hero:3", "kael", "KAEL");
    }
    // Adds the snapshot copy and the matching rotation member under one instanceID, which is how
    // prepareFights links a member to its stats.
    void addCopy(const std::string& instanceID, const std::string& championID, const std::string& name) {
        AccountChampion copy = raid::testing::plainCalculatedCopy();
        copy.instanceID = instanceID;
        copy.championID = championID;
        // Without these Clan Boss inputs there are no scoped stats to build from.
        copy.statInputs->clanBoss = CapturedClanBossStats{1, 1, std::nullopt, {}, 0, {}};
        // The refusal case raises this raw HP to 70000 << 32, which pushes HP past a million and
        // gets "Missing scoped stats".
        copy.statInputs->baseRaw[0] = std::int64_t{6000} << 32;   // 90000 HP
        copy.statInputs->baseRaw[2] = std::int64_t{3000} << 32;   // 3000 DEF
        // Game skill ids in action order; a list shorter than the member's actions is refused as
        // missing formulas.
        copy.mainFormActiveSkillIDs = std::vector<std::int64_t>{11, 12};
        capture.champions.push_back(copy);

        // The Shield carries no size, so unless a formula or crit-Shield rule sizes it,
        // preparation names it as a limitation and ignores it.
        Effect shield = rotation::place(ClanBossRotation::Target::selfOnly, rotation::status(StatusKind::shield, 2));
        ClanBossRotation::Member m =
            rotation::member(instanceID, 120, {rotation::skill("a1"), rotation::skill("a2", 3, {shield})});
        m.name = name;
        input.members.push_back(m);
    }

    AccountSnapshot capture;
    ChampionDataset dataset;
    ClanBossFormulas table;
    // An immediately invoked lambda sets Magic affinity and boss speed 190 on the default rotation
    // input.
    ClanBossRotation::Input input = [] {
        ClanBossRotation::Input in = rotation::input({});
        in.affinity = Affinity::magic;
        in.bossSpeed = 190;
        return in;
    }();
};

// Only kael (member 0) gets masteries, awakening, relics, area ignore-DEF and a full six-piece
// set, so member 1 shows the defaults for comparison.
TEST(OutcomeForecast, PreparesBuildsAndAmendsTheSkills) {
    ForecastSetup s;
    AccountChampion& kael = s.capture.champions[0];
    kael.masteries = {"raid-mastery:500342", "raid-mastery:500161", "raid-mastery:500221", "raid-mastery:500141",
                      "raid-mastery:500131", "raid-mastery:500151"};
    kael.awakening = AccountAwakening{6, 4101};
    AccountRelic heart{"r1", 82, 6, 12, {}};            // level 12: third step, 5 % less damage
    AccountRelic thief{"r2", 14, 6, 5, {}};             // below level 6: 10 % steal
    // Four sockets, one of them empty.
    heart.sockets = {{1, "stone-1", 40}, {1, "stone-2", 40}, {1, std::nullopt, 40}, {1, "stone-3", 11}};
    kael.relics = std::vector<AccountRelic>{heart, thief};
    kael.statInputs->clanBoss->areaIgnoreDefenseRaw = std::int64_t{1} << 31;   // 0.5
    for (GearSlot slot : {GearSlot::weapon, GearSlot::helmet, GearSlot::shield, GearSlot::gloves, GearSlot::chest,
                          GearSlot::boots}) {
        AccountGear g;
        g.instanceID = "gear-" + std::to_string(static_cast<int>(slot));
        g.slot = slot;
        g.rank = 6;
        g.setID = 59;
        kael.gear->push_back(g);
    }
    // The captured set bonus for set 59 at four pieces.
    kael.statInputs->sets.push_back(CapturedSetBonus{59, 4, false, {}});
    s.capture.champions[1].awakening = AccountAwakening{6, 4100};

    // Copy "raid-hero:1" is passed as the leader.
    const PreparedFights p = prepareFights(s.input, s.capture, "raid-hero:1", s.dataset, s.table);
    // One build per member, three in all, even though two copies share a champion.
    ASSERT_EQ(p.builds.size(), 3u);
    const Build& b = p.builds[0];
    EXPECT_EQ(b.championID, "kael");
    EXPECT_EQ(b.stats.hp, 90000);
    EXPECT_THAT(b.skillIDs, ElementsAre(11, 12));
    EXPECT_EQ(b.skills[1].hits[0].attack, 2.0);
    EXPECT_TRUE(b.cycleOfMagic && b.warmaster && b.methodical);
    EXPECT_FALSE(b.giantSlayer || b.heartOfGlory || b.delayDeath || b.arcaneCelerity);
    EXPECT_EQ(b.aoeDamageTaken, 0.95);
    EXPECT_DOUBLE_EQ(b.damageBonus, 0.14);
    EXPECT_EQ(b.brimstoneChance, 1.0);
    // Two reductions multiply; the 0.95 is the same heart-relic factor checked as aoeDamageTaken
    // above.
    EXPECT_DOUBLE_EQ(b.damageTaken, 0.9 * 0.95);
    EXPECT_EQ(b.buffStealChance, 0.10);
    EXPECT_EQ(b.ignoreDefense, 0.85);
    EXPECT_EQ(p.builds[1].brimstoneChance, 0);   // another blessing
    EXPECT_EQ(p.builds[1].damageTaken, 1);

    // A2 gains the Clan Boss buff removal and the catalogue's Decrease DEF; its Shield stays
    // unsized and is named among the limitations, with the formula's notes and the passives.
    const auto& effects = p.input.members[0].actions[1].effects;
    // The original Shield stays first, then the buff removal from the formula table, then the
    // catalogue's Decrease DEF is appended.
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_FALSE(effects[0].shieldScaling);
    EXPECT_EQ(effects[1].operation, Operation::removeBossBuffs);
    EXPECT_EQ(effects[1].forecastChance, 0.5);
    EXPECT_EQ(effects[2].operation, Operation::placeBossStatus);
    EXPECT_EQ(effects[2].status, (ClanBossRotation::Status{StatusKind::decreaseDefense, 2, 60, "skill"}));
    EXPECT_EQ(effects[2].forecastChance, 0.75);
    // Limitation sentences take the form "NAME · Skill id: text", with a middle dot as separator.
    EXPECT_THAT(p.limitations, Contains("KAEL \u00b7 Skill a2: shield size unknown; the shield is ignored."));
    EXPECT_THAT(p.limitations, Contains("KAEL \u00b7 Skill a2: hit count estimated; no bonus."));
    EXPECT_THAT(p.limitations, Contains("ATHEL: passive skill effects are not modeled."));

    // A sized Shield, or one sized by the champion's critical-hit rule, adds no limitation.
    s.table.champions["kael"].skills["12"].shield = ClanBossFormulas::Shield{ClanBossRotation::ShieldStat::maxHP, 0.2};
    s.table.champions["athel"].rules = ClanBossFormulas::Rules{};
    s.table.champions["athel"].rules->critShield = ClanBossFormulas::Rules::CritShield{"a2", 0.05};
    const PreparedFights sized = prepareFights(s.input, s.capture, "raid-hero:1", s.dataset, s.table);
    EXPECT_EQ(sized.input.members[0].actions[1].effects[0].shieldScaling,
              (ClanBossRotation::ShieldScaling{ClanBossRotation::ShieldStat::maxHP, 0.2}));
    EXPECT_FALSE(sized.input.members[1].actions[1].effects[0].shieldScaling);
    for (const std::string& l : sized.limitations) EXPECT_EQ(l.find("shield size"), std::string::npos) << l;
}

TEST(OutcomeForecast, RefusesAMemberWithoutFormulasOrScopedStats) {
    // Each case breaks one thing on athel (member 1) and names the exact AccountSnapshotError
    // text; a missing entry and a too-short skill list give the same sentence.
    const struct { const char* name; void (*breakIt)(ForecastSetup&); const char* sentence; } cases[] = {
        {"no entry", [](ForecastSetup& s) { s.table.champions.erase("athel"); }, "Missing damage formulas for ATHEL."},
        {"skill list shorter than the actions",
         [](ForecastSetup& s) { s.capture.champions[1].mainFormActiveSkillIDs = std::vector<std::int64_t>{11}; },
         "Missing damage formulas for ATHEL."},
        {"second skill without a formula", [](ForecastSetup& s) { s.table.champions["athel"].skills.erase("12"); },
         "Missing damage formula for ATHEL \u00b7 Skill a2."},
        {"HP beyond a million",
         [](ForecastSetup& s) { s.capture.champions[1].statInputs->baseRaw[0] = std::int64_t{70000} << 32; },
         "Missing scoped stats for ATHEL."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, so no case's change leaks into the next.
        ForecastSetup s;
        c.breakIt(s);
        EXPECT_THAT([&] { prepareFights(s.input, s.capture, "raid-hero:1", s.dataset, s.table); },
                    ThrowsMessage<AccountSnapshotError>(StrEq(c.sentence)));
    }
}

TEST(OutcomeForecast, RequestRangesComeFirst) {
    // These are the values just outside each range (0 and 513 samples, -0.01, 1.01 and NaN error)
    // plus a non-Magic affinity; the two calls after the loop accept the edges 512/1 and 1/0.
    const struct { int samples; Affinity affinity; double e; } refused[] = {
        {0, Affinity::magic, 0.2},       {513, Affinity::magic, 0.2}, {1, Affinity::magic, -0.01},
        {1, Affinity::magic, 1.01},      {1, Affinity::magic, std::nan("")}, {1, Affinity::spirit, 0.2},
    };
    for (const auto& c : refused)
        EXPECT_THAT([&] { checkForecastRequest(c.samples, c.affinity, c.e); },
                    ThrowsMessage<AccountSnapshotError>(StrEq(kRangeSentence)));
    EXPECT_NO_THROW(checkForecastRequest(512, Affinity::magic, 1));
    EXPECT_NO_THROW(checkForecastRequest(1, Affinity::magic, 0));
}

TEST(OutcomeForecast, SeedsAndStatistics) {
    // Pins the first seed for base 0 to a fixed value.
    EXPECT_EQ(sampleSeeds(0, 1)[0], 0xE220A8397B1DCDAFull);
    Random r{0};
    r.next();
    r.next();
    // Seed k equals output k+1 of a Random started at the base seed; here the third seed is the
    // third draw.
    EXPECT_EQ(sampleSeeds(0, 3)[2], r.next());

    std::vector<Fight> fights;
    // Totals 30, 10, 40 and 20 are each split evenly between copy "a" (skill 1) and copy "b"
    // (skill 2).
    const double totals[] = {30, 10, 40, 20};
    const std::int64_t turns[] = {8, 5, 7, 6};
    for (int i = 0; i < 4; ++i) {
        Fight f;
        f.damageByCopyAndSkill["b"][2] = totals[i] / 2;
        f.damageByCopyAndSkill["a"][1] = totals[i] / 2;
        f.bossTurns = turns[i];
        if (i == 0) f.deaths["a"] = 40;
        if (i == 1) f.wiped = true;
        fights.push_back(f);
    }
    // A model error of 0.2 widens the range to 0.8 × p10 and 1.2 × p90. Limitations come back
    // sorted and deduplicated. Copy "c" has no damage, yet still gets a mean of 0.
    const Forecast f = summarise(fights, 9, 0.2, {"z", "a", "z"}, {"a", "b", "c"});
    EXPECT_EQ(f.sampleCount, 4);
    EXPECT_EQ(f.meanDamage, 25);
    // Sorted totals 10, 20, 30, 40: p10 sits at position 0.1 × 3 = 0.3, so 10 + 0.3 × 10 = 13. p90
    // sits at 2.7, so 30 + 0.7 × 10 = 37.
    EXPECT_DOUBLE_EQ(f.p10Damage, 13);
    EXPECT_EQ(f.medianDamage, 25);
    EXPECT_DOUBLE_EQ(f.p90Damage, 37);
    EXPECT_DOUBLE_EQ(f.lowDamage, 0.8 * 13);
    EXPECT_DOUBLE_EQ(f.highDamage, 1.2 * 37);
    // Sorted turns 5, 6, 7, 8: index 4 / 2 = 2 gives 7.
    EXPECT_EQ(f.medianBossTurns, 7);   // the upper middle, not interpolated
    // Only fight 0 has a death and only fight 1 wiped, so each rate is 1 / 4.
    EXPECT_EQ(f.anyDeathRate, 0.25);
    EXPECT_EQ(f.wipeRate, 0.25);
    // "a" receives 15, 5, 20 and 10, a mean of 12.5.
    EXPECT_EQ(f.meanDamageByCopy, (std::map<std::string, double>{{"a", 12.5}, {"b", 12.5}, {"c", 0}}));
    EXPECT_THAT(f.limitations, ElementsAre("a", "z"));

    // With one fight, every percentile and the median collapse to that fight's values.
    const Forecast one = summarise({fights[0]}, 9, 0.2, {}, {});
    EXPECT_EQ(one.p10Damage, 30);
    EXPECT_EQ(one.p90Damage, 30);
    EXPECT_EQ(one.medianBossTurns, 8);
    EXPECT_EQ(one.anyDeathRate, 1);
    EXPECT_EQ(one.wipeRate, 0);
}

TEST(OutcomeForecast, PlaysTheSameForecastForTheSameSeed) {
    ForecastSetup s;
    const PreparedFights p = prepareFights(s.input, s.capture, "raid-hero:1", s.dataset, s.table);
    const Forecast a = playForecast(p, 8, 77, defaultModelErrorFraction);
    const Forecast b = playForecast(p, 8, 77, defaultModelErrorFraction);
    // The same prepared fights, count and seed must encode to identical JSON; seed 78 must differ.
    EXPECT_EQ(json::write(encode(a)), json::write(encode(b)));
    EXPECT_EQ(a.fights.size(), 8u);
    // Fight seeds come from sampleSeeds with the request's base seed.
    EXPECT_EQ(a.fights[0].seed, sampleSeeds(77, 1)[0]);
    EXPECT_GT(a.meanDamage, 0);
    EXPECT_NE(json::write(encode(a)), json::write(encode(playForecast(p, 8, 78, defaultModelErrorFraction))));
    // Two members of one name meet one limitation once.
    EXPECT_EQ(std::count(a.limitations.begin(), a.limitations.end(),
                         "KAEL \u00b7 Skill a2: shield size unknown; the shield is ignored."),
              1);
}

}  // namespace outcome_forecast_test
}  // namespace raid::ClanBossOutcome
