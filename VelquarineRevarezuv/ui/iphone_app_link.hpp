// Points the user to the phone edition: a link button to its store page, and where the screen
// allows it, the same page as a QR code to scan with the phone's camera.
#pragma once

#include <string>

#include <QWidget>

#include "ui/app_environment.hpp"

namespace vq {

class DisclosureGroup;

class IPhoneAppLink : public QWidget {
    Q_OBJECT
public:
    IPhoneAppLink(const std::string& campaign, bool showsDownloadCode, AppServices services, QWidget* parent = nullptr);
    const std::string& url() const { return url_; }
    DisclosureGroup* downloadCode() const { return downloadCode_; }

private:
    std::string url_;
    DisclosureGroup* downloadCode_ = nullptr;
};

}  // namespace vq
