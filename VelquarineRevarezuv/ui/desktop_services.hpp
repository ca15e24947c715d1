// The environment's services on the Linux desktop.
#pragma once

#include "ui/app_environment.hpp"
#include "ui/user_defaults.hpp"

namespace vq {

// Opens links through the desktop. Given to openThen(), a link counts as refused when the
// desktop's opener (xdg-open, run in the background) ends with a failure status, and a mailto
// link also when no program is registered for mail links (xdg-mime, asked first), since the
// opener reports success then anyway.
class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override;
    void openThen(const QUrl& url, QObject* context, std::function<void(bool accepted)> done) override;
};

class SystemClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
    void setImage(const QImage& image) override;
};

class DesktopFileDialogs : public FileDialogs {
public:
    std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& filter) override;
    // The dialog's object name is "openFilesDialog".
    std::vector<QString> openFiles(QWidget* parent, const QString& title, const QString& filter) override;
    std::optional<QString> saveFile(QWidget* parent, const QString& title, const QString& suggestedName,
                                    const QString& filter) override;
};

class SystemClock : public Clock {
public:
    std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
};

// No review invitation exists on the Linux desktop.
class NoReviewRequester : public ReviewRequester {
public:
    void requestReview() override {}
};

// All of them, owned together for the life of the program. Made after the application's
// organisation and name are set: the defaults live in the program's own settings file.
struct DesktopServices {
    DesktopUrlOpener urls;
    SystemClipboard clipboard;
    DesktopFileDialogs files;
    SystemClock clock;
    UserDefaults defaults;
    NoReviewRequester review;

    DesktopServices();
    AppServices services() { return {&urls, &clipboard, &files, &clock, &defaults, &review}; }
};

}  // namespace vq
