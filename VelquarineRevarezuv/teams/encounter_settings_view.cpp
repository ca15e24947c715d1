/*
 * Builds the modal "Battle settings" sheet over an EncounterForm and keeps the two in step. Each
 * control writes its edits straight into form_ through its signal (activated, textEdited or
 * toggled). showForm and showPreset copy form_ back into the controls under QSignalBlocker, so a
 * refresh never feeds changes back into the form. Which sections exist depends on
 * encounterSections for the content and on whether the roster is empty, so controls of sections
 * that were not built stay null and refreshes check for that. Apply asks form_.apply for a
 * finished context: on success it goes once to onSave_ and the sheet accepts; on failure the sheet
 * stays open behind an alert that shows form_'s error.
 */
#include "teams/encounter_settings_view.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "champions/champion_vocabulary.hpp"
#include "teams/form_rows.hpp"
#include "ui/brand_panels.hpp"
#include "ui/qt_text.hpp"
#include "ui/save_failure_alert.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// Section captions, converted with qtext only when their section is built, so a section left out
// for the content never shows its caption.
constexpr std::string_view kGoalCaption =
    "The goal changes which teams fit best. It doesn't predict win rate, damage or clear time; only battles you "
    "record can show those.";
constexpr std::string_view kHydraCaption =
    "Pick up to four starting heads. All six can show up during a run, so the team still needs answers for the "
    "others.";
constexpr std::string_view kBossNumbersCaption =
    "Enter numbers you've confirmed for this stage or difficulty. Setting a stage doesn't fill them in. Accuracy is "
    "a target to gear toward, not a guarantee that debuffs land.";
constexpr std::string_view kPresetsCaption =
    "Use the skill numbers listed above. Disabled skills stop counting toward the team. Priorities, openers and "
    "cooldowns change the rotation estimate; targeting and exact Auto timing still need testing in game. Cooldowns "
    "you leave out use the fully booked value.";

// "Unknown", then the affinities: picker index 0 is no affinity.
std::vector<QString> affinityPickerTitles() {
    std::vector<QString> titles{QStringLiteral("Unknown")};
    for (const raid::Affinity affinity : raid::kAllAffinities) titles.push_back(qtext(displayName(affinity)));
    return titles;
}

// Turns a picker row back into an affinity. Row 0, a negative row and any row past the list give
// no affinity; otherwise row i maps to kAllAffinities[i-1], so row 1 gives the first affinity.
std::optional<raid::Affinity> affinityAt(int index) {
    if (index <= 0 || index > int(raid::kAllAffinities.size())) return std::nullopt;
    return raid::kAllAffinities[std::size_t(index - 1)];
}

// A linear search that maps back to the picker row: the affinity at position i shows at row i+1,
// and nullopt or an affinity not in the list shows at row 0, Unknown.
int affinityIndex(std::optional<raid::Affinity> affinity) {
    if (!affinity) return 0;
    for (std::size_t i = 0; i < raid::kAllAffinities.size(); ++i)
        if (raid::kAllAffinities[i] == *affinity) return int(i) + 1;
    return 0;
}

// Null fields belong to sections not built for this content and are skipped. The blocker silences
// textChanged, and setText runs only when the text differs, because QLineEdit::setText resets the
// caret and undo history even when the text is equal.
void showFieldText(QLineEdit* field, const std::string& text) {
    if (!field) return;
    const QSignalBlocker quiet(field);
    if (field->text() != qtext(text)) field->setText(qtext(text));
}

}  // namespace

// form_ is built from the content, roster and stored context before any section exists, because
// the section builders read form_.content and form_.roster and showForm reads form_.value.
EncounterSettingsView::EncounterSettingsView(QWidget* parent, raid::GameContent content,
                                             std::vector<raid::Champion> roster, raid::EncounterContext context,
                                             OnSave onSave)
    : ListSheet(parent, QStringLiteral("Battle settings"), new QPushButton(QStringLiteral("Cancel")),
                new QPushButton(QStringLiteral("Apply")), QSize(600, 600), QSize(680, 760)),
      form_(EncounterForm::make(content, std::move(roster), std::move(context))),
      onSave_(std::move(onSave)) {
    setObjectName(QStringLiteral("encounterSettings"));
    cancellationButton()->setObjectName(QStringLiteral("cancelEncounterSettings"));
    style::makeBordered(cancellationButton());
    connect(cancellationButton(), &QPushButton::clicked, this, &QDialog::reject);
    confirmationButton()->setObjectName(QStringLiteral("applyEncounterSettings"));
    style::makeProminent(confirmationButton());
    connect(confirmationButton(), &QPushButton::clicked, this, &EncounterSettingsView::apply);
    // Reset sits in the toolbar's automatic place: at the head of the form, leading.
    auto* reset = new QPushButton(QStringLiteral("Reset settings"));
    reset->setObjectName(QStringLiteral("resetEncounterSettings"));
    // In a dialog, push buttons otherwise become auto-default, so pressing Enter in a field could
    // trigger Reset.
    reset->setAutoDefault(false);
    style::makeLink(reset);
    connect(reset, &QPushButton::clicked, this, &EncounterSettingsView::reset);
    // A styled button ignores its own margins; its holder lines it up with the form.
    auto* resetHolder = new QWidget;
    auto* resetRow = new QHBoxLayout(resetHolder);
    resetRow->setContentsMargins(32, 0, 20, 0);
    resetRow->addWidget(reset, 0, Qt::AlignLeft);
    addFixedContent(resetHolder);

    // The goal section is always built. Stage, Hydra, boss numbers and presets depend on the
    // content, and the empty-roster flag can drop the presets section, which leaves champion_
    // null.
    const EncounterSections sections = encounterSections(form_.content, form_.roster.empty());
    buildGoalSection();
    if (sections.stage) buildStageSection();
    if (sections.hydra) buildHydraSection();
    if (sections.bossNumbers) buildBossNumbersSection(sections.shieldHits);
    if (sections.presets) buildPresetsSection();
    // Runs last, once every control exists, to put the stored context into them.
    showForm();
}

void EncounterSettingsView::buildGoalSection() {
    ListSection* section = addSection(QStringLiteral("What should this team do?"), qtext(kGoalCaption));
    std::vector<QString> goals;
    for (const raid::SelectionGoal goal : raid::kAllSelectionGoals) goals.push_back(qtext(raid::title(goal)));
    goal_ = makeFormPicker(QStringLiteral("Goal"), goals, QStringLiteral("encounterGoal"));
    // Picker rows follow the order of kAllSelectionGoals, so the row indexes that array directly.
    // activated fires only on a user choice, never on showForm's setCurrentIndex.
    connect(goal_, &QComboBox::activated, this,
            [this](int index) { form_.value.goal = raid::kAllSelectionGoals[std::size_t(index)]; });
    section->addRow(labelledFormRow(QStringLiteral("Goal"), goal_));
    fullAuto_ = makeFormToggle(QStringLiteral("Full Auto"), QStringLiteral("encounterFullAuto"));
    connect(fullAuto_, &QCheckBox::toggled, this, [this](bool on) { form_.value.fullAuto = on; });
    section->addRow(fullAuto_);
}

void EncounterSettingsView::buildStageSection() {
    ListSection* section = addSection(QStringLiteral("Stage"));
    stage_ = makeFormField(QStringLiteral("Stage (optional)"), QStringLiteral("encounterStage"));
    // Stage, speed, accuracy and shield hits are kept as the raw typed text on form_, apart from
    // form_.value; only the text the user types is recorded here.
    connect(stage_, &QLineEdit::textEdited, this, [this](const QString& text) { form_.stage = text.toStdString(); });
    section->addRow(labelledFormRow(QStringLiteral("Stage (optional)"), stage_));
}

void EncounterSettingsView::buildHydraSection() {
    ListSection* section = addSection(QStringLiteral("Hydra setup"), qtext(kHydraCaption));
    // Row 0 is Unknown, so row i+1 is kAllHydraDifficulties[i]; the lambda below and showForm both
    // keep this offset of one.
    std::vector<QString> difficulties{QStringLiteral("Unknown")};
    for (const raid::HydraDifficulty difficulty : raid::kAllHydraDifficulties)
        difficulties.push_back(qtext(raid::title(difficulty)));
    hydraDifficulty_ = makeFormPicker(QStringLiteral("Difficulty"), difficulties, QStringLiteral("hydraDifficulty"));
    connect(hydraDifficulty_, &QComboBox::activated, this, [this](int index) {
        form_.value.hydraDifficulty =
            index <= 0 ? std::nullopt : std::optional(raid::kAllHydraDifficulties[std::size_t(index - 1)]);
    });
    section->addRow(labelledFormRow(QStringLiteral("Difficulty"), hydraDifficulty_));
    rotation_ = makeFormField(QStringLiteral("Rotation or week (optional)"), QStringLiteral("hydraRotation"));
    connect(rotation_, &QLineEdit::textEdited, this,
            [this](const QString& text) { form_.value.rotation = text.toStdString(); });
    section->addRow(labelledFormRow(QStringLiteral("Rotation or week (optional)"), rotation_));
    // Each head gets one row: a starts-active toggle above an affinity picker. Their object names
    // end in rawValue(head), for example hydraHeadActive-suffering, so each control can be found
    // by head.
    for (const raid::HydraHead head : raid::kAllHydraHeads) {
        const QString name = qtext(raid::title(head));
        const QString key = qtext(raid::rawValue(head));
        auto* row = new QWidget;
        auto* stack = columnIn(row, 5);
        QCheckBox* active = makeFormToggle(name + QStringLiteral(" starts active"), QStringLiteral("hydraHeadActive-") + key);
        // head is captured by value, so each row's lambdas always write their own head.
        connect(active, &QCheckBox::toggled, this, [this, head](bool on) { form_.setHeadStartsActive(head, on); });
        stack->addWidget(active);
        QComboBox* affinity = makeFormPicker(name + QStringLiteral(" affinity"), affinityPickerTitles(),
                                             QStringLiteral("hydraHeadAffinity-") + key);
        connect(affinity, &QComboBox::activated, this,
                [this, head](int index) { form_.setHeadAffinity(head, affinityAt(index)); });
        stack->addWidget(labelledFormRow(name + QStringLiteral(" affinity"), affinity));
        // heads_ keeps each head's two controls so that showForm can refresh them; because it is a
        // std::map, the refresh runs in HydraHead order.
        heads_[head] = {active, affinity};
        section->addRow(row);
    }
}

void EncounterSettingsView::buildBossNumbersSection(bool showsShieldHits) {
    ListSection* section = addSection(QStringLiteral("Boss numbers you've checked (optional)"), qtext(kBossNumbersCaption));
    speed_ = makeFormField(QStringLiteral("Boss Speed"), QStringLiteral("encounterBossSpeed"));
    connect(speed_, &QLineEdit::textEdited, this, [this](const QString& text) { form_.speed = text.toStdString(); });
    section->addRow(labelledFormRow(QStringLiteral("Boss Speed"), speed_));
    accuracy_ = makeFormField(QStringLiteral("Accuracy to gear for"), QStringLiteral("encounterAccuracy"));
    connect(accuracy_, &QLineEdit::textEdited, this,
            [this](const QString& text) { form_.accuracy = text.toStdString(); });
    section->addRow(labelledFormRow(QStringLiteral("Accuracy to gear for"), accuracy_));
    // When encounterSections does not ask for shield hits, shieldHits_ stays null and
    // showFieldText skips it.
    if (!showsShieldHits) return;
    shieldHits_ = makeFormField(QStringLiteral("Shield hits required"), QStringLiteral("encounterShieldHits"));
    connect(shieldHits_, &QLineEdit::textEdited, this,
            [this](const QString& text) { form_.shieldHits = text.toStdString(); });
    section->addRow(labelledFormRow(QStringLiteral("Shield hits required"), shieldHits_));
}

void EncounterSettingsView::buildPresetsSection() {
    ListSection* section = addSection(QStringLiteral("Your skill presets"), qtext(kPresetsCaption));
    std::vector<QString> names;
    // Names follow form_.roster in its stored order, so picker row i is form_.roster[i].
    // showPreset relies on this when it turns the selected champion's address back into a row.
    for (const raid::Champion& champion : form_.roster) names.push_back(qtext(champion.name));
    champion_ = makeFormPicker(QStringLiteral("Champion"), names, QStringLiteral("presetChampion"));
    connect(champion_, &QComboBox::activated, this, [this](int index) {
        // Rejects -1 and any row outside the roster before indexing it.
        if (index < 0 || index >= int(form_.roster.size())) return;
        form_.selectedChampion = form_.roster[std::size_t(index)].id;
        showPreset();
    });
    section->addRow(labelledFormRow(QStringLiteral("Champion"), champion_));

    skills_ = new QWidget;
    skills_->setObjectName(QStringLiteral("presetSkills"));
    skillLines_ = columnIn(skills_, 3);
    section->addRow(skills_);

    usePreset_ = makeFormToggle(QStringLiteral("Set presets for this champion"), QStringLiteral("useExplicitPreset"));
    connect(usePreset_, &QCheckBox::toggled, this, [this](bool on) {
        // Changes only the selected champion's draft; showPreset then shows or hides the preset
        // rows to match.
        form_.editSelectedDraft().enabled = on;
        showPreset();
    });
    section->addRow(usePreset_);

    // Each preset field writes through a pointer to a PresetDraft member, so one helper serves all
    // four fields. Each row goes into presetRows_ so that showPreset can hide them together. The
    // helper captures section by reference and is only called before this function returns.
    const auto presetField = [&](const QString& label, const QString& name, std::string PresetDraft::*text) {
        QLineEdit* field = makeFormField(label, name);
        connect(field, &QLineEdit::textEdited, this,
                [this, text](const QString& typed) { form_.editSelectedDraft().*text = typed.toStdString(); });
        QWidget* row = labelledFormRow(label, field);
        section->addRow(row);
        presetRows_.push_back(row);
        return field;
    };
    disabled_ = presetField(QStringLiteral("Disabled skills, e.g. 2,3 (A1 always stays on)"),
                            QStringLiteral("presetDisabled"), &PresetDraft::disabled);
    priorities_ = presetField(QStringLiteral("Priority order, e.g. 3,2,1"), QStringLiteral("presetPriorities"),
                              &PresetDraft::priorities);
    opener_ = presetField(QStringLiteral("Opening skill, e.g. 3 (optional)"), QStringLiteral("presetOpener"),
                          &PresetDraft::opener);
    cooldowns_ = presetField(QStringLiteral("Your cooldowns, e.g. 2=4,3=5"), QStringLiteral("presetCooldowns"),
                             &PresetDraft::cooldowns);
    // Grouped so that the four fields share the width of the widest one, placeholder included.
    matchFormFieldWidths({disabled_, priorities_, opener_, cooldowns_});
}

// Each checkbox and picker is set under a blocker, because toggled fires on setChecked; text
// fields are handled by showFieldText. goal_ and fullAuto_ always exist, while the other controls
// may be null.
void EncounterSettingsView::showForm() {
    const raid::EncounterContext& value = form_.value;
    {
        const QSignalBlocker quiet(goal_);
        // There is no break, so the last match wins; a goal missing from the list leaves the
        // picker on its current row.
        for (std::size_t i = 0; i < raid::kAllSelectionGoals.size(); ++i)
            if (raid::kAllSelectionGoals[i] == value.goal) goal_->setCurrentIndex(int(i));
    }
    {
        const QSignalBlocker quiet(fullAuto_);
        fullAuto_->setChecked(value.fullAuto);
    }
    showFieldText(stage_, form_.stage);
    showFieldText(speed_, form_.speed);
    showFieldText(accuracy_, form_.accuracy);
    showFieldText(shieldHits_, form_.shieldHits);
    // hydraDifficulty_ stands in for the whole Hydra section: when it is null, rotation_ and
    // heads_ were never filled either.
    if (hydraDifficulty_) {
        const QSignalBlocker quiet(hydraDifficulty_);
        int index = 0;
        for (std::size_t i = 0; i < raid::kAllHydraDifficulties.size(); ++i)
            if (value.hydraDifficulty == raid::kAllHydraDifficulties[i]) index = int(i) + 1;
        hydraDifficulty_->setCurrentIndex(index);
        showFieldText(rotation_, value.rotation);
        for (const auto& [head, controls] : heads_) {
            const QSignalBlocker quietToggle(controls.first);
            const QSignalBlocker quietPicker(controls.second);
            controls.first->setChecked(form_.headStartsActive(head));
            controls.second->setCurrentIndex(affinityIndex(form_.headAffinity(head)));
        }
    }
    showPreset();
}

// Refreshes the presets section for the selected champion: the picker row, the skill caption
// lines, the toggle and the four fields. It runs after showForm, after a change of champion and
// after the toggle changes.
void EncounterSettingsView::showPreset() {
    if (!champion_) return;
    const raid::Champion* selected = form_.selectedRosterChampion();
    {
        const QSignalBlocker quiet(champion_);
        // The row is the selected champion's offset in form_.roster, so the second champion gives
        // 1, and with no champion selected, -1 empties the picker. This needs
        // selectedRosterChampion to point into form_.roster itself.
        champion_->setCurrentIndex(selected ? int(selected - form_.roster.data()) : -1);
    }
    // Empties the caption column: takeAt hands back each layout item, and both the widget and the
    // item are deleted so that repeated refreshes don't pile up lines.
    while (QLayoutItem* item = skillLines_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    skills_->setVisible(selected != nullptr);
    if (selected)
        for (const std::string& line : presetSkillLines(*selected)) skillLines_->addWidget(makeFormCaption(qtext(line)));
    // draft may be null; the toggle then shows off and the four fields show empty.
    const PresetDraft* draft = form_.selectedDraft();
    {
        const QSignalBlocker quiet(usePreset_);
        usePreset_->setChecked(draft && draft->enabled);
    }
    // Field visibility comes from form_.showsPresetFields and not from the toggle alone.
    const bool showsFields = form_.showsPresetFields();
    for (QWidget* row : presetRows_) row->setVisible(showsFields);
    showFieldText(disabled_, draft ? draft->disabled : std::string());
    showFieldText(priorities_, draft ? draft->priorities : std::string());
    showFieldText(opener_, draft ? draft->opener : std::string());
    showFieldText(cooldowns_, draft ? draft->cooldowns : std::string());
}

void EncounterSettingsView::reset() {
    // form_.reset restores the form's defaults, and showForm pushes them into every control (an
    // empty stage, the Balanced team goal and Full Auto on).
    form_.reset();
    showForm();
}

void EncounterSettingsView::apply() {
    // form_.apply yields a context only when its checks pass. An empty onSave_ is skipped, but the
    // sheet still accepts and closes.
    if (const auto context = form_.apply()) {
        if (onSave_) onSave_(*context);
        accept();
        return;
    }
    // On failure the sheet stays open and form_ keeps everything that was typed.
    showAlert();
}

void EncounterSettingsView::showAlert() {
    // An unset or empty form_.error falls back to a general sentence.
    const std::string sentence = form_.error && !form_.error->empty() ? *form_.error : "Please check the entered values.";
    // An alert that is already open only takes the new sentence, so repeated failed Applies never
    // stack alerts.
    if (alert_) {
        alert_->setText(qtext(sentence));
        return;
    }
    // The close callback forgets the alert and clears form_.error, so the next failure opens a
    // fresh alert.
    alert_ = openSaveFailureAlert(this, QStringLiteral("Check battle settings"), sentence, [this] {
        alert_ = nullptr;
        form_.error.reset();
    });
    alert_->setObjectName(QStringLiteral("encounterSettingsAlert"));
}

EncounterSettingsView* openEncounterSettings(QWidget* parent, raid::GameContent content,
                                             const std::vector<raid::Champion>& roster,
                                             const raid::EncounterContext& context,
                                             std::function<void(const raid::EncounterContext&)> onSave) {
    auto* sheet = new EncounterSettingsView(parent, content, roster, context, std::move(onSave));
    // WA_DeleteOnClose frees the sheet once it closes, so the returned pointer is only good until
    // then; open() shows it window-modal and returns at once.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

}  // namespace vq
