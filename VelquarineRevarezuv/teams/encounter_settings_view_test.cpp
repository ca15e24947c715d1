/*
 * Drives the Battle settings sheet as a user would and checks what it shows and what it saves.
 * OpenSheet builds a shown sheet with no parent and records every context that onSave receives;
 * named and shows look up widgets by the object names the view sets. The tests cover which
 * sections each content builds, preset drafts that follow the chosen champion, placeholders that
 * fit their fields, a failed Apply and its alert, the wheel passing over pickers, and Reset and
 * Cancel.
 */
#include "teams/encounter_settings_view.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include <gmock/gmock.h>

#include "testing/catalogue_fixtures.hpp"
#include "testing/widget_testing.hpp"

namespace vq {
namespace encounter_settings_view_test {

// Three single-target skills, so the presets section has skill lines to show for this champion.
raid::Champion presetChampion(const std::string& id, const std::string& name) {
    std::vector<raid::Skill> skills;
    for (const char* skillName : {"Strike", "Blast", "Ward"})
        skills.push_back(raid::testing::skill(skillName, raid::SkillTarget::enemySingle));
    return raid::testing::champion(id, name, std::move(skills));
}

// A sheet over nothing, with what `onSave` received.
struct OpenSheet {
    // Declared before sheet, so it is constructed before the onSave lambda can use it and
    // destroyed after the sheet.
    std::vector<raid::EncounterContext> saved;
    EncounterSettingsView sheet;

    OpenSheet(raid::GameContent content, std::vector<raid::Champion> roster, raid::EncounterContext context = {})
        : sheet(nullptr, content, std::move(roster), std::move(context),
                [this](const raid::EncounterContext& c) { saved.push_back(c); }) {
        sheet.show();
    }
    template <class T = QWidget>
    T* named(const char* name) const {
        return testing::find<T>(&sheet, QString::fromLatin1(name));
    }
    bool shows(const char* name) const {
        const QWidget* widget = named(name);
        // True only for a widget that exists and would be visible along with the sheet; a widget
        // that can't be found counts as not shown.
        return widget && widget->isVisibleTo(&sheet);
    }
    void type(const char* field, const QString& text) {
        // setText emits textChanged but never textEdited, and textEdited is the signal the view
        // listens to, so the helper emits it itself.
        named<QLineEdit>(field)->setText(text);
        Q_EMIT named<QLineEdit>(field)->textEdited(text);
    }
};

TEST(EncounterSettingsView, EachContentShowsItsSectionsAndControls) {
    using raid::GameContent;
    // For each content, whether the stage, the Hydra controls, boss speed and shield hits show.
    // For example, fireKnight shows stage and shield hits, while arenaOffense shows no boss
    // numbers at all. The goal and champion pickers show for every content.
    const struct {
        GameContent content;
        bool stage, hydra, speed, shieldHits;
    } cases[] = {
        {GameContent::clanBoss, false, false, true, false},  {GameContent::hydra, false, true, true, false},
        {GameContent::fireKnight, true, false, true, true},  {GameContent::iceGolem, true, false, true, false},
        {GameContent::arenaOffense, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(raid::rawValue(c.content)));
        OpenSheet open(c.content, {presetChampion("zed", "Zed")});
        EXPECT_EQ(open.sheet.windowTitle(), QStringLiteral("Battle settings"));
        EXPECT_TRUE(open.shows("encounterGoal"));
        EXPECT_EQ(open.shows("encounterStage"), c.stage);
        EXPECT_EQ(open.shows("hydraDifficulty"), c.hydra);
        EXPECT_EQ(open.shows("hydraHeadActive-suffering"), c.hydra);
        EXPECT_EQ(open.shows("encounterBossSpeed"), c.speed);
        EXPECT_EQ(open.shows("encounterShieldHits"), c.shieldHits);
        EXPECT_TRUE(open.shows("presetChampion"));
        EXPECT_GE(open.sheet.minimumWidth(), 600);
        EXPECT_GE(open.sheet.minimumHeight(), 600);
    }
}

TEST(EncounterSettingsView, PresetFieldsFollowTheChosenChampionsToggle) {
    OpenSheet open(raid::GameContent::clanBoss, {presetChampion("zed", "Zed"), presetChampion("amy", "Amy")});
    // Name order in the picker; the first champion as passed is selected.
    EXPECT_EQ(open.named<QComboBox>("presetChampion")->itemText(0), QStringLiteral("Amy"));
    EXPECT_EQ(open.named<QComboBox>("presetChampion")->currentText(), QStringLiteral("Zed"));
    EXPECT_TRUE(open.shows("presetSkills"));
    EXPECT_FALSE(open.named<QCheckBox>("useExplicitPreset")->isChecked());
    EXPECT_FALSE(open.shows("presetDisabled"));

    // The click emits toggled, which enables Zed's draft and reveals the preset fields, at first
    // empty.
    open.named<QCheckBox>("useExplicitPreset")->click();
    EXPECT_TRUE(open.shows("presetDisabled"));
    EXPECT_EQ(open.named<QLineEdit>("presetDisabled")->text(), QString());
    open.type("presetDisabled", QStringLiteral("3"));

    // Another champion: its own (empty) draft; coming back shows the texts typed.
    Q_EMIT open.named<QComboBox>("presetChampion")->activated(0);
    // Row 0 is Amy, whose draft was never enabled, so the fields hide.
    EXPECT_FALSE(open.shows("presetDisabled"));
    Q_EMIT open.named<QComboBox>("presetChampion")->activated(1);
    EXPECT_EQ(open.named<QLineEdit>("presetDisabled")->text(), QStringLiteral("3"));

    // Apply stores the typed "3" as the list {3} under Zed's id and accepts, which hides the
    // sheet.
    open.named<QPushButton>("applyEncounterSettings")->click();
    ASSERT_EQ(open.saved.size(), 1u);
    EXPECT_EQ(open.saved[0].presets.at("zed").disabled, std::vector<std::int64_t>{3});
    EXPECT_FALSE(open.sheet.isVisible());
}

// The placeholders are the examples of what to type: each shows whole in its field, at the
// sheet's smallest size too.
TEST(EncounterSettingsView, EveryFieldShowsItsWholePlaceholder) {
    OpenSheet open(raid::GameContent::fireKnight, {presetChampion("zed", "Zed")});
    open.named<QCheckBox>("useExplicitPreset")->click();
    // Checked at the size the sheet opened with and again at its minimum size, after spin lets the
    // layout settle.
    for (const QSize size : {open.sheet.size(), open.sheet.minimumSize()}) {
        open.sheet.resize(size);
        testing::spin(10);
        const auto fields = open.sheet.findChildren<QLineEdit*>();
        // With presets on, fireKnight shows stage, speed, accuracy, shield hits and the four
        // preset fields.
        ASSERT_GE(fields.size(), 7);
        for (const QLineEdit* field : fields) {
            if (!field->isVisibleTo(&open.sheet) || field->placeholderText().isEmpty()) continue;
            SCOPED_TRACE(field->placeholderText().toStdString());
            QStyleOptionFrame option;
            option.initFrom(field);
            option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
            // Rebuilds the text area the way QLineEdit lays out its contents: the style's contents
            // rectangle, less the text margins.
            const QRect text = field->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                                   .marginsRemoved(field->textMargins())
                                   .adjusted(2, 0, -2, 0);   // the line edit's own margin each side
            // The whole placeholder's advance must fit within that width.
            EXPECT_LE(field->fontMetrics().horizontalAdvance(field->placeholderText()), text.width());
        }
    }
}

TEST(EncounterSettingsView, AFailedApplySavesNothingAndShowsTheSentence) {
    OpenSheet open(raid::GameContent::hydra, {});
    EXPECT_FALSE(open.named("presetChampion"));   // empty roster: no presets section
    // Toggles five heads from their default state; Apply is then expected to fail with
    // kEncounterCheckSentence.
    for (const char* head : {"decay", "torment", "blight", "mischief", "wrath"})
        open.named<QCheckBox>((std::string("hydraHeadActive-") + head).c_str())->click();
    open.named<QPushButton>("applyEncounterSettings")->click();
    EXPECT_TRUE(open.saved.empty());
    ASSERT_NE(open.sheet.alert(), nullptr);
    // The alert's main text is the title; the sentence is in its informative text.
    EXPECT_EQ(open.sheet.alert()->text(), QStringLiteral("Check battle settings"));
    EXPECT_EQ(open.sheet.alert()->informativeText(), QString::fromUtf8(raid::kEncounterCheckSentence.data()));
    EXPECT_TRUE(open.sheet.isVisible());

    // OK clears the error; one head off, and the same sheet applies.
    open.sheet.alert()->buttons().front()->click();
    EXPECT_TRUE(testing::waitUntil([&] { return open.sheet.alert() == nullptr; }));
    EXPECT_FALSE(open.sheet.form().error.has_value());
    // Toggling wrath back makes the same sheet apply, and the saved context holds five heads.
    open.named<QCheckBox>("hydraHeadActive-wrath")->click();
    open.named<QPushButton>("applyEncounterSettings")->click();
    ASSERT_EQ(open.saved.size(), 1u);
    EXPECT_EQ(open.saved[0].heads.size(), 5u);
}

// Ten notches of the wheel over Torment's affinity scroll the sheet and choose nothing.
TEST(EncounterSettingsView, TheWheelScrollsTheSheetPastItsPickers) {
    OpenSheet open(raid::GameContent::hydra, {presetChampion("zed", "Zed")});
    auto* torment = open.named<QComboBox>("hydraHeadAffinity-torment");
    ASSERT_NE(torment, nullptr);
    const int unknown = torment->currentIndex();
    // Ten notches must scroll the sheet (scrolled above 0) while choicesKept stays true and
    // Torment's row is unchanged.
    const testing::WheelPast past = testing::turnWheelPast(torment, 10);
    EXPECT_GT(past.scrolled, 0);
    EXPECT_TRUE(past.choicesKept);
    EXPECT_EQ(torment->currentIndex(), unknown);
    // A second, untouched sheet gives the baseline: the two applied encounters must be equal.
    OpenSheet untouched(raid::GameContent::hydra, {presetChampion("zed", "Zed")});
    for (OpenSheet* sheet : {&open, &untouched}) sheet->named<QPushButton>("applyEncounterSettings")->click();
    ASSERT_EQ(open.saved.size(), 1u);
    ASSERT_EQ(untouched.saved.size(), 1u);
    EXPECT_EQ(open.saved[0], untouched.saved[0]) << "the wheel chose something";
}

TEST(EncounterSettingsView, ResetShowsTheDefaultAndCancelSavesNothing) {
    raid::EncounterContext stored;
    stored.goal = raid::SelectionGoal::fastClear;
    stored.stage = 20;
    stored.fullAuto = false;
    // A stored context with fastClear, stage 20 and Full Auto off, shown for spider with an empty
    // roster.
    OpenSheet open(raid::GameContent::spider, {}, stored);
    EXPECT_EQ(open.named<QLineEdit>("encounterStage")->text(), QStringLiteral("20"));
    EXPECT_EQ(open.named<QComboBox>("encounterGoal")->currentText(), QStringLiteral("Fast clear candidate"));
    // Reset brings back an empty stage, the Balanced team goal and Full Auto on.
    open.named<QPushButton>("resetEncounterSettings")->click();
    EXPECT_EQ(open.named<QLineEdit>("encounterStage")->text(), QString());
    EXPECT_EQ(open.named<QComboBox>("encounterGoal")->currentText(), QStringLiteral("Balanced team"));
    EXPECT_TRUE(open.named<QCheckBox>("encounterFullAuto")->isChecked());
    // Cancel rejects the sheet: nothing reaches onSave and the sheet hides.
    open.named<QPushButton>("cancelEncounterSettings")->click();
    EXPECT_TRUE(open.saved.empty());
    EXPECT_FALSE(open.sheet.isVisible());
}

}  // namespace encounter_settings_view_test
}  // namespace vq
