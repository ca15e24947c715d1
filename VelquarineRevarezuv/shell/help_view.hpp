// The application's short guide: reading the account, connecting the phone, other ways to
// add champions, the recommendations, and where the data lives. The help window and the
// Help section show the same page.
#pragma once

#include "ui/app_background.hpp"
#include "ui/app_environment.hpp"

namespace vq {

class HelpView : public ScrollPage {
    Q_OBJECT
public:
    explicit HelpView(AppServices services, QWidget* parent = nullptr);
};

}  // namespace vq
