// "Import roster (Beta)": the player picks up to 20 screenshots of the game's champion grid
// (a file dialog or files dragged onto the page, in the order given), sees for each whether the
// grid was found, and scans the usable ones into a review. Reading, checking and scanning run
// off the GUI thread with progress and Stop; a result whose work was stopped or replaced is
// dropped. The page itself never touches the roster: the review it opens does.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>

#include "import/roster_import_capture.hpp"
#include "import/roster_import_review_view.hpp"
#include "import/roster_import_scan_run.hpp"
#include "ui/app_environment.hpp"
#include "ui/navigation.hpp"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vq {

class RaisedGoldButton;

class RosterImportView : public Sheet {
    Q_OBJECT
public:
    // `env` must outlive the page.
    explicit RosterImportView(const AppEnvironment& env, QWidget* parent = nullptr);
    ~RosterImportView() override;

    const std::vector<RosterImportCapture>& captures() const { return captures_; }
    bool isLoading() const { return isLoading_; }
    const QString& loadingMessage() const { return loadingMessage_; }
    const std::optional<QString>& loadError() const { return loadError_; }
    RosterImportReviewView* review() const { return review_; }

    // The page's actions, as its controls run them.
    void pickScreenshots();                              // the file dialog
    void appendScreenshots(std::vector<QString> files);   // picked or dropped, in that order
    void removeCapture(int index);
    void moveCapture(int from, int to);
    void startScan();
    // Stop, Cancel and closing the page: all work in progress is dropped.
    void cancelWork();

    // Where the scan takes its reference prints from (tests give their own).
    void setReferenceLoader(std::function<raid::RosterScanReferenceDatabase()> load) { loadReferences_ = std::move(load); }

Q_SIGNALS:
    void loadingMessageChanged(const QString& message);
    void capturesChanged();
    void reviewOpened();

protected:
    void reject() override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct AppendWork;
    struct ScanWork;

    void checkNext(std::shared_ptr<AppendWork> work, std::size_t position);
    void setLoading(bool loading, const QString& message = {});
    void setLoadingMessage(const QString& message);
    void showLoadError(const QString& sentence);
    void showReview(RosterImportScanResult scan);
    void refresh();

    const AppEnvironment& env_;
    std::vector<RosterImportCapture> captures_;
    bool isLoading_ = false;
    QString loadingMessage_;
    std::optional<QString> loadError_;
    std::shared_ptr<AppendWork> appendWork_;
    std::shared_ptr<ScanWork> scanWork_;
    std::function<raid::RosterScanReferenceDatabase()> loadReferences_;
    QPointer<RosterImportReviewView> review_;

    QPushButton* addToolbar_;
    QWidget* emptyState_;
    QWidget* rowsHolder_;
    QVBoxLayout* rows_;
    QPushButton* addMore_;
    QLabel* orderNote_;
    RaisedGoldButton* pickButton_;
    RaisedGoldButton* scanButton_;
    QLabel* scanNote_;
    QWidget* overlay_;
    QLabel* overlayMessage_;
};

// Opens the import as a window-modal sheet over `parent`, not blocking, and returns it. It
// deletes itself when it closes; `onClosed` runs then, applied or not.
RosterImportView* openRosterImport(QWidget* parent, const AppEnvironment& env, std::function<void()> onClosed = {});

}  // namespace vq
