/*
 * Builds the header row of a recommended team: a title label, gold when highlighted, and a Share
 * tool button. The button's instant popup menu saves the team's image to a PNG file, copies that
 * image, or copies the team's share message. Copying goes through the clipboard of the app
 * services the header keeps, and saving goes through their file service. The share image and
 * services live in members, so each menu action reads the header's own copies for as long as the
 * header exists.
 */
#include "recommendations/team_header.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

#include "ui/alert_text.hpp"
#include "ui/icons.hpp"
#include "ui/styles.hpp"

namespace vq {

TeamHeader::TeamHeader(const QString& title, bool highlighted, TeamShareImage image, AppServices services,
                       QWidget* parent)
    : QWidget(parent), image_(std::move(image)), services_(services) {
    setObjectName(QStringLiteral("teamHeader"));
    auto* row = new QHBoxLayout(this);
    // Zero margins let the header line up with the card beneath it.
    row->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("teamHeaderTitle"));
    heading->setFont(style::displayFont(15, QFont::Normal));
    style::setTextColor(heading, highlighted ? style::accentGold() : style::secondaryText());
    row->addWidget(heading, 0, Qt::AlignBaseline);
    row->addStretch(1);

    const std::string_view titleText = raid::title(image_.content);
    // `raid::title` returns a string_view, which need not be null-terminated, so data and size are
    // passed explicitly.
    const QString contentTitle = QString::fromUtf8(titleText.data(), qsizetype(titleText.size()));
    share_ = new QToolButton;
    share_->setObjectName(QStringLiteral("shareTeam"));
    share_->setText(QStringLiteral("Share"));
    share_->setIcon(symbolIcon("square.and.arrow.up", style::accentGold()));
    share_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    share_->setFont(style::font(style::TextStyle::caption, QFont::DemiBold));
    share_->setAutoRaise(true);
    share_->setCursor(Qt::PointingHandCursor);
    // Hides the menu arrow (no image, zero width) so the button shows only its gold icon and text,
    // with no border.
    share_->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; padding: 2px; }"
                                         "QToolButton::menu-indicator { image: none; width: 0; }")
                              .arg(style::accentGold().name()));
    share_->setAccessibleName(QStringLiteral("Share this %1 team as an image").arg(contentTitle));
    // InstantPopup opens the menu on the first click rather than running a default action.
    share_->setPopupMode(QToolButton::InstantPopup);
    // The menu is parented to the button, so it is deleted along with it.
    auto* menu = new QMenu(share_);
    QAction* save = menu->addAction(QStringLiteral("Save Image\u2026"));
    save->setObjectName(QStringLiteral("saveTeamImage"));
    connect(save, &QAction::triggered, this, &TeamHeader::saveImage);
    QAction* copyImage = menu->addAction(QStringLiteral("Copy Image"));
    copyImage->setObjectName(QStringLiteral("copyTeamImage"));
    // With the header as context object, Qt drops these connections when the header is destroyed,
    // so `this` is never used after deletion.
    connect(copyImage, &QAction::triggered, this, [this] { services_.clipboard->setImage(image_.image()); });
    QAction* copyMessage = menu->addAction(QStringLiteral("Copy Message"));
    copyMessage->setObjectName(QStringLiteral("copyTeamMessage"));
    connect(copyMessage, &QAction::triggered, this,
            [this] { services_.clipboard->setText(QString::fromStdString(image_.shareMessage())); });
    share_->setMenu(menu);
    row->addWidget(share_, 0, Qt::AlignBaseline);
}

// A cancelled file dialog returns no path and nothing happens. saveTeamShareImage returns a
// message only on failure, and that message becomes the alert's informative text. The alert opens
// without blocking and deletes itself when closed.
void TeamHeader::saveImage() {
    const auto path = services_.files->saveFile(this, QStringLiteral("Save Image"), TeamShareImage::suggestedFileName(),
                                                QStringLiteral("PNG image (*.png)"));
    if (!path) return;
    if (const auto failure = saveTeamShareImage(image_, *path)) {
        auto* alert = makeAlert(QMessageBox::Warning, QStringLiteral("Couldn't save image"), QString::fromStdString(*failure), this);
        alert->setStandardButtons(QMessageBox::Ok);
        alert->setObjectName(QStringLiteral("shareSaveFailed"));
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->open();
    }
}

}  // namespace vq
