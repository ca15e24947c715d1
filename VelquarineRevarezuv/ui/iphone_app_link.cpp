/*
 * Builds the phone-edition link: a bordered button that opens the store URL made from the campaign
 * and, when asked for, a disclosure group whose QR code and instructions are built on first
 * expansion. The URL is fixed at construction and read by both the button and the code. Without
 * the download code, downloadCode() stays null.
 */
#include "ui/iphone_app_link.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/brand_panels.hpp"
#include "ui/disclosure_group.hpp"
#include "ui/focus_order.hpp"
#include "ui/icons.hpp"
#include "ui/open_link.hpp"
#include "ui/qr_code.hpp"
#include "ui/store_links.hpp"

namespace vq {

IPhoneAppLink::IPhoneAppLink(const std::string& campaign, bool showsDownloadCode, AppServices services, QWidget* parent)
    : QWidget(parent), url_(appStoreURL(campaign)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* link = new QPushButton(QStringLiteral("Get Velquarine for iPhone"));
    link->setObjectName(QStringLiteral("getIPhoneApp"));
    markStartsOutsideWindow(link);
    link->setToolTip(QStringLiteral("Open Velquarine on the App Store"));
    link->setAccessibleName(QStringLiteral("Open Velquarine on the App Store"));
    style::makeBordered(link);
    setTextButtonSymbol(link, "arrow.up.right.square", style::accentGold());
    // The URL is read when the button is clicked, and the services are captured by value.
    connect(link, &QPushButton::clicked, this, [this, services] { openLink(QUrl(QString::fromStdString(url_)), services, this); });
    column->addWidget(link, 0, Qt::AlignLeft);
    if (!showsDownloadCode) return;

    downloadCode_ = new DisclosureGroup(QStringLiteral("Scan to download on your iPhone"));
    downloadCode_->setObjectName(QStringLiteral("iphoneDownloadCode"));
    column->addWidget(downloadCode_);
    // Made when first opened, as the code is only drawn where someone looks at it.
    connect(downloadCode_, &DisclosureGroup::expandedChanged, this, [this](bool expanded) {
        // Only the first expansion builds the row; afterwards the content holds it, so later
        // openings and any collapse return at once.
        if (!expanded || downloadCode_->content()->count() > 0) return;
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        // When qrImage gives nothing, the row holds only the instruction text.
        if (const auto image = qrImage(url_)) {
            auto* code = new QLabel;
            code->setObjectName(QStringLiteral("iphoneDownloadQRCode"));
            code->setFixedSize(128, 128);
            code->setStyleSheet(QStringLiteral("background: white;"));
            // Drawn at the widget's device pixel ratio so the 128-pixel code stays sharp on
            // high-density screens.
            code->setPixmap(qrPixmap(*image, 128, devicePixelRatioF()));
            row->addWidget(code, 0, Qt::AlignVCenter);
        }
        row->addWidget(makeText(QStringLiteral("Open Camera on your iPhone and scan to view Velquarine on the App Store."),
                                style::TextStyle::callout, style::secondaryText()),
                       1, Qt::AlignVCenter);
        downloadCode_->content()->addLayout(row);
    });
}

}  // namespace vq
