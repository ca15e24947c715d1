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

// The window "help": the guide in a window of its own. It is worked with the keys as the main
// window is (Tab in the screen's order, Up and Down kept in the page, Return pressing the
// focused button), and Escape closes it, as the desktop's close-window key does.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(AppServices services, QWidget* parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace vq
