// The update check in front of the user: the notice of an available release, the result
// sheet a check from the menu or the status card raises, and the menu command. Each reads
// the update model and follows its changes; every check they start is one the user asked for.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "core/mac_update_release.hpp"
#include "ui/app_environment.hpp"
#include "ui/navigation.hpp"
#include "ui/styles.hpp"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace vq {

// "Update available", "Velquarine <version> · Build <build>" and the "Download update" link
// to the download page, all in gold. The link takes the text style of where it stands.
class UpdateNotice : public QWidget {
    Q_OBJECT
public:
    UpdateNotice(const MacUpdateRelease& release, AppServices services,
                 style::TextStyle linkStyle = style::TextStyle::body, QWidget* parent = nullptr);
};

// The result sheet's content: title, the status sentence, a progress indicator while a check
// runs, the notice and what to do with it while a release is known, the installed version,
// and "Check Again" beside "Done".
class UpdateResultView : public QWidget {
    Q_OBJECT
public:
    UpdateResultView(MacUpdateModel& model, AppServices services, QWidget* parent = nullptr);
    QPushButton* doneButton() const { return done_; }

private:
    void refresh();

    MacUpdateModel& model_;
    AppServices services_;
    QLabel* sentence_;
    QProgressBar* progress_;
    QWidget* release_;   // the notice and the instruction
    QVBoxLayout* releaseColumn_;
    std::optional<MacUpdateRelease> shownRelease_;
    QPushButton* again_;
    QPushButton* done_;
};

// The window-modal sheet around the result view; it opens on Done, which Return presses.
// However it closes, the model's `showsResult` reads false afterwards.
class UpdateResultSheet : public Sheet {
    Q_OBJECT
public:
    UpdateResultSheet(QWidget* window, MacUpdateModel& model, AppServices services);
    UpdateResultView* view() const { return view_; }

private:
    UpdateResultView* view_;
};

// Shows the result sheet on `window` while the model's `showsResult` is true. Lives as long
// as the window.
class UpdateResultPresenter : public QObject {
    Q_OBJECT
public:
    UpdateResultPresenter(QWidget* window, MacUpdateModel& model, AppServices services);
    UpdateResultSheet* sheet() const { return sheet_; }

private:
    void follow();

    QWidget* window_;
    MacUpdateModel& model_;
    AppServices services_;
    QPointer<UpdateResultSheet> sheet_;
};

// Adds "Check for Updates…" to the application menu before `before` (at the end when null):
// a user check, disabled while one runs.
QAction* addUpdateCommand(QMenu* menu, QAction* before, MacUpdateModel& model);

}  // namespace vq
