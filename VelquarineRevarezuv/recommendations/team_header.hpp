// The header row over each recommended team: its title ("Top pick", "Alternative 1", Hydra's
// "Key 1 team") in gold for the top pick, and the share button. Sharing offers the team's
// image and message: "Save Image…", "Copy Image" and "Copy Message".
#pragma once

#include <optional>
#include <string>

#include <QWidget>

#include "teams/team_share_image.hpp"
#include "ui/app_environment.hpp"

class QToolButton;

namespace vq {

class TeamHeader : public QWidget {
    Q_OBJECT
public:
    TeamHeader(const QString& title, bool highlighted, TeamShareImage image, AppServices services,
               QWidget* parent = nullptr);
    QToolButton* shareButton() const { return share_; }

private:
    void saveImage();

    TeamShareImage image_;
    AppServices services_;
    QToolButton* share_;
};

}  // namespace vq
