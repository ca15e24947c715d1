/*
 * Checks RotationActionKit::make and rotationEffect against the real catalogue and against
 * hand-built champions. describe flattens each effect into one text line, so expected kits read
 * like the reviewed tables. The reviewed-team tests load the catalogue once and take copies from
 * the reviewed capture fixture by position. The generic tests build a three-skill "Test Hero" that
 * passes binding, then break or extend one part per case. The last test switches the process
 * locale and restores it before asserting.
 */
#include "clanboss/rotation_action_kit.hpp"

#include <clocale>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/account_champion.hpp"
#include "account/account_snapshot_error.hpp"
#include "catalogue/champion.hpp"
#include "catalogue/champion_dataset.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/rotation_capture_fixtures.hpp"

namespace raid {
namespace rotation_action_kit_test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace fixtures = testing::rotation;

// "operation target amount [status kind/remaining/amount] [extras]", to compare against the
// reviewed tables as they are written.
std::string describe(const ClanBossRotation::Effect& e) {
    std::ostringstream out;
    // The amount is always printed, so status placements show 0 here, as in "placeStatus allAllies
    // 0 increaseDefense/2/60".
    out << rawValue(e.operation) << ' ' << rawValue(e.target) << ' ' << e.amount;
    // Prints the status as kind/remaining/amount; a shield from the generic conversion prints
    // shield/2/0.
    if (e.status) out << ' ' << rawValue(e.status->kind) << '/' << e.status->remaining << '/' << e.status->amount;
    if (e.shieldScaling) out << " scaling " << rawValue(e.shieldScaling->stat) << ' ' << e.shieldScaling->multiplier;
    if (e.growthPercentPerExtendedTurn) out << " growth " << *e.growthPercentPerExtendedTurn;
    // Each optional extra is printed only when set, always in this order, so expected strings must
    // list extras in the same order.
    if (e.includesCasterInAllyAttack) out << " withCaster";
    // In the code under test, only uncertain boss debuffs from rotationEffect set this flag and
    // the chance below.
    if (e.requiresRecordedBossDebuffOutcome) out << " recorded";
    if (e.forecastChance) out << " chance " << *e.forecastChance;
    // Only bound cooldown cuts set a skill id, so " skill a3" marks a cut aimed at a3.
    if (e.cooldownSkillID) out << " skill " << *e.cooldownSkillID;
    return out.str();
}

std::vector<std::string> describe(const ClanBossRotation::Action& a) {
    std::vector<std::string> lines;
    // One line per effect in action order, so ElementsAre also checks effect order.
    for (const auto& e : a.effects) lines.push_back(describe(e));
    return lines;
}

const ChampionDataset& catalogue() {
    // Loaded once per test process and shared by every test.
    static const ChampionDataset dataset = ChampionDataset::load();
    return dataset;
}

// Every id passed here is one of the five reviewed champions.
const Champion& catalogueChampion(const std::string& id) { return *findChampion(id, catalogue().champions); }

// Positions 0 to 4 are Wixwell, Mikage, Acrizia, Mad Hatter and Geomancer, as the tests below use
// them; at() throws for any other position.
AccountChampion reviewedCopy(std::size_t place) { return fixtures::reviewedTeamCapture().champions.at(place); }

TEST(RotationActionKit, ReviewedKitsOfTheCurrentVersion) {
    // currentVersion true: every current-only addition should appear.
    const RotationActionKit wixwell = RotationActionKit::make(catalogueChampion("vault_keeper_wixwell"), reviewedCopy(0), true, false);
    ASSERT_EQ(wixwell.actions.size(), 3u);
    // Name and cooldowns come from the catalogue, not from the reviewed table: a1 has cooldown 0,
    // a3 has 4.
    EXPECT_EQ(wixwell.actions[0].name, "Deadbolt");
    EXPECT_EQ(wixwell.actions[0].cooldown, 0);
    EXPECT_EQ(wixwell.actions[2].cooldown, 4);
    // a1 has no effects but still exists as a slot.
    EXPECT_THAT(describe(wixwell.actions[0]), IsEmpty());
    EXPECT_THAT(describe(wixwell.actions[1]),
                ElementsAre("extendBuffs allAllies 1", "growShields allAllies 0 growth 3"));
    EXPECT_THAT(describe(wixwell.actions[2]),
                ElementsAre("placeStatus allAllies 0 increaseDefense/2/60",
                            "placeStatus allAllies 0 shield/2/0 scaling defense 3",
                            "placeStatus selectedAlly 0 intercept/2/0"));
    EXPECT_EQ(wixwell.refreshCounterattack, true);
    EXPECT_EQ(wixwell.interceptSkillID, "a3");
    EXPECT_FALSE(wixwell.cleanseHighestAttackAtStart);
    // Only the kit's own note: a reviewed kit adds no passive or coverage notes.
    EXPECT_THAT(wixwell.notes,
                ElementsAre("Wixwell's Counterattack buff is tracked. The reactive attack is outside timing coverage."));

    const RotationActionKit mikage = RotationActionKit::make(catalogueChampion("lady_mikage"), reviewedCopy(1), true, false);
    EXPECT_THAT(describe(mikage.actions[0]),
                ElementsAre("allyAttack soleShadowkinAlly 0",
                            "placeStatus mostInjuredAlly 0 shield/2/0 scaling maxHP 0.1"));
    EXPECT_THAT(describe(mikage.actions[1]), ElementsAre("reduceDebuffs allAllies 1", "extendBuffs allAllies 1",
                                                         "extendBossDebuffs allAllies 1"));
    EXPECT_THAT(describe(mikage.actions[2]),
                ElementsAre("placeStatus allAllies 0 increaseAttack/2/50",
                            "placeStatus allAllies 0 increaseCriticalDamage/2/30", "allyAttack allAllies 0 withCaster"));
    // Mikage's cleanse flag is set in every version; she has no intercept and no counterattack
    // refresh.
    EXPECT_TRUE(mikage.cleanseHighestAttackAtStart);
    EXPECT_EQ(mikage.refreshCounterattack, std::nullopt);
    EXPECT_EQ(mikage.interceptSkillID, std::nullopt);

    const RotationActionKit acrizia = RotationActionKit::make(catalogueChampion("acrizia"), reviewedCopy(2), true, false);
    EXPECT_THAT(describe(acrizia.actions[1]), ElementsAre("placeStatus selfOnly 0 shield/2/0"));
    // Acrizia's a3 has no effects but carries the Auto threshold.
    EXPECT_THAT(describe(acrizia.actions[2]), IsEmpty());
    EXPECT_EQ(acrizia.actions[2].defaultAutoMinimumBossMeterPercent, 30);
    EXPECT_THAT(acrizia.notes, ElementsAre("Acrizia · Default A3 holds below a calibrated 30% boss Turn Meter threshold."));

    const RotationActionKit hatter = RotationActionKit::make(catalogueChampion("mad_hatter"), reviewedCopy(3), true, false);
    EXPECT_EQ(hatter.actions[0].defaultAutoPrefersBuffedBoss, true);
    // Boss statuses print target allAllies because placeBossStatus always uses it.
    EXPECT_THAT(describe(hatter.actions[1]),
                ElementsAre("placeBossStatus allAllies 0 weaken/2/25", "allyAttack highestCriticalDamageAlly 0"));
    EXPECT_THAT(describe(hatter.actions[2]),
                ElementsAre("extendBuffs allAllies 1", "reduceDebuffs allAllies 1", "fillTurnMeter allAllies 20"));
    EXPECT_THAT(hatter.notes,
                ElementsAre("Mad Hatter · Default A1 prefers a buffed boss. Buff-steal outcomes are unmodeled."));

    // Geomancer's catalogue entry has a passive fourth skill: the three active ones bind.
    const RotationActionKit geomancer = RotationActionKit::make(catalogueChampion("geomancer"), reviewedCopy(4), true, false);
    // The catalogue's three active skills bind; nothing beyond them becomes an action.
    ASSERT_EQ(geomancer.actions.size(), 3u);
    EXPECT_THAT(describe(geomancer.actions[1]), ElementsAre("removeBossBuffs allAllies 0"));
    EXPECT_THAT(describe(geomancer.actions[2]),
                ElementsAre("placeBossStatus allAllies 0 hpBurn/3/0", "placeBossStatus allAllies 0 weaken/3/25"));
    // ASSERT stops here so the dereferences below cannot run on an empty optional.
    ASSERT_TRUE(geomancer.actions[2].defaultAutoRefresh);
    EXPECT_THAT(geomancer.actions[2].defaultAutoRefresh->bossDebuffs,
                ElementsAre(ClanBossRotation::StatusKind::hpBurn, ClanBossRotation::StatusKind::weaken));
    EXPECT_EQ(geomancer.actions[2].defaultAutoRefresh->minimumRemainingTurns, 2);
    EXPECT_THAT(geomancer.notes, ElementsAre("Geomancer · Default Auto holds A3 while both modeled debuffs have two "
                                             "turns left and favors buff removal against a buffed boss."));
}

TEST(RotationActionKit, ReviewedKitsOfOtherVersionsLeaveOutTheCurrentAdditions) {
    // The same copies with currentVersion false: each current-only addition disappears while the
    // base effects stay.
    const RotationActionKit wixwell = RotationActionKit::make(catalogueChampion("vault_keeper_wixwell"), reviewedCopy(0), false, false);
    EXPECT_THAT(describe(wixwell.actions[1]), ElementsAre("extendBuffs allAllies 1", "growShields allAllies 0"));
    // The a3 shield loses its defense scaling.
    EXPECT_EQ(describe(wixwell.actions[2])[1], "placeStatus allAllies 0 shield/2/0");
    // The refresh flag stays nullopt rather than false.
    EXPECT_EQ(wixwell.refreshCounterattack, std::nullopt);

    const RotationActionKit mikage = RotationActionKit::make(catalogueChampion("lady_mikage"), reviewedCopy(1), false, false);
    // Without the current version, Mikage's a1 is an empty slot.
    EXPECT_THAT(describe(mikage.actions[0]), IsEmpty());
    EXPECT_EQ(describe(mikage.actions[2])[2], "allyAttack allAllies 0");

    const RotationActionKit acrizia = RotationActionKit::make(catalogueChampion("acrizia"), reviewedCopy(2), false, false);
    EXPECT_EQ(acrizia.actions[2].defaultAutoMinimumBossMeterPercent, std::nullopt);
    // Acrizia and Mad Hatter lose their hint notes too, leaving none.
    EXPECT_THAT(acrizia.notes, IsEmpty());
    const RotationActionKit hatter = RotationActionKit::make(catalogueChampion("mad_hatter"), reviewedCopy(3), false, false);
    EXPECT_EQ(hatter.actions[0].defaultAutoPrefersBuffedBoss, std::nullopt);
    EXPECT_THAT(hatter.notes, IsEmpty());
}

// Builds an enemy-single active skill; a nullopt cooldown is the shape a1 must have to bind.
Skill active(std::string name, std::optional<std::int64_t> cooldown, std::vector<SkillEffect> effects = {}) {
    Skill s = testing::skill(std::move(name), SkillTarget::enemySingle, std::move(effects));
    s.kind = SkillKind::active;
    s.cooldown = cooldown;
    return s;
}

Champion threeSkillChampion() {
    // Strike without cooldown, then cooldowns 3 and 4: a shape make accepts.
    return testing::champion("test_hero", "Test Hero", {active("Strike", std::nullopt), active("Rally", 3), active("Burst", 4)});
}

// Other tests build kits from this copy unchanged, so its ids 11, 12 and 13 pass the main-form and
// skill-book checks.
AccountChampion copyWithSkills(std::vector<std::int64_t> ids) {
    AccountChampion copy;
    copy.instanceID = "copy";
    fixtures::makeCopyOf(copy, "test_hero", ids);
    return copy;
}

// Each case breaks one thing and expects the exact refusal text, champion name first.
TEST(RotationActionKit, RefusesCopiesItCannotBindWithTheirSentences) {
    const struct {
        const char* name;
        void (*breakIt)(Champion&, AccountChampion&);
        const char* sentence;
    } cases[] = {
        {"no main-form list", [](Champion&, AccountChampion& c) { c.mainFormActiveSkillIDs.reset(); },
         "Test Hero: main-form skill identities are missing. Use a fresh capture."},
        {"no maximum levels", [](Champion&, AccountChampion& c) { c.maximumSkillLevels.reset(); },
         "Test Hero: verified skill books are required for the main-form cooldowns."},
        {"below the maximum", [](Champion&, AccountChampion& c) { c.skillLevels["raid-skill:12"] = 5; },
         "Test Hero: verified skill books are required for the main-form cooldowns."},
        {"level missing", [](Champion&, AccountChampion& c) { c.skillLevels.erase("raid-skill:13"); },
         "Test Hero: verified skill books are required for the main-form cooldowns."},
        {"needs data", [](Champion& h, AccountChampion&) { h.tags.push_back(ChampionTag::needsData); },
         "Test Hero: the catalog cannot bind the captured main-form skills in order."},
        {"fewer catalogue skills", [](Champion& h, AccountChampion&) { h.skills.pop_back(); },
         "Test Hero: the catalog cannot bind the captured main-form skills in order."},
        {"a1 with a cooldown", [](Champion& h, AccountChampion&) { h.skills[0].cooldown = 2; },
         "Test Hero: the catalog cannot bind the captured main-form skills in order."},
        {"a later skill without a cooldown", [](Champion& h, AccountChampion&) { h.skills[2].cooldown.reset(); },
         "Test Hero: the catalog cannot bind the captured main-form skills in order."},
        {"a later skill with cooldown 0", [](Champion& h, AccountChampion&) { h.skills[1].cooldown = 0; },
         "Test Hero: the catalog cannot bind the captured main-form skills in order."},
    };
    // A fresh hero and copy for every case, so one case's change cannot leak into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Champion hero = threeSkillChampion();
        AccountChampion copy = copyWithSkills({11, 12, 13});
        c.breakIt(hero, copy);
        // Wrapping make in a lambda lets ThrowsMessage check both the exception type and its full
        // text.
        EXPECT_THAT([&] { RotationActionKit::make(hero, copy, true, false); },
                    ::testing::ThrowsMessage<AccountSnapshotError>(::testing::StrEq(c.sentence)));
    }
}

// Sets every coverage input explicitly; a nullopt target makes the effect use the skill's target.
SkillEffect catalogueEffect(EffectKind kind, std::optional<SkillTarget> target, std::optional<double> chance,
                            std::optional<std::int64_t> duration, std::optional<double> amount) {
    SkillEffect e = testing::effect(kind, target);
    e.chance = chance;
    e.duration = duration;
    e.amount = amount;
    return e;
}

// Runs rotationEffect on single effects; an empty expected string stands for nullopt.
TEST(RotationActionKit, ConvertsOnlyEffectsWithinTimingCoverage) {
    const auto E = SkillTarget::enemyAll;
    const auto A = SkillTarget::allyAll;
    const struct {
        const char* name;
        SkillEffect effect;
        const char* converted;   // "" when not covered
    } cases[] = {
        {"uncertain weaken", catalogueEffect(EffectKind::weaken, E, 0.75, 2, 25),
         "placeBossStatus allAllies 0 weaken/2/25 recorded chance 0.75"},
        {"weaken beyond certain", catalogueEffect(EffectKind::weaken, E, 1.5, 2, 25), "placeBossStatus allAllies 0 weaken/2/25"},
        {"weaken without amount", catalogueEffect(EffectKind::weaken, E, std::nullopt, 2, std::nullopt), ""},
        {"weaken on an ally", catalogueEffect(EffectKind::weaken, A, std::nullopt, 2, 25), ""},
        {"accuracy drop", catalogueEffect(EffectKind::decreaseAccuracy, SkillTarget::enemySingle, std::nullopt, 2, 50),
         "placeBossStatus allAllies 0 decreaseAccuracy/2/50"},
        {"hp burn without amount", catalogueEffect(EffectKind::hpBurn, E, std::nullopt, 3, std::nullopt),
         "placeBossStatus allAllies 0 hpBurn/3/0"},
        {"hp burn of duration 0", catalogueEffect(EffectKind::hpBurn, E, std::nullopt, 0, std::nullopt),
         "placeBossStatus allAllies 0 hpBurn/0/0"},
        {"buff removal almost certain", catalogueEffect(EffectKind::removeBuffs, E, 0.999, std::nullopt, std::nullopt), ""},
        {"buff removal certain", catalogueEffect(EffectKind::removeBuffs, E, 1, std::nullopt, std::nullopt),
         "removeBossBuffs allAllies 0"},
        {"team fill", catalogueEffect(EffectKind::turnMeterBoost, A, std::nullopt, std::nullopt, 15),
         "fillTurnMeter allAllies 15"},
        {"own fill", catalogueEffect(EffectKind::turnMeterBoost, SkillTarget::selfOnly, std::nullopt, std::nullopt, 10),
         "fillTurnMeter selfOnly 10"},
        {"fill without amount", catalogueEffect(EffectKind::turnMeterBoost, A, std::nullopt, std::nullopt, std::nullopt), ""},
        {"extension", catalogueEffect(EffectKind::extendBuffs, A, 1, std::nullopt, 1), "extendBuffs allAllies 1"},
        {"attack buff", catalogueEffect(EffectKind::increaseAtk, A, std::nullopt, 2, 50),
         "placeStatus allAllies 0 increaseAttack/2/50"},
        {"speed buff without amount", catalogueEffect(EffectKind::increaseSpeed, A, std::nullopt, 2, std::nullopt), ""},
        {"team shield with a stated amount", catalogueEffect(EffectKind::shield, A, std::nullopt, 2, 30),
         "placeStatus allAllies 0 shield/2/0"},
        {"single-ally shield", catalogueEffect(EffectKind::shield, SkillTarget::allySingle, std::nullopt, 2, std::nullopt), ""},
        {"uncertain shield", catalogueEffect(EffectKind::shield, A, 0.5, 2, std::nullopt), ""},
        {"block debuffs", catalogueEffect(EffectKind::blockDebuffs, SkillTarget::selfOnly, std::nullopt, 1, std::nullopt),
         "placeStatus selfOnly 0 blockDebuffs/1/0"},
        {"stun is outside", catalogueEffect(EffectKind::stun, E, std::nullopt, 1, std::nullopt), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The skill's enemy-single target matters only for effects without a target of their own.
        const Skill skill = active("Skill", 3, {c.effect});
        const auto converted = rotationEffect(c.effect, skill);
        EXPECT_EQ(converted ? describe(*converted) : "", c.converted);
    }
    // Without its own target an effect takes the skill's.
    Skill teamBuff = active("Rally", 3);
    // The effect has no target of its own, so the skill's allyAll makes the unkillable buff
    // convertible.
    teamBuff.target = SkillTarget::allyAll;
    EXPECT_TRUE(rotationEffect(catalogueEffect(EffectKind::unkillable, std::nullopt, std::nullopt, 1, std::nullopt), teamBuff));
}

TEST(RotationActionKit, GenericKitSentencesOverridesAndCooldownCuts) {
    // A generic kit traced end to end. Strike's damage is skipped silently, and its 0.75 weaken,
    // on the skill's enemy-single target, is kept with a recorded-outcome note. Rally's
    // single-ally shield and its joint attack each get a coverage note, but the listed jointAttack
    // keeps away the ally attack note. Burst's boss-only cut on slot 3 of 3 becomes a cut aimed at
    // a3.
    Champion hero = threeSkillChampion();
    hero.skills[0].effects = {catalogueEffect(EffectKind::damage, std::nullopt, std::nullopt, std::nullopt, std::nullopt),
                              catalogueEffect(EffectKind::weaken, std::nullopt, 0.75, 2, 25)};
    hero.skills[1].effects = {catalogueEffect(EffectKind::shield, SkillTarget::allySingle, std::nullopt, 2, std::nullopt),
                              catalogueEffect(EffectKind::jointAttack, std::nullopt, std::nullopt, std::nullopt, std::nullopt)};
    hero.skills[1].allyAttack = AllyAttack{};
    hero.skills[2].combat = SkillCombatMechanics{};
    hero.skills[2].combat->cooldownReduction = 1;
    hero.skills[2].combat->reducesAction = 3;
    hero.skills[2].combat->bossOnly = true;
    // With its kind cleared, this skill is expected to get the passive note below.
    Skill passive = active("Stoneguard [P]", std::nullopt);
    passive.kind.reset();
    hero.skills.push_back(passive);
    Skill alternate = active("Other Form [P]", std::nullopt);
    alternate.kind.reset();
    // Also passive, but the alternate-form flag keeps it out of the notes.
    alternate.alternateForm = true;
    hero.skills.push_back(alternate);

    const RotationActionKit kit = RotationActionKit::make(hero, copyWithSkills({11, 12, 13}), true, false);
    // Passives add no actions: three main-form ids, three actions.
    ASSERT_EQ(kit.actions.size(), 3u);
    EXPECT_THAT(describe(kit.actions[0]), ElementsAre("placeBossStatus allAllies 0 weaken/2/25 recorded chance 0.75"));
    EXPECT_THAT(describe(kit.actions[1]), IsEmpty());
    EXPECT_THAT(describe(kit.actions[2]), ElementsAre("reduceCooldowns selfOnly 1 skill a3"));
    // The cut leaves Burst's own catalogue cooldown at 4.
    EXPECT_EQ(kit.actions[2].cooldown, 4);
    EXPECT_FALSE(kit.cleanseHighestAttackAtStart);
    EXPECT_EQ(kit.interceptSkillID, std::nullopt);
    // Action notes come first, in effect order, then the passive note.
    EXPECT_THAT(kit.notes,
                ElementsAre("Test Hero · Strike: weaken requires a recorded outcome.",
                            "Test Hero · Rally: shield is outside timing coverage for this target, trigger or magnitude.",
                            "Test Hero · Rally: joint_attack is outside timing coverage for this target, trigger or magnitude.",
                            "Test Hero · Stoneguard [P]: passive effects require a reviewed rotation rule."));

    // Without bossOnly the cut is no longer bound, so it becomes a note.
    hero.skills[2].combat->bossOnly.reset();
    hero.skills[1].effects.pop_back();   // the ally attack now has no joint attack effect
    const RotationActionKit conditional = RotationActionKit::make(hero, copyWithSkills({11, 12, 13}), true, false);
    EXPECT_THAT(describe(conditional.actions[2]), IsEmpty());
    EXPECT_THAT(conditional.notes,
                ::testing::Contains("Test Hero · Rally: ally attack requires a reviewed rotation effect."));
    EXPECT_THAT(conditional.notes,
                ::testing::Contains("Test Hero · Burst: conditional cooldown reduction requires an explicit outcome."));
}

TEST(RotationActionKit, ReviewedGameSkillRulesApplyToCurrentCapturesOnly) {
    // The copy binds the three slots to game skill ids that have reviewed rules, so current and
    // older kits differ.
    Champion hero = threeSkillChampion();
    hero.skills[2].effects = {catalogueEffect(EffectKind::damage, std::nullopt, std::nullopt, std::nullopt, std::nullopt)};
    // This boost is single-ally and uncertain, and its game skill id has no override to replace
    // it, so it gets a coverage note.
    hero.skills[1].effects = {catalogueEffect(EffectKind::turnMeterBoost, SkillTarget::allySingle, 0.3, std::nullopt, 5)};
    const AccountChampion copy = copyWithSkills({62001, 62002, 38704});

    const RotationActionKit current = RotationActionKit::make(hero, copy, true, false);
    // A self fill of 15 that Strike never lists, added from the override table.
    EXPECT_THAT(describe(current.actions[0]), ElementsAre("fillTurnMeter selfOnly 15"));
    EXPECT_THAT(describe(current.actions[1]), IsEmpty());
    EXPECT_EQ(current.actions[1].defaultAutoRank, 1);
    // extraTurn comes before fillTurnMeter even though the table lists the fill first, because
    // added overrides are sorted by their kind's raw value.
    EXPECT_THAT(describe(current.actions[2]), ElementsAre("extraTurn selfOnly 0", "fillTurnMeter allAllies 15"));
    // The only note: Strike and Burst are covered by overrides, and damage adds no note.
    EXPECT_THAT(current.notes, ElementsAre("Test Hero · Rally: turn_meter_boost is outside timing coverage for this "
                                           "target, trigger or magnitude."));

    // Without the current version there are no overrides and no rank, so Strike and Burst end up
    // with no effects.
    const RotationActionKit older = RotationActionKit::make(hero, copy, false, false);
    EXPECT_THAT(describe(older.actions[0]), IsEmpty());
    EXPECT_THAT(describe(older.actions[2]), IsEmpty());
    EXPECT_EQ(older.actions[1].defaultAutoRank, std::nullopt);

    // Ids 1 and 2 have no rules; the third id marks its slot as needing a fallen ally.
    const RotationActionKit fallen = RotationActionKit::make(hero, copyWithSkills({1, 2, 57903}), true, false);
    EXPECT_EQ(fallen.actions[2].requiresFallenAlly, true);
}

// The passive test folds letter case without a locale: a Turkish locale, where "I" lowers to
// a dotless "ı", must not hide "PASSIVE".
TEST(RotationActionKit, PassiveNamesAreFoundWhateverTheLocale) {
    Champion hero = threeSkillChampion();
    Skill passive = active("Stone PASSIVE", std::nullopt);
    passive.kind.reset();
    hero.skills.push_back(passive);
    // The same sentence is expected with and without the Turkish locale.
    const std::string sentence = "Test Hero · Stone PASSIVE: passive effects require a reviewed rotation rule.";
    EXPECT_THAT(RotationActionKit::make(hero, copyWithSkills({11, 12, 13}), true, false).notes, ElementsAre(sentence));

    // Copied into a std::string because later setlocale calls may overwrite the returned text.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // Skipped where the locale is not installed; the locale stays as it was in that case.
    if (!std::setlocale(LC_ALL, "tr_TR.UTF-8")) GTEST_SKIP() << "needs the tr_TR.UTF-8 locale";
    const auto notes = RotationActionKit::make(hero, copyWithSkills({11, 12, 13}), true, false).notes;
    // The locale is restored before the check, so later tests run in the previous locale whatever
    // the result.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_THAT(notes, ElementsAre(sentence));
}

}  // namespace rotation_action_kit_test
}  // namespace raid
