// The status card at the foot of the sidebar: the phone app link, one headline on the state
// of account reading, when the last capture was taken, a way to Account & Sync when something
// needs attention, the installed version, the update notice and the update button. It keeps
// no state of its own: it follows the models and the root view's import error.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QWidget>

#include "core/mac_update_release.hpp"
#include "ui/app_environment.hpp"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vq {

class SymbolLabel;

class SidebarStatusCard : public QWidget {
    Q_OBJECT
public:
    // `reviewAccount` selects the Account & Sync section. Without models only the phone link
    // and the version show.
    SidebarStatusCard(const AppEnvironment& environment, std::function<void()> reviewAccount, QWidget* parent = nullptr);

    // The root view's last roster import failure, shown while set.
    void setImportError(std::optional<std::string> error);

private:
    void refresh();

    const AppEnvironment& env_;
    std::optional<std::string> importError_;
    SymbolLabel* headline_ = nullptr;
    QLabel* captured_ = nullptr;
    QPushButton* review_ = nullptr;
    QVBoxLayout* noticeHolder_ = nullptr;
    std::optional<MacUpdateRelease> shownRelease_;
    QPushButton* update_ = nullptr;
};

}  // namespace vq
