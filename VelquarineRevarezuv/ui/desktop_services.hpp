// The environment's services on the Linux desktop.
#pragma once

#include "ui/app_environment.hpp"

namespace vq {

// Opens links through the desktop. Given to openThen(), a mailto link counts as refused when
// no program is registered for mail links (xdg-mime, asked in the background), since the
// desktop's opener reports success anyway.
class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override;
    void openThen(const QUrl& url, QObject* context, std::function<void(bool accepted)> done) override;
};

class SystemClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
};

class DesktopFileDialogs : public FileDialogs {
public:
    std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& filter) override;
    std::optional<QString> saveFile(QWidget* parent, const QString& title, const QString& suggestedName,
                                    const QString& filter) override;
};

class SystemClock : public Clock {
public:
    std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
};

// All four, owned together for the life of the program.
struct DesktopServices {
    DesktopUrlOpener urls;
    SystemClipboard clipboard;
    DesktopFileDialogs files;
    SystemClock clock;

    AppServices services() { return {&urls, &clipboard, &files, &clock}; }
};

}  // namespace vq
