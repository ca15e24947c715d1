#include "ui/desktop_services.hpp"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>

namespace vq {

namespace {

// Nothing when xdg-mime cannot be asked; then the desktop's own answer stands.
std::optional<bool> hasMailHandler() {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                            QStringLiteral("x-scheme-handler/mailto")});
    if (!query.waitForStarted(2000) || !query.waitForFinished(3000)) return std::nullopt;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

bool DesktopUrlOpener::open(const QUrl& url) {
    if (url.scheme() == QLatin1String("mailto") && hasMailHandler() == false) return false;
    return QDesktopServices::openUrl(url);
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

std::optional<QString> DesktopFileDialogs::saveFile(QWidget* parent, const QString& title, const QString& suggestedName,
                                                    const QString& filter) {
    const QString file = QFileDialog::getSaveFileName(parent, title, suggestedName, filter);
    if (file.isEmpty()) return std::nullopt;
    return file;
}

}  // namespace vq
