/*
 * Checks the form through tables of typed text and expected outcome, with each case under
 * SCOPED_TRACE. The parser tests compare either the returned value or the thrown sentence. The
 * Apply tests type one fault into a fresh two-champion form and expect the matching sentence, with
 * the texts and drafts unchanged. A successful save is then reopened through make and must show
 * its texts again. Further tests cover reset, Hydra head entries, the sections each content shows,
 * and the skill lines together with the first selection.
 */
#include "teams/encounter_form.hpp"

#include <functional>
#include <variant>

#include <gmock/gmock.h>

#include "account/account_snapshot_error.hpp"
#include "testing/catalogue_fixtures.hpp"

namespace vq {
namespace encounter_form_test {

using ::testing::ElementsAre;

// Held as strings so that error.what() compares with them and the tables can bind them by const
// reference, which needs objects that outlive the tables.
const std::string kWhole(kWholeNumberSentence);
const std::string kNumber(kNumberSentence);
const std::string kMissing(kMissingSkillSentence);
const std::string kCooldown(kCooldownSentence);
const std::string kEncounter(raid::kEncounterCheckSentence);
const std::string kPreset(raid::kPresetCheckSentence);
const std::string kActiveForm(raid::kPresetActionSentence);

// The sentence a parse fails with, or empty when it passes.
template <class Parse>
std::string parseFailure(Parse parse, const std::string& text) {
    try {
        (void)parse(text);
    } catch (const raid::AccountSnapshotError& error) {
        // Only raid::AccountSnapshotError is caught; any other exception escapes and fails the
        // test.
        return error.what();
    }
    // An empty result means the parse passed, since none of the sentences is empty.
    return {};
}

// The whole-number table covers trimming, signs, blank text as absent, both ends of the 64-bit
// range, one past the largest, and texts that are not digits once the sign is read; a blank of
// tab, line break and no-break space must count as absent.
TEST(EncounterFormParsing, WholeNumbersAndNumbersReadAsTheFormSays) {
    using Whole = std::optional<std::int64_t>;
    const struct {
        const char* text;
        // Each case holds either the value expected or the sentence the parse must throw.
        std::variant<Whole, std::string> outcome;
    } wholes[] = {
        {" 12 ", Whole(12)},
        {"+7", Whole(7)},
        {"", Whole()},
        {" \t\n\u00a0", Whole()},
        {"-3", Whole(-3)},
        {"0", Whole(0)},
        {"9223372036854775807", Whole(INT64_MAX)},
        {"-9223372036854775808", Whole(INT64_MIN)},
        {"9223372036854775808", kWhole},
        {"1.5", kWhole},
        {"+", kWhole},
        {"-", kWhole},
        {"+-5", kWhole},
        {"1 2", kWhole},
        {"12a", kWhole},
        {"\u0661\u0662", kWhole},   // Arabic-Indic digits are not ASCII digits
    };
    for (const auto& c : wholes) {
        SCOPED_TRACE(c.text);
        // A sentence outcome means the parse must throw; a value outcome, including an empty
        // optional for blank text, means the parse must return that value.
        if (const auto* sentence = std::get_if<std::string>(&c.outcome)) {
            EXPECT_EQ(parseFailure(parseWholeNumber, c.text), *sentence);
        } else {
            EXPECT_EQ(parseWholeNumber(c.text), std::get<Whole>(c.outcome));
        }
    }

    using Number = std::optional<double>;
    // "1,5" fails because the C locale has no comma point, "1e400" because it overflows to
    // infinity, and the hexadecimal, infinity and nan forms because only the decimal shape is
    // read.
    const struct {
        const char* text;
        std::variant<Number, std::string> outcome;
    } numbers[] = {
        {"250", Number(250)},  {"1e3", Number(1000)}, {" -2.5 ", Number(-2.5)}, {"", Number()},
        {"inf", kNumber},      {"nan", kNumber},      {"1,5", kNumber},         {"1e400", kNumber},
        {"2.5 km", kNumber},   {"..5", kNumber},
        // The decimal forms only: a point on either side of the digits, an exponent of any case.
        {".5", Number(0.5)},   {"5.", Number(5)},     {"+1.5E-2", Number(0.015)}, {"1e+2", Number(100)},
        {"0x10", kNumber},     {"0x1p4", kNumber},    {"-0X1A", kNumber},       {"0x", kNumber},
        {"infinity", kNumber}, {".", kNumber},        {"1e", kNumber},          {"e3", kNumber},
        {"1e3.5", kNumber},    {"1..5", kNumber},     {"+-1", kNumber},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.text);
        if (const auto* sentence = std::get_if<std::string>(&c.outcome)) {
            EXPECT_EQ(parseFailure(parseNumber, c.text), *sentence);
        } else {
            EXPECT_EQ(parseNumber(c.text), std::get<Number>(c.outcome));
        }
    }
}

TEST(EncounterFormParsing, SkillListsAndCooldowns) {
    // Empty pieces between, before and after commas are dropped, and the order written is kept.
    EXPECT_THAT(parseSkillList("2,,3"), ElementsAre(2, 3));
    EXPECT_THAT(parseSkillList(",,2,"), ElementsAre(2));
    EXPECT_THAT(parseSkillList("3,2,1"), ElementsAre(3, 2, 1));
    EXPECT_TRUE(parseSkillList(",,").empty());
    EXPECT_TRUE(parseSkillList("").empty());
    // The blank piece passes parseWholeNumber as absent and so fails with the missing-skill
    // sentence, while "x" fails inside parseWholeNumber with the whole-number sentence.
    EXPECT_EQ(parseFailure(parseSkillList, "2, ,3"), kMissing);
    EXPECT_EQ(parseFailure(parseSkillList, "2,x"), kWhole);

    using Cooldowns = std::map<std::int64_t, std::int64_t>;
    // The blanks around each pair are trimmed by parseWholeNumber.
    EXPECT_EQ(parseCooldowns("2=4, 3=5"), (Cooldowns{{2, 4}, {3, 5}}));
    EXPECT_TRUE(parseCooldowns("").empty());
    EXPECT_TRUE(parseCooldowns(",,").empty());
    // " =4" has a blank skill that is read as absent, and " , ," gives pieces of one blank part
    // each; "a=4" and "2=4.5" throw the whole-number sentence from inside parseWholeNumber before
    // the cooldown check is reached.
    const struct {
        const char* text;
        const std::string& sentence;
    } refused[] = {
        {"2=4,2=5", kCooldown}, {"2=", kCooldown}, {"=4", kCooldown}, {"2=4=6", kCooldown},
        {" =4", kCooldown},     {" , ,", kCooldown}, {"a=4", kWhole},   {"2=4.5", kWhole},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseFailure(parseCooldowns, c.text), c.sentence);
    }
}

// Four active skills: A1 to A4.
raid::Champion fourSkillChampion(const std::string& id, const std::string& name) {
    std::vector<raid::Skill> skills;
    for (const char* skillName : {"Strike", "Blast", "Ward", "Storm"})
        skills.push_back(raid::testing::skill(skillName, raid::SkillTarget::enemySingle));
    // Only the second skill gets a cooldown, so the skill lines show 3 for A2 and 1 for the rest.
    skills[1].cooldown = 3;
    return raid::testing::champion(id, name, std::move(skills));
}

EncounterForm formFor(raid::GameContent content, raid::EncounterContext context = {}) {
    // Zed is passed before Amy, so the first champion as passed and the first by name differ, and
    // the selection and sort checks rely on that.
    return EncounterForm::make(content, {fourSkillChampion("zed", "Zed"), fourSkillChampion("amy", "Amy")},
                               std::move(context));
}

TEST(EncounterFormApply, RefusesEachFaultWithItsSentenceAndKeepsWhatWasTyped) {
    // Stage -3 and 0 pass the parser, which lets zero and negatives through, and are refused by
    // the encounter's checks; the opener "3,2" is refused as a whole number; action 5 gets past
    // parsing and the preset checks and is refused only when tried against Amy's four actions.
    const struct {
        const char* name;
        std::function<void(EncounterForm&)> type;
        const std::string& sentence;
    } cases[] = {
        {"stage 1.5", [](auto& f) { f.stage = "1.5"; }, kWhole},
        {"stage -3", [](auto& f) { f.stage = "-3"; }, kEncounter},
        {"stage 0", [](auto& f) { f.stage = "0"; }, kEncounter},
        {"speed inf", [](auto& f) { f.speed = "inf"; }, kNumber},
        {"speed 6000", [](auto& f) { f.speed = "6000"; }, kEncounter},
        {"accuracy 0", [](auto& f) { f.accuracy = "0"; }, kEncounter},
        {"shield hits 101", [](auto& f) { f.shieldHits = "101"; }, kEncounter},
        {"rotation over 128 bytes", [](auto& f) { f.value.rotation = std::string(129, 'x'); }, kEncounter},
        {"five heads active",
         [](auto& f) {
             // Sets the first five heads of raid::kAllHydraHeads active, which the encounter's
             // checks refuse.
             for (std::size_t i = 0; i < 5; ++i) f.setHeadStartsActive(raid::kAllHydraHeads[i], true);
         },
         kEncounter},
        {"A1 disabled", [](auto& f) { f.drafts["zed"] = {true, "1", "", "", ""}; }, kPreset},
        {"cooldown 2=0", [](auto& f) { f.drafts["zed"] = {true, "", "", "", "2=0"}; }, kPreset},
        {"priorities 2,2", [](auto& f) { f.drafts["zed"] = {true, "", "2,2", "", ""}; }, kPreset},
        {"priority disabled", [](auto& f) { f.drafts["zed"] = {true, "2", "2", "", ""}; }, kPreset},
        {"opener 3,2", [](auto& f) { f.drafts["zed"] = {true, "", "", "3,2", ""}; }, kWhole},
        {"disabled 2, ,3", [](auto& f) { f.drafts["zed"] = {true, "2, ,3", "", "", ""}; }, kMissing},
        {"cooldown twice", [](auto& f) { f.drafts["amy"] = {true, "", "", "", "2=4,2=5"}; }, kCooldown},
        {"action 5 of four", [](auto& f) { f.drafts["amy"] = {true, "", "5", "", ""}; }, kActiveForm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh form for each case, so that one fault cannot hide another.
        EncounterForm form = formFor(raid::GameContent::clanBoss);
        c.type(form);
        // Copies are taken before apply to show that a refused apply leaves the typed texts and
        // drafts as they were.
        const auto drafts = form.drafts;
        const std::string stage = form.stage;
        EXPECT_FALSE(form.apply().has_value());
        EXPECT_EQ(form.error, c.sentence);
        EXPECT_EQ(form.drafts, drafts);
        EXPECT_EQ(form.stage, stage);
    }
}

TEST(EncounterFormApply, WritesTheNumbersAndPresetsAndShowsThemBackOnTheNextOpening) {
    raid::EncounterContext stored;
    stored.stage = 7;   // Clan Boss shows no stage field: it passes through
    // The ghost preset names no champion in the roster, yet make still gives it a draft, so apply
    // rebuilds it without trying it against any champion.
    stored.presets["ghost"] = raid::BattleSkillPreset::make({}, {9}, std::nullopt, {});
    EncounterForm form = formFor(raid::GameContent::clanBoss, stored);
    form.speed = "250";
    form.accuracy = " 1e3 ";
    // Blanks inside the texts are trimmed piece by piece; disabled is typed as 3,2 and, as the
    // reopened draft below shows, comes back ascending.
    form.drafts["zed"] = {true, "3,2", "4, 1", " 4 ", "3=5, 2=4"};
    form.drafts["amy"] = {false, "2", "", "", ""};   // switched off: no preset, texts kept
    const auto saved = form.apply();
    ASSERT_TRUE(saved.has_value()) << form.error.value_or("");
    EXPECT_EQ(saved->stage, 7);
    EXPECT_EQ(saved->bossSpeed, 250.0);
    EXPECT_EQ(saved->accuracyReference, 1000.0);
    // A preset for a champion outside the roster is not tried against one and is kept.
    ASSERT_EQ(saved->presets.size(), 2u);
    EXPECT_EQ(saved->presets.at("zed"), raid::BattleSkillPreset::make({2, 3}, {4, 1}, 4, {{2, 4}, {3, 5}}));
    EXPECT_FALSE(saved->presets.contains("amy"));
    EXPECT_EQ(form.drafts.at("amy").disabled, "2");

    // Reopening through make writes the saved numbers back as text, with bossSpeed going through
    // decimalText as "250.0".
    const EncounterForm reopened = formFor(raid::GameContent::clanBoss, *saved);
    EXPECT_EQ(reopened.stage, "7");
    EXPECT_EQ(reopened.speed, "250.0");
    EXPECT_EQ(reopened.accuracy, "1000.0");
    EXPECT_EQ(reopened.drafts.at("zed"), (PresetDraft{true, "2,3", "4,1", "4", "2=4,3=5"}));
    EXPECT_FALSE(reopened.drafts.contains("amy"));
    // The first stored preset that names a roster champion is shown.
    EXPECT_EQ(reopened.selectedChampion, "zed");
    // The roster is sorted by name, which puts Amy first, while the selection stays on zed.
    EXPECT_EQ(reopened.roster.front().name, "Amy");

    // Switched on with every text empty: a preset of nothing.
    EncounterForm empty = formFor(raid::GameContent::clanBoss);
    empty.selectedChampion = "amy";
    empty.editSelectedDraft().enabled = true;
    // A switched-on draft with every text blank parses to empty lists, no opener and no cooldowns,
    // which equals a default preset.
    EXPECT_EQ(empty.apply()->presets.at("amy"), raid::BattleSkillPreset{});
}

TEST(EncounterFormApply, ResetGivesTheDefaultEncounter) {
    raid::EncounterContext stored;
    stored.goal = raid::SelectionGoal::damage;
    stored.fullAuto = false;
    stored.bossSpeed = 190;
    stored.presets["zed"] = raid::BattleSkillPreset::make({2}, {}, std::nullopt, {});
    EncounterForm form = formFor(raid::GameContent::hydra, stored);
    // Set after make, so reset must clear the heads in value as well as the stored fields.
    form.setHeadStartsActive(raid::HydraHead::decay, true);
    form.reset();
    // reset keeps the selection that make took from the stored zed preset.
    EXPECT_EQ(form.selectedChampion, "zed");
    const auto saved = form.apply();
    ASSERT_TRUE(saved.has_value());
    // The drafts are gone after reset, so not even zed's preset is rebuilt.
    EXPECT_EQ(*saved, raid::EncounterContext{});
    const EncounterForm reopened = formFor(raid::GameContent::hydra, *saved);
    EXPECT_EQ(reopened.speed, "");
    EXPECT_TRUE(reopened.value.fullAuto);
    EXPECT_EQ(reopened.value.goal, raid::SelectionGoal::balanced);
}

TEST(EncounterFormHeads, OneEntryPerHeadThatOnlyChangesTheTouchedField) {
    EncounterForm form = formFor(raid::GameContent::hydra);
    form.setHeadStartsActive(raid::HydraHead::decay, true);
    form.setHeadStartsActive(raid::HydraHead::decay, false);
    form.setHeadAffinity(raid::HydraHead::wrath, raid::Affinity::force);
    form.setHeadAffinity(raid::HydraHead::decay, raid::Affinity::void_);
    form.setHeadAffinity(raid::HydraHead::wrath, std::nullopt);
    // decay's entry was created first by setHeadStartsActive and keeps the affinity set later;
    // wrath's entry stays, with no affinity, after being cleared, since entries are never removed.
    EXPECT_EQ(form.value.heads, (std::vector<raid::HydraHeadContext>{
                                    {raid::HydraHead::decay, raid::Affinity::void_, false},
                                    {raid::HydraHead::wrath, std::nullopt, false},
                                }));
    EXPECT_EQ(form.headAffinity(raid::HydraHead::decay), raid::Affinity::void_);
    // torment has no entry, so it reads as off.
    EXPECT_FALSE(form.headStartsActive(raid::HydraHead::torment));
}

TEST(EncounterFormSections, EachContentShowsItsSections) {
    using raid::GameContent;
    const struct {
        GameContent content;
        // The fields are listed in the order stage, hydra, bossNumbers, shieldHits, presets.
        EncounterSections sections;
    } cases[] = {
        {GameContent::clanBoss, {false, false, true, false, true}},
        {GameContent::hydra, {false, true, true, false, true}},
        {GameContent::fireKnight, {true, false, true, true, true}},
        {GameContent::dragon, {true, false, true, false, true}},
        {GameContent::sandDevil, {true, false, true, false, true}},
        {GameContent::arenaOffense, {false, false, false, false, true}},
        {GameContent::arenaDefense, {false, false, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(raid::rawValue(c.content)));
        EXPECT_EQ(encounterSections(c.content, false), c.sections);
    }
    // An empty roster hides the presets section.
    EXPECT_FALSE(encounterSections(GameContent::clanBoss, true).presets);
}

TEST(EncounterFormPresets, SkillLinesAndTheFirstSelection) {
    EXPECT_THAT(presetSkillLines(fourSkillChampion("zed", "Zed")),
                ElementsAre("A1 \u00b7 Strike \u00b7 cooldown 1", "A2 \u00b7 Blast \u00b7 cooldown 3",
                            "A3 \u00b7 Ward \u00b7 cooldown 1", "A4 \u00b7 Storm \u00b7 cooldown 1"));
    // Without a stored preset of a roster champion, the first champion as passed, not by name.
    EncounterForm form = formFor(raid::GameContent::clanBoss);
    EXPECT_EQ(form.selectedChampion, "zed");
    // No draft exists until a preset control is edited, so the preset fields stay hidden.
    EXPECT_EQ(form.selectedDraft(), nullptr);
    EXPECT_FALSE(form.showsPresetFields());
    // editSelectedDraft creates zed's draft, and switching it on shows the fields.
    form.editSelectedDraft().enabled = true;
    EXPECT_TRUE(form.showsPresetFields());
    // An empty roster leaves the selection as an empty string.
    EXPECT_EQ(EncounterForm::make(raid::GameContent::clanBoss, {}, {}).selectedChampion, "");
}

}  // namespace encounter_form_test
}  // namespace vq
