// The "Battle records" sheet of one recommended team: what is stored for its lineup (the
// attempts saved before, each expandable and exportable, and the count of older ratings), the
// team as it was fielded, and the form that saves one more attempt. The history follows the
// store as it changes; Close saves nothing; a failed save or export shows "Couldn't save battle
// record" and keeps the sheet open with every entry as typed. The form's rules are
// battle_record_form.hpp, the history's battle_record_history.hpp.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "champions/list_sheet.hpp"
#include "store/roster_store.hpp"
#include "teams/battle_record_form.hpp"
#include "teams/battle_record_history.hpp"
#include "ui/app_environment.hpp"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QMessageBox;
class QVBoxLayout;

namespace vq {

class GrowingTextField;

class TeamBattleRecordView : public ListSheet {
    Q_OBJECT
public:
    // The environment's SQLite store, file dialogs and clock are required.
    TeamBattleRecordView(QWidget* parent, const AppEnvironment& environment, raid::TeamBattleSetup setup);

    const BattleRecordForm& form() const { return form_; }
    const BattleRecordHistory& history() const { return history_; }
    const std::set<std::string>& expandedAttempts() const { return expandedAttempts_; }
    QMessageBox* alert() const { return alert_; }

    // The toolbar's "Save attempt": closes the sheet after one record is saved.
    void saveAttempt();
    // Expands or collapses one saved attempt, by its evidence id.
    void toggleAttempt(const std::string& evidenceID);
    // Asks for a file and writes the record's stored bytes to it unchanged.
    void exportAttempt(const TeamFeedback& record);

private:
    void buildTeamSection();
    void buildResultSection();
    void buildHowSection();
    // Reads the stored records again and lays out the history sections.
    void showHistory();
    QWidget* attemptEntry(const std::shared_ptr<TeamFeedback>& record, std::size_t position);
    void showOutcome();
    void showAlert();

    RosterStore& store_;
    AppServices services_;
    BattleRecordForm form_;
    std::optional<std::string> currentFingerprint_;
    BattleRecordHistory history_;
    std::set<std::string> expandedAttempts_;
    RosterStore::Observation observation_;
    QMessageBox* alert_ = nullptr;

    QWidget* historyHolder_ = nullptr;
    QVBoxLayout* historySections_ = nullptr;
    QDateTimeEdit* resultTime_ = nullptr;
    QComboBox* outcome_ = nullptr;
    QComboBox* goalMet_ = nullptr;
    QComboBox* turnLimit_ = nullptr;
    QComboBox* fullAuto_ = nullptr;
    GrowingTextField* failureReason_ = nullptr;
    QLabel* failureReasonLabel_ = nullptr;
};

// Opens the sheet for a team's setup window-modal over `parent` (not blocking) and returns it;
// it deletes itself when closed.
TeamBattleRecordView* openBattleRecordSheet(QWidget* parent, const AppEnvironment& environment,
                                            raid::TeamBattleSetup setup);

}  // namespace vq
