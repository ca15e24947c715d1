// The main window's content once ready: a sidebar of the five sections beside the screen of
// the selected one. Sections whose screens come later show an empty page with their title.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QWidget>

#include "catalogue/game_content.hpp"
#include "shell/root_section.hpp"
#include "store/roster_store.hpp"
#include "ui/app_environment.hpp"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QStackedWidget;

namespace vq {

class AccountView;
class CaptureImportLink;
class NavigationStack;
class RosterBrowserView;
class Sheet;
class SidebarStatusCard;

class RootView : public QWidget {
    Q_OBJECT
public:
    explicit RootView(const AppEnvironment& environment, QWidget* parent = nullptr);
    ~RootView() override;

    // None selected shows the Build screen.
    std::optional<RootSection> section() const { return section_; }
    void setSection(std::optional<RootSection> section);
    QWidget* currentPage() const;
    QWidget* page(RootSection section) const { return pages_.at(section); }
    // The section's own navigation: its screen at the root, details pushed over it.
    NavigationStack* navigation(RootSection section) const { return stacks_.at(section); }
    // Re-reads the roster for the header's copy count.
    void refreshRoster();
    // The sidebar's foot; it shows the roster import error it is given.
    SidebarStatusCard* statusCard() const { return statusCard_; }

    // "Roster import: " and the importer's sentence for the last capture that was not added
    // to the roster; none once one was.
    const std::optional<std::string>& importError() const { return importError_; }
    // The Account and iPhone sync sheet while it is shown.
    Sheet* accountSheet() const { return accountSheet_; }

Q_SIGNALS:
    void importErrorChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Tab follows the screen's order, sidebar then page; Return presses the focused button.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* makeSidebar();
    // The window's long-lived work with the models: resuming phone sync, the capture-file
    // watch and the import of each new capture; stopped when the window goes away.
    void startModelWork();
    void stopModelWork();
    void updateAccountSheet();
    // Pushes the content's team builder page over the Build grid.
    void openTeamBuilder(raid::GameContent content);
    void setImportError(std::optional<std::string> error);
    // Shows the section `step` rows below (above, when negative) the one shown, if any.
    void stepSection(int step);

    const AppEnvironment& env_;
    std::optional<RootSection> section_ = RootSection::build;
    QButtonGroup* rows_ = nullptr;
    QStackedWidget* detail_ = nullptr;
    std::map<RootSection, QWidget*> pages_;
    std::map<RootSection, NavigationStack*> stacks_;
    QLabel* copyCount_ = nullptr;
    SidebarStatusCard* statusCard_ = nullptr;
    bool firstShown_ = false;
    AccountView* account_ = nullptr;
    RosterBrowserView* roster_ = nullptr;
    Sheet* accountSheet_ = nullptr;
    std::unique_ptr<CaptureImportLink> importLink_;
    // Every change of the store, this window's imports and other programs' saves alike.
    RosterStore::Observation rosterObservation_;
    std::optional<std::string> importError_;
};

// "N champion copies" under the sidebar's product name.
QString championCopiesText(std::int64_t count);

}  // namespace vq
