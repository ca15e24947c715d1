/*
 * Checks the profile text functions against tables of inputs and expected strings, mixing
 * champions from the shipped catalogue fixture with hand-built skills, effects, auras and reasons.
 * Each table test loops over its rows and labels a failure with the row's input or name. The
 * outline tests call championProfileOutline with and without a team context and a roster row. The
 * synced-copy test stores copies with encodeSyncedCopies, then overrides per-copy readiness to
 * reach each rating path. The report test checks the subject, the exact body, and that the mail
 * link decodes back through supportReportText.
 */
#include "champions/profile_text.hpp"

#include <gtest/gtest.h>

#include "store/synced_copies_data.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/champion_fixtures.hpp"
#include "testing/research_fixtures.hpp"
#include "ui/support_mail.hpp"

namespace vq {
namespace profile_text_test {

using raid::EffectKind;
using raid::SkillTarget;

// Looks a champion up by id in the shipped catalogue fixture; the expectation names the id when
// the lookup comes back null.
const raid::Champion& shipped(const char* id) {
    const raid::Champion* champion = raid::testing::shippedCatalogue().champion(id);
    EXPECT_NE(champion, nullptr) << id;
    return *champion;
}

// Matches the skill name exactly, as the catalogue spells it (with any "[P]"), and returns the
// first match; when none matches it records a failure and hands back the first skill so the caller
// still gets a reference.
const raid::Skill& skillNamed(const raid::Champion& champion, std::string_view name) {
    for (const raid::Skill& skill : champion.skills)
        if (skill.name == name) return skill;
    ADD_FAILURE() << "no skill " << name;
    return champion.skills.front();
}

// 15 and 15.0 are the same double, so both take the integer path and read "15"; -3 keeps its sign
// there too, while 7.5, 0.25 and 12.5 go through "%g".
TEST(ProfileText, AmountsAndLeaderAuraSentences) {
    const struct {
        double amount;
        const char* text;
    } amounts[] = {{15, "15"}, {-3, "-3"}, {15.0, "15"}, {7.5, "7.5"}, {0.25, "0.25"}, {12.5, "12.5"}};
    for (const auto& a : amounts) EXPECT_EQ(formattedAmount(a.amount), QString::fromUtf8(a.text)) << a.amount;

    using raid::AuraArea;
    using raid::AuraStat;
    // The helper makes an aura with no rarity, affinity or faction restriction; voidDungeons adds
    // one affinity, and everyRestriction sets all three to pin their order in the sentence:
    // faction, affinity, rarity.
    const auto aura = [](AuraStat stat, double amount, AuraArea area) { return raid::Aura{stat, amount, area}; };
    raid::Aura voidDungeons = aura(AuraStat::accuracy, 80, AuraArea::dungeons);
    voidDungeons.affinity = raid::Affinity::void_;
    raid::Aura everyRestriction = aura(AuraStat::speed, 15.0, AuraArea::arena);
    everyRestriction.rarity = raid::Rarity::legendary;
    everyRestriction.affinity = raid::Affinity::force;
    everyRestriction.faction = raid::Faction::theCorrupted;
    const struct {
        const char* name;
        raid::Aura aura;
        const char* sentence;
    } auras[] = {
        {"Geomancer's, from the catalogue", *shipped("geomancer").aura, "+25% HP for all allies in every battle"},
        {"accuracy takes no unit", *shipped("adjudicator").aura, "+40 ACC for all allies in every battle"},
        {"defense everywhere", aura(AuraStat::def, 33, AuraArea::all), "+33% DEF for all allies in every battle"},
        {"one affinity in dungeons", voidDungeons, "+80 ACC for Void allies in Dungeons"},
        {"faction, affinity, rarity in that order", everyRestriction,
         "+15% SPD for The Corrupted Force Legendary allies in Arena"},
        {"fraction", aura(AuraStat::atk, 7.5, AuraArea::doomTower), "+7.5% ATK for all allies in the Doom Tower"},
        {"resistance", aura(AuraStat::resistance, 30, AuraArea::factionWars), "+30 RES for all allies in Faction Wars"},
        {"critical rate", aura(AuraStat::critRate, 12, AuraArea::all), "+12% C. RATE for all allies in every battle"},
    };
    for (const auto& a : auras) EXPECT_EQ(auraDescription(a.aura), QString::fromUtf8(a.sentence)) << a.name;
}

// "(Passive)" goes in any letter case and at any place but leaves its surrounding spaces, hence
// "Mirror  Strike"; " [P]" goes only with its leading space and capital P; trimming takes only
// spaces and tabs, so the trailing "\n" stays.
TEST(ProfileText, SkillNamesAndSummaryLines) {
    const struct {
        const char* name;
        const char* shown;
    } names[] = {
        {"Stoneguard [P]", "Stoneguard"},               // Geomancer's passive, as the catalogue spells it
        {"Aegis (Passive)", "Aegis"},
        {"(PASSIVE) Ward of Thorns", "Ward of Thorns"},   // any letter case, anywhere
        {"Mirror (passive) Strike", "Mirror  Strike"},
        {"Bulwark [p]", "Bulwark [p]"},                 // " [P]" only as written
        {"Bulwark[P]", "Bulwark[P]"},
        {" \tRoar \t", "Roar"},
        {"Roar\n", "Roar\n"},                           // line breaks stay
    };
    for (const auto& n : names) EXPECT_EQ(skillDisplayName(n.name), QString::fromUtf8(n.shown)) << n.name;

    // hits = 1 adds nothing, three hits add "3 hits", and alternateForm adds "Alternate form"; the
    // parts are joined by U+00B7 with spaces.
    raid::Skill alternate = raid::testing::skill("Moonfall", SkillTarget::enemySingle);
    alternate.alternateForm = true;
    raid::Skill oneHit = raid::testing::skill("Tremor", SkillTarget::enemyAll);
    oneHit.hits = 1;
    raid::Skill threeHits = raid::testing::skill("Barrage", SkillTarget::enemyAll);
    threeHits.hits = 3;
    threeHits.alternateForm = false;
    EXPECT_EQ(skillSummaryLine(alternate), QStringLiteral("One enemy \u00B7 Alternate form"));
    EXPECT_EQ(skillSummaryLine(oneHit), QStringLiteral("All enemies"));
    EXPECT_EQ(skillSummaryLine(threeHits), QStringLiteral("All enemies \u00B7 3 hits"));
    EXPECT_EQ(skillSummaryLine(raid::testing::skill("Rally", SkillTarget::allyAll)), QStringLiteral("All allies"));
    EXPECT_EQ(skillSummaryLine(skillNamed(shipped("geomancer"), "Stoneguard [P]")), QStringLiteral("All allies"));
    // A cooldown of 1 still reads "turns": the text has no singular form.
    EXPECT_EQ(cooldownAccessibleText(1), QStringLiteral("Cooldown 1 turns"));
}

TEST(ProfileText, EffectHeadlinesAndDetails) {
    const raid::Champion& geomancer = shipped("geomancer");
    const raid::Champion& mikage = shipped("lady_mikage");
    const raid::Skill& tremor = skillNamed(geomancer, "Tremor Staff");
    const raid::Skill& mikageA1 = skillNamed(mikage, "A1");
    const raid::Skill& malice = skillNamed(shipped("bad_el_kazar"), "Malice");
    // Malice is searched for its first poison effect; the ASSERT ends the test when there is none,
    // since a case below dereferences the iterator.
    const auto kazarPoison = std::find_if(malice.effects.begin(), malice.effects.end(),
                                          [](const raid::SkillEffect& e) { return e.effect == EffectKind::poison; });
    ASSERT_NE(kazarPoison, malice.effects.end());

    // Starts from the fixture effect of that kind and applies `change`, so each case sets only the
    // fields it is about.
    const auto made = [](EffectKind kind, auto change) {
        raid::SkillEffect effect = raid::testing::effect(kind);
        change(effect);
        return effect;
    };
    // What the detail line leaves out: a chance of 1.0 shows no chance part, and an effect target
    // equal to the skill's target shows no "on …" part. What it keeps: a duration of 0 still reads
    // "0 turns". A chance of 0.756 rounds to "76% chance". An effect on self under an all-enemies
    // skill reads "on self". One stack shows no "×".
    const struct {
        const char* name;
        raid::SkillEffect effect;
        SkillTarget skillTarget;
        const char* headline;
        const char* detail;
    } cases[] = {
        {"Geomancer's Tremor Staff", tremor.effects.front(), tremor.target, "Decrease ACC 50%", "2 turns \u00B7 40% chance"},
        {"Lady Mikage's ally attack lands on an ally", mikageA1.effects.front(), mikageA1.target, "Ally Attack",
         "on one ally"},
        {"Bad-el-Kazar's stacked poison, from a skill on allies", *kazarPoison, malice.target, "Poison 5% \u00D7" "2",
         "2 turns \u00B7 on all enemies"},
        {"Lady Mikage's buff extension is counted in turns", skillNamed(mikage, "A2").effects.front(), SkillTarget::allyAll,
         "Buff Extension 1 turn", ""},
        {"two turns of cooldown reduction",
         made(EffectKind::allyCooldownReduction, [](auto& e) { e.amount = 2; e.target = SkillTarget::allyAll; }),
         SkillTarget::allyAll, "Ally Cooldown Reduction 2 turns", ""},
        {"certain, no duration, the skill's own target",
         made(EffectKind::stun, [](auto& e) { e.chance = 1.0; e.target = SkillTarget::enemySingle; }),
         SkillTarget::enemySingle, "Stun", ""},
        {"one turn", made(EffectKind::shield, [](auto& e) { e.duration = 1; e.amount = 12.5; }), SkillTarget::allyAll,
         "Shield 12.5%", "1 turn"},
        {"zero turns, one stack", made(EffectKind::poison, [](auto& e) { e.duration = 0; e.stacks = 1; e.amount = 30; }),
         SkillTarget::enemySingle, "Poison 30%", "0 turns"},
        {"chance rounds to a whole percent, own target on self",
         made(EffectKind::increaseAtk, [](auto& e) { e.chance = 0.756; e.target = SkillTarget::selfOnly; }),
         SkillTarget::enemyAll, "Increase ATK", "76% chance \u00B7 on self"},
    };
    for (const auto& c : cases) {
        // Labels both expectations below with the case name, since they share one loop.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(effectHeadline(c.effect), QString::fromUtf8(c.headline));
        EXPECT_EQ(effectDetail(c.effect, c.skillTarget), QString::fromUtf8(c.detail));
    }
}

TEST(ProfileOutline, SectionsFollowTheChampionAndItsTeam) {
    const raid::Champion& geomancer = shipped("geomancer");
    // With no team context there is no reasons header, and a null row gives no synced copies and
    // onRoster false.
    const ChampionProfileOutline alone = championProfileOutline(geomancer, std::nullopt, nullptr);
    EXPECT_FALSE(alone.reasonsHeader);
    EXPECT_TRUE(alone.syncedCopies.empty());
    EXPECT_EQ(alone.auraSentence, QStringLiteral("+25% HP for all allies in every battle"));
    EXPECT_EQ(alone.traitSentences,
              std::vector<QString>{QStringLiteral("Retaliation damage only works with this champion's own HP Burn. A "
                                                  "second copy's passive doesn't stack")});
    EXPECT_FALSE(alone.onRoster);

    // The bare fixture champion has neither aura nor traits, so both parts are absent rather than
    // empty strings.
    const ChampionProfileOutline bare = championProfileOutline(raid::testing::champion("bare", "Bare"), std::nullopt, nullptr);
    EXPECT_FALSE(bare.auraSentence);
    EXPECT_TRUE(bare.traitSentences.empty());

    using Kind = raid::Reason::Kind;
    // Only the first reason names "Geomancer" in the member's letter case. Kael's lines are
    // filtered out, the decrease_def group loses every line and is dropped, and "geomancer" fails
    // the case-sensitive match. So one group is left, holding one line.
    const std::vector<raid::Reason> reasons{
        {Kind::coverage, "poison_damage", "Geomancer", "Quicksand Grasp", EffectKind::hpBurn},
        {Kind::coverage, "poison_damage", "Kael", "Dark Bolt", EffectKind::poison},
        {Kind::coverage, "decrease_def", "Kael", "Shadow Strike", EffectKind::decreaseDef},
        {Kind::coverage, "sustain", "geomancer", "Stoneguard", EffectKind::heal},   // another letter case
    };
    const ChampionProfileOutline team =
        championProfileOutline(geomancer, ChampionProfileTeamContext{"Clan Boss", "Geomancer", reasons}, nullptr);
    EXPECT_EQ(team.reasonsHeader, QStringLiteral("In this Clan Boss team"));
    ASSERT_EQ(team.teamLines.size(), 1u);
    EXPECT_EQ(team.teamLines[0].title.toStdString(), "HP Burn and Poison: steady damage every turn");
    EXPECT_EQ(team.teamLines[0].lines, std::vector<QString>{QStringLiteral("Geomancer's Quicksand Grasp (HP Burn)")});

    // Reasons that never name the member leave the section out, not empty.
    const ChampionProfileOutline unnamed =
        championProfileOutline(geomancer, ChampionProfileTeamContext{"Hydra", "Lady Mikage", reasons}, nullptr);
    EXPECT_FALSE(unnamed.reasonsHeader);
    EXPECT_TRUE(unnamed.teamLines.empty());
}

// A row of the roster with these captured copies stored.
OwnedChampion rowWithCopies(std::vector<raid::SyncedCopy> copies, std::int64_t copyCount) {
    // A geomancer row holding copyCount copies, rated strong, whose synced copies are the encoded
    // list.
    OwnedChampion row = OwnedChampion::make("geomancer", 6, 60, 1754000000, false, {}, copyCount, BuildReadiness::strong);
    row.syncedCopiesData = encodeSyncedCopies(copies);
    return row;
}

TEST(ProfileOutline, EachSyncedCopyReadsItsRatingAndWhereItComesFrom) {
    raid::AccountChampion built = testing::fullyBuiltCopy();   // nine gear items: assessed
    raid::AccountChampion noGear = testing::capturedCopy("i2", "geomancer", 5, 50);
    noGear.gear.reset();                                       // gear not read: no assessment
    raid::AccountChampion bareGear = testing::capturedCopy("i3", "geomancer", 4, 40);
    bareGear.gear = std::vector<raid::AccountGear>{};          // an empty list is a gear list
    // Each copy entry is its index, its captured build, and whether it was present. Copy 2 is
    // marked absent, which shows as notPresent.
    OwnedChampion row = rowWithCopies({{0, built, true}, {1, built, true}, {2, noGear, false}, {3, bareGear, true}}, 4);
    // Copy 0 keeps the row's Strong and reads "Manual". Copies 1 to 3 become Not rated. Only copy
    // 1 has a gear list that can be assessed, so it reads "Auto" with the estimate note. Copy 2
    // has no gear and shows plain "Not rated".
    row.setReadiness(BuildReadiness::notRated, 1);
    row.setReadiness(BuildReadiness::notRated, 2);
    row.setReadiness(BuildReadiness::notRated, 3);

    const std::vector<SyncedCopySectionContent> sections = syncedCopySections(row);
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[0].header, QStringLiteral("Synced build \u00B7 Copy 1"));
    EXPECT_EQ(sections[0].readiness, QStringLiteral("Strong \u00B7 Manual"));
    EXPECT_FALSE(sections[0].assessmentReasons);
    EXPECT_FALSE(sections[0].showsEstimateNote);
    EXPECT_EQ(sections[0].rankLevel, QString::number(built.rank) + QStringLiteral(" / ") + QString::number(built.level));
    EXPECT_EQ(sections[0].gearCount, std::optional<std::size_t>(9));

    const auto assessment = raid::BuildAssessment::assess(built);
    ASSERT_TRUE(assessment);
    // Derives the expected title the way the code under test does: assessed rating, to its raw
    // value, to a BuildReadiness, to its title.
    const std::string ratingTitle(title(*buildReadinessFromRaw(raid::kBuildRatingRaw.raw(assessment->rating))));
    EXPECT_EQ(sections[1].readiness, QString::fromStdString(ratingTitle) + QStringLiteral(" \u00B7 Auto"));
    EXPECT_TRUE(sections[1].showsEstimateNote);
    ASSERT_TRUE(sections[1].assessmentReasons);
    // startsWith because the section joins all the assessment's reasons with " · " and only the
    // first is checked.
    EXPECT_TRUE(sections[1].assessmentReasons->startsWith(QString::fromStdString(assessment->reasons.front())));

    EXPECT_EQ(sections[2].readiness, QStringLiteral("Not rated"));   // no suffix, no assessment lines
    EXPECT_FALSE(sections[2].showsEstimateNote);
    EXPECT_TRUE(sections[2].notPresent);
    EXPECT_FALSE(sections[2].gearCount);
    EXPECT_EQ(sections[3].gearCount, std::optional<std::size_t>(0));
    EXPECT_FALSE(sections[3].notPresent);

    // Truncated JSON does not decode, so there are no sections; the row still exists, so the
    // profile counts the champion as on the roster.
    OwnedChampion broken = OwnedChampion::make("geomancer", 6, 60, 0, false, {}, 1, BuildReadiness::usable);
    broken.syncedCopiesData = "[{\"copyIndex\":";
    EXPECT_TRUE(syncedCopySections(broken).empty());
    EXPECT_TRUE(championProfileOutline(shipped("geomancer"), std::nullopt, &broken).onRoster);
}

TEST(DataErrorReport, SubjectSevenLineBodyAndMailLink) {
    const raid::Champion& mikage = shipped("lady_mikage");
    EXPECT_EQ(dataErrorReportSubject(mikage), "Velquarine data: Lady Mikage");
    EXPECT_EQ(dataErrorReportBody(mikage, "raid-data 4.10.1", "1.2.3", "45"),
              "What looks wrong (skill, number or effect)?\n\n\n---\nChampion: Lady Mikage (lady_mikage)\n"
              "Champion data: raid-data 4.10.1\nVelquarine 1.2.3 (Build 45)");
    const auto url = dataErrorReportURL(mikage, "raid-data 4.10.1");
    ASSERT_TRUE(url);
    // The link is decoded back into a readable report. Only the "Velquarine " prefix is checked
    // after the dataset line, because the URL carries this program's own version and build.
    const std::string report = supportReportText(*url);
    EXPECT_NE(report.find("Subject: Velquarine data: Lady Mikage\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Champion data: raid-data 4.10.1\nVelquarine "), std::string::npos) << report;
}

}  // namespace profile_text_test
}  // namespace vq
