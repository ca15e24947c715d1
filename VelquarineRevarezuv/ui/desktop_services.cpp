#include "ui/desktop_services.hpp"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <memory>
#include <optional>

#include "ui/save_file_name.hpp"

namespace vq {

namespace {

// xdg-mime walks the desktop's MIME tables and may take seconds on a cold cache.
constexpr int kMailHandlerLookupLimitMs = 5000;
// A desktop without its own opener has xdg-open run the browser itself and stay until the
// browser quits: an opener still running by then has shown the link.
constexpr int kOpenerVerdictLimitMs = 10000;

// Opens the link with the opener QDesktopServices would start, xdg-open, and tells `done` by
// its exit status: with no program behind it xdg-open ends with status 3, while
// QDesktopServices counts the link as opened once xdg-open has started. `done` is told at most
// once, and not once `caller` is gone; the opener runs on regardless, so a browser it is
// starting still comes up.
void openWithDesktopOpener(const QUrl& url, const QPointer<QObject>& caller, std::function<void(bool)> done) {
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        if (caller) done(QDesktopServices::openUrl(url));   // Qt's other ways: $BROWSER, a known browser
        return;
    }
    // The application's child, so that it is ended at exit rather than left behind unwatched.
    auto* opener = new QProcess(QCoreApplication::instance());
    // The browser it starts inherits these: no pipe of ours that could fill or close under it.
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->setStandardInputFile(QProcess::nullDevice());
    auto answered = std::make_shared<bool>(false);
    auto finish = [caller, done = std::move(done), answered](bool opened) {
        if (*answered) return;
        *answered = true;
        if (caller) done(opened);
    };
    QObject::connect(opener, &QProcess::finished, opener, [opener, finish](int code, QProcess::ExitStatus status) {
        finish(status == QProcess::NormalExit && code == 0);
        opener->deleteLater();
    });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, finish](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;   // the others end in finished()
        finish(false);
        opener->deleteLater();
    });
    QTimer::singleShot(kOpenerVerdictLimitMs, opener, [finish] { finish(true); });
    opener->start(xdgOpen, {QString::fromUtf8(url.toEncoded())});
}

}  // namespace

bool DesktopUrlOpener::open(const QUrl& url) { return QDesktopServices::openUrl(url); }

void DesktopUrlOpener::openThen(const QUrl& url, QObject* context, std::function<void(bool accepted)> done) {
    if (url.scheme() != QLatin1String("mailto")) {
        openWithDesktopOpener(url, context, std::move(done));
        return;
    }
    // Not the caller's child: a child would still answer from inside the caller's destructor.
    auto* query = new QProcess;
    auto answered = std::make_shared<bool>(false);
    // Without an answer from xdg-mime the desktop's own opener decides; without the caller,
    // nothing is opened and nobody is told.
    auto finish = [query, url, caller = QPointer<QObject>(context), done = std::move(done),
                   answered](std::optional<bool> hasMailHandler) {
        if (*answered) return;
        *answered = true;
        query->deleteLater();
        if (!caller) return;
        if (hasMailHandler == false) return done(false);
        openWithDesktopOpener(url, caller, done);
    };
    QObject::connect(context, &QObject::destroyed, query, [query, answered] {
        *answered = true;
        query->kill();
        query->deleteLater();
    });
    QObject::connect(query, &QProcess::finished, query, [query, finish](int, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit) return finish(std::nullopt);
        finish(!query->readAllStandardOutput().trimmed().isEmpty());
    });
    QObject::connect(query, &QProcess::errorOccurred, query, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) finish(std::nullopt);
    });
    QTimer::singleShot(kMailHandlerLookupLimitMs, query, [query, finish] {
        finish(std::nullopt);
        query->kill();
    });
    query->start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/mailto")});
}

void SystemClipboard::setText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void SystemClipboard::setImage(const QImage& image) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(image);
}

DesktopServices::DesktopServices() : defaults(std::make_unique<QSettings>()) {}

std::optional<QString> DesktopFileDialogs::openFile(QWidget* parent, const QString& title, const QString& filter) {
    const QString file = QFileDialog::getOpenFileName(parent, title, QString(), filter);
    if (file.isEmpty()) return std::nullopt;
    return file;
}

std::vector<QString> DesktopFileDialogs::openFiles(QWidget* parent, const QString& title, const QString& filter) {
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setObjectName(QStringLiteral("openFilesDialog"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return {files.begin(), files.end()};
}

std::optional<QString> DesktopFileDialogs::saveFile(QWidget* parent, const QString& title, const QString& suggestedName,
                                                    const QString& filter) {
    QFileDialog dialog(parent, title, suggestedName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt's own dialog adds the extension before it asks about replacing a file; the name is
    // checked again for a dialog of the desktop's that does not.
    dialog.setDefaultSuffix(filterExtension(filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString file = dialog.selectedFiles().constFirst();
    if (file.isEmpty()) return std::nullopt;
    return withFilterExtension(file, filter);
}

}  // namespace vq
