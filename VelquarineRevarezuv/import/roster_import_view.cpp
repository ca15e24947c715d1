/*
 * A dialog that collects roster screenshots, checks each one off the GUI thread, lets the user
 * reorder or delete them, and scans the usable ones into a review dialog. Adding runs
 * appendScreenshots then checkNext, one file after another; scanning runs startScan, a worker
 * task, then showReview. Each job is a shared token held in appendWork_ or scanWork_, and its
 * continuations compare that token with the stored one, so cancelWork makes late results do
 * nothing. isLoading_ blocks picking, moving, removing and scanning while a job runs. refresh
 * rebuilds every row and control state from captures_ and isLoading_.
 */
#include "import/roster_import_view.hpp"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrent>

#include "champions/champion_vocabulary.hpp"
#include "champions/list_sheet.hpp"
#include "common/user_facing_error.hpp"
#include "import/roster_import_page_rules.hpp"
#include "import/roster_import_review_view.hpp"
#include "import/roster_import_scan_run.hpp"
#include "import/roster_import_toolbar.hpp"
#include "rosterscan/imaging/image_decoding.hpp"
#include "rosterscan/roster_grid_check_texts.hpp"
#include "rosterscan/roster_scan_service.hpp"
#include "ui/alert_text.hpp"
#include "ui/app_background.hpp"
#include "ui/brand_panels.hpp"
#include "ui/busy_indicator.hpp"
#include "ui/icons.hpp"
#include "ui/qt_text.hpp"
#include "ui/raised_gold_button.hpp"
#include "ui/styles.hpp"
#include "ui/work_pool.hpp"

namespace vq {

namespace {

// The format of a row being dragged; its payload is the row's index as decimal text, read back by
// CaptureRowList::dropEvent.
constexpr auto kCaptureRowMime = "application/x-velquarine-screenshot-row";
// Each extension is listed in both cases so either spelling matches.
const QString kScreenshotFilter = QStringLiteral("Screenshots (*.png *.jpg *.jpeg *.PNG *.JPG *.JPEG)");
const QString kImportErrorHeading = QStringLiteral("Roster import couldn\u2019t finish");

// One picked file as the background check leaves it: the capture, or why there is none.
struct LoadedScreenshot {
    // Set on success; error is then empty.
    std::optional<RosterImportCapture> capture;
    // The sentence the alert shows when capture is empty.
    QString error;
};

// One finished scan: the review, a failure's sentence, or a stop.
struct FinishedScan {
    // Set only for a scan that finished.
    std::optional<RosterImportScanResult> result;
    QString error;
    // True when the scan stopped on request; no alert is shown then.
    bool cancelled = false;
};

// Runs on a worker thread and never throws: the pixel-budget error keeps its own message, and
// every other failure becomes the generic unreadable-image sentence, so a corrupt file and a
// non-image read the same.
LoadedScreenshot loadPickedScreenshot(const QString& path, std::int64_t pixelsLeft) {
    try {
        return {loadRosterImportCapture(path, pixelsLeft), {}};
    } catch (const raid::RosterImportPixelBudgetError& e) {
        return {std::nullopt, qtext(e.what())};
    } catch (const std::exception&) {
        return {std::nullopt, qtext(raid::RosterImageError::unreadable().what())};
    }
}

// The screenshot's thumbnail, 68 × 48 in a rounded rectangle.
class CaptureThumbnail : public QWidget {
public:
    // The size is fixed whatever the image; drawImage stretches the image to fill the whole
    // rectangle.
    explicit CaptureThumbnail(QImage image) : image_(std::move(image)) { setFixedSize(68, 48); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        // The clip rounds both the image and the empty fill with a radius of 6.
        clip.addRoundedRect(QRectF(rect()), 6, 6);
        painter.setClipPath(clip);
        // A null thumbnail shows a faint white panel (alpha 26 of 255) instead of nothing.
        if (image_.isNull()) painter.fillPath(clip, QColor(255, 255, 255, 26));
        else painter.drawImage(QRectF(rect()), image_);
    }

private:
    QImage image_;
};

// One held screenshot ("captureRow-<i>"): thumbnail, what its check found, its status symbol
// and a button that removes it; dragged, it moves in the list.
class CaptureRow : public QWidget {
public:
    // index is the row's place in captures_ when built; refresh rebuilds every row after each
    // change, so the index stays current.
    CaptureRow(const RosterImportCapture& capture, int index, std::function<void()> onDelete) : index_(index) {
        setObjectName(QStringLiteral("captureRow-%1").arg(index));
        setCursor(Qt::OpenHandCursor);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(new CaptureThumbnail(capture.thumbnail));
        const raid::RosterGridCheckTexts texts = raid::rosterGridCheckTexts(capture.check);
        auto* words = new QVBoxLayout;
        words->setSpacing(2);
        auto* title = makeText(qtext(texts.title), style::TextStyle::body, style::primaryText(), QFont::Medium);
        title->setObjectName(QStringLiteral("captureTitle"));
        words->addWidget(title);
        auto* detail = makeText(qtext(texts.explanation), style::TextStyle::caption, style::secondaryText());
        detail->setObjectName(QStringLiteral("captureDetail"));
        words->addWidget(detail);
        line->addLayout(words, 1);
        // A capture whose grid fit is null shows the warning symbol instead of the checkmark.
        const bool found = capture.fit() != nullptr;
        auto* status = new QLabel;
        status->setObjectName(found ? QStringLiteral("captureGridFound") : QStringLiteral("captureGridMissing"));
        status->setPixmap(symbolPixmap(found ? "checkmark.circle.fill" : "exclamationmark.triangle.fill", 20,
                                       found ? tintColor(EffectTint::green) : style::warningText(), devicePixelRatioF()));
        line->addWidget(status);
        auto* remove = new QToolButton;
        remove->setObjectName(QStringLiteral("captureDelete-%1").arg(index));
        remove->setAccessibleName(QStringLiteral("Delete"));
        remove->setAutoRaise(true);
        remove->setIcon(symbolIcon("trash", style::secondaryText()));
        remove->setCursor(Qt::PointingHandCursor);
        // The row owns the callback; a click runs it, and refresh's callback removes this row's
        // index.
        connect(remove, &QToolButton::clicked, this, [onDelete = std::move(onDelete)] { onDelete(); });
        line->addWidget(remove);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Only a left press is kept, as the drag's origin and its hot spot.
        if (event->button() == Qt::LeftButton) pressedAt_ = event->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Rows are disabled while loading, so no drag starts then.
        if (!(event->buttons() & Qt::LeftButton) || !isEnabled()) return;
        // A shorter move counts as a click: with a 10-pixel drag distance, a move of 6 across and
        // 3 down starts no drag.
        if ((event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance()) return;
        auto* mime = new QMimeData;
        // The index travels as text: row 3 becomes "3".
        mime->setData(QString::fromLatin1(kCaptureRowMime), QByteArray::number(index_));
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        // The drag image is a snapshot of the whole row, held at the point first pressed.
        drag->setPixmap(grab());
        drag->setHotSpot(pressedAt_);
        // The move itself happens in CaptureRowList's drop handler; the result of exec is not
        // used.
        drag->exec(Qt::MoveAction);
    }

private:
    int index_;
    QPoint pressedAt_;
};

// The rows' holder: a row dropped on it moves to the place under the pointer.
class CaptureRowList : public QWidget {
public:
    // Drops are accepted only in the row format, as the handlers below check.
    explicit CaptureRowList(std::function<void(int, int)> onMove) : onMove_(std::move(onMove)) { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasFormat(QString::fromLatin1(kCaptureRowMime))) event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (event->mimeData()->hasFormat(QString::fromLatin1(kCaptureRowMime))) event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override {
        bool ok = false;
        // A payload that is not a number is ignored.
        const int from = event->mimeData()->data(QString::fromLatin1(kCaptureRowMime)).toInt(&ok);
        if (!ok) return;
        // The place of the first row whose middle lies below the pointer.
        int to = 0;
        const int y = event->position().toPoint().y();
        // Hidden rows from an earlier refresh, still waiting for deletion, fail the visibility
        // test, and the name prefix skips any child that is not a row.
        for (QWidget* row : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (row->isVisible() && row->objectName().startsWith(QStringLiteral("captureRow-")) &&
                row->geometry().center().y() < y)
                ++to;
        // The count includes the dragged row when the pointer is below it, so one is taken off:
        // with rows 0–3, dragging row 0 below the middle of row 2 counts 3, and the row lands at
        // index 2, just after the old row 2.
        if (to > from) --to;
        event->acceptProposedAction();
        // moveCapture ignores a move to the same place, out of range, or while loading.
        onMove_(from, to);
    }

private:
    std::function<void(int, int)> onMove_;
};

}  // namespace

// One add run's state, shared by its steps; its identity, not its contents, tells whether the run
// is still current.
struct RosterImportView::AppendWork {
    std::vector<QString> files;
    // Captures held when the run began, used in the progress message.
    int held = 0;
    // Files picked before trimming to what fits; the per-file message shows only when this is more
    // than one.
    int picked = 0;
};

struct RosterImportView::ScanWork {
    // The worker gets this source's token; cancelWork asks it to stop.
    std::stop_source stop;
};

RosterImportView::RosterImportView(const AppEnvironment& env, QWidget* parent)
    : Sheet(parent, QSize(560, 540), QSize(620, 720)), env_(env), loadingMessage_(kCheckingScreenshots) {
    setObjectName(QStringLiteral("rosterImportView"));
    setWindowTitle(QStringLiteral("Import roster (Beta)"));
    // Files can be dropped anywhere on the dialog; dragEnterEvent decides which drags are taken.
    setAcceptDrops(true);
    auto* background = new AppBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(background);
    auto* page = columnIn(background, 0);

    // Toolbar: Cancel, the title, "Add screenshots".
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("importCancel"));
    cancel->setAutoDefault(false);
    style::makeBordered(cancel);
    // Cancel goes through reject, which stops any running work first.
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    addToolbar_ = new QPushButton(symbolIcon("plus", style::accentGold()), QStringLiteral("Add screenshots"));
    addToolbar_->setObjectName(QStringLiteral("importAddScreenshots"));
    addToolbar_->setAutoDefault(false);
    style::makeBordered(addToolbar_);
    connect(addToolbar_, &QPushButton::clicked, this, [this] { pickScreenshots(); });
    page->addLayout(rosterImportToolbar(cancel, QStringLiteral("Import roster (Beta)"), addToolbar_));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(22);

    // How to take the screenshots.
    auto* help = new ListSection({}, {});
    help->setObjectName(QStringLiteral("importHelp"));
    auto* helpBlock = new QWidget;
    auto* helpLines = columnIn(helpBlock, 6);
    helpLines->addWidget(new SymbolLabel("square.grid.3x3.fill", QStringLiteral("Use Raid\u2019s expanded grid view"),
                                         style::accentGold(), style::font(style::TextStyle::headline)));
    helpLines->addWidget(makeText(QStringLiteral("Tap the four-square grid control in Raid until the wide champion grid "
                                                 "is shown. The compact detail view is not supported."),
                                  style::TextStyle::subheadline, style::secondaryText()));
    helpLines->addWidget(makeText(QStringLiteral("For longer rosters, scroll by one or two rows between screenshots so "
                                                 "each capture overlaps the previous one."),
                                  style::TextStyle::subheadline, style::secondaryText()));
    help->addRow(helpBlock);
    column->addWidget(help);

    // The screenshots.
    auto* shots = new ListSection(QStringLiteral("Screenshots"), {});
    shots->setObjectName(QStringLiteral("importScreenshots"));
    emptyState_ = new QWidget;
    emptyState_->setObjectName(QStringLiteral("importNoScreenshots"));
    auto* empty = columnIn(emptyState_, 8);
    empty->setContentsMargins(0, 18, 0, 18);
    auto* emptySymbol = new QLabel;
    emptySymbol->setPixmap(symbolPixmap("photo.stack", 40, style::secondaryText(), devicePixelRatioF()));
    emptySymbol->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptySymbol);
    auto* emptyTitle = makeText(QStringLiteral("No screenshots yet"), style::TextStyle::title2, style::primaryText(), QFont::DemiBold);
    emptyTitle->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyTitle);
    auto* emptyText = makeText(QStringLiteral("Choose your roster screenshots in top-to-bottom order."),
                               style::TextStyle::subheadline, style::secondaryText());
    emptyText->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyText);
    shots->addRow(emptyState_);
    // A row dropped on the holder reorders captures_ through moveCapture.
    rowsHolder_ = new CaptureRowList([this](int from, int to) { moveCapture(from, to); });
    rowsHolder_->setObjectName(QStringLiteral("importScreenshotRows"));
    rows_ = columnIn(rowsHolder_, 14);
    shots->addRow(rowsHolder_);
    addMore_ = makeListRowButton(QStringLiteral("Add more screenshots"), style::accentGold(), "plus.circle.fill");
    addMore_->setObjectName(QStringLiteral("importAddMore"));
    connect(addMore_, &QPushButton::clicked, this, [this] { pickScreenshots(); });
    shots->addRow(addMore_);
    column->addWidget(shots);
    orderNote_ = makeText(QStringLiteral("Order matters. Drag screenshots into top-to-bottom roster order; overlap "
                                         "stitching happens after card recognition."),
                          style::TextStyle::footnote, style::secondaryText());
    orderNote_->setObjectName(QStringLiteral("importOrderNote"));
    orderNote_->setContentsMargins(12, 0, 12, 0);
    column->addWidget(orderNote_);
    column->addStretch(1);
    // Everything above the bottom bar scrolls; the bar stays in view.
    page->addWidget(backdropScrollArea(content), 1);

    // The bottom bar: the main action and what it will do.
    auto* bottom = new QFrame;
    bottom->setObjectName(QStringLiteral("importBottomBar"));
    bottom->setStyleSheet(QStringLiteral("#importBottomBar { background: %1; border-top: 1px solid %2; }")
                              .arg(style::panelFill().name(QColor::HexArgb), style::panelBorder().name(QColor::HexArgb)));
    auto* stack = new QVBoxLayout(bottom);
    stack->setContentsMargins(20, 12, 20, 8);
    stack->setSpacing(8);
    pickButton_ = new RaisedGoldButton(QStringLiteral("Add screenshots"), "photo.badge.plus");
    pickButton_->setObjectName(QStringLiteral("importPickScreenshots"));
    connect(pickButton_, &QPushButton::clicked, this, [this] { pickScreenshots(); });
    stack->addWidget(pickButton_);
    scanButton_ = new RaisedGoldButton({}, "viewfinder");
    scanButton_->setObjectName(QStringLiteral("importScan"));
    connect(scanButton_, &QPushButton::clicked, this, [this] { startScan(); });
    stack->addWidget(scanButton_);
    scanNote_ = makeText({}, style::TextStyle::footnote, style::secondaryText());
    scanNote_->setObjectName(QStringLiteral("importScanNote"));
    scanNote_->setAlignment(Qt::AlignCenter);
    stack->addWidget(scanNote_);
    page->addWidget(bottom);

    // Progress and Stop over the page while it works.
    overlay_ = new QFrame(this);
    overlay_->setObjectName(QStringLiteral("importProgress"));
    overlay_->setStyleSheet(QStringLiteral("#importProgress { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                .arg(style::panelFill().name(QColor::HexArgb), style::panelBorder().name(QColor::HexArgb)));
    auto* overlayColumn = new QVBoxLayout(overlay_);
    overlayColumn->setContentsMargins(20, 16, 20, 16);
    overlayColumn->setSpacing(12);
    auto* spinner = new BusyIndicator(22);
    overlayColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    overlayMessage_ = makeText({}, style::TextStyle::subheadline);
    overlayMessage_->setObjectName(QStringLiteral("importProgressMessage"));
    overlayMessage_->setAlignment(Qt::AlignCenter);
    overlayMessage_->setMinimumWidth(320);   // the longest message on one line
    overlayColumn->addWidget(overlayMessage_);
    auto* stop = new QPushButton(QStringLiteral("Stop"));
    stop->setObjectName(QStringLiteral("importStop"));
    stop->setAutoDefault(false);
    style::makeBordered(stop);
    // Stop cancels whichever job is running.
    connect(stop, &QPushButton::clicked, this, [this] { cancelWork(); });
    overlayColumn->addWidget(stop, 0, Qt::AlignHCenter);
    // Hidden until refresh shows it for loading.
    overlay_->hide();

    // Sets every control for the empty list before the dialog is shown.
    refresh();
}

// Destroying the dialog asks a running scan to stop and voids pending steps.
RosterImportView::~RosterImportView() { cancelWork(); }

void RosterImportView::pickScreenshots() {
    // Does nothing when screenshotPickerEnabled refuses for the held count and loading state, or
    // when there is no file service.
    if (!screenshotPickerEnabled(int(captures_.size()), isLoading_) || !env_.services.files) return;
    // A cancelled file dialog gives no files, which appendScreenshots drops.
    appendScreenshots(env_.services.files->openFiles(this, QStringLiteral("Add screenshots"), kScreenshotFilter));
}

void RosterImportView::appendScreenshots(std::vector<QString> files) {
    if (files.empty()) return;
    const int held = int(captures_.size());
    const int picked = int(files.size());
    // screenshotPick decides how many of the picked files are taken and whether an alert explains
    // the rest.
    const ScreenshotPick pick = screenshotPick(held, picked);
    auto work = std::make_shared<AppendWork>();
    // Storing the new token makes any earlier add run stale: its next step sees a different token
    // and ends.
    appendWork_ = work;
    setLoading(true, kCheckingScreenshots);
    // The alert opens before any file is checked, so it appears even when none are taken.
    if (pick.alert) showLoadError(*pick.alert);
    // Keeps the first taken files, in the order picked.
    files.resize(static_cast<std::size_t>(pick.taken));
    // None taken: the loading just begun ends at once.
    if (files.empty()) {
        appendWork_ = nullptr;
        setLoading(false);
        return;
    }
    work->files = std::move(files);
    work->held = held;
    work->picked = picked;
    checkNext(work, 0);
}

void RosterImportView::checkNext(std::shared_ptr<AppendWork> work, std::size_t position) {
    if (appendWork_ != work) return;   // stopped: the stop ended the loading already
    // A single file keeps the plain checking message.
    if (work->picked > 1) setLoadingMessage(checkingScreenshotMessage(int(position), work->picked, work->held));
    // One file at a time, in the order given, read and checked off the GUI thread; each within
    // the pixels that the screenshots held so far leave to a scan.
    QtConcurrent::run(&workPool(), [path = work->files[position], left = rosterImportPixelsLeft(captures_)] {
        return loadPickedScreenshot(path, left);
    })
        .then(this, [this, work, position](LoadedScreenshot loaded) {
            // A stopped or replaced run discards its result, even a good capture.
            if (appendWork_ != work) return;
            if (loaded.capture) {
                captures_.push_back(std::move(*loaded.capture));
                refresh();
                Q_EMIT capturesChanged();
            } else {
                // A failed file alerts, and the run goes on with the next one.
                showLoadError(loaded.error);
            }
            // The next file starts only after this one's result is in, which keeps the captures in
            // picked order.
            if (position + 1 < work->files.size()) return checkNext(work, position + 1);
            // After the last file the run ends and the loading clears.
            appendWork_ = nullptr;
            setLoading(false);
        });
}

void RosterImportView::removeCapture(int index) {
    // Ignored while loading, since a running check appends to the same list, and for an index out
    // of range.
    if (isLoading_ || index < 0 || index >= int(captures_.size())) return;
    captures_.erase(captures_.begin() + index);
    refresh();
    Q_EMIT capturesChanged();
}

void RosterImportView::moveCapture(int from, int to) {
    const int count = int(captures_.size());
    // Out-of-range or no-op moves are ignored, as are moves while loading.
    if (isLoading_ || from < 0 || from >= count || to < 0 || to >= count || from == to) return;
    // Erase then insert: the moved capture ends up at index to in the new order, and the others
    // keep their relative order.
    RosterImportCapture moved = std::move(captures_[std::size_t(from)]);
    captures_.erase(captures_.begin() + from);
    captures_.insert(captures_.begin() + to, std::move(moved));
    refresh();
    Q_EMIT capturesChanged();
}

void RosterImportView::startScan() {
    // Only captures that rosterImportScanPages keeps become pages; the rest are counted as
    // skipped.
    std::vector<raid::RosterImportScanPage> pages = rosterImportScanPages(captures_);
    if (pages.empty() || isLoading_) return;
    const int count = int(pages.size());
    // For example, 5 held captures giving 3 pages make skipped 2.
    const auto skipped = static_cast<std::int64_t>(captures_.size()) - count;
    setLoading(true, recognizingMessage(count));
    auto work = std::make_shared<ScanWork>();
    scanWork_ = work;

    // Progress hops to the GUI thread; a report of stopped work changes nothing.
    QPointer<RosterImportView> self(this);
    auto progress = [self, work, count](std::int64_t position) {
        // Queued on the application object, so the call runs on the GUI thread even after the
        // dialog is gone.
        QMetaObject::invokeMethod(
            qApp,
            [self, work, position, count] {
                if (self && self->scanWork_ == work) self->setLoadingMessage(recognizingProgressMessage(int(position), count));
            },
            Qt::QueuedConnection);
    };
    // A loader set in loadReferences_ is used; otherwise the bundled references are.
    auto load = loadReferences_ ? loadReferences_ : std::function(raid::RosterScanReferenceDatabase::loadBundled);
    // The pages, token, progress and loader are captured by value, so the worker shares only the
    // stop state and the queued progress with the dialog.
    QtConcurrent::run(&workPool(), [pages = std::move(pages), skipped, progress, stop = work->stop.get_token(), load]() -> FinishedScan {
        // Every outcome becomes a FinishedScan, so no exception leaves the worker.
        try {
            return {scanRosterImport(pages, skipped, progress, stop, load), {}, false};
        } catch (const raid::RosterScanCancelled&) {
            return {std::nullopt, {}, true};
        } catch (const raid::UserFacingError& error) {
            // A user-facing error keeps its own sentence; any other exception gets the generic
            // message below.
            return {std::nullopt, QString::fromUtf8(error.what()), false};
        } catch (const std::exception&) {
            return {std::nullopt, importErrorMessage(std::nullopt), false};
        }
    }).then(this, [this, work](FinishedScan finished) {
        if (scanWork_ != work) return;   // stopped, cancelled or replaced: nothing shows
        // Cleared before the review opens, so another scan can start after it.
        scanWork_ = nullptr;
        setLoading(false);
        // A failure alerts; a stop shows nothing.
        if (finished.result) showReview(std::move(*finished.result));
        else if (!finished.cancelled) showLoadError(finished.error);
    });
}

void RosterImportView::cancelWork() {
    // Clearing the tokens voids pending steps: a file already being checked finishes, but its
    // capture is dropped.
    appendWork_ = nullptr;
    // Only the scan gets a stop request; it reaches the scan through the token.
    if (scanWork_) scanWork_->stop.request_stop();
    scanWork_ = nullptr;
    if (isLoading_) setLoading(false);
}

// The message is used only when loading starts; ending keeps the last message.
void RosterImportView::setLoading(bool loading, const QString& message) {
    isLoading_ = loading;
    if (loading) setLoadingMessage(message);
    refresh();
}

void RosterImportView::setLoadingMessage(const QString& message) {
    loadingMessage_ = message;
    overlayMessage_->setText(message);
    // A new text may change the overlay's width, so a shown overlay is resized and centred again.
    if (overlay_->isVisible()) {
        overlay_->adjustSize();
        overlay_->move((width() - overlay_->width()) / 2, (height() - overlay_->height()) / 2);
    }
    Q_EMIT loadingMessageChanged(message);
}

void RosterImportView::showLoadError(const QString& sentence) {
    // Kept so a shown alert's text can be rebuilt; cleared when that alert closes.
    loadError_ = sentence;
    // One alert at a time: a later failure replaces the message of the one shown.
    if (auto* shown = findChild<QMessageBox*>(QStringLiteral("rosterImportErrorAlert")); shown && shown->isVisible()) {
        setAlertText(*shown, kImportErrorHeading, importErrorMessage(loadError_));
        return;
    }
    auto* alert = makeAlert(QMessageBox::Warning, kImportErrorHeading, importErrorMessage(loadError_), this);
    alert->setObjectName(QStringLiteral("rosterImportErrorAlert"));
    alert->addButton(QStringLiteral("OK"), QMessageBox::RejectRole);
    // Closing the alert forgets the error and frees the box later, so the next failure opens a
    // fresh one.
    connect(alert, &QMessageBox::finished, this, [this, alert] {
        loadError_.reset();
        alert->deleteLater();
    });
    // open returns at once, so an add run goes on behind the alert.
    alert->open();
}

void RosterImportView::showReview(RosterImportScanResult scan) {
    auto* review = new RosterImportReviewView(
        std::move(scan), env_,
        [this] {
            // Applied and done: the review goes, then the import.
            if (RosterImportReviewView* shown = review_) {
                review_ = nullptr;
                shown->hide();
                shown->deleteLater();
            }
            // The import closes as accepted; opened by openRosterImport, it is then freed.
            QDialog::accept();
        },
        this);
    // A closed review frees itself.
    review->setAttribute(Qt::WA_DeleteOnClose);
    // Closed without applying: the screenshots stay for another scan.
    connect(review, &QDialog::rejected, this, [this] { review_ = nullptr; });
    review_ = review;
    review->open();
    Q_EMIT reviewOpened();
}

// Rebuilds the rows from scratch on each call; every add, remove, move and loading change goes
// through here.
void RosterImportView::refresh() {
    const int held = int(captures_.size());
    const bool pickable = screenshotPickerEnabled(held, isLoading_);
    addToolbar_->setEnabled(pickable);

    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            // Old rows are hidden now and deleted later, since a row may be the sender of the
            // click that led here.
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    for (int i = 0; i < held; ++i) {
        // Each row's delete callback captures its index i for this layout only; the next refresh
        // replaces it.
        auto* row = new CaptureRow(captures_[std::size_t(i)], i, [this, i] {
            removeCapture(i);
        });
        // Disabled rows also refuse to start drags while loading.
        row->setEnabled(!isLoading_);
        rows_->addWidget(row);
    }
    emptyState_->setVisible(held == 0);
    rowsHolder_->setVisible(held > 0);
    // The Add more row hides at the capture limit.
    addMore_->setVisible(held > 0 && held < kRosterImportCaptureLimit);
    addMore_->setEnabled(pickable);
    // Order only matters with two or more screenshots.
    orderNote_->setVisible(held >= 2);

    const std::vector<raid::RosterImportScanPage> pages = rosterImportScanPages(captures_);
    const int scannable = int(pages.size());
    // The pick button shows only with no screenshots; after that the scan button takes its place.
    pickButton_->setVisible(held == 0);
    pickButton_->setEnabled(pickable);
    scanButton_->setVisible(held > 0);
    scanButton_->setText(scanButtonTitle(scannable));
    // The scan button needs at least one scannable page and no running job.
    scanButton_->setEnabled(!isLoading_ && scannable > 0);
    const ScanNote note = scanNote(held, scannable);
    scanNote_->setText(note.text);
    style::setTextColor(scanNote_, note.warning ? style::warningText() : style::secondaryText());
    scanNote_->setVisible(held > 0);

    overlay_->setVisible(isLoading_);
    if (isLoading_) {
        overlay_->adjustSize();
        // Centred in the dialog: a 360 × 140 overlay in a 620 × 720 dialog goes to (130, 290).
        overlay_->move((width() - overlay_->width()) / 2, (height() - overlay_->height()) / 2);
        // Raised so it draws above the page, which was laid out before it.
        overlay_->raise();
    }
}

void RosterImportView::reject() {
    // Work stops before closing, for Cancel and any other reject.
    cancelWork();
    QDialog::reject();
}

void RosterImportView::dragEnterEvent(QDragEnterEvent* event) {
    // A drag is refused while picking is disabled or when any of its URLs is not a local file.
    if (!screenshotPickerEnabled(int(captures_.size()), isLoading_) || !event->mimeData()->hasUrls()) return;
    for (const QUrl& url : event->mimeData()->urls())
        if (!url.isLocalFile()) return;
    event->acceptProposedAction();
}

void RosterImportView::dropEvent(QDropEvent* event) {
    std::vector<QString> files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile());
    event->acceptProposedAction();
    appendScreenshots(std::move(files));
}

void RosterImportView::resizeEvent(QResizeEvent* event) {
    Sheet::resizeEvent(event);
    // A shown overlay keeps its size and is only moved back to the centre.
    if (overlay_->isVisible())
        overlay_->move((width() - overlay_->width()) / 2, (height() - overlay_->height()) / 2);
}

RosterImportView* openRosterImport(QWidget* parent, const AppEnvironment& env, std::function<void()> onClosed) {
    auto* page = new RosterImportView(env, parent);
    // The dialog frees itself on close, so the pointer returned is valid only until then.
    page->setAttribute(Qt::WA_DeleteOnClose);
    // onClosed runs on every finish, accept or reject; an empty function is skipped.
    QObject::connect(page, &QDialog::finished, page, [onClosed = std::move(onClosed)] {
        if (onClosed) onClosed();
    });
    // open returns at once; the caller gets the dialog while it is shown.
    page->open();
    return page;
}

}  // namespace vq
