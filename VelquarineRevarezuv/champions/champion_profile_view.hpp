// The champion profile sheet: everything known about one catalogue champion — the header, why a
// team card picked it, the builds captured for each owned copy, its leader aura, its skills with
// their effects, the synergy traits it brings, its place in the roster (add it, or edit its
// roster settings) and a way to report a data error by e-mail. Opened by the finder, the roster
// and the team cards; it follows the roster store, and its only write is "Add to roster".
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include <QDialog>
#include <QPointer>

#include "catalogue/champion.hpp"
#include "champions/list_sheet.hpp"
#include "champions/profile_text.hpp"
#include "store/roster_store.hpp"
#include "ui/app_environment.hpp"

class QVBoxLayout;

namespace vq {

class ChampionProfileView : public ListSheet {
    Q_OBJECT
public:
    using TeamContext = ChampionProfileTeamContext;

    // `env` must outlive the sheet (the application's environment does). Without a team context
    // the reasons section is left out.
    ChampionProfileView(const raid::Champion& champion, std::optional<TeamContext> teamContext, const AppEnvironment& env,
                        QWidget* parent);
    ~ChampionProfileView() override;

    const raid::Champion& champion() const { return champion_; }
    // The champion's roster row as the store holds it now, or null.
    std::shared_ptr<OwnedChampion> ownedRecord() const;
    // A new row entered by hand, saved at once; a failed save rolls the store back and shows
    // "Couldn't update roster" with the store's sentence.
    void addToRoster();
    // The roster settings sheet while "Edit roster settings" has it open, else null.
    QDialog* rosterSettingsSheet() const { return settingsSheet_; }

private:
    // Rebuilds what depends on the roster row, when it changed: the synced builds and the
    // roster section.
    void refreshRoster();
    void openRosterSettings();

    raid::Champion champion_;
    std::optional<TeamContext> teamContext_;
    const AppEnvironment& env_;
    RosterStore* store_;
    RosterStore::Observation observation_;
    QWidget* syncedHolder_;
    QVBoxLayout* syncedSections_;
    QWidget* rosterHolder_;
    QVBoxLayout* rosterSection_;
    QPointer<QDialog> settingsSheet_;   // null once it is gone
    // What the roster-dependent parts were last built from.
    std::shared_ptr<OwnedChampion> shownRow_;
    bool builtOnce_ = false;
    std::optional<std::string> shownSyncedData_;
    std::vector<std::string> shownReadiness_;
};

// Opens the profile of the catalogue champion `championId` as a window-modal sheet over
// `parent` (without blocking) and returns it; null when the catalogue has no such champion.
// The sheet deletes itself when closed; `env` must outlive it. Team cards pass their context.
ChampionProfileView* openChampionProfile(QWidget* parent, const AppEnvironment& env, std::string_view championId,
                                         std::optional<ChampionProfileTeamContext> teamContext = std::nullopt);

}  // namespace vq
