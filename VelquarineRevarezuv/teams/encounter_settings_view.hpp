// The "Battle settings" sheet: what the player knows about one battle of a content (the goal,
// the stage, Hydra's set-up, boss numbers they have confirmed and, per champion, an Auto skill
// preset). Cancel closes it and saves nothing; Apply runs every check of the form and hands the
// finished encounter to the caller once, or keeps the sheet open behind the "Check battle
// settings" alert. The form's rules are encounter_form.hpp.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "champions/list_sheet.hpp"
#include "teams/encounter_form.hpp"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMessageBox;
class QVBoxLayout;

namespace vq {

class EncounterSettingsView : public ListSheet {
    Q_OBJECT
public:
    using OnSave = std::function<void(const raid::EncounterContext&)>;

    // `roster`: the champions of the screen's current recommendation request (empty when it
    // has none); `context`: the content's stored encounter.
    EncounterSettingsView(QWidget* parent, raid::GameContent content, std::vector<raid::Champion> roster,
                          raid::EncounterContext context, OnSave onSave);

    const EncounterForm& form() const { return form_; }
    // The toolbar's actions.
    void apply();
    void reset();
    QMessageBox* alert() const { return alert_; }

private:
    void buildGoalSection();
    void buildStageSection();
    void buildHydraSection();
    void buildBossNumbersSection(bool showsShieldHits);
    void buildPresetsSection();
    // Shows what the form holds now (after Reset, or a change of the selected champion).
    void showForm();
    void showPreset();
    void showAlert();

    EncounterForm form_;
    OnSave onSave_;
    QMessageBox* alert_ = nullptr;

    QComboBox* goal_ = nullptr;
    QCheckBox* fullAuto_ = nullptr;
    QLineEdit* stage_ = nullptr;
    QComboBox* hydraDifficulty_ = nullptr;
    QLineEdit* rotation_ = nullptr;
    std::map<raid::HydraHead, std::pair<QCheckBox*, QComboBox*>> heads_;
    QLineEdit* speed_ = nullptr;
    QLineEdit* accuracy_ = nullptr;
    QLineEdit* shieldHits_ = nullptr;
    QComboBox* champion_ = nullptr;
    QWidget* skills_ = nullptr;
    QVBoxLayout* skillLines_ = nullptr;
    QCheckBox* usePreset_ = nullptr;
    std::vector<QWidget*> presetRows_;
    QLineEdit* disabled_ = nullptr;
    QLineEdit* priorities_ = nullptr;
    QLineEdit* opener_ = nullptr;
    QLineEdit* cooldowns_ = nullptr;
};

// Opens the sheet window-modal over `parent` (not blocking) and returns it; it deletes itself
// when closed. `onSave` receives a valid new encounter once, and the sheet then closes.
EncounterSettingsView* openEncounterSettings(QWidget* parent, raid::GameContent content,
                                             const std::vector<raid::Champion>& roster,
                                             const raid::EncounterContext& context,
                                             std::function<void(const raid::EncounterContext&)> onSave);

}  // namespace vq
